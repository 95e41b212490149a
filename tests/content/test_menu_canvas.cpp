// The shipped start-up scene and menu, played through their controls with scripted input.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/BeforeMenu.h"
#include "match/CustomNetworkManager.h"
#include "match/GameManager.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ShippedMenu.h"

namespace {
using namespace std::string_literals;

// Adds shorthands for reading and filling the menu's controls to the scripted clicks and steps of
// ShippedMenu. Controls are addressed by their object names, so renaming one in the scene breaks
// these tests.
struct MenuCanvas : ShippedMenu {
  static bool NetworkActive() {
    // A missing manager counts as no network, so this can be asked before any scene has created
    // one.
    const CustomNetworkManager* manager = CustomNetworkManager::Instance();
    return manager && manager->isNetworkActive();
  }
  static bool Shown(const char* name) { return Object::Find(name) != nullptr; }
  // Clears a field, types into it and ends the edit with the return key.
  void TypeInto(const std::string& field, const std::string& text) {
    Click(field);
    // Forty backspaces empty a field holding up to 40 characters, such as an address remembered
    // from before; longer content would leave a remainder. The newline ends the edit, and the
    // address tests rely on that to store the value.
    Type(std::string(40, '\b') + text + "\n");
  }
  // Every label of a control, one after another.
  static std::string Labels(const char* name) {
    // A missing object gives an empty string, and each label is closed by a bar, so neighbouring
    // labels do not run together.
    Object* object = Object::Find(name);
    std::string all;
    if (object)
      for (const Text* text : object->GetComponentsInChildren<Text>()) all += text->text + "|";
    return all;
  }
  // The value label of a stepper row is the row's third child.
  static std::string RowValue(const char* row) {
    Object* object = Object::Find(row);
    Transform* value = object && object->transform().childCount() > 2 ? object->transform().GetChild(2) : nullptr;
    Text* text = value ? value->gameObject().GetComponent<Text>() : nullptr;
    return text ? text->text : "<none>";
  }
};

TEST_F(MenuCanvas, ANewPlayerAcceptsTheTermsSetsUpAMatchChangesASettingAndHosts) {
  SceneManager::LoadScene(0);
  Step(30);
  ASSERT_TRUE(Shown("Terms Panel")) << "the terms wait for the player";
  EXPECT_EQ(MenuControl::Instance, nullptr);
  Click("PRIVACY POLICY Button");
  EXPECT_TRUE(Application::lastOpenedURL.ends_with("/policy.html")) << Application::lastOpenedURL;
  Click("ACCEPT Button");
  EXPECT_EQ(SettingsStore::GetString("AcceptTerms"), "true");
  int frames = 0;
  // The comma expression counts every check and yields only the comparison, so frames ends up as
  // the number of checks made until the menu exists.
  ASSERT_TRUE(StepUntil([&] { return ++frames, MenuControl::Instance != nullptr; }));
  // 30 frames of waiting plus 12 counter steps from 88 to 100 give at least 42.
  EXPECT_GE(frames, 30 + 12) << "half a second, then the load's counter runs from 88 to 100";
  Step(20);

  Open("SETTINGS Button");
  // The slider's track starts at 0.42 of the row's width and spans the other 0.58, so a quarter
  // along is 0.42 + 0.145 = 0.565.
  Click("GAME VOLUME", {0.42f + 0.58f * 0.25f, 0.5f});
  // The default of -1 makes a setting that was never stored fail the check below.
  const float volume = SettingsStore::GetFloat("GameVolume", -1.f);
  EXPECT_GT(volume, 0.f);
  EXPECT_LT(volume, 60.f) << "the slider was pressed a quarter along";
  Click("CROSSHAIR", {0.96f, 0.5f});
  EXPECT_EQ(SettingsStore::GetString("Crosshair"), "false");
  Click("FRAME RATE", {0.42f + 0.58f * 0.3f, 0.5f});
  // The fallback is 4 as well, so this fails both when nothing was stored and when the stored
  // value stayed at 4.
  EXPECT_NE(SettingsStore::GetInt("FrameRate", 4), 4);
  EXPECT_NE(Application::targetFrameRate, 60) << "the frame rate takes effect at once";

  input.TapKey(KeyCode::Escape);
  Step(20);
  Open("PLAY ONLINE Button");
  const int port = FreeUdpPort();
  TypeInto("Address Field", "127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(SettingsStore::GetString("IpAddress"), "127.0.0.1:" + std::to_string(port));
  Click("BACK Button");
  Step(20);

  Open("HOST A MATCH Button");
  Click("MATCH TYPE Up");
  EXPECT_EQ(RowValue("MATCH TYPE"), "CONQUEST");
  Click("TIME LIMIT Down");
  EXPECT_EQ(RowValue("TIME LIMIT"), "10 MINUTES");
  Click("TANKS Up");
  EXPECT_EQ(SettingsStore::GetInt("MaxVehicle"), 6);
  EXPECT_EQ(SettingsStore::GetString("MatchMap"), "Durareze");
  Click("HOST Button");
  EXPECT_TRUE(NetworkActive());
  ASSERT_TRUE(StepUntil([] { return GameManager::Instance != nullptr; }, 1200));
  Step(5);
  EXPECT_EQ(GameManager::Instance->matchType, MatchType::conquest);
  EXPECT_EQ(GameManager::Instance->MAX_TIME, 10);
  // Ends the hosting started above, then steps so that the shutdown can finish before the fixture
  // goes away.
  CustomNetworkManager::Instance()->StopHost();
  Step(5);
}

TEST_F(MenuCanvas, AJoinThatGetsNoAnswerShowsTheConnectingBannerUntilCancelled) {
  OpenMenu();
  EXPECT_FALSE(Shown("Connecting Overlay"));
  Open("PLAY ONLINE Button");
  // The port was just found free, so no server answers and the join stays pending.
  TypeInto("Address Field", "127.0.0.1:" + std::to_string(FreeUdpPort()));
  Click("JOIN Button");
  Step(10);
  EXPECT_TRUE(NetworkActive());
  ASSERT_TRUE(Shown("Connecting Overlay"));
  EXPECT_NE(MenuControl::Instance->loadingText->text.find("CONNECT"), std::string::npos);
  Click("CANCEL Button");
  EXPECT_FALSE(NetworkActive());
  // Cancelling stops the network at once, but the overlay is only expected to be gone after
  // another step.
  Step();
  EXPECT_FALSE(Shown("Connecting Overlay"));
}

TEST_F(MenuCanvas, ABannedPlayerFindsTheOnlineTabGreyedAndLockedUntilTheMarkIsReset) {
  // The stored error has to be in place before the menu opens, because the menu turns it into the
  // ban mark and erases the address as it starts.
  SettingsStore::SetString("ErrorTitle", "You are banned");
  SettingsStore::SetString("ErrorReason", "cheating");
  SettingsStore::SetString("IpAddress", "10.0.0.5:7777");
  MenuControl& menu = OpenMenu();
  EXPECT_TRUE(Shown("Error Panel"));
  EXPECT_TRUE(SettingsStore::HasKey("ImHakar"));
  EXPECT_FALSE(SettingsStore::HasKey("IpAddress"));
  EXPECT_FALSE(menu.onlinePanelButton->interactable);
  EXPECT_NE(Labels("PLAY ONLINE Button").find("banned</color> and you can't access the online tab for <color=orange>4 days"),
            std::string::npos)
      << Labels("PLAY ONLINE Button");

  Click("OK Button");
  EXPECT_FALSE(Shown("Error Panel"));
  EXPECT_FALSE(SettingsStore::HasKey("ErrorTitle"));
  Open("PLAY ONLINE Button");
  EXPECT_EQ(menu.currentMenu, 0) << "the locked tab does not open";
  // Calls the join directly, past the greyed button, to show that the lock does not rest on the
  // button alone.
  menu.JoinAddress("127.0.0.1:" + std::to_string(FreeUdpPort()));
  Step();
  EXPECT_FALSE(NetworkActive()) << "nor does a join get through";

  Open("SETTINGS Button");
  // H is held for three steps on the settings panel. This clears the mark and leads back to the
  // start-up scene, where BeforeMenu lives.
  input.PressKey(KeyCode::H);
  Step(3);
  input.ReleaseKey(KeyCode::H);
  EXPECT_FALSE(SettingsStore::HasKey("ImHakar"));
  EXPECT_TRUE(StepUntil([] { return Object::FindObjectOfType<BeforeMenu>() != nullptr; }));
}
}  // namespace
