#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "match/SharedTypes.h"

// A breakable placed object: walls and houses whose sides break under blasts and tanks.
// The map lists the ones it places (up to a modest scale) so that craters can find them.
class Destructable : public Component {
 public:
  // Debris shows only this close to the camera, in metres.
  static constexpr float DESTRUCTION_CULL_DIST = 60.f;
  // Seconds from the last hit to a repair.
  static constexpr float REPAIR_TIME = 30.f;
  // Seconds that debris stays.
  static constexpr float FADE_TIME = 6.f;

  // One breakable part, laid out by the object's template.
  struct DestructiveSide {
    bool canRegen = true;
    float regenTimer = 0.f;
    float resetTimer = 0.f;
    int health = 100;
    MaterialType materialType = MaterialType::none;
    // Its position is the side's centre for damage tests.
    Ref<Collider> representive;
    std::vector<Ref<Object>> originalObjects;
    std::vector<Ref<Object>> damagedObjects;
    std::vector<Ref<Object>> impactObjects;
    std::vector<Vector3> initialPos;
    std::vector<Vector3> initialRot;
    std::vector<Vector3> initialScl;
  };

  // Debris shrinks away over this last part of its time, in seconds.
  static constexpr float SHRINK_TIME = 0.6f;
  // The match controller's fast tick, in seconds.
  static constexpr float TICK = 0.1f;

  std::vector<DestructiveSide> destructiveSides;

  // Damages every standing side whose centre lies closer than the radius. A side at 0 health
  // breaks; an explosion keeps it from ever standing again. Near the camera it throws debris.
  void DamageAtPoint(Vector3 point, float radius, int damage, bool exploded);
  // The fast tick: debris shrinks and goes, broken sides stand again 30 s after the last hit.
  void SlowUpdate();

  void Start() override;

 private:
  static void UpdatePieces(const DestructiveSide& side);

  // A side was hit since the fast tick last found nothing to shrink or mend; until then the
  // tick costs nothing.
  bool mending_ = false;
};
