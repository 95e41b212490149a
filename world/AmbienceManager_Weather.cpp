// The weather: the presets of each condition and their lazy application.
#include <array>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "world/AmbienceManager.h"
#include "world/TerrainManager.h"

namespace {
using Preset = AmbienceManager::SkyPreset;
// A row is picked by the numeric value of WeatherCondition, so the rows must stay in the enum's
// order, and a condition added past the last row gets row 0. The values are positional and follow
// the field order of SkyPreset; the last one is the flare index, left out by the two rows with the
// thickest fog.
constexpr std::array<Preset, 5> PRESETS = {{
    {"Editor_Skys/morning_partly_cloudy", 315.f, {35.f, 77.f, 0.f}, 1.5f, {1.f, 1.f, 0.9f, 1.f},
     {0.63f, 0.66f, 0.74f, 1.f}, {0.6f, 0.62f, 0.67f, 1.f}, 0.002f, 0.1f, 0.f, 0.2f, 1.5f, 2},
    {"Editor_Skys/sunrise_partly_cloudy", 316.f, {15.f, 80.f, 0.f}, 2.f, {1.f, 0.7f, 0.4f, 1.f},
     {0.65f, 0.66f, 0.7f, 1.f}, {0.64f, 0.58f, 0.52f, 1.f}, 0.001f, 0.07f, 0.f, 0.2f, 0.75f, 1},
    {"Editor_Skys/afternoon_overcast", 100.f, {150.f, 80.f, 0.f}, 1.2f, {1.f, 1.f, 1.f, 1.f},
     {0.35f, 0.38f, 0.45f, 1.f}, {0.33f, 0.34f, 0.35f, 1.f}, 0.001f, 0.07f, 0.f, 0.2f, 2.f, 2},
    {"Editor_Skys/afternoon_overcast", 100.f, {150.f, 80.f, 0.f}, 0.5f, {1.f, 1.f, 1.f, 1.f},
     {0.52f, 0.54f, 0.62f, 1.f}, {0.5f, 0.5f, 0.6f, 1.f}, 0.005f, 0.85f, 0.25f, 0.3f, 4.f, std::nullopt},
    {"Editor_Skys/afternoon_overcast", 100.f, {150.f, 80.f, 0.f}, 0.5f, {1.f, 1.f, 1.f, 1.f},
     {0.67f, 0.68f, 0.75f, 1.f}, {0.68f, 0.68f, 0.76f, 1.f}, 0.005f, 0.9f, 1.f, 0.1f, 0.5f, std::nullopt},
}};

using Sounds = AmbienceManager::WeatherSounds;
// Indexed by WeatherCondition like PRESETS, so both tables must grow together. The highest clip
// index used is 2, which is why weatherSoundClips needs three entries for each row to find its
// clips.
constexpr std::array<Sounds, 5> SOUNDS = {{
    {0, 1.f, std::nullopt, 0.f},
    {0, 0.5f, std::nullopt, 0.f},
    {0, 0.5f, 1, 1.f},
    {1, 1.f, 2, 0.75f},
    {0, 0.5f, 1, 1.f},
}};

// Returns null when the picture is absent or cannot be decoded, so the caller must cope with
// having no sky texture. The 1 by 1 texture is only a target for the decoder.
std::shared_ptr<Texture2D> LoadSky(std::string_view name) {
  const auto bytes = Resources::Load(name);
  auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24, false);
  if (!bytes || !ImageCodec::LoadImage(*texture, *bytes)) {
    Log::Warning("[AmbienceManager] no sky picture " + std::string(name) + "; the sky is a plain gradient");
    return nullptr;
  }
  texture->name = std::string(name);
  return texture;
}

// Clip and volume are set before Play so that playback begins with the new values. A source that
// already plays the same clip is started again too, which happens when only the ground condition
// changes.
void Restart(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volume) {
  source.clip = clip;
  source.volume = volume;
  source.Play();
}
}  // namespace

// A negative value turns into a huge one in the unsigned cast, so the single comparison covers
// both ends of the range and falls back to row 0. The reference points into a static table and
// stays valid.
const AmbienceManager::SkyPreset& AmbienceManager::PresetOf(WeatherCondition weather) {
  const auto index = static_cast<size_t>(weather);
  return PRESETS[index < PRESETS.size() ? index : 0];
}

AmbienceManager::WeatherSounds AmbienceManager::SoundsOf(WeatherCondition weather) {
  const auto index = static_cast<size_t>(weather);
  return SOUNDS[index < SOUNDS.size() ? index : 0];
}

// Gives null when the terrain has no material set for the condition; WeatherUpdate then leaves the
// renderer's material as it was.
std::shared_ptr<Material> AmbienceManager::GroundMaterial(const TerrainManager& terrain, TerrainCondition ground) {
  switch (ground) {
    case TerrainCondition::rainCondition: return terrain.terrainMaterialRain;
    case TerrainCondition::snowCondition: return terrain.terrainMaterialSnow;
    case TerrainCondition::heavySnowCondition: return terrain.terrainMaterialHeavySnow;
    default: return terrain.terrainMaterial;
  }
}

