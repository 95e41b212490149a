/*
 * Checks the library that hands out pooled bullets, shell cases, impacts, sound sources and
 * blasts, and that also flies the free camera. A fixture fills a library with the game's
 * templates, and the first frame then builds the pools, so tests change templates before that
 * frame and make requests after it. The pools are walked through one table that pairs a request,
 * which moves a pool's counter on, with a plain look at an element. Later tests cover teardown,
 * the choice of the single instance, and the camera's movement, look and return home.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "content/ArmsContent.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "match/GameLibrary.h"
#include "soldier/Bullet.h"
#include "soldier/BulletShell.h"

namespace {
constexpr float FRAME = 1.f / 60.f;

struct Library : ::testing::Test {
  Engine engine;
  GameLibrary* library = nullptr;

  // The templates are registered before the library is filled from them. No frame runs here, so a
  // test can still change the library before its pools are built.
  void SetUp() override {
    RegisterArmsContent();
    library = MakeLibrary();
  }
  static GameLibrary* MakeLibrary() {
    auto* made = Object::Create("GameLibrary")->AddComponent<GameLibrary>();
    FillGameLibrary(*made);
    return made;
  }
  // The first frame builds the pools; until then each request gives null.
  void StartScene() { engine.Frame(FRAME); }
};

// One pool as its requests and its stored elements see it.
struct PoolCase {
  const char* pool;
  int size;
  // Whether a request switches the object off before returning it, leaving the caller to switch it
  // on again.
  bool deactivates;
  // Each call moves the pool's counter on, so the number of calls decides which element comes
  // next.
  std::function<Object*(GameLibrary&)> request;
  // Reads a stored element without moving the counter, and throws when the index is past the end.
  std::function<Object*(GameLibrary&, int)> element;
};

// Null passes through, so a request that gives nothing can be compared with nullptr like any
// other.
Object* ObjectOf(Component* component) { return component ? &component->gameObject() : nullptr; }

// Some pools hold objects and others hold components, and both are brought down to the object
// here. The at() call matters: its exception at index size is how the exact pool sizes are
// checked.
template <class T>
Object* At(const std::vector<Ref<T>>& pool, int i) {
  if constexpr (std::is_same_v<T, Object>)
    return pool.at(i).get();
  else
    return ObjectOf(pool.at(i).get());
}

// Seven pools with 30 + 64 + 15 + 5 + 5 + 5 + 10 = 134 objects, a sum the teardown test relies on.
// The blast pools are not in the table.
std::vector<PoolCase> Pools() {
  return {
      {"local bullets", 30, true, [](GameLibrary& l) { return ObjectOf(l.GetBulletClient()); },
       [](GameLibrary& l, int i) { return At(l.BulletPoolClient(), i); }},
      {"shared bullets", 64, true, [](GameLibrary& l) { return ObjectOf(l.GetBulletScene()); },
       [](GameLibrary& l, int i) { return At(l.BulletPoolScene(), i); }},
      {"shell cases", 15, false, [](GameLibrary& l) { return ObjectOf(l.GetBulletShell()); },
       [](GameLibrary& l, int i) { return At(l.bulletShellPool, i); }},
      {"default impacts", 5, true, [](GameLibrary& l) { return l.GetBulletImpactDefault(); },
       [](GameLibrary& l, int i) { return At(l.bulletImpact_DefaultPool, i); }},
      {"blood impacts", 5, true, [](GameLibrary& l) { return l.GetBulletImpactBlood(); },
       [](GameLibrary& l, int i) { return At(l.bulletImpact_BloodPool, i); }},
      {"water splashes", 5, true, [](GameLibrary& l) { return l.GetBulletImpactWater(); },
       [](GameLibrary& l, int i) { return At(l.bulletImpact_WaterSplashPool, i); }},
      {"sound sources", 10, false, [](GameLibrary& l) { return ObjectOf(l.GetAudioSource()); },
       [](GameLibrary& l, int i) { return At(l.AudioPool(), i); }},
  };
}

TEST_F(Library, EveryPoolHandsOutElementOneFirstAndElementZeroAfterAFullTurn) {
  // These early requests must not move a counter either, or the first one after the start would
  // not give element 1.
  for (const PoolCase& pool : Pools())
    EXPECT_EQ(pool.request(*library), nullptr) << pool.pool << " before the scene starts";
  StartScene();
  for (const PoolCase& pool : Pools()) {
    SCOPED_TRACE(pool.pool);
    // Pooled objects mostly start inactive, so element 1 is switched on first; otherwise a request
    // that never switches it off would look the same.
    pool.element(*library, 1)->SetActive(true);
    Object* first = pool.request(*library);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, pool.element(*library, 1));
    EXPECT_EQ(first->activeSelf(), !pool.deactivates) << "handed out deactivated exactly where the pool says so";
    // The counter moves before it is read. A pool of 5 gives 1, 2, 3, 4, 0, 1, so this loop stops
    // one short and the next request is the one that wraps.
    for (int request = 2; request < pool.size; ++request) pool.request(*library);
    EXPECT_EQ(pool.request(*library), pool.element(*library, 0)) << "request " << pool.size;
    EXPECT_EQ(pool.request(*library), pool.element(*library, 1)) << "request " << pool.size + 1;
  }
}

TEST_F(Library, PooledObjectsAreMadeOnceInactiveButTheSoundSourcesAndOutliveTheScene) {
  StartScene();
  for (const PoolCase& pool : Pools()) {
    SCOPED_TRACE(pool.pool);
    for (int i = 0; i < pool.size; ++i) {
      Object* element = pool.element(*library, i);
      ASSERT_NE(element, nullptr);
      EXPECT_EQ(element->activeSelf(), std::string(pool.pool) == "sound sources");
      // The persistent scene is not unloaded with the others, which is what lets the pools outlive
      // a scene change.
      EXPECT_EQ(element->scene(), &engine.persistentScene());
    }
    EXPECT_THROW(pool.element(*library, pool.size), std::out_of_range) << "exactly " << pool.size;
  }
  // Each blast template gets a pool of its own, with ten inactive effects.
  ASSERT_EQ(library->explosionsPool.size(), library->explosions.size());
  for (const GameLibrary::ExplosionPool& pool : library->explosionsPool) {
    ASSERT_EQ(pool.explosionPool.size(), 10u);
    for (const Ref<Object>& effect : pool.explosionPool) EXPECT_FALSE(effect->activeSelf());
  }

  for (int i = 0; i < 10; ++i) {
    AudioSource* source = library->AudioPool()[i].get();
    EXPECT_EQ(source->gameObject().name, "_Audio_Pool_" + std::to_string(i));
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.f);
    EXPECT_FLOAT_EQ(source->minDistance, 1.f);
    EXPECT_FLOAT_EQ(source->maxDistance, 30.f);
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(source->dopplerLevel, 0.f);
    EXPECT_TRUE(source->bypassReverbZones);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    ASSERT_NE(source->outputAudioMixerGroup, nullptr);
    EXPECT_NE(source->outputAudioMixerGroup->path().find("Explosives"), std::string::npos);
  }

  // The Ref would turn false if a pooled bullet ended its own life, as a fired one might after its
  // time. The size check then shows that later frames do not build the pool again.
  Ref<Object> first = &library->BulletPoolClient()[0]->gameObject();
  engine.Advance(1.f);
  EXPECT_TRUE(first) << "nothing in a pool goes away by itself";
  EXPECT_EQ(library->BulletPoolClient().size(), 30u) << "made once, not every frame";
}

TEST_F(Library, ATemplateWithoutWhatItsPoolServesLeavesThatPoolEmptyAndNothingBehind) {
  // The bullet slot takes the shell case template, which carries no bullet, before the shell slot
  // is overwritten with an unknown name. Both have to be changed before the first frame builds the
  // pools.
  library->bullet = library->bulletShell;
  library->bulletShell = Prefab{"No_Such_Template"};
  StartScene();
  EXPECT_EQ(library->GetBulletClient(), nullptr);
  EXPECT_EQ(library->GetBulletScene(), nullptr);
  EXPECT_EQ(library->GetBulletShell(), nullptr);
  // The frame lets copies without the needed component be destroyed, so that the count below sees
  // only what stays.
  engine.Frame(FRAME);
  // 15 impacts + 10 sound sources + 30 blasts = 55 roots. A rejected copy left behind would raise
  // the number.
  EXPECT_EQ(engine.persistentScene().rootObjects().size(), 3u * 5u + 10u + 3u * 10u) << "impacts, sounds, blasts";
}

TEST_F(Library, AGrenadeBlastAdvancesEveryGrenadePoolAndGivesTheLastOnesEffect) {
  // A second grenade template goes to the end of the list before the pools are built, so slots 0
  // and 3 both serve grenades.
  library->explosions.push_back(library->explosions.at(0));
  StartScene();
  ASSERT_EQ(library->explosionsPool.size(), 4u);
  const std::vector<DamageType> kinds = {DamageType::grenade, DamageType::shell, DamageType::vehicleExplosion,
                                         DamageType::grenade};
  for (size_t slot = 0; slot < kinds.size(); ++slot)
    EXPECT_EQ(library->explosionsPool[slot].explosionType, kinds[slot]);

  // Switched on beforehand so that the request can be seen to switch it off.
  library->explosionsPool[3].explosionPool[1]->SetActive(true);
  Object* blast = library->GetExplosion(DamageType::grenade);
  // Both grenade pools move on to element 1, but the caller gets only the effect of the later
  // slot.
  EXPECT_EQ(blast, library->explosionsPool[3].explosionPool[1].get());
  EXPECT_FALSE(blast->activeSelf());
  EXPECT_EQ(library->explosionsPool[0].explosionCycle, 1);
  // Pools of other kinds stay where they were, so the two requests at the end still get element 1.
  EXPECT_EQ(library->explosionsPool[1].explosionCycle, 0);
  EXPECT_EQ(library->explosionsPool[2].explosionCycle, 0);
  EXPECT_EQ(library->explosionsPool[3].explosionCycle, 1);

  EXPECT_EQ(library->GetExplosion(DamageType::shell), library->explosionsPool[1].explosionPool[1].get());
  EXPECT_EQ(library->GetExplosion(DamageType::vehicleExplosion), library->explosionsPool[2].explosionPool[1].get());
}

TEST_F(Library, BlastsWithoutAPoolGiveNothingAndMoveNoCounter) {
  StartScene();
  for (const DamageType type :
       {DamageType::launcher, DamageType::bullet, DamageType::accident, DamageType::artillery, DamageType::nuke})
    EXPECT_EQ(library->GetExplosion(type), nullptr) << EnumName(type);
  for (const GameLibrary::ExplosionPool& pool : library->explosionsPool) EXPECT_EQ(pool.explosionCycle, 0);

  // The pools are still there at this point. An emptied template list alone is enough to make the
  // request give nothing.
  library->explosions.clear();
  EXPECT_EQ(library->GetExplosion(DamageType::grenade), nullptr) << "no template list, no blast";
}

// Asks the library for everything while the scene that holds both tears down.
struct LateCaller : Component {
  // A plain pointer is enough because both components sit on one object and the call is made while
  // that object is being torn down.
  GameLibrary* library = nullptr;
  // Points at a vector owned by the test, which has to destroy this component before the vector
  // goes out of scope.
  std::vector<bool>* answered = nullptr;
  void OnDestroy() override {
    *answered = {library->GetBulletClient() != nullptr,      library->GetBulletScene() != nullptr,
                 library->GetBulletShell() != nullptr,       library->GetBulletImpactDefault() != nullptr,
                 library->GetBulletImpactBlood() != nullptr, library->GetBulletImpactWater() != nullptr,
                 library->GetAudioSource() != nullptr,       library->GetExplosion(DamageType::grenade) != nullptr};
  }
};

TEST_F(Library, OnceTheLibraryIsGoneItsPooledObjectsGoAndRequestsGiveNothing) {
  std::vector<bool> answered;
  // Added after the library on the same object, so its OnDestroy comes after the library's own.
  auto* caller = library->gameObject().AddComponent<LateCaller>();
  caller->library = library;
  caller->answered = &answered;
  StartScene();
  // Refs are collected while the library lives. They turn false with their objects, so they can be
  // checked when the pools are gone.
  std::vector<Ref<Object>> pooled;
  for (const PoolCase& pool : Pools())
    for (int i = 0; i < pool.size; ++i) pooled.emplace_back(pool.element(*library, i));
  for (const GameLibrary::ExplosionPool& pool : library->explosionsPool)
    for (const Ref<Object>& effect : pool.explosionPool) pooled.push_back(effect);
  // 134 from the table and three blast pools of ten.
  ASSERT_EQ(pooled.size(), 134u + 30u);

  EXPECT_EQ(GameLibrary::Instance, library);
  Object::Destroy(&library->gameObject());
  // Destroy only marks the object; the teardown and the late requests happen within this frame.
  engine.Frame(FRAME);
  EXPECT_EQ(GameLibrary::Instance, nullptr);
  // The vector starts empty, so eight false values also prove that the late caller ran.
  EXPECT_EQ(answered, std::vector<bool>(8, false)) << "asked after the library's own end, in the same teardown";
  for (const Ref<Object>& object : pooled) EXPECT_FALSE(object);
}

TEST_F(Library, TheFirstLiveLibraryOfASceneIsTheInstance) {
  EXPECT_EQ(GameLibrary::Instance, library);
  GameLibrary* second = MakeLibrary();
  EXPECT_EQ(GameLibrary::Instance, library) << "the first one wins";
  Object::Destroy(&library->gameObject());
  // Both go in the same frame, and the second must not be left behind as the instance when the
  // first gives up its place.
  Object::Destroy(&second->gameObject());
  engine.Frame(FRAME);
  EXPECT_EQ(GameLibrary::Instance, nullptr);
  GameLibrary* next = MakeLibrary();
  EXPECT_EQ(GameLibrary::Instance, next) << "one made after the others are gone takes the place";
}

TEST_F(Library, FreeFlyEndsAtTheHomePoseNotWhereItBegan) {
  Object* cameraObject = Object::Create("Scene Camera");
  // The library looks for this tag when the scene starts and keeps the pose and field of view it
  // finds as home, so the camera is placed before StartScene.
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 50.f;
  cameraObject->transform().SetPosition({10.f, 80.f, -20.f});
  cameraObject->transform().SetEulerAngles({30.f, 45.f, 0.f});
  ScriptedInput& input = ScriptedInput::Install();
  StartScene();
  ASSERT_EQ(library->sceneCamera.get(), camera) << "taken from the main camera";
  EXPECT_EQ(library->sceneCamPos, Vector3(10.f, 80.f, -20.f));
  EXPECT_NEAR(library->sceneCamRot.x, 30.f, 1e-3f);
  EXPECT_FLOAT_EQ(library->sceneCamFov, 50.f);

  // The player's scene camera control has moved it on since.
  cameraObject->transform().SetPosition({0.f, 5.f, 0.f});
  cameraObject->transform().SetEulerAngles({10.f, 90.f, 0.f});
  camera->fieldOfView = 70.f;
  std::vector<bool> hooked;
  // Called with true on entering free flight and false on leaving, which the last check of this
  // test confirms.
  library->joystickCanvasHook = [&](bool on) { hooked.push_back(on); };

  library->ToggleFreeFly();
  EXPECT_TRUE(library->IsFreeFlyCamera());
  input.SetAxis("Vertical", 1.f);
  engine.Frame(FRAME);
  const Vector3 forward = cameraObject->transform().forward();
  // Reading the position also moves it on by 0.5 m along the view. Two calls in one frame
  // therefore give a full metre, the one forward vector added below.
  library->GetFlyCamPos();
  const Vector3 moved = library->GetFlyCamPos();
  EXPECT_NEAR(Vector3::Distance(moved, Vector3(0.f, 5.f, 0.f) + forward), 0.f, 1e-4f)
      << "0.5 m a call, not scaled by time";
  // The look starts from the camera's present angles, not from the stored 30 and 45.
  const Vector2 look = library->GetFlyCamRot();
  EXPECT_NEAR(look.x, 10.f, 1e-3f);
  EXPECT_NEAR(look.y, 90.f, 1e-3f);

  // Leaving puts back the pose stored at the start, although flight began at (0, 5, 0) with a
  // field of view of 70.
  library->ToggleFreeFly();
  EXPECT_FALSE(library->IsFreeFlyCamera());
  EXPECT_NEAR(Vector3::Distance(cameraObject->transform().position(), {10.f, 80.f, -20.f}), 0.f, 1e-4f);
  EXPECT_NEAR(cameraObject->transform().eulerAngles().x, 30.f, 1e-3f);
  EXPECT_NEAR(cameraObject->transform().eulerAngles().y, 45.f, 1e-3f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.f);
  EXPECT_EQ(hooked, (std::vector<bool>{true, false}));
}

TEST_F(Library, FreeFlyLooksWithTouchesOnTheRightHalfOnPhonesAndWithTheMouseElsewhere) {
  // The platform is a static value shared with other tests. The destructor puts it back even when
  // an ASSERT leaves the test early.
  struct PlatformGuard {
    RuntimePlatform saved = Application::platform;
    ~PlatformGuard() { Application::platform = saved; }
  } guard;
  ScriptedInput& input = ScriptedInput::Install();
  StartScene();
  library->ToggleFreeFly();

  Application::platform = RuntimePlatform::Phone;
  // Finger 0 starts right of the middle and moves by (6, 4), finger 1 starts left of it and moves
  // by (-20, 50). Only the first may turn the view, to yaw 6 and pitch -4.
  const float half = static_cast<float>(Screen::width / 2);
  input.TouchDown(0, {half + 10.f, 100.f});
  input.TouchDown(1, {half - 10.f, 100.f});
  // The touches need a frame of their own, so that the moves after it count as movement from a
  // known start.
  engine.Frame(FRAME);
  input.TouchMove(0, {half + 16.f, 104.f});
  input.TouchMove(1, {half - 30.f, 150.f});
  engine.Frame(FRAME);
  Vector2 look = library->GetFlyCamRot();
  EXPECT_FLOAT_EQ(look.x, -4.f) << "pitch falls by the finger's rise";
  EXPECT_FLOAT_EQ(look.y, 6.f) << "the left-half finger is the stick's";

  Application::platform = RuntimePlatform::Desktop;
  input.MoveMouseBy({3.f, -2.f});
  engine.Frame(FRAME);
  // The axes are read back rather than assumed, so the check does not depend on how mouse movement
  // is scaled.
  const float mouseX = Input::GetAxis("Mouse X"), mouseY = Input::GetAxis("Mouse Y");
  // With an axis of 0 the checks below would pass even if the mouse were ignored.
  ASSERT_NE(mouseX, 0.f);
  look = library->GetFlyCamRot();
  // The mouse adds to the angles the touches left, so changing platform does not reset the view.
  EXPECT_FLOAT_EQ(look.x, -4.f - mouseY);
  EXPECT_FLOAT_EQ(look.y, 6.f + mouseX);
}

TEST(OfficialMaps, ThereIsExactlyOneAndItIsDurareze) {
  EXPECT_EQ(GameLibrary::GetOfficialMaps(), (std::vector<std::string>{"Durareze"}));
}
}  // namespace
