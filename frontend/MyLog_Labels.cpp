// The texts of the debug console's boxes and labels, and what they read of the entities.
#include "bots_vehicles/EntitiesPath.h"
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "frontend/MyLog.h"
#include "soldier/Gadget.h"
#include "soldier/InventoryItem.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/Weapon.h"

namespace {
// The leading space lets the result follow a name directly: 100 gives " [100]".
std::string Bracketed(int value) { return " [" + NumberText::Int(value) + "]"; }

std::string Whole(float value) { return NumberText::Fixed(value, 0); }

std::string Triple(const Vector3& v) {
  return "(" + NumberText::Fixed(v.x, 1) + ", " + NumberText::Fixed(v.y, 1) + ", " + NumberText::Fixed(v.z, 1) + ")";
}

// Each item brings its own leading line break, so callers append the result without a separator
// and an empty list adds nothing, not even a blank line.
std::string HeldLines(const std::vector<MyLog::HeldItem>& held) {
  std::string text;
  for (const MyLog::HeldItem& item : held) text += "\n" + EnumName(item.type) + " [" + item.model + "]";
  return text;
}

// The two references are tested separately: an item with neither gives an empty list, although it
// has a type, and one with both would give two entries of the same type.
std::vector<MyLog::HeldItem> HeldOf(const InventoryItem& item) {
  std::vector<MyLog::HeldItem> held;
  if (const Weapon* weapon = item.weapon.get()) held.push_back({item.type, EnumName(weapon->model)});
  if (const Gadget* gadget = item.gadget.get()) held.push_back({item.type, EnumName(gadget->model)});
  return held;
}
}  // namespace

// Gives three lines: identity, position, angles. Net id 7, name "Player" and health 80 make the
// first one "[7]Player (80)".
std::string MyLog::OwnPlayerBox(uint32_t netId, std::string_view name, int health, const Vector3& position,
                                const Vector3& angles) {
  return "[" + NumberText::Int(netId) + "]" + std::string(name) + " (" + NumberText::Int(health) + ")\n" +
         Triple(position) + "\n" + Triple(angles);
}

// Works from copied facts alone, so the text can be built without a live soldier. Health is
// printed as it stands, even at zero or below, where BotLabel writes a dead mark instead.
std::string MyLog::SoldierLabel(const SoldierFacts& soldier) {
  std::string text = soldier.name + Bracketed(soldier.health) + "\nTeam [" + soldier.team + "]" + "\nClass [" +
                     EnumName(soldier.role) + "]" + HeldLines(soldier.held);
  // The three states are independent, so a soldier who runs and shoots gets both lines, in this
  // fixed order.
  if (soldier.reloading) text += "\n>Reloading<";
  if (soldier.shooting) text += "\n>Shooting<";
  if (soldier.running) text += "\n>Running<";
  return text;
}

// Name, health and held items come first; every later line appears only when its fact calls for
// it, so a calm bot without enemy or path has a short label.
std::string MyLog::BotLabel(const BotFacts& bot) {
  std::string text = bot.name + (bot.health <= 0 ? std::string(" [DEAD]") : Bracketed(bot.health)) + HeldLines(bot.held);
  if (!bot.enemy.empty()) text += "\nEnemy [" + bot.enemy + "]";
  if (bot.path) {
    // The current point is printed as stored, with no one added, next to the size of the path's
    // point list.
    text += "\nPath [" + NumberText::Int(bot.path->currentPoint) + "/" + NumberText::Int(bot.path->pointCount) + "]";
    // Shows a countdown to 60 once the timer has passed 40: at 45 the label adds " [15]", at
    // exactly 40 nothing yet. Beyond 60 the number turns negative.
    if (bot.reachedPathTimer > 40.f) text += " [" + Whole(60.f - bot.reachedPathTimer) + "]";
    // Zero is silent, values above 0 up to and including 5 read as moving in, and larger ones as
    // unable to shoot. The line depends on the path, so a bot without one doesn't show it.
    if (bot.fightStruggle > 0.f) text += bot.fightStruggle > 5.f ? "\n>Can't Shoot<" : "\n>Moving in<";
  }
  // The sign carries the state: above 0.5 the bot is stuck, below zero it is trying, and from 0 to
  // 0.5 nothing is written, which keeps short halts out of the label.
  if (bot.stuckTimer > 0.5f || bot.stuckTimer < 0.f) text += bot.stuckTimer > 0.f ? "\n>Stuck<" : "\n>Trying<";
  const float toEnemy = bot.directionToEnemy.sqrMagnitude();
  // Both sides are squared, which spares the square root: an enemy 25 away with a range of 20
  // compares 625 with 400 and is too far. The lower bound treats a direction of almost no length
  // as no direction at all, even when the range is 0.
  if (toEnemy >= 1e-10f && toEnemy > bot.shootRange * bot.shootRange) text += "\n>Target too far<";
  return text;
}

