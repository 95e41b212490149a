#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

class AudioClip;
class AudioSource;
class Camera;
class Light;
class Material;
class ParticleSystem;
class TerrainManager;
class Texture2D;
struct Flare;

// The weather and environment of the match and editor scenes. Others only set its two
// conditions; on its next frame it applies them: the terrain's material, the sky preset
// (sky picture, sun, ambient light, fog, wind and flare), the weather sounds and the snow
// flag of the shaders. Every frame it keeps the rain or snow emitter in front of the camera
// and feeds the shared shader values: a wrapping clock, the film grain, the cloud, snow and
// wind pictures. It keeps the fog and light of the current preset for those who restore
// them (the match loop's underwater view, the editor).
class AmbienceManager : public Component {
 public:
  static inline thread_local AmbienceManager* Instance = nullptr;

  // The look of one weather.
  struct SkyPreset {
    std::string_view skyTexture;
    float skyRot;
    // Euler angles in degrees.
    Vector3 sunRotation;
    float sunIntensity;
    Color sunColor;
    Color ambientSky;
    Color fogColor;
    float fogDensity;
    float skyFog;
    float skyExposure;
    float windPeriod;
    float windStrength;
    // Into lensFlares; none when absent.
    std::optional<int> flare;
  };
  static const SkyPreset& PresetOf(WeatherCondition weather);

  // The clips (into weatherSoundClips) and volumes of the two weather sources; the weather
  // loop is stopped when it has no clip.
  struct WeatherSounds {
    int roomToneClip;
    float roomToneVolume;
    std::optional<int> weatherClip;
    float weatherVolume;
  };
  static WeatherSounds SoundsOf(WeatherCondition weather);

  // The terrain's material for a ground condition.
  static std::shared_ptr<Material> GroundMaterial(const TerrainManager& terrain, TerrainCondition ground);
  // Snow on the ground turns the shaders' snow on.
  static bool IsSnowGround(TerrainCondition ground);

  // The shaders' clock restarts at 0 after this many seconds of play.
  static constexpr float CLOCK_WRAP = 571.4f;
  // The film grain changes this often, in real time.
  static constexpr float GRAIN_INTERVAL = 1.f / 24.f;
  // The rain and snow fall from this far over and ahead of the camera.
  static constexpr float EMITTER_UP = 10.f;
  static constexpr float EMITTER_AHEAD = 10.f;
  static constexpr float DEFAULT_FOG = 0.002f;

  // Scene values: the sun and its flares (entries 1 and 2 serve the presets).
  Ref<Light> mainLight;
  std::vector<std::shared_ptr<Flare>> lensFlares;
  // The fog and light of the current preset.
  Color mainLightColor = Color::white;
  float sceneFog = DEFAULT_FOG;
  Color sceneFogColor{0.6f, 0.62f, 0.67f, 1.f};
  float skyFog = 0.f;
  Ref<ParticleSystem> _rain;
  Ref<ParticleSystem> _snow;
  std::shared_ptr<Texture2D> skyTexCache;
  // Scene values for the shared shader pictures; white, black and white stand in for them.
  std::shared_ptr<Texture2D> cloudTexture;
  std::shared_ptr<Texture2D> windTexture;
  std::shared_ptr<Texture2D> snowGradientTex;
  // A preset has been applied at least once.
  bool updatedWeather = false;
  WeatherCondition weatherCondition = WeatherCondition::morningPartlyCloudy;
  WeatherCondition lastweatherCondition = WeatherCondition::morningPartlyCloudy;
  TerrainCondition terrainCondition = TerrainCondition::clearCondition;
  TerrainCondition lastTerrainCondition = TerrainCondition::clearCondition;
  // 0 switches the grain off; the menu's toggle sets 1 or 0.
  float filmGrainIntensity = 1.f;
  // Scene values: the background tone and the weather loop, and their clips (three at least).
  Ref<AudioSource> roomToneSound;
  Ref<AudioSource> weatherSound;
  std::vector<std::shared_ptr<AudioClip>> weatherSoundClips;
  // The camera the emitters follow.
  Ref<Camera> activeCamera;
  float shaderCpuTime = 0.f;
  float halfUpdateTimer = 0.f;

  float SceneFog() const { return sceneFog; }
  // Also the engine's fog density.
  void SetSceneFog(float density);
  Color SceneFogColor() const { return sceneFogColor; }
  // Also the engine's fog colour.
  void SetSceneFogColor(Color color);
  float SkyFog() const { return skyFog; }
  // Also the shaders' "_SkyFogAmount".
  void SetSkyFog(float amount);
  Color MainLightColor() const { return mainLightColor; }
  // Also the sun's colour.
  void SetMainLightColor(Color color);

  AmbienceManager();
  ~AmbienceManager() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetupGlobalShader();
  void WeatherUpdate();
  void FilmGrainUpdate();
  void ApplyPreset();
  void ApplySounds();
  void ApplySky();
  void FollowCamera(ParticleSystem& emitter, bool wanted) const;
};
