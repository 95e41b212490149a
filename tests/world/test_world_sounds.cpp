// The world's sounds and props: music by the local player's state, far-off calls, impact
// sounds, props shown and turned by their place, and the input mover.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collision.h"
#include "soldier/PlayerControl.h"
#include "world/MoveAround.h"
#include "world/MusicManager.h"
#include "world/PropDistributor.h"
#include "world/RandomSoundOneShot.h"
#include "world/SoundOnImpact.h"

namespace {
constexpr float FRAME = 1.f / 60.f;

// The length is given in samples at 22050 Hz, so 4 seconds make 88200 samples.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 10.f) {
  return AudioClip::Create(name, static_cast<int>(seconds * 22050), 1, 22050);
}

// With playOnAwake off, the plays recorded by the audio backend come from the component under test
// and not from the source waking up.
AudioSource* Source(Object& object) {
  auto* source = object.AddComponent<AudioSource>();
  source->playOnAwake = false;
  return source;
}

// Members are initialised in declaration order, so engine must stay above local, whose initialiser
// already creates an object.
struct Music : ::testing::Test {
  Engine engine;
  PlayerControl* local = Object::Create("Player1")->AddComponent<PlayerControl>();
  MusicManager* music = nullptr;
  Music() {
    AudioSystem::Current().nullBackend()->recordsPlays = true;
    // A stored MusicVolume from another test could switch the music off before this one begins.
    SettingsStore::DeleteAll();
    PlayerControl::Local = local;
  }
  ~Music() override {
    PlayerControl::Local = nullptr;
    SettingsStore::DeleteAll();
  }
  // Kept out of the constructor so that a test can store its settings first; the closing frame
  // lets the manager start and read them. Each call creates another music object and music points
  // to the newest.
  void Make() {
    Object* object = Object::Create("Music");
    music = object->AddComponent<MusicManager>();
    // This is the ceiling of the fades checked below: 0.8 for the background and half of it, 0.4,
    // for the battle.
    music->_masterVol = 0.8f;
    music->_source = Source(*object);
    music->_battleSource = Source(*object);
    music->_background = {Clip("Calm", 4.f)};
    music->_battle = {Clip("Battle")};
    engine.Frame(FRAME);
  }
};

TEST_F(Music, AStoredMusicVolumeBelowTwoSwitchesTheMusicOff) {
  struct Case {
    std::optional<float> stored;
    bool playing;
  };
  // The rows sit on both sides of the limit, 1.9 off and 2 on, and a missing key counts as on. The
  // key is deleted for that last row because the 2 from the row before is still stored.
  for (const Case& c : {Case{1.9f, false}, Case{2.f, true}, Case{std::nullopt, true}}) {
    if (c.stored)
      SettingsStore::SetFloat("MusicVolume", *c.stored);
    else
      SettingsStore::DeleteKey("MusicVolume");
    Make();
    EXPECT_EQ(music->gameObject().activeSelf(), c.playing) << (c.stored ? *c.stored : -1.f);
    EXPECT_EQ(music->_source->isPlaying(), c.playing);
  }
}

TEST_F(Music, TheBackgroundFadesInWhileWaitingAndGivesWayToTheBattleFiveSecondsIntoTheField) {
  Make();
  AudioSource& background = *music->_source;
  AudioSource& battle = *music->_battleSource;
  // Silenced by hand so that the fade is measured from zero.
  background.volume = 0.f;
  engine.Advance(1.f, FRAME);
  EXPECT_NEAR(background.volume, 0.5f, 0.02f) << "0.5 a second";
  // The ceiling of 0.8 is reached after 1.6 s. Five seconds in all also outlast the 4-second clip,
  // so a clip must have been chosen again.
  engine.Advance(4.f, FRAME);
  EXPECT_EQ(background.volume, 0.8f);
  EXPECT_EQ(background.clip->name, "Calm") << "a new clip after each ends";

  local->ready = true;
  const double deployed = Time::timeAsDouble;
  // One second at 0.5 a second takes 0.8 down to 0.3.
  engine.Advance(1.f, FRAME);
  EXPECT_NEAR(background.volume, 0.3f, 0.02f);
  EXPECT_TRUE(music->firstTime);
  const auto& plays = AudioSystem::Current().nullBackend()->plays;
  // Only one second has passed, yet the battle play is already recorded with a time about four
  // seconds ahead, so it is scheduled in advance and not started when the moment comes.
  const auto battlePlay = std::find_if(plays.begin(), plays.end(), [](const auto& p) { return p.clipName == "Battle"; });
  // An assertion that ends the test, because the next check reads through the iterator.
  ASSERT_NE(battlePlay, plays.end());
  EXPECT_NEAR(battlePlay->time, deployed + 5.0, 0.05) << "heard 5 s into the field";
  engine.Advance(1.f, FRAME);
  EXPECT_EQ(background.volume, 0.f);
  EXPECT_FALSE(background.isPlaying()) << "paused at silence";
  // Six seconds into the field, about one second after the battle music became audible.
  engine.Advance(4.f, FRAME);
  EXPECT_TRUE(battle.isPlaying());
  EXPECT_NEAR(battle.volume, 0.4f, 0.02f) << "half the music's volume";

  local->ready = false;
  // Two seconds are enough for the 1.6 s the background needs to climb from 0 to 0.8.
  engine.Advance(2.f, FRAME);
  EXPECT_TRUE(background.isPlaying());
  EXPECT_EQ(background.volume, 0.8f);
  EXPECT_EQ(battle.volume, 0.4f) << "the battle music keeps its volume";
  EXPECT_EQ(battle.clip->name, "Battle");
}

