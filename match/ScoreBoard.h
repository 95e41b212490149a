#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"

class CanvasGroup;
class Image;
class Object;
class PlayerListObject;
class Text;
class Transform;

// The table of every soldier, bots and players, in two columns by team, with kills,
// deaths and latency, sorted by kills and refreshed once a second while it is open. The
// match controller closes it while the result shows; the HUD's score button flips it.
class ScoreBoard : public Component {
 public:
  static constexpr int ROWS_PER_TEAM = 50;
  static constexpr std::string_view FRIENDLY_HEADER =
      "                 # FRIENDLY FORCES                                         K          D      LATENCY";
  static constexpr std::string_view ENEMY_HEADER =
      "                 # ENEMY FORCES                                              K          D      LATENCY";

  bool showScores = false;
  Ref<CanvasGroup> canvasGroup;
  // A row carrying a PlayerListObject.
  Prefab playerList;
  Ref<Transform> blueTeamParent;
  Ref<Transform> redTeamParent;
  Ref<Text> blueTeamStats;
  Ref<Text> redTeamStats;
  // The column panels; child 1 of each holds the nation flag.
  Ref<Image> blueSide;
  Ref<Image> redSide;
  Ref<Image> blueSideBG;
  Ref<Image> redSideBG;

  void ToggleScoreUI() { showScores = !showScores; }
  // Fills the rows from the registries, bots first, sorts each column by kills and lays it out.
  void RefreshScoreBoard();

  void Start() override;
  void Update() override;

 private:
  std::vector<Ref<PlayerListObject>> cachedPlayersBlue;
  std::vector<Ref<PlayerListObject>> cachedPlayersRed;
  std::vector<Ref<Object>> allPlayerLists;
  float refreshTimer = 0.f;
};
