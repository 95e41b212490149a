/*
 * Draws each placeable template in software and encodes the result as a JPEG. Generate builds the
 * object, Triangles flattens it to world-space triangles, Rasterise draws them at double size, and
 * Encode averages the pixels down. Templates without triangles take a pictogram instead, laid over
 * the background that Rasterise gives for an empty list. These steps share one layout of N x N
 * pixels stored row by row, with y growing upward in the scene.
 */
#include "content/ObjectThumbnails.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/IconPainter.h"
#include "content/PlaceableTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "world/SpawnRules.h"

namespace {
// Drawn at twice the size, then averaged down, for smooth edges.
constexpr int SUPER = 2;
constexpr int N = ObjectThumbnails::SIZE * SUPER;
// The share left free at each edge: 0.1 leaves 0.8 of the 192 pixels, or 153.6, for the object's
// longer span.
constexpr float MARGIN = 0.1f;
const Color BACKGROUND_TOP{0.30f, 0.33f, 0.27f, 1.f};
const Color BACKGROUND_BOTTOM{0.14f, 0.15f, 0.12f, 1.f};

struct Triangle {
  Vector3 corners[3];
  Color color;
};

// The shaded triangles of every active renderer of the object, in world space.
std::vector<Triangle> Triangles(const Object& object) {
  std::vector<Triangle> triangles;
  for (const MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>()) {
    const std::shared_ptr<Mesh> mesh = renderer->renderedMesh();
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    // A renderer without a mesh is passed over, while one without a material is drawn untinted.
    if (!mesh) continue;
    const Color tint = material ? material->color() : Color::white;
    const Matrix4x4 toWorld = renderer->transform().localToWorldMatrix();
    const auto& vertices = mesh->vertices();
    const auto& colors = mesh->colors();
    const auto& indices = mesh->triangles();
    // The bound leaves out an incomplete group of indices at the end.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      Triangle t;
      Color sum{0.f, 0.f, 0.f, 0.f};
      bool valid = true;
      for (int c = 0; c < 3; ++c) {
        const int index = indices[i + c];
        // One index out of range drops the whole triangle, whereas a vertex that merely lacks a
        // colour counts as white.
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) valid = false;
        if (!valid) break;
        t.corners[c] = toWorld.MultiplyPoint3x4(vertices[index]);
        sum = sum + (static_cast<size_t>(index) < colors.size() ? colors[index] : Color::white);
      }
      if (!valid) continue;
      // One colour for the whole triangle: the mean of its corners, tinted by the material.
      t.color = sum * (1.f / 3.f) * tint;
      triangles.push_back(t);
    }
  }
  return triangles;
}

// Camera space of a view from the front left and above: x right, y up, z away.
struct View {
  // Undoing the camera's turn brings world points onto its axes. No position is needed, since
  // Rasterise centres the result by its bounds.
  Quaternion inverse = Quaternion::Inverse(Quaternion::Euler(28.f, 35.f, 0.f));
  Vector3 operator()(Vector3 world) const { return inverse * world; }
};

