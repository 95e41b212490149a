/*
 * Passes the master volume and pause switch through to the current peer's AudioSystem, and keeps
 * the listener registered there while it is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Mathf.h"

float AudioListener::volume() { return AudioSystem::Current().listenerVolume; }
void AudioListener::SetVolume(float volume) { AudioSystem::Current().listenerVolume = Mathf::Clamp01(volume); }
bool AudioListener::pause() { return AudioSystem::Current().paused; }
void AudioListener::SetPause(bool paused) { AudioSystem::Current().paused = paused; }

void AudioListener::OnEnable() { AudioSystem::Current().AddListener(*this); }

void AudioListener::OnDisable() {
  // Find creates nothing, so disabling a listener does not bring up an audio system.
  if (AudioSystem* audio = AudioSystem::Find()) audio->RemoveListener(*this);
}
