/*
 * Finds states and clips in a controller, shares weight among blended motions, and builds
 * controllers step by step. The builder works by position: State adds to the last layer, and
 * Curves, Blend, SpeedParameter, ExitTo and When change that layer's last state, so each must
 * follow the State call it belongs to. Parameters can be added at any point before Build.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

int AnimatorControllerLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorControllerLayer::defaultStateIndex() const {
  if (states.empty()) return -1;
  const int found = defaultState.empty() ? -1 : FindState(defaultState);
  // An unknown or unnamed default falls back to the first state, so -1 comes back only for a layer
  // without states.
  return found >= 0 ? found : 0;
}

BoneCurve::BoneCurve(HumanBodyBones bone, std::vector<BoneKey> keys) : bone(bone), keys_(std::move(keys)) {
  // Reads keys_, since the parameter was moved from. Arc i runs from key i to key i + 1, so n keys
  // give n - 1 arcs and a single key gives none.
  for (size_t i = 1; i < keys_.size(); ++i) arcs_.emplace_back(keys_[i - 1].rotation, keys_[i].rotation);
}

// Returns one weight per point, in the points' order. On a line at most two are non-zero; on a
// plane each point counts by the inverse square of its distance.
std::vector<float> BlendWeights(const std::vector<Vector2>& points, Vector2 input, bool plane) {
  std::vector<float> weights(points.size(), 0.f);
  if (points.empty()) return weights;
  if (!plane) {
    // The nearest point at or below the input and the nearest above it share by distance.
    int below = -1, above = -1;
    for (size_t i = 0; i < points.size(); ++i) {
      const float x = points[i].x;
      // The strict comparison keeps the first of several points with the same x.
      if (x <= input.x && (below < 0 || x > points[below].x)) below = static_cast<int>(i);
      if (x > input.x && (above < 0 || x < points[above].x)) above = static_cast<int>(i);
    }
    if (below < 0 || above < 0) {
      // An input outside the points' range gives the end point full weight instead of
      // extrapolating.
      weights[below < 0 ? above : below] = 1.f;
      return weights;
    }
    // The point above is strictly greater than the input, so the divisor can't be zero. Points 0,
    // 2 and 6 with input 3 give t 0.25 and weights 0, 0.75 and 0.25.
    const float t = (input.x - points[below].x) / (points[above].x - points[below].x);
    weights[below] = 1.f - t;
    weights[above] = t;
    return weights;
  }
  // Compared with a squared distance, so it stands for 0.0001 units. Closer than that, the inverse
  // would blow up or divide by zero.
  constexpr float kOnPoint = 1e-8f;
  float total = 0.f;
  for (size_t i = 0; i < points.size(); ++i) {
    const float d = (points[i] - input).sqrMagnitude();
    if (d < kOnPoint) {
      // Earlier points already have unscaled weights in the list, which must be wiped before this
      // one takes all.
      std::fill(weights.begin(), weights.end(), 0.f);
      weights[i] = 1.f;
      return weights;
    }
    weights[i] = 1.f / d;
    total += weights[i];
  }
  // Scales the sum to 1: distances 1 and 2 give 1 and 0.25, which become 0.8 and 0.2.
  for (float& w : weights) w /= total;
  return weights;
}

std::vector<AnimationClip> AnimatorController::animationClips() const {
  std::vector<AnimationClip> clips;
  // Clips are told apart by name alone, so the first one of a name stands for all others that
  // share it.
  for (const AnimatorControllerLayer& layer : layers)
    for (const AnimatorState& state : layer.states)
      if (std::none_of(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == state.clip.name; }))
        clips.push_back(state.clip);
  return clips;
}

float AnimatorController::GetClipLength(std::string_view stateName) const {
  for (const AnimatorControllerLayer& layer : layers)
    if (const int i = layer.FindState(stateName); i >= 0) return layer.states[i].clip.length;
  return 0.f;
}

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) { controller_.name = std::move(name); }

AnimatorControllerBuilder& AnimatorControllerBuilder::Layer(std::string name, float defaultWeight) {
  // The layer gets no default state name, so the first state added to it becomes its default.
  controller_.layers.push_back({std::move(name), defaultWeight, {}, {}});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, float clipLength, bool loop,
                                                            float speed) {
  // A state needs a layer to live in, so one is made when none was declared.
  if (controller_.layers.empty()) Layer("Base Layer", 1.f);
  AnimatorState state;
  // The clip shares the state's name; it has to be copied before the name is moved below.
  state.clip.name = name;
  state.clip.length = clipLength;
  state.clip.loop = loop;
  state.name = std::move(name);
  state.speed = speed;
  controller_.layers.back().states.push_back(std::move(state));
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Curves(std::vector<BoneCurve> curves) {
  // With no state in the last layer the curves are dropped silently; the other state setters do
  // the same.
  if (AnimatorState* state = LastState()) state->clip.curves = std::move(curves);
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Blend(std::string blendX, std::string blendY,
                                                            std::vector<BlendMotion> motions) {
  if (AnimatorState* state = LastState()) {
    state->blendX = std::move(blendX);
    state->blendY = std::move(blendY);
    state->motions = std::move(motions);
  }
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::SpeedParameter(std::string parameter) {
  if (AnimatorState* state = LastState()) state->speedParameter = std::move(parameter);
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTo(std::string destination, float duration) {
  // Exit time 1 with no conditions: the state leaves after one full pass of its clip.
  if (AnimatorState* state = LastState()) state->transitions.push_back({std::move(destination), {}, 1.f, duration});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string parameter, bool value, std::string destination,
                                                           float duration) {
  using Mode = AnimatorCondition::Mode;
  // Exit time -1 lets the transition start as soon as its condition holds, at whatever point the
  // clip is.
  if (AnimatorState* state = LastState())
    state->transitions.push_back(
        {std::move(destination), {{value ? Mode::If : Mode::IfNot, std::move(parameter), 0.f}}, -1.f, duration});
  return *this;
}

AnimatorState* AnimatorControllerBuilder::LastState() {
  if (controller_.layers.empty() || controller_.layers.back().states.empty()) return nullptr;
  // Points into the states vector, so it is good only until the next state or layer is added.
  return &controller_.layers.back().states.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float defaultValue) {
  controller_.parameters.push_back({std::move(name), AnimatorControllerParameterType::Float, defaultValue, 0, false});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string name, int defaultValue) {
  controller_.parameters.push_back({std::move(name), AnimatorControllerParameterType::Int, 0.f, defaultValue, false});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool defaultValue) {
  controller_.parameters.push_back({std::move(name), AnimatorControllerParameterType::Bool, 0.f, 0, defaultValue});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
  controller_.parameters.push_back({std::move(name), AnimatorControllerParameterType::Trigger, 0.f, 0, false});
  return *this;
}

std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build() const {
  // Copies the controller, so the builder can go on changing its own without touching what was
  // handed out.
  return std::make_shared<const AnimatorController>(controller_);
}
