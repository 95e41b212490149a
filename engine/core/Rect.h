/*
 * Describes a rectangle by a corner and a size that may be negative. The edge accessors sort each
 * pair of sides, and the containment and overlap tests use only those sorted edges.
 */
#pragma once
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

// An axis-aligned rectangle: x and y are its minimum corner (bottom left with y up).
struct Rect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  // Corners 1, 2, 4, 6 give width 3 and height 4; swapped corners give negative sizes.
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  // With x = 5 and width = -2 the edges are still ordered: xMin is 3 and xMax is 5.
  constexpr float xMin() const { return Mathf::Min(x, x + width); }
  constexpr float yMin() const { return Mathf::Min(y, y + height); }
  constexpr float xMax() const { return Mathf::Max(x, x + width); }
  constexpr float yMax() const { return Mathf::Max(y, y + height); }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Edges included, so a point on the border of two touching rectangles is in both.
  constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax(); }
  // Strict comparisons: rectangles that only share an edge do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
};

// Compares the stored fields, not the covered area: {5, 0, -2, 1} differs from {3, 0, 2, 1}.
constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
