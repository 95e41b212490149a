#pragma once
#include <gtest/gtest.h>

#include <string>

#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"

// One peer with empty registries: they are per thread and outlive each test's engine.
class BotsFixture : public ::testing::Test {
 protected:
  BotsFixture() {
    NpcManager::npcs.Clear();
    VehiclesManager::vehicles.Clear();
    PlayersManager::players.Clear();
    PlayerControl::Local = nullptr;
  }
  ~BotsFixture() override {
    NpcManager::npcs.Clear();
    VehiclesManager::vehicles.Clear();
    PlayersManager::players.Clear();
    PlayerControl::Local = nullptr;
  }

  Engine engine;
};
