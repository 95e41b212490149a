/*
 * Draws one camera's view of the scene. DrawScene clears the target as the camera asks, gathers
 * visible sub-meshes and instanced draws into one DrawItem list, sorts it and passes the items to
 * Draw in order. Draw picks a program by shader name and instancing, sets the uniforms and blend
 * state, and issues the call. viewSerial_ links the two: DrawScene raises it, and SetViewUniforms
 * compares it with the serial last sent to a program.
 */
#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlBuiltinShaders.h"
#include "engine/gl/GlFrustum.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/InstancedDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace {
constexpr int kMatrixBytes = static_cast<int>(sizeof(Matrix4x4));

// A material whose shader name is not built in is matched by its properties: a _MainTex1 texture
// selects terrain, else a _Scale float selects triplanar, else standard. The order matters, as a
// material with both properties counts as terrain.
std::string_view SceneShaderName(const Material& material) {
  if (GlBuiltinShaders::Scene(material.shaderName())) return material.shaderName();
  if (material.HasTexture("_MainTex1")) return GlBuiltinShaders::kTerrain;
  if (material.HasFloat("_Scale")) return GlBuiltinShaders::kTriplanar;
  return GlBuiltinShaders::kStandard;
}

bool Transparent(int queue) { return queue >= Material::transparentQueue; }

void SetMatrix(GLint location, const Matrix4x4& m) {
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

// The inverse transpose of the upper 3x3, which keeps normals upright under uneven scale.
void SetNormalMatrix(GLint location, const Matrix4x4& m) {
  // Leaving here spares the matrix inverse for programs that have no normal matrix.
  if (location < 0) return;
  const Matrix4x4 n = m.inverse().transpose();
  const float upper[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
  glUniformMatrix3fv(location, 1, GL_FALSE, upper);
}

void SetColor(GLint location, Color c) {
  if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}

// Negative when the matrix mirrors, for example -1 for a scale of (-1, 1, 1) but +1 for (-1, -1,
// 1), where the two flips cancel.
float UpperDeterminant(const Matrix4x4& m) {
  return m.m[0] * (m.m[5] * m.m[10] - m.m[9] * m.m[6]) - m.m[4] * (m.m[1] * m.m[10] - m.m[9] * m.m[2]) +
         m.m[8] * (m.m[1] * m.m[6] - m.m[5] * m.m[2]);
}
}  // namespace

const GlProgram* GlRenderBackend::SceneProgram(const Material& material, bool instanced) {
  const std::string name(SceneShaderName(material));
  auto key = std::make_pair(name, instanced);
  auto it = scenePrograms_.find(key);
  // Whatever Build returns is kept, so a null program is not built again on later draws, and Draw
  // skips its items.
  if (it == scenePrograms_.end()) {
    const GlShaderSource& source = *GlBuiltinShaders::Scene(name);
    it = scenePrograms_
             .emplace(key, GlProgram::Build(name, source.vertex, source.fragment,
                                            instanced ? "#define INSTANCED\n" : "", source.defaults))
             .first;
  }
  return it->second.get();
}

void GlRenderBackend::SetViewUniforms(const GlProgram& program, const CameraView& view, const FrameLights& lights) {
  // A GL program keeps its uniform values between uses, so one upload per view is enough. The
  // program must already be in use, because the glUniform calls write to the current program.
  uint64_t& serial = programView_[&program];
  if (serial == viewSerial_) return;
  serial = viewSerial_;
  SetMatrix(program.Location("uWorldToView"), view.worldToCameraMatrix);
  SetMatrix(program.Location("uViewToClip"), view.projectionMatrix);
  const Vector3 eye = view.camera->transform().position();
  glUniform3f(program.Location("uCameraPosition"), eye.x, eye.y, eye.z);
  glUniform3f(program.Location("uLightDirection"), lights.direction.x, lights.direction.y, lights.direction.z);
  SetColor(program.Location("uLightColor"), lights.color);
  glUniform1i(program.Location("uPointLightCount"), lights.pointCount);
  glUniform4fv(program.Location("uPointLightPosition"), 4, lights.pointPosition);
  glUniform4fv(program.Location("uPointLightColor"), 4, lights.pointColor);
  glUniform4fv(program.Location("uPointLightCone"), 4, lights.pointCone);
  const float ambient = RenderSettings::ambientIntensity;
  glUniform1i(program.Location("uAmbientMode"), RenderSettings::ambientMode == AmbientMode::Flat ? 0 : 1);
  SetColor(program.Location("uAmbientSky"), RenderSettings::ambientSkyColor * ambient);
  SetColor(program.Location("uAmbientEquator"), RenderSettings::ambientEquatorColor * ambient);
  SetColor(program.Location("uAmbientGround"), RenderSettings::ambientGroundColor * ambient);
  glUniform1i(program.Location("uFogMode"), RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) : 0);
  SetColor(program.Location("uFogColor"), RenderSettings::fogColor);
  glUniform3f(program.Location("uFogParameters"), RenderSettings::fogDensity, RenderSettings::fogStartDistance,
              RenderSettings::fogEndDistance);
}

