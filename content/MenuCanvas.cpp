#include "content/MenuCanvas.h"

#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "frontend/MenuControl.h"

namespace {
const Color kPanel{0.08f, 0.09f, 0.07f, 0.82f};
const Color kField{0.16f, 0.17f, 0.14f, 1.f};
const Color kButton{0.42f, 0.36f, 0.16f, 1.f};
const Color kInk{0.93f, 0.9f, 0.82f, 1.f};

Text* Label(Transform& parent, std::string_view text, Vector2 position, Vector2 size, int fontSize) {
  Text* label = PlaceUiChild<Text>(parent, "Label", {0.5f, 0.5f}, position, size);
  label->text = std::string(text);
  label->fontSize = fontSize;
  label->color = kInk;
  label->alignment = TextAnchor::MiddleCenter;
  return label;
}

InputField* Field(Transform& parent, std::string_view name, Vector2 position, std::string_view placeholder) {
  Image* back = PlaceUiChild<Image>(parent, name, {0.5f, 0.5f}, position, {420.f, 44.f});
  back->color = kField;
  auto* field = back->gameObject().AddComponent<InputField>();
  field->textComponent = Label(back->transform(), "", {0.f, 0.f}, {400.f, 40.f}, 20);
  Text* hint = Label(back->transform(), placeholder, {0.f, 0.f}, {400.f, 40.f}, 18);
  hint->color = {0.6f, 0.6f, 0.55f, 1.f};
  field->placeholder = hint;
  return field;
}

Button* MenuButton(Transform& parent, std::string_view text, Vector2 position) {
  Image* back = PlaceUiChild<Image>(parent, std::string(text) + " Button", {0.5f, 0.5f}, position, {200.f, 52.f});
  back->color = kButton;
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  Label(back->transform(), text, {0.f, 0.f}, {190.f, 48.f}, 24);
  return button;
}
}  // namespace

void BuildMenuCanvas(MenuControl& menu) {
  Object* root = Object::Create("Canvas_Menu");
  root->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280.f, 720.f};
  scaler->matchWidthOrHeight = 1.f;
  Transform& top = root->transform();

  Image* panel = PlaceUiChild<Image>(top, "Main Panel", {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 480.f});
  panel->color = kPanel;
  Transform& inPanel = panel->transform();
  Text* title = Label(inPanel, "<b>HEDGEROW</b>", {0.f, 160.f}, {520.f, 70.f}, 52);
  title->gameObject().AddComponent<Shadow>()->effectDistance = {2.f, -2.f};
  Label(inPanel, "<i>1944, somewhere in the bocage</i>", {0.f, 112.f}, {520.f, 30.f}, 18)->color = {0.75f, 0.72f, 0.6f, 1.f};

  menu.userNameInput = Field(inPanel, "Name Field", {0.f, 50.f}, "your name");
  menu.userNameInput->onEndEdit.AddListener([&menu](const std::string&) { menu.ApplyUserName(); });
  menu.ipInput = Field(inPanel, "Address Field", {0.f, -10.f}, "address:port");
  menu.ipInput->onEndEdit.AddListener([&menu](const std::string&) { menu.ApplyIpAndPort(); });
  MenuButton(inPanel, "HOST", {-110.f, -90.f})->onClick.AddListener([&menu] { menu.LocalHost(); });
  MenuButton(inPanel, "JOIN", {110.f, -90.f})->onClick.AddListener([&menu] { menu.LocalJoin(); });
  MenuButton(inPanel, "EDITOR", {0.f, -150.f})->onClick.AddListener([&menu] { menu.LoadScene("Editor"); });
  Label(inPanel, "Version: <color=grey>" + Application::version + "</color>", {0.f, -200.f}, {520.f, 26.f}, 16);

  Image* error = PlaceUiChild<Image>(top, "Error Panel", {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 220.f});
  error->color = {0.25f, 0.06f, 0.05f, 0.95f};
  menu.errorPanel = &error->gameObject();
  menu.errorTitle = Label(error->transform(), "", {0.f, 60.f}, {560.f, 50.f}, 32);
  menu.errorReason = Label(error->transform(), "", {0.f, 0.f}, {560.f, 40.f}, 20);
  MenuButton(error->transform(), "OK", {0.f, -70.f})->onClick.AddListener([&menu] { menu.CloseErrorPanel(); });
  error->gameObject().SetActive(false);
}
