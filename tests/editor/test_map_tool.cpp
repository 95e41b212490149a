// The map tool in the shipped editor scene: Create, Save, Load and Delete of map folders
// through the exit panel's buttons and the confirmation dialog.
#include <fstream>
#include <set>

#include "bots_vehicles/EntitiesPath.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "match/LoadingUI.h"
#include "tests/editor/EditorTestScene.h"
#include "world/AmbienceManager.h"
#include "world/MapPictureDecoder.h"
#include "world/MapText.h"

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, just like an empty file, so a test that
// expects emptiness has to check separately that the file exists.
std::vector<uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The parent folders come first because an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed by the time the function returns.
void WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// One even grey over the whole picture lets a test read any pixel after loading and compare it
// with the same value, within a small tolerance for JPEG loss.
std::vector<uint8_t> GreyJpeg(int size, float grey) {
  Texture2D picture(size, size, TextureFormat::RGB24, false);
  picture.SetPixels(std::vector<Color>(static_cast<size_t>(size) * size, Color(grey, grey, grey)));
  return ImageCodec::EncodeToJPG(picture, 100);
}

// The set makes the comparison independent of the order in which the directory is listed.
// Subfolders are listed too, by name only, and a missing folder throws.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The editor is not opened in SetUp, so a test can put map folders on disk first and open it
// afterwards. The helpers drive the real buttons and then wait for the overlay, so a test may look
// at files and scene as soon as they return.
struct MapTool : EditorTestScene {
  fs::path maps;
  void SetUp() override {
    EditorTestScene::SetUp();
    maps = MapFolder::MapsFolder();
  }
  bool Busy() const { return LoadingUI::Instance->IsShowing(); }
  // Waits until the run behind the overlay is over.
  void Settle() {
    // A frame passes before the overlay is looked at, so a run that begins on the next frame is
    // not taken for one that has ended.
    Frames(1);
    // A failed ASSERT leaves only this helper, not the test that called it, so the lines after the
    // call still run.
    ASSERT_TRUE(Until([&] { return !Busy(); }));
    Frames(1);
  }
  void CreateNamed(const std::string& typed) {
    Press("Exit Button");
    Press("New Map");
    editor->mapNameInput->SetText(typed);
    Press("Create Button");
    Settle();
  }
  // Selects the map's card and answers the dialog of one of the three map buttons.
  void Run(const std::string& map, const std::string& button, const std::string& answer = "Yes Button") {
    Press("Exit Button");
    // A second tap on the selected card would deselect it.
    if (editor->mapName != map) Press(map);
    // The buttons act on the selected map, so a wrong selection ends the helper here, before a
    // save or delete could reach another folder.
    ASSERT_EQ(editor->mapName, map);
    Press(button);
    ASSERT_TRUE(editor->mapConfirmPanel->activeSelf());
    Frames(1);
    // "No Button" takes the same path: Settle then finds no overlay and just lets its frames pass.
    Press(answer);
    Settle();
  }
  // The name has to match in full, id included, as in "Well_A_1". The result is a plain pointer
  // owned by the map, and null when nothing matches.
  static Object* Placed(const std::string& name) {
    for (const Ref<Object>& entry : MapManager::Instance->spawnedObjects)
      if (entry && entry->name == name) return entry.get();
    return nullptr;
  }
};

// An underscore is added until the name is free: with "a" and "a_" present, "a" becomes "a_" and
// then "a__". The second case lists the same folders in reverse, and the third shows that "Hill"
// blocks "hill" although the case differs.
TEST_F(MapTool, CreateMakesTheTypedNameUniqueAndNeverWritesAnExistingFolder) {
  struct Case {
    std::vector<std::string> existing;
    const char* typed;
    const char* made;
  };
  const Case cases[] = {
      {{"a", "a_"}, "a", "a__"},
      {{"a_", "a"}, "a", "a__"},
      {{"Hill"}, "hill", "hill_"},
      {{}, "Bocage 1944", "Bocage 1944"},
  };
  OpenEditor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts from an empty maps folder, so a folder made by the case before cannot push
    // the name one underscore further. The last case's folder stays behind and is read after the
    // loop.
    for (const auto& entry : fs::directory_iterator(maps)) fs::remove_all(entry.path());
    // The lone marker file shows whether an existing folder was touched: a map written into it
    // would add pictures and Map.txt beside Keep.txt.
    for (const std::string& name : c.existing) WriteFile(maps / name / "Keep.txt", {'k'});
    CreateNamed(c.typed);
    EXPECT_EQ(editor->mapName, c.made);
    EXPECT_EQ(FilesIn(maps / c.made), (std::set<std::string>{"ColorMap.jpg", "HeightMap.jpg", "Map.txt", "Thumbnail.jpg"}));
    EXPECT_TRUE(FileBytes(maps / c.made / "Map.txt").empty()) << "a new map has an empty object list";
    for (const std::string& name : c.existing) EXPECT_EQ(FilesIn(maps / name), std::set<std::string>{"Keep.txt"});
    EXPECT_FALSE(editor->mapNameInput->transform().parent()->gameObject().activeSelf()) << "the name box closes";
    EXPECT_EQ(editor->mapNameInput->text(), "");
  }
  const auto height = MapPictureDecoder::Decode(FileBytes(maps / "Bocage 1944" / "HeightMap.jpg"));
  ASSERT_TRUE(height);
  // Pixel 125 is the middle of a 250 pixel map, where the dome is highest, while the corner is at
  // zero. The tolerance covers what JPEG and 8-bit rounding change.
  EXPECT_NEAR(height->HeightAt(125, 125), 0.291f, 0.01f) << "the new map's dome";
  EXPECT_EQ(height->HeightAt(0, 0), 0.f);
  const auto thumbnail = MapPictureDecoder::Decode(FileBytes(maps / "Bocage 1944" / "Thumbnail.jpg"));
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->width, 300);
  EXPECT_EQ(thumbnail->height, 200);
}

