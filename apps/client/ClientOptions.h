#pragma once
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// How the desktop client was asked to run, from its command line:
//   --headless            the null backends and no window
//   --view NAME           the view to start into (see ClientViews)
//   --screenshot FILE     write a PNG of the frame shown once --after has passed, then quit
//   --after SECONDS       quit after this many seconds of real time (1 with --screenshot)
//   --size WxH            the window's size in pixels
//   --fullscreen
//   --font FILE           the labels' font
//   --overlay             show the debug overlay from the start (F3 switches it)
//   --home DIR            the folder of this run's data folder and settings
//   --join ADDRESS:PORT   start the game and join that host from the menu
struct ClientOptions {
  bool headless = false;
  std::string view;
  std::optional<std::filesystem::path> screenshot;
  std::optional<float> after;
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  bool overlay = false;
  std::filesystem::path font;
  bool help = false;
  std::filesystem::path home;
  std::optional<std::string> join;
};

struct ClientOptionsResult {
  std::optional<ClientOptions> options;
  // Why the command line was refused.
  std::string error;
};

ClientOptionsResult ParseClientOptions(std::span<const std::string_view> arguments);
const char* ClientUsage();
