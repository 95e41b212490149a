/*
 * Fills out the world round a map by creating objects, adding components and setting their fields.
 * Both entry points start with BuildWorldLooks, which sets the fog, gives the terrain its
 * materials and hands back the ambience. The weather step then gives that ambience its emitters
 * and audio sources, so it cannot run earlier. A dedicated server gets the grass and the ambience
 * disabled, plus the map optimiser, and stops before the sounds, emitters and screen effects.
 */
#include "content/MatchWorld.h"

#include <memory>
#include <vector>

#include "content/GameMixer.h"
#include "content/SoundSynth.h"
#include "content/SoundTable.h"
#include "content/TerrainLook.h"
#include "content/WorldLook.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "world/AmbienceManager.h"
#include "world/MapOptimizer.h"
#include "world/MusicManager.h"
#include "world/PaintTextcoord.h"
#include "world/RandomSoundOneShot.h"
#include "world/ScreenEffects.h"
#include "world/TerrainDetailsManager.h"
#include "world/TerrainManager.h"

namespace {
// The mixer's slots (GameMixer).
constexpr size_t MUSIC_GROUP = 0, AMBIENCE_GROUP = 8;
constexpr float MUSIC_VOLUME = 0.6f;
constexpr float DISTANT_SOUND_TIME = 45.f;

// The result keeps the order of the recipes, one clip for each, so an index into the table's list
// also fits the clips. An empty list gives an empty result.
std::vector<std::shared_ptr<AudioClip>> Clips(const std::vector<SoundRecipe>& recipes) {
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const SoundRecipe& recipe : recipes) clips.push_back(SoundBank::Clip(recipe));
  return clips;
}

// Adds a new source at each call, so one object can hold several, as the music object does. With
// playOnAwake off the source stays silent until the component that holds it starts it.
AudioSource* AddSource(Object& object, size_t group, bool loop) {
  auto* source = object.AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  const auto& groups = GameMixer::Current().groups();
  // If the mixer has too few groups, the source keeps its default output instead of reading past
  // the end: the ambience slot, 8, needs at least nine groups.
  if (group < groups.size()) source->outputAudioMixerGroup = groups[group];
  return source;
}

// Falls along its +z, which points down, from a layer `size` wide around it.
ParticleSystem* AddPrecipitation(const char* name, float speed, float lifetime, float rate, float size,
                                 std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  Object* object = Object::Create(name);
  // Made inactive, so that it wakes with its own settings: it does not play until the weather
  // asks for it.
  object->SetActive(false);
  // The quarter turn about x is what points +z at the ground. The emission box turns with it, so
  // its two `size` sides lie level and the 2 becomes its height.
  object->transform().SetEulerAngles({90.f, 0.f, 0.f});
  auto* emitter = object->AddComponent<ParticleSystem>();
  emitter->main.playOnAwake = false;
  emitter->main.startSpeed = speed;
  emitter->main.startLifetime = lifetime;
  // Rate times lifetime is the number alive at once in a steady fall, so the cap fits it exactly:
  // rain 1500 * 1.4 = 2100, snow 250 * 11 = 2750. Raising either value raises the cap too.
  emitter->main.maxParticles = static_cast<int>(rate * lifetime);
  emitter->emission.rateOverTime = rate;
  emitter->shape.scale = {size, size, 2.f};
  emitter->renderer.mesh = std::move(mesh);
  emitter->renderer.material = std::move(material);
  object->SetActive(true);
  return emitter;
}

void AddWeatherPresentation(AmbienceManager& ambience) {
  // Start speed times lifetime gives the depth of the fall: 20 * 1.4 = 28 units for rain and 1.6 *
  // 11 = 17.6 for snow. Change the two together, or the drops end higher or lower than before.
  ambience._rain = AddPrecipitation("Rain", 20.f, 1.4f, 1500.f, 36.f, WorldLook::RainStreak(), WorldLook::RainMaterial());
  ambience._snow =
      AddPrecipitation("Snow", 1.6f, 11.f, 250.f, 40.f, WorldLook::SnowFlake(), WorldLook::SnowMaterial());
  Object& sounds = ambience.gameObject();
  // Both loops sit on the ambience's own object and get no clip here; the weather clips are handed
  // over as a list beside them.
  ambience.roomToneSound = AddSource(sounds, AMBIENCE_GROUP, true);
  ambience.weatherSound = AddSource(sounds, AMBIENCE_GROUP, true);
  ambience.weatherSoundClips = Clips(SoundTable::Ambience().weather);
}

