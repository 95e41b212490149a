#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Transform;

// The world singleton of the loaded map: its objects, team bases, flags and play bounds.
class MapManager : public Component {
 public:
  static inline thread_local MapManager* Instance = nullptr;

  // The team bases: 0 the "Red" (GER) base, 1 the "Blue" (UK) base.
  std::vector<Ref<Transform>> spawnPoints;

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};
