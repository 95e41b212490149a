#pragma once
#include "engine/core/Vector2.h"
#include "engine/ui/UIBehaviour.h"

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a tree of UI objects. A screen-space canvas covers the screen: it places
// itself at the screen's centre, scaled so that its units are screen pixels times the scale
// factor, and is drawn over the scene (in camera mode as well: the camera only decides the
// depth the renderer gives it). A world-space canvas is placed by its Transform like any
// object; it is drawn in the scene and takes no pointer input. Canvases draw in order of
// sortingOrder, then of creation; a nested canvas with overrideSorting sorts on its own.
class Canvas : public UIBehaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  float planeDistance = 100.f;

  // Canvas units to screen pixels: the CanvasScaler's when the canvas has one, else the
  // value set here.
  float scaleFactor() const;
  void SetScaleFactor(float factor) { scaleFactor_ = factor > 0.f ? factor : scaleFactor_; }

  bool isRootCanvas() const { return parentCanvas() == nullptr; }
  Canvas* parentCanvas() const;
  Canvas* rootCanvas() const;
  // The canvas that decides this one's draw order: itself when root or overriding.
  Canvas& sortingCanvas() const;
  bool isScreenSpace() const { return rootCanvas()->renderMode != RenderMode::WorldSpace; }
  // A root screen-space canvas sets its own place and size.
  bool PlacesItself() const { return isRootCanvas() && renderMode != RenderMode::WorldSpace; }
  // In canvas units.
  Vector2 size() const;

  // Sets a root screen-space canvas's Transform and size from the screen; its children
  // follow when that changed.
  void PlaceRoot() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1.f;
  mutable Vector2 placedScreen_;
  mutable float placedScale_ = 0.f;
};
