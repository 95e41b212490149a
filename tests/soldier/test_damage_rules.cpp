// The damage rules as every copy applies them, on one peer's registries: each payload form
// of the damage message, the four kill cases, team score and the local player's feeds.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "content/HudCanvas.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "match/ExplosionPayload.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerServerUtility.h"
#include "tests/match/FeedLines.h"
#include "soldier/PlayerVehicle.h"

namespace {
using Feeds = std::vector<std::string>;

uint8_t Type(DamageType type) { return static_cast<uint8_t>(type); }

// Every line logged while it lives.
struct LogLines {
  std::vector<std::string> lines;
  // The listener captures this, so an instance must stay at its address until the destructor
  // removes it. The vector is declared before the id, so it already exists when the listener
  // registers.
  int id = Log::AddListener([this](LogLevel, const std::string& line) { lines.push_back(line); });
  ~LogLines() { Log::RemoveListener(id); }
  // Counts lines, not occurrences: a line that holds the fragment twice adds one.
  int Count(const std::string& fragment) const {
    int count = 0;
    for (const std::string& line : lines) count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }
};

// Drives PlayerServerUtility::HandleDamageRPC directly, with no network between, so a test sees
// the outcome as soon as the call returns. The helpers register soldiers, bots and vehicles under
// ids, then Bullet, Blast and Accident name those ids in a message. PlayerControl::Local decides
// whose score feed and hit markers are produced, so a test that checks them has to set it.
class DamageRules : public ::testing::Test {
 protected:
  DamageRules() {
    // HitMarkers reads the backend's list of plays, so recording has to be on before the first
    // hit. The engine member is already built here, because members are initialized before this
    // body runs.
    AudioSystem::Current().nullBackend()->recordsPlays = true;
    Clear();
    match = Object::Create("GameManager")->AddComponent<GameManager>();
    HudTemplates::Register();
    match->killFeedParent = &Object::Create("Kill Feed")->transform();
    match->killFeedObj = {std::string(HudTemplates::KILL_FEED_LINE)};
    match->chatFeedObj = {std::string(HudTemplates::CHAT_FEED_LINE)};
    match->soundFX = match->gameObject().AddComponent<AudioSource>();
    match->soundFX->playOnAwake = false;
    auto* library = Object::Create("GameLibrary")->AddComponent<GameLibrary>();
    // Both clip names share the prefix that HitMarkers filters by; renaming one would hide its
    // plays from the tests.
    library->hitMarker = AudioClip::Create("HitMarker", 100, 1, 1000);
    library->hitMarkerHeadshot = AudioClip::Create("HitMarker_Headshot", 100, 1, 1000);
    engine.Frame(1.f / 60.f);
  }
  // This body runs before the engine member is destroyed, so the static registries are emptied
  // while the engine still exists.
  ~DamageRules() override { Clear(); }
  // The registries and Local are static and outlive a fixture. Tests with several cases also call
  // this between them, so that the same ids can be registered afresh. It leaves the match alone:
  // scores, feeds and recorded plays have to be reset separately.
  static void Clear() {
    PlayersManager::players.Clear();
    NpcManager::npcs.Clear();
    VehiclesManager::vehicles.Clear();
    PlayerControl::Local = nullptr;
  }

  // The registry key is the bare number, while _playerID is what the feeds show: id 2 is stored as
  // "2", appears as "P2", and is written "Player2" in an explosion list.
  PlayerControl* Player(uint32_t id, std::string team, Vector3 at = Vector3::zero) {
    auto* player = Object::Create("Soldier")->AddComponent<PlayerControl>();
    player->team = std::move(team);
    player->_playerID = "P" + std::to_string(id);
    player->transform().SetPosition(at);
    PlayersManager::RegisterPlayer(std::to_string(id), player);
    return player;
  }
  // Feeds show a bot as "BOT" whatever its id. A damage message flags only whether the target is a
  // bot, not the shooter, so give a bot an id that no player in the same test uses.
  NpcControl* Bot(uint32_t id, std::string team) {
    auto* bot = Object::Create("Trooper")->AddComponent<NpcControl>();
    bot->team = std::move(team);
    NpcManager::RegisterNpc(std::to_string(id), bot);
    return bot;
  }
  // A tank of `seats` seats; its driver, when given, sits in seat 0.
  VehicleControl* Tank(uint32_t id, int health, int seats = 2) {
    auto* tank = Object::Create("Tank")->AddComponent<VehicleControl>();
    tank->health = health;
    tank->vehicleSeats.resize(seats);
    VehiclesManager::RegisterVehicle(id, tank);
    return tank;
  }

