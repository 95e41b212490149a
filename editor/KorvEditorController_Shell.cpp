// The editor's start, its frame, the tool modes, the exclusive logic panels with their cards,
// the hidden HUD and the way out.
#include "editor/EditorAnalyzer.h"
#include "editor/EditorControls.h"
#include "editor/EditorRules.h"
#include "editor/KorvEditorController.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "match/GameLibrary.h"
#include "match/LoadingUI.h"
#include "world/AmbienceManager.h"
#include "world/MapManager.h"
#include "world/TerrainManager.h"

namespace {
using EditorControls::Child;
using EditorControls::ChildComponent;
using EditorControls::SetLabel;
using EditorControls::Show;
using EditorControls::Shown;

// Every logic mode but free viewing clears the fog so the whole map can be seen.
constexpr float EDITING_FOG = 0.0001f;

// A copy of a card template, built from the same template under the same parent.
Object* CloneCard(const Object& cardTemplate) {
  // The copy takes its place beside the template. Its scale is set back to one, so the card has
  // its own plain size under the parent. The result may be null, and the callers stop building
  // then.
  Object* card = Object::Instantiate(cardTemplate.templateName, cardTemplate.transform().parent());
  if (card) card->transform().SetLocalScale(Vector3::one);
  return card;
}

void ShowTextureOn(Object& card, std::shared_ptr<Texture2D> texture) {
  if (RawImage* image = card.GetComponent<RawImage>()) image->texture = std::move(texture);
}
}  // namespace

void KorvEditorController::Awake() { Instance = this; }

void KorvEditorController::OnDestroy() {
  // The world tests Instance for a live editor; it must never see one that has gone.
  if (Instance == this) Instance = nullptr;
}

// Null both without a selection and when the selected object has been destroyed, so callers need
// just one test.
Object* KorvEditorController::SelectedObject() const {
  return selectedObject ? selectedObject->obj.get() : nullptr;
}

void KorvEditorController::Start() {
  Time::timeScale = 1.f;
  undoList.clear();
  if (Camera* camera = cam.get()) {
    const Vector3 angles = camera->transform().eulerAngles();
    // The two are swapped on purpose: the turn about y comes first and the tilt about x second.
    // Taking them from the camera keeps its starting view.
    camRot = Vector2(angles.y, angles.x);
  }
  // The dialog parts, brush sliders and condition buttons are wired up before the first conditions
  // are selected and the terrain is made.
  FindDialogParts();
  PrepareBrushSliders();
  BindConditionButtons();
  SelectWeatherCondition(WeatherCondition::morningPartlyCloudy);
  SelectTerrainCondition(TerrainCondition::clearCondition);
  if (TerrainManager* terrain = TerrainManager::Instance) {
    terrain->InitializeTerrain();
    terrain->CreateShape();
  }
  GetMapList();
  if (cloudCoverageSlider) Shader::SetGlobalFloat("_CloudCoverageGlobal", cloudCoverageSlider->value());
  if (cloudSoftnessSlider) Shader::SetGlobalFloat("_CloudSoftnessGlobal", cloudSoftnessSlider->value());
  BuildTextureCards();
}

void KorvEditorController::FindDialogParts() {
  // The parts are found by their position: under the panel's first child, 0 is the title, 1 is yes
  // and 2 is no. Reordering them in the scene would swap the answers.
  const Ref<Object> dialog = Child(mapConfirmPanel, 0) ? &Child(mapConfirmPanel, 0)->gameObject() : nullptr;
  mapConfirmTitle = ChildComponent<Text>(dialog, 0);
  mapConfirmYes = ChildComponent<Button>(dialog, 1);
  mapConfirmNo = ChildComponent<Button>(dialog, 2);
  // The buttons merely store a word. MapTool looks at it each frame and closes the panel itself.
  if (Button* yes = mapConfirmYes.get()) yes->onClick.AddListener([this] { mapConfirm = "yes"; });
  if (Button* no = mapConfirmNo.get()) no->onClick.AddListener([this] { mapConfirm = "no"; });
}

