#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class Transform;

// Which clock advances an animator: the frame's game time, the fixed step, real time,
// or only explicit Update(deltaTime) calls.
enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime, Manual };

// Progress of a layer's cross-fade: 0 at its start, 1 when the next state takes over.
struct AnimatorTransitionInfo {
  float normalizedTime = 0.f;
  float duration = 0.f;
};

// A logical state machine: parameters, layers with weights, and per layer a current state
// and at most one cross-fade to a next state, timed by clip lengths. Beyond what Play and
// CrossFade ask it only follows the states' own transitions. After each advance it poses the humanoid bones
// it was given from their rest poses by the clips' bone curves: each layer in order
// overrides the bones its states move by its weight, and a cross-fade blends its two
// states by its progress. So the model's parts, and the colliders on them, follow the pose
// on every peer, drawn or not.
class Animator : public Component {
 public:
  // Builds the state machine when the animator is enabled; parameters start at their
  // declared defaults and every layer in its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
  // A controller is set and the animator is enabled; disabling it loses its state.
  bool isInitialized() const { return initialized_; }
  // Rebuilds from the controller: defaults, default states, no cross-fades.
  void Rebind();

  float speed = 1.f;
  // While false the state machine runs on but the bones are left where they are (a body that
  // nobody sees or hits); the first update after it is set again writes the whole pose.
  bool writesPose = true;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Parameters not declared by the controller are made on first set.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Nothing consumes triggers here, so one stays set until it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;
  int parameterCount() const { return static_cast<int>(parameters_.size()); }

  int layerCount() const { return static_cast<int>(layers_.size()); }
  std::string GetLayerName(int layer) const;
  // -1 when there is no such layer.
  int GetLayerIndex(std::string_view layerName) const;
  float GetLayerWeight(int layer) const;
  // The base layer keeps weight 1.
  void SetLayerWeight(int layer, float weight);

  // Layer -1 means the first layer that has the state. An unknown state is logged and
  // changes nothing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.f);
  void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = 0.f);
  // The duration is a fraction of the current state's length; the next state starts at
  // normalizedTimeOffset. A cross-fade that interrupts another first lands on that one's
  // next state.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = 0.f);
  void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                            float fixedTimeOffset = 0.f);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // An empty info while the layer is not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(int layer, std::string_view stateName) const;
  // The clip length of the first state of that name; 0 when there is none.
  float GetClipLength(std::string_view stateName) const;

  // Advances every layer by deltaTime x speed seconds.
  void Update(float deltaTime);

  // Humanoid bones, given by the model that carries the animator; a bone's pose at this
  // call is its rest pose.
  void SetBoneTransform(HumanBodyBones bone, Transform* transform);
  Transform* GetBoneTransform(HumanBodyBones bone) const;
  bool isHuman() const;

  static int StringToHash(std::string_view name);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  struct Parameter {
    std::string name;
    AnimatorControllerParameterType type;
    float value = 0.f;
  };
  struct Layer {
    float weight = 0.f;
    int state = -1;
    float time = 0.f;
    int next = -1;
    float nextTime = 0.f;
    float transitionDuration = 0.f;
    float transitionElapsed = 0.f;
  };
  struct Target {
    int layer = -1;
    int state = -1;
  };
  struct BonePose {
    Quaternion rotation = Quaternion::identity;
    Vector3 offset;
    // Moved by what was sampled; an unmoved bone stays at its rest pose.
    bool moved = false;
  };
  using Pose = std::array<BonePose, static_cast<size_t>(HumanBodyBones::LastBone)>;
  struct Rest {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
  };

  void Build();
  Target Resolve(std::string_view stateName, int layer, std::string_view operation) const;
  void Enter(Target target, float normalizedTime);
  // Ends a running cross-fade at once on its next state.
  Layer& Land(int layer);
  void BeginCrossFade(Target target, float seconds, float normalizedOffset);
  const AnimatorState& StateOf(int layer, int state) const;
  float StateDuration(int layer, int state) const;
  AnimatorStateInfo InfoOf(int layer, int state, float time) const;
  void Advance(int layer, int state, float& time, float seconds) const;
  float SpeedOf(const AnimatorState& state) const;
  // The first transition out of the layer's state that may start, started.
  void FollowTransitions(int layer);
  bool Holds(const AnimatorCondition& condition) const;
  // Writes the layers' pose into the bones.
  void ApplyPose();
  Pose StatePose(int layer, int state, float normalizedTime) const;
  Pose LayerPose(int layer) const;
  Parameter* FindParameter(std::string_view name);
  const Parameter* FindParameter(std::string_view name) const;
  void Set(std::string_view name, AnimatorControllerParameterType type, float value);

  std::shared_ptr<const AnimatorController> controller_;
  bool enabledNow_ = false;
  bool initialized_ = false;
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
  std::array<Ref<Transform>, static_cast<size_t>(HumanBodyBones::LastBone)> bones_{};
  std::array<Rest, static_cast<size_t>(HumanBodyBones::LastBone)> rest_{};
  // The controller moves bones at all.
  bool posed_ = false;
};
