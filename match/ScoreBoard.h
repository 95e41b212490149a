#pragma once
#include "engine/core/Component.h"

// The table of every soldier; the match controller closes it while the result shows and
// opens it again after.
class ScoreBoard : public Component {
 public:
  bool showScores = false;
};
