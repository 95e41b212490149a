// A map made in the editor, from a new map to its save, by scripted presses and strokes,
// then hosted by the real dedicated server and joined by a real headless client, which
// receives it in pieces and stands on the same ground.
#include <signal.h>

#include <fstream>
#include <regex>

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "match/BytePieces.h"
#include "match/LoadingUI.h"
#include "tests/editor/EditorTestScene.h"
#include "tests/support/ChildProcess.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The numbers of a "[GameManager] ground built: " line: lowest, highest, where the highest
// stands (x, y, z) and the mean.
std::optional<std::vector<float>> GroundOf(const ChildProcess& process) {
  static const std::regex line(
      R"(ground built: lowest (-?[0-9.]+) m, highest (-?[0-9.]+) m at (-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+), mean (-?[0-9.]+) m)");
  for (const std::string& printed : process.Lines()) {
    std::smatch match;
    if (!std::regex_search(printed, match, line)) continue;
    std::vector<float> numbers;
    for (size_t i = 1; i < match.size(); ++i) numbers.push_back(std::stof(match[i].str()));
    return numbers;
  }
  return std::nullopt;
}

struct EditorMapHosting : EditorTestScene {
  void Settle() {
    Frames(1);
    ASSERT_TRUE(Until([] { return !LoadingUI::Instance->IsShowing(); }));
    Frames(1);
  }
  // The ground's screen point at a grid vertex.
  Vector2 OnScreen(int column, int row) const {
    const TerrainManager& terrain = *TerrainManager::Instance;
    const Vector3 ground =
        terrain.TerrainTransform().TransformPoint(terrain.grid.vertices[terrain.grid.VertexIndex(column, row)]);
    const Vector3 screen = editor->cam->WorldToScreenPoint(ground);
    return Vector2(screen.x, screen.y);
  }
  // Presses on the ground at the vertex and drags to the right.
  void Stroke(int column, int row, int samples) {
    const Vector2 start = OnScreen(column, row);
    PointAt(start);
    input->PressMouseButton(0);
    Frames(1);
    for (int i = 1; i <= samples; ++i) {
      PointAt(start + Vector2(12.f * static_cast<float>(i), 0.f));
      Frames(1);
    }
    input->ReleaseMouseButton(0);
    Frames(2);
  }
};

TEST_F(EditorMapHosting, AMapMadeInTheEditorIsHostedAndAJoinerBuildsTheSameGroundFromItsPieces) {
  OpenEditor();
  Press("Exit Button");
  Press("New Map");
  editor->mapNameInput->SetText("Hill 112");
  Press("Create Button");
  Settle();
  ASSERT_EQ(editor->mapName, "Hill 112");

  Press("Button_sculpt");
  for (int i = 0; i < 3; ++i) Stroke(118, 130, 6);
  // Ridges off the dome give the height picture detail enough for several pieces.
  for (int row = 100; row <= 150; row += 5) Stroke(96, row, 10);
  Press("Brush Mode Button");
  Press("Brush Mode Button");
  Stroke(130, 118, 4);
  Press("Button_paint");
  Press("Brush Mode Button");
  Press("Paint B");
  Stroke(125, 125, 8);
  Press("Button_paint");
  Press("Button_logic");
  Press("Environment Button");
  editor->enviromentTerrainLevel->SetValue(4.f);

  Press("Exit Button");
  Press("SAVE Button");
  Press("Yes Button");
  Settle();
  // The editor's own ground is read back from the files it wrote, as every peer reads it.
  Press("Exit Button");
  Press("LOAD Button");
  Press("Yes Button");
  Settle();
  const TerrainManager::GroundHeights ground = TerrainManager::Instance->MeasureGround();
  EXPECT_GT(ground.highest, 4.f + 30.f * 0.3f) << "the strokes raised the dome";

  const fs::path saved = MapFolder::MapsFolder() / "Hill 112";
  ASSERT_GT(fs::file_size(saved / "HeightMap.jpg"), BytePieces::PieceSize) << "a picture that takes several pieces";
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  std::ofstream(home / "ServerConfig.txt") << "starting port = " << port << "\nmatch map = Hill 112\nmax bots = 2\n";
  ChildProcess server(HEDGEROW_SERVER_PATH, {"--home", home.string()});
  ASSERT_TRUE(server.WaitForLine("[NetworkManager] Server Started.", 60s));
  ASSERT_TRUE(server.WaitForLine("[GameManager] ground built:", 60s));
  ChildProcess client(HEDGEROW_CLIENT_PATH, {"--headless", "--home", (home / "joiner").string(), "--join",
                                             "127.0.0.1:" + std::to_string(port)});
  ASSERT_TRUE(client.WaitForLine("[GameManager] ground built:", 120s));
  EXPECT_TRUE(client.WaitForLine("switched to", 60s)) << "it finished loading and joined a side";

  const fs::path received = home / "joiner" / std::string(MapFolder::RECEIVED_FOLDER);
  for (const char* file : {"HeightMap.jpg", "ColorMap.jpg", "Map.txt"})
    EXPECT_EQ(FileBytes(received / file), FileBytes(saved / file)) << file << " arrived whole";
  EXPECT_FALSE(fs::exists(home / "joiner" / "editor" / "Hill 112")) << "never among the joiner's own maps";

  const std::vector<float> editorGround = {ground.lowest,      ground.highest,     ground.highestAt.x,
                                           ground.highestAt.y, ground.highestAt.z, ground.mean};
  for (const ChildProcess* peer : {&server, &client}) {
    const std::optional<std::vector<float>> built = GroundOf(*peer);
    ASSERT_TRUE(built) << (peer == &server ? "server" : "client");
    for (size_t i = 0; i < editorGround.size(); ++i)
      EXPECT_NEAR((*built)[i], editorGround[i], 0.01f) << (peer == &server ? "server " : "client ") << i;
  }

  for (ChildProcess* process : {&client, &server}) {
    process->Signal(SIGTERM);
    EXPECT_EQ(process->WaitForExit(30s), 0);
  }
}
}  // namespace
