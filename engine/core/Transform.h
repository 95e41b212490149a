#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// Position, rotation and scale of an object relative to its parent, with the children
// in order. World values are derived from the chain of parents once per change: a change
// marks the transform and everything below it, and the next read recomputes.
class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p) { Assign(localPosition_, p); }
  void SetLocalRotation(const Quaternion& r) { Assign(localRotation_, r.normalized()); }
  void SetLocalScale(const Vector3& s) { Assign(localScale_, s); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { Assign(localRotation_, Quaternion::Euler(e)); }

  Vector3 position() const {
    if (worldStale_) Refresh();
    return worldPosition_;
  }
  Quaternion rotation() const {
    if (worldStale_) Refresh();
    return worldRotation_;
  }
  // Differs from every earlier value whenever the world pose may have changed: this
  // transform or one above it moved, turned, scaled or changed parent.
  uint64_t poseVersion() const { return poseVersion_; }
  // Differs from every earlier value whenever its own place in its parent changed: its local
  // position, rotation or scale, or the parent itself. Zero while it never has.
  uint64_t localVersion() const { return localVersion_; }
  // While set, its world pose changes are noted for the engine's systems that mirror
  // transforms (physics), which take the moved ones instead of visiting every one. A system
  // reads the pose of each transform it takes.
  void SetReportsMoves(bool reports) { reportsMoves_ = reports; }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  // Product of the scales along the chain; exact while no parent is rotated and scaled unevenly.
  Vector3 lossyScale() const {
    if (worldStale_) Refresh();
    return worldScale_;
  }
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& r);
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);

  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  Vector3 forward() const { return rotation() * Vector3::forward; }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
  void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up, u)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  // Rotation only.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  // Rotation and scale.
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulers, bool worldSpace = false);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);

  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeps the world pose by default, as a reparent in the editor does.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A child by name, or a path of names joined by "/".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  void DetachChildren();

 private:
  friend class Object;
  friend class Engine;
  friend class Scene;
  std::vector<Transform*>& Siblings();
  // Exactly equal, where == allows for rounding.
  static bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  static bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
  // Writing the value it already holds moves nothing.
  template <class T>
  void Assign(T& field, const T& value) {
    if (Same(field, value)) return;
    field = value;
    Moved();
    localVersion_ = poseVersion_;
  }
  // Marks this transform and everything below it; a stale transform's children are stale.
  void Moved();
  void Refresh() const;

  Vector3 localPosition_ = Vector3::zero;
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_ = Vector3::one;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable bool worldStale_ = true;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_;
  uint64_t poseVersion_ = 0;
  uint64_t localVersion_ = 0;
  bool reportsMoves_ = false;
  bool moveNoted_ = false;
};
