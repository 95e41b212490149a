// The editor on the menu: the cards of every weapon and gadget a role may take, the three
// slots, the sight and magnification choices, and the preview in the menu soldier's hand.
#include "engine/core/ChildComponent.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/ClassAndLoadouts.h"
#include "frontend/GameSettings.h"
#include "match/GameLibrary.h"
#include "match/GameUtility.h"
#include "soldier/Gadget.h"
#include "soldier/Weapon.h"

namespace {
const Color kChosenRole{0.9f, 0.9f, 0.9f, 0.9f};
const Color kOtherRole{0.5f, 0.5f, 0.5f, 0.5f};
// Index into the library's otherVectors of the icon used both for an empty gadget slot and for the
// "No gadget" card.
constexpr int kNoGadgetIcon = 5;

// Cards go into the first child of the first child of a panel.
Transform* CardContent(const Ref<Object>& panel) {
  // Gives null when the panel is gone or either level of nesting has no child; callers then make
  // no cards for that panel.
  Object* object = panel.get();
  if (!object || object->transform().childCount() == 0) return nullptr;
  Transform* view = object->transform().GetChild(0);
  return view->childCount() > 0 ? view->GetChild(0) : nullptr;
}

// The model number a card's name carries after its first "_".
std::optional<int> CardModel(const std::string& name) {
  // "Loadout-Weapon-primary_4" splits into two parts and gives 4. "Loadout-Gadget_None" has a
  // second part that is no number, so it gives none, which UpdateClassLoadout takes as a card for
  // every role.
  const std::vector<std::string> parts = StringUtil::Split(name, '_');
  return parts.size() >= 2 ? NumberText::ParseInt(parts[1]) : std::nullopt;
}

// A substring test, so one allowedClass text can name several roles, and an empty text allows no
// role.
bool Allows(const std::string& allowedClass, const std::string& role) { return StringUtil::Contains(allowedClass, role); }

// The pointer leads into the list itself and holds only until the list changes; a negative index
// or one past the end gives null.
template <class T>
const T* At(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

// An entry of a list of icons or panels, or none past its end.
template <class T>
T Entry(const std::vector<T>& list, int index) {
  const T* entry = At(list, index);
  return entry ? *entry : T();
}

// Hidden at once, so that its replacement takes its place in the list this frame.
void DropCard(const Ref<Object>& card) {
  if (!card) return;
  card->SetActive(false);
  Object::Destroy(card.get());
}

// A null icon leaves the sprite already shown in place, so a model without an icon does not blank
// its slot.
void SetIcon(const Ref<Image>& image, std::shared_ptr<Sprite> icon) {
  if (Image* shown = image.get(); shown && icon) shown->sprite = std::move(icon);
}
}  // namespace

// The order matters: MakeListCards builds its weapon cards from the previews, and SelectClass ends
// in UpdateClassLoadout, which reads both.
void ClassAndLoadouts::Start() {
  loadoutCache.clear();
  MakePreviews();
  MakeListCards();
  weaponMagnificationCache.clear();
  weaponScopeCache.clear();
  // With nothing stored, currentClass keeps its start value. A stored text that names no role ends
  // the method before SelectClass, so no role's loadout is applied to the cards.
  if (GameSettings::MyClass.Stored()) {
    const std::string stored = GameSettings::MyClass.Read();
    const std::optional<ClassRole> role = ParseClassRole(stored);
    if (!role) {
      Log::Error("[Loadouts] \"" + stored + "\" is not a class.");
      return;
    }
    currentClass = *role;
  }
  // The start role also goes through SelectClass, so that its default loadout and "MyClass" are
  // stored before the loadout is read.
  SelectClass(EnumName(currentClass));
}

// Entries follow the order of the library's templates, while UpdateClassLoadout looks them up by
// model number, so weaponsProp has to be in model order.
void ClassAndLoadouts::MakePreviews() {
  weaponProps.clear();
  GameLibrary* library = GameLibrary::Instance;
  if (!library) return;
  for (const Prefab& prop : library->weaponsProp) {
    Object* preview = gunHolder ? Object::Instantiate(prop.name, transform().position(), Quaternion::identity,
                                                      &gunHolder->transform())
                                : nullptr;
    Weapon* weapon = preview ? preview->GetComponent<Weapon>() : nullptr;
    if (weapon) {
      preview->SetActive(false);
      preview->layer = LayerMask::NameToLayer("RemotePlayer");
      // Set after parenting, since the running pose is relative to gunHolder; the position given
      // at creation is only a starting point.
      preview->transform().SetLocalPosition(weapon->myRunPos);
      preview->transform().SetLocalEulerAngles(weapon->myRunRot);
    }
    // A failed preview is stored as an empty entry. Skipping it would shift each later weapon down
    // by one and break the lookup by model.
    weaponProps.emplace_back(weapon);
  }
}

// Gives null when the card template cannot be instantiated. The name is more than a label: for
// list cards CardModel later reads the model number back from it.
Object* ClassAndLoadouts::MakeCard(Transform& content, std::string name, const std::shared_ptr<Sprite>& icon,
                                   const std::string& label) {
  Object* card = Object::Instantiate(loadoutCard.name, &content);
  if (!card) return nullptr;
  card->name = std::move(name);
  card->transform().SetLocalPosition(Vector3::zero);
  card->transform().SetLocalRotation(Quaternion::identity);
  if (Image* image = ChildComponent<Image>(card->transform(), 0)) image->sprite = icon;
  if (Text* text = ChildComponent<Text>(card->transform(), 1)) text->text = label;
  return card;
}

void ClassAndLoadouts::AddListCard(LoadoutType type, std::string name, const std::shared_ptr<Sprite>& icon,
                                   const std::string& label, std::string_view item, std::string value) {
  Transform* content = CardContent(loadOutList);
  Object* card = content ? MakeCard(*content, std::move(name), icon, label) : nullptr;
  if (!card) return;
  // The listener holds its own copies of the key and value but looks up currentClass at the click,
  // so one set of cards serves whichever role is being edited.
  if (Button* button = card->GetComponent<Button>())
    button->onClick.AddListener([this, item, value] {
      ClassSet(EnumName(currentClass), item, value);
      UpdateClassLoadout();
    });
  // Recorded even when the card has no button, since UpdateClassLoadout shows and hides the list
  // cards through this cache.
  loadoutCache.push_back({type, card});
}

// Runs once, from Start, and makes the cards for all roles together; changing role or slot
// afterwards only shows or hides them.
void ClassAndLoadouts::MakeListCards() {
  GameLibrary* library = GameLibrary::Instance;
  if (!library) return;
  for (const Ref<Weapon>& preview : weaponProps) {
    const Weapon* weapon = preview.get();
    if (!weapon) continue;
    // The same number picks the icon, ends the card's name and is the value stored in the loadout
    // string.
    const int model = static_cast<int>(weapon->model);
    const std::shared_ptr<Sprite> icon = Entry(library->weaponVector, model);
    const std::string name = "Loadout-Weapon-" + std::string(weapon->weaponClass == Weapon::WeaponClass::primary
                                                                  ? "primary"
                                                                  : "sideArm") +
                             "_" + std::to_string(model);
    // A weapon of any class other than primary is offered as a sidearm.
    if (weapon->weaponClass == Weapon::WeaponClass::primary) {
      // The mounted machine guns belong to tanks and emplacements, never to a soldier's loadout.
      if (weapon->model == WeaponModel::MG34 || weapon->model == WeaponModel::M2Browning) continue;
      AddListCard(LoadoutType::weapon, name, icon, GameUtility::GetWeaponNiceName(model), "primary",
                  std::to_string(model));
    } else {
      AddListCard(LoadoutType::sidearm, name, icon, EnumName(weapon->model), "sidearm", std::to_string(model));
    }
  }
  // The stored -1 is what UpdateClassLoadout reads as an empty gadget slot.
  AddListCard(LoadoutType::gadget, "Loadout-Gadget_None", Entry(library->otherVectors, kNoGadgetIcon), "No gadget",
              "gadget", "-1");
  gadgetAllowedClass.clear();
  for (const Prefab& gadgetTemplate : library->gadgets) {
    // A template's model and allowed roles are read from a temporary instance, which is destroyed
    // at the end of the pass.
    Object* built = Object::Instantiate(gadgetTemplate.name);
    const Gadget* gadget = built ? built->GetComponent<Gadget>() : nullptr;
    if (gadget) {
      const int model = static_cast<int>(gadget->model);
      // Templates may come in any order, so the list grows to fit the model: model 3 in an empty
      // list makes four entries, and the gaps stay empty texts that allow no role.
      if (gadgetAllowedClass.size() <= static_cast<size_t>(model)) gadgetAllowedClass.resize(static_cast<size_t>(model) + 1);
      gadgetAllowedClass[static_cast<size_t>(model)] = gadget->allowedClass;
      AddListCard(LoadoutType::gadget, "Loadout-Gadget_" + std::to_string(model), Entry(library->gadgetVector, model),
                  EnumName(gadget->model),
                  "gadget", std::to_string(model));
    }
    if (built) Object::Destroy(built);
  }
  // The optics do not depend on the weapon, so their cards are made once here, unlike the sight
  // and magnification cards, which are rebuilt on each update.
  if (Transform* optics = CardContent(Entry(modifyList, 0)))
    for (const std::shared_ptr<Sprite>& icon : library->weaponVectorOptic)
      if (icon) MakeCard(*optics, "Optic_" + icon->name, icon, GameUtility::UpperFirstChar(icon->name));
}

// A name that is not a role changes neither currentClass nor the stored role. Defaults are ensured
// before the update because the update needs a primary and a sidearm in the string.
void ClassAndLoadouts::SelectClass(std::string_view roleName) {
  const std::optional<ClassRole> role = ParseClassRole(roleName);
  if (!role) {
    Log::Error("[Loadouts] \"" + std::string(roleName) + "\" is not a class.");
    return;
  }
  currentClass = *role;
  EnsureDefaults(currentClass);
  GameSettings::MyClass.Write(EnumName(currentClass));
  UpdateClassLoadout();
}

void ClassAndLoadouts::SelectLoadOut(int type) {
  if (Object* list = loadOutList.get()) {
    // Compared before the new slot is recorded below. Choosing the slot already selected toggles
    // the list; choosing another one opens it even if it was hidden.
    const bool same = static_cast<int>(selectedLoadoutType) == type;
    list->SetActive(same ? !list->activeSelf() : true);
    if (Object* modify = modifyLoadout.get()) modify->SetActive(!list->activeSelf());
  }
  // Cards are matched against this value, so a number outside 0 to 2 would hide them all.
  selectedLoadoutType = static_cast<LoadoutType>(type);
  UpdateClassLoadout();
}

void ClassAndLoadouts::SelectModify(int mod) {
  const Ref<Object>* chosen = At(modifyList, mod);
  // An index without a panel leaves the panels as they are.
  if (!chosen || !*chosen) return;
  for (const Ref<Object>& panel : modifyList)
    if (panel && panel->name != (*chosen)->name) panel->SetActive(false);
  (*chosen)->SetActive(!(*chosen)->activeSelf());
}

// Reads the stored string afresh and brings the whole editor in line with it. Click handlers
// therefore store first and call this second. If the primary or sidearm is unusable it logs and
// returns before touching the screen.
void ClassAndLoadouts::UpdateClassLoadout() {
  GameLibrary* library = GameLibrary::Instance;
  const std::string role = EnumName(currentClass);
  const std::optional<int> primary = NumberText::ParseInt(ClassGet(role, "primary").value_or(""));
  const std::optional<int> sidearm = NumberText::ParseInt(ClassGet(role, "sidearm").value_or(""));
  const Ref<Weapon>* primaryProp = primary ? At(weaponProps, *primary) : nullptr;
  // The primary needs a live preview, as it is shown and its sights are read; the sidearm only
  // needs a place in the icon list.
  if (!library || !primaryProp || !*primaryProp || !sidearm || !At(library->weaponVector, *sidearm)) {
    Log::Error("[Loadouts] the " + role + " loadout \"" + ClassGet(role, std::nullopt).value_or("") +
               "\" names no primary or sidearm weapon.");
    return;
  }
  const std::optional<std::string> gadgetText = ClassGet(role, "gadget");
  // A missing or unreadable gadget counts as none and is not an error, unlike the two weapons.
  const int gadget = gadgetText ? NumberText::ParseInt(*gadgetText).value_or(-1) : -1;

  for (const Ref<Button>& button : classSelectionButts) {
    if (!button || button->transform().childCount() == 0) continue;
    if (Image* image = ChildComponent<Image>(button->transform(), 0))
      image->color = StringUtil::Contains(StringUtil::ToLower(button->name()), role) ? kChosenRole : kOtherRole;
  }
  // The slots are filled all together or not at all.
  if (loadOutImage.size() >= 3) {
    SetIcon(loadOutImage[0], Entry(library->weaponVector, *primary));
    SetIcon(loadOutImage[1], Entry(library->weaponVector, *sidearm));
    SetIcon(loadOutImage[2],
            gadget < 0 ? Entry(library->otherVectors, kNoGadgetIcon) : Entry(library->gadgetVector, gadget));
  }
  // Hiding every preview first leaves exactly the chosen primary visible, whichever one was shown
  // before.
  for (const Ref<Weapon>& preview : weaponProps)
    if (preview) preview->gameObject().SetActive(false);
  (*primaryProp)->gameObject().SetActive(true);

  for (const LoadoutItem& item : loadoutCache) {
    Object* card = item.content.get();
    if (!card) continue;
    if (item.type != selectedLoadoutType) {
      card->SetActive(false);
      continue;
    }
    const std::optional<int> model = CardModel(card->name);
    if (!model) {
      card->SetActive(true);
    } else if (item.type == LoadoutType::gadget) {
      const std::string* allowed = At(gadgetAllowedClass, *model);
      card->SetActive(allowed && Allows(*allowed, role));
    } else {
      // Weapon cards take their allowed roles from the preview with the same model number; a card
      // whose preview is missing is hidden.
      const Ref<Weapon>* weapon = At(weaponProps, *model);
      card->SetActive(weapon && *weapon && Allows((*weapon)->allowedClass, role));
    }
  }
  // Both rebuilds use the library without testing it and rely on the check at the top of this
  // method.
  RebuildSightCards(role, **primaryProp);
  RebuildMagnificationCards(role);
}

void ClassAndLoadouts::RebuildSightCards(const std::string& role, const Weapon& primary) {
  GameLibrary* library = GameLibrary::Instance;
  // A click on a sight card comes back here through UpdateClassLoadout, so the clicked card is
  // itself among those dropped.
  for (const Ref<Object>& card : weaponScopeCache) DropCard(card);
  weaponScopeCache.clear();
  Transform* content = CardContent(Entry(modifyList, 2));
  const std::optional<std::string> stored = ClassGet(role, "sight");
  std::shared_ptr<Sprite> storedIcon, firstIcon;
  for (const Weapon::WeaponSight& sight : primary.weaponSights) {
    const std::string type = EnumName(sight.type);
    for (const std::shared_ptr<Sprite>& icon : library->weaponVectorSight) {
      // The part after the icon name's first "_" must equal the sight's type name. A sight without
      // such an icon gets no card, and one with two icons gets two.
      const std::vector<std::string> parts = icon ? StringUtil::Split(icon->name, '_') : std::vector<std::string>{};
      if (parts.size() < 2 || parts[1] != type) continue;
      // Kept as the fallback for the tab when the stored sight is absent or does not fit this
      // weapon; the stored value itself is left alone.
      if (!firstIcon) firstIcon = icon;
      if (stored == type) storedIcon = icon;
      Object* card = content ? MakeCard(*content, "Sight_" + type, icon, GameUtility::UpperFirstChar(type)) : nullptr;
      if (!card) continue;
      if (Button* button = card->GetComponent<Button>())
        button->onClick.AddListener([this, type] {
          ClassSet(EnumName(currentClass), "sight", type);
          UpdateClassLoadout();
        });
      weaponScopeCache.emplace_back(card);
    }
  }
  // Unlike SetIcon this also assigns null, so the tab loses its old picture when the weapon has no
  // sight with an icon.
  if (Image* image = Entry(modifyImage, 2).get())
    image->sprite = storedIcon ? storedIcon : firstIcon;
}

void ClassAndLoadouts::RebuildMagnificationCards(const std::string& role) {
  GameLibrary* library = GameLibrary::Instance;
  for (const Ref<Object>& card : weaponMagnificationCache) DropCard(card);
  weaponMagnificationCache.clear();
  // The choices depend on the stored sight, so picking another sight can also move the stored
  // magnification.
  const bool scope = ClassGet(role, "sight") == "scope";
  // Done before the label is written, so that the label shows the corrected value. A value within
  // the range is kept even if it equals none of the choices.
  if (const std::optional<std::string> stored = ClassGet(role, "magnification"))
    if (const std::optional<float> clamped = ClampedMagnification(*stored, scope))
      ClassSet(role, "magnification", NumberText::Shortest(*clamped));
  Transform* content = CardContent(Entry(modifyList, 1));
  for (const float choice : MagnificationChoices(scope)) {
    Object* card = content ? MakeCard(*content, "Magnification_" + NumberText::Shortest(choice),
                                      library->weaponVectorMagnification,
                                      NumberText::Fixed(choice, 2) + "x Magnification")
                           : nullptr;
    if (!card) continue;
    // The stored text is the shortest form while the card shows two decimals: 1.5 is stored as
    // "1.5" and labelled "1.50x Magnification".
    const std::string value = NumberText::Shortest(choice);
    if (Button* button = card->GetComponent<Button>())
      button->onClick.AddListener([this, value] {
        ClassSet(EnumName(currentClass), "magnification", value);
        UpdateClassLoadout();
      });
    weaponMagnificationCache.emplace_back(card);
  }
  Image* tab = Entry(modifyImage, 1).get();
  Transform* tabParent = tab ? tab->transform().parent() : nullptr;
  // Read from the store again rather than from the value above, which may have been replaced; with
  // none stored, only the words remain.
  if (Text* label = tabParent ? ChildComponent<Text>(*tabParent, 1) : nullptr)
    label->text = ClassGet(role, "magnification").value_or("") + "x MAGNIFICATION";
}
