#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Rect.h"

// The immediate-mode GUI pass: components that draw in it add a drawer, which the pass calls
// once a frame after LateUpdate to lay out areas of labels, boxes and toggles anew. The frame
// it builds is a model, like the canvases: the desktop draws it over everything else, and
// where nothing draws it is only recorded. Coordinates are pixels from the top left.
struct GuiElement {
  enum class Kind { label, box, toggle, space };
  Kind kind = Kind::label;
  // Rich text (see RichText) for labels, boxes and toggles.
  std::string text{};
  // A toggle's value as drawn.
  bool value = false;
  // A space's height.
  float pixels = 0.f;
};

struct GuiArea {
  Rect rect{};
  int fontSize = 14;
  std::vector<GuiElement> elements{};
};

class GuiSystem : public EngineSystem {
 public:
  static GuiSystem& Current();
  // Without creating it.
  static GuiSystem* Find();

  using Drawer = std::function<void()>;
  int AddDrawer(Drawer drawer);
  void RemoveDrawer(int id);

  // The last frame the drawers laid out, areas in the order begun.
  const std::vector<GuiArea>& frame() const { return frame_; }
  // A renderer reports a click on a toggle, counted in the frame's order of toggles; the
  // toggle answers with its value flipped in the next frame.
  void ClickToggle(int index) { clicked_.push_back(index); }

  void OnRender() override;

 private:
  friend struct GUILayout;
  GuiArea& OpenArea();

  std::vector<std::pair<int, Drawer>> drawers_;
  int nextId_ = 1;
  std::vector<GuiArea> frame_;
  // The area being laid out, into frame_.
  int open_ = -1;
  int toggles_ = 0;
  std::vector<int> clicked_;
  std::vector<int> clickedNow_;
};

// What a drawer calls. An element outside any area goes into one over the whole screen.
struct GUILayout {
  static void BeginArea(const Rect& rect, int fontSize = 14);
  static void EndArea();
  static void Space(float pixels);
  static void Label(std::string_view text);
  static void Box(std::string_view text);
  // The value, flipped when the player clicked the toggle.
  static bool Toggle(bool value, std::string_view text);
};
