// The local player's feeds on the shipped HUD canvas: kill and chat lines, the score feed's
// queue and its four pooled lines, the subtitle and the dropped weapons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/HudCanvas.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/FeedRules.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/KillFeedObject.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerHUD.h"
#include "soldier/Weapon.h"
#include "tests/match/FeedLines.h"
#include "tests/soldier/SoldierScene.h"

namespace {
TEST(FeedRules, ScoreEntriesLoseTheirTildeAndReadBackWithTheirLineText) {
  // The tilde separates the three fields of an entry, so one left in a name would shift the id and
  // the points when it is read back.
  EXPECT_EQ(FeedRules::ScoreEntry("A~nn~a", "KILL", 50), "Anna~KILL~50");
  const FeedRules::Entry read = FeedRules::ReadScoreEntry("Anna~HEADSHOT~25");
  EXPECT_EQ(read.id, "HEADSHOT");
  EXPECT_EQ(read.score, 25);
  // Text without the separators gives no points and does not fail.
  EXPECT_EQ(FeedRules::ReadScoreEntry("broken").score, 0);
  const struct {
    const char* id;
    const char* line;
  } lines[] = {{"HIT", "ENEMY HIT "},         {"VEHICLE HIT", "VEHICLE HIT "},       {"VEHICLE DESTROY", "VEHICLE DESTROYED "},
               {"KILL", "ENEMY KILLED "},     {"HEADSHOT", "HEADSHOT BONUS "},      {"MARKSMAN", "MARKSMAN BONUS "},
               {"CAPTURE", "CAPTURE "},       {"SOMETHING", "XP "}};
  // An id outside the known ones falls back to "XP ". The texts end in a space because the points
  // are appended to them, as in "ENEMY KILLED 12".
  for (const auto& c : lines) EXPECT_EQ(FeedRules::ScoreLineText(c.id), c.line) << c.id;
  EXPECT_EQ(FeedRules::AprilFoolsLines().size(), 13u);
}

TEST(FeedRules, AChatLineShowsItsNameInTheTeamColourAndNothingFromASecondColon) {
  // 0.5 x 255 = 127.5 rounds up to 128, which is 80 in hex.
  EXPECT_EQ(FeedRules::HexRGB({0.f, 0.5f, 1.f, 1.f}), "0080FF");
  // The first colon ends the coloured name and the second cuts the message, so ": at the church"
  // is lost. With no colon the whole line takes the colour.
  EXPECT_EQ(FeedRules::ColoredChat("Anna: meet: at the church", "0080FF"), "<color=#0080FF>Anna:</color> meet");
  EXPECT_EQ(FeedRules::ColoredChat("Anna: hello", "0080FF"), "<color=#0080FF>Anna:</color> hello");
  EXPECT_EQ(FeedRules::ColoredChat("no colon", "FF0000"), "<color=#FF0000>no colon</color>");
  // The own team's blue goes from 0.9 to full and the alpha from 0.5 to 1, while red and green
  // stay as given.
  EXPECT_EQ(FeedRules::OwnTeamFeedColor({0.2f, 0.4f, 0.9f, 0.5f}), Color(0.2f, 0.4f, 1.f, 1.f));
}

TEST(FeedRules, ScoreLinesStackFifteenApartAndTheQueueHurriesWhileEightWait) {
  // Order 1 is the top line and each later order lies 15 lower, (1 - order) x 15. Order 0 also
  // gives 0 rather than 15 above the top.
  EXPECT_FLOAT_EQ(FeedRules::ScoreLineHeight(1), 0.f);
  EXPECT_FLOAT_EQ(FeedRules::ScoreLineHeight(2), -15.f);
  EXPECT_FLOAT_EQ(FeedRules::ScoreLineHeight(3), -30.f);
  EXPECT_FLOAT_EQ(FeedRules::ScoreLineHeight(0), 0.f);
  EXPECT_FLOAT_EQ(FeedRules::QueueWait(8), 0.25f);
  EXPECT_FLOAT_EQ(FeedRules::QueueWait(7), 0.5f);
}

// The HUD canvas of the match scene over a scene with the local player.
struct FeedScene : SoldierScene {
  PlayerControl* local = nullptr;
  FeedScene() {
    PlayersManager::players.Clear();
    // The base class has made the match controller by now. The canvas has to exist before Setup
    // below, which passes parts of it on to the controller.
    BuildHudCanvas(*match);
    local = &Deployed("Blue", Vector3::zero, true);
    local->_playerID = "Me";
    // Registering under "1" gives the key "Player1", which the kill feed test uses to name this
    // player.
    PlayersManager::RegisterPlayer("1", local);
    // The HUD's set-up hands the match controller its score feed and subtitle.
    local->GetPlayerHud()->Setup();
  }
  // The registry is static, so it is emptied before the base class takes down the scene and the
  // player in it.
  ~FeedScene() { PlayersManager::players.Clear(); }

