/*
 * Checks what applying the menu's address field does: the host goes to the session manager, and
 * host and port together go to the settings. An address typed without a port takes the port
 * already in use, first the transport's 7777 and later the 7000 typed before it.
 */
#include "engine/net/MemoryTransport.h"
#include "engine/ui/InputField.h"
#include "frontend/GameSettings.h"
#include "match/CustomNetworkManager.h"
#include "tests/frontend/MenuTestScene.h"

namespace {
// The menu beside a session manager whose transport holds the port to join at.
struct MenuAddress : MenuTestScene {
  CustomNetworkManager* manager = nullptr;
  InputField* field = nullptr;

  void SetUp() override {
    MenuTestScene::SetUp();
    Object* session = Object::Create("NetworkManager");
    auto* transport = session->AddComponent<MemoryTransport>();
    transport->port = 7777;
    manager = session->AddComponent<CustomNetworkManager>();
    manager->transport = transport;
    field = Object::Create("IpInput")->AddComponent<InputField>();
    menu->ipInput = field;
  }
};

TEST_F(MenuAddress, AnAddressTypedWithoutAPortIsStoredWithThePortItKeeps) {
  // The text is set without raising the field's change event, so the explicit call below is what
  // applies it.
  field->SetTextWithoutNotify("10.0.0.5");
  menu->ApplyIpAndPort();
  EXPECT_EQ(GameSettings::IpAddress.Read(), "10.0.0.5:7777");
  EXPECT_EQ(manager->networkAddress, "10.0.0.5");
  EXPECT_EQ(manager->transport->port, 7777);

  field->SetTextWithoutNotify("10.0.0.6:7000");
  menu->ApplyIpAndPort();
  EXPECT_EQ(GameSettings::IpAddress.Read(), "10.0.0.6:7000");
  field->SetTextWithoutNotify("10.0.0.9");
  menu->ApplyIpAndPort();
  EXPECT_EQ(GameSettings::IpAddress.Read(), "10.0.0.9:7000") << "the port typed before stays";
}
}  // namespace
