/*
 * Breaks the sides of a placed object when damage lands near them, throws debris and later mends
 * what may mend. Start records the resting pose of the debris; DamageAtPoint lowers health, sets
 * the timers and raises mending_; SlowUpdate counts the timers down by TICK a call until no side
 * needs it.
 */
#include "world/Destructable.h"

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "world/KorvEditorCommands.h"

namespace {
// The first piece speaks for its whole list, so the pieces of a list must be switched together; an
// empty list or a lost first piece counts as hidden.
bool Shown(const std::vector<Ref<Object>>& pieces) { return !pieces.empty() && pieces[0] && pieces[0]->activeSelf(); }

void ShowAll(const std::vector<Ref<Object>>& pieces, bool shown) {
  for (const Ref<Object>& piece : pieces)
    if (Object* object = piece.get()) object->SetActive(shown);
}

// Debris is thrown only where someone may see it.
bool NearTheCamera(const Vector3& position) {
  const GameManager* match = GameManager::Instance;
  const Camera* camera = match ? match->activeCamera.get() : nullptr;
  return camera && Vector3::Distance(position, camera->transform().position()) < Destructable::DESTRUCTION_CULL_DIST;
}
}  // namespace

void Destructable::Start() {
  for (DestructiveSide& side : destructiveSides) {
    if (side.impactObjects.empty()) continue;
    side.initialPos.clear();
    side.initialRot.clear();
    side.initialScl.clear();
    for (const Ref<Object>& piece : side.impactObjects) {
      // A missing piece still gets an entry, which keeps the three pose lists in step with the
      // indices of impactObjects.
      const Transform* at = piece ? &piece->transform() : nullptr;
      side.initialPos.push_back(at ? at->localPosition() : Vector3::zero);
      side.initialRot.push_back(at ? at->localEulerAngles() : Vector3::zero);
      side.initialScl.push_back(at ? at->localScale() : Vector3::one);
    }
  }
}

void Destructable::UpdatePieces(const DestructiveSide& side) {
  ShowAll(side.originalObjects, side.health > 0);
  ShowAll(side.damagedObjects, side.health <= 0);
}

void Destructable::DamageAtPoint(Vector3 point, float radius, int damage, bool exploded) {
  for (DestructiveSide& side : destructiveSides) {
    const Collider* centre = side.representive.get();
    if (!Shown(side.originalObjects) || !centre) continue;
    // Written as a negation so that a NaN distance is skipped as well.
    if (!(Vector3::Distance(centre->transform().position(), point) < radius)) continue;
    side.regenTimer = REPAIR_TIME;
    side.resetTimer = FADE_TIME;
    side.health -= damage;
    mending_ = true;
    if (exploded) side.canRegen = false;
    if (side.health <= 0 && !side.impactObjects.empty() && !Shown(side.impactObjects) &&
        NearTheCamera(transform().position())) {
      ShowAll(side.impactObjects, true);
      GameUtility::CreateDebrisNoise(side.materialType, centre->transform().position());
    }
    UpdatePieces(side);
  }
}

void Destructable::SlowUpdate() {
  if (!mending_ || KorvEditor::Instance) return;
  mending_ = false;
  for (DestructiveSide& side : destructiveSides) {
    if (Shown(side.impactObjects)) {
      side.resetTimer -= TICK;
      // Full size until 0.6 s remain; with 0.3 s left t is 0.5 and the piece has half its size.
      const float t = 1.f - Mathf::Clamp01(side.resetTimer / SHRINK_TIME);
      const bool gone = side.resetTimer < 0.f;
      for (size_t i = 0; i < side.impactObjects.size(); ++i) {
        Object* piece = side.impactObjects[i].get();
        if (!piece) continue;
        const bool recorded = i < side.initialScl.size();
        Transform& at = piece->transform();
        if (recorded) at.SetLocalScale(side.initialScl[i] * (1.f - t));
        if (!gone) continue;
        piece->SetActive(false);
        if (!recorded) continue;
        // The pose is put back once the piece is hidden, so the next break starts from the
        // recorded place and not from where it fell.
        at.SetLocalPosition(side.initialPos[i]);
        at.SetLocalEulerAngles(side.initialRot[i]);
        at.SetLocalScale(side.initialScl[i]);
      }
    }
    // Only a broken side mends; one worn down to 40 stays at 40.
    if (side.canRegen && side.health < 1) {
      side.regenTimer -= TICK;
      if (side.regenTimer < 0.f) {
        side.health = 100;
        UpdatePieces(side);
      }
    }
    // A side that may not regenerate drops out once its debris is gone, which lets the tick go
    // idle.
    mending_ = mending_ || Shown(side.impactObjects) || (side.canRegen && side.health < 1);
  }
}
