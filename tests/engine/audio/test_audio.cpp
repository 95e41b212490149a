/*
 * Exercises sound playback without a sound device, through the silent backend's list of plays and
 * the system's list of voices. A source's play call adds a record at once, while its voice then
 * advances frame by frame until the clip ends. Most source tests share a fixture that steps the
 * engine in 0.1 s frames, so clip lengths and pitches are chosen to end on known frames. Rolloff,
 * mixer and clip data are tested as plain calculations, with no engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
constexpr float kFrame = 0.1f;

class AudioTest : public ::testing::Test {
 protected:
  // A mono clip of `seconds` at 1000 Hz.
  static std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    return AudioClip::Create(name, static_cast<int>(std::lround(seconds * 1000)), 1, 1000);
  }
  AudioSource* MakeSource(const std::string& name, Vector3 position = Vector3::zero) {
    Object* object = Object::Create(name);
    object->transform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    // Keeps a clip assigned later from starting by itself, so each test decides when playback
    // begins.
    source->playOnAwake = false;
    return source;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  const std::vector<AudioPlayRecord>& plays() { return AudioSystem::Current().nullBackend()->plays; }
  // Separates a voice that is sounding from one still waiting out its delay; isPlaying is true for
  // both. No voice counts as not started.
  bool MainStarted(AudioSource* source) {
    const AudioVoice* voice = AudioSystem::Current().MainVoice(*source);
    return voice && voice->started;
  }

  // The engine must be built before the constructor body below asks for the current audio system;
  // members are initialised before that body runs.
  Engine engine;
  AudioTest() { AudioSystem::Current().nullBackend()->recordsPlays = true; }
};

// A dedicated server plays its bots' steps and shots for hours: unasked, the silent backend
// keeps none of them.
TEST(SilentAudio, KeepsNoPlaysUnlessAskedToRecord) {
  Engine engine;
  auto* source = Object::Create("Steps")->AddComponent<AudioSource>();
  const auto clip = AudioClip::Create("Step", 100, 1, 1000);
  for (int i = 0; i < 100; ++i) source->PlayOneShot(clip);
  NullAudioBackend& silent = *AudioSystem::Current().nullBackend();
  EXPECT_TRUE(silent.plays.empty());
  silent.recordsPlays = true;
  source->PlayOneShot(clip);
  EXPECT_EQ(silent.plays.size(), 1u);
}

TEST_F(AudioTest, ADelayedPlayIsRecordedForTheTimeItWillBeHeardAndSoundsOnlyFromThen) {
  AudioSource* source = MakeSource("Explosion", {10, 0, 5});
  source->clip = Clip("explosion_far", 0.5f);
  source->spatialBlend = 1.f;
  source->volume = 0.5f;
  source->pitch = 1.02f;
  Step(10);
  ASSERT_NEAR(Time::time, 1.f, 1e-5f);
  // Game time is 1.0 after ten frames, so the record must carry 1.0 + 0.25 = 1.25, the moment of
  // sounding and not of the call.
  source->PlayDelayed(0.25f);

  // The record exists before a single frame has passed since the call.
  ASSERT_EQ(plays().size(), 1u);
  const AudioPlayRecord& play = plays()[0];
  EXPECT_EQ(play.clipName, "explosion_far");
  EXPECT_EQ(play.sourceName, "Explosion");
  EXPECT_EQ(play.position, Vector3(10, 0, 5));
  EXPECT_FLOAT_EQ(play.volume, 0.5f);
  EXPECT_FLOAT_EQ(play.pitch, 1.02f);
  EXPECT_FLOAT_EQ(play.spatialBlend, 1.f);
  EXPECT_NEAR(play.time, 1.25, 1e-5);
  EXPECT_FALSE(play.oneShot);

  EXPECT_TRUE(source->isPlaying());
  Step(2);  // t = 1.2
  EXPECT_FALSE(MainStarted(source));
  EXPECT_TRUE(source->isPlaying());
  Step();  // t = 1.3, the first frame past the delay
  EXPECT_TRUE(MainStarted(source));
  // The frame that starts the voice does not also advance it, so playback begins at exactly zero.
  EXPECT_EQ(source->time(), 0.f);
  Step(4);  // 0.4 s of 0.5 at pitch 1.02
  EXPECT_TRUE(source->isPlaying());
  // Five frames cover 0.5 x 1.02 = 0.51 s of the clip, just past its 0.5 s; four covered only
  // 0.408 s.
  Step();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DelaysRunInGameTimeWhilePlaybackRunsInRealTime) {
  AudioSource* source = MakeSource("Whistle");
  source->clip = Clip("whistle", 0.4f);
  source->pitch = 2.f;
  // Game time now moves 0.05 s per frame while real time moves 0.1 s. If playback followed game
  // time too, the clip would need four frames after starting instead of two.
  Time::timeScale = 0.5f;
  source->PlayDelayed(0.1f);  // two frames of 0.05 s game time
  Step(1);
  EXPECT_FALSE(MainStarted(source));
  Step(1);
  EXPECT_TRUE(MainStarted(source));
  Step(1);  // 0.2 s of the clip: pitch 2 over 0.1 s of real time
  EXPECT_TRUE(source->isPlaying());
  // The second frame brings the clip to 0.4 s, its full length.
  Step(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, AClipEndsAfterItsLengthAtItsPitchUnlessItLoops) {
  struct Case {
    float pitch;
    bool loop;
    int framesStillPlaying;
  };
  // A 1 s clip lasts 1 / pitch seconds: ten frames at pitch 1, five at 2, twenty at 0.5. Each
  // count is one frame short of that, so the next Step must end it; the looping case runs through
  // four whole lengths.
  for (const Case& c : {Case{1.f, false, 9}, Case{2.f, false, 4}, Case{0.5f, false, 19}, Case{1.f, true, 40}}) {
    AudioSource* source = MakeSource("Source");
    source->clip = Clip("tone", 1.f);
    source->pitch = c.pitch;
    source->loop = c.loop;
    source->Play();
    Step(c.framesStillPlaying);
    EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
    Step();
    EXPECT_EQ(source->isPlaying(), c.loop) << "pitch " << c.pitch;
    if (!c.loop) {
      // A finished clip leaves its time at the clip's end and does not rewind to zero.
      EXPECT_FLOAT_EQ(source->time(), 1.f);
    }
    // Destruction takes effect at the end of a frame, so the extra Step clears this source away
    // before the next case.
    Object::Destroy(&source->gameObject());
    Step();
  }
}

TEST_F(AudioTest, PauseHoldsTheClipWhereItIsAndTheListenersPauseHoldsEverything) {
  AudioSource* source = MakeSource("Music");
  source->clip = Clip("music", 1.f);
  source->Play();
  Step(3);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Step(20);
  source->UnPause();
  // Twenty frames, or 2 s, went by while paused, longer than the whole clip, yet the position is
  // still the three frames played before.
  EXPECT_NEAR(source->time(), 0.3f, 1e-5f);
  // The listener's pause holds the voice without the source itself being paused, and releasing it
  // lets playback go on from the same place.
  AudioListener::SetPause(true);
  Step(20);
  EXPECT_NEAR(source->time(), 0.3f, 1e-5f);
  AudioListener::SetPause(false);
  Step(2);
  EXPECT_NEAR(source->time(), 0.5f, 1e-5f);
  // Seeking to 0.9 leaves one 0.1 s frame of the 1 s clip.
  source->SetTime(0.9f);
  Step(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsSoundOverTheMainClipAndStopWithTheSource) {
  AudioSource* source = MakeSource("Footsteps", {1, 2, 3});
  source->clip = Clip("loop", 1.f);
  source->loop = true;
  source->volume = 0.8f;
  source->Play();
  source->PlayOneShot(Clip("step", 0.2f), 0.5f);
  ASSERT_EQ(plays().size(), 2u);
  EXPECT_TRUE(plays()[1].oneShot);
  // A one-shot's own scale multiplies the source's volume: 0.5 x 0.8 = 0.4.
  EXPECT_FLOAT_EQ(plays()[1].volume, 0.4f);
  EXPECT_TRUE(plays()[0].loop);
  EXPECT_EQ(AudioSystem::Current().voices().size(), 2u);
  // Two frames use up the 0.2 s step, so its voice is dropped and only the looping main clip is
  // left.
  Step(2);
  EXPECT_EQ(AudioSystem::Current().voices().size(), 1u);
  source->PlayOneShot(Clip("step", 0.2f));
  // Stop ends the one-shot along with the loop, leaving no voice behind.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(AudioSystem::Current().voices().empty());

  std::vector<std::string> warnings;
  const int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Warning) warnings.push_back(line);
  });
  // A null clip and a Play on a disabled source are each refused with one warning and no record,
  // so the plays stay at three: the loop and two steps.
  source->PlayOneShot(nullptr);
  source->SetEnabled(false);
  source->Play();
  Log::RemoveListener(listener);
  EXPECT_EQ(plays().size(), 3u);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenTheSourceIsEnabled) {
  Object* object = Object::Create("Ambience");
  // Made inactive before the component is added, so that the clip can be set before the source is
  // first enabled. Activating the object then starts it, and deactivating stops it.
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->clip = Clip("wind", 1.f);
  EXPECT_TRUE(plays().empty());
  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  object->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayClipAtPointPlaysAPositionalSoundAndRemovesItsObjectAfterTheClip) {
  AudioSource::PlayClipAtPoint(Clip("winSound", 0.3f), {4, 5, 6}, 0.7f);
  ASSERT_EQ(plays().size(), 1u);
  EXPECT_EQ(plays()[0].position, Vector3(4, 5, 6));
  EXPECT_FLOAT_EQ(plays()[0].spatialBlend, 1.f);
  EXPECT_FLOAT_EQ(plays()[0].volume, 0.7f);
  EXPECT_NE(Object::Find("One shot audio"), nullptr);
  // Three frames cover the 0.3 s clip; the temporary object must be gone by the end of the third.
  Step(3);
  EXPECT_EQ(Object::Find("One shot audio"), nullptr);
}

TEST(AudioRolloffTest, GainFallsWithDistanceByTheRolloffMode) {
  struct Case {
    AudioRolloffMode mode;
    float distance;
    float gain;
  };
  const std::vector<Vector2> curve = {{0.f, 1.f}, {0.5f, 0.2f}, {1.f, 0.f}};
  // With a minimum of 1 and a maximum of 30, linear at 15.5 gives (30 - 15.5) / 29 = 0.5.
  // Logarithmic is minimum over distance, 1 / 4 = 0.25, and holds at 1 / 30 beyond the maximum.
  // Custom reads the curve at distance / 30: 7.5 gives 0.25, halfway from 1 to 0.2, so 0.6.
  for (const Case& c : {Case{AudioRolloffMode::Linear, 0.5f, 1.f}, Case{AudioRolloffMode::Linear, 15.5f, 0.5f},
                        Case{AudioRolloffMode::Linear, 30.f, 0.f}, Case{AudioRolloffMode::Linear, 50.f, 0.f},
                        Case{AudioRolloffMode::Logarithmic, 1.f, 1.f}, Case{AudioRolloffMode::Logarithmic, 4.f, 0.25f},
                        Case{AudioRolloffMode::Logarithmic, 60.f, 1.f / 30.f},
                        Case{AudioRolloffMode::Custom, 7.5f, 0.6f}, Case{AudioRolloffMode::Custom, 45.f, 0.f}})
    EXPECT_NEAR(AudioRolloffGain(c.mode, c.distance, 1.f, 30.f, curve), c.gain, 1e-5f) << c.distance;
  // The blend mixes unattenuated sound with the distance gain: 0.75 x 1 + 0.25 x 0 = 0.75.
  EXPECT_FLOAT_EQ(AudioSpatialGain(0.25f, 0.f), 0.75f);
}

TEST(AudioMixerTest, ExposedParametersDriveTheirGroupsAndReadBack) {
  AudioMixer mixer("Main");
  auto sfx = mixer.AddGroup("SFX");
  auto explosives = mixer.AddGroup("Explosives", sfx);
  mixer.AddGroup("Music");
  mixer.ExposeParameter("SFXVol", sfx, AudioMixer::Target::Volume, 0.f);
  mixer.ExposeParameter("SimpleLowpass", mixer.master(), AudioMixer::Target::LowpassCutoff, 22000.f);

  EXPECT_EQ(explosives->path(), "Master/SFX/Explosives");
  ASSERT_EQ(mixer.FindMatchingGroups("Explosives").size(), 1u);
  EXPECT_EQ(mixer.FindMatchingGroups("Explosives")[0], explosives);
  // Matching looks at the whole path, and each of the four groups has Master in its path.
  EXPECT_EQ(mixer.FindMatchingGroups("Master").size(), 4u);

  // The parameter is in decibels: 20 x ln 0.5 = -13.8629, which as a linear gain is 10^(-13.8629 /
  // 20), about 0.203. It is set on SFX and read on the child group, so the parent's volume must
  // carry down.
  EXPECT_TRUE(mixer.SetFloat("SFXVol", 20.f * std::log(0.5f)));
  float value = 0.f;
  EXPECT_TRUE(mixer.GetFloat("SFXVol", value));
  EXPECT_NEAR(value, -13.8629f, 1e-3f);
  EXPECT_NEAR(explosives->EffectiveVolume(), std::pow(10.f, -13.8629f / 20.f), 1e-5f);
  EXPECT_TRUE(mixer.SetFloat("SimpleLowpass", 200.f));
  EXPECT_FLOAT_EQ(explosives->EffectiveLowpassCutoff(), 200.f);
  // Clearing gives the parameter back the value it was exposed with, 22000.
  EXPECT_TRUE(mixer.ClearFloat("SimpleLowpass"));
  EXPECT_FLOAT_EQ(explosives->EffectiveLowpassCutoff(), 22000.f);
  EXPECT_FALSE(mixer.SetFloat("GameVol", 0.f));
  EXPECT_FALSE(mixer.GetFloat("GameVol", value));
}

TEST(AudioClipTest, AClipKnowsItsLengthAndRefusesDataOutsideIt) {
  // One value too many for whole stereo frames: the odd one is dropped, leaving 22050 samples per
  // channel, or 0.5 s at 44100 Hz.
  auto clip = AudioClip::Create("stereo", std::vector<float>(2 * 22050 + 1, 0.25f), 2, 44100);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 22050);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  std::vector<float> block(4, 1.f);
  // Offsets count frames, not floats. Four floats are two stereo frames, so they fit at 22048 and
  // would run one frame past the end at 22049.
  EXPECT_TRUE(clip->SetData(block, 22048));
  EXPECT_FALSE(clip->SetData(block, 22049));
  // Only the accepted write raises the revision.
  EXPECT_EQ(clip->revision(), 1u);
  std::vector<float> out(2);
  EXPECT_TRUE(clip->GetData(out, 22049));
  EXPECT_EQ(out, (std::vector<float>{1.f, 1.f}));
  EXPECT_EQ(AudioClip::Create("bad", 10, 0, 44100), nullptr);
}
// A sound that nothing plays costs nothing: its samples are made once, when first read.
TEST(AudioClipTest, AClipMadeOnUseKnowsItsLengthAndMakesItsSamplesOnceWhenFirstRead) {
  int made = 0;
  // The generator returns two samples for a clip declared as four, so the length must come from
  // the declaration and the missing samples read as silence.
  auto clip = AudioClip::CreateMadeOnUse("tone", 4, 1, 44100, [&] {
    ++made;
    return std::vector<float>{0.5f, 0.25f};
  });
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 4);
  EXPECT_FLOAT_EQ(clip->length(), 4.f / 44100.f);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(clip->data(), (std::vector<float>{0.5f, 0.25f, 0.f, 0.f})) << "padded to its length";
  std::vector<float> out(1);
  EXPECT_TRUE(clip->GetData(out, 1));
  EXPECT_EQ(out.front(), 0.25f);
  EXPECT_EQ(made, 1);
}
}  // namespace
