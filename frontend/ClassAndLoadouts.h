#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "match/SharedTypes.h"

class Button;
class Image;
class Object;
class Sprite;
class Transform;
class Weapon;

// The menu's class and loadout editor, and the loadout strings it owns: pairs of a key and
// its value in parentheses, "primary(4)sidearm(0)magnification(1.50)gadget(0)", stored under
// the role's name. The soldier reads them through ClassGet.
class ClassAndLoadouts : public Component {
 public:
  enum class LoadoutType { weapon = 0, sidearm = 1, gadget = 2 };
  struct LoadoutItem {
    LoadoutType type = LoadoutType::weapon;
    Ref<Object> content;
  };

  // The value of `item` in the role's string; with no item, the whole string (empty when none
  // is stored). None when the string lacks parentheses or the key.
  static std::optional<std::string> ClassGet(std::string_view role, std::optional<std::string_view> item);
  // Replaces or appends one pair and stores the string; a missing value removes the pair.
  static void ClassSet(std::string_view role, std::string_view item, std::optional<std::string_view> value);
  // The same rules on a string, for callers that hold one.
  static std::optional<std::string> LoadoutValue(std::string_view loadout, std::string_view item);
  static std::string LoadoutWith(std::string_view loadout, std::string_view item,
                                 std::optional<std::string_view> value);
  static std::string_view DefaultLoadout(ClassRole role);
  // Stores the defaults of the first four roles when `role` has no string, the tanker's when it
  // has none, and mends a support string that carries the sub-machine gun.
  static void EnsureDefaults(ClassRole role);
  // The four magnifications offered, lowest first: the scope's or every other sight's.
  static std::span<const float> MagnificationChoices(bool scope);
  // A stored magnification that reads as a number outside the choices, brought to the nearer
  // end; none when it lies within them or does not read as a number.
  static std::optional<float> ClampedMagnification(std::string_view stored, bool scope);

  // The role being edited; the start role until "MyClass" is stored.
  ClassRole currentClass = ClassRole::assault;
  // One per role; a button belongs to the role its object name contains, in any case.
  std::vector<Ref<Button>> classSelectionButts;
  // A button whose first child shows an image and whose second a label.
  Prefab loadoutCard;
  // The primary, sidearm and gadget slot icons.
  std::vector<Ref<Image>> loadOutImage;
  // Cards go into the first child of its first child.
  Ref<Object> loadOutList;
  std::vector<LoadoutItem> loadoutCache;
  // Shown exactly while the list is hidden.
  Ref<Object> modifyLoadout;
  // The optics, magnification and sight tabs' images; the second child of entry 1's parent is
  // the magnification label.
  std::vector<Ref<Image>> modifyImage;
  // The optics, magnification and sight panels; cards go into the first child of each one's
  // first child.
  std::vector<Ref<Object>> modifyList;
  // One hidden preview per weapon prop template, by model.
  std::vector<Ref<Weapon>> weaponProps;
  Ref<Object> gunHolder;

  void SelectClass(std::string_view role);
  // 0 primary, 1 sidearm, 2 gadget.
  void SelectLoadOut(int type);
  // 0 optics, 1 magnification, 2 sight.
  void SelectModify(int mod);

  void Start() override;

 private:
  Object* MakeCard(Transform& content, std::string name, const std::shared_ptr<Sprite>& icon, const std::string& label);
  void AddListCard(LoadoutType type, std::string name, const std::shared_ptr<Sprite>& icon, const std::string& label,
                   std::string_view item, std::string value);
  void MakeListCards();
  void MakePreviews();
  void UpdateClassLoadout();
  void RebuildSightCards(const std::string& role, const Weapon& primary);
  void RebuildMagnificationCards(const std::string& role);

  LoadoutType selectedLoadoutType = LoadoutType::weapon;
  std::vector<Ref<Object>> weaponMagnificationCache;
  std::vector<Ref<Object>> weaponScopeCache;
  // By gadget model: the roles its template allows.
  std::vector<std::string> gadgetAllowedClass;
};