// The list covers both separators, the two relative folder names, and names ending in a dot or a
// space. Each must leave the maps folder empty and its surroundings unchanged, since a folder made
// one level up would not show inside maps.
TEST_F(MapTool, NamesThatCouldLeaveTheMapsFolderOrLoseTheirEndAreRefused) {
  OpenEditor();
  const std::set<std::string> aroundBefore = FilesIn(home);
  for (const char* typed : {"..", ".", "a.", "a ", "x/y", "..\\up"}) {
    SCOPED_TRACE(typed);
    CreateNamed(typed);
    EXPECT_FALSE(Busy()) << "the overlay is hidden again";
    EXPECT_TRUE(fs::is_empty(maps)) << "nothing is made";
    EXPECT_EQ(FilesIn(home), aroundBefore) << "nor beside the maps folder";
  }
  // A map name that is not one of the maps folder's deletes nothing either.
  WriteFile(home / "Precious.txt", {'p'});
  // The name is set directly because no card carries it. Resolved against the maps folder, ".."
  // would mean the folder that holds Precious.txt, so the marker's survival shows that the
  // confirmed delete removed nothing there.
  editor->mapName = "..";
  editor->DeleteMap();
  Frames(1);
  Press("Yes Button");
  Settle();
  EXPECT_TRUE(fs::exists(home / "Precious.txt"));
  EXPECT_TRUE(fs::exists(maps));
}

TEST_F(MapTool, SavingWithNothingEditedWritesOnlyTheObjectListAndTheThumbnail) {
  // Comparing bytes is stricter than comparing pixels: a picture that was merely decoded and
  // encoded again could look the same and still be caught.
  const std::vector<uint8_t> height = GreyJpeg(250, 0.4f), colour = GreyJpeg(250, 0.f);
  WriteFile(maps / "Canal" / "HeightMap.jpg", height);
  WriteFile(maps / "Canal" / "ColorMap.jpg", colour);
  OpenEditor();
  // Canal is selected but never loaded, so Map.txt describes the scene as the editor opened it,
  // and the values below are the scene's defaults.
  Run("Canal", "SAVE Button");
  EXPECT_EQ(FilesIn(maps / "Canal"), (std::set<std::string>{"ColorMap.jpg", "HeightMap.jpg", "Map.txt", "Thumbnail.jpg"}));
  EXPECT_EQ(FileBytes(maps / "Canal" / "HeightMap.jpg"), height) << "the folder keeps its pictures";
  EXPECT_EQ(FileBytes(maps / "Canal" / "ColorMap.jpg"), colour);
  const std::vector<uint8_t> text = FileBytes(maps / "Canal" / "Map.txt");
  const std::vector<std::string> lines = MapText::Lines(std::string(text.begin(), text.end()));
  ASSERT_EQ(lines.size(), 14u) << "five settings, two conditions, five flags and two bases";
  EXPECT_EQ(lines[0], "terrain size: 3.0");
  EXPECT_EQ(lines[2], "terrain level: -2.0");
  EXPECT_EQ(lines[7], "Flag_A: -100.00, 10.00, 100.00:0.00, 90.00, 0.00");
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // line begins with this text.
  EXPECT_EQ(lines[12].rfind("SpawnPoint_Red: ", 0), 0u);

  // One brush stroke in the middle of the map changes heights but no colours. The second save must
  // therefore rewrite one picture and leave the other's bytes alone.
  editor->SelectEditMode("sculpt");
  editor->BrushSample({0.5f, 0.5f});
  editor->BrushRelease();
  Run("Canal", "SAVE Button");
  EXPECT_NE(FileBytes(maps / "Canal" / "HeightMap.jpg"), height) << "a sculpted height map is saved";
  EXPECT_EQ(FileBytes(maps / "Canal" / "ColorMap.jpg"), colour);
  EXPECT_TRUE(editor->undoList.empty()) << "the stroke's entry goes with the save";
  // The button follows the undo list on the next frame, not within the save itself.
  Frames(1);
  EXPECT_FALSE(editor->undoButton->interactable);
  for (const auto& entry : fs::directory_iterator(maps / "Canal"))
    EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left";
}