  // The damage travels as one byte, so only 0 to 255 arrive intact; 256 would wrap to 0. The bot
  // flag describes the target, and the head hit travels as the text "1" or "0".
  static void Bullet(uint32_t shooter, uint32_t target, int damage, bool head = false, bool bot = false,
                     WeaponModel weapon = WeaponModel::MP40) {
    PlayerServerUtility::HandleDamageRPC(Type(DamageType::bullet), static_cast<uint8_t>(weapon),
                                         static_cast<uint8_t>(damage), shooter, target, bot ? 1 : 0, head ? "1" : "0");
  }
  // The damage byte stays 0 because the amounts come from the list, one "name:damage" line per
  // target. The list begins and ends with a line feed, and the issuer fills both the shooter and
  // target fields.
  static void Blast(DamageType type, uint32_t issuer, const std::string& list, Vector3 at = {1, 2, 3}) {
    PlayerServerUtility::HandleDamageRPC(Type(type), 1, 0, issuer, issuer, 0, ExplosionPayload::Write(at, list));
  }
  // The victim is also passed as the shooter, and the reason travels in the text field.
  static void Accident(uint32_t victim, int damage, const std::string& why) {
    PlayerServerUtility::HandleDamageRPC(Type(DamageType::accident), 0, static_cast<uint8_t>(damage), victim, victim,
                                         0, why);
  }

  // The feed's lines, newest first: "killer>victim" as shown, or a chat line's text.
  static Feeds KillLines() { return FeedLines(); }
  // A feed with no lines, as a new case starts.
  void ClearFeed() const {
    // The frame that follows lets the destroyed lines leave the feed before the next case reads
    // it.
    for (Transform* line : match->killFeedParent->children()) Object::Destroy(&line->gameObject());
    engine.Frame(1.f / 60.f);
  }
  // Returns the marker clips in play order. The plays pile up over a whole test unless it clears
  // the backend's list.
  std::vector<std::string> HitMarkers() const {
    std::vector<std::string> clips;
    for (const AudioPlayRecord& play : AudioSystem::Current().nullBackend()->plays)
      if (play.clipName.starts_with("HitMarker")) clips.push_back(play.clipName);
    return clips;
  }

