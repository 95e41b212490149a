#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Text;

// The score banner that stands on screen during play; the match controller writes its clock
// and hides it while the result shows.
class ScoreUI : public Component {
 public:
  bool showScoreUI = true;
  // The match clock.
  Ref<Text> _timer;
};