void KorvEditorController::BindConditionButtons() {
  // The button's name chooses the condition once its underscores are removed, so clear_Condition
  // would be looked up as clearCondition. A name that matches nothing leaves its button without an
  // action.
  for (const Ref<Button>& button : weatherListButton)
    if (button)
      if (const auto condition = ParseWeatherCondition(StringUtil::Replace(button->name(), "_", "")))
        button->onClick.AddListener([this, c = *condition] { SelectWeatherCondition(c); });
  for (const Ref<Button>& button : terrainConditionListButton)
    if (button)
      if (const auto condition = ParseTerrainCondition(StringUtil::Replace(button->name(), "_", "")))
        button->onClick.AddListener([this, c = *condition] { SelectTerrainCondition(c); });
}

// Input comes first and display last. The camera and the selection have moved by the time the
// status text and the markers are written, so these show the current frame and do not trail
// behind.
void KorvEditorController::Update() {
  if (Time::timeScale != 1.f) Time::timeScale = 1.f;
  const bool viewing = editMode == EditMode::none || editMode == EditMode::logic;
  if (viewing) {
    FlyCamera();
    CheckMapList();
    ObjectInteraction();
  } else {
    TerrainEdit();
  }
  const bool loading = LoadingUI::Instance && LoadingUI::Instance->IsShowing();
  // Off during map operations, since the scene is being replaced while the overlay is up.
  Show(joystickObject, !loading && viewing);
  if (noHudButton) noHudButton->gameObject().SetActive(!Shown(exitPanel) && editMode == EditMode::none);
  if (undoButton) undoButton->interactable = !undoList.empty();
  TrimUndoList();
  WriteTransformStatus();
  PlaceScreenMarkers();
}

void KorvEditorController::SelectEditMode(std::string_view text) {
  const std::optional<EditMode> chosen = EditorRules::ParseEditMode(text);
  // An unknown word changes nothing at all, neither the mode nor a panel.
  if (!chosen) return;
  // The rule sees the current mode as well as the chosen one, so the result need not be the word
  // that was pressed. Everything below goes by editMode for that reason.
  editMode = EditorRules::NextEditMode(editMode, *chosen);
  const bool logic = editMode == EditMode::logic;

  if (Shown(texturePickerPanel) && editMode != EditMode::paint) Show(texturePickerPanel, false);
  Show(brushPropertisePanel, editMode == EditMode::sculpt || editMode == EditMode::paint);
  UpdateBrushStatus();
  for (const Ref<Object>* panel : {&logicObjectPanel, &logicEnviromentPanel, &weatherPanel})
    if (Shown(*panel) && !logic) Show(*panel, false);
  for (const Ref<Object>* opener : {&logicObjectButton, &logicEnviromentButton, &weatherButton}) Show(*opener, logic);
  // The texture and colour panels open together in ToggleTexturePanel, so they are closed together
  // here too.
  if (Shown(logicObjectTexturePanel) && !logic) {
    Show(logicObjectTexturePanel, false);
    Show(logicObjectColorPickPanel, false);
  }

  for (const Ref<Button>& button : editModeButtons)
    if (button) button->colors.normalColor = EditorRules::ModeButtonColor(button->name(), text, editMode);
  // The height limit can be changed only while sculpting with the subtracting brush.
  if (brushMaxHeightSlider)
    brushMaxHeightSlider->interactable = brushMode == BrushMode::subtract && editMode == EditMode::sculpt;
  ApplyModeFog();
  // The play area follows the moved team bases and flags.
  if (MapManager* map = MapManager::Instance; map && (editMode == EditMode::none || logic)) map->CalculatePlayBounds();
  // Back in free viewing the map is looked over afresh.
  if (EditorAnalyzer* analyzer = EditorAnalyzer::Instance; analyzer && editMode == EditMode::none)
    analyzer->TriggerAnalyzer();
}

void KorvEditorController::ApplyModeFog() {
  // The scene's own fog returns in free viewing. Without an ambience manager the thin editing fog
  // would simply stay.
  if (editMode != EditMode::none)
    RenderSettings::fogDensity = EDITING_FOG;
  else if (const AmbienceManager* ambience = AmbienceManager::Instance)
    RenderSettings::fogDensity = ambience->SceneFog();
}

// Keeps the logic panels exclusive. The kept one is not touched, so its caller decides whether it
// opens or closes.
void KorvEditorController::HideLogicPanelsBut(const Ref<Object>& keep) {
  for (const Ref<Object>* panel :
       {&logicObjectPanel, &logicEnviromentPanel, &weatherPanel, &logicObjectTexturePanel, &logicObjectColorPickPanel})
    if (!(*panel == keep.get())) Show(*panel, false);
}

