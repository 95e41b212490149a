// The real desktop client: started under a virtual X display with Mesa's software
// renderer, it writes a screenshot of its frame, which is read back and checked.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/client/demo/DemoView.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GamePorts.h"
#include "tests/support/LocalHttpService.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The game's views draw at its default render resolution, 80 % of this: 640 x 360.
constexpr int kWidth = 800;
constexpr int kHeight = 450;
constexpr float kGameResolution = 0.8f;

std::optional<fs::path> OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  // Pixels within `tolerance` of the colour in every channel.
  int Count(Color color, int tolerance) const {
    const Color32 c(color);
    return Count([&](int r, int g, int b) {
      return std::abs(r - c.r) <= tolerance && std::abs(g - c.g) <= tolerance && std::abs(b - c.b) <= tolerance;
    });
  }
  int Count(const std::function<bool(int, int, int)>& test) const { return Count(test, 0, width); }
  // In the columns [fromX, toX).
  int Count(const std::function<bool(int, int, int)>& test, int fromX, int toX) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = fromX; x < toX; ++x) {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        n += test(rgb[i], rgb[i + 1], rgb[i + 2]) ? 1 : 0;
      }
    return n;
  }
  // In the part of the frame between the fractions of its width and height given, from the
  // top left.
  int CountIn(const std::function<bool(int, int, int)>& test, float fromX, float toX, float fromY, float toY) const {
    int n = 0;
    for (int y = static_cast<int>(fromY * height); y < static_cast<int>(toY * height); ++y)
      for (int x = static_cast<int>(fromX * width); x < static_cast<int>(toX * width); ++x) {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        n += test(rgb[i], rgb[i + 1], rgb[i + 2]) ? 1 : 0;
      }
    return n;
  }
  // Colours told apart at four bits a channel.
  size_t Spread() const {
    std::set<int> seen;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
      seen.insert((rgb[i] >> 4) << 8 | (rgb[i + 1] >> 4) << 4 | rgb[i + 2] >> 4);
    return seen.size();
  }
};

// A PNG or a JPEG.
std::optional<Frame> ReadPicture(const fs::path& file) {
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.c_str(), &w, &h, &channels, 3), stbi_image_free);
  if (!pixels) return std::nullopt;
  Frame frame{w, h, {}};
  frame.rgb.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * h * 3);
  return frame;
}

struct Scratch {
  fs::path path = fs::temp_directory_path() / ("hedgerow-client-" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(path); }
  ~Scratch() { fs::remove_all(path); }
};

