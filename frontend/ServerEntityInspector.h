#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class NpcControl;
class Object;
class PlayerControl;

// The host's watch over the match: a record per player and bot with the suspicious
// behaviours seen, the analytics text that the heart-beat sends to the host's own player and
// admins (which may ban a player whose score has reached the limit), and the entity that the
// host's own player or an admin follows with the inspection camera. Records live in memory
// and start empty with every match.
class ServerEntityInspector : public Component {
 public:
  enum class EntityBehaviour {
    None = 0, Bad_Device_ID, Network_Spam, Latency_Spam, Fly_Hack, Speed_Hack, Mass_Kill, Mass_Damage,
    Damage_Hack, Ammo_Hack, Grenade_Hack, Explosive_Spam, Chat_Spam, Dead_Shooting, Dead_Grenading
  };
  static constexpr std::array<std::string_view, 15> BEHAVIOUR_NAMES = {
      "None",         "Bad_Device_ID", "Network_Spam", "Latency_Spam", "Fly_Hack",
      "Speed_Hack",   "Mass_Kill",     "Mass_Damage",  "Damage_Hack",  "Ammo_Hack",
      "Grenade_Hack", "Explosive_Spam", "Chat_Spam",   "Dead_Shooting", "Dead_Grenading"};
  // The score of each behaviour, by its value.
  static constexpr std::array<int, 15> behaviourScores = {0, 10, 5, 5, 5, 5, 10, 10, 10, 10, 10, 10, 5, 5, 5};
  // A record scoring this much is banned when the automatic ban is on.
  static constexpr int BAN_SCORE = 10;

  // Limits for detectors of these behaviours, per heart-beat window.
  static constexpr int MAX_SPEED_RATE = 40;
  static constexpr int MAX_BULLETS_RATE = 150;
  static constexpr int MAX_GRENADE_RATE = 4;
  static constexpr int MAX_EXPLOSIVE_RATE = 5;
  static constexpr int MAX_MASS_KILL_RATE = 10;
  static constexpr int MAX_DAMAGE_RATE = 24;
  static constexpr int MAX_NETWORK_RATE = 40;
  static constexpr int MAX_HEART_BEAT_RATE = 5;
  static constexpr int MAX_CHAT_SPAM_RATE = 4;

  // One tracked player or bot; the other reference is empty, and both read as empty once
  // the object is gone.
  struct EntityInspect {
    Ref<PlayerControl> player{};
    Ref<NpcControl> npc{};
    int susSpeedMeter = 0;
    int susFlyMeter = 0;
    int flyHeight = 0;
    int speed = 0;
    // Each at most once, in the order recorded.
    std::vector<EntityBehaviour> behaviours{};
    // The ban has been handed out, so later analytics do not hand it out again.
    bool banned = false;

    int GetCheatScore() const;
    void AddBehaviour(EntityBehaviour behaviour);
  };

  // What a behaviour's detail shows of the player, so the text can be written without a scene.
  struct PlayerCounters {
    std::string deviceID{};
    int networkRate = 0;
    int heartBeatRate = 0;
    int killRate = 0;
    int damageRate = 0;
    int bulletDamageCount = 0;
    int bulletsFired = 0;
    int grenadesThrown = 0;
    int explosiveRate = 0;
    int chatRate = 0;
  };

  static inline thread_local ServerEntityInspector* Instance = nullptr;

  bool shouldBan = false;
  std::vector<EntityInspect> entitesInspect;
  int entitiesCount = 0;
  Ref<Object> currentInpsect;
  int curInspectRotOffset = 0;

  // Gathers the records again when the number of players plus bots has changed.
  void CheckEntities();
  // One line per player record with behaviours; bans the players at the score limit.
  std::string GetAnalytics();
  // The tracked player or bot of that network id becomes the target; 0 or an unknown id
  // leaves none.
  void InspectEntity(uint32_t id);
  // Wraps the offset index into 0..3 (writing it back) and gives the camera's offset from
  // the target.
  Vector3 GetInspectRotOffset();
  Object* GetInspectEntity() const { return currentInpsect.get(); }

  // The behaviour's name followed by its detail, as the analytics text writes it.
  static std::string BehaviourDetail(EntityBehaviour behaviour, const EntityInspect& record,
                                     const PlayerCounters& counters);
  // The behaviours' details joined by "-".
  static std::string Details(const EntityInspect& record, const PlayerCounters& counters);
  static std::string AnalyticsLine(uint32_t netId, std::string_view name, int score, std::string_view details);
  static PlayerCounters CountersOf(const PlayerControl& player);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Gather();
  void Ban(EntityInspect& record, PlayerControl& player, const std::string& details);
};
