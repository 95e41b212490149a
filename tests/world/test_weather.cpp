// The ambience: each weather's preset applied on the next frame, rain and snow in front of
// the camera, the weather sounds, and the shared shader values.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "tests/world/WorldScene.h"
#include "world/AmbienceManager.h"
#include "world/KorvEditorCommands.h"

namespace {
using W = WeatherCondition;

// The map editor as the world sees it.
struct EditorStandIn : KorvEditor {
  // Both overrides are empty because the grain test only needs KorvEditor::Instance to be
  // non-null.
  void ObjectSelect(Object&, bool, bool, std::optional<std::string>) override {}
  void OnTerrainUpdated() override {}
};
using T = TerrainCondition;

struct Weather : ::testing::Test {
  WorldScene scene{20};
  AmbienceManager* ambience = nullptr;
  ParticleSystem* rain = nullptr;
  ParticleSystem* snow = nullptr;
  AudioSource* tone = nullptr;
  AudioSource* loop = nullptr;
  Light* sun = nullptr;
  Camera* camera = nullptr;

  Weather() {
    RegisterBuiltinResources();
    // The ambience reads the stored grain intensity when it starts, so a key left by an earlier
    // test would change this one.
    SettingsStore::DeleteAll();
    scene.terrain->InitializeTerrain();
    TerrainManager& terrain = *scene.terrain;
    // All four materials carry the same name, so the tests tell them apart by pointer. That is why
    // each slot gets an object of its own.
    for (auto* slot : {&terrain.terrainMaterial, &terrain.terrainMaterialRain, &terrain.terrainMaterialSnow,
                       &terrain.terrainMaterialHeavySnow})
      *slot = std::make_shared<Material>("Terrain");
    Object* view = Object::Create("Main Camera");
    // Nothing here hands the camera to the ambience, so it has to be found in the scene.
    view->tag = "MainCamera";
    camera = view->AddComponent<Camera>();
    sun = Object::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;

    Object* object = Object::Create("Ambience");
    ambience = object->AddComponent<AmbienceManager>();
    ambience->mainLight = sun;
    // Three separate flares, so that a flare index in the weather table can be checked by pointer.
    for (int i = 0; i < 3; ++i) ambience->lensFlares.push_back(std::make_shared<Flare>(Flare{"Flare" + std::to_string(i)}));
    rain = Emitter("Rain");
    snow = Emitter("Snow");
    ambience->_rain = rain;
    ambience->_snow = snow;
    tone = object->AddComponent<AudioSource>();
    loop = object->AddComponent<AudioSource>();
    // With playOnAwake off, a playing source was started by the ambience. Looping matters because
    // the clips below last only 2205 / 22050 = 0.1 s and would otherwise run out within a few
    // frames.
    for (AudioSource* source : {tone, loop}) {
      source->playOnAwake = false;
      source->loop = true;
    }
    ambience->roomToneSound = tone;
    ambience->weatherSound = loop;
    for (const char* name : {"Tone", "Wind", "Rain"})
      ambience->weatherSoundClips.push_back(AudioClip::Create(name, 2205, 1, 22050));
  }
  ~Weather() override {
    // The instance pointer and the stored settings are static and outlive the fixture. A leftover
    // editor would hold the grain at zero in the next test.
    KorvEditor::Instance = nullptr;
    SettingsStore::DeleteAll();
  }

