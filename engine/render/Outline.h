#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

// A highlight drawn around the renderers of this object and its children.
class Outline : public Component {
 public:
  enum class Mode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

  Mode outlineMode = Mode::OutlineAll;
  Color outlineColor = Color::white;
  // In pixels.
  float outlineWidth = 2.f;
  // Seconds of game time after which the highlight removes itself; 0 keeps it.
  float lifetime = 0.f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float age_ = 0.f;
};
