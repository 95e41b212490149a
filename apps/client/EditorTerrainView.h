#pragma once
#include <string>

// The map editor with a new map whose ground has been sculpted into hills and a valley and
// painted with fields, a road and mud by scripted brush strokes, then saved (its thumbnail
// rendered by this client), seen in sculpt mode from above the valley.
struct EditorTerrainView {
  std::string mapName;
  void Start() const;
  // Whether the last such view started on this thread has saved its map and placed its camera.
  static bool Done();
};