void GlRenderBackend::CollectRenderers(const CameraView& view, std::vector<DrawItem>& items) const {
  const GlFrustum frustum(view.projectionMatrix * view.worldToCameraMatrix);
  const Vector3 eye = view.camera->transform().position();
  for (Renderer* renderer : view.renderers) {
    const Bounds bounds = renderer->bounds();
    if (!frustum.MayContain(bounds)) continue;
    const std::shared_ptr<Mesh> mesh = renderer->renderedMesh();
    const auto& materials = renderer->sharedMaterials();
    // A sub-mesh needs a material slot to be drawn: 3 sub-meshes with 2 materials give 2 items,
    // and an empty slot gives none.
    const int slots = std::min(mesh->subMeshCount(), static_cast<int>(materials.size()));
    const Matrix4x4 objectToWorld = renderer->transform().localToWorldMatrix();
    for (int i = 0; i < slots; ++i) {
      if (!materials[i]) continue;
      DrawItem item;
      item.material = materials[i].get();
      item.mesh = mesh;
      item.subMesh = i;
      item.objectToWorld = objectToWorld;
      item.queue = item.material->renderQueue();
      // Sub-meshes of one renderer share this distance, so transparent ones in the same queue keep
      // their slot order through the stable sort.
      item.distance = Vector3::Distance(bounds.center, eye);
      items.push_back(std::move(item));
    }
  }
}

void GlRenderBackend::CollectInstanced(const CameraView& view, std::vector<DrawItem>& items) const {
  const GlFrustum frustum(view.projectionMatrix * view.worldToCameraMatrix);
  const Vector3 eye = view.camera->transform().position();
  for (const InstancedDraw* draw : view.instancedDraws) {
    if (!draw->mesh || !draw->material || draw->mesh->vertexCount() == 0) continue;
    // Only indirect draws are culled by their bounds; the others go through whatever their bounds
    // say.
    if (draw->indirect && !frustum.MayContain(draw->bounds)) continue;
    DrawItem item;
    item.material = draw->material.get();
    item.mesh = draw->mesh;
    item.subMesh = draw->subMeshIndex;
    item.instanced = draw;
    item.queue = item.material->renderQueue();
    item.distance = Vector3::Distance(draw->bounds.center, eye);
    items.push_back(std::move(item));
  }
}

