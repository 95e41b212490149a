#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;
class Text;

// One line of the kill feed: a kill (killer, victim, the weapon's icon and the head-shot
// mark) or, on a chat line, the chat text.
class KillFeedObject : public Component {
 public:
  Ref<Text> _murderer;
  Ref<Text> _target;
  Ref<Image> _gunImg;
  Ref<Image> _headshot;
  Ref<Text> _chat;
};
