#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Removes its own scene object a while after another component has gone.
class DestroyTimer : public Component {
 public:
  void Destroy(Component* watched, float delay);
  void Update() override;

 private:
  Ref<Component> watched_;
  float delay_ = 0.f;
  bool watching_ = false;
};
