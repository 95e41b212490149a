#pragma once
#include <vector>

#include "engine/core/Vector2.h"

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// How loud a positional source is heard at `distance`, 0..1: full within minDistance; then
// logarithmic falls as minDistance / distance and stays at its maxDistance level beyond it,
// linear falls to silence at maxDistance, and custom follows `curve` (points of distance /
// maxDistance against gain, straight between points, held past the ends; empty is full).
float AudioRolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance,
                       const std::vector<Vector2>& curve = {});

// The gain of a source that is `spatialBlend` positional (0 flat, 1 fully positional).
float AudioSpatialGain(float spatialBlend, float rolloffGain);
