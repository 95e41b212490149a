// The host's administration tools between real peers on the shipped match scene with
// Durareze: the cheat inspector's records, inspection camera and automatic ban, and the debug
// console, which starts off and which only the host's own player and admins may switch on.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "bots_vehicles/EntitiesPath.h"
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "content/TankTemplates.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/render/Camera.h"
#include "engine/ui/GUILayout.h"
#include "engine/ui/InputField.h"
#include "frontend/MyLog.h"
#include "frontend/ServerEntityInspector.h"
#include "match/GameLibrary.h"
#include "soldier/PlayerHUD.h"
#include "tests/match/FeedLines.h"
#include "tests/soldier/MatchSceneSession.h"
#include "world/MapManager.h"

namespace {
struct AdminToolsSession : MatchSceneSession {
  // A bot of the shipped template spawned by the host at that place, held there so that the
  // distances the console and the camera go by stay exact; its network id.
  uint32_t SpawnBot(Vector3 at) {
    const uint32_t id = host.Run([&] {
      Object* bot = Object::Instantiate(std::string(NpcManager::NPC_TEMPLATE), at, Quaternion::identity);
      NetworkServer::Spawn(bot);
      return bot->GetComponent<NetworkIdentity>()->netId();
    });
    EXPECT_TRUE(Until([&] {
      return host.Run([&] {
        const NpcControl* npc = NpcManager::GetNpcById(id);
        return npc && npc->myRigid;
      });
    })) << "the bot has started on the host";
    host.Run([&] { NpcManager::GetNpcById(id)->myRigid->SetIsKinematic(true); });
    EXPECT_TRUE(Until([&] { return client1.Run([&] { return NpcManager::GetNpcById(id) != nullptr; }); }));
    return id;
  }

  // A tank of the shipped template spawned by the host at that place; its network id.
  uint32_t SpawnTank(Vector3 at) {
    const uint32_t id = host.Run([&] {
      Object* tank = Object::Instantiate(std::string(TankTemplates::JAGDPANTHER), at, Quaternion::identity);
      NetworkServer::Spawn(tank);
      return tank->GetComponent<NetworkIdentity>()->netId();
    });
    EXPECT_TRUE(Until([&] { return host.Run([&] { return VehiclesManager::GetVehicle(id) != nullptr; }); }));
    return id;
  }

  void Frames(int frames) { Until([] { return false; }, frames); }

  // Typed into the chat field, as the field hands it over when editing ends.
  static void Type(Peer& peer, const std::string& text) {
    peer.Run([&] { PlayerControl::Local->GetPlayerHud()->chatInput->onEndEdit.Invoke(text); });
  }

