/*
 * Checks how the match settings panel turns stored settings into labels, a thumbnail and a slider,
 * and how its steppers write them back. The fixture builds the panel by hand and hands its widgets
 * to the menu. Tests then put map folders on disk or values in the settings store, call the menu's
 * load or setter methods, and compare both the widgets and the store. Stored values and map
 * folders must be in place before the load, which reads them.
 */
#include <fstream>

#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "tests/frontend/MenuTestScene.h"
#include "world/MapFolder.h"

namespace {
namespace fs = std::filesystem;

// The fixture and the menu point to the same widgets, so a test reads a label directly after the
// menu has written it.
struct MatchSettingsPanel : MenuTestScene {
  Text* mapLabel = nullptr;
  RawImage* thumbnail = nullptr;
  Text *type = nullptr, *time = nullptr, *score = nullptr, *tanks = nullptr, *damage = nullptr, *destruction = nullptr,
       *friendlyFire = nullptr, *difficulty = nullptr;
  Slider* bots = nullptr;
  Image* botsFill = nullptr;

  void SetUp() override {
    // The base set-up comes first because the lines below assign to the menu it provides.
    MenuTestScene::SetUp();
    Object& panel = *Object::Create("Match Settings");
    menu->matchMapStats = mapLabel = Child<Text>(panel, "Map");
    // A known text lets a test see that a load left the label alone.
    mapLabel->text = "scene text";
    menu->matchMapThumbnail = thumbnail = Child<RawImage>(panel, "Thumbnail");
    menu->matchTypeStats = type = Child<Text>(panel, "Type");
    menu->timeLimitStats = time = Child<Text>(panel, "Time");
    menu->maxScoreStats = score = Child<Text>(panel, "Score");
    menu->maxVehicleStats = tanks = Child<Text>(panel, "Tanks");
    menu->damageFactorStats = damage = Child<Text>(panel, "Damage");
    menu->destructionStats = destruction = Child<Text>(panel, "Destruction");
    menu->friendlyFireStats = friendlyFire = Child<Text>(panel, "Friendly Fire");
    menu->npcDiffStats = difficulty = Child<Text>(panel, "Difficulty");
    menu->maxNpc = bots = Child<Slider>(panel, "Bots");
    // Ten whole steps, each worth 16 bots, so the slider can only show multiples of 16.
    bots->SetMaxValue(10.f);
    bots->wholeNumbers = true;
    botsFill = Child<Image>(bots->gameObject(), "Fill");
    bots->fillRect = &RectTransform::Of(botsFill->gameObject());
  }

