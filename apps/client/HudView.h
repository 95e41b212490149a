#pragma once

// A match hosted on Durareze as a player sees it once deployed: the local soldier deploys
// through the deploy bar's own buttons, an enemy stands ahead of it (named by its label and
// marked on the minimap), a kill and its points come into the feeds and a line typed into
// the chat field comes back from the host.
struct HudView {
  static void Start();
  // Whether the HUD of the last view started on this thread shows all of it.
  static bool Shown();
};
