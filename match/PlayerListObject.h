#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;
class Object;
class RectTransform;
class Text;

// One row of the score board: rank, name, kills, deaths and latency of a soldier.
class PlayerListObject : public Component {
 public:
  Ref<RectTransform> _rect;
  Ref<Object> _gameObject;
  Ref<Image> _img;
  Ref<Text> _count;
  Ref<Text> _name;
  Ref<Text> _kills;
  Ref<Text> _deaths;
  Ref<Text> _latency;
  // The kills the row was filled with: the sort key.
  int kills = 0;
};
