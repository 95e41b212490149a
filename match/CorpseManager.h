#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

class Material;
class Mesh;
class RandomSource;

// The bodies left on the ground: no scene objects, only a short list of transforms drawn as
// one instanced draw a frame. How many it keeps depends on the graphics level read when the
// manager starts; the oldest go first when the list is full, and craters clear the bodies
// inside them.
class CorpseManager : public Component {
 public:
  static inline thread_local CorpseManager* Instance = nullptr;
  static constexpr float CORPSE_SCALE = 100.f;
  static constexpr float MIN_MARK_RADIUS = 1.5f;
  static constexpr float MAX_MARK_RADIUS = 4.f;

  std::shared_ptr<Mesh> corpseMesh;
  std::shared_ptr<Material> corpseMaterial;
  // Oldest first.
  std::vector<Matrix4x4> corpseMatrix;
  // GraphicsAmount.
  int graphicsAmount = static_cast<int>(GraphicsAmount::medium);

  // The most corpses a graphics level keeps (none at `low`), and how many of the oldest
  // go when the list holds that many.
  static size_t MostKept(GraphicsAmount level);
  static size_t DroppedWhenFull(GraphicsAmount level);
  // A body on its back or its front, turned any way about the vertical, a little tilted.
  static Quaternion CorpseRotation(RandomSource& random);

  // Adds one corpse and marks the terrain under it.
  void AddCorpse(Vector3 _pos, Quaternion _rot);
  // Removes every corpse strictly within the radius of the point.
  void RemoveCorpses(Vector3 _hitPoint, float _radius);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
