/*
 * Checks how class loadouts are kept in the settings store as text of the form
 * key(value)key(value), one string under each role's name. The first tests call the string
 * functions directly and need only an engine. The editor tests open the shipped menu, click its
 * cards and compare the stored string with what is on view. Strings a test wants to plant are
 * stored before the editor opens, because opening it is what fills in defaults and mends bad
 * entries.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/ClassAndLoadouts.h"
#include "match/GameLibrary.h"
#include "tests/support/ShippedMenu.h"

namespace {
struct Loadouts : ::testing::Test {
  Engine engine;
};

TEST_F(Loadouts, ClassGetReadsKeysFromTheStoredString) {
  // Only assault is passed, yet scout, medic and tanker read back below: one call fills in the
  // other roles too.
  ClassAndLoadouts::EnsureDefaults(ClassRole::assault);
  EXPECT_EQ(ClassAndLoadouts::ClassGet("assault", "primary"), "4");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("scout", "sight"), "scope");
  // The default medic string has no gadget pair, and a missing key gives nullopt, not an empty
  // string.
  EXPECT_EQ(ClassAndLoadouts::ClassGet("medic", "gadget"), std::nullopt);
  EXPECT_EQ(ClassAndLoadouts::ClassGet("medic", std::nullopt), "primary(2)sidearm(0)magnification(1.50)");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("tanker", "primary"), "2");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("nobody", "primary"), std::nullopt);
  // Text without parentheses holds no pairs, so a key lookup finds nothing, while asking without a
  // key returns the whole string untouched.
  SettingsStore::SetString("odd", "no parentheses");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("odd", "primary"), std::nullopt);
  EXPECT_EQ(ClassAndLoadouts::ClassGet("odd", std::nullopt), "no parentheses");
  // A key is only ever found at an even position, never among the values.
  EXPECT_EQ(ClassAndLoadouts::LoadoutValue("primary(sidearm)sidearm(3)", "sidearm"), "3");
}

TEST_F(Loadouts, ClassSetReplacesInPlaceAppendsNewKeysAndRemovesPairs) {
  const std::string medic = "primary(2)sidearm(0)magnification(1.50)";
  EXPECT_EQ(ClassAndLoadouts::LoadoutWith(medic, "gadget", "2"), medic + "gadget(2)");
  // An existing key keeps its place and only its value changes, so the order of the pairs is
  // stable. A new key goes to the end, as with gadget above.
  EXPECT_EQ(ClassAndLoadouts::LoadoutWith(medic, "sidearm", "12"), "primary(2)sidearm(12)magnification(1.50)");
  // A nullopt value removes the key together with its parentheses.
  EXPECT_EQ(ClassAndLoadouts::LoadoutWith(medic, "sidearm", std::nullopt), "primary(2)magnification(1.50)");
  EXPECT_EQ(ClassAndLoadouts::LoadoutWith("", "primary", "4"), "primary(4)");
  // The string is rebuilt from its pairs, so trailing text that belongs to no pair is dropped.
  EXPECT_EQ(ClassAndLoadouts::LoadoutWith(medic + "junk", "primary", "1"), "primary(1)sidearm(0)magnification(1.50)");

  ClassAndLoadouts::EnsureDefaults(ClassRole::medic);
  ClassAndLoadouts::ClassSet("medic", "gadget", "2");
  EXPECT_EQ(SettingsStore::GetString("medic"), medic + "gadget(2)");
}

TEST(LoadoutMagnification, AStoredValueOutsideTheSightsChoicesIsBroughtToTheNearerEnd) {
  struct Case {
    const char* stored;
    bool scope;
    // Empty when nothing has to be corrected, and also when the stored text is not a number.
    std::optional<float> clamped;
  };
  // Without a scope the range is 1 to 2, so 6 falls to 2 and 0.5 rises to 1. With a scope it is 5
  // to 10, so 2 rises to 5 and 12 falls to 10.
  const Case cases[] = {{"6", false, 2.f},      {"2", true, 5.f},         {"12", true, 10.f},
                        {"0.5", false, 1.f},    {"1.50", false, std::nullopt}, {"8", true, std::nullopt},
                        {"x1.5", false, std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(ClassAndLoadouts::ClampedMagnification(c.stored, c.scope), c.clamped) << c.stored << " " << c.scope;
}

TEST_F(Loadouts, DefaultsAreStoredOnceAndASupportSubMachineGunIsMended) {
  SettingsStore::SetString("assault", "primary(1)sidearm(0)");
  SettingsStore::SetString("support", "primary(2)sidearm(9)");
  ClassAndLoadouts::EnsureDefaults(ClassRole::assault);
  EXPECT_EQ(SettingsStore::GetString("assault"), "primary(1)sidearm(0)") << "a stored string stays";
  // The string is replaced as a whole, not only its primary: sidearm 9 turns into 0 and a
  // magnification appears, although the call above named another role.
  EXPECT_EQ(SettingsStore::GetString("support"), "primary(5)sidearm(0)magnification(1.50)");
  EXPECT_EQ(SettingsStore::GetString("tanker"), "primary(2)sidearm(0)magnification(1.50)");
}
}  // namespace

// The editor as the shipped menu holds it, played through its cards.
namespace {
struct LoadoutEditor : ShippedMenu {
  // Dereferences the menu instance and its component unchecked, so it may only be called once the
  // menu is open.
  ClassAndLoadouts& Editor() { return *MenuControl::Instance->GetComponent<ClassAndLoadouts>(); }
  // Names come back in cache order, which the tests compare exactly. Cards that exist but are
  // hidden are left out.
  static std::vector<std::string> ShownCards(std::string_view prefix) {
    std::vector<std::string> names;
    for (const ClassAndLoadouts::LoadoutItem& item : MenuControl::Instance->GetComponent<ClassAndLoadouts>()->loadoutCache)
      if (item.content && item.content->activeInHierarchy() && item.content->name.starts_with(prefix))
        names.push_back(item.content->name);
    return names;
  }
  void OpenEditor() {
    OpenMenu();
    Open("LOADOUT Button");
    Step(2);
  }
};

TEST_F(LoadoutEditor, AFirstStartStoresEveryDefaultAndTheStartRole) {
  OpenEditor();
  EXPECT_EQ(SettingsStore::GetString("MyClass"), "assault");
  for (ClassRole role : {ClassRole::assault, ClassRole::medic, ClassRole::support, ClassRole::scout, ClassRole::tanker})
    EXPECT_EQ(SettingsStore::GetString(EnumName(role)), ClassAndLoadouts::DefaultLoadout(role)) << EnumName(role);
  EXPECT_EQ(ShownCards("Loadout-Weapon-primary"),
            (std::vector<std::string>{"Loadout-Weapon-primary_1", "Loadout-Weapon-primary_2", "Loadout-Weapon-primary_4",
                                      "Loadout-Weapon-primary_10", "Loadout-Weapon-primary_14"}))
      << "the assault rifles and sub-machine guns an assault may carry";
  // Searches the whole cache, hidden cards included, so this passes only if no card was made for
  // these guns at all.
  const auto& cards = Editor().loadoutCache;
  for (const char* mounted : {"Loadout-Weapon-primary_7", "Loadout-Weapon-primary_8"})
    EXPECT_TRUE(std::none_of(cards.begin(), cards.end(),
                             [&](const auto& item) { return item.content && item.content->name == mounted; }))
        << mounted << " is a mounted gun, never offered";
}

TEST_F(LoadoutEditor, ChoosingASightClampsTheMagnificationToItsChoices) {
  OpenEditor();
  Click("Class_scout");
  EXPECT_EQ(SettingsStore::GetString("MyClass"), "scout");
  // No slot has been clicked yet: the list already shows primaries when the editor opens, which is
  // why clicking that slot next closes it.
  Click("Loadout-Weapon-primary_1");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("scout", "primary"), "1");
  Click("Slot_PRIMARY");
  EXPECT_FALSE(Object::Find("Loadout List")) << "the same slot again closes the list";
  Click("Modify_SIGHT");
  Click("Sight_patridge");
  // This sight takes 1 to 2, so the larger magnification stored for the scope comes down to the
  // nearer end, 2.
  EXPECT_EQ(SettingsStore::GetString("scout"), "primary(1)sidearm(0)magnification(2)sight(patridge)");
  // The label is reached as the second child of the image's parent, so the check depends on the
  // sibling order in the menu.
  EXPECT_EQ(MenuControl::Instance->GetComponent<ClassAndLoadouts>()->modifyImage[1]->transform().parent()
                ->GetChild(1)->gameObject().GetComponent<Text>()->text,
            "2x MAGNIFICATION");
  Click("Sight_scope");
  // The scope starts at 5, so the 2 left by the other sight is raised to 5.
  EXPECT_EQ(ClassAndLoadouts::ClassGet("scout", "magnification"), "5");
  Click("Modify_MAGNIFICATION");
  Click("Magnification_10");
  EXPECT_EQ(ClassAndLoadouts::ClassGet("scout", "magnification"), "10");
}

TEST_F(LoadoutEditor, AMedicGainsAGadgetOnlyFromItsOwnCards) {
  SettingsStore::SetString("support", "primary(2)sidearm(0)magnification(1.50)gadget(3)");
  OpenEditor();
  // Mending on opening drops the stored gadget pair as well, since the whole string is replaced.
  EXPECT_EQ(SettingsStore::GetString("support"), "primary(5)sidearm(0)magnification(1.50)");
  Click("Class_medic");
  const ClassAndLoadouts& editor = Editor();
  EXPECT_EQ(editor.loadOutImage[2]->sprite, GameLibrary::Instance->otherVectors[5]) << "no gadget by default";
  Click("Slot_GADGET");
  EXPECT_TRUE(Object::Find("Loadout List")) << "another slot keeps the list open";
  EXPECT_EQ(ShownCards("Loadout-Gadget"), (std::vector<std::string>{"Loadout-Gadget_None", "Loadout-Gadget_2"}));
  Click("Loadout-Gadget_2");
  EXPECT_EQ(SettingsStore::GetString("medic"), "primary(2)sidearm(0)magnification(1.50)gadget(2)");
  EXPECT_EQ(editor.loadOutImage[2]->sprite, GameLibrary::Instance->gadgetVector[2]);
  Click("Loadout-Gadget_None");
  // Choosing no gadget stores -1 and keeps the pair, so an absent key and -1 both stand for none.
  EXPECT_EQ(ClassAndLoadouts::ClassGet("medic", "gadget"), "-1");
}
}  // namespace

namespace {
TEST_F(LoadoutEditor, StoredNonsenseIsLoggedAndNeverIndexesTheWeapons) {
  std::vector<std::string> errors;
  // Listening starts before the menu opens, because the loadout is read, and the error logged,
  // during opening.
  const int listener = Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  SettingsStore::SetString("MyClass", "medic");
  SettingsStore::SetString("medic", "primary(99)sidearm(0)gadget(77)");
  OpenEditor();
  // Exactly one error is expected for the whole opening, though the string holds both primary 99
  // and gadget 77.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("[Loadouts] the medic loadout"), std::string::npos) << errors[0];
  Log::RemoveListener(listener);
}
}  // namespace
