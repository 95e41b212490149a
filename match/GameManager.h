#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "match/MatchState.h"
#include "match/RespawnRules.h"
#include "match/SharedTypes.h"
#include "match/TeamChoice.h"

class AudioClip;
class AudioSource;
class Button;
class Camera;
class Collider;
class CanvasGroup;
class Object;
class PlayerControl;
class Minimap;
class ScoreBoard;
class ScoreUI;
class Image;
class RectTransform;
class ServerListEntry;
class Text;
class Texture2D;
class Transform;
class Weapon;

// The match controller: one networked component per match scene on the host and every
// client. The host decides every setting; clients copy them from the match data text sent
// while they join and follow the host's clocks and scores through the score update text.
// The match state's fields (matchType, MAX_TIME, waitTimer, blueScore...) are its own.
// Each frame it runs the match loop on every peer: the ticks, the clocks, the end of the
// match with its result, the out-of-area rule, the vote kick and the local view's effects.
class GameManager : public NetworkBehaviour, public MatchState {
 public:
  static inline thread_local GameManager* Instance = nullptr;

  // The map the host read from its editor maps folder, sent to joiners as it was read.
  struct CustomMap {
    std::string name;
    std::string mapText;
    std::vector<uint8_t> heightMap;
    std::vector<uint8_t> colorMap;
  };

  // Timers of the match loop.
  float restartTimer = 0.f;
  float returnCombatTimer = 0.f;
  float voteKickTimer = 0.f;

  // The local player's points in this match.
  int overallScore = 0;
  bool showResult = false;

  // The vote kick: its panel, and the answers counted so far.
  Ref<Object> voteKickPanel;
  Ref<Text> voteKickTitle;
  Ref<Text> voteKickWho;
  Ref<Button> voteKickYes;
  Ref<Button> voteKickNo;
  int votedYes = 0;
  int votedNo = 0;

  // The loudness of the fighting (0..32) and the deafness after a near blast.
  float warIntensity = 0.f;
  float muffleSound = 0.f;
  Ref<AudioSource> warAmbience;
  Ref<AudioSource> seaSound;
  Ref<AudioSource> earRing;
  Ref<AudioSource> roomToneSound;
  Ref<Transform> seaPlane;
  // The two sounds of the result on 1 April: for a victory, and for anything else.
  std::shared_ptr<AudioClip> aprilFoolsWinClip;
  std::shared_ptr<AudioClip> aprilFoolsLoseClip;

  Color blueColor{0, 0, 1, 1};
  Color redColor{1, 0, 0, 1};
  Color defaultBlueColor{0.2f, 0.3f, 1, 1};
  Color defaultRedColor{1, 0.2f, 0.2f, 1};

  // The explosion record replayed by joiners: one "type:position" line per explosion.
  std::string terrainExplosionsRecord;
  // The record keeps this many lines at most, so that a joiner's download stays bounded.
  static constexpr size_t MAX_EXPLOSION_RECORD_LINES = 20000;
  // The web server list service, where the dedicated server registers.
  std::string serverLink = "http://127.0.0.1:8080/serverlist";

  Ref<Camera> sceneCamera;
  Ref<Camera> activeCamera;
  // The overlap buffer every explosion's push reuses: it pushes at most this many bodies.
  static constexpr int EXPLOSION_ALLOC_SIZE = 12;
  std::array<Collider*, EXPLOSION_ALLOC_SIZE> explosionAlloc{};
  // The screen markers' parent (grenade warnings).
  Ref<Transform> _iconsParent;
  Ref<Object> pauseMenuObject;
  // The displays and panels the match loop drives.
  Ref<ScoreUI> scoreUI;
  Ref<ScoreBoard> scoreBoard;
  Ref<Minimap> minimap;
  // The HUD's movable touch buttons, which the stored HUD layout places by name.
  std::vector<Ref<Object>> allHUDButtons;
  // The deploy bar; spawn points may be picked while it is fully shown.
  Ref<CanvasGroup> bottomBanner;
  // The deploy button's fill; its parent is the button, whose child 1 is its label.
  Ref<Image> respawnButtStats;
  // Who killed the local player.
  Ref<Text> killStats;
  // Each named after its class, its child 0 the image that shows the choice.
  std::vector<Ref<Button>> classSelectionButts;
  // The marker on the chosen spawn point, in screen pixels: child 0 its pointer, child 2 its
  // image.
  Ref<RectTransform> spawnPointIndicator;
  // Team switches made in this match scene; the first team chosen at join is not one.
  int switchTeamCount = 0;
  Ref<Text> returnCombat;
  // Its parent is the result panel.
  Ref<Text> resultText;
  Ref<Text> resultScore;

