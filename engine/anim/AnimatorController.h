#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A clip as the state machine knows it: its name and length. The poses themselves are
// the drawing backend's business.
struct AnimationClip {
  std::string name;
  float length = 1.f;
  bool loop = false;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.f;
};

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
  AnimatorControllerBuilder& Float(std::string name, float defaultValue = 0.f);
  AnimatorControllerBuilder& Int(std::string name, int defaultValue = 0);
  AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
  AnimatorControllerBuilder& Trigger(std::string name);
  std::shared_ptr<const AnimatorController> Build() const;

 private:
  AnimatorController controller_;
};
