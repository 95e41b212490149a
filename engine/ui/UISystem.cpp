/*
 * Gathers the graphics of the registered canvases into one back-to-front list and serves both
 * drawing and hit testing from it. SortingCanvases orders the canvases, Collect walks the
 * hierarchy under each, and DrawList and RaycastAll filter the result, the latter from the end
 * backwards. The list is built afresh on each call. OnInput places the canvases before the event
 * system processes the pointers.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace {
// Graphics of `object` and below in hierarchy order, stopping at nested canvases that are
// switched off or sort on their own.
void Collect(const Object& object, bool isStart, std::vector<Graphic*>& out) {
  // Testing the object's own flag is enough: an inactive parent has already ended the walk, and
  // the starting canvases are active in the hierarchy.
  if (!object.activeSelf()) return;
  // The starting canvas is exempt, or one that overrides sorting would end its own walk. A nested
  // canvas of that kind is left to its own entry in SortingCanvases.
  if (!isStart)
    if (const auto* canvas = object.GetComponent<Canvas>(); canvas && (!canvas->enabled() || canvas->overrideSorting))
      return;
  for (const auto& component : object.components())
    if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->enabled() && !graphic->destroyed())
      out.push_back(graphic);
  for (const Transform* child : object.transform().children()) Collect(child->gameObject(), false, out);
}

// Intersects the rectangles of the enabled masks above the graphic; a mask on the graphic's own
// object does not count. Masks spanning x 0..100 and 50..200 leave 50..100. Without a mask the
// result is empty, meaning unclipped.
std::optional<Rect> ClipOf(const Graphic& graphic) {
  std::optional<Rect> clip;
  for (const Transform* t = graphic.transform().parent(); t; t = t->parent()) {
    const auto* mask = t->gameObject().GetComponent<RectMask2D>();
    if (!mask || !mask->enabled()) continue;
    const auto corners = mask->rectTransform().GetScreenCorners();
    Rect r = Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    if (clip)
      r = Rect::MinMaxRect(std::max(r.xMin(), clip->xMin()), std::max(r.yMin(), clip->yMin()),
                           std::min(r.xMax(), clip->xMax()), std::min(r.yMax(), clip->yMax()));
    clip = r;
  }
  return clip;
}
}  // namespace

UISystem::UISystem() : eventSystem_(std::make_unique<EventSystem>()) {
  // Input must latch before the UI reads it each frame, so it comes first among the systems.
  InputSystem::Current();
}

UISystem::~UISystem() = default;

UISystem& UISystem::Current() { return Engine::Current().System<UISystem>(); }

UISystem* UISystem::Find() { return Engine::HasCurrent() ? Engine::Current().FindSystem<UISystem>() : nullptr; }

void UISystem::AddCanvas(Canvas& canvas) {
  // Removing first keeps a canvas from being listed, and so drawn, twice. The same pass drops
  // references that have become empty.
  RemoveCanvas(canvas);
  canvases_.emplace_back(&canvas);
}

void UISystem::RemoveCanvas(const Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<const Canvas*> UISystem::SortingCanvases() const {
  std::vector<const Canvas*> sorting;
  // A canvas that sorts under another one is skipped here, because Collect reaches it from that
  // canvas.
  for (const auto& ref : canvases_)
    if (const Canvas* canvas = ref.get(); canvas && canvas->isActiveAndEnabled() && &canvas->sortingCanvas() == canvas)
      sorting.push_back(canvas);
  std::stable_sort(sorting.begin(), sorting.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Equal sorting orders fall back to the instance id, so the order does not depend on when
    // canvases were registered.
    return a->gameObject().instanceId() < b->gameObject().instanceId();
  });
  return sorting;
}

std::vector<Graphic*> UISystem::GraphicsInDrawOrder() const {
  std::vector<Graphic*> graphics;
  for (const Canvas* canvas : SortingCanvases()) Collect(canvas->gameObject(), true, graphics);
  return graphics;
}

std::vector<UIDrawItem> UISystem::DrawList() const {
  std::vector<UIDrawItem> items;
  for (Graphic* graphic : GraphicsInDrawOrder()) {
    if (CanvasGroup::AlphaAt(graphic->transform()) <= 0.f) continue;
    UIDrawItem item;
    item.graphic = graphic;
    item.color = graphic->drawColor();
    const Canvas* canvas = graphic->canvas();
    item.canvas = &canvas->sortingCanvas();
    item.worldSpace = !canvas->isScreenSpace();
    item.corners = graphic->rectTransform().GetWorldCorners();
    // The clip is built from screen corners, so it would not match the world-space corners of
    // other canvases.
    if (!item.worldSpace) item.clip = ClipOf(*graphic);
    item.scaleFactor = canvas->rootCanvas()->scaleFactor();
    items.push_back(item);
  }
  return items;
}

std::vector<RaycastResult> UISystem::RaycastAll(Vector2 screenPosition) const {
  const std::vector<Graphic*> graphics = GraphicsInDrawOrder();
  std::vector<RaycastResult> hits;
  // The list runs back to front, so walking it backwards yields the topmost hit first. The depth
  // is the index in draw order: of three graphics, the one on top has 2.
  for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
    Graphic* graphic = graphics[i];
    if (!graphic->raycastTarget) continue;
    const Canvas* canvas = graphic->canvas();
    if (!canvas->isScreenSpace() || !graphic->ContainsScreenPoint(screenPosition)) continue;
    if (!CanvasGroup::BlocksRaycastsAt(graphic->transform())) continue;
    RaycastResult hit;
    hit.gameObject = &graphic->gameObject();
    hit.graphic = graphic;
    hit.canvas = &canvas->sortingCanvas();
    hit.screenPosition = screenPosition;
    hit.sortingOrder = canvas->sortingCanvas().sortingOrder;
    hit.depth = i;
    hits.push_back(hit);
  }
  return hits;
}

bool UISystem::ScreensSeen() { return !Application::isDedicatedServer(); }

void UISystem::OnInput() {
  if (!ScreensSeen()) return;
  // Roots are placed before the events run, so hit tests in this frame use the updated layout.
  for (const Canvas* canvas : SortingCanvases())
    if (canvas->PlacesItself()) canvas->PlaceRoot();
  InputSystem& input = InputSystem::Current();
  input.inInputPhase = true;
  eventSystem_->Process();
  input.inInputPhase = false;
}
