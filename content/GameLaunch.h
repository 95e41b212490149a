#pragma once
#include <optional>
#include <string>

#include "content/MenuCanvas.h"

// Starts the game's scenes on the current engine: the start-up scene, then the menu. With
// `join`, the menu joins that host as soon as it has started (the command-line entry to the
// menu's join); with `hostMatchOn`, it hosts a conquest match on that map; with `editMap`, it
// opens the map editor, shows that map there and selects one of its houses in logic mode;
// with `openPanel`, it shows that panel of the menu. A join the host refuses (it is full) is
// logged and quits with REFUSED_EXIT_CODE; with `rejoin`, a join whose session ends otherwise
// (the host's match is over) joins the host again from the menu.
struct GameLaunch {
  static constexpr int REFUSED_EXIT_CODE = 4;

  // Whether the last launch on this thread's engine has got where it was asked to go and no
  // loading overlay shows: the menu started (the panel asked for faded in); the match hosted
  // or joined and its map built here; the editor showing the map with its house selected.
  static bool Arrived();
  // Accepts the terms on the player's behalf, for runs where no one can press the button.
  static void AcceptTerms();

  std::optional<std::string> join = std::nullopt;
  std::optional<std::string> hostMatchOn = std::nullopt;
  std::optional<std::string> editMap = std::nullopt;
  std::optional<MenuPanel> openPanel = std::nullopt;
  bool rejoin = false;
  void Start() const;
};