  // The object stays inactive until playOnAwake is off, so it is activated with the flag already
  // cleared and any later emission comes from the ambience.
  static ParticleSystem* Emitter(const char* name) {
    Object* object = Object::Create(name);
    object->SetActive(false);
    auto* emitter = object->AddComponent<ParticleSystem>();
    emitter->main.playOnAwake = false;
    object->SetActive(true);
    return emitter;
  }
  // A source without a clip gives "none", so a comparison fails readably instead of reading
  // through null.
  std::string Clip(const AudioSource* source) const { return source->clip ? source->clip->name : "none"; }
  std::shared_ptr<Material> Ground() const {
    return scene.terrain->TerrainTransform().GetComponent<MeshRenderer>()->sharedMaterial();
  }
};

// The rows run one after another in the same scene, so each also checks that the previous weather
// was cleared away: the snow row, for example, must stop the rain emitter and bring the intensity
// of the sounds back to its own values.
TEST_F(Weather, EachWeatherAppliesItsSkySunFogFlareSoundsAndEmitter) {
  struct Case {
    W weather;
    const char* sky;
    float fog;
    float sunIntensity;
    int flare;  // -1: none
    const char* tone;
    float toneVolume;
    const char* loop;  // "none": stopped
    // Compared only while the loop plays, so the 0 in the "none" rows is never checked.
    float loopVolume;
  };
  const Case cases[] = {
      {W::morningPartlyCloudy, "Editor_Skys/morning_partly_cloudy", 0.002f, 1.5f, 2, "Tone", 1.f, "none", 0.f},
      {W::sunrisePartlyCloudy, "Editor_Skys/sunrise_partly_cloudy", 0.001f, 2.f, 1, "Tone", 0.5f, "none", 0.f},
      {W::afternoonOvercast, "Editor_Skys/afternoon_overcast", 0.001f, 1.2f, 2, "Tone", 0.5f, "Wind", 1.f},
      {W::afternoonRain, "Editor_Skys/afternoon_overcast", 0.005f, 0.5f, -1, "Wind", 1.f, "Rain", 0.75f},
      {W::afternoonSnow, "Editor_Skys/afternoon_overcast", 0.005f, 0.5f, -1, "Tone", 0.5f, "Wind", 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.weather));
    ambience->weatherCondition = c.weather;
    scene.Frames(1);
    EXPECT_EQ(Shader::GetGlobalTexture("_GlobalSkyTex").name(), c.sky);
    // The fog density is held twice, in the ambience and in RenderSettings, and both copies must
    // carry the preset's value.
    EXPECT_EQ(ambience->SceneFog(), c.fog);
    EXPECT_EQ(RenderSettings::fogDensity, c.fog);
    EXPECT_EQ(RenderSettings::fogColor, ambience->SceneFogColor());
    EXPECT_EQ(sun->intensity, c.sunIntensity);
    EXPECT_EQ(ambience->MainLightColor(), sun->color);
    EXPECT_EQ(sun->flare, c.flare < 0 ? nullptr : ambience->lensFlares[c.flare]);
    EXPECT_EQ(Clip(tone), c.tone);
    EXPECT_EQ(tone->volume, c.toneVolume);
    EXPECT_TRUE(tone->isPlaying());
    EXPECT_EQ(loop->isPlaying(), std::string(c.loop) != "none");
    if (loop->isPlaying()) {
      EXPECT_EQ(Clip(loop), c.loop);
      EXPECT_EQ(loop->volume, c.loopVolume);
    }
    EXPECT_EQ(rain->isEmitting(), c.weather == W::afternoonRain);
    EXPECT_EQ(snow->isEmitting(), c.weather == W::afternoonSnow);
  }
  // The snow's own row of the table, to the letter.
  EXPECT_EQ(Shader::GetGlobalFloat("_SkyRot"), 100.f);
  // These checks rely on afternoonSnow being the last row above; another row after it would leave
  // its own values in the globals.
  EXPECT_EQ(Shader::GetGlobalFloat("_SkyFogAmount"), 0.9f);
  EXPECT_EQ(Shader::GetGlobalFloat("_SkyExposure"), 1.f);
  EXPECT_EQ(Shader::GetGlobalFloat("_WindPerioudGlobal"), 0.1f);
  EXPECT_EQ(Shader::GetGlobalFloat("_WindStrengthGlobal"), 0.5f);
  EXPECT_EQ(RenderSettings::ambientSkyColor, Color(0.67f, 0.68f, 0.75f, 1.f));
  EXPECT_EQ(RenderSettings::fogColor, Color(0.68f, 0.68f, 0.76f, 1.f));
  const Vector3 turn = sun->transform().eulerAngles();
  // The rotation is compared as an angle between quaternions because one rotation has several
  // Euler forms: (150, 80, 0) is the same turn as (30, 260, 180), so comparing the components
  // could fail on a correct sun.
  EXPECT_NEAR(Quaternion::Angle(sun->transform().rotation(), Quaternion::Euler(150.f, 80.f, 0.f)), 0.f, 0.01f) << turn;
}