TEST_F(MapTool, AMapSavedAndLoadedBackKeepsItsObjectsIdsEnvironmentAndFlags) {
  OpenEditor();
  CreateNamed("Trip");
  editor->SelectEditMode("logic");
  // The new map starts counting ids at zero, so the well becomes number 1 and the path number 2;
  // the names looked up after loading rely on this order.
  Object* well = editor->SpawnObject("Well_A", {12.f, 3.f, -4.f}, {0.f, 30.f, 0.f}, {2.f, 2.f, 2.f}, false,
                                     std::nullopt, false);
  editor->SpawnObject("Path_Bot", {0.f, 5.f, 0.f}, Vector3::zero, Vector3::one, false, std::nullopt, false);
  ASSERT_TRUE(well);
  // The command text holds the path's points, so comparing it before and after covers all of them
  // at once.
  const std::string pathCommand = *KorvEditor::GetObjectCmd(*Placed("Path_Bot_2"));
  MapManager& map = *MapManager::Instance;
  // From here each saved value is moved off its default, because a value left at its default would
  // look right even if it were never written or read.
  map.flags[2].flagTransform->transform().SetPosition({-40.f, 9.f, 33.f});
  map.spawnPoints[1]->SetLocalScale({44.f, 1.f, 1.f});
  editor->SelectWeatherCondition(WeatherCondition::afternoonSnow);
  editor->SelectTerrainCondition(TerrainCondition::snowCondition);
  editor->cloudCoverageSlider->SetValue(0.8f);
  editor->enviromentTerrainLevel->SetValue(5.f);
  // Choosing the mode that is already on switches it off, so the save starts from free viewing.
  editor->SelectEditMode("logic");
  Run("Trip", "SAVE Button");

  // A second map in between clears the scene. Without it the checks after loading could pass on
  // what was still there from before the save.
  CreateNamed("Other");
  EXPECT_TRUE(map.spawnedObjects.empty()) << "a new map starts without objects";
  EXPECT_EQ(map.spawnedId, 0);
  EXPECT_EQ(map.flags[2].flagTransform->transform().position(), map.flagsDefaultPos[2]) << "and its flags at home";
  EXPECT_EQ(editor->enviromentTerrainLevel->value(), -2.f);
  EXPECT_EQ(AmbienceManager::Instance->weatherCondition, WeatherCondition::afternoonSnow)
      << "create keeps the weather";
  // Creating a map keeps the weather, so it is changed by hand, and the base's scale with it;
  // otherwise the loaded values could not be told from leftovers.
  editor->SelectWeatherCondition(WeatherCondition::morningPartlyCloudy);
  map.spawnPoints[1]->SetLocalScale({30.f, 1.f, 1.f});

  Run("Trip", "LOAD Button");
  Object* loaded = Placed("Well_A_1");
  ASSERT_TRUE(loaded) << "the object keeps its id";
  EXPECT_EQ(loaded->transform().position(), Vector3(12.f, 3.f, -4.f));
  EXPECT_EQ(loaded->transform().localScale(), Vector3(2.f, 2.f, 2.f));
  ASSERT_TRUE(Placed("Path_Bot_2"));
  EXPECT_EQ(*KorvEditor::GetObjectCmd(*Placed("Path_Bot_2")), pathCommand) << "the path keeps its points";
  EXPECT_EQ(map.flags[2].flagTransform->transform().position(), Vector3(-40.f, 9.f, 33.f));
  EXPECT_EQ(map.spawnPoints[1]->localScale(), Vector3(44.f, 1.f, 1.f));
  EXPECT_EQ(AmbienceManager::Instance->weatherCondition, WeatherCondition::afternoonSnow);
  EXPECT_EQ(AmbienceManager::Instance->terrainCondition, TerrainCondition::snowCondition);
  EXPECT_FLOAT_EQ(editor->cloudCoverageSlider->value(), 0.8f);
  EXPECT_EQ(editor->enviromentTerrainLevel->value(), 5.f);
  EXPECT_EQ(TerrainManager::Instance->TerrainTransform().position().y, 5.f) << "the terrain takes its level";
  EXPECT_TRUE(editor->undoList.empty()) << "the load's placements leave no undo entries";
  EXPECT_EQ(editor->mapName, "Trip");
}

