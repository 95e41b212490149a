#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Quaternion.h"
#include "engine/core/QuaternionArc.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// One key of a bone over a clip: at `time` (0 the clip's start, 1 its end) the bone is
// turned by `euler` (degrees) and moved by `offset` from its rest pose in its parent. The
// turn is made once here rather than at every sample of every animator.
struct BoneKey {
  BoneKey() = default;
  BoneKey(float time, Vector3 euler, Vector3 offset)
      : time(time), rotation(Quaternion::Euler(euler)), offset(offset) {}
  float time = 0.f;
  Quaternion rotation = Quaternion::identity;
  Vector3 offset;
};

// A bone's keys in time order, eased between them the short way round.
struct BoneCurve {
  BoneCurve() = default;
  BoneCurve(HumanBodyBones bone, std::vector<BoneKey> keys);
  HumanBodyBones bone = HumanBodyBones::Hips;
  const std::vector<BoneKey>& keys() const { return keys_; }
  // From key i to key i + 1, made with the curve.
  const QuaternionArc& arc(size_t i) const { return arcs_[i]; }

 private:
  std::vector<BoneKey> keys_;
  std::vector<QuaternionArc> arcs_;
};

// A clip as the state machine knows it: its name, its length and the bones it moves. A
// bone it has no curve for is left to the layers below.
struct AnimationClip {
  std::string name;
  float length = 1.f;
  bool loop = false;
  std::vector<BoneCurve> curves;
};

// One pose of a blended state, placed at a point of its parameters' space.
struct BlendMotion {
  Vector2 position;
  std::vector<BoneCurve> curves;
};

// What lets a transition start: a parameter that is set (If) or not (IfNot), or above
// (Greater) or below (Less) a threshold.
struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less };
  Mode mode = Mode::If;
  std::string parameter;
  float threshold = 0.f;
};

// A way out of a state that the animator takes by itself, to a state of the same layer:
// once every condition holds and, with an exit time, once the state has played that far
// (normalised); it cross-fades for `duration` seconds. The first that may start does.
struct AnimatorTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  // Negative: no exit time.
  float exitTime = -1.f;
  float duration = 0.1f;
};

struct AnimatorState {
  std::string name;
  // Its length and, unless the state blends motions, its pose.
  AnimationClip clip;
  float speed = 1.f;
  // A float parameter that multiplies the speed; empty for none.
  std::string speedParameter;
  // With motions, the pose blends them by the float parameter blendX (a line) or by
  // blendX and blendY (a plane), all played at the state's time.
  std::string blendX;
  std::string blendY;
  std::vector<BlendMotion> motions;
  std::vector<AnimatorTransition> transitions;
};

// The share of each point in a blend at `input`: along x only between the neighbours on
// the line (without a y parameter), else by inverse squared distance over the plane. A
// point that `input` lies on takes it all. The shares add up to 1.
std::vector<float> BlendWeights(const std::vector<Vector2>& points, Vector2 input, bool plane);

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorControllerLayer {
  std::string name;
  // The base layer always weighs 1, whatever is asked.
  float defaultWeight = 0.f;
  std::vector<AnimatorState> states;
  // Empty starts the layer in its first state.
  std::string defaultState;

  int FindState(std::string_view stateName) const;
  int defaultStateIndex() const;
};

// What content declares for a model: its layers, their states with clip lengths, and the
// parameters it reacts to. Shared read-only by every animator that plays it.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorControllerLayer> layers;
  std::vector<AnimatorControllerParameter> parameters;

  // Every clip of every state, in declaration order, each name once.
  std::vector<AnimationClip> animationClips() const;
  // The clip length of the first state of that name in any layer; 0 when there is none.
  float GetClipLength(std::string_view stateName) const;
};

// Fluent helpers for content: controller.Layer("Base").State("Idle", 1.2f, true)...
class AnimatorControllerBuilder {
 public:
  explicit AnimatorControllerBuilder(std::string name);
  AnimatorControllerBuilder& Layer(std::string name, float defaultWeight = 0.f);
  AnimatorControllerBuilder& State(std::string name, float clipLength, bool loop = false, float speed = 1.f);
  // The last state's pose, its blended motions and the parameter that scales its speed.
  AnimatorControllerBuilder& Curves(std::vector<BoneCurve> curves);
  AnimatorControllerBuilder& Blend(std::string blendX, std::string blendY, std::vector<BlendMotion> motions);
  AnimatorControllerBuilder& SpeedParameter(std::string parameter);
  // A transition of the last state: to `destination` once it has played through, or while
  // the bool parameter has the value.
  AnimatorControllerBuilder& ExitTo(std::string destination, float duration = 0.1f);
  AnimatorControllerBuilder& When(std::string parameter, bool value, std::string destination, float duration = 0.1f);
  AnimatorControllerBuilder& Float(std::string name, float defaultValue = 0.f);
  AnimatorControllerBuilder& Int(std::string name, int defaultValue = 0);
  AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
  AnimatorControllerBuilder& Trigger(std::string name);
  std::shared_ptr<const AnimatorController> Build() const;

 private:
  AnimatorState* LastState();
  AnimatorController controller_;
};
