#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

class Canvas;
class Graphic;

// One graphic as a renderer draws it this frame. Pointers are valid until the frame's
// objects change.
struct UIDrawItem {
  const Graphic* graphic = nullptr;
  // The canvas whose order it is drawn in.
  const Canvas* canvas = nullptr;
  bool worldSpace = false;
  // Bottom left, top left, top right, bottom right: screen pixels on a screen-space canvas,
  // world units on a world-space one.
  std::array<Vector3, 4> corners;
  // The graphic's colour, tint and canvas-group alpha together.
  Color color;
  // Where clipping masks above it let it show, in the same space as `corners` (screen
  // space only).
  std::optional<Rect> clip;
  // Canvas units to pixels, for font sizes and effect distances.
  float scaleFactor = 1.f;
};

// A peer's UI: its canvases in draw order, their layout kept in step with the screen, and
// the event system that routes the pointers, run at the start of each frame.
class UISystem : public EngineSystem {
 public:
  UISystem();
  ~UISystem() override;
  static UISystem& Current();
  // Without creating it.
  static UISystem* Find();

  EventSystem& eventSystem() { return *eventSystem_; }
  // False on a dedicated server, whose screens nobody sees: the UI's work of each frame
  // (root placement, grid layouts, button tints) is skipped there; what game code sets
  // and what is laid out when built stays as it is.
  static bool ScreensSeen();

  // Every enabled graphic on an active object of an enabled canvas, back to front.
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  // The same as a renderer reads it, leaving out what canvas groups have faded to nothing.
  std::vector<UIDrawItem> DrawList() const;
  // Raycast targets of screen-space canvases under the point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

  void OnInput() override;

  // For Canvas.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(const Canvas& canvas);

 private:
  std::vector<const Canvas*> SortingCanvases() const;

  std::vector<Ref<Canvas>> canvases_;
  std::unique_ptr<EventSystem> eventSystem_;
};