void KorvEditorController::ToggleObjectPanel() {
  // Read before anything is hidden, so a second press closes the panel.
  const bool open = !Shown(logicObjectPanel);
  HideLogicPanelsBut(logicObjectPanel);
  Show(logicObjectPanel, open);
  const Transform* cards = objectCardTemplate ? objectCardTemplate->transform().parent() : nullptr;
  // The template itself is the one child of an unfilled list. The cards are therefore built at the
  // first opening and not again later.
  if (cards && cards->childCount() <= 1) BuildObjectCards();
}

// Expects a live template, which ToggleObjectPanel has made sure of. The template is switched off
// and serves only to be copied.
void KorvEditorController::BuildObjectCards() {
  Object* cardTemplate = objectCardTemplate.get();
  cardTemplate->SetActive(false);
  for (const std::string& resource : Resources::List(OBJECT_THUMBNAILS)) {
    // Cuts the folder prefix off the resource path; what is left is the name under which the
    // object is placed.
    const std::string name = resource.substr(std::string_view(OBJECT_THUMBNAILS).size());
    Object* card = CloneCard(*cardTemplate);
    if (!card) return;
    card->name = name;
    SetLabel(*card, GetObjectDisplayName(name));
    if (const auto bytes = Resources::Load(resource)) ShowTextureOn(*card, CardPicture(*bytes));
    card->SetActive(true);
    // Objects that take a command move to the front. Each goes before the earlier ones, so if A
    // comes before B in the listing, the cards end up as B, A.
    if (HasCmd(name)) card->transform().SetAsFirstSibling();
    // The name is captured by value, because the loop variable is gone when the button is pressed.
    if (Button* button = card->GetComponent<Button>()) button->onClick.AddListener([this, name] { PlaceFromCard(name); });
  }
}

void KorvEditorController::ToggleTexturePanel() {
  const bool open = !Shown(logicObjectTexturePanel);
  HideLogicPanelsBut(logicObjectTexturePanel);
  Show(logicObjectTexturePanel, open);
  Show(logicObjectColorPickPanel, open);
}

void KorvEditorController::BuildTextureCards() {
  if (Object* cardTemplate = textureCardTemplate.get()) cardTemplate->SetActive(false);
  const GameLibrary* library = GameLibrary::Instance;
  if (!library) return;
  if (const Object* cardTemplate = textureCardTemplate.get())
    for (const std::shared_ptr<Texture2D>& texture : library->editorObjectTextures) {
      // Normal maps are not offered as cards; ApplyCardTexture finds them through the name of
      // their texture.
      if (!texture || texture->name.find("_normal") != std::string::npos) continue;
      Object* card = CloneCard(*cardTemplate);
      // Leaves just the loop, because the sliders below must still be found and wired.
      if (!card) break;
      card->name = texture->name;
      SetLabel(*card, texture->name);
      ShowTextureOn(*card, texture);
      card->SetActive(true);
      if (Button* button = card->GetComponent<Button>())
        button->onClick.AddListener([this, texture] { ApplyCardTexture(texture); });
    }

  // These sliders stay empty until this point, found by their place among the panels' children.
  // ObjectSelect and KeepSelectionPanels test them for that reason.
  textureScaleSlider = ChildComponent<Slider>(logicObjectTexturePanel, 1);
  colorPickRedSlider = ChildComponent<Slider>(logicObjectColorPickPanel, 0);
  colorPickGreenSlider = ChildComponent<Slider>(logicObjectColorPickPanel, 1);
  colorPickBlueSlider = ChildComponent<Slider>(logicObjectColorPickPanel, 2);
  if (Slider* scale = textureScaleSlider.get())
    scale->onValueChanged.AddListener(
        [scale](float value) { SetLabel(scale->gameObject(), NumberText::Fixed(value / 50.f, 2)); });
  for (const Ref<Slider>& colour : {colorPickRedSlider, colorPickGreenSlider, colorPickBlueSlider})
    if (Slider* slider = colour.get())
      slider->onValueChanged.AddListener(
          [slider](float value) { SetLabel(slider->gameObject(), NumberText::Fixed(value, 2)); });
}