bool AmbienceManager::IsSnowGround(TerrainCondition ground) {
  return ground == TerrainCondition::snowCondition || ground == TerrainCondition::heavySnowCondition;
}

// An emitter counts as playing while it emits: one that was stopped lets its last drops fall
// but is started again at once when its weather returns.
void AmbienceManager::FollowCamera(ParticleSystem& emitter, bool wanted) const {
  if (!wanted) {
    if (emitter.isEmitting()) emitter.Stop();
    return;
  }
  if (!emitter.isEmitting()) emitter.Play();
  // The camera is used unchecked here, so callers must make sure there is one, as WeatherUpdate
  // does. For a camera at (0, 2, 0) with forward (0, 0, 1) the emitter lands at (0, 12, 10).
  const Transform& view = activeCamera->transform();
  emitter.transform().SetPosition(view.position() + Vector3::up * EMITTER_UP + view.forward() * EMITTER_AHEAD);
}

void AmbienceManager::WeatherUpdate() {
  if (!activeCamera || !activeCamera->isActiveAndEnabled()) activeCamera = Camera::main();
  TerrainManager* terrain = TerrainManager::Instance;
  // The rain emitter is required but the snow emitter is optional. Leaving before the conditions
  // are recorded keeps a change pending, so it is applied on the first later frame that has
  // camera, emitter and terrain.
  if (!activeCamera || !_rain || !terrain) return;
  FollowCamera(*_rain, weatherCondition == WeatherCondition::afternoonRain);
  if (ParticleSystem* snow = _snow.get()) FollowCamera(*snow, weatherCondition == WeatherCondition::afternoonSnow);

  // The current and last conditions start out equal, so without updatedWeather the starting
  // weather would not be applied. A change of either condition reapplies material, sounds and sky
  // together.
  if (updatedWeather && weatherCondition == lastweatherCondition && terrainCondition == lastTerrainCondition) return;
  lastweatherCondition = weatherCondition;
  lastTerrainCondition = terrainCondition;
  updatedWeather = true;

  if (auto* renderer = terrain->TerrainTransform().GetComponent<MeshRenderer>())
    if (std::shared_ptr<Material> material = GroundMaterial(*terrain, terrainCondition))
      renderer->SetSharedMaterial(std::move(material));
  Shader::SetGlobalFloat("_SnowAmountGlobal", IsSnowGround(terrainCondition) ? 1.f : 0.f);
  ApplySounds();
  ApplySky();
  Log::Info("[AmbienceManager] ambience changed.");
}

void AmbienceManager::ApplySounds() {
  const WeatherSounds sounds = SoundsOf(weatherCondition);
  // An index outside the list, negative ones included, yields a null clip instead of reading past
  // the end.
  auto clip = [this](int index) {
    return static_cast<size_t>(index) < weatherSoundClips.size() ? weatherSoundClips[index] : nullptr;
  };
  if (AudioSource* tone = roomToneSound.get()) Restart(*tone, clip(sounds.roomToneClip), sounds.roomToneVolume);
  if (AudioSource* loop = weatherSound.get()) {
    if (sounds.weatherClip)
      Restart(*loop, clip(*sounds.weatherClip), sounds.weatherVolume);
    else
      loop->Stop();
  }
}

void AmbienceManager::ApplySky() {
  const SkyPreset& preset = PresetOf(weatherCondition);
  skyTexCache = LoadSky(preset.skyTexture);
  Shader::SetGlobalTexture("_GlobalSkyTex", skyTexCache);
  Shader::SetGlobalFloat("_SkyRot", preset.skyRot);
  // Without a sun the rest of the sky is still applied, and mainLightColor keeps its earlier
  // value.
  if (Light* sun = mainLight.get()) {
    sun->transform().SetEulerAngles(preset.sunRotation);
    sun->intensity = preset.sunIntensity;
    sun->color = preset.sunColor;
    mainLightColor = sun->color;
    // The flare needs both an index in the preset and an entry in the list: with two flares
    // loaded, index 2 gives none. Assigning null also clears the flare of the weather before.
    sun->flare = preset.flare && static_cast<size_t>(*preset.flare) < lensFlares.size() ? lensFlares[*preset.flare]
                                                                                           : nullptr;
  }
  RenderSettings::ambientSkyColor = preset.ambientSky;
  // The setters are used so that the kept fog values change along with the preset; writing to the
  // render settings directly would leave SceneFog and SceneFogColor stale.
  SetSceneFogColor(Color(preset.fogColor.r, preset.fogColor.g, preset.fogColor.b, 1.f));
  SetSceneFog(preset.fogDensity);
  SetSkyFog(preset.skyFog);
  Shader::SetGlobalFloat("_SkyExposure", preset.skyExposure);
  Shader::SetGlobalFloat("_WindPerioudGlobal", preset.windPeriod);
  Shader::SetGlobalFloat("_WindStrengthGlobal", preset.windStrength);
}