// Runs the client with these arguments under xvfb-run; its exit status, or none when it
// hung.
std::optional<int> RunWithDisplay(const fs::path& xvfbRun, std::vector<std::string> arguments,
                                  std::vector<std::string>& output) {
  // Mesa's drivers and SDL's D-Bus link keep allocations until exit, and Mesa unloads its
  // driver first, so the leak checker of a sanitizer build cannot even name them; it checks
  // the client's own code in the headless run instead.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string leaks = "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
  std::vector<std::string> command = {leaks,
                                      "LIBGL_ALWAYS_SOFTWARE=1",
                                      xvfbRun.string(),
                                      // Parallel runs that all search from the same number can
                                      // pick the same display, and one then draws on the other's
                                      // server until it goes: each starts from its own number.
                                      "-a",
                                      "-n",
                                      std::to_string(100 + getpid() % 20000),
                                      "-s",
                                      "-screen 0 " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24",
                                      HEDGEROW_CLIENT_PATH};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ChildProcess client("/usr/bin/env", command);
  const std::optional<int> status = client.WaitForExit(240s);
  output = client.Lines();
  return status;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// What a view's frame must show besides a spread of colours. The client takes the picture
// once the view has finished loading, however long that takes, so a case names no wait.
struct ViewCase {
  // The view, unless `arguments` name another.
  const char* name;
  std::function<void(const Frame&)> check;
  // The menu's flat panels have fewer colours than a scene.
  size_t minSpread = 150;
  // The command line besides the size, the screenshot and the home folder; `--view NAME
  // --accept-terms` when empty.
  std::vector<std::string> arguments = {};
  // The share of the window the frame is drawn at.
  float resolution = kGameResolution;
  // What the run left in its home folder.
  std::function<void(const fs::path& home)> checkHome = {};
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

// The menu's buttons, its sliders' fill, its cards and icons.
constexpr Color kMenuButton{0.42f, 0.36f, 0.16f, 1.f};
constexpr Color kSliderFill{0.62f, 0.55f, 0.28f, 1.f};
constexpr Color kCard{0.16f, 0.17f, 0.14f, 1.f};
constexpr Color kIcon{0.93f, 0.9f, 0.82f, 1.f};

void CheckMatch(const Frame& frame) {
  const int total = frame.width * frame.height;
  EXPECT_GT(frame.Count([](int r, int g, int b) { return g > r + 15 && g > b + 25; }), total / 6) << "green fields";
  // The map's morning haze greys the far fields, but earth and roads stay warmer than blue.
  EXPECT_GT(frame.Count([](int r, int g, int b) { return r > b + 8 && g > b && g <= r + 8; }), total / 50)
      << "earth and roads";
}

// Durareze under snow from a soldier's eyes: white ground and sky, the village's walls, and
// grass blades poking through.
void CheckSnow(const Frame& frame) {
  const int total = frame.width * frame.height;
  EXPECT_GT(frame.Count([](int r, int g, int b) { return r > 185 && g > 185 && b > 190; }), total / 4) << "snow";
  EXPECT_GT(frame.Count([](int r, int g, int b) { return r > g + 8 && g > b + 8 && r < 200; }), total / 200)
      << "walls";
  EXPECT_GT(frame.Count([](int r, int g, int b) { return g > r + 15 && g > b + 25; }), total / 400) << "grass";
}

// The line-up: the "Blue" (UK) soldiers on the left of the frame in khaki, the "Red" (GER)
// ones on the right in field grey, each side against much the same ground and hill, and
// their faces.
void CheckSoldiers(const Frame& frame) {
  const int half = frame.width / 2;
  auto skin = [](int r, int g, int b) { return r > 170 && r - g >= 35 && r - g <= 55 && g - b >= 15 && g - b <= 45; };
  auto fieldGrey = [](int r, int g, int b) { return g - r > 4 && g - r < 16 && g - b > 8 && g - b < 30 && g < 200; };
  auto khaki = [](int r, int g, int b) { return r - g > 6 && r - g < 25 && g - b > 30 && g - b < 55 && r < 200; };
  EXPECT_GT(frame.Count(skin, 0, half), 100) << "faces on the left";
  EXPECT_GT(frame.Count(skin, half, frame.width), 100) << "faces on the right";
  EXPECT_GT(frame.Count(fieldGrey, half, frame.width), 3 * frame.Count(fieldGrey, 0, half) + 1000) << "GER on the right";
  EXPECT_GT(frame.Count(khaki, 0, half), 2 * frame.Count(khaki, half, frame.width)) << "UK on the left";
}

// The same line-up under the debug console: the log's orange warning and red error at the
// left, over the soldiers still lined up.
void CheckConsole(const Frame& frame) {
  const int left = frame.width / 3;
  auto orange = [](int r, int g, int b) { return r > 200 && g > 120 && g < 190 && b < 70; };
  auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
  EXPECT_GT(frame.Count(orange, 0, left), 40) << "the warnings in orange";
  EXPECT_GT(frame.Count(red, 0, left), 40) << "the error in red";
  auto skin = [](int r, int g, int b) { return r > 170 && r - g >= 35 && r - g <= 55 && g - b >= 15 && g - b <= 45; };
  EXPECT_GT(frame.Count(skin), 200) << "the soldiers' faces";
}

// A deployed soldier's HUD, wherever it deployed: the red health bar at the bottom, the kill
// and chat lines with the own team's blue names at the top right, the minimap with the
// player's orange arrow at the top left, the score feed's gold lines under the crosshair and
// the banner's flags at the top.
void CheckHud(const Frame& frame) {
  const int total = frame.width * frame.height;
  EXPECT_GT(frame.CountIn([](int r, int g, int b) { return r > 220 && g < 90 && b < 90; }, 0.2f, 0.45f, 0.85f, 1.f),
            total / 2500)
      << "the health bar";
  EXPECT_GT(frame.CountIn([](int r, int g, int b) { return b > r + 80 && b > g + 40; }, 0.65f, 1.f, 0.f, 0.1f),
            total / 4000)
      << "the own team's names in the feed";
  EXPECT_GT(frame.CountIn([](int r, int g, int b) { return r > 170 && g > 170 && b > 170; }, 0.65f, 1.f, 0.f, 0.1f),
            total / 3000)
      << "the chat line's text";
  EXPECT_GT(frame.CountIn([](int r, int g, int b) { return r > 200 && g > 90 && g < 170 && b < 110; }, 0.f, 0.16f, 0.f,
                          0.28f),
            total / 20000)
      << "the minimap's arrow";
  EXPECT_GT(frame.CountIn([](int r, int g, int b) { return r > 150 && g > 110 && r > b + 50; }, 0.4f, 0.6f, 0.58f,
                          0.7f),
            total / 6000)
      << "the score feed's lines";
  EXPECT_GT(frame.CountIn([](int r, int g, int b) { return r > 180 && g < 70 && b < 80; }, 0.3f, 0.7f, 0.f, 0.1f),
            total / 3000)
      << "the banner's flags";
}

// A tank from its driver's far view, wherever its side deployed: its tracks and its paint (the
// Jagdpanther's sand or the Firefly's olive) in the lower middle of the frame, and the
// tank's health in the HUD's red bar.
void CheckTank(const Frame& frame) {
  const int total = frame.width * frame.height;
  EXPECT_GT(frame.CountIn([](int r, int g, int b) { return r < 70 && g < 70 && b < 70; }, 0.3f, 0.75f, 0.6f, 1.f),
            total / 200)
      << "the tracks";
  const auto paint = [](int r, int g, int b) {
    const bool olive = g >= r && g - r < 14 && g - b > 15 && r > b;
    const bool sand = r > g && g > b + 20 && r - g < 30;
    return olive || sand;
  };
  EXPECT_GT(frame.CountIn(paint, 0.3f, 0.75f, 0.55f, 1.f), total / 100) << "the paint";
  EXPECT_GT(frame.CountIn([](int r, int g, int b) { return r > 220 && g < 90 && b < 90; }, 0.2f, 0.45f, 0.85f, 1.f),
            total / 2500)
      << "the health bar";
}

void CheckDemo(const Frame& frame) {
  const int total = frame.width * frame.height;
  EXPECT_GT(frame.Count(DemoView::kRadialColor, 6), 200) << "the filled radial image";
  EXPECT_GT(frame.Count(DemoView::kBarColor, 6), 200) << "the filled health bar";
  EXPECT_GT(frame.Count(DemoView::kTitleColor, 16), 30) << "the rich-text title's orange run";
  EXPECT_GT(frame.Count([](int r, int g, int b) { return g > r + 25 && g > b + 25; }), total / 8) << "green ground";
  EXPECT_GT(frame.Count([](int r, int g, int b) { return r > g + 8 && g > b + 8 && r < 200; }), total / 200) << "brown";
  EXPECT_GT(frame.Count([](int r, int g, int b) { return b > r + 30 && b > g + 5; }), total / 20) << "blue sky";
}

// The editor over Durareze: its controls, the ground and the selected house's cyan outline.
void CheckEditor(const Frame& frame) {
  const int total = frame.width * frame.height;
  EXPECT_GT(frame.Count(kMenuButton, 6), total / 100) << "the editor's buttons";
  EXPECT_GT(frame.Count([](int r, int g, int b) { return g > r + 15 && g > b + 25; }), total / 20) << "green fields";
  EXPECT_GT(frame.Count([](int r, int g, int b) { return g > r + 90 && b > r + 70; }), 150) << "the selection's outline";
}

// A new map's ground in the editor, sculpted and painted: the editor's buttons over fields,
// the bare earth at the map's edge and mud in the valley.
void CheckEditorTerrain(const Frame& frame) {
  const int total = frame.width * frame.height;
  EXPECT_GT(frame.Count(kMenuButton, 6), total / 100) << "the editor's buttons";
  EXPECT_GT(frame.Count([](int r, int g, int b) { return g > r + 15 && g > b + 25; }), total / 5) << "painted fields";
  EXPECT_GT(frame.Count([](int r, int g, int b) { return r > g + 8 && g > b + 8 && r < 170; }), total / 50)
      << "earth and mud";
}

// The map the editor saved keeps a thumbnail that this client rendered: the camera's view,
// its sky along the top, not the picture from above that a headless run makes.
void CheckSavedThumbnail(const fs::path& home) {
  const std::optional<Frame> thumbnail = ReadPicture(home / "editor" / "Sculpted" / "Thumbnail.jpg");
  ASSERT_TRUE(thumbnail) << "the saved map's thumbnail";
  EXPECT_EQ(thumbnail->width, 300);
  EXPECT_EQ(thumbnail->height, 200);
  int sky = 0;
  for (int i = 0; i < 300 * 40; ++i) {
    const uint8_t* pixel = &thumbnail->rgb[static_cast<size_t>(i) * 3];
    sky += pixel[2] > pixel[0] + 20 ? 1 : 0;
  }
  EXPECT_GT(sky, 300 * 40 / 2) << "sky over the top fifth";
}

// Dear ImGui's dark style draws the focused window's title bar in this blue.
constexpr Color kOverlayTitle{0.16f, 0.29f, 0.48f, 1.f};

const std::vector<ViewCase>& ViewCases() {
  static const std::vector<ViewCase> cases = {
      {"demo", CheckDemo, 150, {"--view", "demo"}, 1.f},
      {"demo-overlay",
       [](const Frame& frame) {
         CheckDemo(frame);
         EXPECT_GT(frame.Count(kOverlayTitle, 4), 500) << "the debug overlay's window";
       },
       150,
       {"--view", "demo", "--overlay"},
       1.f},
      {"menu",
       [](const Frame& frame) {
         EXPECT_GT(frame.Count(kMenuButton, 6), frame.width * frame.height / 20) << "the main panel's buttons";
       },
       60},
      {"settings",
       [](const Frame& frame) {
         EXPECT_GT(frame.Count(kSliderFill, 8), frame.width * frame.height / 200) << "the sliders' fill";
       },
       60},
      {"loadout",
       [](const Frame& frame) {
         EXPECT_GT(frame.Count(kCard, 4), frame.width * frame.height / 20) << "the weapon cards and slots";
         EXPECT_GT(frame.Count(kIcon, 12), frame.width * frame.height / 800) << "the weapons' icons";
       },
       60},
      {"match", CheckMatch, 80},
      {"weather", CheckSnow, 80},
      {"editor", CheckEditor, 80},
      {"soldiers", CheckSoldiers, 80},
      {"console", CheckConsole, 80},
      {"hud", CheckHud, 80},
      {"tank", CheckTank, 80},
      {"editor-terrain", CheckEditorTerrain, 80, {}, kGameResolution, CheckSavedThumbnail},
  };
  return cases;
}

// Each view is a test of its own, so that the views load side by side.
class DesktopClientView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(DesktopClientView, ScreenshotShowsItsKnownColours) {
  const std::optional<fs::path> xvfbRun = OnPath("xvfb-run");
  if (!xvfbRun) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  const ViewCase& c = GetParam();
  Scratch scratch;
  const fs::path png = scratch.path / (std::string(c.name) + ".png");
  std::vector<std::string> arguments =
      c.arguments.empty() ? std::vector<std::string>{"--view", c.name, "--accept-terms"} : c.arguments;
  arguments.insert(arguments.end(), {"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--screenshot",
                                     png.string(), "--home", (scratch.path / "home").string()});
  std::vector<std::string> output;
  const std::optional<int> status = RunWithDisplay(*xvfbRun, arguments, output);
  ASSERT_EQ(status, std::optional<int>(0)) << Joined(output);
  const std::optional<Frame> frame = ReadPicture(png);
  ASSERT_TRUE(frame) << "no readable PNG at " << png << "\n" << Joined(output);
  EXPECT_EQ(frame->width, static_cast<int>(kWidth * c.resolution));
  EXPECT_EQ(frame->height, static_cast<int>(kHeight * c.resolution));
  EXPECT_GT(frame->Spread(), c.minSpread) << "a blank or flat frame";
  c.check(*frame);
  if (c.checkHome) c.checkHome(scratch.path / "home");
}

INSTANTIATE_TEST_SUITE_P(Views, DesktopClientView, ::testing::ValuesIn(ViewCases()),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The web server list against a stand-in list on 127.0.0.1: a joinable server, a full one,
// one of another version with its line in red, and one that never answers, its 999 ms in
// red. (The answering servers' round trips count whole frames, which software drawing
// under load can stretch past 250 ms, so their colour is not checked here.)
TEST(DesktopClient, TheServerListShowsEachServerWithItsRoundTrip) {
  const std::optional<fs::path> xvfbRun = OnPath("xvfb-run");
  if (!xvfbRun) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  AnsweringGamePort answering;
  SilentGamePort silent;
  const auto row = [](const std::string& title, uint16_t port, const std::string& players, const std::string& version,
                      const std::string& extra) {
    const std::string d = "\u2014";
    return "1" + d + title + d + "127.0.0.1:" + std::to_string(port) + d + "x" + d + players + d + version + d + extra +
           "<br>";
  };
  LocalHttpService list;
  list.Script("POST", "/serverlist",
              {200, row("Hedgerow Conquest #1", answering.port, "5/16", "1.0.0", "EU - Durareze") +
                        row("Night Patrol", answering.port, "16/16", "1.0.0", "EU - Durareze") +
                        row("Old Friends", answering.port, "2/16", "0.9.0", "US - Durareze") +
                        row("Far Away", silent.port(), "7/16", "1.0.0", "ASIA - Durareze")});
  Scratch scratch;
  const fs::path png = scratch.path / "servers.png";
  std::vector<std::string> output;
  const std::optional<int> status = RunWithDisplay(
      *xvfbRun,
      {"--view", "servers", "--accept-terms", "--services", list.Url(""), "--lan", "127.0.0.1", "--size",
       std::to_string(kWidth) + "x" + std::to_string(kHeight), "--screenshot", png.string(), "--home",
       (scratch.path / "home").string()},
      output);
  ASSERT_EQ(status, std::optional<int>(0)) << Joined(output);
  int loads = 0;
  for (const LocalHttpService::Request& request : list.Received()) loads += request.path == "/serverlist" ? 1 : 0;
  EXPECT_EQ(loads, 1) << "one load before the picture";
  EXPECT_EQ(silent.Read(), 1) << "one probe to the silent server";
  const std::optional<Frame> frame = ReadPicture(png);
  ASSERT_TRUE(frame) << Joined(output);
  EXPECT_GT(frame->Count(kCard, 4), frame->width * frame->height / 12) << "four server cards";
  EXPECT_GT(frame->Count([](int r, int g, int b) { return r > 180 && g < 90 && b < 90; }), 60)
      << "the other version's line and the silent server's round trip in red";
}

TEST(DesktopClient, GivesUpWithoutAPictureOnAViewNotReadyInTime) {
  const std::optional<fs::path> xvfbRun = OnPath("xvfb-run");
  if (!xvfbRun) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  // The match's map build alone waits longer than this in game time, which never runs ahead
  // of real time.
  Scratch scratch;
  const fs::path png = scratch.path / "match.png";
  std::vector<std::string> output;
  const std::optional<int> status =
      RunWithDisplay(*xvfbRun,
                     {"--view", "match", "--size", "320x180", "--screenshot", png.string(), "--ready-within", "0.5",
                      "--home", (scratch.path / "home").string()},
                     output);
  EXPECT_EQ(status, std::optional<int>(1)) << Joined(output);
  EXPECT_NE(Joined(output).find("the view \"match\" was not ready within 0.5 s; no screenshot written"),
            std::string::npos)
      << Joined(output);
  EXPECT_FALSE(fs::exists(png));
}

TEST(DesktopClient, HeadlessRunsWithoutADisplayAndQuitsWhenAsked) {
  // No display at all: a window would fail to open.
  ChildProcess client("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", HEDGEROW_CLIENT_PATH, "--headless",
                                       "--view", "demo", "--after", "0.3"});
  EXPECT_EQ(client.WaitForExit(60s), std::optional<int>(0)) << Joined(client.Lines());
  // The exit can be seen before the last lines are read, so the lines are waited for.
  EXPECT_TRUE(client.WaitForLine("[hedgerow] started into demo without a window", 5s));
  EXPECT_TRUE(client.WaitForLine("[hedgerow] stopped", 5s));
}

TEST(DesktopClient, RefusesABadCommandLineWithItsUsage) {
  const std::vector<std::vector<std::string>> bad = {
      {"--after", "soon"}, {"--ready-within", "-1"}, {"--size", "640"}, {"--screenshot"}, {"--headless", "--screenshot", "x.png"}, {"--fly"},
      {"--say", "/debug"}, {"--autoplay", "--say"}};
  for (const auto& arguments : bad) {
    ChildProcess client(HEDGEROW_CLIENT_PATH, arguments);
    EXPECT_EQ(client.WaitForExit(30s), std::optional<int>(2)) << arguments.front();
    EXPECT_TRUE(client.WaitForLine("usage: hedgerow", 5s)) << arguments.front();
  }
}

TEST(DesktopClient, NamesAViewItDoesNotHave) {
  ChildProcess client(HEDGEROW_CLIENT_PATH, {"--headless", "--view", "nowhere", "--after", "0"});
  EXPECT_EQ(client.WaitForExit(30s), std::optional<int>(1));
  EXPECT_TRUE(client.WaitForLine("no view named \"nowhere\"", 5s));
}
}  // namespace
