#pragma once

// A match hosted on Durareze as a tanker sees it from the driver's far view: the local
// player takes the tanker's class, deploys in its side's tank, drives it a few metres and
// looks at it from behind and to the side.
struct TankView {
  static void Start();
  // Whether the tank of the last view started on this thread has been driven and is in view.
  static bool Shown();
};
