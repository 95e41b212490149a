/*
 * Turns an image's settings into the polygon to draw. DrawnShape first fits the rectangle to the
 * sprite's aspect where the type calls for it, then returns a whole quad, a quad cut along one
 * axis, or a fan. Angles are in degrees, counter-clockwise from the right with y up, so a
 * clockwise fill is a negative sweep.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace {
std::vector<Vector2> Quad(const Rect& r) {
  return {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
}

// Where a ray from `centre` (inside or on the rectangle) at `degrees` leaves it.
Vector2 Exit(const Rect& r, Vector2 centre, float degrees) {
  const Vector2 d{std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)};
  // Each test gives the distance to a side the ray heads for, and the nearest is where it leaves.
  // A component within 1e-6 of zero is skipped, which avoids dividing by almost nothing for rays
  // along an axis.
  float t = Mathf::Infinity;
  if (d.x > 1e-6f) t = Mathf::Min(t, (r.xMax() - centre.x) / d.x);
  if (d.x < -1e-6f) t = Mathf::Min(t, (r.xMin() - centre.x) / d.x);
  if (d.y > 1e-6f) t = Mathf::Min(t, (r.yMax() - centre.y) / d.y);
  if (d.y < -1e-6f) t = Mathf::Min(t, (r.yMin() - centre.y) / d.y);
  return centre + d * Mathf::Max(0.f, t);
}

// A fan round `centre` from `start` degrees sweeping `sweep` degrees (negative is
// clockwise), following the rectangle's edge.
std::vector<Vector2> Fan(const Rect& r, Vector2 centre, float start, float sweep) {
  std::vector<Vector2> shape{centre, Exit(r, centre, start)};
  std::vector<std::pair<float, Vector2>> corners;
  const float direction = sweep < 0.f ? -1.f : 1.f;
  for (const Vector2& corner : Quad(r)) {
    // A corner fill turns round one of the corners, which has no direction from itself.
    if ((corner - centre).sqrMagnitude() < 1e-8f) continue;
    const float angle = std::atan2(corner.y - centre.y, corner.x - centre.x) * Mathf::Rad2Deg;
    // Degrees travelled from the start to this corner, whichever way the sweep turns: clockwise
    // from 90, a corner at 45 lies at -1 * (45 - 90) = 45.
    const float along = Mathf::Repeat(direction * (angle - start), 360.f);
    // Corners at either end of the sweep are left out, since Exit supplies those points.
    if (along > 1e-3f && along < std::fabs(sweep) - 1e-3f) corners.emplace_back(along, corner);
  }
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [along, corner] : corners) shape.push_back(corner);
  shape.push_back(Exit(r, centre, start + sweep));
  return shape;
}
}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
  if (!sprite) return;
  // With both anchors together the size delta is the size itself, whatever the parent's size.
  rectTransform().SetAnchorMax(rectTransform().anchorMin());
  rectTransform().SetSizeDelta(sprite->rect.size());
}

Rect Image::AspectRect(const Rect& rect) const {
  if (!preserveAspect || !sprite || sprite->rect.height <= 0.f || rect.height <= 0.f) return rect;
  const float spriteAspect = sprite->rect.width / sprite->rect.height;
  const float rectAspect = rect.width / rect.height;
  Rect fitted = rect;
  // The sprite is wider than the rectangle, so the height gives way: 200x100 in a 100x100
  // rectangle becomes 100x50, raised by 25 with a pivot y of 0.5.
  if (spriteAspect > rectAspect) {
    fitted.height = rect.width / spriteAspect;
    fitted.y += (rect.height - fitted.height) * rectTransform().pivot().y;
  } else {
    fitted.width = rect.height * spriteAspect;
    fitted.x += (rect.width - fitted.width) * rectTransform().pivot().x;
  }
  return fitted;
}

std::vector<Vector2> Image::DrawnShape(const Rect& rect) const {
  const bool keepsAspect = type == Type::Simple || type == Type::Filled;
  const Rect r = keepsAspect ? AspectRect(rect) : rect;
  if (type != Type::Filled) return Quad(r);
  if (fillAmount_ <= 0.f) return {};
  const float f = fillAmount_;
  const int origin = fillOrigin;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const float w = r.width * f;
      return Quad(origin == 1 ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height));
    }
    case FillMethod::Vertical: {
      const float h = r.height * f;
      return Quad(origin == 1 ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h));
    }
    case FillMethod::Radial90: {
      // The direction from each corner to the inside, midway through its quarter turn. Clockwise
      // from the bottom left starts at 45 + 45 = 90, straight up, and half full ends at 45.
      static constexpr std::array<float, 4> kInward = {45.f, 315.f, 225.f, 135.f};
      const std::array<Vector2, 4> pivots = {r.min(), Vector2(r.xMin(), r.yMax()), r.max(), Vector2(r.xMax(), r.yMin())};
      const int i = Mathf::Clamp(origin, 0, 3);
      const float inward = kInward[i];
      return fillClockwise ? Fan(r, pivots[i], inward + 45.f, -90.f * f) : Fan(r, pivots[i], inward - 45.f, 90.f * f);
    }
    case FillMethod::Radial180: {
      // The same for the middle of each side, with a half turn: clockwise from the bottom runs
      // from 180 down to 0.
      static constexpr std::array<float, 4> kInward = {90.f, 0.f, 270.f, 180.f};
      const Vector2 c = r.center();
      const std::array<Vector2, 4> pivots = {Vector2(c.x, r.yMin()), Vector2(r.xMin(), c.y), Vector2(c.x, r.yMax()),
                                             Vector2(r.xMax(), c.y)};
      const int i = Mathf::Clamp(origin, 0, 3);
      const float inward = kInward[i];
      return fillClockwise ? Fan(r, pivots[i], inward + 90.f, -180.f * f) : Fan(r, pivots[i], inward - 90.f, 180.f * f);
    }
    case FillMethod::Radial360: {
      // Starting at the bottom (270), a clockwise quarter ends at 180, the middle of the left
      // side.
      static constexpr std::array<float, 4> kStart = {270.f, 0.f, 90.f, 180.f};
      const float start = kStart[Mathf::Clamp(origin, 0, 3)];
      return Fan(r, r.center(), start, (fillClockwise ? -360.f : 360.f) * f);
    }
  }
  return Quad(r);
}