// Reads an indirect draw on the CPU: the argument buffer gives the index range and instance count,
// and the first valid buffer of the material with a matrix-sized stride gives the instance
// transforms. False means that the arguments or the matrices cannot be found, and Draw then drops
// the item.
bool GlRenderBackend::IndirectInstances(const InstancedDraw& draw, std::vector<Matrix4x4>& matrices, int& indexStart,
                                        int& indexCount) const {
  // A negative offset must be refused before the cast to size_t below, which would turn it into a
  // huge number.
  if (!draw.argsBuffer || draw.argsOffset < 0) return false;
  uint32_t args[5] = {};
  const auto argBytes = draw.argsBuffer->bytes();
  if (argBytes.size() < static_cast<size_t>(draw.argsOffset) + sizeof args) return false;
  std::memcpy(args, argBytes.data() + draw.argsOffset, sizeof args);
  const ComputeBuffer* source = nullptr;
  for (const auto& [name, buffer] : draw.material->buffers())
    if (buffer && buffer->IsValid() && buffer->stride() == kMatrixBytes) {
      source = buffer.get();
      break;
    }
  if (!source) return false;
  const size_t available = source->bytes().size() / sizeof(Matrix4x4);
  // Both values are clamped to what the buffer holds. With 100 matrices, a start of 90 and a count
  // of 20, first is 90 and count is 10. A start past the end gives a count of 0, which Draw skips.
  const size_t first = std::min<size_t>(args[4], available);
  const size_t count = std::min<size_t>(args[1], available - first);
  matrices.resize(count);
  std::memcpy(matrices.data(), source->bytes().data() + first * sizeof(Matrix4x4), count * sizeof(Matrix4x4));
  indexCount = static_cast<int>(args[0]);
  indexStart = static_cast<int>(args[2]);
  return true;
}

void GlRenderBackend::Draw(const DrawItem& item, const CameraView& view, const FrameLights& lights) {
  const bool instanced = item.instanced != nullptr;
  const GlProgram* program = SceneProgram(*item.material, instanced);
  if (!program) return;
  int instances = 1;
  // A negative indexStart means that no explicit range was given, so the item's sub-mesh is drawn
  // instead.
  int indexStart = -1, indexCount = 0;
  if (instanced) {
    const InstancedDraw& draw = *item.instanced;
    if (draw.indirect) {
      if (!IndirectInstances(draw, instanceScratch_, indexStart, indexCount)) return;
      meshes_.SetInstances(instanceScratch_);
      instances = static_cast<int>(instanceScratch_.size());
    } else {
      meshes_.SetInstances(draw.matrices);
      instances = static_cast<int>(draw.matrices.size());
    }
    if (instances == 0) return;
  }
  program->Use();
  SetViewUniforms(*program, view, lights);
  program->BindProperties(item.material, textures_);
  const GlMesh& gl = meshes_.Resolve(item.mesh);
  if (!instanced) {
    SetMatrix(program->Location("uObjectToWorld"), item.objectToWorld);
    SetNormalMatrix(program->Location("uNormalMatrix"), item.objectToWorld);
  }
  const bool transparent = Transparent(item.queue);
  glUniform1f(program->Location("uKeepAlpha"), transparent ? 1.f : 0.f);
  glUniform1f(program->Location("uVertexColors"), item.mesh->colors().empty() ? 0.f : 1.f);
  // A mirrored object turns its faces over.
  glFrontFace(!instanced && UpperDeterminant(item.objectToWorld) < 0.f ? GL_CCW : GL_CW);
  // Blended surfaces are depth-tested but do not write depth, so one does not hide another drawn
  // after it. The separate alpha factors make coverage add up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
  // = 0.75.
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  if (indexStart >= 0)
    GlMeshes::DrawRange(gl, indexStart, indexCount, instances);
  else
    GlMeshes::DrawSubMesh(*item.mesh, gl, item.subMesh, instances);
  ++current_.drawCalls;
  current_.instances += instances;
}

void GlRenderBackend::DrawScene(const CameraView& view, const FrameLights& lights) {
  ++viewSerial_;
  const Camera& camera = *view.camera;
  // glClear leaves depth untouched while the depth mask is off, so the mask is turned on first.
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      DrawSky(view, lights);
      break;
    case CameraClearFlags::SolidColor: {
      const Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  std::vector<DrawItem> items;
  CollectRenderers(view, items);
  CollectInstanced(view, items);
  // Queue comes first, so a higher queue is drawn later however far away it is. Within a queue,
  // transparent items go from far to near so that nearer ones blend over farther ones, while
  // opaque items are grouped by material address. Ties keep the collection order, renderers before
  // instanced draws.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (Transparent(a.queue)) return a.distance > b.distance;
    return a.material < b.material;
  });

  // DrawSky turns depth testing and culling off, so both are set after the clear.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  for (const DrawItem& item : items) Draw(item, view, lights);
  DrawOutlines(view);
  // Draw leaves these as the last item needed them, so they are put back for whatever is drawn
  // next.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}