  // The texts of the shown score lines by height, top first; a line of alpha 0 is hidden.
  std::vector<std::string> ShownScoreLines() const {
    std::vector<std::pair<float, std::string>> shown;
    for (const GameManager::ScoreFeedTextPool& line : match->scoreFeedTextPool)
      if (line.scoreText->color.a > 0.f) shown.emplace_back(-line.scoreOrder, line.scoreText->text);
    // Orders were negated above and the reversed iterators sort from high to low, so order 1 comes
    // first, then 2, then 3.
    std::sort(shown.rbegin(), shown.rend());
    std::vector<std::string> texts;
    for (const auto& [order, text] : shown) texts.push_back(text);
    return texts;
  }
};

TEST(Feeds, TwelveScoreEntriesShowAQuarterSecondApartWhileEightWaitThenHalfASecond) {
  FeedScene scene;
  GameManager& match = *scene.match;
  // The points run from 1 to 12, so each line's number tells which entry it shows and the total is
  // 78.
  for (int i = 0; i < 12; ++i) match.AddScoreFeedHistory("Ann~a", "KILL", i + 1);
  EXPECT_EQ(match.scoreFeedName->text, "Ann~a") << "the title keeps the name as given";
  EXPECT_EQ(match.scoreFeedHistory.front(), "Anna~KILL~1");
  std::vector<float> shownAt;
  size_t waiting = match.scoreFeedHistory.size();
  const float start = static_cast<float>(Time::timeAsDouble);
  // An entry leaves the queue when it is shown, so a change in size marks the time. The frame
  // limit ends the loop if the queue stalls, and the count check below then fails.
  for (int frame = 0; frame < 600 && !match.scoreFeedHistory.empty(); ++frame) {
    scene.engine.Frame(FRAME);
    if (match.scoreFeedHistory.size() != waiting) {
      waiting = match.scoreFeedHistory.size();
      shownAt.push_back(static_cast<float>(Time::timeAsDouble) - start);
    }
  }
  ASSERT_EQ(shownAt.size(), 12u);
  EXPECT_LT(shownAt[0], 2.5f * FRAME) << "the first at once";
  for (size_t i = 1; i < shownAt.size(); ++i) {
    // After entry i is shown, 12 - i still wait. For i up to 4 that is 8 or more, so the wait is
    // 0.25 s; from i = 5 on, 7 or fewer wait and it is 0.5 s.
    const float expected = i <= 4 ? 0.25f : 0.5f;
    // The measured gap is the wait plus one frame, and the tolerance of one and a half frames
    // allows for where frame boundaries fall.
    EXPECT_NEAR(shownAt[i] - shownAt[i - 1], expected + FRAME, 1.5f * FRAME) << "entry " << i + 1;
  }
  // The last three stand 0, 15 and 30 lower, newest on top; the one before them is gone.
  for (int i = 0; i < 60; ++i) {
    scene.engine.Frame(FRAME);
  }
  EXPECT_EQ(scene.ShownScoreLines(), (std::vector<std::string>{"ENEMY KILLED 12", "ENEMY KILLED 11", "ENEMY KILLED 10"}));
  std::vector<float> heights;
  // Order 0 has height 0 as well, so such a line is skipped or it would be taken for the newest.
  for (const GameManager::ScoreFeedTextPool& line : match.scoreFeedTextPool)
    if (line.scoreOrder > 0) heights.push_back(line.scoreText->transform().localPosition().y);
  std::sort(heights.rbegin(), heights.rend());
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_NEAR(heights[0], 0.f, 0.5f);
  EXPECT_NEAR(heights[1], -15.f, 0.5f);
  EXPECT_NEAR(heights[2], -30.f, 0.5f);
  // 1 + 2 + ... + 12 = 78, still held as the running total of this panel.
  EXPECT_EQ(match.localScore, 78);
  EXPECT_EQ(match.scoreFeedScore->text, "78");

  // Three seconds after the last entry the panel fades and its points move to the match's.
  for (int i = 0; i < 300; ++i) {
    scene.engine.Frame(FRAME);
  }
  // The points are moved, not copied: the panel's total returns to 0 as the match total takes the
  // 78.
  EXPECT_EQ(match.localScore, 0);
  EXPECT_EQ(match.overallScore, 78);
  EXPECT_EQ(match.scoreFeedName->text, "");
  EXPECT_FALSE(match.scoreFeed->gameObject().activeSelf());
}

// The match loop moves the score feed each frame while the local player exists.
TEST(Feeds, TheTotalCountsUpGroupedByThousandsAndShowsNothingAtNought) {
  EXPECT_EQ(NumberText::Grouped(1234), "1,234");
  EXPECT_EQ(NumberText::Grouped(0), "");
  FeedScene scene;
  GameManager& match = *scene.match;
  // An entry worth nothing still opens the panel, but its total stays blank because 0 is grouped
  // to an empty text.
  match.AddScoreFeedHistory("Me", "HIT", 0);
  scene.engine.Frame(FRAME);
  scene.engine.Frame(FRAME);
  EXPECT_TRUE(match.scoreFeed->gameObject().activeSelf());
  EXPECT_EQ(match.scoreFeedScore->text, "");
  match.AddScoreFeedHistory("Me", "VEHICLE DESTROY", 250);
  // For this entry the title carries the line text and the points in place of the given name.
  EXPECT_EQ(match.scoreFeedName->text, "VEHICLE DESTROYED +250");
  // The new entry has to wait its turn in the queue behind the first, so frames run until its
  // points are booked.
  for (int i = 0; i < 60 && match.localScore == 0; ++i) scene.engine.Frame(FRAME);
  ASSERT_EQ(match.localScore, 250);
  for (int i = 0; i < 30; ++i) scene.engine.Frame(FRAME);
  // The booked score jumps to 250 at once while the shown number climbs towards it: 30 frames are
  // half a second, so about 100.
  const int shown = std::stoi(match.scoreFeedScore->text);
  EXPECT_NEAR(shown, 100, 8) << "the total counts up at 200 a second";
  // Sixty more frames would add another 200 and pass 250, so the count has to stop at the booked
  // score.
  for (int i = 0; i < 60; ++i) scene.engine.Frame(FRAME);
  EXPECT_EQ(match.scoreFeedScore->text, "250");
}

TEST(Feeds, AKillLineNamesRegisteredSoldiersInTeamColoursAndAnUnknownIdKeepsTheIcon) {
  FeedScene scene;
  GameManager& match = *scene.match;
  // The enemy gets only the fields a feed line reads, a team and a shown name.
  auto* enemy = Object::Create("Player2")->AddComponent<PlayerControl>();
  enemy->team = "Red";
  enemy->_playerID = "Hans";
  PlayersManager::RegisterPlayer("2", enemy);
  const std::shared_ptr<Sprite> mp40 = GameLibrary::Instance->weaponVector.at(static_cast<size_t>(WeaponModel::MP40));
  // A bullet with a model the library has an icon for takes that icon. Ids past the end or below
  // zero, and the launcher and accident cases, must not end up with the MP40's.
  const struct {
    DamageType type;
    int weaponId;
    bool libraryIcon;
  } cases[] = {{DamageType::bullet, static_cast<int>(WeaponModel::MP40), true},
               {DamageType::bullet, 200, false},
               {DamageType::bullet, -1, false},
               {DamageType::launcher, 99, false},
               {DamageType::accident, 0, false}};
  for (const auto& c : cases) {
    // The headshot flag is set for id 200 alone, so its mark is checked both on and off, and apart
    // from the gun icon.
    match.CreateFeed("Player1", "Player2", c.type, c.weaponId, c.weaponId == 200);
    // New lines go in front, so child 0 is the line just made.
    const auto* line = match.killFeedParent->GetChild(0)->gameObject().GetComponent<KillFeedObject>();
    EXPECT_EQ(line->_murderer->text, "Me");
    EXPECT_EQ(line->_target->text, "Hans");
    // The local player is Blue, so Blue names get the own team's brightened colour and Red ones
    // keep the default.
    EXPECT_EQ(line->_murderer->color, FeedRules::OwnTeamFeedColor(match.defaultBlueColor));
    EXPECT_EQ(line->_target->color, match.defaultRedColor);
    EXPECT_EQ(line->_gunImg->sprite == mp40, c.libraryIcon) << c.weaponId;
    EXPECT_EQ(line->_headshot->gameObject().activeSelf(), c.weaponId == 200);
  }
  match.CreateFeed("NPC77", "Player9", DamageType::bullet, 0, false);
  EXPECT_EQ(FeedLines().front(), "NPC77>Player9") << "unregistered keys show as they are";
  // Kill lines live 5 s, chat lines 8 s.
  match.CreateChat(enemy, "Hans: hallo");
  EXPECT_EQ(FeedLines().front(), "Hans: hallo");
  // 330 frames are about 5.5 s, past the life of the kill lines but not of the chat line. The 200
  // after them bring it to nearly 9 s.
  for (int i = 0; i < 330; ++i) scene.engine.Frame(FRAME);
  EXPECT_EQ(FeedLines(), std::vector<std::string>{"Hans: hallo"});
  for (int i = 0; i < 200; ++i) scene.engine.Frame(FRAME);
  EXPECT_TRUE(FeedLines().empty());
}

TEST(Feeds, TheSubtitleShowsLeftAlignedTextWithoutItsMarker) {
  FeedScene scene;
  GameManager& match = *scene.match;
  // The marker at the front is cut off and sets the alignment. A text without it goes back to
  // centred, so the left alignment does not stick.
  match.Subtitle("align=leftPing 40");
  EXPECT_EQ(match.Subtitle(), "Ping 40");
  EXPECT_EQ(match.subtitle->alignment, TextAnchor::LowerLeft);
  match.Subtitle("Capturing");
  EXPECT_EQ(match.subtitle->alignment, TextAnchor::LowerCenter);
}

TEST(Feeds, TheEleventhDroppedWeaponTakesTheOldestPropAwayAndAPickedUpOneLeavesTheList) {
  FeedScene scene;
  GameManager& match = *scene.match;
  auto* held = Object::Create("Held")->AddComponent<Weapon>();
  held->model = WeaponModel::Kar98k;
  held->ammo = 3;
  held->mag = 20;
  for (int i = 0; i < 10; ++i) match.AddDroppedWeapon(*held, Vector3::up);
  ASSERT_EQ(match.droppedWeapons.size(), 10u);
  // A Ref turns false once its object is destroyed. It is taken before the eleventh drop, since
  // the list no longer holds the weapon afterwards.
  const Ref<Weapon> oldest = match.droppedWeapons.front();
  // The prop takes over the held weapon's ammo and magazines, so nothing is lost to whoever picks
  // it up.
  EXPECT_EQ(oldest->ammo, 3);
  EXPECT_EQ(oldest->mag, 20);
  EXPECT_EQ(oldest->gameObject().tag, "Weapon");
  match.AddDroppedWeapon(*held, Vector3::up);
  // Destroyed objects go at the end of a frame, so the Ref is checked only after one.
  scene.engine.Frame(FRAME);
  EXPECT_EQ(match.droppedWeapons.size(), 10u);
  EXPECT_FALSE(oldest) << "the oldest prop is destroyed";
  // Destroying the prop directly stands in for a pick-up. Its dead entry stays in the list until
  // the next drop clears it: 10 - 1 oldest - 1 dead + 1 new = 9.
  Object::Destroy(&match.droppedWeapons[3]->gameObject());
  scene.engine.Frame(FRAME);
  match.AddDroppedWeapon(*held, Vector3::up);
  EXPECT_EQ(match.droppedWeapons.size(), 9u) << "the oldest goes, and so does the picked-up one";

  const size_t before = match.droppedWeapons.size();
  // The number has no matching prop, so the drop must leave the list as it is.
  held->model = static_cast<WeaponModel>(250);
  match.AddDroppedWeapon(*held, Vector3::up);
  EXPECT_EQ(match.droppedWeapons.size(), before) << "a model without a prop drops none";
}
}  // namespace
