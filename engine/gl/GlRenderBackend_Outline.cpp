// Highlights of selected objects: a band of the outline colour around the object's shape
// on screen, and, for the modes that ask for it, the object's hidden parts tinted through
// whatever stands in front of them.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"

namespace {
// Pushes each vertex along its normal by uExpand pixels on screen. The screen spans 2 units after
// the divide by w, so 4 pixels of 800 make 4 * 2 / 800 = 0.01; the factor clip.w cancels that
// divide and keeps the width the same at any distance. A normal that points straight at the viewer
// has no direction across the screen, and normalize of zero is undefined, hence the test.
constexpr std::string_view kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uObjectToWorld;
uniform mat3 uNormalMatrix;
uniform mat4 uWorldToView;
uniform mat4 uViewToClip;
uniform float uExpand;
uniform vec2 uViewport;
void main() {
  vec4 clip = uViewToClip * (uWorldToView * (uObjectToWorld * vec4(aPosition, 1.0)));
  vec3 normal = mat3(uWorldToView) * (uNormalMatrix * aNormal);
  vec2 across = (uViewToClip * vec4(normal, 0.0)).xy;
  if (dot(across, across) > 1e-12) clip.xy += normalize(across) * uExpand * 2.0 / uViewport * clip.w;
  gl_Position = clip;
}
)";

constexpr std::string_view kOutlineFragment = R"(
out vec4 fragColor;
uniform vec4 uColor;
void main() { fragColor = uColor; }
)";

bool DrawsSilhouette(Outline::Mode mode) {
  return mode == Outline::Mode::OutlineAndSilhouette || mode == Outline::Mode::SilhouetteOnly;
}

bool DrawsBand(Outline::Mode mode) { return mode != Outline::Mode::SilhouetteOnly; }
}  // namespace

// Marks each outline's shape in the stencil buffer, then colours by the marks: 1 for the
// silhouette, 0 for the band. Needs the scene's depth in the bound target already.
void GlRenderBackend::DrawOutlines(const CameraView& view) {
  if (!frameOutlines_ || frameOutlines_->empty()) return;
  if (!outlineProgram_) {
    outlineProgram_ = GlProgram::Build("Outline", kOutlineVertex, kOutlineFragment, "");
    if (!outlineProgram_) return;
  }
  const GlProgram& program = *outlineProgram_;
  program.Use();
  glUniformMatrix4fv(program.Location("uWorldToView"), 1, GL_FALSE, view.worldToCameraMatrix.m);
  glUniformMatrix4fv(program.Location("uViewToClip"), 1, GL_FALSE, view.projectionMatrix.m);
  glUniform2f(program.Location("uViewport"), static_cast<float>(view.pixelWidth), static_cast<float>(view.pixelHeight));
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The highlights test against depth but leave it as the scene wrote it.
  glDepthMask(GL_FALSE);
  glEnable(GL_STENCIL_TEST);

  for (const Outline* outline : *frameOutlines_) {
    if (!(view.camera->cullingMask & (1u << outline->gameObject().layer))) continue;
    const std::vector<Renderer*> renderers = outline->gameObject().GetComponentsInChildren<Renderer>();
    // Draws all the renderers as one shape, so no band appears where parts of an object meet.
    const auto drawShape = [&](float expand) {
      glUniform1f(program.Location("uExpand"), expand);
      for (const Renderer* renderer : renderers) {
        if (!renderer->enabled()) continue;
        const std::shared_ptr<Mesh> mesh = renderer->renderedMesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        const Matrix4x4 toWorld = renderer->transform().localToWorldMatrix();
        glUniformMatrix4fv(program.Location("uObjectToWorld"), 1, GL_FALSE, toWorld.m);
        // The inverse transpose keeps normals perpendicular under uneven scale: x stretched by 2
        // halves the normal's x. The nine entries picked are the upper 3x3, column by column.
        const Matrix4x4 n = toWorld.inverse().transpose();
        const float upper[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
        glUniformMatrix3fv(program.Location("uNormalMatrix"), 1, GL_FALSE, upper);
        const GlMesh& gl = meshes_.Resolve(mesh);
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) GlMeshes::DrawSubMesh(*mesh, gl, sub, 1);
        ++current_.drawCalls;
      }
    };
    const Color c = outline->outlineColor;
    glUniform4f(program.Location("uColor"), c.r, c.g, c.b, c.a);
    // Cleared for each outline, or an earlier object's marks would cut into this one's band.
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // Stencil 1 where the shape lies on screen, then 2 where it is seen: what stays 1 is
    // hidden behind something else, never behind the object itself.
    glDisable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    drawShape(0.f);
    glEnable(GL_DEPTH_TEST);
    // The shape's own surface is already in the depth buffer, so equal depth has to pass for a
    // visible pixel to reach 2.
    glDepthFunc(GL_LEQUAL);
    glStencilFunc(GL_ALWAYS, 2, 0xFF);
    drawShape(0.f);
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // From here on the marks are only read.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (DrawsSilhouette(outline->outlineMode)) {
      glStencilFunc(GL_EQUAL, 1, 0xFF);
      drawShape(0.f);
    }
    if (DrawsBand(outline->outlineMode)) {
      // Pixels outside the shape, seen or hidden, still hold 0, so the widened shape shows just as
      // a rim. With the depth test off, the rim also shows through things in front.
      glStencilFunc(GL_EQUAL, 0, 0xFF);
      drawShape(outline->outlineWidth);
    }
  }
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}