  // The map loader's custom map name ("MatchMap") and, on the host, what was read of it.
  std::string customMapName;
  std::optional<CustomMap> customMap;

  const std::string& WeatherOverride() const { return _weatherOverride; }
  // Stores the preset as a weather pair and gives its conditions to the ambience.
  void SetWeatherOverride(std::string_view preset);
  // The conditions the override forces; the map's own condition lines do not replace them.
  std::optional<WeatherCondition> forcedWeather;
  std::optional<TerrainCondition> forcedGround;

  // The map's capture flags as the match texts carry them, in the map's order.
  std::vector<FlagState> MapFlags() const;
  std::string GetMatchData() const;
  std::string GetMapName() const;
  // Sends the score update text (after the conquest point) to every copy; host only.
  void UpdateScores();
  void TogglePauseMenu();
  bool IsGamePaused() const;
  void DisconnectPlayer();
  int32_t sharedSvId() const;

  // Remote calls: host to every copy.
  void RpcSyncMatch(const std::string& text);
  void RpcUpdateScore(const std::string& text);
  void RpcVoteKick(uint32_t target, uint32_t initiator);
  const CallTable& networkCalls() const override;

  // A chat line of `sender` answering the running vote: counted (and the sender marked as
  // having voted) when the vote runs, the sender has not voted and the text answers.
  // True when it was counted, so the chat does not show it.
  bool CountVoteAnswer(PlayerControl& sender, std::string_view text);
  // ---- Respawn, team and class rules of the local player.
  // The deploy screen each frame: the deploy bar, the button's fill, the spawn marker and
  // the killed-by line.
  void LocalPlayerRespawn(PlayerControl& local);
  // The deploy button: asks the host to deploy at the chosen spawn point, or picks one.
  void RespawnPlayer();
  // Without a label the button reads "DEPLOY".
  void SetDeployButton(bool interactable, std::optional<std::string_view> label = std::nullopt);
  // Chooses a spawn point: in conquest a flag the local side holds fully, else its base.
  void SuggestRespawnPoint();
  // The team buttons, with "Red" or "Blue".
  void SwitchTeam(std::string_view team);
  // The class buttons, with a class name; a press during the cool-down after the last one
  // is not answered.
  void SelectClass(std::string_view className);
  bool ClassButtonsAnswer() const { return switchClassCoolDown <= 0.f; }
  // The class the local player gets for a class name, under the class caps; none for a
  // name that is no class.
  std::optional<ClassRole> ClassCheck(std::string_view className);
  // The soldiers of a team, and all others (the other team and the lobby), players and bots.
  static std::pair<int, int> TeamCounts(std::string_view team);
  // The soldiers of each side on this peer, players and bots; the lobby on neither side.
  static TeamHeadcount Headcount();
  // The class caps over the registered players, for a player now of class `current`.
  static RespawnRules::ClassChoice ClassFor(ClassRole chosen, ClassRole current);
  // Host: whether the caps let this player take the class, as its own device decided it
  // before it changed: the other players who hold it count.
  static bool ClassAllowed(ClassRole wanted, const PlayerControl& player);
  // The tanks a nation may still have: half the match's tanks less its live ones.
  int RemainingVehicleCount(NationID nation) const;
  // Host: a tank of the model on the network, marked for bots or not; its network id, or 0
  // when the session has no template for it.
  uint32_t SpawnVehicle(VehicleModel model, Vector3 position, Vector3 eulerAngles, bool markNpc);
  // The session has a template for the model's tanks.
  static bool HasVehicleTemplate(VehicleModel model);

