/*
 * Registers a factory that builds the bot's object from code. The factory makes the root with its
 * network identity, control and graphics components, then adds the collider, aim point, detail
 * boxes, sounds and label. Each part is stored in a field of NpcControl or CharacterGraphics as it
 * is made, so a new part must be wired up here too.
 */
#include "content/NpcTemplate.h"

#include <mutex>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "content/PlayerTemplate.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "soldier/CharacterGraphics.h"

namespace {
using SoldierTemplate::Child;
using SoldierTemplate::Sound;

// Measured from the bot's origin at its feet: the aim point lies within the 1.8 tall body, the
// label half a unit above it.
constexpr float AIM_HEIGHT = 1.5f;
constexpr float LABEL_HEIGHT = 2.3f;
constexpr Vector2 LABEL_SIZE{120.f, 16.f};
// A bot's voice carries over the field; its steps and gun are heard nearer.
constexpr float VOICE_RANGE = 150.f;
constexpr float STEPS_RANGE = 40.f;
constexpr float GUN_RANGE = 500.f;

// The team-coloured bar over the bot, hidden until it is exposed.
void AddNameLabel(Object& bot, NpcControl& npc) {
  Object* holder = Child(bot, "NameLabel", {0.f, LABEL_HEIGHT, 0.f});
  // Sizes on the canvas are in its own units; this scale turns 120 x 16 into 1.2 x 0.16 in the
  // world.
  holder->transform().SetLocalScale(Vector3::one * 0.01f);
  holder->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  RectTransform::Of(*holder).SetSizeDelta(LABEL_SIZE);
  Object* label = Child(*holder, "Label");
  RectTransform::Of(*label).SetSizeDelta(LABEL_SIZE);
  auto* group = label->AddComponent<CanvasGroup>();
  // Hidden twice over, by zero alpha here and by the inactive holder below, so showing the bar
  // takes both an active holder and a raised alpha.
  group->alpha = 0.f;
  group->blocksRaycasts = false;
  Object* bar = Child(*label, "Label Bar");
  RectTransform::Of(*bar).SetSizeDelta({90.f, 12.f});
  auto* image = bar->AddComponent<Image>();
  image->raycastTarget = false;
  holder->SetActive(false);
  npc.playerLabel = group;
  npc.labelImg = image;
}

Object* MakeNpcTrooper() {
  Object* bot = Object::Create(std::string(NpcManager::NPC_TEMPLATE));
  bot->tag = "NPC";
  // With the other soldiers' copies: the bots' own rays look past it.
  if (const int layer = LayerMask::NameToLayer("RemotePlayer"); layer >= 0) bot->layer = layer;
  bot->AddComponent<NetworkIdentity>();
  auto* npc = bot->AddComponent<NpcControl>();
  auto* model = bot->AddComponent<CharacterGraphics>();
  model->npcControl = npc;

  auto* body = bot->AddComponent<CapsuleCollider>();
  // Half the height, which puts the capsule's bottom at the bot's origin.
  body->SetCenter(Vector3(0, 0.9f, 0));
  body->SetRadius(0.35f);
  body->SetHeight(1.8f);
  npc->bodyCollider = body;

  npc->weaponCam = &Child(*bot, "WeaponCamera", {0.f, AIM_HEIGHT, 0.f})->transform();
  Object* graphics = Child(*bot, "Graphics");
  model->graphicsParent = graphics;
  model->LOD1 = SoldierTemplate::DetailBox(*graphics, "LOD1");
  model->LOD2 = SoldierTemplate::DetailBox(*graphics, "LOD2");

  npc->vocal = Sound(*bot, "Voice", VOICE_RANGE);
  npc->footstep = Sound(*bot, "Footsteps", STEPS_RANGE);
  npc->gunSound = Sound(*bot, "Gun", GUN_RANGE);
  AddNameLabel(*bot, *npc);
  return bot;
}
}  // namespace

void RegisterNpcTemplate() {
  // Repeated calls, even from several threads, register the factory a single time.
  static std::once_flag once;
  std::call_once(once, [] { Templates::Register(std::string(NpcManager::NPC_TEMPLATE), MakeNpcTrooper); });
}
