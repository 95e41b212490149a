/*
 * Restores this thread's scene settings. The values repeat the header's initializers, so a changed
 * default must be edited in both places, or the first scene would differ from later ones.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

void RenderSettings::Reset() {
  fog = false;
  fogColor = {0.5f, 0.5f, 0.5f, 1.f};
  fogDensity = 0.01f;
  fogMode = FogMode::ExponentialSquared;
  fogStartDistance = 0.f;
  fogEndDistance = 300.f;
  ambientMode = AmbientMode::Flat;
  ambientSkyColor = {0.212f, 0.227f, 0.259f, 1.f};
  ambientEquatorColor = {0.114f, 0.125f, 0.133f, 1.f};
  ambientGroundColor = {0.047f, 0.043f, 0.035f, 1.f};
  ambientIntensity = 1.f;
  skybox.reset();
}
