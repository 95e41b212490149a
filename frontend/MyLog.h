#pragma once
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

class Camera;
class NpcControl;
class PlayerControl;
class VehicleControl;

// The debug console for testers: the log's warnings and errors in colour at the left of the
// screen, a box with the local player's id, health, position and rotation, and labels over
// the soldiers, bots and vehicles near the camera with their health, team, held item and
// state. Switching it also shows or hides the map's bot paths. The labels show through
// walls, so only the host's own player and admins may switch it on.
class MyLog : public Component {
 public:
  static inline thread_local MyLog* instance = nullptr;

  // Labels are drawn for entities nearer the camera than this.
  static constexpr float LABEL_DISTANCE = 30.f;
  // Beyond this length the shown text clears at the next frame.
  static constexpr size_t MAX_LOG_LENGTH = 10000;

  bool debug = true;
  // Game seconds without a new log line after which the shown text clears.
  float hideAfter = 60.f;
  bool showEntities = true;
  std::string myLog;
  std::deque<std::string> myLogQueue;
  float cleanTimer = 0.f;

  void ToggleLog();
  void EnableLog();
  void DisableLog();
  void HandleLog(const std::string& message, const std::string& stackTrace, LogLevel type);

  // The entries one log line adds: one for most (empty for information lines, so they show
  // nothing), two for an exception (its stack trace on the next line).
  static std::vector<std::string> Entries(const std::string& message, const std::string& stackTrace, LogLevel type);

  // What a label shows, as plain values, so the label texts are written without a scene.
  struct HeldItem {
    InventoryType type = InventoryType::weapon;
    // The WeaponModel or GadgetModel name.
    std::string model{};
  };
  struct SoldierFacts {
    std::string name{};
    int health = 0;
    std::string team{};
    ClassRole role = ClassRole::assault;
    std::vector<HeldItem> held{};
    bool reloading = false;
    bool shooting = false;
    bool running = false;
  };
  struct BotFacts {
    std::string name{};
    int health = 0;
    std::vector<HeldItem> held{};
    // The enemy's object name; empty without one.
    std::string enemy{};
    struct Path {
      int currentPoint = 0;
      int pointCount = 0;
    };
    std::optional<Path> path{};
    float reachedPathTimer = 0.f;
    float fightStruggle = 0.f;
    float stuckTimer = 0.f;
    Vector3 directionToEnemy{};
    float shootRange = 0.f;
  };
  struct VehicleFacts {
    std::string name{};
    int health = 0;
    VehicleType type = VehicleType::tank;
    VehicleModel model = VehicleModel::jagdpanther;
    float speed = 0.f;
    float topSpeed = 0.f;
    struct Seat {
      // The seat's gun has a weapon part.
      bool armed = false;
      // The seated player's object name, else the seated bot's; empty when nobody sits.
      std::string occupant{};
    };
    // A tank's seats in order; none for other kinds.
    std::vector<Seat> seats{};
    bool repairing = false;
    float serverIdleTimer = 0.f;
  };

  static std::string OwnPlayerBox(uint32_t netId, std::string_view name, int health, const Vector3& position,
                                  const Vector3& angles);
  static std::string SoldierLabel(const SoldierFacts& soldier);
  static std::string BotLabel(const BotFacts& bot);
  static std::string VehicleLabel(const VehicleFacts& vehicle);

  // An entity standing there gets a label for a camera standing there.
  static bool WithinLabelDistance(const Vector3& entity, const Vector3& camera);

  static SoldierFacts FactsOf(const PlayerControl& player);
  static BotFacts FactsOf(const NpcControl& bot);
  static VehicleFacts FactsOf(const VehicleControl& vehicle);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnGUI();
  void DrawEntityLabels(const Camera& camera);

  int logListener_ = 0;
  int guiDrawer_ = 0;
};
