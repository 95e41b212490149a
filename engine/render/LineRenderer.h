#pragma once
#include <memory>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

// Draws a line through positions given in the object's own space: each segment is a square
// tube `width` x `widthMultiplier` thick, so the line shows from every side without following
// a camera. The mesh is made again only when the positions or the thickness change.
class LineRenderer : public Renderer {
 public:
  const std::vector<Vector3>& positions() const { return positions_; }
  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositions(std::vector<Vector3> positions);
  // The line's own thickness, in metres.
  float width() const { return width_; }
  void SetWidth(float width);
  // The factor on the thickness that those who show the line change as they need.
  float widthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float factor);

  // Nothing to draw below two positions.
  std::shared_ptr<Mesh> renderedMesh() const override;

 private:
  void Rebuild();

  std::vector<Vector3> positions_;
  float width_ = 1.f;
  float widthMultiplier_ = 1.f;
  std::shared_ptr<Mesh> mesh_;
};
