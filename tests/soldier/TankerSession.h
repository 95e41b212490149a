/*
 * Puts client 1's player in a tank and asks the host and both clients how their own copies of it
 * stand. DeployTanker comes first: it joins the peers and fills in the net ids that the later
 * checks take. Players are named by id and looked up inside each peer's Run, because a pointer
 * from one peer means nothing on another. DeployHostsOwn needs the peers joined as well.
 */
#pragma once
// A tanker in its tank between real peers on the shipped match scene: client 1 takes the
// tanker's class and deploys in its side's tank, seated on every copy.
#include <gtest/gtest.h>

#include <cstdint>

#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "soldier/PlayerVehicle.h"
#include "tests/soldier/MatchSceneSession.h"

struct TankerSession : MatchSceneSession {
  uint32_t tanker = 0;
  uint32_t tank = 0;
  uint32_t hostsOwn = 0;

  // Deploying waits for the bottom banner to be fully opaque; a missing banner counts as not up.
  static bool BarUp() {
    const CanvasGroup* bar = GameManager::Instance->bottomBanner.get();
    return bar && bar->alpha >= 1.f;
  }
  // Clicks the button itself, found on the parent of the respawn statistics, so the deploy takes
  // the same path as a player's click.
  static void PressDeploy() {
    GameManager::Instance->respawnButtStats->transform().parent()->gameObject().GetComponent<Button>()->onClick.Invoke();
  }
  // Dereferences the lookup, so the player must already be registered on the peer that calls it.
  static PlayerVehicle& SeatOf(uint32_t player) { return *PlayersManager::GetPlayerById(player)->GetPlayerVehicle(); }
  static VehicleControl* Tank(uint32_t id) { return VehiclesManager::GetVehicle(id); }

  // Client 1 picks the tanker and deploys in its tank, seated on every copy.
  void DeployTanker() {
    JoinAll({&client1, &client2});
    tanker = client1.Run([] { return PlayerControl::Local->netId(); });
    hostsOwn = host.Run([] { return PlayerControl::Local->netId(); });
    ASSERT_TRUE(Until([&] { return client1.Run(BarUp); }));
    client1.Run([] { GameManager::Instance->SelectClass("tanker"); });
    // The condition is never true, so this just steps ten frames between choosing the class and
    // deploying.
    Until([] { return false; }, 10);
    client1.Run(PressDeploy);
    ASSERT_TRUE(Until([&] { return SeatedEverywhere(tanker, 0); })) << "the tanker sits in its tank everywhere";
    tank = client1.Run([&] { return SeatOf(tanker).currentVehicleId; });
  }
  // A copy still getting in or changing seats is busy and does not count as seated.
  bool SeatedOn(Peer& peer, uint32_t player, int seat) {
    return peer.Run([&] {
      const PlayerVehicle& place = SeatOf(player);
      return place.IsInVehicle() && place.currentVehicleSeat == seat && !place.IsBusyWithVehicle();
    });
  }
  bool SeatedEverywhere(uint32_t player, int seat) {
    return SeatedOn(host, player, seat) && SeatedOn(client1, player, seat) && SeatedOn(client2, player, seat);
  }
  bool OnFootEverywhere(uint32_t player) {
    for (Peer* peer : {&host, &client1, &client2})
      if (!peer->Run([&] { return !SeatOf(player).IsInVehicle() && !SeatOf(player).IsBusyWithVehicle(); }))
        return false;
    return true;
  }
  // The host's own player deploys on foot.
  void DeployHostsOwn() {
    ASSERT_TRUE(Until([&] { return host.Run(BarUp); }));
    host.Run(PressDeploy);
    ASSERT_TRUE(Until([&] { return host.Run([] { return PlayerControl::Local->ready; }); }));
  }
  void Frames(int frames) { Until([] { return false; }, frames); }
};
