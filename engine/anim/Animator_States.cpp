/*
 * Starts states by name and reports what each layer plays. Resolve turns a name into a layer and a
 * state index; then Enter switches at once, or BeginCrossFade sets a next state beside the current
 * one. Both write the layer's record, where a next of -1 means no fade, and the info getters read
 * that same record. A request that does not resolve leaves the layers as they were.
 */
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

// A negative layer searches all layers from 0 up and takes the first that has the state. Before
// initialization the request is dropped without a warning.
Animator::Target Animator::Resolve(std::string_view stateName, int layer, std::string_view operation) const {
  if (!initialized_) return {};
  if (layer >= layerCount()) {
    Log::Warning("[Animator] " + std::string(operation) + ": layer " + std::to_string(layer) + " does not exist on " +
                 name());
    return {};
  }
  const int first = layer < 0 ? 0 : layer;
  const int last = layer < 0 ? layerCount() - 1 : layer;
  for (int i = first; i <= last; ++i)
    if (const int state = controller_->layers[i].FindState(stateName); state >= 0) return {i, state};
  Log::Warning("[Animator] " + std::string(operation) + ": state \"" + std::string(stateName) + "\" not found on " +
               name());
  return {};
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  const Target target = Resolve(stateName, layer, "Play");
  if (target.state >= 0) Enter(target, normalizedTime);
}

void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
  const Target target = Resolve(stateName, layer, "PlayInFixedTime");
  if (target.state < 0) return;
  const float duration = StateDuration(target.layer, target.state);
  // Turns seconds into passes: 0.5 s into a state of 2 s enters at 0.25. A state without a
  // duration starts at 0.
  Enter(target, duration > 0.f ? fixedTime / duration : 0.f);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  const Target target = Resolve(stateName, layer, "CrossFade");
  if (target.state < 0) return;
  // Landing comes first because it can change l.state, whose duration scales the fade: 0.25 of a 2
  // s state fades for 0.5 s. With no current state the result is 0 seconds, which enters the
  // target at once.
  Layer& l = Land(target.layer);
  const float seconds = l.state >= 0 ? normalizedTransitionDuration * StateDuration(target.layer, l.state) : 0.f;
  BeginCrossFade(target, seconds, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
  const Target target = Resolve(stateName, layer, "CrossFadeInFixedTime");
  if (target.state < 0) return;
  // Ends a running fade first, since BeginCrossFade overwrites only the next state and would
  // otherwise fade from the older one.
  Land(target.layer);
  const float duration = StateDuration(target.layer, target.state);
  BeginCrossFade(target, fixedTransitionDuration, duration > 0.f ? fixedTimeOffset / duration : 0.f);
}

void Animator::Enter(Target target, float normalizedTime) {
  Layer& l = layers_[target.layer];
  l.state = target.state;
  l.time = normalizedTime;
  // Drops any fade under way, so its next state is never reached.
  l.next = -1;
  l.transitionDuration = l.transitionElapsed = 0.f;
}

// Finishes a running fade at once by making its next state current at the time it had reached. A
// fade to Jump asked for halfway from Idle to Run therefore starts from Run in full.
Animator::Layer& Animator::Land(int layer) {
  Layer& l = layers_[layer];
  if (l.next >= 0) Enter({layer, l.next}, l.nextTime);
  return l;
}

void Animator::BeginCrossFade(Target target, float seconds, float normalizedOffset) {
  Layer& l = layers_[target.layer];
  // A fade needs a state to start from and a positive length. The length is also what
  // GetAnimatorTransitionInfo divides by while a next state is set.
  if (seconds <= 0.f || l.state < 0) {
    Enter(target, normalizedOffset);
    return;
  }
  l.next = target.state;
  l.nextTime = normalizedOffset;
  l.transitionDuration = seconds;
  l.transitionElapsed = 0.f;
}

AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
  // Outside a fade next is -1, so asking for the next state gives the default info, which matches
  // no name.
  if (state < 0) return {};
  const AnimatorState& s = StateOf(layer, state);
  AnimatorStateInfo info;
  info.name = s.name;
  info.fullPath = controller_->layers[layer].name + "." + s.name;
  info.shortNameHash = StringToHash(info.name);
  info.fullPathHash = StringToHash(info.fullPath);
  info.normalizedTime = time;
  info.length = StateDuration(layer, state);
  info.speed = s.speed;
  info.speedMultiplier = speed;
  info.loop = s.clip.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return InfoOf(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return InfoOf(layer, layers_[layer].next, layers_[layer].nextTime);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  const Layer& l = layers_[layer];
  return {l.transitionElapsed / l.transitionDuration, l.transitionDuration};
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

// Looks in the one layer given, with no search over all layers for a negative index, and logs
// nothing when the state is absent.
bool Animator::HasState(int layer, std::string_view stateName) const {
  return controller_ && layer >= 0 && layer < static_cast<int>(controller_->layers.size()) &&
         controller_->layers[layer].FindState(stateName) >= 0;
}

float Animator::GetClipLength(std::string_view stateName) const {
  return controller_ ? controller_->GetClipLength(stateName) : 0.f;
}
