#pragma once
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How the desktop client was asked to run, from its command line:
//   --headless            the null backends and no window
//   --view NAME           the view to start into (see ClientViews)
//   --screenshot FILE     write a PNG of the frame shown once the view has finished loading and
//                         --after has passed since, then quit
//   --after SECONDS       with --screenshot, the seconds of game time from the view's readiness
//                         to the picture (1 unless given); without, quit after this many seconds
//                         of real time
//   --ready-within SECONDS  with --screenshot, the real seconds the view may take to finish
//                         loading before the run gives up without a picture (180)
//   --size WxH            the window's size in pixels
//   --fullscreen
//   --font FILE           the labels' font
//   --overlay             show the debug overlay from the start (F3 switches it)
//   --home DIR            the folder of this run's data folder and settings
//   --join ADDRESS:PORT   start the game and join that host from the menu
//   --accept-terms        accept the terms on the player's behalf (a headless run always does)
//   --autoplay            deploy the soldier by itself in every match, again after each death
//   --services URL        the root address of the web services: the server list, the map
//                         library and the social links (http://127.0.0.1:8080 unless given)
//   --lan ADDRESS         where LAN discovery sends its requests (the broadcast address unless
//                         given)
//   --say LINE            with --autoplay, type this chat line once the soldier has first
//                         deployed; lines given again are typed in order, a second apart
struct ClientOptions {
  bool headless = false;
  std::string view;
  std::optional<std::filesystem::path> screenshot;
  std::optional<float> after;
  // Generous: a match under a software renderer on a busy machine loads in a minute or so.
  float readyWithin = 180.f;
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  bool overlay = false;
  std::filesystem::path font;
  bool help = false;
  std::filesystem::path home;
  std::optional<std::string> join;
  bool acceptTerms = false;
  bool autoplay = false;
  std::optional<std::string> services;
  std::optional<std::string> lan;
  std::vector<std::string> say;
};

struct ClientOptionsResult {
  std::optional<ClientOptions> options;
  // Why the command line was refused.
  std::string error;
};

ClientOptionsResult ParseClientOptions(std::span<const std::string_view> arguments);
const char* ClientUsage();
