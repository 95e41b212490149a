/*
 * Turns a list of UI items into one vertex buffer and a run of textured draws on the screen. Draw
 * walks the items in order and adds the shadow copies of each, then the graphic itself. AddGraphic
 * sends them by type to the image, raw image, text or plain path, and these end in AddFan, which
 * appends triangles in screen pixels to vertices_ and extends the current batch. Flush then
 * uploads the vertices and draws the batches in that same order, so later items cover earlier
 * ones.
 */
#include "engine/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlBuiltinShaders.h"
#include "engine/gl/GlTextures.h"
#include "engine/gl/TextLayout.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIOutline.h"

namespace {
// Distance-field units a bold glyph's edge moves out by.
constexpr float kBoldWeight = 0.07f;
// Sideways shift per unit of height above the glyph's line: a corner 20 units up moves 4 to the
// right.
constexpr float kItalicSlant = 0.2f;
// Canvas units per sprite pixel are this over the sprite's pixels per unit.
constexpr float kReferencePixelsPerUnit = 100.f;

// Gives the sprite's rectangle in fractions of its texture: x 64 and width 32 in a texture 256
// pixels wide give 0.25 and 0.125.
Rect SpriteUV(const Sprite& sprite) {
  if (!sprite.texture) return {0.f, 0.f, 1.f, 1.f};
  const float w = static_cast<float>(sprite.texture->width());
  const float h = static_cast<float>(sprite.texture->height());
  return {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
}

// The part of `rect` a picture kept to its sprite's shape covers, as the image fits it.
Rect Fitted(const Image& image, const Rect& rect) {
  const bool keepsAspect = image.type == Image::Type::Simple || image.type == Image::Type::Filled;
  if (!keepsAspect || !image.preserveAspect || !image.sprite || image.sprite->rect.height <= 0.f || rect.height <= 0.f)
    return rect;
  const float spriteAspect = image.sprite->rect.width / image.sprite->rect.height;
  const Vector2 pivot = image.rectTransform().pivot();
  Rect fitted = rect;
  // A sprite wider in shape than the rectangle keeps the full width and loses height. A 2:1 sprite
  // in a 100 by 100 rectangle gets a height of 50, and a pivot of 0.5 moves it up by 25. The other
  // branch does the same sideways.
  if (spriteAspect > rect.width / rect.height) {
    fitted.height = rect.width / spriteAspect;
    fitted.y += (rect.height - fitted.height) * pivot.y;
  } else {
    fitted.width = rect.height * spriteAspect;
    fitted.x += (rect.width - fitted.width) * pivot.x;
  }
  return fitted;
}

// Maps a point's place within `shape` to the same place within `uv`. A shape with no width or
// height maps to the low edge instead of dividing by zero.
Vector2 UVAt(Vector2 p, const Rect& shape, const Rect& uv) {
  const float u = shape.width != 0.f ? (p.x - shape.x) / shape.width : 0.f;
  const float v = shape.height != 0.f ? (p.y - shape.y) / shape.height : 0.f;
  return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Multiplies a rich-text colour the way the graphic's own colour is: by tint and group alpha.
Color RunColor(Color run, const Graphic& graphic) {
  Color c = run * graphic.tintColor;
  c.a *= CanvasGroup::AlphaAt(graphic.transform());
  return c;
}
}  // namespace

// The offset is added before the matrix, so a shadow's distance scales with its graphic.
// World-space points go on through the main camera; for the others the matrix result is taken as
// screen pixels.
Vector2 GlUiRenderer::Placement::ToScreen(Vector2 local) const {
  const Vector3 world = localToWorld.MultiplyPoint3x4({local.x + offset.x, local.y + offset.y, 0.f});
  if (!worldSpace) return {world.x, world.y};
  const Camera* camera = Camera::main();
  const Vector3 screen = camera ? camera->WorldToScreenPoint(world) : Vector3::zero;
  return {screen.x, screen.y};
}

GlUiRenderer::GlUiRenderer(GlTextures& textures, std::unique_ptr<FontFace> font)
    : textures_(textures), font_(std::move(font)) {
  const GlShaderSource& source = GlBuiltinShaders::Ui();
  program_ = GlProgram::Build("UI", source.vertex, source.fragment, "", source.defaults);
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &buffer_);
  // The vertex array remembers the buffer bound when each attribute is set, so both are bound
  // first. Flush can later resize the buffer without repeating this, as its name stays the same.
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto attribute = [](GLuint slot, GLint size, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, x));
  attribute(1, 2, offsetof(Vertex, u));
  attribute(2, 4, offsetof(Vertex, r));
  attribute(3, 2, offsetof(Vertex, text));
  glBindVertexArray(0);
}

GlUiRenderer::~GlUiRenderer() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