  // Makes a folder that the map list accepts. An empty map text is enough for that, because the
  // panel shows only the map's name and thumbnail.
  static void MakeMap(const std::string& name, bool withThumbnail) {
    const fs::path folder = MapFolder::MapsFolder() / name;
    fs::create_directories(folder);
    std::ofstream(folder / "Map.txt") << "";
    if (!withThumbnail) return;
    // The unusual size of 6 by 4 lets a test recognise this picture once it is loaded.
    Texture2D picture(6, 4, TextureFormat::RGB24, false);
    const auto jpeg = ImageCodec::EncodeToJPG(picture, 90);
    std::ofstream(folder / "Thumbnail.jpg", std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                                     static_cast<std::streamsize>(jpeg.size()));
  }
};

TEST_F(MatchSettingsPanel, AFreshStoreSelectsTheFirstMapAndShowsTheDefaultLabels) {
  MakeMap("Durareze", true);
  menu->LoadMatchSettings();
  EXPECT_EQ(mapLabel->text, "Durareze");
  EXPECT_EQ(GameSettings::MatchMap.Read(), "Durareze");
  ASSERT_TRUE(thumbnail->texture);
  EXPECT_EQ(thumbnail->texture->width(), 6);
  EXPECT_EQ(thumbnail->texture->height(), 4);
  EXPECT_EQ(type->text, "TEAM MATCH");
  EXPECT_EQ(time->text, "15 MINUTES");
  EXPECT_EQ(score->text, "200");
  EXPECT_EQ(tanks->text, "4");
  EXPECT_EQ(damage->text, "1x");
  EXPECT_EQ(destruction->text, "ENABLED");
  EXPECT_EQ(friendlyFire->text, "DISABLED");
  EXPECT_EQ(difficulty->text, "NORMAL");
  // The default labels are shown without being stored. The map is the exception: the first one
  // found is written to the store.
  EXPECT_FALSE(GameSettings::MatchType.Stored());
}

TEST_F(MatchSettingsPanel, WithoutAnyMapFolderTheLabelKeepsItsTextAndNothingIsStored) {
  menu->LoadMatchSettings();
  // No test code makes this folder here, yet it must exist once the load is done.
  EXPECT_TRUE(fs::is_directory(MapFolder::MapsFolder()));
  EXPECT_EQ(mapLabel->text, "scene text");
  EXPECT_FALSE(GameSettings::MatchMap.Stored());
}

TEST_F(MatchSettingsPanel, SteppingTheMapWrapsAndAFolderWithoutThumbnailIsForgotten) {
  MakeMap("Alpha", true);
  MakeMap("Bravo", false);
  const std::vector<MapFolder> listed = MapFolder::List();
  ASSERT_EQ(listed.size(), 2u);
  // The order of the list is not assumed, so the index of Bravo is looked up.
  const int bravo = listed[0].name() == "Bravo" ? 0 : 1;
  // With two maps the steps visit the indexes 1, 0, 1, 0 and 1. The second -1 wraps from 0 to 1,
  // and the 1 after it wraps from 1 to 0.
  for (int step : {1, -1, -1, 1, 1}) {
    menu->SetMatchMap(step);
    if (menu->matchMapCurrDir == bravo) {
      // A map without a thumbnail counts as not found, and its name is removed from the store
      // rather than kept.
      EXPECT_EQ(mapLabel->text, "Map Not Found");
      EXPECT_FALSE(GameSettings::MatchMap.Stored());
    } else {
      EXPECT_EQ(mapLabel->text, "Alpha");
      EXPECT_EQ(GameSettings::MatchMap.Read(), "Alpha");
    }
  }
  EXPECT_EQ(menu->matchMapCurrDir, 1);

  // A stored name without a folder ends the same way as a missing thumbnail.
  GameSettings::MatchMap.Write("Gone");
  menu->LoadMatchSettings();
  EXPECT_EQ(mapLabel->text, "Map Not Found");
  EXPECT_FALSE(GameSettings::MatchMap.Stored());
}

TEST_F(MatchSettingsPanel, StoredSettingsReplaceTheFieldsAndUnknownTypesLeaveTheLabel) {
  type->text = "scene type";
  // 5 is no known match type, so the load leaves the label with the text it had.
  GameSettings::MatchType.Write(5);
  GameSettings::MaxVehicle.Write(0);
  GameSettings::DamageFactor.Write(2);
  GameSettings::NPCDifficulty.Write(3);
  GameSettings::FriendlyFire.Write(1);
  menu->LoadMatchSettings();
  EXPECT_EQ(type->text, "scene type");
  EXPECT_EQ(tanks->text, "NO VEHICLE");
  EXPECT_EQ(damage->text, "2x");
  EXPECT_EQ(difficulty->text, "VERY HARD");
  EXPECT_EQ(friendlyFire->text, "ENABLED");

  // A step of 0 still brings the stored 5 back into the range of types, which gives 0.
  menu->SetMatchType(0);
  EXPECT_EQ(GameSettings::MatchType.Read(), 0);
  EXPECT_EQ(type->text, "TEAM MATCH");
  menu->SetMaxVehicle(-1);
  EXPECT_EQ(GameSettings::MaxVehicle.Read(), 32);
  EXPECT_EQ(tanks->text, "32");
  // Nothing is stored for the time, so the step starts from the default: 15 - 15 is 0, below the
  // range, and wraps to 50.
  menu->SetMatchTime(-15);
  EXPECT_EQ(GameSettings::TimeLimit.Read(), 50);
  EXPECT_EQ(time->text, "50 MINUTES");
  menu->SetMatchDestruction();
  EXPECT_EQ(GameSettings::MapDestruction.Read(), 0);
  EXPECT_EQ(destruction->text, "DISABLED");
  menu->SetMatchFriendlyFire();
  EXPECT_EQ(GameSettings::FriendlyFire.Read(), 0);
  EXPECT_EQ(friendlyFire->text, "DISABLED");
}

TEST_F(MatchSettingsPanel, StoredBotsShowAsWholeSliderStepsTintedFromGreenToRed) {
  // 40 bots are 2.5 steps of 16, which the slider shows as 2. The load keeps the stored 40, and
  // only the setter replaces it with 2 * 16 = 32.
  GameSettings::MaxNpc.Write(40);
  menu->LoadMatchSettings();
  EXPECT_EQ(bots->value(), 2.f);
  // Red is 2 / 8 and green is the rest, so the tint follows the steps shown and not the slider's
  // full range of ten.
  EXPECT_EQ(botsFill->color, (Color{0.25f, 0.75f, 0.f, 1.f}));
  EXPECT_EQ(GameSettings::MaxNpc.Read(), 40);
  menu->SetMatchNpc();
  EXPECT_EQ(GameSettings::MaxNpc.Read(), 32);

  // Sets the slider without raising its change event, so only the explicit setter call stores the
  // value. 9 steps give 144 bots, and 9 / 8 is held at 1, which is full red.
  bots->SetValueWithoutNotify(9.f);
  menu->SetMatchNpc();
  EXPECT_EQ(GameSettings::MaxNpc.Read(), 144);
  EXPECT_EQ(botsFill->color, (Color{1.f, 0.f, 0.f, 1.f}));
  bots->SetValueWithoutNotify(0.f);
  menu->SetMatchNpc();
  EXPECT_EQ(botsFill->color, (Color{0.f, 1.f, 0.f, 1.f}));
}
}  // namespace
