#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

// A tree of mixer groups under "Master" and its exposed parameters: named floats that set
// one group's volume (decibels) or low-pass cut-off (Hz), as the settings menu drives them.
class AudioMixer {
 public:
  enum class Target { Volume, LowpassCutoff };

  explicit AudioMixer(std::string name);

  std::string name;
  const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
  // Under the master group when no parent is given.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string groupName, std::shared_ptr<AudioMixerGroup> parent = nullptr);
  // Every group whose path contains `subPath`, in the order they were added.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

  // The group takes the default value at once.
  void ExposeParameter(std::string parameter, std::shared_ptr<AudioMixerGroup> group, Target target,
                       float defaultValue);
  // False for a name that is not exposed.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;
  // Back to the parameter's default.
  bool ClearFloat(std::string_view parameter);

 private:
  struct Parameter {
    std::string name;
    std::shared_ptr<AudioMixerGroup> group;
    Target target = Target::Volume;
    float defaultValue = 0.f;
    float value = 0.f;
  };
  Parameter* Find(std::string_view parameter);
  static void Apply(Parameter& parameter);

  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};