// Returns the batch the next vertices belong to, and must be called before they are appended
// because a new batch starts at vertices_.size(). Only the last batch is a candidate: an image, a
// text and the same image again make three batches, as merging the first and third would change
// what covers what.
GlUiRenderer::Batch& GlUiRenderer::BatchFor(GLuint texture, const std::optional<Rect>& clip) {
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().clip != clip)
    batches_.push_back({texture, clip, vertices_.size(), 0});
  return batches_.back();
}

void GlUiRenderer::AddFan(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs,
                          const Placement& placement, Color color, GLuint texture, const std::optional<Rect>& clip,
                          float text, float weight) {
  if (points.size() < 3) return;
  Batch& batch = BatchFor(texture, clip);
  const auto vertex = [&](size_t i) {
    const Vector2 p = placement.ToScreen(points[i]);
    vertices_.push_back({p.x, p.y, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a, text, weight});
  };
  // Triangles share point 0, so the outline must be convex, or at least wholly visible from that
  // point. Four points give (0, 1, 2) and (0, 2, 3), six vertices in all.
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    vertex(0);
    vertex(i);
    vertex(i + 1);
    batch.count += 3;
  }
  ++quads_;
}

void GlUiRenderer::AddQuad(const Rect& shape, const Rect& uv, const Placement& placement, Color color, GLuint texture,
                           const std::optional<Rect>& clip) {
  const std::vector<Vector2> points = {
      shape.min(), {shape.xMin(), shape.yMax()}, shape.max(), {shape.xMax(), shape.yMin()}};
  const std::vector<Vector2> uvs = {uv.min(), {uv.xMin(), uv.yMax()}, uv.max(), {uv.xMax(), uv.yMin()}};
  AddFan(points, uvs, placement, color, texture, clip);
}

void GlUiRenderer::AddImage(const Image& image, const Placement& placement, Color color,
                            const std::optional<Rect>& clip) {
  const Rect rect = image.rectTransform().rect();
  const Sprite* sprite = image.sprite.get();
  // Without a picture the white texture is used, so the colour alone shows.
  const GLuint texture = sprite ? textures_.Resolve(sprite->texture, textures_.white()) : textures_.white();
  const Rect uv = sprite ? SpriteUV(*sprite) : Rect(0.f, 0.f, 1.f, 1.f);
  const Vector4 border = sprite ? sprite->border : Vector4::zero;
  if (image.type == Image::Type::Sliced && sprite && sprite->texture && border.sqrMagnitude() > 0.f) {
    // Border pixels become canvas units: 10 pixels at 200 pixels per unit give 10 * 100 / 200 = 5.
    // The lower limit avoids a division by zero.
    const float unit = kReferencePixelsPerUnit / std::max(sprite->pixelsPerUnit, 1e-3f);
    float left = border.x * unit, bottom = border.y * unit, right = border.z * unit, top = border.w * unit;
    // Borders wider than the image share what room there is.
    if (left + right > rect.width && left + right > 0.f) {
      // Borders of 30 and 30 in a width of 40 give k = 2/3 and become 20 each, which leaves the
      // middle column with no width.
      const float k = rect.width / (left + right);
      left *= k, right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.f) {
      const float k = rect.height / (bottom + top);
      bottom *= k, top *= k;
    }
    const float w = static_cast<float>(sprite->texture->width());
    const float h = static_cast<float>(sprite->texture->height());
    const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
    // The UV cuts use the border in sprite pixels, not the shrunk sizes, so a squeezed corner
    // still shows its whole picture.
    const float us[4] = {uv.xMin(), uv.xMin() + border.x / w, uv.xMax() - border.z / w, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + border.y / h, uv.yMax() - border.w / h, uv.yMax()};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        AddQuad(Rect::MinMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                Rect::MinMaxRect(us[col], vs[row], us[col + 1], vs[row + 1]), placement, color, texture, clip);
    return;
  }
  const std::vector<Vector2> shape = image.DrawnShape(rect);
  const Rect fitted = Fitted(image, rect);
  std::vector<Vector2> uvs;
  uvs.reserve(shape.size());
  // UVs are measured against the fitted rectangle, not the polygon, so a partly filled image shows
  // just that part of its picture instead of squeezing all of it in.
  for (const Vector2& p : shape) uvs.push_back(UVAt(p, fitted, uv));
  AddFan(shape, uvs, placement, color, texture, clip);
}

void GlUiRenderer::AddRawImage(const RawImage& image, const Placement& placement, Color color,
                               const std::optional<Rect>& clip) {
  AddQuad(image.rectTransform().rect(), image.uvRect, placement, color,
          textures_.Resolve(image.texture, textures_.white()), clip);
}

