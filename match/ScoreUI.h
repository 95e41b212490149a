#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CanvasGroup;
class FlagUI;
class Image;
class Text;
class Transform;

// The score banner that stands on screen during play: each team's score bar and the points
// it still needs, the team flags, the match clock (which the match controller writes) and,
// in a conquest match, a strip of the capture flags.
class ScoreUI : public Component {
 public:
  bool showScoreUI = true;
  Ref<CanvasGroup> canvasGroup;
  Ref<Text> _timer;
  Ref<Image> scoreBlue;
  Ref<Image> scoreRed;
  Ref<Text> scoreBlueStat;
  Ref<Text> scoreRedStat;
  // Child 0 of each holds the nation flag.
  Ref<Image> scoreBlueFlag;
  Ref<Image> scoreRedFlag;
  Ref<Transform> _flagsParent;
  std::vector<Ref<FlagUI>> flags2DUI;

  // Builds the conquest flag strip from the map's flags and shows the nation flags on the
  // banner and the score board; the map build calls it once the flags exist.
  void CheckUI();
  // A team's bar and the points it still needs.
  static float BarFill(int score, int maxScore);
  static std::string Needed(int score, int maxScore);

  void Start() override;
  void Update() override;

 private:
  Ref<Image> scoreBlueBG;
  Ref<Image> scoreRedBG;
  float refreshTimer = 0.f;
};