  // ---- The feeds of the local player's view: kill and chat lines, the score feed, the
  // subtitle and the dropped weapons.
  // One line of the score feed: its order in the stack (1 the top, 0 free) and its life.
  struct ScoreFeedTextPool {
    Ref<Text> scoreText;
    int scoreOrder = 0;
    float scoreTimer = 0.f;
  };
  // The list of kill and chat lines, newest first, and their templates.
  Ref<Transform> killFeedParent;
  Prefab killFeedObj;
  Prefab chatFeedObj;
  Ref<Text> subtitle;
  // The score feed panel: child 0 its title, child 1 the running total, child 2 the first
  // line (made from a template, of which the other three lines are copies).
  Ref<CanvasGroup> scoreFeed;
  float scoreFeedTimer = 0.f;
  int scoreFeedOrder = 0;
  Ref<Text> scoreFeedName;
  Ref<Text> scoreFeedScore;
  std::vector<ScoreFeedTextPool> scoreFeedTextPool;
  Ref<Text> scoreFeedTextReference;
  // Entries waiting to be shown, oldest first: name, "~", id, "~", score.
  std::vector<std::string> scoreFeedHistory;
  bool scoreFeedInQueue = false;
  // The points shown since the panel last closed, and the total as it counts up.
  int localScore = 0;
  float smoothLocalScore = 0.f;
  // The live dropped-weapon props, oldest first.
  std::vector<Ref<Weapon>> droppedWeapons;
  // The match's own sound source for feedback sounds (hits, hit markers).
  Ref<AudioSource> soundFX;

  // A kill line; nothing without a local player.
  void CreateFeed(std::string_view murderer, std::string_view target, DamageType damageType, int weaponId,
                  bool headshot);
  // A chat line from the sender, or from nobody; an empty text adds nothing.
  void CreateChat(const PlayerControl* sender, std::string_view text);
  // Queues a score entry for the local player; a "~" in the name is dropped.
  void AddScoreFeedHistory(std::string_view name, std::string_view id, int score);
  // Takes the score feed's lines from its panel; the HUD's set-up calls it.
  void SetupScoreFeed();
  // The score feed's frame, in real time.
  void MoveScoreFeed();
  // The subtitle line's text, or nothing without its control. A text with "align=left"
  // shows without it at the lower left.
  std::string Subtitle() const;
  void Subtitle(std::string_view text);
  void AssignSubtitle(Text* control);
  // A prop of the held weapon falls with the velocity; the oldest of ten goes.
  void AddDroppedWeapon(const Weapon& weapon, Vector3 velocity);

  // ---- The map build and the explosion replay.
  // Puts the map's world together on this peer (terrain, objects, flags, team bases) behind
  // the loading overlay, then tells the host this peer is ready. The pictures are the JPEG
  // bytes of the map folder, the same on the host and every client. A step routine.
  Routine CreateCustomMap(std::vector<std::string> objectLines, std::vector<uint8_t> heightMapJpeg,
                          std::vector<uint8_t> colorMapJpeg);
  // Re-digs on a joining client the craters of terrainExplosionsRecord, one line a frame,
  // with a single terrain rebuild at the end. Explosions this client dug itself while the
  // record was on its way are not dug again; those the record missed are added to it.
  void ApplyExplosionsRecord();
  // How many of the record's last lines are the first of the lines this client handled
  // live before the record came: the explosions both hold.
  static size_t RecordOverlap(const std::vector<std::string>& record, const std::vector<std::string>& live);
  // One line of the explosion record: the type named before ":" (a name that is no damage
  // type counts as a grenade) and the point after it; none for a line without ":" or with
  // a point that does not parse.
  struct RecordedExplosion {
    DamageType type = DamageType::grenade;
    Vector3 point;
  };
  static std::optional<RecordedExplosion> ReadExplosionLine(std::string_view line);
  // The record's line for one explosion: its type's name, ":", the point with one decimal.
  static std::string ExplosionRecordLine(DamageType type, Vector3 point);
  // Adds an explosion that this copy handled to its record; once the record is full the
  // explosion still counts but is not recorded, which is logged once. A client also notes it
  // until the host's record arrives, which may hold it too.
  void AppendExplosionRecord(DamageType type, Vector3 point);
  // The crater radius of a damage type: its damage radius divided by 3 in whole numbers.
  static int CraterRadius(DamageType type);
  // The minimap's picture of the ground: the height map with each pixel's alpha limited by
  // its red to at most 0.5.
  static std::shared_ptr<Texture2D> MinimapPicture(const Texture2D& heightMap);