std::string MyLog::VehicleLabel(const VehicleFacts& vehicle) {
  std::string text = vehicle.name + "[" + NumberText::Int(vehicle.health) + "]" + "\n" + EnumName(vehicle.type) + " [" +
                     EnumName(vehicle.model) + "]" + "\nSpeed [" + Whole(vehicle.speed) + "/" +
                     NumberText::Shortest(vehicle.topSpeed) + "]";
  // Position decides before armament: seat 0 is the driver even when it has a weapon. With only
  // the second of three seats armed, the lines read Driver, Gunner, Pass.
  for (size_t i = 0; i < vehicle.seats.size(); ++i) {
    const VehicleFacts::Seat& seat = vehicle.seats[i];
    const char* role = i == 0 ? "Driver" : seat.armed ? "Gunner" : "Pass";
    text += "\n" + std::string(role) + " - [" + (seat.occupant.empty() ? std::string("Empty") : seat.occupant) + "]";
  }
  if (vehicle.repairing) text += "\n>Repairing<";
  // Counts down to 60 like the bot's path timer, but from the start: an idle time of 45 shows 15,
  // and a timer at zero shows no line.
  if (vehicle.serverIdleTimer > 0.f) text += "\nServer idle [" + Whole(60.f - vehicle.serverIdleTimer) + "]";
  return text;
}

// Copies what SoldierLabel needs. Without a combat component the held items, reloading and
// shooting keep the defaults of the struct.
MyLog::SoldierFacts MyLog::FactsOf(const PlayerControl& player) {
  SoldierFacts facts{.name = player.name(),
                     .health = player.Health(),
                     .team = player.team,
                     .role = player.myClass,
                     .running = player.running};
  if (const PlayerCombat* combat = player.GetPlayerCombat()) {
    if (const std::optional<InventoryItem>& held = combat->GetCurrInventoryProp()) facts.held = HeldOf(*held);
    facts.reloading = combat->isReloading;
    // The shooting state is a number, not a flag; a value above zero counts as shooting.
    facts.shooting = combat->isShooting > 0.f;
  }
  return facts;
}

// A missing enemy becomes an empty name, which BotLabel takes as the sign to leave the enemy line
// out.
MyLog::BotFacts MyLog::FactsOf(const NpcControl& bot) {
  const Transform* enemy = bot._Enemy.get();
  BotFacts facts{.name = bot.name(),
                 .health = bot.Health(),
                 .enemy = enemy ? enemy->gameObject().name : std::string(),
                 .reachedPathTimer = bot.reachedPathTimer,
                 .fightStruggle = bot.fightStruggle,
                 .stuckTimer = bot.stuckTimer,
                 .directionToEnemy = bot.directionToEnemy,
                 .shootRange = bot.shootRange};
  if (bot.inventoryProp) facts.held = HeldOf(*bot.inventoryProp);
  // The path is filled in only while the reference still resolves; without it BotLabel also drops
  // the countdown and the fight state.
  if (const EntitiesPath* path = bot.myPath.get())
    facts.path = BotFacts::Path{bot.currentPathPoint, static_cast<int>(path->pathPoints.size())};
  return facts;
}

MyLog::VehicleFacts MyLog::FactsOf(const VehicleControl& vehicle) {
  VehicleFacts facts{.name = vehicle.name(),
                     .health = vehicle.health,
                     .type = vehicle.vehicleType,
                     .model = vehicle.vehicleModel,
                     .speed = vehicle.GetRigidbodyVelocityMag(),
                     .topSpeed = vehicle.GetTopSpeed(),
                     .repairing = vehicle.gettingRepaired > 0.f,
                     .serverIdleTimer = vehicle.serverIdleTimer};
  // A vehicle that returns no seat list is still described, just without seat lines. The list
  // order is kept because VehicleLabel derives the driver from it.
  if (const std::vector<VehicleControl::VehicleSeat>* seats = vehicle.GetVehicleSeats())
    for (const VehicleControl::VehicleSeat& seat : *seats) {
      const PlayerControl* player = seat.player.get();
      const NpcControl* npc = seat.npc.get();
      // A player takes precedence over a bot in the same seat, and a seat with neither gets an
      // empty name, shown as "Empty". The weapon's transform is what marks a seat as armed.
      facts.seats.push_back({.armed = static_cast<bool>(seat.weapon.weaponTransform),
                             .occupant = player ? player->name() : npc ? npc->name() : std::string()});
    }
  return facts;
}
