/*
 * Runs a state machine per layer over the controller's shared data. Build creates the parameters
 * and layers while the component is enabled; each Update then advances the layers' normalized
 * times and either looks for a transition or carries on the running cross-fade. Layers and states
 * are held as indices into the controller, so a new controller needs a new Build. Bones are posed
 * last, once all layers have moved.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
// A cross-fade summed from float frames ends on the frame that reaches it.
constexpr float kTransitionTolerance = 1e-5f;
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // While disabled the controller is only stored; OnEnable builds from it.
  if (enabledNow_) Build();
}

void Animator::Rebind() {
  if (enabledNow_) Build();
}

void Animator::Build() {
  parameters_.clear();
  layers_.clear();
  initialized_ = controller_ != nullptr;
  posed_ = false;
  if (!controller_) return;
  // One state with curves or motions is enough; without any, Update skips the pose work
  // altogether.
  for (const AnimatorControllerLayer& layer : controller_->layers)
    for (const AnimatorState& state : layer.states)
      posed_ = posed_ || !state.clip.curves.empty() || !state.motions.empty();
  for (const AnimatorControllerParameter& p : controller_->parameters) {
    float value = p.defaultFloat;
    if (p.type == AnimatorControllerParameterType::Int) value = static_cast<float>(p.defaultInt);
    if (p.type == AnimatorControllerParameterType::Bool) value = p.defaultBool ? 1.f : 0.f;
    if (p.type == AnimatorControllerParameterType::Trigger) value = 0.f;
    parameters_.push_back({p.name, p.type, value});
  }
  for (size_t i = 0; i < controller_->layers.size(); ++i) {
    const AnimatorControllerLayer& declared = controller_->layers[i];
    Layer layer;
    layer.weight = i == 0 ? 1.f : declared.defaultWeight;
    layer.state = declared.defaultStateIndex();
    layers_.push_back(layer);
  }
}

void Animator::OnEnable() {
  enabledNow_ = true;
  Build();
}

void Animator::OnDisable() {
  enabledNow_ = false;
  initialized_ = false;
  parameters_.clear();
  layers_.clear();
}

void Animator::Update() {
  if (updateMode == AnimatorUpdateMode::Normal) Update(Time::deltaTime);
  if (updateMode == AnimatorUpdateMode::UnscaledTime) Update(Time::unscaledDeltaTime);
}

void Animator::FixedUpdate() {
  if (updateMode == AnimatorUpdateMode::AnimatePhysics) Update(Time::fixedDeltaTime);
}

void Animator::Update(float deltaTime) {
  if (!initialized_) return;
  const float seconds = deltaTime * speed;
  for (int i = 0; i < layerCount(); ++i) {
    Layer& layer = layers_[i];
    // A layer without states has index -1 and nothing to advance.
    if (layer.state < 0) continue;
    Advance(i, layer.state, layer.time, seconds);
    if (layer.next < 0) {
      // Checked after the time has moved. A cross-fade that ends below leaves its new state's
      // transitions to the next update.
      FollowTransitions(i);
      continue;
    }
    Advance(i, layer.next, layer.nextTime, seconds);
    // A negative speed plays clips backwards, but the cross-fade still moves towards its end.
    layer.transitionElapsed += std::fabs(seconds);
    if (layer.transitionElapsed + kTransitionTolerance >= layer.transitionDuration) {
      layer.state = layer.next;
      // The next state keeps the time it gathered during the fade, so its clip doesn't jump.
      layer.time = layer.nextTime;
      layer.next = -1;
      layer.transitionDuration = layer.transitionElapsed = 0.f;
    }
  }
  if (posed_ && writesPose) ApplyPose();
}

void Animator::Advance(int layer, int state, float& time, float seconds) const {
  const AnimatorState& s = StateOf(layer, state);
  if (s.clip.length <= 0.f) {
    // A clip without length can't be divided by. Its first forward step counts as a full pass,
    // which lets an exit time of 1 be met.
    if (seconds > 0.f) time = std::max(time, 1.f);
    return;
  }
  // Half a second at state speed 2 on a 4-second clip adds 0.25. The time isn't wrapped here, so
  // it goes on past 1.
  time += seconds * SpeedOf(s) / s.clip.length;
}

void Animator::FollowTransitions(int layer) {
  const AnimatorControllerLayer& declared = controller_->layers[layer];
  const Layer& l = layers_[layer];
  for (const AnimatorTransition& transition : declared.states[l.state].transitions) {
    // A negative exit time means no waiting. The list order is the priority, since the first
    // transition that passes every check is started.
    if (transition.exitTime >= 0.f && l.time + kTransitionTolerance < transition.exitTime) continue;
    // An empty condition list holds, so such a transition depends on its exit time alone.
    if (!std::all_of(transition.conditions.begin(), transition.conditions.end(),
                     [this](const AnimatorCondition& c) { return Holds(c); }))
      continue;
    const int destination = declared.FindState(transition.destination);
    if (destination < 0 || destination == l.state) continue;
    BeginCrossFade({layer, destination}, transition.duration, 0.f);
    return;
  }
}

bool Animator::Holds(const AnimatorCondition& condition) const {
  const Parameter* p = FindParameter(condition.parameter);
  // An undeclared parameter reads as 0 here, so IfNot holds for it; in SpeedOf a missing one
  // counts as 1.
  const float value = p ? p->value : 0.f;
  switch (condition.mode) {
    case AnimatorCondition::Mode::If: return value != 0.f;
    case AnimatorCondition::Mode::IfNot: return value == 0.f;
    case AnimatorCondition::Mode::Greater: return value > condition.threshold;
    case AnimatorCondition::Mode::Less: return value < condition.threshold;
  }
  return false;
}

float Animator::SpeedOf(const AnimatorState& state) const {
  if (state.speedParameter.empty()) return state.speed;
  const Parameter* p = FindParameter(state.speedParameter);
  return state.speed * (p ? p->value : 1.f);
}

const AnimatorState& Animator::StateOf(int layer, int state) const { return controller_->layers[layer].states[state]; }

float Animator::StateDuration(int layer, int state) const {
  const AnimatorState& s = StateOf(layer, state);
  // Uses the state's fixed speed only, not its speed parameter: 3 seconds at speed -2 last 1.5.
  // Speed 0 falls back to the clip length to avoid dividing by zero.
  return s.speed == 0.f ? s.clip.length : s.clip.length / std::fabs(s.speed);
}

void Animator::SetBoneTransform(HumanBodyBones bone, Transform* transform) {
  if (bone >= HumanBodyBones::LastBone) return;
  const size_t i = static_cast<size_t>(bone);
  bones_[i].Reset(transform);
  // A null transform clears the bone but leaves its old rest pose stored.
  if (transform) rest_[i] = {transform->localPosition(), transform->localRotation()};
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  return bone < HumanBodyBones::LastBone ? bones_[static_cast<size_t>(bone)].get() : nullptr;
}

bool Animator::isHuman() const {
  for (const Ref<Transform>& bone : bones_)
    if (bone) return true;
  return false;
}

int Animator::StringToHash(std::string_view name) {
  // This is 32-bit FNV-1a. The unsigned type makes the overflow wrap, and the byte cast keeps the
  // result the same whether char is signed or not.
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}