  GameManager();
  ~GameManager() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SlowTick();
  void UpdateClocks();
  void VoteKickStep();
  void EndVoteKick();
  void MatchEndStep();
  void ShowResult(PlayerControl& local);
  void UpdateTeamColors(const PlayerControl& local);
  void LocalViewEffects();
  void MuffleEffects();
  void OutOfAreaRule(PlayerControl& local);
  void ScreenEffects(const PlayerControl& local);
  void AmbientSounds();
  void FindSpawnMarkerParts();
  void UpdateSpawnMarker(const PlayerControl& local);
  void UpdateKilledBy(const PlayerControl& local);
  void UnderwaterAndFog(const PlayerControl* local);
  void ApplyFlagFills(const std::vector<FlagState>& fills);
  // The soldier charge, checked on the slow tick.
  void CheckPotentialCharge();
  Routine BeganSoliderCharge(std::vector<Ref<AudioSource>> voices);
  // The 0.1 s tick on every peer: the map's destructible objects.
  void FastTick();
  void SetupGame();
  void ReadCustomMap();
  void StartAdvertising();
  void StartServerList();
  // `dugAlready` marks the lines whose craters this copy has dug.
  Routine RunExplosionsRecord(std::vector<std::string> lines, std::vector<bool> dugAlready);
  // The map build and the replay as the player object's transfer asks for them.
  void ProvideMapBuild();
  void WithdrawMapBuild();
  Routine QueueScoreFeed();
  void ShowFeedName(Text* label, std::string_view key, std::string_view localTeam) const;
  std::string _weatherOverride = "none";
  std::string voteKickBy;
  bool explosionRecordFull_ = false;
  // A client's explosions from its connection until the host's record arrives: each record
  // line and whether its crater was dug on the standing map. The wait is short, so a few
  // hundred are plenty.
  struct LiveExplosion {
    std::string line;
    bool dug = false;
  };
  static constexpr size_t MAX_LIVE_EXPLOSIONS = 256;
  std::vector<LiveExplosion> liveExplosions_;
  bool explosionsRecordReceived_ = false;
  float fastUpdateTimer = 0.f;
  uint32_t voteKickTarget = 0;
  float slowUpdateTimer = 0.f;
  float syncUpdateTimer = 0.f;
  float switchClassCoolDown = 0.f;
  float playedLongEnough = 0.f;
  float solidersChargeCoolDown = 0.f;
  // The stored experience total before this match, and the result's counting number.
  int currentScore = 0;
  float smoothOverallScore = 0.f;
  // Of the screen shader.
  float exposureAmount = 0.f;
  float camGrayscale = 0.f;
  Vector2 blurDir;
  // From the last slow tick.
  bool outOfArea_ = false;
  // The result came on 1 April.
  bool aprilFools_ = false;
  std::unique_ptr<ServerListEntry> serverList_;
  // The spawn marker's parts, found when the scene starts.
  Ref<CanvasGroup> spawnMarkerGroup_;
  Ref<RectTransform> spawnMarkerPointer_;
  Ref<Transform> spawnMarkerImage_;
};
