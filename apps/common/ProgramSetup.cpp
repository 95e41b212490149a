#include "apps/common/ProgramSetup.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/NumberText.h"

ProgramOptions ParseProgramOptions(int argc, char** argv) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) {
        options.errors.push_back(std::string(arg) + " needs a value");
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (arg == "--home") {
      if (auto v = value()) options.home = *v;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--join") {
      options.join = value();
    } else if (arg == "--screenshot") {
      if (auto v = value()) options.screenshot = *v;
    } else if (arg == "--after") {
      if (auto v = value()) {
        if (auto seconds = NumberText::ParseFloat(*v); seconds && *seconds >= 0.f)
          options.screenshotAfter = *seconds;
        else
          options.errors.push_back("--after needs a number of seconds");
      }
    } else {
      options.errors.push_back("unknown option " + std::string(arg));
    }
  }
  return options;
}

std::filesystem::path SetUpProgramPaths(const ProgramOptions& options, const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path home = options.home;
  fs::path persistent;
  if (home.empty()) {
    home = fs::weakly_canonical(fs::absolute(argv0, error), error).parent_path();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* user = std::getenv("HOME");
    persistent = xdg && *xdg ? fs::path(xdg) / "hedgerow"
                             : (user && *user ? fs::path(user) / ".local/share/hedgerow" : home / "persistent");
  } else {
    home = fs::absolute(home, error);
    persistent = home / "persistent";
  }
  const fs::path data = home / "Data";
  fs::create_directories(data, error);
  fs::create_directories(persistent, error);
  Application::dataPath = data.string();
  Application::persistentDataPath = persistent.string();
  return persistent / "settings.txt";
}
