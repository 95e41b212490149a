/*
 * Keeps the groups and exposed parameters of a mixer. Setting a parameter stores its value and
 * writes it to the group's own field at once, while effective volume and cut-off are worked out on
 * each call by walking up the parents. A change to a group therefore reaches everything below it
 * without an update step.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/StringUtil.h"

std::string AudioMixerGroup::path() const {
  // The parent is held weakly, so a group whose parent is gone acts as the top of its own chain.
  const auto up = parent();
  return up ? up->path() + "/" + name : name;
}

float AudioMixerGroup::EffectiveVolume() const {
  // Turns decibels into linear gain: 0 dB is 1 and -20 dB is 0.1, so -20 dB under a parent at -20
  // dB gives 0.01.
  const float own = std::pow(10.f, volumeDecibels / 20.f);
  const auto up = parent();
  return up ? own * up->EffectiveVolume() : own;
}

float AudioMixerGroup::EffectiveLowpassCutoff() const {
  const auto up = parent();
  return up ? Mathf::Min(lowpassCutoff, up->EffectiveLowpassCutoff()) : lowpassCutoff;
}

AudioMixer::AudioMixer(std::string n) : name(std::move(n)) {
  // Must stay the first entry, because master() returns the front of the list.
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string groupName, std::shared_ptr<AudioMixerGroup> parent) {
  auto group = std::make_shared<AudioMixerGroup>(std::move(groupName), parent ? std::move(parent) : master());
  groups_.push_back(group);
  return group;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> found;
  // The whole path is searched, so a group's name also finds the groups below it.
  for (const auto& group : groups_)
    if (StringUtil::Contains(group->path(), subPath)) found.push_back(group);
  return found;
}

void AudioMixer::ExposeParameter(std::string parameter, std::shared_ptr<AudioMixerGroup> group, Target target,
                                 float defaultValue) {
  // Exposing a name again rebinds it in place and resets it to the new default. The group it drove
  // before keeps the last value applied.
  if (Parameter* existing = Find(parameter)) {
    *existing = {existing->name, std::move(group), target, defaultValue, defaultValue};
    Apply(*existing);
    return;
  }
  parameters_.push_back({std::move(parameter), std::move(group), target, defaultValue, defaultValue});
  Apply(parameters_.back());
}

AudioMixer::Parameter* AudioMixer::Find(std::string_view parameter) {
  for (auto& p : parameters_)
    if (p.name == parameter) return &p;
  return nullptr;
}

void AudioMixer::Apply(Parameter& parameter) {
  if (!parameter.group) return;
  if (parameter.target == Target::Volume)
    parameter.group->volumeDecibels = parameter.value;
  else
    parameter.group->lowpassCutoff = parameter.value;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  Parameter* p = Find(parameter);
  // An infinite or NaN value is refused before it can spread through the effective values of the
  // groups below.
  if (!p || !std::isfinite(value)) return false;
  p->value = value;
  Apply(*p);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  for (const auto& p : parameters_)
    if (p.name == parameter) {
      // Written only on success; for an unknown name the caller's variable keeps what it held.
      value = p.value;
      return true;
    }
  return false;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  Parameter* p = Find(parameter);
  if (!p) return false;
  p->value = p->defaultValue;
  Apply(*p);
  return true;
}
