// The match displays on the shipped HUD canvas: the score board and its rows, the score
// banner, the minimap with its scale steps and ring, and the soldier charge's choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "content/HudCanvas.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "match/GameManager.h"
#include "match/Minimap.h"
#include "match/MinimapObject.h"
#include "match/PlayerListObject.h"
#include "match/PlayersManager.h"
#include "match/ScoreBoard.h"
#include "match/ScoreUI.h"
#include "match/SoldierCharge.h"
#include "soldier/PlayerHUD.h"
#include "tests/soldier/SoldierScene.h"

namespace {
// Builds a running match with a HUD and one local soldier for the display tests. The player and
// bot lists are static and outlive a scene, so they are emptied before the build and again at the
// end; otherwise one test would see the soldiers of another.
struct DisplayScene : SoldierScene {
  PlayerControl* local = nullptr;
  explicit DisplayScene(const std::string& team = "Blue") {
    PlayersManager::players.Clear();
    NpcManager::npcs.Clear();
    BuildHudCanvas(*match);
    // A match under way, far from its end.
    match->currentTime = 600.f;
    local = &Deployed(team, Vector3::zero, true);
    local->_playerID = "Me";
    // The list key "1" and the shown name "Me" are separate; rows on the score board use the name.
    PlayersManager::RegisterPlayer("1", local);
    local->GetPlayerHud()->Setup();
    Frames(1);
  }
  ~DisplayScene() {
    PlayersManager::players.Clear();
    NpcManager::npcs.Clear();
  }
  // The object's name carries the prefix NPC but the list key is the bare number. Lookups by id
  // use the key, and the minimap marker takes the object's name.
  NpcControl* Bot(uint32_t id, const std::string& team, Vector3 at = Vector3::zero) {
    auto* bot = Object::Create("NPC" + std::to_string(id))->AddComponent<NpcControl>();
    bot->team = team;
    bot->transform().SetPosition(at);
    NpcManager::RegisterNpc(std::to_string(id), bot);
    return bot;
  }
  // The names of the shown rows of a column, by rank.
  static std::vector<std::string> Rows(const Transform& column) {
    // Children need not stand in rank order and unused rows stay as hidden children, so the shown
    // rows are collected and sorted by their rank as a number; as text, 10 would come before 2.
    std::vector<std::pair<int, std::string>> ranked;
    for (const Transform* row : column.children())
      if (row->gameObject().activeSelf()) {
        const auto* list = row->gameObject().GetComponent<PlayerListObject>();
        ranked.emplace_back(std::stoi(list->_count->text), list->_name->text);
      }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> names;
    for (const auto& [rank, name] : ranked) names.push_back(name);
    return names;
  }
};

// Bots are entered before players, so 60 bots use up the 50 rows and the local player stays out
// despite having the most kills, 9 against at most 6. The headers follow the local player's team:
// here Red is friendly.
TEST(ScoreBoard, SixtyRedBotsFillFiftyRowsAndTheLocalRedPlayerSeesItsColumnAsFriendly) {
  DisplayScene scene("Red");
  for (uint32_t id = 10; id < 70; ++id) scene.Bot(id, "Red")->kills = static_cast<int>(id % 7);
  NpcControl* blueBot = scene.Bot(80, "Blue");
  blueBot->kills = 4;
  scene.local->killCount = 9;
  scene.Frames(2);
  ScoreBoard& board = *scene.match->scoreBoard;
  board.showScores = true;
  scene.Frames(1);
  EXPECT_TRUE(board.canvasGroup->gameObject().activeSelf()) << "opens";
  const std::vector<std::string> red = DisplayScene::Rows(*board.redTeamParent);
  ASSERT_EQ(red.size(), 50u) << "bots first, the column full before the player";
  for (const std::string& name : red) EXPECT_NE(name.find("]</size>BOT"), std::string::npos) << name;
  EXPECT_EQ(DisplayScene::Rows(*board.blueTeamParent), std::vector<std::string>{"<size=6>[0]</size>BOT"});
  EXPECT_EQ(board.redTeamStats->text, ScoreBoard::FRIENDLY_HEADER);
  EXPECT_EQ(board.blueTeamStats->text, ScoreBoard::ENEMY_HEADER);
  EXPECT_EQ(ScoreBoard::FRIENDLY_HEADER.size(), 100u);
  EXPECT_EQ(ScoreBoard::ENEMY_HEADER.size(), 102u);
  // Sorted by kills, most first.
  int last = 100;
  // Rank and kills are read back from the row texts and sorted by rank, after which the kills may
  // not rise from one row to the next; 100 is a start value above any of them.
  std::vector<std::pair<int, int>> rankKills;
  for (const Transform* row : board.redTeamParent->children())
    if (row->gameObject().activeSelf()) {
      const auto* list = row->gameObject().GetComponent<PlayerListObject>();
      rankKills.emplace_back(std::stoi(list->_count->text), std::stoi(list->_kills->text));
    }
  std::sort(rankKills.begin(), rankKills.end());
  for (const auto& [rank, kills] : rankKills) {
    EXPECT_LE(kills, last) << "rank " << rank;
    last = kills;
  }
  EXPECT_FALSE(scene.match->scoreUI->_flagsParent->gameObject().activeSelf()) << "the strip hides under the board";

  // Only the player row of the local player is orange, once the bots leave room for it.
  for (uint32_t id = 10; id < 70; ++id) Object::Destroy(&NpcManager::GetNpcById(id)->gameObject());
  // These frames give the board time to drop the destroyed bots and fill its rows again; after
  // them the Red column must hold the player alone.
  scene.Frames(70);
  const std::vector<std::string> alone = DisplayScene::Rows(*board.redTeamParent);
  ASSERT_EQ(alone.size(), 1u);
  // The first child is just a start value. The loop replaces it with the row that is shown, which
  // may be any child of the column.
  const auto* row = board.redTeamParent->GetChild(0)->gameObject().GetComponent<PlayerListObject>();
  for (const Transform* child : board.redTeamParent->children())
    if (child->gameObject().activeSelf()) row = child->gameObject().GetComponent<PlayerListObject>();
  EXPECT_EQ(row->_name->text, "<size=6>[0]</size>Me");
  EXPECT_EQ(row->_img->color, Color(1.f, 0.5f, 0.f, 0.4f));

  // The board is open at this point, so the toggle closes it. It fades first, which is why the
  // test runs 20 frames before it expects the board to be inactive and the flag strip to be back.
  board.ToggleScoreUI();
  scene.Frames(20);
  EXPECT_FALSE(board.canvasGroup->gameObject().activeSelf()) << "fades out and closes";
  EXPECT_TRUE(scene.match->scoreUI->_flagsParent->gameObject().activeSelf());
}

TEST(ScoreBanner, AFullScoreFillsTheBarAndNeedsNothingMore) {
  EXPECT_FLOAT_EQ(ScoreUI::BarFill(200, 200), 1.f);
  EXPECT_EQ(ScoreUI::Needed(200, 200), "0");
  // A maximum of 0 has to give an empty bar and not a division by zero.
  EXPECT_FLOAT_EQ(ScoreUI::BarFill(3, 0), 0.f);
  DisplayScene scene;
  GameManager& match = *scene.match;
  match.MAX_SCORE = 200;
  match.blueScore = 100;
  match.redScore = 50;
  scene.Frames(40);
  const ScoreUI& banner = *match.scoreUI;
  EXPECT_FLOAT_EQ(banner.scoreBlue->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(banner.scoreRed->fillAmount(), 0.25f);
  EXPECT_EQ(banner.scoreBlueStat->text, "100");
  // The number shows the points still needed, 200 - 50 = 150. Blue cannot tell this apart from the
  // score, as its 100 points leave 100, so Red is the telling case.
  EXPECT_EQ(banner.scoreRedStat->text, "150");
  EXPECT_EQ(banner.scoreBlue->color, match.blueColor);
  EXPECT_EQ(banner.scoreRedFlag->color, match.redColor);
  EXPECT_FLOAT_EQ(banner.canvasGroup->alpha, 1.f);
  match.scoreUI->CheckUI();
  EXPECT_TRUE(banner.flags2DUI.empty()) << "a team match builds no flag strip";
}

// Up to 4 the scale grows by 1, from 4 on by 3, and a step past 12 returns to 1: 10 + 3 = 13
// wraps, while 8 + 3 = 11 stays. Stored values are clamped to 1 to 12 but need not lie on a step,
// so 5 is kept and goes on to 8.
TEST(Minimap, TheScaleStepsWrapAndAStoredScaleIsReadWithinOneToTwelve) {
  float scale = 1.f;
  std::vector<float> steps;
  for (int i = 0; i < 6; ++i) steps.push_back(scale = Minimap::NextScale(scale));
  EXPECT_EQ(steps, (std::vector<float>{2, 3, 4, 7, 10, 1}));
  EXPECT_EQ(Minimap::NextScale(5.f), 8.f);
  EXPECT_EQ(Minimap::NextScale(8.f), 11.f);
  EXPECT_EQ(Minimap::NextScale(11.f), 1.f);
  EXPECT_EQ(Minimap::StoredScale(0.f), 1.f);
  EXPECT_EQ(Minimap::StoredScale(40.f), 12.f);
  EXPECT_EQ(Minimap::StoredScale(-3.f), 1.f);
  EXPECT_EQ(Minimap::StoredScale(5.f), 5.f);
}

TEST(Minimap, ASoldierAHundredAndFiftyMetresAwayIsPinnedToTheRingUntilTheMapZoomsOut) {
  DisplayScene scene;
  Minimap& minimap = *scene.match->minimap;
  NpcControl* far = scene.Bot(5, "Red", {150.f, 0.f, 0.f});
  minimap.RegisterOnMap(far->transform());
  ASSERT_EQ(minimap.uiEnemies.size(), 1u);
  MinimapObject& marker = *minimap.uiEnemies[0];
  EXPECT_EQ(marker.gameObject().name, "NPC5");
  EXPECT_EQ(marker.theNpc.get(), far);
  minimap.mapScale = 1.f;
  // At scale 1 the 150 m come to 75 canvas units, beyond the ring radius of 50, so the marker is
  // pinned there. At scale 2 they come to 37.5, which lies inside the ring and is left alone.
  EXPECT_NEAR(minimap.WorldToCanvasPosition(&scene.local->transform(), &far->transform(), true).magnitude(), 50.f,
              1e-3f);
  // Without the ring rule the full distance comes out, and with a negative x, whereas the marker
  // itself is placed at +37.5 further down.
  EXPECT_NEAR(minimap.WorldToCanvasPosition(&scene.local->transform(), &far->transform(), false).x, -75.f, 1e-3f);
  minimap.mapScale = 2.f;
  EXPECT_NEAR(minimap.WorldToCanvasPosition(&scene.local->transform(), &far->transform(), true).magnitude(), 37.5f,
              1e-3f);
  // Marker positions are not written at once but on a refresh, so the scale change needs some
  // frames before it shows in the marker's position.
  scene.Frames(15);
  EXPECT_NEAR(RectTransform::Of(marker.gameObject()).anchoredPosition().x, 37.5f, 1e-3f) << "placed on the refresh";
  // An enemy shows only as much as its label: a hidden label hides the marker.
  EXPECT_FLOAT_EQ(marker.myImage->color.a, 0.f);
  // A missing centre transform gives the middle of the map and must not be read.
  EXPECT_EQ(minimap.WorldToCanvasPosition(nullptr, &far->transform(), true), Vector2::zero);

  // Two markers under one name both go.
  minimap.RegisterOnMap(far->transform());
  minimap.UnregisterOnMap(far->transform());
  EXPECT_TRUE(minimap.uiEnemies.empty());
}

// The press lasts one frame and is released so that it counts as a single step. The expected value
// is worked out from the scale before the press, since the starting scale comes from the settings.
TEST(Minimap, TheScaleButtonStepsAndStoresTheScale) {
  DisplayScene scene;
  Minimap& minimap = *scene.match->minimap;
  const float before = minimap.mapScale;
  VirtualInput::SetButtonDown("M");
  scene.Frames(1);
  VirtualInput::SetButtonUp("M");
  scene.Frames(1);
  EXPECT_EQ(minimap.mapScale, Minimap::NextScale(before));
  EXPECT_EQ(GameSettings::MapScale.Read(), minimap.mapScale);
}

TEST(SoldierCharge, ManyTeamMatesRunningNearByCharge) {
  EXPECT_FALSE(SoldierCharge::Considers(15));
  EXPECT_TRUE(SoldierCharge::Considers(16));
  const Vector3 here = Vector3::zero;
  // A soldier who just qualifies as a base case; each of the other rows changes a single value of
  // it. Speed 5 joins and 3.9 does not, a distance of 99 joins and 100 does not, and a false first
  // field rules the soldier out.
  const SoldierCharge::Soldier running{true, {5.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, 10.f};
  const struct {
    SoldierCharge::Soldier soldier;
    bool joins;
  } cases[] = {
      {running, true},
      {{true, {3.9f, 0.f, 0.f}, {10.f, 0.f, 0.f}, 10.f}, false},
      {{true, {5.f, 0.f, 0.f}, {100.f, 0.f, 0.f}, 10.f}, false},
      {{true, {5.f, 0.f, 0.f}, {99.f, 0.f, 0.f}, 10.f}, true},
      {{false, {5.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, 10.f}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SoldierCharge::Joins(c.soldier, here), c.joins) << c.soldier.position.x;

  std::vector<SoldierCharge::Soldier> sixteen(16, running);
  // Five of the sixteen stand still, leaving 11 runners, one too few. Setting number 11 in motion
  // makes 12, and the party forms.
  for (size_t i = 11; i < 16; ++i) sixteen[i].velocity = Vector3::zero;
  EXPECT_TRUE(SoldierCharge::Party(sixteen, here).empty()) << "11 running are too few";
  sixteen[11].velocity = running.velocity;
  // The camera distance falls with the index, so soldiers 12 to 15 are nearest but stand still;
  // among the runners, number 11 at 89 is nearest and must lead.
  for (size_t i = 0; i < 16; ++i) sixteen[i].camDist = 100.f - static_cast<float>(i);
  const std::vector<size_t> party = SoldierCharge::Party(sixteen, here);
  ASSERT_EQ(party.size(), 12u);
  EXPECT_EQ(party.front(), 11u) << "nearest the camera first";
  std::vector<SoldierCharge::Soldier> crowd(40, running);
  // A party is capped at 32, even though 40 soldiers qualify.
  EXPECT_EQ(SoldierCharge::Party(crowd, here).size(), 32u);
}
}  // namespace
