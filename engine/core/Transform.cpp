/*
 * Keeps an object's place in the tree and converts between local and world space. The local values
 * are the source; the world values are a cache that Moved marks stale down the tree and Refresh
 * rebuilds. World setters convert into the parent's space and hand on to the local setters, while
 * point and vector conversions walk up the parents without the cache. SetParent keeps the child
 * lists, the engine's roots and the activity state in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"

namespace {
// Shared by every transform of the thread, so that a version is never handed out twice.
thread_local uint64_t lastPoseVersion = 0;
}  // namespace

void Transform::Moved() {
  poseVersion_ = ++lastPoseVersion;
  if (reportsMoves_ && !moveNoted_) {
    moveNoted_ = true;
    Engine::Current().NoteMoved(*this);
  }
  // The walk ends at a transform already stale, so moves in a row with no Refresh between them
  // walk the subtree once.
  if (worldStale_) return;
  worldStale_ = true;
  for (Transform* child : children_) child->Moved();
}

void Transform::Refresh() const {
  if (parent_) {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    worldRotation_ = parent_->rotation() * localRotation_;
    // A product by component cannot express the skew of a turned child under an uneven scale, so
    // the position above goes through TransformPoint, which applies each parent in full.
    worldScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldStale_ = false;
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quaternion& r) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  SetPosition(p);
  SetRotation(r);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Scales, turns, then shifts, and passes the result up. With scale 2 and position 10 along x, a
// point at 1 becomes 2, then 12.
Vector3 Transform::TransformPoint(const Vector3& p) const {
  const Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

namespace {
// A scale of 0 has no inverse; giving 0 keeps infinities and NaN from a division by zero out of
// the result.
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
  auto div = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

// Undoes TransformPoint in reverse order, outermost parent first: 12 less 10 is 2, divided by 2 is
// 1.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  const Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
  return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulers, bool worldSpace) {
  const Quaternion turn = Quaternion::Euler(eulers);
  // A turn on the left is about the world's axes, one on the right about the object's own.
  if (worldSpace)
    SetRotation(turn * rotation());
  else
    SetLocalRotation(localRotation_ * turn);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  // Turns the offset from the point, then the object itself by the same turn. Half a turn about y
  // takes an offset of (1, 0, 0) to (-1, 0, 0).
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 direction = target - position();
  // A target at the object's own position gives no direction, so the rotation stays.
  if (direction.sqrMagnitude() > 0.f) SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

std::vector<Transform*>& Transform::Siblings() {
  // Shared by all roots of the thread, so callers must leave it empty.
  static thread_local std::vector<Transform*> none;
  return parent_ ? parent_->children_ : none;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so it also stops a transform from becoming its own
  // parent.
  for (Transform* t = newParent; t; t = t->parent_)
    if (t == this) return;  // a parent may not become its own descendant
  // The world pose and the activity must be read before the tree changes, since both can depend on
  // the old parent.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  Object& self = gameObject();
  const bool wasActive = self.activeInHierarchy();
  Engine& engine = Engine::Current();

  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    engine.RemoveRoot(&self);
  }
  parent_ = newParent;
  Moved();
  // Takes the version Moved has just handed out, so it must follow that call.
  localVersion_ = poseVersion_;
  if (parent_) {
    parent_->children_.push_back(this);
    self.scene_ = parent_->gameObject().scene_;
  } else {
    engine.AddRoot(&self, self.scene_ ? self.scene_ : &engine.activeScene());
  }
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one;
    // World scale 6 under a parent of scale 2 gives a local scale of 3.
    SetLocalScale(SafeDivide(worldScale, parentScale));
  }
  const bool nowActive = self.activeInHierarchy();
  // Told last, when the parent, lists and pose are in place.
  if (wasActive != nowActive) engine.OnActivityChanged(self, nowActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    const Scene* scene = gameObject().scene();
    if (!scene) return 0;
    const auto& roots = scene->rootObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
  }
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto move = [&](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the index counts places without the item: moving A to 2 in A, B,
    // C leaves B, C and gives B, C, A.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
  };
  if (parent_) {
    move(parent_->children_, this);
  } else if (Scene* scene = gameObject().scene()) {
    move(scene->roots_, &gameObject());
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Each part takes the first direct child of that name and does not go back to try a later
// namesake. An empty path splits into one empty part, so it looks for a child with an empty name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  for (const std::string& part : StringUtil::Split(path, '/')) {
    const Transform* next = nullptr;
    for (Transform* child : current->children_)
      if (child->gameObject().name == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

// Starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::DetachChildren() {
  // A copy, because SetParent erases each child from children_ during the loop.
  const std::vector<Transform*> children = children_;
  for (Transform* child : children) child->SetParent(nullptr);
}