void GlUiRenderer::AddText(const Text& label, const Placement& placement, Color color, const std::optional<Rect>& clip,
                           bool shadow) {
  const FontFace* face = font_.face();
  if (!face || label.text.empty()) return;
  const TextLayout layout = TextLayout::Build(*face, label, label.rectTransform().rect());
  for (const LaidGlyph& laid : layout.glyphs) {
    const GlFontAtlas::Glyph& glyph = font_.Find(laid.codepoint);
    if (glyph.width <= 0.f) continue;
    // Atlas metrics are for kBaseSize, so at half that size k is 0.5 and a glyph width of 30
    // becomes 15.
    const float k = laid.size / GlFontAtlas::kBaseSize;
    const float x0 = laid.x + glyph.offsetX * k, y0 = laid.y + glyph.offsetY * k;
    const float x1 = x0 + glyph.width * k, y1 = y0 + glyph.height * k;
    const float slant = laid.italic ? kItalicSlant : 0.f;
    const std::vector<Vector2> points = {{x0 + slant * (y0 - laid.y), y0},
                                         {x0 + slant * (y1 - laid.y), y1},
                                         {x1 + slant * (y1 - laid.y), y1},
                                         {x1 + slant * (y0 - laid.y), y0}};
    const std::vector<Vector2> uvs = {
        {glyph.u0, glyph.v0}, {glyph.u0, glyph.v1}, {glyph.u1, glyph.v1}, {glyph.u1, glyph.v0}};
    // A shadow keeps its one colour even where the text has coloured runs.
    const Color c = shadow || !laid.color ? color : RunColor(*laid.color, label);
    AddFan(points, uvs, placement, c, font_.texture(), clip, 1.f, laid.bold ? kBoldWeight : 0.f);
  }
}

void GlUiRenderer::AddGraphic(const UIDrawItem& item, const Placement& placement, Color color, bool shadow) {
  const Graphic& graphic = *item.graphic;
  if (const auto* text = dynamic_cast<const Text*>(&graphic))
    AddText(*text, placement, color, item.clip, shadow);
  else if (const auto* image = dynamic_cast<const Image*>(&graphic))
    AddImage(*image, placement, color, item.clip);
  else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic))
    AddRawImage(*raw, placement, color, item.clip);
  else
    AddQuad(graphic.rectTransform().rect(), {0.f, 0.f, 1.f, 1.f}, placement, color, textures_.white(), item.clip);
}

void GlUiRenderer::Draw(const std::vector<UIDrawItem>& items) {
  vertices_.clear();
  batches_.clear();
  quads_ = 0;
  for (const UIDrawItem& item : items) {
    Placement placement;
    placement.localToWorld = item.graphic->transform().localToWorldMatrix();
    placement.worldSpace = item.worldSpace;
    if (item.worldSpace) {
      const Camera* camera = Camera::main();
      if (!camera) continue;
      // One corner at or behind the camera plane drops the whole item, since projecting such a
      // point gives no usable screen position.
      const bool behind = std::any_of(item.corners.begin(), item.corners.end(),
                                      [&](const Vector3& c) { return camera->WorldToScreenPoint(c).z <= 0.f; });
      if (behind) continue;
    }
    for (const Shadow* shadow : item.graphic->gameObject().GetComponents<Shadow>()) {
      if (!shadow->isActiveAndEnabled()) continue;
      Color c = shadow->effectColor;
      if (shadow->useGraphicAlpha) c.a *= item.color.a;
      const Vector2 d = shadow->effectDistance;
      const bool outline = dynamic_cast<const UIOutline*>(shadow) != nullptr;
      // An outline is four diagonal copies: a distance of (1, -1) gives (1, -1), (-1, -1), (1, 1)
      // and (-1, 1). A plain shadow is one copy.
      const std::vector<Vector2> offsets =
          outline ? std::vector<Vector2>{d, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}} : std::vector<Vector2>{d};
      for (const Vector2& offset : offsets) {
        Placement copy = placement;
        copy.offset = offset;
        AddGraphic(item, copy, c, true);
      }
    }
    AddGraphic(item, placement, item.color, false);
  }
  Flush();
}

void GlUiRenderer::Flush() {
  // Glyphs looked up while text was added must reach the atlas texture before the batches sample
  // it.
  font_.Upload();
  if (vertices_.empty() || !program_) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  // Growing at least twofold keeps reallocations rare: with 1000 bytes held, a need of 1200 gives
  // 2000 and a need of 5000 gives 5000.
  if (bytes > capacity_) {
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::width, Screen::height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->Use();
  glUniform2f(program_->Location("uScreenSize"), static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  glUniform1i(program_->Location("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  for (const Batch& batch : batches_) {
    if (batch.clip) {
      const Rect& c = *batch.clip;
      glEnable(GL_SCISSOR_TEST);
      // Rounding outwards keeps partly covered pixels: 10.4 to 20.2 becomes x 10 and width 21 - 10
      // = 11. Negative sizes are raised to 0 because glScissor rejects them.
      const int x = static_cast<int>(std::floor(c.xMin())), y = static_cast<int>(std::floor(c.yMin()));
      glScissor(x, y, std::max(0, static_cast<int>(std::ceil(c.xMax())) - x),
                std::max(0, static_cast<int>(std::ceil(c.yMax())) - y));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
  }
  // A scissor left on would also limit later glClear calls.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}
