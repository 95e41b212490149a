#pragma once
// Player objects of the shipped template on one engine, with the asset library of our
// content and a match controller whose active camera the test places. A soldier is put in
// the state a deployed one has by setting its fields, as its deploy and movement would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehiclesManager.h"
#include "content/ArmsContent.h"
#include "content/GameScenes.h"
#include "content/PlayerTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"

inline constexpr float FRAME = 1.f / 60.f;

struct SoldierScene {
  Engine engine;
  GameLibrary* library = nullptr;
  GameManager* match = nullptr;
  Camera* camera = nullptr;
  std::vector<std::string> log;
  int listener = Log::AddListener([this](LogLevel, const std::string& line) { log.push_back(line); });

  SoldierScene() {
    Physics::DefineStandardLayers();
    IgnoreHitBoxCollisions();
    RegisterArmsContent();
    RegisterPlayerTemplate();
    library = Object::Create("GameLibrary")->AddComponent<GameLibrary>();
    FillGameLibrary(*library);
    match = Object::Create("GameManager")->AddComponent<GameManager>();
    camera = Object::Create("Camera")->AddComponent<Camera>();
    match->sceneCamera = camera;
    engine.Frame(FRAME);
  }
  // The registries outlive an engine: what a test put in them must not reach the next one.
  ~SoldierScene() {
    Log::RemoveListener(listener);
    PlayerControl::Local = nullptr;
    PlayersManager::players.Clear();
    NpcManager::npcs.Clear();
    VehiclesManager::vehicles.Clear();
  }

  // A player object standing at `position`, facing +z, of `team`, alive and in play; the
  // local player's has its first-person camera on.
  PlayerControl& Deployed(const std::string& team, Vector3 position = Vector3::zero, bool local = false) {
    Object* object = Object::Instantiate("Player", position, Quaternion::identity);
    auto& player = *object->GetComponent<PlayerControl>();
    player.SetupPlayer();
    if (local) PlayerControl::Local = &player;
    engine.Frame(FRAME);
    if (local) {
      // Without a network the copy counts as another's, so its owner-only parts were put away.
      Object& rig = object->transform().GetChild(0)->GetChild(0)->gameObject();
      Object& weaponCam = object->transform().GetChild(1)->gameObject();
      rig.SetActive(true);
      rig.GetComponent<Camera>()->SetEnabled(true);
      weaponCam.SetActive(true);
      player.GetPlayerCombat()->weaponHolderAnim =
          weaponCam.transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<Animator>();
    }
    player.team = team;
    player.ready = true;
    player.SetHealth(100);
    Frames(2);
    return player;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(FRAME);
  }

  static CharacterGraphics& Model(PlayerControl& player) { return *player.GetCharacterGraphics(); }
  static Animator& Body(PlayerControl& player) { return *Model(player).GetAnimator(); }
  static bool InState(PlayerControl& player, const char* state) {
    return Body(player).GetCurrentAnimatorStateInfo(0).IsName(state);
  }

  int Logged(const std::string& fragment) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    }));
  }
};