  // The texts of the boxes the console drew at entities this frame.
  static std::vector<std::string> EntityLabels() {
    std::vector<std::string> labels;
    const std::vector<GuiArea>& frame = GuiSystem::Current().frame();
    for (size_t i = 1; i < frame.size(); ++i)
      for (const GuiElement& element : frame[i].elements) labels.push_back(element.text);
    return labels;
  }
};

// The map's bot paths whose component and line are switched on.
size_t ShownPaths() {
  const std::vector<Ref<EntitiesPath>>& paths = MapManager::Instance->entitiesPath;
  return std::count_if(paths.begin(), paths.end(), [](const Ref<EntitiesPath>& path) {
    return path->enabled() && path->line && path->line->enabled();
  });
}

// The label drawn for that entity key, empty when none was.
std::string LabelFor(const std::vector<std::string>& labels, const std::string& name) {
  for (const std::string& label : labels)
    if (label.starts_with(name + " [") || label.starts_with(name + "[")) return label;
  return "";
}

TEST(AdminToolsSession, APlainPlayerCannotInspectOrDebugWhileTheHostsOwnPlayerInspectsABotAndSeesLabelsNearIt) {
  AdminToolsSession session;
  session.JoinAll({&session.client1});
  // Just over the ground, where the tank 12 m away comes to rest.
  const Vector3 near{40.f, 8.f, 40.f};
  const uint32_t bot = session.SpawnBot(near);
  const uint32_t far = session.SpawnBot(near + Vector3(0.f, 0.f, 45.f));
  const uint32_t tank = session.SpawnTank(near + Vector3(0.f, 0.f, -12.f));

  // The host's own beat gathers every player and bot the match registers.
  ASSERT_TRUE(session.Until([&] {
    return session.host.Run([] { return ServerEntityInspector::Instance->entitesInspect.size() == 4; });
  })) << "two players and two bots";
  // A plain player's "/inspect" and "/debug" are refused by the host and change nothing.
  const std::string inspectBot = "/inspect " + std::to_string(bot);
  for (const std::string& line : {inspectBot, std::string("/debug")}) {
    AdminToolsSession::Type(session.client1, line);
    session.Frames(40);
  }
  session.client1.Run([] {
    EXPECT_EQ(FeedLines(), (std::vector<std::string>{"Wrong command.", "Wrong command."}));
    EXPECT_EQ(ServerEntityInspector::Instance->GetInspectEntity(), nullptr);
    EXPECT_FALSE(MyLog::instance->debug);
  });

  AdminToolsSession::Type(session.host, inspectBot);
  session.Frames(40);
  session.host.Run([&] {
    EXPECT_EQ(FeedLines(), std::vector<std::string>{"Inspecting " + NpcManager::KeyOf(bot)});
    EXPECT_EQ(ServerEntityInspector::Instance->GetInspectEntity(), &NpcManager::GetNpcById(bot)->gameObject());
  });
  session.Frames(200);
  session.host.Run([&] {
    const Transform& camera = GameLibrary::Instance->sceneCamera->transform();
    EXPECT_LT(Vector3::Distance(camera.position(), near + Vector3(10.f, 5.f, 0.f)), 0.5f)
        << "the scene camera looks on from the first of the four views";
  });

  // Off by default everywhere: nothing is drawn, and the bot paths rest hidden.
  for (Peer* peer : {&session.host, &session.client1})
    peer->Run([] {
      ASSERT_NE(MyLog::instance, nullptr);
      EXPECT_FALSE(MyLog::instance->debug);
      EXPECT_TRUE(GuiSystem::Current().frame().empty());
      EXPECT_EQ(ShownPaths(), 0u);
    });

  // The back-quote key switches it for the host's own player, not for a plain player.
  for (Peer* peer : {&session.host, &session.client1})
    peer->Run([] { ScriptedInput::Install().TapKey(KeyCode::BackQuote); });
  session.Frames(2);
  EXPECT_FALSE(session.client1.Run([] { return MyLog::instance->debug; }));
  session.host.Run([&] {
    EXPECT_TRUE(MyLog::instance->debug);
    EXPECT_EQ(ShownPaths(), MapManager::Instance->entitiesPath.size()) << "the bot paths show with the console";
    EXPECT_GT(ShownPaths(), 0u);
    ASSERT_FALSE(PlayerControl::Local->ready);
    for (const Ref<EntitiesPath>& path : MapManager::Instance->entitiesPath) {
      EXPECT_EQ(path->line->positionCount(), static_cast<int>(path->pathPoints.size()) + 3)
          << "the line runs through every point, then the arrowhead";
      EXPECT_EQ(path->line->widthMultiplier(), 1.f) << "full width over the deploy screen";
    }
    const std::vector<GuiArea>& frame = GuiSystem::Current().frame();
    ASSERT_FALSE(frame.empty());
    const std::vector<GuiElement>& left = frame[0].elements;
    ASSERT_EQ(left.size(), 4u) << "the gap, the toggle, the own player's box and the log";
    EXPECT_EQ(left[1].text, "Show Entities True");
    EXPECT_TRUE(left[2].text.starts_with("[" + std::to_string(PlayerControl::Local->netId()) + "]"));
    EXPECT_TRUE(left[3].text.ends_with("[Logger] Enabled debug</color>"));

    const std::vector<std::string> labels = AdminToolsSession::EntityLabels();
    const std::string label = LabelFor(labels, NpcManager::KeyOf(bot));
    EXPECT_NE(label, "") << "about 11 m from the camera";
    EXPECT_EQ(LabelFor(labels, NpcManager::KeyOf(far)), "") << "more than 30 m away";
    // What the bot is about: its hand item and the place on the path it took.
    const NpcControl& npc = *NpcManager::GetNpcById(bot);
    ASSERT_TRUE(npc.myPath) << "a bot takes one of its side's paths of the map";
    const std::string path = "\nPath [" + std::to_string(npc.currentPathPoint) + "/" +
                             std::to_string(npc.myPath->pathPoints.size()) + "]";
    EXPECT_NE(label.find(path), std::string::npos) << label;
    EXPECT_TRUE(label.find("\nweapon [") != std::string::npos || label.find("\ngadget [") != std::string::npos)
        << label;
    // The empty tank at rest on the ground: its top speed, its four seats, and the host's count
    // toward burning it.
    const std::string tankLabel = LabelFor(labels, VehiclesManager::KeyOf(tank));
    EXPECT_TRUE(std::regex_match(tankLabel, std::regex(VehiclesManager::KeyOf(tank) +
                                                       R"(\[100\]\ntank \[jagdpanther\]\nSpeed \[0/12\])"
                                                       R"(\nDriver - \[Empty\]\nGunner - \[Empty\]\nPass - \[Empty\])"
                                                       R"(\nPass - \[Empty\]\nServer idle \[5\d\])")))
        << tankLabel;
  });

  // The chat command switches it too, and says so.
  AdminToolsSession::Type(session.host, "/debug");
  session.Frames(40);
  session.host.Run([] {
    EXPECT_FALSE(MyLog::instance->debug);
    EXPECT_EQ(FeedLines().front(), "You have disabled debug.");
    EXPECT_EQ(ShownPaths(), 0u);
  });

  // The pause menu ends the inspection.
  session.host.Run([] {
    GameManager::Instance->TogglePauseMenu();
    EXPECT_EQ(ServerEntityInspector::Instance->GetInspectEntity(), nullptr);
    GameManager::Instance->TogglePauseMenu();
  });

  // Deployed, the host's own player sees the paths thinned.
  session.host.Run([] {
    Transform& deploy = *GameManager::Instance->respawnButtStats->transform().parent();
    deploy.gameObject().GetComponent<Button>()->onClick.Invoke();
  });
  ASSERT_TRUE(session.Until([&] { return session.host.Run([] { return PlayerControl::Local->ready; }); }));
  AdminToolsSession::Type(session.host, "/debug");
  session.Frames(40);
  session.host.Run([] {
    EXPECT_EQ(ShownPaths(), MapManager::Instance->entitiesPath.size());
    for (const Ref<EntitiesPath>& path : MapManager::Instance->entitiesPath)
      EXPECT_EQ(path->line->widthMultiplier(), EntitiesPath::DEPLOYED_WIDTH);
  });
}

TEST(AdminToolsSession, APlayerAtTheBanScoreIsBannedOnceAndThrownOut) {
  AdminToolsSession session;
  session.JoinAll({&session.client1});
  const uint32_t cheat = session.client1.Run([] { return PlayerControl::Local->netId(); });
  const std::string name = session.client1.Run([] { return PlayerControl::Local->_playerID; });
  ASSERT_TRUE(session.Until([&] {
    return session.host.Run([] { return ServerEntityInspector::Instance->entitesInspect.size() == 2; });
  }));
  session.host.Run([&] {
    ServerEntityInspector& inspector = *ServerEntityInspector::Instance;
    inspector.shouldBan = true;
    for (ServerEntityInspector::EntityInspect& record : inspector.entitesInspect)
      if (record.player && record.player->netId() == cheat) {
        record.AddBehaviour(ServerEntityInspector::EntityBehaviour::Fly_Hack);
        record.AddBehaviour(ServerEntityInspector::EntityBehaviour::Speed_Hack);
      }
    // As at two privileged beats in a row, before the user table has thrown the player out.
    inspector.GetAnalytics();
    EXPECT_NE(inspector.GetAnalytics(), "");
  });
  ASSERT_TRUE(
      session.Until([&] { return !session.client1.Run([] { return NetworkClient::isConnected(); }); }, 900))
      << "the user table throws the player out";
  EXPECT_EQ(session.client1.Run([] { return SettingsStore::GetString("ErrorReason"); }), "Reason: cheat detected.");
  session.Frames(300);
  EXPECT_EQ(session.host.CountLogged("[SEI] banning user [" + std::to_string(cheat) + "]"), 1)
      << "later analytics do not ban again";
  const std::string notice = session.host.Run([] { return PlayerControl::Local->_playerID; }) + " banned " + name + ".";
  EXPECT_EQ(session.host.Run([] { return FeedLines(); }), std::vector<std::string>{notice}) << "one notice, no sender";
}
}  // namespace
