/*
 * The two optional effects read their setting once, in Awake, so a later change doesn't reach them
 * from here. The brightness effect and the depth mode act on whatever their fields hold at the
 * time they run.
 */
#include "world/ScreenEffects.h"

#include "engine/core/Object.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "frontend/GameSettings.h"

void FakeMotionBlur::Awake() { SetEnabled(GameSettings::MotionBlur.IsOn()); }

void FisheyeLensEffect::Awake() { SetEnabled(GameSettings::FisheyeLensEffect.IsOn()); }

void BrightnessEffect::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                     const std::shared_ptr<RenderTexture>& destination) {
  if (!material) material = std::make_shared<Material>(shader);
  // Both values are passed on with every image, so a changed control shows in the next one.
  material->SetFloat("_Brightness", _Brightness);
  material->SetFloat("_Contrast", _Contrast);
  Graphics::Blit(source, destination, material);
}

void SetDepthTextureMode::OnEnable() {
  if (!cam) cam = GetComponent<Camera>();
  if (Camera* camera = cam.get()) camera->depthTextureMode = mode;
}

void SetDepthTextureMode::OnDisable() {
  // Resets to None, not to the mode the camera had before.
  if (Camera* camera = cam.get()) camera->depthTextureMode = DepthTextureMode::None;
}