// Twice the signed area of a, b, p, so the sign tells on which side of the line from a to b the
// point lies: (0,0), (1,0), (0,1) gives 1.
float EdgeFunction(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Depth-buffered flat-shaded triangles over a plain gradient, fitted to the picture.
std::vector<Color> Rasterise(const std::vector<Triangle>& world) {
  std::vector<Color> pixels(static_cast<size_t>(N) * N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      pixels[static_cast<size_t>(y) * N + x] = Color::Lerp(BACKGROUND_BOTTOM, BACKGROUND_TOP, static_cast<float>(y) / N);

  const View view;
  // Turned into camera space, where the normals it is compared with are worked out.
  const Vector3 light = view(Vector3(-0.4f, 0.85f, -0.35f).normalized());
  std::vector<Triangle> projected = world;
  // Starts inside out so that the first corner sets both bounds.
  Vector2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  Vector2 high = -low;
  for (Triangle& t : projected)
    for (Vector3& corner : t.corners) {
      corner = view(corner);
      low = Vector2(std::min(low.x, corner.x), std::min(low.y, corner.y));
      high = Vector2(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
  // The longer span sets one scale for both axes, which keeps proportions: a span of 4 gives 38.4
  // pixels per unit. The floor of 0.01 prevents a division by zero for a point-like object.
  const float extent = std::max({high.x - low.x, high.y - low.y, 0.01f});
  const float scale = N * (1.f - 2.f * MARGIN) / extent;
  const Vector2 centre = (low + high) * 0.5f;
  std::vector<float> depth(pixels.size(), std::numeric_limits<float>::max());

  for (const Triangle& t : projected) {
    Vector3 normal = Vector3::Cross(t.corners[1] - t.corners[0], t.corners[2] - t.corners[0]).normalized();
    // With z pointing away, a normal that faces the viewer has a negative z; turning the others
    // round lights a face alike for either winding.
    if (normal.z > 0.f) normal = -normal;
    // Runs from 0.45 for faces turned from the light to 1 for those facing it squarely.
    const float shade = 0.45f + 0.55f * std::max(Vector3::Dot(normal, light), 0.f);
    Color colour = t.color * shade;
    // The shade scaled alpha as well, so it is set back to opaque.
    colour.a = 1.f;
    Vector2 p[3];
    for (int c = 0; c < 3; ++c)
      p[c] = Vector2((t.corners[c].x - centre.x) * scale + N * 0.5f, (t.corners[c].y - centre.y) * scale + N * 0.5f);
    const float area = EdgeFunction(p[0], p[1], p[2]);
    // A triangle seen edge-on covers nothing and would make the divisions below blow up.
    if (std::fabs(area) < 1e-6f) continue;
    // The triangle's bounding box, clamped to the picture so that the pixel index stays in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    const int x1 = std::min(N - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 = std::min(N - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Vector2 at(x + 0.5f, y + 0.5f);
        // Weights of the three corners at the pixel's centre. Dividing by the signed area makes
        // them positive inside for both windings, so a negative one means outside.
        const float w0 = EdgeFunction(p[1], p[2], at) / area;
        const float w1 = EdgeFunction(p[2], p[0], at) / area;
        const float w2 = 1.f - w0 - w1;
        if (w0 < 0.f || w1 < 0.f || w2 < 0.f) continue;
        // The view has no perspective, so depth can be blended linearly across the triangle.
        const float z = w0 * t.corners[0].z + w1 * t.corners[1].z + w2 * t.corners[2].z;
        const size_t index = static_cast<size_t>(y) * N + x;
        // Smaller z is nearer; at equal depth the triangle drawn first stays.
        if (z >= depth[index]) continue;
        depth[index] = z;
        pixels[index] = colour;
      }
  }
  return pixels;
}

// A pictogram drawn over the plain background.
std::vector<Color> OverBackground(const Texture2D& icon) {
  // An empty list leaves just the gradient.
  std::vector<Color> pixels = Rasterise({});
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const Color mark = icon.GetPixel(x, y);
      Color& pixel = pixels[static_cast<size_t>(y) * N + x];
      pixel = Color::Lerp(pixel, mark, mark.a);
    }
  return pixels;
}

// A bot path: a winding dotted line ending in an arrowhead.
std::vector<Color> PathPictogram() {
  IconCanvas canvas(N, N);
  const Color line{1.f, 0.92f, 0.02f, 1.f};
  // Fractions of the picture's side, scaled by N when drawn.
  const Vector2 points[] = {{0.18f, 0.2f}, {0.42f, 0.38f}, {0.3f, 0.62f}, {0.62f, 0.72f}, {0.8f, 0.82f}};
  for (size_t i = 0; i + 1 < std::size(points); ++i)
    canvas.Line(points[i].x * N, points[i].y * N, points[i + 1].x * N, points[i + 1].y * N, N * 0.04f, line);
  for (const Vector2& point : points) canvas.Circle(point.x * N, point.y * N, N * 0.05f, line);
  canvas.Triangle(0.86f * N, 0.86f * N, 0.7f * N, 0.84f * N, 0.8f * N, 0.7f * N, line);
  return OverBackground(*canvas.Finish("path"));
}

// A column of smoke: grey puffs growing upward.
std::vector<Color> SmokePictogram() {
  IconCanvas canvas(N, N);
  for (int i = 0; i < 6; ++i) {
    // Even puffs sit left of the middle and odd ones right. The first is at height 0.18 with
    // radius 0.08 and grey 0.35, the sixth at 0.78 with 0.205 and 0.75.
    const float grey = 0.35f + 0.08f * i;
    canvas.Circle(N * (0.5f + 0.06f * ((i % 2) * 2 - 1)), N * (0.18f + 0.12f * i), N * (0.08f + 0.025f * i),
                  {grey, grey, grey, 1.f});
  }
  return OverBackground(*canvas.Finish("smoke"));
}

std::vector<uint8_t> Encode(const std::vector<Color>& pixels) {
  constexpr int OUT = ObjectThumbnails::SIZE;
  Texture2D texture(OUT, OUT, TextureFormat::RGB24, false);
  for (int y = 0; y < OUT; ++y)
    for (int x = 0; x < OUT; ++x) {
      Color sum{0.f, 0.f, 0.f, 0.f};
      // Each output pixel is the mean of a 2 x 2 block: (10, 3) takes columns 20 and 21 of rows 6
      // and 7.
      for (int dy = 0; dy < SUPER; ++dy)
        for (int dx = 0; dx < SUPER; ++dx) sum = sum + pixels[static_cast<size_t>(y * SUPER + dy) * N + x * SUPER + dx];
      texture.SetPixel(x, y, sum * (1.f / (SUPER * SUPER)));
    }
  return ImageCodec::EncodeToJPG(texture, ObjectThumbnails::QUALITY);
}
}  // namespace

std::vector<GeneratedFile> ObjectThumbnails::Generate() {
  std::vector<GeneratedFile> files;
  for (std::string_view name : PlaceableTemplates::Names()) {
    Object* object = Object::Instantiate(std::string(SpawnRules::TEMPLATE_FOLDER) + std::string(name), Vector3::zero,
                                         Quaternion::identity);
    // A template that cannot be built gets no picture, and the rest go on.
    if (!object) continue;
    const std::vector<Triangle> triangles = Triangles(*object);
    // The triangles are copies in world space, so drawing no longer needs the object.
    Object::Destroy(object);
    std::vector<Color> pixels;
    if (!triangles.empty())
      pixels = Rasterise(triangles);
    else if (name.find("Path_") != std::string_view::npos)
      pixels = PathPictogram();
    else
      pixels = SmokePictogram();
    files.push_back({std::string(name), Encode(pixels)});
  }
  return files;
}

bool ObjectThumbnails::WriteTo(const std::filesystem::path& folder) {
  return WriteGeneratedFiles(folder, Generate(), ".jpg", "ObjectThumbnails");
}
