#pragma once

// A match hosted on Durareze with a line of soldiers of both nations, each standing,
// crouched and prone with its rifle, in front of the "Blue" team base, seen from a few
// metres by the scene camera.
struct SoldiersView {
  // With `console`, the soldiers are registered as players are and the debug console shows
  // their labels, a warning and an error.
  static void Start(bool console = false);
  // Whether the soldiers of the last line-up started on this thread stand.
  static bool LinedUp();
};
