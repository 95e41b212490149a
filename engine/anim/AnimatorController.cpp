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
  return found >= 0 ? found : 0;
}

std::vector<AnimationClip> AnimatorController::animationClips() const {
  std::vector<AnimationClip> clips;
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
  controller_.layers.push_back({std::move(name), defaultWeight, {}, {}});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, float clipLength, bool loop,
                                                            float speed) {
  if (controller_.layers.empty()) Layer("Base Layer", 1.f);
  AnimationClip clip{name, clipLength, loop};
  controller_.layers.back().states.push_back({std::move(name), std::move(clip), speed});
  return *this;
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
  return std::make_shared<const AnimatorController>(controller_);
}