TEST_F(Weather, ChangesWithinAFrameApplyOnceTheSamePairAgainNothingAndTheGroundCondition) {
  // Created before the first frame, so that the line logged for the default preset is counted too.
  LogLines log;
  scene.Frames(1);
  EXPECT_EQ(log.Count("[AmbienceManager] ambience changed."), 1) << "the first frame applies the defaults";
  EXPECT_EQ(Ground(), scene.terrain->terrainMaterial);
  // Three assignments with no frame between them must add one log line, not three.
  ambience->weatherCondition = W::afternoonRain;
  ambience->weatherCondition = W::afternoonSnow;
  ambience->weatherCondition = W::afternoonOvercast;
  scene.Frames(1);
  EXPECT_EQ(log.Count("[AmbienceManager] ambience changed."), 2);
  ambience->weatherCondition = W::afternoonOvercast;
  scene.Frames(3);
  EXPECT_EQ(log.Count("[AmbienceManager] ambience changed."), 2);

  const struct {
    T ground;
    std::shared_ptr<Material> material;
    float snowAmount;
  } grounds[] = {{T::heavySnowCondition, scene.terrain->terrainMaterialHeavySnow, 1.f},
                 {T::snowCondition, scene.terrain->terrainMaterialSnow, 1.f},
                 {T::rainCondition, scene.terrain->terrainMaterialRain, 0.f},
                 {T::clearCondition, scene.terrain->terrainMaterial, 0.f}};
  // Two changes are logged so far, the defaults and the overcast sky, so the four grounds take the
  // count from 3 to 6. Clear comes last because the scene already starts on its material.
  int applied = 2;
  for (const auto& g : grounds) {
    ambience->terrainCondition = g.ground;
    scene.Frames(1);
    EXPECT_EQ(log.Count("[AmbienceManager] ambience changed."), ++applied) << "the whole preset again";
    EXPECT_EQ(Ground(), g.material) << EnumName(g.ground);
    EXPECT_EQ(Shader::GetGlobalFloat("_SnowAmountGlobal"), g.snowAmount) << EnumName(g.ground);
    // The weather is still afternoonOvercast, whose loop is the wind; only the ground has changed.
    EXPECT_EQ(Clip(loop), "Wind") << "the sounds start again";
  }
}

TEST_F(Weather, RainFallsAheadOfTheCameraUntilTheMorningStopsItAndItsSounds) {
  camera->transform().SetPosition({10.f, 5.f, 0.f});
  // A yaw of 90 degrees makes +x the forward direction. From (10, 5, 0) the expected (20, 15, 0)
  // is thus 10 ahead and 10 up.
  camera->transform().SetEulerAngles({0.f, 90.f, 0.f});
  ambience->weatherCondition = W::afternoonRain;
  scene.Frames(1);
  EXPECT_TRUE(rain->isEmitting());
  EXPECT_LT(Vector3::Distance(rain->transform().position(), {20.f, 15.f, 0.f}), 1e-4f);
  // Only the camera moves here and the weather stays the same, so the emitter has to follow
  // without a preset being applied again.
  camera->transform().SetPosition({-30.f, 5.f, 0.f});
  scene.Frames(1);
  EXPECT_LT(Vector3::Distance(rain->transform().position(), {-20.f, 15.f, 0.f}), 1e-4f) << "every frame";

  ambience->weatherCondition = W::morningPartlyCloudy;
  scene.Frames(1);
  EXPECT_FALSE(rain->isEmitting());
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_EQ(Clip(tone), "Tone");
  EXPECT_EQ(tone->volume, 1.f);
}