void KorvEditorController::ApplyCardTexture(const std::shared_ptr<Texture2D>& texture) {
  if (!selectedObject || selectedObject->mats.empty()) return;
  // Stays null when no texture of the same name with "_normal" exists. The null is then set as
  // well, so the bumps of the previous texture do not remain under the new one.
  std::shared_ptr<Texture2D> bump;
  if (const GameLibrary* library = GameLibrary::Instance)
    for (const std::shared_ptr<Texture2D>& candidate : library->editorObjectTextures)
      if (candidate && candidate->name == texture->name + "_normal") bump = candidate;
  for (const std::shared_ptr<Material>& material : selectedObject->mats) {
    material->SetMainTexture(texture);
    material->SetTexture("_MainTexBump", bump);
  }
}

// Runs every frame while viewing. It closes the panels when the selection ends and carries the
// slider values into the selected cube's materials, so no listener is needed for live colour
// changes.
void KorvEditorController::KeepSelectionPanels() {
  Object* selected = SelectedObject();
  Show(logicObjectTransformPanel, selected != nullptr);
  if (!selected) {
    Show(logicObjectTexturePanel, false);
    Show(logicObjectColorPickPanel, false);
    return;
  }
  const bool scalable = selected->name.find("Scalable") != std::string::npos;
  const bool texturing = Shown(logicObjectTexturePanel) && scalable;
  // The move tools and the texture panel take turns: groups 1 to 3 are hidden while texturing, and
  // the first child stays as it is.
  for (int group = 1; group <= 3; ++group)
    if (Transform* tools = Child(logicObjectTransformPanel, group)) tools->gameObject().SetActive(!texturing);
  if (!texturing) {
    Show(logicObjectTexturePanel, false);
    Show(logicObjectColorPickPanel, false);
  }
  // Without own materials there is nothing to colour; writing on would need a copy made by
  // ObjectSelect.
  if (!scalable || selectedObject->mats.empty()) return;
  const auto value = [](const Ref<Slider>& slider) { return slider ? slider->value() : 0.f; };
  const Color colour(value(colorPickRedSlider), value(colorPickGreenSlider), value(colorPickBlueSlider), 1.f);
  for (const std::shared_ptr<Material>& material : selectedObject->mats) {
    material->SetColor(colour);
    material->SetFloat("_Scale", value(textureScaleSlider) / 50.f);
  }
}

void KorvEditorController::ToggleNoHud() {
  CanvasGroup* controls = editorCanvas.get();
  if (!controls) return;
  // Hides the controls by transparency alone and leaves their objects active, so the editor goes
  // on working unseen.
  controls->alpha = controls->alpha == 1.f ? 0.f : 1.f;
  // The button stays faintly visible at 0.05 while the rest is hidden, so there is a way back.
  if (Button* button = noHudButton.get()) button->colors.normalColor = Color(1.f, 1.f, 1.f, controls->alpha + 0.05f);
}

void KorvEditorController::ToggleExit() {
  Show(exitPanel, !Shown(exitPanel));
  // Read after the switch above: an open exit panel hides the controls and a closed one brings
  // them back at full strength, even if they had been hidden by ToggleNoHud.
  if (CanvasGroup* controls = editorCanvas.get()) controls->alpha = Shown(exitPanel) ? 0.f : 1.f;
  if (InputField* input = mapNameInput.get())
    if (Transform* box = input->transform().parent()) box->gameObject().SetActive(false);
  // The editor falls back to free viewing whether the panel opens or closes.
  SelectEditMode("none");
}

void KorvEditorController::ExitMap() { SceneManager::LoadScene(START_UP_SCENE); }

std::shared_ptr<Texture2D> KorvEditorController::CardPicture(std::span<const uint8_t> jpeg) {
  // The size of 1 by 1 is just a start; decoding puts the real picture in its place. Bytes that
  // hold no picture give null, and the card then has no texture.
  auto picture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24, false);
  if (!ImageCodec::LoadImage(*picture, jpeg)) return nullptr;
  return picture;
}

std::string KorvEditorController::GetObjectDisplayName(std::string_view name) {
  // The text may stand anywhere in the name, so all path objects share a single label, while the
  // card itself keeps the full name.
  return name.find("Path_") != std::string_view::npos ? "AI_Guide" : std::string(name);
}
