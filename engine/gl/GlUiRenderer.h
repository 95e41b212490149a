#pragma once
#include <GL/glew.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/gl/GlFontAtlas.h"
#include "engine/gl/GlProgram.h"
#include "engine/ui/UISystem.h"

class GlTextures;
class Graphic;
class Image;
class RawImage;
class Text;

// Draws the UI models over the finished scene, in the UI system's draw order: images
// (plain, sliced and filled, with their sprites), raw images, and labels through the font
// atlas, each in its colour with the canvas groups' alpha, inside the clipping masks above
// it, with the shadows and outlines on its object drawn beneath it. World-space canvases
// are placed on the screen through the main camera.
class GlUiRenderer {
 public:
  // Without a font face labels are not drawn.
  GlUiRenderer(GlTextures& textures, std::unique_ptr<FontFace> font);
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  void Draw(const std::vector<UIDrawItem>& items);
  int quadsLastFrame() const { return quads_; }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float text, weight;
  };
  struct Batch {
    GLuint texture = 0;
    std::optional<Rect> clip;
    size_t first = 0;
    size_t count = 0;
  };
  // Where a point of a graphic's own rectangle space lands on the screen.
  struct Placement {
    Matrix4x4 localToWorld;
    bool worldSpace = false;
    bool visible = true;
    Vector2 offset;
    Vector2 ToScreen(Vector2 local) const;
  };

  // A shadow draws the graphic's shape in the one colour given.
  void AddGraphic(const UIDrawItem& item, const Placement& placement, Color color, bool shadow);
  void AddImage(const Image& image, const Placement& placement, Color color, const std::optional<Rect>& clip);
  void AddRawImage(const RawImage& image, const Placement& placement, Color color, const std::optional<Rect>& clip);
  void AddText(const Text& label, const Placement& placement, Color color, const std::optional<Rect>& clip,
               bool shadow);
  // A polygon fanned from its first point, with texture coordinates for each point.
  void AddFan(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs, const Placement& placement,
              Color color, GLuint texture, const std::optional<Rect>& clip, float text = 0.f, float weight = 0.f);
  void AddQuad(const Rect& shape, const Rect& uv, const Placement& placement, Color color, GLuint texture,
               const std::optional<Rect>& clip);
  Batch& BatchFor(GLuint texture, const std::optional<Rect>& clip);
  void Flush();

  GlTextures& textures_;
  GlFontAtlas font_;
  std::unique_ptr<GlProgram> program_;
  GLuint vertexArray_ = 0;
  GLuint buffer_ = 0;
  size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  int quads_ = 0;
};
