// The class and loadout editor: the class roles, the three slots, the list of what a slot may
// take, and the sight, magnification and optics of the primary weapon. The menu soldier
// holding the primary stands beside it, close to the camera.
#include <array>
#include <cctype>

#include "content/MenuPanels.h"
#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/ClassAndLoadouts.h"
#include "frontend/MenuControl.h"

namespace {
using namespace MenuWidgets;
constexpr Vector2 kTopLeft{0.f, 1.f};
constexpr Vector2 kTopRight{1.f, 1.f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kListSize{420.f, 520.f};

// A scrolling panel of cards: its first child is the viewport, whose first child holds the cards.
Object* CardPanel(Transform& parent, std::string_view name, Vector2 position, int columns) {
  Transform& cards = ScrollingCards(parent, name, kTopRight, position, kListSize, {192.f, 112.f}, columns);
  return &cards.parent()->parent()->gameObject();
}

// A button with an image first and a label second.
Button* IconButton(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
                   std::string_view caption, Image** icon) {
  Image* back = Box(parent, name, anchor, position, size, kField);
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  *icon = Box(back->transform(), "Icon", {0.f, 0.5f}, {10.f, 0.f}, {size.y * 1.6f, size.y - 16.f}, kInk);
  (*icon)->preserveAspect = true;
  (*icon)->raycastTarget = false;
  Text* label = Label(back->transform(), caption, {1.f, 0.5f}, {-10.f, 0.f}, {size.x - size.y * 1.6f - 30.f, size.y}, 17);
  label->alignment = TextAnchor::MiddleRight;
  return button;
}
}  // namespace

CanvasGroup* MenuPanels::Loadout(Transform& top, MenuControl& menu, ClassAndLoadouts& loadouts) {
  CanvasGroup* panel = Panel(top, "Loadout");
  Transform& inPanel = panel->transform();
  BackButton(inPanel, menu);
  Label(inPanel, "<b>LOADOUT</b>", kTopLeft, {200.f, -28.f}, {300.f, 50.f}, 34)->alignment = TextAnchor::MiddleLeft;

  // The roles, each button's first child the insignia its choice lights up.
  constexpr std::array<const char*, 5> roles = {"assault", "medic", "support", "scout", "tanker"};
  float y = -100.f;
  for (const char* role : roles) {
    Image* back = Box(inPanel, std::string("Class_") + role, kTopLeft, {40.f, y}, {200.f, 44.f}, kButton);
    auto* button = back->gameObject().AddComponent<Button>();
    button->targetGraphic = back;
    Box(back->transform(), "Insignia", {0.f, 0.5f}, {10.f, 0.f}, {26.f, 26.f}, {0.5f, 0.5f, 0.5f, 0.5f})
        ->raycastTarget = false;
    std::string caption = role;
    for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Label(back->transform(), caption, kCentre, {0.f, 0.f}, {200.f, 44.f}, 20);
    const std::string name = role;
    button->onClick.AddListener([&loadouts, name] { loadouts.SelectClass(name); });
    loadouts.classSelectionButts.emplace_back(button);
    y -= 52.f;
  }

  constexpr std::array<const char*, 3> slots = {"PRIMARY", "SIDEARM", "GADGET"};
  y = -100.f;
  for (int i = 0; i < 3; ++i) {
    Image* icon = nullptr;
    Button* slot = IconButton(inPanel, std::string("Slot_") + slots[static_cast<size_t>(i)], kTopLeft, {260.f, y},
                              {300.f, 80.f}, slots[static_cast<size_t>(i)], &icon);
    slot->onClick.AddListener([&loadouts, i] { loadouts.SelectLoadOut(i); });
    loadouts.loadOutImage.emplace_back(icon);
    y -= 92.f;
  }

  loadouts.loadOutList = CardPanel(inPanel, "Loadout List", {-40.f, -100.f}, 2);

  // Shown while the list is closed: the primary's optics, magnification and sight tabs.
  Object* modify = &Box(inPanel, "Modify Loadout", kTopLeft, {260.f, -380.f}, {300.f, 240.f}, kPanel)->gameObject();
  Label(modify->transform(), "MODIFY PRIMARY", {0.5f, 1.f}, {0.f, -6.f}, {280.f, 30.f}, 18)->color = kDim;
  constexpr std::array<const char*, 3> tabs = {"OPTICS", "MAGNIFICATION", "SIGHT"};
  for (int i = 0; i < 3; ++i) {
    Image* icon = nullptr;
    Button* tab = IconButton(modify->transform(), std::string("Modify_") + tabs[static_cast<size_t>(i)], {0.5f, 1.f},
                             {0.f, -40.f - 66.f * static_cast<float>(i)}, {280.f, 58.f}, tabs[static_cast<size_t>(i)],
                             &icon);
    tab->onClick.AddListener([&loadouts, i] { loadouts.SelectModify(i); });
    loadouts.modifyImage.emplace_back(icon);
  }
  loadouts.modifyLoadout = modify;
  modify->SetActive(false);
  constexpr std::array<const char*, 3> panels = {"Optics Panel", "Magnification Panel", "Sight Panel"};
  for (const char* name : panels) {
    Object* list = CardPanel(inPanel, name, {-40.f, -100.f}, 2);
    list->SetActive(false);
    loadouts.modifyList.emplace_back(list);
  }
  return panel;
}
