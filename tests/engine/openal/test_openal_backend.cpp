// The OpenAL backend on OpenAL Soft's null device, which mixes without a sound card, so the
// sources it sets up can be read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/openal/OpenAlAudioBackend.h"

namespace {
// OpenAL Soft picks its driver once per process, before the first device opens.
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// Checks the backend by asking OpenAL itself for gain, position and state, so a wrong value in the
// real source shows up even when the engine's own records look right. The engine member is built
// before SetUp runs, and each test gets a new engine and backend.
class OpenAlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNullDriver);
    auto made = std::make_unique<OpenAlAudioBackend>();
    backend = made.get();
    ASSERT_TRUE(backend->hasDevice()) << "OpenAL Soft's null driver did not open";
    // The raw pointer was taken before this move, which leaves the audio system as the owner; the
    // fixture only looks through it.
    AudioSystem::Current().SetBackend(std::move(made));
    Object::Create("Listener")->AddComponent<AudioListener>();
  }

  AudioSource& Source(Vector3 position, float spatialBlend) {
    Object* object = Object::Create("Source");
    object->transform().SetPosition(position);
    AudioSource* source = object->AddComponent<AudioSource>();
    // 22050 samples at 22050 Hz on one channel last one second, far longer than the few frames a
    // test runs.
    source->clip = AudioClip::Create("tone", 22050, 1, 22050);
    source->spatialBlend = spatialBlend;
    return *source;
  }
  ALuint PlayingSource() const {
    const auto& voices = AudioSystem::Current().voices();
    // Zero is never the name of an OpenAL source, so it can mean "no voice", and the tests rule it
    // out before they query anything.
    return voices.empty() ? 0 : backend->SourceOf(voices.back().id);
  }
  static float Gain(ALuint source) {
    // A source gain cannot be negative, so -1 left in place gives away a query that wrote nothing.
    ALfloat gain = -1.f;
    alGetSourcef(source, AL_GAIN, &gain);
    return gain;
  }

  Engine engine;
  OpenAlAudioBackend* backend = nullptr;
};

TEST_F(OpenAlBackendTest, APositionalVoiceFallsOffWithDistanceThroughItsMixerGroupAndIsPlacedForOpenAl) {
  AudioSource& source = Source({0.f, 0.f, 10.f}, 1.f);
  source.volume = 0.8f;
  AudioMixer mixer("Mixer");
  auto effects = mixer.AddGroup("SFX");
  effects->volumeDecibels = -20.f;
  source.outputAudioMixerGroup = effects;
  source.Play();
  engine.Frame(1.f / 60.f);
  const ALuint al = PlayingSource();
  ASSERT_NE(al, 0u);
  // Logarithmic roll-off: min distance 1 over distance 10; -20 dB is a tenth.
  EXPECT_NEAR(Gain(al), 0.8f * 0.1f * 0.1f, 1e-4f);
  ALfloat x = 0, y = 0, z = 0;
  alGetSource3f(al, AL_POSITION, &x, &y, &z);
  // The engine's forward is +z and OpenAL's is -z, so a source 10 m ahead must arrive as -10.
  EXPECT_FLOAT_EQ(z, -10.f);
  ALint state = 0;
  alGetSourcei(al, AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PLAYING);
}

TEST_F(OpenAlBackendTest, AFlatVoiceKeepsItsVolumeAtAnyDistanceAndIsPannedRoundTheListener) {
  // With a spatial blend of 0 the 300 m must not count: the roll-off of the test above would leave
  // 1/300 of the volume.
  AudioSource& source = Source({0.f, 0.f, 300.f}, 0.f);
  source.volume = 0.5f;
  source.panStereo = -1.f;
  source.Play();
  engine.Frame(1.f / 60.f);
  const ALuint al = PlayingSource();
  ASSERT_NE(al, 0u);
  EXPECT_FLOAT_EQ(Gain(al), 0.5f);
  ALint relative = AL_FALSE;
  alGetSourcei(al, AL_SOURCE_RELATIVE, &relative);
  // A relative source is placed from the listener, so x = -1 below is its left side wherever the
  // listener stands.
  EXPECT_EQ(relative, AL_TRUE);
  ALfloat x = 0, y = 0, z = 0;
  alGetSource3f(al, AL_POSITION, &x, &y, &z);
  EXPECT_FLOAT_EQ(x, -1.f);
}

TEST_F(OpenAlBackendTest, PausingTheListenerSilencesAndStoppingLetsTheSourceGo) {
  AudioSource& source = Source({0.f, 0.f, 2.f}, 1.f);
  // Looping keeps the clip from running out, so the later states come from the pause and the stop
  // alone.
  source.loop = true;
  source.Play();
  engine.Frame(1.f / 60.f);
  const ALuint al = PlayingSource();
  ASSERT_NE(al, 0u);

  AudioListener::SetPause(true);
  engine.Frame(1.f / 60.f);
  ALint state = 0;
  alGetSourcei(al, AL_SOURCE_STATE, &state);
  // Paused rather than stopped, so the source can go on from the same place once the pause ends.
  EXPECT_EQ(state, AL_PAUSED);
  ALfloat listenerGain = -1.f;
  alGetListenerf(AL_GAIN, &listenerGain);
  EXPECT_EQ(listenerGain, 0.f);

  AudioListener::SetPause(false);
  engine.Frame(1.f / 60.f);
  alGetSourcei(al, AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PLAYING);

  // The id is read while the voice is still listed, because after the stop there may be no last
  // voice to ask.
  const uint64_t voice = AudioSystem::Current().voices().back().id;
  source.Stop();
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(backend->SourceOf(voice), 0u);
  // The backend forgetting the voice is not enough: the OpenAL name itself must be deleted, or
  // stopped sounds would use up sources.
  EXPECT_FALSE(alIsSource(al));
}
}  // namespace