TEST_F(MapTool, NoLeavesTheSceneAsItWasAndDeleteKeepsTheScene) {
  // An empty Map.txt is enough to give the folder a card that can be selected.
  WriteFile(maps / "Dunes" / "Map.txt", {});
  OpenEditor();
  editor->SelectEditMode("logic");
  editor->SpawnObject("Well_A", {0.f, 3.f, 0.f}, Vector3::zero, Vector3::one, false, std::nullopt, false);
  Run("Dunes", "LOAD Button", "No Button");
  EXPECT_TRUE(Placed("Well_A_1")) << "no load after no";
  // The one entry is the well's placement. A load would have emptied the list, so its presence is
  // a second sign that nothing was loaded.
  EXPECT_EQ(editor->undoList.size(), 1u);
  EXPECT_TRUE(editor->exitPanel->activeSelf()) << "the exit panel stays open";
  EXPECT_FALSE(editor->mapConfirmPanel->activeSelf());
  const Transform& dialog = *editor->mapConfirmPanel->transform().GetChild(0);
  EXPECT_EQ(dialog.GetChild(0)->gameObject().GetComponent<Text>()->text, "Load <color=yellow>Dunes</color> map?");
  // The exit panel is still open after "No", so it is closed here before Run presses the exit
  // button again.
  Press("Close Button");

  Run("Dunes", "DELETE Button");
  EXPECT_FALSE(fs::exists(maps / "Dunes"));
  EXPECT_TRUE(Placed("Well_A_1")) << "delete keeps the scene";
  EXPECT_EQ(editor->mapName, "Dunes") << "and the selection";
  // The folder is gone but the selected name remains, and that name is what lets this save create
  // the folder anew.
  editor->SaveMap();
  Frames(1);
  Press("Yes Button");
  Settle();
  EXPECT_TRUE(fs::exists(maps / "Dunes" / "Map.txt")) << "a save right after writes the map again";
}

TEST_F(MapTool, LoadingResizesAPictureOfAnotherSizeAndKeepsTheTerrainsWhereOneIsMissing) {
  // The folder holds only a height map, and one of the wrong size, so a single load covers
  // resizing, a missing colour map and a missing object list.
  WriteFile(maps / "Small" / "HeightMap.jpg", GreyJpeg(64, 0.6f));
  OpenEditor();
  TerrainManager& terrain = *TerrainManager::Instance;
  Texture2D& colours = *terrain.terrainColorMap;
  // The blue pixel marks the terrain's present colours; it would vanish if the load replaced or
  // reset them.
  colours.SetPixel(7, 7, Color(0.f, 0.f, 1.f));
  Run("Small", "LOAD Button");
  EXPECT_EQ(terrain.terrainHeightMap->width(), 250) << "the brush never reads outside its maps";
  EXPECT_EQ(terrain.terrainHeightMap->height(), 250);
  // Column 200 lies outside a 64 pixel picture, so this value can only come from one that was
  // stretched to 250.
  EXPECT_NEAR(terrain.terrainHeightMap->GetPixel(200, 30).r, 0.6f, 0.02f);
  EXPECT_EQ(colours.GetPixel(7, 7), Color(0.f, 0.f, 1.f)) << "without ColorMap.jpg the terrain keeps its colours";
  EXPECT_TRUE(MapManager::Instance->spawnedObjects.empty());
  editor->SelectEditMode("sculpt");
  // At 0.99 the brush works around pixel 247 of 250, far beyond the 64 pixels of the file, where
  // an unresized map would be read out of range.
  editor->BrushSample({0.99f, 0.99f});
  EXPECT_EQ(terrain.terrainHeightMap->width(), 250);
}

TEST_F(MapTool, ThumbnailWithoutADrawingBackendIsTheMapFromAbove) {
  OpenEditor();
  TerrainManager& terrain = *TerrainManager::Instance;
  Texture2D& colours = *terrain.terrainColorMap;
  // The east half (low columns) painted blue, the road.
  for (int row = 0; row < 250; ++row)
    for (int column = 0; column < 125; ++column) colours.SetPixel(column, row, Color(0.f, 0.f, 1.f));
  const std::shared_ptr<Texture2D> shot = editor->CaptureThumbnail();
  ASSERT_EQ(shot->width(), 300);
  ASSERT_EQ(shot->height(), 200);
  // The painted low columns appear at the right of the picture, so x 280 lies on the paint and x
  // 20 on the bare half.
  EXPECT_GT(shot->GetPixel(280, 100).b, shot->GetPixel(20, 100).b + 0.05f) << "the road paint shows on the right";
  // Both points lie right of the middle, x 150, and so on the same blue paint; the difference in
  // brightness comes from the slope and not from the colour.
  EXPECT_GT(shot->GetPixel(200, 100).grayscale(), shot->GetPixel(290, 100).grayscale())
      << "the dome's top is lit brighter than its foot";
}
}  // namespace
