/*
 * Works out a canvas's scale, its place in the canvas tree and, for a root screen-space canvas,
 * its own transform and rectangle. The tree queries climb the Transform parents on each call, so
 * they follow reparenting and enabling without a cache to refresh. PlaceRoot remembers the screen
 * and scale it last used, so that children are updated only on a change.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {
Vector2 ScreenSize() { return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }
}  // namespace

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1.f;
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->ScaleFor(ScreenSize()) : scaleFactor_;
}

Canvas* Canvas::parentCanvas() const {
  // The climb starts above this object, so a canvas is not its own parent. A disabled canvas is
  // passed over and the search goes on above it.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* canvas = t->gameObject().GetComponent<Canvas>(); canvas && canvas->enabled()) return canvas;
  return nullptr;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  while (Canvas* up = root->parentCanvas()) root = up;
  return root;
}

Canvas& Canvas::sortingCanvas() const {
  Canvas* canvas = const_cast<Canvas*>(this);
  while (!canvas->overrideSorting) {
    Canvas* up = canvas->parentCanvas();
    if (!up) break;
    canvas = up;
  }
  return *canvas;
}

Vector2 Canvas::size() const {
  if (PlacesItself()) return ScreenSize() / scaleFactor();
  return rectTransform().rect().size();
}

void Canvas::PlaceRoot() const {
  RectTransform& rect = RectTransform::Of(gameObject());
  const Vector2 screen = ScreenSize();
  const float scale = scaleFactor();
  Transform& t = transform();
  t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.f});
  t.SetRotation(Quaternion::identity);
  // The position is set in world space but the scale is local, so the parent's scale is divided
  // out: a scale of 2 under a parent scaled 0.5 needs a local 4. An axis where the parent's scale
  // is 0 keeps the undivided value.
  const Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one;
  const auto divide = [](float s, float p) { return p != 0.f ? s / p : s; };
  t.SetLocalScale({divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z)});
  rect.anchorMin_ = rect.anchorMax_ = Vector2::zero;
  rect.pivot_ = {0.5f, 0.5f};
  // Pixels to canvas units: a 1920 x 1080 screen at scale 2 gives 960 x 540.
  rect.sizeDelta_ = screen / scale;
  const Vector3 local = t.localPosition();
  rect.written_ = {local.x, local.y};
  rect.placed_ = true;
  // placedScale_ starts at 0, so the first placing counts as a change.
  if (placedScreen_ != screen || placedScale_ != scale) {
    placedScreen_ = screen;
    placedScale_ = scale;
    rect.SyncChildren();
  }
}

void Canvas::OnEnable() {
  UISystem::Current().AddCanvas(*this);
  if (PlacesItself()) PlaceRoot();
}

void Canvas::OnDisable() {
  if (UISystem* ui = UISystem::Find()) ui->RemoveCanvas(*this);
}