void AddMusicAndCalls() {
  Object* music = Object::Create("Music");
  auto* manager = music->AddComponent<MusicManager>();
  manager->_masterVol = MUSIC_VOLUME;
  // The two music sources do not loop, so a track ends by itself and starting the next is left to
  // the manager. Having two lets a calm and a battle track sound at the same time.
  manager->_source = AddSource(*music, MUSIC_GROUP, false);
  manager->_battleSource = AddSource(*music, MUSIC_GROUP, false);
  manager->_background = Clips(SoundTable::Ambience().backgroundMusic);
  manager->_battle = Clips(SoundTable::Ambience().battleMusic);

  Object* distant = Object::Create("DistantSounds");
  auto* calls = distant->AddComponent<RandomSoundOneShot>();
  calls->randomTime = DISTANT_SOUND_TIME;
  calls->aud = AddSource(*distant, AMBIENCE_GROUP, false);
  calls->clips = Clips(SoundTable::Ambience().distant);
}
}  // namespace

// Each call makes new materials, so two cameras with these effects do not share their settings.
// Nothing checks for effects already present, so call it once for each camera.
void AddCameraEffects(Camera& camera) {
  Object& view = camera.gameObject();
  view.AddComponent<CustomPostProcessing>()->material = std::make_shared<Material>("ScreenGrade");
  view.AddComponent<FakeMotionBlur>()->material = std::make_shared<Material>("ScreenMotionBlur");
  view.AddComponent<FisheyeLensEffect>()->material = std::make_shared<Material>("ScreenFisheye");
  view.AddComponent<SetDepthTextureMode>();
}

namespace {
// What every scene with a map has: the fog, the ground's materials, the grass and the
// ambience (switched off where nothing is drawn).
AmbienceManager& BuildWorldLooks(Light& sun, TerrainManager& terrain, bool drawn) {
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::ExponentialSquared;

  // The four looks are made even where nothing is drawn, since the `drawn` flag only switches the
  // grass and the ambience.
  terrain.terrainMaterial = MakeTerrainMaterial(TerrainCondition::clearCondition);
  terrain.terrainMaterialRain = MakeTerrainMaterial(TerrainCondition::rainCondition);
  terrain.terrainMaterialSnow = MakeTerrainMaterial(TerrainCondition::snowCondition);
  terrain.terrainMaterialHeavySnow = MakeTerrainMaterial(TerrainCondition::heavySnowCondition);
  // The ground starts in its clear look. A terrain without a renderer still gets the four
  // materials stored.
  if (auto* ground = terrain.GetComponent<MeshRenderer>()) ground->SetSharedMaterial(terrain.terrainMaterial);

  auto* grass = Object::Create("TerrainDetails")->AddComponent<TerrainDetailsManager>();
  grass->grassMesh = WorldLook::GrassTuft();
  grass->grassMaterial = WorldLook::GrassMaterial();
  grass->SetEnabled(drawn);

  auto* ambience = Object::Create("Ambience")->AddComponent<AmbienceManager>();
  ambience->mainLight = &sun;
  ambience->lensFlares = {std::make_shared<Flare>(Flare{"Sun_Dim"}), std::make_shared<Flare>(Flare{"Sun_Warm"}),
                          std::make_shared<Flare>(Flare{"Sun_Bright"})};
  // Where nothing is drawn the ambience only keeps the conditions that the match reads.
  ambience->SetEnabled(drawn);
  return *ambience;
}
}  // namespace

void BuildMatchWorld(Camera& sceneCamera, Light& sun, TerrainManager& terrain) {
  const bool drawn = !Application::isDedicatedServer();
  AmbienceManager& ambience = BuildWorldLooks(sun, terrain, drawn);
  Object::Create("MapOptimizer")->AddComponent<MapOptimizer>();
  // A server leaves here with the ambience's emitter and sound fields as they were, which fits its
  // being disabled above.
  if (!drawn) return;

  AddWeatherPresentation(ambience);
  AddMusicAndCalls();
  auto* footprints = Object::Create("SnowFootprints")->AddComponent<PaintTextcoord>();
  // BuildWorldLooks has set this material by now; taken before that call, it would not be the one
  // the ground uses.
  footprints->snowMaterial = terrain.terrainMaterialHeavySnow;
  AddCameraEffects(sceneCamera);
}

// Passes `drawn` as true without asking for a dedicated server, so the grass and the ambience are
// enabled here in any case.
void BuildEditorWorld(Light& sun, TerrainManager& terrain) {
  AddWeatherPresentation(BuildWorldLooks(sun, terrain, true));
}
