// Explosions' radius and the pooled sounds of what they break.
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "match/GameLibrary.h"
#include "match/GameUtility.h"

namespace {
constexpr float DEBRIS_VOLUME = 0.5f;
constexpr float DEBRIS_RADIUS = 30.f;
constexpr float MIN_DISTANCE_SHARE = 0.1f;

// A random clip of clips[first..last], or none when the list is shorter.
std::shared_ptr<AudioClip> AnyOf(const GameLibrary::Clips& clips, int first, int last) {
  const int index = Random::RangeInclusive(first, last);
  return index < static_cast<int>(clips.size()) ? clips[index] : nullptr;
}
}  // namespace

int GameUtility::GetDamageRadius(DamageType type) {
  switch (type) {
    case DamageType::launcher:
    case DamageType::grenade: return 10;
    case DamageType::shell: return 15;
    case DamageType::vehicleExplosion: return 16;
    default: return 1;
  }
}

bool GameUtility::IsExplosion(DamageType type) {
  return type == DamageType::launcher || type == DamageType::grenade || type == DamageType::shell ||
         type == DamageType::vehicleExplosion;
}

AudioSource* GameUtility::CreateSoundAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume,
                                             float pitch, float radius) {
  GameLibrary* library = GameLibrary::Instance;
  AudioSource* source = library ? library->GetAudioSource() : nullptr;
  if (!source) return nullptr;
  source->clip = std::move(clip);
  source->pitch = pitch;
  source->volume = volume;
  source->minDistance = MIN_DISTANCE_SHARE * radius;
  source->maxDistance = radius;
  source->transform().SetPosition(position);
  return source;
}

void GameUtility::CreateDebrisNoise(MaterialType materialType, Vector3 position) {
  const GameLibrary* library = GameLibrary::Instance;
  if (materialType == MaterialType::none || !library) return;
  std::shared_ptr<AudioClip> clip;
  float pitch = Time::timeScale;
  if (materialType == MaterialType::brick) {
    clip = AnyOf(library->debrisSounds, 0, 3);
    pitch *= Random::Range(0.5f, 0.51f);
  } else if (materialType == MaterialType::wood) {
    clip = AnyOf(library->debrisSounds, 4, 8);
    pitch *= Random::Range(0.7f, 0.71f);
  }
  // Metal takes its source all the same and starts it without a clip.
  if (AudioSource* source = CreateSoundAtPoint(std::move(clip), position, DEBRIS_VOLUME, pitch, DEBRIS_RADIUS))
    source->Play();
}