  // Mutable because ClearFeed is const and still has to run a frame.
  mutable Engine engine;
  GameManager* match = nullptr;
};

TEST(DamageScale, TheFactorMultipliesInWideIntegersAndSaturates) {
  EXPECT_EQ(PlayerServerUtility::ScaledDamage(30, 2), 60);
  EXPECT_EQ(PlayerServerUtility::ScaledDamage(0, 5), 0);
  // 255 is the largest damage a byte can carry. Its product with INT_MAX doesn't fit an int, so
  // the result stops at INT_MAX instead of wrapping to a negative.
  EXPECT_EQ(PlayerServerUtility::ScaledDamage(255, INT_MAX), INT_MAX);
  EXPECT_EQ(PlayerServerUtility::ScaledDamage(150, 0), 0);
}

TEST_F(DamageRules, FriendlyFireDecidesWhetherTeamMatesAndOnesOwnBlastHurtAndAKillOfOneIsATeamKill) {
  struct Case {
    bool friendlyFire;
    const char* victimTeam;
    // 0: a bullet of 120 at the victim; 1: the shooter's own grenade at its own feet.
    int kind;
    // Starting from 100, the bullet leaves 100 - 120 = -20 and the grenade 100 - 150 = -50; health
    // isn't clamped at zero. A team kill costs the shooter one kill and adds a warning, but gives
    // neither side a point.
    int victimHealth, killCount, teamKillWarn, deathCount, redScore;
    Feeds feed;
    std::vector<std::string> scores;
  } cases[] = {
      {false, "Red", 0, 100, 0, 0, 0, 0, {}, {}},
      {false, "Red", 1, 100, 0, 0, 0, 0, {}, {}},
      {true, "Red", 0, -20, -1, 1, 1, 0, {"P1>P2"}, {}},
      {true, "Red", 1, -50, -1, 1, 1, 0, {"P1>P1"}, {}},
      {false, "Blue", 0, -20, 1, 0, 1, 1, {"P1>P2"}, {"P2~KILL~50"}},
      {true, "Blue", 0, -20, 1, 0, 1, 1, {"P1>P2"}, {"P2~KILL~50"}},
  };
  for (const Case& c : cases) {
    Clear();
    match->friendlyFire = c.friendlyFire;
    match->redScore = match->blueScore = 0;
    ClearFeed();
    match->scoreFeedHistory.clear();
    PlayerControl* shooter = Player(1, "Red");
    PlayerControl* victim = Player(2, c.victimTeam);
    PlayerControl::Local = shooter;
    if (c.kind == 0) Bullet(1, 2, 120);
    PlayerControl* hurt = c.kind == 0 ? victim : shooter;
    if (c.kind == 1) Blast(DamageType::grenade, 1, "\nPlayer1:150\n");
    const std::string label =
        std::string(c.friendlyFire ? "on " : "off ") + c.victimTeam + " " + std::to_string(c.kind);
    EXPECT_EQ(hurt->Health(), c.victimHealth) << label;
    EXPECT_EQ(hurt->deathCount, c.deathCount) << label;
    EXPECT_EQ(shooter->killCount, c.killCount) << label;
    EXPECT_EQ(shooter->teamKillWarn, c.teamKillWarn) << label;
    // killRate rises by one for a team kill too, unlike killCount, which falls; that is why it is
    // compared with the victim's deaths.
    EXPECT_EQ(shooter->killRate, c.deathCount) << label;
    EXPECT_EQ(match->redScore, c.redScore) << label;
    EXPECT_EQ(match->blueScore, 0) << label;
    EXPECT_EQ(KillLines(), c.feed) << label;
    EXPECT_EQ(match->scoreFeedHistory, c.scores) << label;
  }
}

TEST_F(DamageRules, ADamageFactorOfTwoDoublesBulletsAccidentsBlastsAndVehicleHits) {
  match->DAMAGE_FACTOR = 2;
  PlayerControl* shooter = Player(1, "Red");
  PlayerControl* enemy = Player(2, "Blue");
  PlayerControl* swimmer = Player(3, "Blue");
  NpcControl* bot = Bot(4, "Blue");
  VehicleControl* tank = Tank(5, 100);
  PlayerControl::Local = shooter;

  Bullet(1, 2, 30);
  Accident(3, 15, "drown");
  Blast(DamageType::grenade, 1, "\nNPC4:20\nVehicle5:10\n");
  EXPECT_EQ(enemy->Health(), 40);
  EXPECT_EQ(swimmer->Health(), 70);
  EXPECT_EQ(bot->health, 60);
  EXPECT_EQ(tank->health, 80);
  // The entries carry the doubled amounts. A vehicle hit is listed under the shooter's own name,
  // and the accident adds no entry.
  EXPECT_EQ(match->scoreFeedHistory, (std::vector<std::string>{"P2~HIT~60", "BOT~HIT~40", "P1~VEHICLE HIT~20"}));
}

TEST_F(DamageRules, AVehicleBelowOneIsDestroyedAndOnlyOneBlownUpTakesItsCrewWithIt) {
  struct Case {
    // The tank starts at 5. A hit of 8 leaves -3, which destroys it but spares the crew; 13 leaves
    // -8, which blows it up and credits both crew members. 500 is capped at 65 and leaves -60, and
    // 3 leaves it standing at 2.
    int listed;
    int health, killCount, redScore;
    Feeds feed;
    const char* entry;
  } cases[] = {
      {8, -3, 0, 0, {}, "P1~VEHICLE DESTROY~250"},
      {13, -8, 2, 2, {"P1>BOT", "P1>P2"}, "P1~VEHICLE DESTROY~250"},
      {500, -60, 2, 2, {"P1>BOT", "P1>P2"}, "P1~VEHICLE DESTROY~250"},
      {3, 2, 0, 0, {}, "P1~VEHICLE HIT~3"},
  };
  for (const Case& c : cases) {
    Clear();
    match->redScore = 0;
    ClearFeed();
    match->scoreFeedHistory.clear();
    PlayerControl* shooter = Player(1, "Red");
    PlayerControl* driver = Player(2, "Blue");
    NpcControl* gunner = Bot(3, "Blue");
    VehicleControl* tank = Tank(9, 5, 3);
    tank->myDriver = driver;
    tank->vehicleSeats[0].player = driver;
    tank->vehicleSeats[1].npc = gunner;
    PlayerVehicle* seat = driver->gameObject().AddComponent<PlayerVehicle>();
    driver->SetupPlayer();
    // A value other than zero, so that the reset checked below can be seen.
    seat->repairServerTimer = 3.f;
    PlayerControl::Local = shooter;

    Blast(DamageType::launcher, 1, "\nVehicle9:" + std::to_string(c.listed) + "\n");
    EXPECT_EQ(tank->health, c.health) << c.listed << " (a line deals at most 65)";
    EXPECT_EQ(shooter->killCount, c.killCount) << c.listed;
    EXPECT_EQ(match->redScore, c.redScore) << c.listed;
    // The newest line comes first, so "P1>BOT" on top means the driver was credited before the
    // gunner.
    EXPECT_EQ(KillLines(), c.feed) << c.listed;
    EXPECT_EQ(match->scoreFeedHistory, std::vector<std::string>{c.entry}) << c.listed;
    EXPECT_EQ(driver->GetGotHitFrom(), &shooter->gameObject()) << "the driver feels the hit";
    EXPECT_EQ(seat->repairServerTimer, 0.f) << "the driver's repair starts again";
    EXPECT_EQ(driver->deathCount, 0) << "the crew dies of the vehicle's own explosion";
  }

  // A destroyed vehicle takes no more hits.
  Blast(DamageType::launcher, 1, "\nVehicle9:40\n");
  // Tank 9 is still the one from the last case, which survived with 2 health. That case must stay
  // last: after any of the others the tank would already be destroyed and this hit would not
  // count.
  EXPECT_EQ(VehiclesManager::GetVehicle(9)->health, 2 - 40);
  Blast(DamageType::launcher, 1, "\nVehicle9:40\n");
  EXPECT_EQ(VehiclesManager::GetVehicle(9)->health, -38);
}

TEST_F(DamageRules, ATankWithoutADriverIsFreeSoEveryPlayersHitIsOnAnEnemyAndBotsEarnNothing) {
  for (const char* team : {"Red", "Blue"}) {
    Clear();
    match->scoreFeedHistory.clear();
    PlayerControl* shooter = Player(1, team);
    VehicleControl* tank = Tank(7, 100);
    PlayerControl::Local = shooter;
    EXPECT_EQ(tank->GetVehicleTeam(), "Free");
    Blast(DamageType::grenade, 1, "\nVehicle7:6\n");
    EXPECT_EQ(tank->health, 94) << team;
    EXPECT_EQ(match->scoreFeedHistory, std::vector<std::string>{"P1~VEHICLE HIT~6"}) << team;
    // The plays aren't cleared between the two teams, so the second round also counts the first
    // one's marker.
    EXPECT_EQ(HitMarkers().size(), team == std::string("Red") ? 1u : 2u);
  }
  NpcControl* bot = Bot(8, "Red");
  VehicleControl* tank = VehiclesManager::GetVehicle(7);
  PlayerServerUtility::HandleDamageRPC(Type(DamageType::shell), 0, 0, 8, 8, 1,
                                       ExplosionPayload::Write({0, 0, 0}, "\nVehicle7:50\n"));
  // The tank of the second round stood at 94, and 94 - 50 = 44.
  EXPECT_EQ(tank->health, 44) << "a bot's shell still hurts";
  EXPECT_EQ(bot->kills, 0);
}

TEST_F(DamageRules, ABotsKillScoresForItsTeamAndOnlyAPlayerVictimMakesAFeedLine) {
  PlayerControl* local = Player(1, "Blue");
  PlayerControl::Local = local;
  NpcControl* shooter = Bot(2, "Red");
  shooter->transform().SetPosition({3, 0, 4});
  NpcControl* victimBot = Bot(3, "Blue");

  PlayerServerUtility::HandleDamageRPC(Type(DamageType::bullet), 2, 200, 2, 1, 0, "1");
  EXPECT_EQ(local->Health(), -100);
  EXPECT_EQ(local->deathCount, 1);
  EXPECT_EQ(local->GetGotHitFrom(), &shooter->gameObject());
  EXPECT_EQ(KillLines(), Feeds{"BOT>P1"});

  PlayerServerUtility::HandleDamageRPC(Type(DamageType::bullet), 2, 200, 2, 3, 1, "0");
  EXPECT_EQ(victimBot->health, -100);
  EXPECT_EQ(shooter->kills, 2);
  EXPECT_EQ(match->redScore, 2);
  EXPECT_EQ(KillLines(), Feeds{"BOT>P1"}) << "a bot killing a bot makes no line";
  EXPECT_TRUE(match->scoreFeedHistory.empty()) << "bots get no score feed";
  EXPECT_TRUE(HitMarkers().empty());
  // A bot keeps the position it was hit from, here the shooter's, whereas a player keeps the
  // shooter's object.
  EXPECT_EQ(victimBot->gotHitFrom, Vector3(3, 0, 4));
}

TEST_F(DamageRules, AScorerWhoseTeamIsNeitherRedNorBlueAddsToBlue) {
  Player(1, "Lobby");
  Player(2, "Red");
  // Exactly 100 damage leaves 0 health, which already counts as a kill. No local player is set, so
  // the team score doesn't depend on one.
  Bullet(1, 2, 100);
  EXPECT_EQ(match->blueScore, 1);
  EXPECT_EQ(match->redScore, 0);
}

TEST_F(DamageRules, AKar98kKillFromFiftyMetresIsAMarksmansAndAHeadHitAddsItsPoints) {
  struct Case {
    WeaponModel weapon;
    float distance;
    bool head;
    // The shooter stands at the origin, so the victim's z is the distance. The limit includes 50.0
    // but not 49.9, and the points are the metres cut down to a whole number: 87.6 gives 87.
    std::vector<std::string> entries;
    const char* marker;
  } cases[] = {
      {WeaponModel::Kar98k, 49.9f, false, {"P2~KILL~50"}, "HitMarker"},
      {WeaponModel::Kar98k, 50.0f, false, {"P2~KILL~50", "BOT~MARKSMAN~50"}, "HitMarker"},
      {WeaponModel::Kar98k, 87.6f, true, {"P2~KILL~50", "P2~HEADSHOT~25", "BOT~MARKSMAN~87"}, "HitMarker_Headshot"},
      {WeaponModel::MP40, 80.f, false, {"P2~KILL~50"}, "HitMarker"},
  };
  for (const Case& c : cases) {
    Clear();
    match->scoreFeedHistory.clear();
    // Each case expects exactly one marker, so the earlier plays have to go.
    AudioSystem::Current().nullBackend()->plays.clear();
    PlayerControl::Local = Player(1, "Red");
    Player(2, "Blue", {0, 0, c.distance});
    Bullet(1, 2, 100, c.head, false, c.weapon);
    EXPECT_EQ(match->scoreFeedHistory, c.entries) << c.distance;
    EXPECT_EQ(HitMarkers(), std::vector<std::string>{c.marker}) << c.distance;
  }
}

TEST_F(DamageRules, ABulletOfNoDamageStillRecordsTheHitAndShowsTheMarkerOnlyOnTheShootersDevice) {
  PlayerControl* shooter = Player(1, "Red");
  PlayerControl* victim = Player(2, "Blue");
  PlayerControl::Local = victim;
  // The victim is the local player first, so the hit is recorded without a marker or score entry.
  // The same bullet with the shooter as local player then produces both.
  Bullet(1, 2, 0);
  EXPECT_EQ(victim->Health(), 100);
  EXPECT_EQ(victim->GetGotHitFrom(), &shooter->gameObject());
  EXPECT_EQ(victim->healthRegenCooldown, PlayerControl::HIT_REGEN_COOLDOWN);
  EXPECT_TRUE(HitMarkers().empty()) << "this device's player is the victim";
  EXPECT_TRUE(match->scoreFeedHistory.empty());

  PlayerControl::Local = shooter;
  Bullet(1, 2, 0);
  EXPECT_EQ(HitMarkers(), std::vector<std::string>{"HitMarker"});
  EXPECT_EQ(match->scoreFeedHistory, std::vector<std::string>{"P2~HIT~0"});
}

TEST_F(DamageRules, AnAccidentKillsWithoutCreditAndNamesItsDeathAgainForTheDead) {
  PlayerControl::Local = Player(1, "Red");
  PlayerControl* swimmer = Player(2, "Blue");
  Accident(2, 100, "drown");
  EXPECT_EQ(swimmer->Health(), 0);
  EXPECT_EQ(swimmer->deathCount, 1);
  EXPECT_EQ(swimmer->GetGotHitFrom(), nullptr);
  Accident(2, 100, "drown");
  EXPECT_EQ(swimmer->deathCount, 1) << "the dead take no more damage";
  const std::string line = "P2 drowned.";
  // The second accident changes no count but still writes its line, so the feed shows the same
  // text twice.
  EXPECT_EQ(KillLines(), (Feeds{line, line}));
  EXPECT_EQ(match->redScore + match->blueScore, 0);
}

TEST_F(DamageRules, ExplosionPayloadsAreReadStrictlyAndCappedAndEachHandledBlastIsRecorded) {
  PlayerControl* issuer = Player(1, "Red");
  PlayerControl* victim = Player(2, "Blue");
  NpcControl* bot = Bot(3, "Blue");
  VehicleControl* tank = Tank(4, 100);
  LogLines log;

  struct Form {
    DamageType type;
    std::string data;
  } ignored[] = {
      {DamageType::grenade, "1.0, 2.0, 3.0"},
      {DamageType::grenade, "nan, 2.0, 3.0\n\nPlayer2:100\n"},
      {DamageType::launcher, "1.0, inf, 3.0\n\nPlayer2:100\n"},
      {DamageType::grenade, "\n\nPlayer2:100\n"},
      {DamageType::artillery, "1.0, 2.0, 3.0\n\nPlayer2:100\n"},
      {DamageType::nuke, "1.0, 2.0, 3.0\n\nPlayer2:100\n"},
  };
  for (const Form& form : ignored)
    PlayerServerUtility::HandleDamageRPC(Type(form.type), 0, 0, 1, 1, 0, form.data);
  EXPECT_EQ(victim->Health(), 100);
  EXPECT_EQ(match->terrainExplosionsRecord, "") << "no effect, no crater, no record";
  // The three are the "nan", the "inf" and the empty position. The other forms have a readable
  // position and are dropped for having no list or for a damage type that isn't handled this way.
  EXPECT_EQ(log.Count("without a usable position"), 3);

  // Only "abc" counts as unreadable. Zero and negative amounts do nothing, so -40 doesn't heal,
  // and the unregistered Player9 is passed over. "Player2:20:7" still deals its 20, leaving 80.
  Blast(DamageType::grenade, 1, "\nPlayer2:abc\nPlayer2:0\nPlayer2:-40\nPlayer9:100\nNPC3:40\nPlayer2:20:7\n");
  EXPECT_EQ(victim->Health(), 80);
  EXPECT_EQ(bot->health, 60);
  EXPECT_EQ(log.Count("skipped 1 unreadable lines"), 1);
  // Soldiers and bots lose at most 150 to a line, vehicles at most 65. The z of 0.26 shows the
  // record's rounding to one decimal: it is stored as 0.3.
  Blast(DamageType::grenade, 1, "\nPlayer2:1000000\nNPC3:1000000\nVehicle4:1000000\n", {-1, 0, 0.26f});
  EXPECT_EQ(victim->Health(), 80 - 150);
  EXPECT_EQ(bot->health, 60 - 150);
  EXPECT_EQ(tank->health, 100 - 65);
  EXPECT_EQ(issuer->killCount, 2);

  // Without an issuer only a vehicle's own explosion hurts, and it credits nobody.
  PlayerControl* bystander = Player(5, "Red");
  // No one is registered under 77, so nobody is hurt, yet the blast still gets its line in the
  // record checked below.
  Blast(DamageType::grenade, 77, "\nPlayer5:30\n", {0, 0, 0});
  EXPECT_EQ(bystander->Health(), 100);
  PlayerServerUtility::HandleDamageRPC(Type(DamageType::vehicleExplosion), 0, 0, 0, 0, 0,
                                       ExplosionPayload::Write({4, 0, 4}, "\nPlayer5:120\n"));
  EXPECT_EQ(bystander->Health(), -20);
  EXPECT_EQ(bystander->deathCount, 1);
  // Both points come from the issuer's two earlier kills; the bystander's death adds none.
  EXPECT_EQ(match->redScore + match->blueScore, 2);
  EXPECT_EQ(match->terrainExplosionsRecord,
            "grenade:1.0, 2.0, 3.0\ngrenade:-1.0, 0.0, 0.3\ngrenade:0.0, 0.0, 0.0\nvehicleExplosion:4.0, 0.0, 4.0\n");
}

TEST_F(DamageRules, AFullExplosionRecordStillAppliesBlastsButKeepsNoMoreLines) {
  PlayerControl* victim = Player(2, "Blue");
  Player(1, "Red");
  std::string full;
  for (size_t i = 0; i < GameManager::MAX_EXPLOSION_RECORD_LINES; ++i) full += "grenade:0.0, 0.0, 0.0\n";
  // As a joiner receives it, without the last line feed.
  match->terrainExplosionsRecord = full.substr(0, full.size() - 1);
  LogLines log;
  Blast(DamageType::grenade, 1, "\nPlayer2:30\n");
  Blast(DamageType::grenade, 1, "\nPlayer2:30\n");
  EXPECT_EQ(victim->Health(), 40);
  // The missing last line feed is put back, but no new line follows it, while both blasts still
  // took their 30 health. The warning is logged once for the two.
  EXPECT_EQ(match->terrainExplosionsRecord, full);
  EXPECT_EQ(log.Count("later ones are not recorded"), 1);

  match->terrainExplosionsRecord = "grenade:0.0, 0.0, 0.0";
  // An empty list hurts nobody but is still recorded. The line feed missing from the received text
  // goes in first, or the two entries would run together.
  Blast(DamageType::shell, 1, "\n");
  EXPECT_EQ(match->terrainExplosionsRecord, "grenade:0.0, 0.0, 0.0\nshell:1.0, 2.0, 3.0\n");
}
}  // namespace