TEST(WorldSounds, AFarOffCallComesNowAndThenAndAnImpactOnceAtHalfPitchInSlowMotion) {
  Engine engine;
  AudioSystem::Current().nullBackend()->recordsPlays = true;
  Object* calls = Object::Create("DistantSounds");
  auto* oneShot = calls->AddComponent<RandomSoundOneShot>();
  oneShot->randomTime = 30.f;
  oneShot->aud = Source(*calls);
  oneShot->clips = {Clip("Shelling", 1.f)};
  engine.Frame(FRAME);
  // The first wait lies between 10 and 30 for a randomTime of 30, and the frame just run may
  // already have been taken off it.
  EXPECT_GE(oneShot->timer, 10.f - FRAME);
  EXPECT_LE(oneShot->timer, 30.f);
  const auto plays = [] { return AudioSystem::Current().nullBackend()->plays.size(); };
  const size_t before = plays();
  // The argument is worked out before the call, so this runs 0.1 s past the old wait. By then a
  // new wait has been drawn and has lost up to about that much, hence the 0.2 of slack below.
  engine.Advance(oneShot->timer + 0.1f, FRAME);
  EXPECT_EQ(plays(), before + 1);
  EXPECT_GE(oneShot->timer, 15.f - 0.2f);
  EXPECT_LE(oneShot->timer, 60.f);

  Object* crate = Object::Create("Debris");
  auto* impact = crate->AddComponent<SoundOnImpact>();
  impact->playOnce = true;
  impact->source = Source(*crate);
  impact->sounds = {Clip("Thud", 0.5f)};
  Time::timeScale = 0.5f;
  // The next distant call is more than 14 s away, so in the single frame below only the crate can
  // add a play.
  const size_t beforeImpact = plays();
  // Called directly, without physics, and twice before any frame, as when a body touches at two
  // points.
  impact->OnCollisionEnter(Collision{});
  impact->OnCollisionEnter(Collision{});
  engine.Frame(FRAME);
  // The time scale is static, so it is put back before later tests run.
  Time::timeScale = 1.f;
  EXPECT_EQ(plays(), beforeImpact + 1) << "two contacts in one frame play once";
  // The bounds are the time scale of 0.5 times 0.95 and 1.1.
  EXPECT_GE(impact->source->pitch, 0.475f);
  EXPECT_LE(impact->source->pitch, 0.55f);
}

TEST(Props, APartShowsOneStepInItsChanceAndTurnsByTheFractionOfItsDistance) {
  Engine engine;
  Object* house = Object::Create("House_A_3");
  auto* distributor = house->AddComponent<PropDistributor>();
  // The position is set after parenting and in world space, so it is the spot the part really ends
  // up at.
  auto part = [&](Vector3 at) {
    Object* chimney = Object::Create("Chimney");
    chimney->transform().SetParent(&house->transform(), false);
    chimney->transform().SetPosition(at);
    return chimney;
  };
  // The whole part of 25.7 is 25, a multiple of the chance 5, so the part shows; the remaining 0.7
  // of a 0 to 100 degree range gives 70. For 26.2 the whole part 26 is no multiple of 5, while 30
  // is a multiple of 10.
  Object* near = part({25.7f, 0.f, 0.f});
  Object* far = part({0.f, 0.f, 26.2f});
  Object* plain = part({0.f, 0.f, 30.f});
  // Starts at 45 degrees so that a turn wrongly reset to zero would be noticed.
  plain->transform().SetLocalEulerAngles({0.f, 45.f, 0.f});
  distributor->propSets = {{5, near, true, {0.f, 0.f, 0.f}, {0.f, 100.f, 0.f}},
                           {5, far, true, {0.f, 0.f, 0.f}, {0.f, 100.f, 0.f}},
                           {10, plain, false, {}, {}}};
  engine.Frame(FRAME);
  EXPECT_TRUE(near->activeSelf());
  EXPECT_NEAR(near->transform().localEulerAngles().y, 70.f, 0.01f);
  EXPECT_FALSE(far->activeSelf());
  EXPECT_TRUE(plain->activeSelf());
  EXPECT_NEAR(plain->transform().localEulerAngles().y, 45.f, 0.01f) << "no turn is no change";
}

TEST(Props, TheMoverFollowsTheInputAxesAlongItsOwnAxes) {
  Engine engine;
  ScriptedInput& input = ScriptedInput::Install();
  Object* object = Object::Create("Mover");
  // Turned so that its own forward differs from the world's; a mover using world axes would travel
  // along z and fail.
  object->transform().SetEulerAngles({0.f, 90.f, 0.f});
  object->AddComponent<MoveAround>()->speed = 2.f;
  input.PressKey(KeyCode::W);
  engine.Advance(1.f, FRAME);
  // Only the second second is measured, so any build-up of the axis after the key press stays out
  // of the result.
  const Vector3 once = object->transform().position();
  engine.Advance(1.f, FRAME);
  const Vector3 moved = object->transform().position() - once;
  EXPECT_NEAR(moved.x, 2.f, 0.05f) << "forward is +x once turned, at 2 m a second with the key held";
  EXPECT_NEAR(moved.z, 0.f, 1e-4f);
}
}  // namespace
