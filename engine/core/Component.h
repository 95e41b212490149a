#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Object;
class Transform;
class Collider;
struct Collision;

// A behaviour on a scene object. Override what is needed; the engine calls:
// Awake once when the object is first active, OnEnable/OnDisable as it gains and loses
// activity, Start once before the first Update, then FixedUpdate (each 0.02 s step),
// Update and LateUpdate every frame, and OnDestroy at the end of the frame it is destroyed.
class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& gameObject() const { return *object_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines are owned by this component: they stop when it is destroyed or its object
  // becomes inactive (disabling the component alone leaves them running).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed calls, named so that they can be cancelled or tested for.
  void Invoke(std::string_view name, std::function<void()> call, float delay);
  void InvokeRepeating(std::string_view name, std::function<void()> call, float delay, float rate);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  std::weak_ptr<LifeToken> lifeToken() const { return life_; }

  // The frame's phases. Their empty defaults tell the engine to stop calling them for this
  // component, so only components that do something each frame are visited.
  enum Phase : uint8_t { kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase, kPhaseCount };

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { idlePhases_ |= 1u << kFixedUpdatePhase; }
  virtual void Update() { idlePhases_ |= 1u << kUpdatePhase; }
  virtual void LateUpdate() { idlePhases_ |= 1u << kLateUpdatePhase; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 protected:
  Component() = default;

 private:
  friend class Object;
  friend class Engine;
  struct NamedInvoke {
    std::string name;
    RoutineHandle handle;
  };

  Object* object_ = nullptr;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  // Where the engine lists this component for each phase.
  std::array<size_t, kPhaseCount> phaseSlots_{SIZE_MAX, SIZE_MAX, SIZE_MAX};
  uint8_t idlePhases_ = 0;
  std::vector<NamedInvoke> invokes_;
};
