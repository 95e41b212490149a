#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class FlagUI;
class Image;
class NpcControl;
class PlayerControl;
class RectTransform;
class Transform;

// A marker of the minimap: a soldier, a bot or a capture flag that it follows.
class MinimapObject : public Component {
 public:
  Ref<Transform> targetTransform;
  Ref<PlayerControl> thePlayer;
  Ref<NpcControl> theNpc;
  Ref<RectTransform> myRect;
  Ref<Image> myImage;
  // Set only on flag markers.
  Ref<FlagUI> myFlag;
};
