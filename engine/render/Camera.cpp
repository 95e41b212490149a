/*
 * Registers cameras with the RenderSystem, looks them up there and derives their pixel size and
 * aspect. Lookups and OnDisable go through Find and cope with a null system, while OnEnable and
 * Render go through Current.
 */
#include "engine/render/Camera.h"

#include "engine/core/Screen.h"
#include "engine/image/RenderTexture.h"
#include "engine/render/RenderSystem.h"

Camera* Camera::main() {
  RenderSystem* system = RenderSystem::Find();
  if (!system) return nullptr;
  Camera* best = nullptr;
  // The strict comparison keeps the earlier camera when depths are equal.
  for (Camera* camera : system->cameras())
    if (camera->CompareTag("MainCamera") && (!best || camera->depth > best->depth)) best = camera;
  return best;
}

std::vector<Camera*> Camera::allCameras() {
  RenderSystem* system = RenderSystem::Find();
  return system ? system->cameras() : std::vector<Camera*>{};
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width; }

int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height; }

float Camera::aspect() const {
  if (aspectOverride_ > 0.f) return aspectOverride_;
  const int h = pixelHeight();
  // A target without height gives an aspect of 1 instead of a division by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

void Camera::Render() {
  Camera* self = this;
  // Passes a span of one pointer to the local, which lives until the call returns.
  RenderSystem::Current().Render({&self, 1});
}

void Camera::OnEnable() { RenderSystem::Current().Add(*this); }

void Camera::OnDisable() {
  if (RenderSystem* system = RenderSystem::Find()) system->Remove(*this);
}
