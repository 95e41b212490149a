#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class Animator;
class CapsuleCollider;
class Collider;
class Material;
class NpcControl;
class Object;
class PlayerControl;
class Renderer;
class Rigidbody;
class Transform;
struct InventoryItem;

// The visible soldier of a player or a bot: the nation's model for its owner's team with
// two cheap boxes as lower detail levels chosen by the camera's distance, hidden in closed
// seats, only a shadow to its own player in first person, the hands painted in the
// uniform, and a helmet that flies off at death. The model's animator, bones, renderers and
// hit colliders (on the "Body" layer) are handed out from here. One of the two owners is set.
class CharacterGraphics : public Component {
 public:
  // The model state machine's death-side flag: the killer lay to the soldier's right.
  static constexpr std::string_view KILLED_FROM_RIGHT = "KilledFromRight";

  Ref<PlayerControl> playerControl;
  // The visibility flag last applied: the model shows only its shadow (the local player) or
  // is hidden (the other copies) while it is set.
  bool characterVisiblity = false;
  Ref<NpcControl> npcControl;

  // The parent the models are made under (template).
  Ref<Object> graphicsParent;
  // Detail level 0, the full model, with its state machine and bones.
  Ref<Object> characterObject;
  Ref<Animator> characterAnimator;
  Ref<Transform> headBone;
  // The spine, which the aim turns.
  Ref<Transform> chestBone;
  // Child 0 of the right hand, where held props hang.
  Ref<Object> gunHolder;
  // The full model's renderers, then LOD1's, then LOD2's.
  std::vector<Ref<Renderer>> renderers;
  // Detail level 1, the nation's box (the template's until the first build), and detail
  // level 2, a plain box in the uniform (template).
  Ref<Object> LOD1;
  Ref<Object> LOD2;
  // The local player's first-person hands (template).
  std::vector<Ref<Renderer>> handsRenderer;
  // The capsules the soldier moves with: the object's own and, on the owner's copy, the
  // frictionless one added at set-up.
  std::vector<Ref<CapsuleCollider>> controllerColliders;
  // The hit boxes of the full model, LOD1 and LOD2.
  std::vector<Ref<Collider>> myColliders;
  Ref<Object> originalHelmet;
  Ref<Rigidbody> helmet;
  // The team the model was built for, and the owner's, copied each frame.
  std::string lastTeam;
  std::string team;
  // The graphics level when the model was built (GraphicsAmount).
  int graphicsAmount = 0;

  // Each frame: the owner's team and the visibility; a new team rebuilds the model.
  void UpdateGraphics();
  void SlowUpdate() { CheckLOD(); }
  // The detail level by the distance to a point ahead of the active camera; none while the
  // owner is dead.
  void CheckLOD();
  // Shows level 0, 1 or 2, the boxes posed by the owner's stance.
  void SetLOD(int level);
  // No full model, or it is not shown.
  bool IsOnLOD() const;
  bool IsAnimInitialized() const;
  // Paints the held item's hand parts (renderers named "KorvSoldier") and the first-person
  // hands in the uniform of the owner's nation.
  void UpdateHandPaint(const InventoryItem* holdingItem);
  // Throws the loose helmet off the head, or puts it back.
  void DropHelmet();
  // A dead owner thrown by a blast or falling flails ("Falling" on the body layer), faded in
  // unless it flails already or another fade runs.
  void FlailDeadBody();
  // A dead owner's body touched something: one that flails, or is still fading into it, lies
  // in its last pose from then on. Whether it landed so.
  bool LandDeadBody();

  Object* GetCharacterObject() const { return characterObject.get(); }
  Animator* GetAnimator() const { return characterAnimator.get(); }
  Transform* GetBoneHead() const { return headBone.get(); }
  Transform* GetBoneChest() const { return chestBone.get(); }
  Object* GetGunHolder() const { return gunHolder.get(); }
  const std::vector<Ref<Renderer>>& GetCharacterRenderer() const { return renderers; }
  const std::vector<Ref<Collider>>& GetColliders() const { return myColliders; }

  // The nation that dresses a team: 0 (GER) for "Red", 1 (UK) for any other.
  static int NationOf(std::string_view team);
  // The point ahead of the camera that detail is measured from: farther through a scope.
  static Vector3 LODReferencePoint(Vector3 cameraPosition, Vector3 cameraForward, float fieldOfView);
  // The detail level at a distance from that point, for a graphics level (GraphicsAmount).
  static int LODLevel(float distance, int graphicsLevel);
  // Where the boxes stand for a stance.
  struct BoxPose {
    Vector3 position;
    Vector3 angles;
    Vector3 scale;
  };
  static BoxPose LODBoxPose(int stance);

  void OnDestroy() override;

 private:
  void PlayerVisibility();
  void BotVisibility(const NpcControl& bot);
  // The bot's hand prop's object, or none.
  Object* BotHandProp() const;
  // Applies `characterVisiblity` to the model, the hands, the held item and the prop.
  void ApplyVisibility(Object* botHandProp);
  void Rebuild();
  void CreateCharacterModel(int nation);
  void MakeLooseHelmet(Renderer& helmetPart);
  bool OwnerDead() const;
  int OwnerStance() const;
  Vector3 OwnerVelocity() const;
  // The uniform material of the owner's nation; none without the asset library's nations.
  std::shared_ptr<Material> Uniform() const;
};