TEST_F(Weather, NothingIsAppliedWithoutACameraAndEverythingOnceOneComes) {
  // Disabled before any frame has run, so not even the default preset can have been applied.
  camera->SetEnabled(false);
  LogLines log;
  ambience->weatherCondition = W::afternoonSnow;
  scene.Frames(5);
  EXPECT_EQ(log.Count("[AmbienceManager] ambience changed."), 0);
  EXPECT_FALSE(snow->isPlaying());
  camera->SetEnabled(true);
  scene.Frames(1);
  // A single application covers both the defaults and the snow requested while no camera was
  // there.
  EXPECT_EQ(log.Count("[AmbienceManager] ambience changed."), 1);
  EXPECT_TRUE(snow->isEmitting());
}

TEST_F(Weather, TheGrainChangesEveryTwentyFourthOfASecondUnlessItIsOffOrInTheEditor) {
  scene.Frames(1);
  EXPECT_EQ(Shader::GetGlobalFloat("_GlobalGrainIntensity"), 1.f) << "no key: on";
  // The fixture sets no cloud or snow texture, so these are the one-pixel substitutes made in
  // SetupGlobalShader.
  EXPECT_EQ(Shader::GetGlobalTexture("_GlobalSnowTex").texture2D->GetPixel(0, 0), Color::black);
  EXPECT_EQ(Shader::GetGlobalTexture("_GlobalCloudTex").texture2D->GetPixel(0, 0), Color::white);
  int changes = 0;
  Vector4 last = Shader::GetGlobalVector("_GlobalRandomVector");
  // A 24th of a second is 2.5 frames at 60 a second. The timer restarts from the full interval
  // without carrying the remainder over, so a step takes 3 whole frames and 60 / 3 = 20. Carrying
  // it over would give 24.
  for (int frame = 0; frame < 60; ++frame) {
    scene.Frames(1);
    const Vector4 now = Shader::GetGlobalVector("_GlobalRandomVector");
    if (now != last) ++changes;
    last = now;
  }
  EXPECT_EQ(changes, 20) << "a second of frames at 60 a second: every third frame, the first after 1/24 s";

  KorvEditor::Instance = Object::Create("Editor")->AddComponent<EditorStandIn>();
  // The intensity is published only on a grain step, so three frames are needed for one to fall
  // due.
  scene.Frames(3);
  EXPECT_EQ(Shader::GetGlobalFloat("_GlobalGrainIntensity"), 0.f) << "never in the editor";
  KorvEditor::Instance = nullptr;

  ambience->filmGrainIntensity = 0.f;
  // These frames let a grain step publish the new zero before the vector is sampled; the 30 that
  // follow hold ten more steps, none of which may change it.
  scene.Frames(3);
  last = Shader::GetGlobalVector("_GlobalRandomVector");
  scene.Frames(30);
  EXPECT_EQ(Shader::GetGlobalFloat("_GlobalGrainIntensity"), 0.f);
  EXPECT_EQ(Shader::GetGlobalVector("_GlobalRandomVector"), last);
}

TEST_F(Weather, AStoredGrainOfZeroStartsOffAndTheClockWrapsAfterNineAndAHalfMinutes) {
  // Stored before the first frame because the value is read once, in Start.
  SettingsStore::SetFloat("GrainIntensity", 0.f);
  scene.Frames(1);
  EXPECT_EQ(ambience->filmGrainIntensity, 0.f);
  EXPECT_EQ(Shader::GetGlobalFloat("_GlobalGrainIntensity"), 0.f);
  ambience->shaderCpuTime = 571.3f;
  // Twelve frames add 0.2 s, which would bring an unwrapped clock to 571.5. The wrapping frame
  // sets 0, so at most eleven frames count after it: 11 / 60 = 0.183 s, below the limit.
  scene.Frames(12);
  EXPECT_LT(Shader::GetGlobalFloat("_GlobalCpuTime"), 0.2f);
}
}  // namespace
