// The ambience's life and the shared shader values it feeds each frame.
#include "world/AmbienceManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "frontend/GameSettings.h"
#include "world/KorvEditorCommands.h"

namespace {
std::shared_ptr<Texture2D> Plain(Color color) {
  auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24, false);
  texture->SetPixel(0, 0, color);
  texture->Apply();
  return texture;
}
}  // namespace

AmbienceManager::AmbienceManager() = default;
AmbienceManager::~AmbienceManager() = default;

void AmbienceManager::Awake() { Instance = this; }

void AmbienceManager::OnDestroy() {
  // If another ambience has taken over Instance in its Awake, destroying this one must not clear
  // it.
  if (Instance == this) Instance = nullptr;
}

void AmbienceManager::Start() { SetupGlobalShader(); }

// Textures left unset get a one-pixel plain colour, so the shaders have something to sample. The
// stored grain replaces whatever filmGrainIntensity held before Start.
void AmbienceManager::SetupGlobalShader() {
  Shader::SetGlobalFloat("_GlobalCamGrayscale", 0.f);
  Shader::SetGlobalFloat("_GlobalCamExposure", 0.f);
  Shader::SetGlobalTexture("_GlobalCloudTex", cloudTexture ? cloudTexture : Plain(Color::white));
  Shader::SetGlobalTexture("_GlobalSnowTex", snowGradientTex ? snowGradientTex : Plain(Color::black));
  Shader::SetGlobalTexture("_GlobalWindTex", windTexture ? windTexture : Plain(Color::white));
  filmGrainIntensity = GameSettings::GrainIntensity.Read();
}

void AmbienceManager::Update() {
  WeatherUpdate();
  // Unscaled time keeps the grain's pace in slow motion, while the shader clock below slows with
  // the game.
  halfUpdateTimer -= Time::unscaledDeltaTime;
  if (halfUpdateTimer <= 0.f) {
    halfUpdateTimer = GRAIN_INTERVAL;
    FilmGrainUpdate();
  }
  shaderCpuTime += Time::deltaTime;
  // The overshoot is dropped, so the published clock never exceeds CLOCK_WRAP.
  if (shaderCpuTime > CLOCK_WRAP) shaderCpuTime = 0.f;
  Shader::SetGlobalFloat("_GlobalCpuTime", shaderCpuTime);
}

void AmbienceManager::FilmGrainUpdate() {
  Shader::SetGlobalFloat("_GlobalGrainIntensity", KorvEditor::Instance ? 0.f : filmGrainIntensity);
  // Tests the setting and not the published value: in the editor the vector keeps changing at zero
  // intensity, and with the setting at zero the last vector stays.
  if (filmGrainIntensity > 0.f) {
    const float x = Random::Range(-1.f, 1.f), y = Random::Range(-1.f, 1.f);
    const float z = Random::Range(-1.f, 1.f), w = Random::Range(-1.f, 1.f);
    Shader::SetGlobalVector("_GlobalRandomVector", Vector4(x, y, z, w));
  }
}

// Change the fog through this setter, since writing RenderSettings alone would leave sceneFog
// behind.
void AmbienceManager::SetSceneFog(float density) {
  sceneFog = density;
  RenderSettings::fogDensity = density;
}

void AmbienceManager::SetSceneFogColor(Color color) {
  sceneFogColor = color;
  RenderSettings::fogColor = color;
}

void AmbienceManager::SetSkyFog(float amount) {
  skyFog = amount;
  Shader::SetGlobalFloat("_SkyFogAmount", amount);
}

void AmbienceManager::SetMainLightColor(Color color) {
  mainLightColor = color;
  // Without a light the colour is still kept in mainLightColor.
  if (Light* sun = mainLight.get()) sun->color = color;
}
