/*
 * Builds the editor's interface in code and hands its parts to the objects that run it.
 * BuildEditorCanvas makes three root canvases, markers at the back, controls in the middle, exit
 * and loading in front, and the Build functions fill them with helpers such as Panel, MakeButton
 * and MakeSlider. They store the widgets in the controller, map manager, analyzer and loading
 * fields and bind clicks to their methods. Some children are found by index, so the order of
 * creation matters. RegisterEditorCards has to run first, because panels instantiate cards by
 * registered name.
 */
#include "content/EditorCanvas.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "content/MenuWidgets.h"
#include "editor/EditorAnalyzer.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UiLayout.h"
#include "match/LoadingUI.h"
#include "match/SharedTypes.h"
#include "world/MapManager.h"

namespace {
// The editor wears the menu's look.
using MenuWidgets::kButton;
using MenuWidgets::kField;
using MenuWidgets::kInk;
using MenuWidgets::kPanel;
using MenuWidgets::Label;
const Color kRed{0.62f, 0.12f, 0.1f, 1.f};
const Color kBlue{0.12f, 0.24f, 0.6f, 1.f};
// Anchors are fractions of the parent with y upwards, so a widget hung from the top or the right
// needs negative offsets to come inside.
constexpr Vector2 kTopLeft{0.f, 1.f};
constexpr Vector2 kTopRight{1.f, 1.f};
constexpr Vector2 kBottomLeft{0.f, 0.f};
constexpr Vector2 kBottomRight{1.f, 0.f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.f};
constexpr Vector2 kBottom{0.5f, 0.f};

// Keys shared by RegisterEditorCards, which ties them to a factory, and the panels, which
// instantiate by them; the two must agree.
constexpr const char* OBJECT_CARD = "Editor_ObjectCard";
constexpr const char* TEXTURE_CARD = "Editor_TextureCard";
constexpr const char* MAP_CARD = "Editor_MapCard";
constexpr const char* ANALYZER_CARD = "Editor_AnalyzerCard";
// Used both for the card and for the cell of its grid, so the column counts and panel sizes
// further down depend on them.
constexpr Vector2 kObjectCard{104.f, 122.f};
constexpr Vector2 kTextureCard{80.f, 96.f};
constexpr Vector2 kMapCard{130.f, 110.f};
constexpr Vector2 kAnalyzerCard{300.f, 70.f};

Image* Panel(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size) {
  Image* panel = PlaceUiChild<Image>(parent, name, anchor, position, size);
  panel->color = kPanel;
  return panel;
}

// A button whose label is its first child.
Button* MakeButton(Transform& parent, std::string_view name, std::string_view text, Vector2 anchor, Vector2 position,
                   Vector2 size = {150.f, 44.f}) {
  Image* back = PlaceUiChild<Image>(parent, name, anchor, position, size);
  back->color = kButton;
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  // The label has to stay the first child: the transform panel fetches it with GetChild(0) to let
  // the editor change the caption.
  Label(back->transform(), text, kCentre, {0.f, 0.f}, size - Vector2(8.f, 4.f), 18);
  return button;
}

// A slider whose value label is its first child, on its right.
Slider* MakeSlider(Transform& parent, std::string_view name, std::string_view caption, Vector2 anchor,
                   Vector2 position, float low, float high, float value) {
  Image* track = PlaceUiChild<Image>(parent, name, anchor, position, {220.f, 18.f});
  track->color = kField;
  // Made before the caption, fill and handle because SetValueLabel looks for it at child 0. It
  // stays blank until a caller fills it in.
  Label(track->transform(), "", {1.f, 0.5f}, {100.f, 0.f}, {90.f, 26.f}, 16);
  Label(track->transform(), caption, {0.f, 0.5f}, {-160.f, 0.f}, {150.f, 26.f}, 15)->alignment = TextAnchor::MiddleRight;
  Image* fill = PlaceUiChild<Image>(track->transform(), "Fill", kBottomLeft, {0.f, 0.f}, {0.f, 0.f});
  fill->color = kButton;
  // Fill and handle let the pointer through to the track, which carries the Slider and, where
  // OnRelease is used, the EventTrigger.
  fill->raycastTarget = false;
  Image* handle = PlaceUiChild<Image>(track->transform(), "Handle", kBottomLeft, {0.f, 0.f}, {14.f, 0.f});
  handle->color = kInk;
  handle->raycastTarget = false;
  handle->rectTransform().SetPivot(kCentre);
  auto* slider = track->gameObject().AddComponent<Slider>();
  slider->targetGraphic = track;
  slider->fillRect = &fill->rectTransform();
  slider->handleRect = &handle->rectTransform();
  // The limits go in before the value, so that a start such as 50 in 1 to 100 is judged against
  // the right range.
  slider->SetMinValue(low);
  slider->SetMaxValue(high);
  slider->SetValueWithoutNotify(value);
  return slider;
}

void SetValueLabel(Slider& slider, std::string_view text) {
  slider.transform().GetChild(0)->gameObject().GetComponent<Text>()->text = std::string(text);
}

// The slider calls `released` when a drag on it ends.
void OnRelease(Slider& slider, std::function<void()> released) {
  // Added to the slider's own object, so it sees the same pointer that drags the slider. The
  // callback gets no value, so its owner has to look at the slider.
  auto* trigger = slider.gameObject().AddComponent<EventTrigger>();
  trigger->onPointerUp.AddListener(std::move(released));
}

GridLayoutGroup* Grid(Transform& parent, Vector2 anchor, Vector2 position, Vector2 size, Vector2 cell, int columns) {
  auto* grid = PlaceUiChild<GridLayoutGroup>(parent, "Cards", anchor, position, size);
  grid->cellSize = cell;
  grid->spacing = {8.f, 8.f};
  // With gaps of 8, n columns need n x cell width + 8 x (n - 1): seven object cards take 7 x 104 +
  // 48 = 776 of the 784 given.
  grid->columns = columns;
  return grid;
}

Canvas* RootCanvas(std::string_view name, int sortingOrder, bool scaled) {
  Object* root = Object::Create(name);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = sortingOrder;
  // A scaled canvas is laid out as if the screen were 720 units high: on a screen 1080 pixels high
  // a unit is 1.5 pixels. The width in units then varies with the screen's shape, which is why
  // side widgets hang from side anchors.
  if (scaled) {
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280.f, 720.f};
    scaler->matchWidthOrHeight = 1.f;
  }
  return canvas;
}

// A card: its picture over the whole card, its name along the bottom as its first child.
Object* MakeCard(std::string_view name, Vector2 size, std::string_view text) {
  Object* card = Object::Create(name);
  RectTransform::Of(*card).SetSizeDelta(size);
  auto* picture = card->AddComponent<RawImage>();
  auto* button = card->AddComponent<Button>();
  button->targetGraphic = picture;
  Label(card->transform(), text, kBottom, {0.f, 2.f}, {size.x, 22.f}, 13);
  return card;
}

// ---- The controls layer.

void BuildModeButtons(KorvEditorController& editor, Transform& top) {
  // The first text is the mode's id given to SelectEditMode and also part of the button's name;
  // the second is what the user sees.
  constexpr std::string_view MODES[][2] = {{"sculpt", "SCULPT"}, {"paint", "PAINT"}, {"logic", "LOGIC"}};
  float y = -20.f;
  for (const auto& [mode, text] : MODES) {
    Button* button = MakeButton(top, "Button_" + std::string(mode), text, kTopLeft, {20.f, y});
    // The id is copied into the closure, while the editor is held by reference, as in the later
    // handlers that use it, so it must outlive the canvas.
    button->onClick.AddListener([&editor, m = std::string(mode)] { editor.SelectEditMode(m); });
    editor.editModeButtons.push_back(button);
    // 44 of height and a gap of 8. After three modes y is -176, which puts the openers below at
    // -196, -248 and -300, clear of the analyzer button at -360.
    y -= 52.f;
  }
  Button* objects = MakeButton(top, "Objects Button", "OBJECTS", kTopLeft, {20.f, y - 20.f});
  objects->onClick.AddListener([&editor] { editor.ToggleObjectPanel(); });
  editor.logicObjectButton = &objects->gameObject();
  Button* environment = MakeButton(top, "Environment Button", "ENVIRONMENT", kTopLeft, {20.f, y - 72.f});
  environment->onClick.AddListener([&editor] { editor.ToggleEnviromentPanel(); });
  editor.logicEnviromentButton = &environment->gameObject();
  Button* weather = MakeButton(top, "Weather Button", "WEATHER", kTopLeft, {20.f, y - 124.f});
  weather->onClick.AddListener([&editor] { editor.ToggleWeatherPanel(); });
  editor.weatherButton = &weather->gameObject();
  // The openers start hidden while the mode buttons stay visible; the editor holds the references
  // with which to show them.
  for (const Ref<Object>* opener : {&editor.logicObjectButton, &editor.logicEnviromentButton, &editor.weatherButton})
    (*opener)->SetActive(false);

  MakeButton(top, "Exit Button", "MAPS / EXIT", kTopRight, {-20.f, -20.f})->onClick.AddListener([&editor] {
    editor.ToggleExit();
  });
  editor.undoButton = MakeButton(top, "Undo Button", "UNDO", kTopRight, {-20.f, -72.f});
  editor.undoButton->onClick.AddListener([&editor] { editor.UndoMe(); });

  Text* status = Label(top, "", kTop, {0.f, -16.f}, {460.f, 72.f}, 16);
  status->gameObject().name = "Transform Status";
  status->alignment = TextAnchor::UpperLeft;
  status->gameObject().SetActive(false);
  editor.transformStatus = status;
}

void BuildJoystick(KorvEditorController& editor, Transform& top) {
  Image* pad = PlaceUiChild<Image>(top, "Joystick", kBottomLeft, {40.f, 40.f}, {200.f, 200.f});
  pad->color = {1.f, 1.f, 1.f, 0.22f};
  Image* knob = PlaceUiChild<Image>(pad->transform(), "Handle", kCentre, {0.f, 0.f}, {80.f, 80.f});
  knob->color = {1.f, 1.f, 1.f, 0.5f};
  // The knob ignores the pointer so that a touch on it still lands on the pad, which carries both
  // joystick components.
  knob->raycastTarget = false;
  pad->gameObject().AddComponent<VirtualJoystick>();
  auto* stick = pad->gameObject().AddComponent<TouchJoystick>();
  stick->movementRange = 80.f;
  stick->handle = &knob->rectTransform();
  editor.joystickObject = &pad->gameObject();
}

// Children: 0 the texture button, 1 the mode and precision, 2 the D-pad, 3 twist, reset,
// copy and delete; 1 to 3 step aside while a cube is being textured.
void BuildTransformPanel(KorvEditorController& editor, Transform& top) {
  Image* panel = Panel(top, "Transform Panel", kBottomRight, {-20.f, 20.f}, {440.f, 300.f});
  Transform& in = panel->transform();

  // The four sections are separate objects so that they can be hidden one by one, and their order
  // of creation is their child index. They stack at 0, -54 and -108, the D-pad and the actions
  // sharing the last row: 300 + 140 = 440.
  Object* header = PlaceUiObject(in, "Texture", kTopLeft, {0.f, 0.f}, {440.f, 54.f});
  editor.transformTextureButton = MakeButton(header->transform(), "Texture Button", "TEXTURE", kTopLeft, {10.f, -8.f});
  editor.transformTextureButton->onClick.AddListener([&editor] { editor.ToggleTexturePanel(); });

  Object* modes = PlaceUiObject(in, "Modes", kTopLeft, {0.f, -54.f}, {440.f, 54.f});
  Button* mode = MakeButton(modes->transform(), "Mode Button", "MOVE", kTopLeft, {10.f, -4.f}, {130.f, 44.f});
  mode->onClick.AddListener([&editor] { editor.ToggleTransformMode(); });
  // Keeps the button's own label, so that a mode change can rewrite the caption without touching
  // the button.
  editor.transformModeStatus = mode->transform().GetChild(0)->gameObject().GetComponent<Text>();
  Button* precision = MakeButton(modes->transform(), "Precision Button", "PRECISION 0.1", kTopLeft, {150.f, -4.f},
                                 {170.f, 44.f});
  precision->onClick.AddListener([&editor] { editor.ToggleTransformPrecision(); });
  editor.transformPrecisionStatus = precision->transform().GetChild(0)->gameObject().GetComponent<Text>();
  editor.dpadStatus = Label(modes->transform(), "SNAP", kTopLeft, {330.f, -4.f}, {100.f, 44.f}, 16);

  Object* dpad = PlaceUiObject(in, "DPad", kTopLeft, {0.f, -108.f}, {300.f, 190.f});
  // A D-pad button: `name` goes into the object's name, `text` on its face and `direction` to
  // TransformCommand as "x,y,z".
  struct Arrow {
    const char* name;
    const char* text;
    const char* direction;
    Vector2 position;
  };
  // X lies left and right, Z up and down in the middle column, and Y takes the two corners on the
  // right.
  constexpr Arrow ARROWS[] = {
      {"X+", "X+", "1,0,0", {190.f, -70.f}}, {"X-", "X-", "-1,0,0", {10.f, -70.f}},
      {"Z+", "Z+", "0,0,1", {100.f, -10.f}}, {"Z-", "Z-", "0,0,-1", {100.f, -130.f}},
      {"Y+", "Y+", "0,1,0", {190.f, -10.f}}, {"Y-", "Y-", "0,-1,0", {190.f, -130.f}},
  };
  for (const Arrow& arrow : ARROWS) {
    Button* button = MakeButton(dpad->transform(), std::string("DPad ") + arrow.name, arrow.text, kTopLeft,
                                arrow.position, {80.f, 50.f});
    auto* hold = button->gameObject().AddComponent<EventTrigger>();
    // Press and release are bound instead of a click, so a button can act for as long as it is
    // held: down sends its direction and up sends the zero direction.
    hold->onPointerDown.AddListener([&editor, d = std::string(arrow.direction)] { editor.TransformCommand(d); });
    hold->onPointerUp.AddListener([&editor] { editor.TransformCommand("0,0,0"); });
  }

  Object* actions = PlaceUiObject(in, "Actions", kTopRight, {0.f, -108.f}, {140.f, 190.f});
  Transform& act = actions->transform();
  // The flag picks the axis: true for the Y button, false for the Z button.
  MakeButton(act, "Twist Y Button", "TURN Y", kTopRight, {-10.f, 0.f}, {120.f, 34.f})->onClick.AddListener([&editor] {
    editor.TransformTwist(true);
  });
  MakeButton(act, "Twist Z Button", "TURN Z", kTopRight, {-10.f, -38.f}, {120.f, 34.f})->onClick.AddListener([&editor] {
    editor.TransformTwist(false);
  });
  MakeButton(act, "Reset Button", "RESET", kTopRight, {-10.f, -76.f}, {120.f, 34.f})->onClick.AddListener([&editor] {
    editor.TransformReset();
  });
  editor.transformCopyButton = MakeButton(act, "Copy Button", "COPY", kTopRight, {-10.f, -114.f}, {120.f, 34.f});
  editor.transformCopyButton->onClick.AddListener([&editor] { editor.ObjectDuplicate(); });
  editor.transformDeleteButton = MakeButton(act, "Delete Button", "DELETE", kTopRight, {-10.f, -152.f}, {120.f, 34.f});
  editor.transformDeleteButton->onClick.AddListener([&editor] { editor.ObjectDelete(); });

  // Hidden once its children exist; like the other panels it waits to be shown through the
  // reference stored in the editor.
  panel->gameObject().SetActive(false);
  editor.logicObjectTransformPanel = &panel->gameObject();
}

void BuildObjectPanel(KorvEditorController& editor, Transform& top) {
  Image* panel = Panel(top, "Object Panel", kCentre, {0.f, 20.f}, {800.f, 470.f});
  Label(panel->transform(), "PLACE AN OBJECT", kTop, {0.f, -8.f}, {600.f, 34.f}, 22);
  // Seven cards across and three rows down fit: 3 x 122 + 16 = 382 of 410.
  GridLayoutGroup* grid = Grid(panel->transform(), kTopLeft, {8.f, -48.f}, {784.f, 410.f}, kObjectCard, 7);
  editor.objectCardTemplate = Object::Instantiate(OBJECT_CARD, &grid->transform());
  panel->gameObject().SetActive(false);
  editor.logicObjectPanel = &panel->gameObject();
}

// The texture panel: 0 its cards, 1 the texture scale slider. The colour picker: 0, 1 and 2
// the red, green and blue sliders.
void BuildTexturePanels(KorvEditorController& editor, Transform& top) {
  Image* textures = Panel(top, "Texture Panel", kTopLeft, {200.f, -190.f}, {490.f, 260.f});
  GridLayoutGroup* grid = Grid(textures->transform(), kTopLeft, {8.f, -8.f}, {354.f, 200.f}, kTextureCard, 4);
  editor.textureCardTemplate = Object::Instantiate(TEXTURE_CARD, &grid->transform());
  // This slider isn't stored in a field: it is known as child 1 of the panel, so it has to be made
  // right after the grid. Its value label is left blank.
  MakeSlider(textures->transform(), "Texture Scale", "SCALE", kBottomLeft, {170.f, 16.f}, 1.f, 100.f, 50.f);
  textures->gameObject().SetActive(false);
  editor.logicObjectTexturePanel = &textures->gameObject();

  Image* colours = Panel(top, "Colour Panel", kTopLeft, {200.f, -460.f}, {490.f, 120.f});
  float y = -20.f;
  // The order of this list sets the child indexes; moving an entry would swap channels for whoever
  // reads the sliders by index.
  for (const char* channel : {"RED", "GREEN", "BLUE"}) {
    MakeSlider(colours->transform(), std::string("Colour ") + channel, channel, kTopLeft, {170.f, y}, 0.f, 1.f, 1.f);
    y -= 34.f;
  }
  colours->gameObject().SetActive(false);
  editor.logicObjectColorPickPanel = &colours->gameObject();
}

// The brush panel: its status, the mode button and the size, strength and flatten sliders.
// The colour picker above it: children 0 to 3 show the ground's textures under red, green,
// blue and black paint.
void BuildBrushPanel(KorvEditorController& editor, Transform& top) {
  Image* panel = Panel(top, "Brush Panel", kBottom, {0.f, 20.f}, {620.f, 150.f});
  Transform& in = panel->transform();
  editor.brushModeStatus = Label(in, "", kTop, {0.f, -6.f}, {400.f, 26.f}, 16);
  editor.brushSizeSlider = MakeSlider(in, "Brush Size", "SIZE", kTopLeft, {170.f, -44.f}, 1.f, 64.f, 32.f);
  // The slider was set without notice, so the label is written by hand and must match the starting
  // value above.
  SetValueLabel(*editor.brushSizeSlider, "32");
  editor.brushIntensitySlider = MakeSlider(in, "Brush Intensity", "STRENGTH", kTopLeft, {170.f, -78.f}, 0.f, 1.f, 0.5f);
  SetValueLabel(*editor.brushIntensitySlider, "0.5");
  editor.brushMaxHeightSlider = MakeSlider(in, "Brush Height", "FLATTEN TO", kTopLeft, {170.f, -112.f}, 0.f, 1.f, 0.f);
  MakeButton(in, "Brush Mode Button", "MODE", kTopRight, {-12.f, -40.f}, {110.f, 44.f})->onClick.AddListener([&editor] {
    editor.ToggleBrushMode();
  });
  panel->gameObject().SetActive(false);
  editor.brushPropertisePanel = &panel->gameObject();

  // Placed at 180 to clear the brush panel, whose top is at 20 + 150 = 170.
  Image* picker = Panel(top, "Colour Picker", kBottom, {0.f, 180.f}, {560.f, 120.f});
  float x = 14.f;
  for (const char* letter : {"R", "G", "B", "A"}) {
    RawImage* slot = PlaceUiChild<RawImage>(picker->transform(), std::string("Paint ") + letter, kTopLeft, {x, -10.f},
                                            {120.f, 100.f});
    auto* button = slot->gameObject().AddComponent<Button>();
    button->targetGraphic = slot;
    button->onClick.AddListener([&editor, l = std::string(letter)] { editor.SelectBrushColor(l); });
    Label(slot->transform(), letter, kBottom, {0.f, 4.f}, {120.f, 24.f}, 18);
    x += 136.f;
  }
  picker->gameObject().SetActive(false);
  editor.texturePickerPanel = &picker->gameObject();
}

void BuildEnvironmentPanels(KorvEditorController& editor, Transform& top) {
  Image* environment = Panel(top, "Environment Panel", kTopRight, {-20.f, -130.f}, {500.f, 290.f});
  Transform& env = environment->transform();
  // The numbers are low, high and start; the start is repeated as text in the label list below,
  // and the two must be changed together.
  editor.enviromentTerrainSize = MakeSlider(env, "Terrain Size", "TERRAIN SIZE", kTopLeft, {170.f, -20.f}, 1.f, 10.f, 3.f);
  editor.enviromentTerrainHeight = MakeSlider(env, "Terrain Height", "HEIGHT", kTopLeft, {170.f, -54.f}, 1.f, 100.f, 30.f);
  editor.enviromentTerrainLevel = MakeSlider(env, "Terrain Level", "LEVEL", kTopLeft, {170.f, -88.f}, -50.f, 50.f, -2.f);
  editor.cloudCoverageSlider = MakeSlider(env, "Cloud Amount", "CLOUDS", kTopLeft, {170.f, -122.f}, 0.f, 1.f, 0.45f);
  editor.cloudSoftnessSlider = MakeSlider(env, "Cloud Feather", "SOFTNESS", kTopLeft, {170.f, -156.f}, 0.f, 1.f, 0.75f);
  editor.forestSider = MakeSlider(env, "Forest", "FOREST", kTopLeft, {170.f, -190.f}, 0.f, 10.f, 0.f);
  editor.forestSider->wholeNumbers = true;
  for (const auto& [slider, label] : {std::pair{editor.enviromentTerrainSize.get(), "3"},
                                      std::pair{editor.enviromentTerrainHeight.get(), "30"},
                                      std::pair{editor.enviromentTerrainLevel.get(), "-2"},
                                      std::pair{editor.cloudCoverageSlider.get(), "0.45"},
                                      std::pair{editor.cloudSoftnessSlider.get(), "0.75"},
                                      std::pair{editor.forestSider.get(), "0"}})
    SetValueLabel(*slider, label);
  // Held still until the panel first opens and wires its sliders.
  editor.enviromentTerrainSize->interactable = false;
  // Terrain changes run on release, so a drag across many values makes one call when the pointer
  // lifts rather than one for each step.
  OnRelease(*editor.enviromentTerrainSize, [&editor] { editor.SliderUpdateTerrainSize(); });
  OnRelease(*editor.enviromentTerrainHeight, [&editor] { editor.SliderUpdateTerrainHeight(); });
  OnRelease(*editor.enviromentTerrainLevel, [&editor] { editor.SliderUpdateTerrainLevel(); });
  // The forest slider has no release handler; planting waits for this button.
  MakeButton(env, "Plant Forest Button", "PLANT FOREST", kBottomLeft, {20.f, 14.f}, {180.f, 44.f})
      ->onClick.AddListener([&editor] { editor.SliderUpdateForest(); });
  MakeButton(env, "Clear Forest Button", "CLEAR TREES", kBottomRight, {-20.f, 14.f}, {180.f, 44.f})
      ->onClick.AddListener([&editor] { editor.DeleteForest(); });
  environment->gameObject().SetActive(false);
  editor.logicEnviromentPanel = &environment->gameObject();

  // Takes the same corner as the environment panel, so the two would overlap if both were shown.
  Image* weather = Panel(top, "Weather Panel", kTopRight, {-20.f, -130.f}, {430.f, 290.f});
  Transform& sky = weather->transform();
  float y = -10.f;
  // The buttons are stored in the order of the names, so if the list starts empty an index is also
  // a condition's position in enum_names. They get their caption from the same name and no click
  // handler in this function.
  for (std::string_view name : enum_names::WeatherCondition) {
    editor.weatherListButton.push_back(MakeButton(sky, name, name, kTopLeft, {10.f, y}, {200.f, 44.f}));
    y -= 52.f;
  }
  // Back to the top for the second column, on the right: 10 + 200 from either side leaves a gap of
  // 10 in the 430.
  y = -10.f;
  for (std::string_view name : enum_names::TerrainCondition) {
    editor.terrainConditionListButton.push_back(MakeButton(sky, name, name, kTopRight, {-10.f, y}, {200.f, 44.f}));
    y -= 52.f;
  }
  weather->gameObject().SetActive(false);
  editor.weatherPanel = &weather->gameObject();
}

// ---- The exit panel, its dialog and the no-HUD button.

void BuildExitPanel(KorvEditorController& editor, Transform& top) {
  Image* panel = Panel(top, "Exit Panel", kCentre, {0.f, 0.f}, {960.f, 560.f});
  Transform& in = panel->transform();
  Label(in, "MAPS", kTop, {0.f, -10.f}, {600.f, 40.f}, 26);
  // Six cards across take 820 of the 920, and three rows 346 of the 356.
  GridLayoutGroup* grid = Grid(in, kTopLeft, {20.f, -60.f}, {920.f, 356.f}, kMapCard, 6);
  editor.mapListCard = Object::Instantiate(MAP_CARD, &grid->transform());

  Image* nameBox = PlaceUiChild<Image>(in, "Name Box", kBottomLeft, {20.f, 76.f}, {600.f, 54.f});
  nameBox->color = kField;
  Image* fieldBack = PlaceUiChild<Image>(nameBox->transform(), "Name Field", kCentre, {-90.f, 0.f}, {400.f, 44.f});
  fieldBack->color = {0.24f, 0.25f, 0.21f, 1.f};
  auto* field = fieldBack->gameObject().AddComponent<InputField>();
  field->targetGraphic = fieldBack;
  // Text and hint share one spot; the field gets both and so can show the hint while nothing is
  // typed.
  field->textComponent = Label(fieldBack->transform(), "", kCentre, {0.f, 0.f}, {390.f, 40.f}, 18);
  Text* hint = Label(fieldBack->transform(), "new map name", kCentre, {0.f, 0.f}, {390.f, 40.f}, 16);
  hint->color = {0.6f, 0.6f, 0.55f, 1.f};
  field->placeholder = hint;
  MakeButton(nameBox->transform(), "Create Button", "CREATE", {1.f, 0.5f}, {-10.f, 0.f}, {150.f, 44.f})
      ->onClick.AddListener([&editor] { editor.CreateMap(); });
  nameBox->gameObject().SetActive(false);
  editor.mapNameInput = field;

  float x = 20.f;
  // The three methods need one signature, since a braced list takes a single pair type. The
  // buttons are stored in this order: save, load, delete.
  for (const auto& [action, run] : {std::pair{"SAVE", &KorvEditorController::SaveMap},
                                    std::pair{"LOAD", &KorvEditorController::LoadMap},
                                    std::pair{"DELETE", &KorvEditorController::DeleteMap}}) {
    Button* button = MakeButton(in, std::string(action) + " Button", action, kBottomLeft, {x, 20.f}, {140.f, 44.f});
    button->onClick.AddListener([&editor, run] { (editor.*run)(); });
    editor.mapListButtons.push_back(button);
    x += 150.f;
  }
  MakeButton(in, "Close Button", "CLOSE", kBottomRight, {-180.f, 20.f}, {140.f, 44.f})->onClick.AddListener([&editor] {
    editor.ToggleExit();
  });
  MakeButton(in, "Leave Button", "LEAVE EDITOR", kBottomRight, {-20.f, 20.f}, {150.f, 44.f})
      ->onClick.AddListener([&editor] { editor.ExitMap(); });
  panel->gameObject().SetActive(false);
  editor.exitPanel = &panel->gameObject();

  // Child 0 of the dialog's panel holds its question, yes and no.
  Object* confirm = PlaceUiObject(top, "Confirm Panel", kCentre, {0.f, 0.f}, {480.f, 200.f});
  // The panel is a child of the confirm object, so hiding that object takes the question and the
  // buttons with it. The question starts blank, and YES and NO get no handler in this function.
  Image* dialog = Panel(confirm->transform(), "Dialog", kCentre, {0.f, 0.f}, {480.f, 200.f});
  dialog->color = {0.12f, 0.13f, 0.1f, 0.97f};
  Label(dialog->transform(), "", kTop, {0.f, -20.f}, {440.f, 60.f}, 22);
  MakeButton(dialog->transform(), "Yes Button", "YES", kBottom, {-90.f, 24.f}, {140.f, 44.f});
  MakeButton(dialog->transform(), "No Button", "NO", kBottom, {90.f, 24.f}, {140.f, 44.f});
  confirm->SetActive(false);
  editor.mapConfirmPanel = confirm;

  // Lives on the exit canvas, outside the group stored in editorCanvas, so fading that group
  // doesn't take this button with it. At -180 it stands 10 left of the exit button, which spans
  // -20 to -170.
  editor.noHudButton = MakeButton(top, "No HUD Button", "HUD", kTopRight, {-180.f, -20.f}, {80.f, 44.f});
  editor.noHudButton->onClick.AddListener([&editor] { editor.ToggleNoHud(); });
}

// ---- The analyzer's cards down the left side, its button, spinner and warning icon.

void BuildAnalyzer(EditorAnalyzer& analyzer, Transform& top) {
  // Room for five cards: 5 x 70 + 4 x 6 = 374 of 380.
  Object* panel = PlaceUiObject(top, "Analyzer Panel", kTopLeft, {190.f, -80.f}, {300.f, 380.f});
  auto* cards = panel->AddComponent<GridLayoutGroup>();
  cards->cellSize = kAnalyzerCard;
  cards->spacing = {0.f, 6.f};
  cards->columns = 1;
  analyzer.cardTemplate = Object::Instantiate(ANALYZER_CARD, &panel->transform());
  analyzer.infoParent = panel;

  Button* toggle = MakeButton(top, "Analyzer Button", "ANALYZER", kTopLeft, {20.f, -360.f}, {150.f, 40.f});
  toggle->onClick.AddListener([&analyzer] { analyzer.ToggleAnalyzer(); });
  Image* warning = PlaceUiChild<Image>(toggle->transform(), "Analyzer Warning", {1.f, 0.5f}, {30.f, 0.f}, {26.f, 26.f});
  warning->color = {1.f, 0.6f, 0.05f, 1.f};
  warning->raycastTarget = false;
  warning->gameObject().SetActive(false);
  analyzer.analyzerWarningImg = warning;
  Image* spinner = PlaceUiChild<Image>(toggle->transform(), "Analyzer Spinner", {1.f, 0.5f}, {64.f, 0.f}, {22.f, 22.f});
  spinner->rectTransform().SetPivot(kCentre);
  spinner->color = kInk;
  spinner->type = Image::Type::Filled;
  // Three quarters full leaves a gap, without which a turn about the centre would hardly show.
  spinner->SetFillAmount(0.75f);
  spinner->raycastTarget = false;
  spinner->gameObject().SetActive(false);
  analyzer.analyzerLoading = &spinner->gameObject();
}

// A card of the analyzer: a warning stripe, then its text as child 1.
Object* MakeAnalyzerCard() {
  Object* card = Object::Create("Analyzer Card");
  RectTransform::Of(*card).SetSizeDelta(kAnalyzerCard);
  card->AddComponent<Image>()->color = kPanel;
  Image* stripe = PlaceUiChild<Image>(card->transform(), "Stripe", kTopLeft, {0.f, 0.f}, {6.f, kAnalyzerCard.y});
  stripe->color = {1.f, 0.6f, 0.05f, 1.f};
  stripe->raycastTarget = false;
  // Starts 12 in, past the stripe of 6, and is 18 narrower than the card, which leaves 6 free on
  // the right.
  Text* text = Label(card->transform(), "", kTopLeft, {12.f, -4.f}, {kAnalyzerCard.x - 18.f, kAnalyzerCard.y - 8.f}, 14);
  text->alignment = TextAnchor::UpperLeft;
  return card;
}

// The loading overlay: a status line over a bar, their panel shown while an operation runs.
void BuildLoadingOverlay(LoadingUI& loading, Transform& top) {
  Image* panel = Panel(top, "Loading Panel", kCentre, {0.f, 0.f}, {520.f, 110.f});
  panel->color = {0.05f, 0.05f, 0.04f, 0.92f};
  loading.loadingStatus = Label(panel->transform(), "", kTop, {0.f, -14.f}, {480.f, 34.f}, 22);
  // Track and bar have the same place and size; the bar is cut by its fill amount, so the track
  // shows where the work isn't done yet.
  Image* track = PlaceUiChild<Image>(panel->transform(), "Track", kBottom, {0.f, 22.f}, {460.f, 18.f});
  track->color = kField;
  Image* bar = PlaceUiChild<Image>(panel->transform(), "Bar", kBottom, {0.f, 22.f}, {460.f, 18.f});
  bar->color = kButton;
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->raycastTarget = false;
  loading.loadingBar = bar;
  panel->gameObject().SetActive(false);
}

// ---- The marker layer: screen pixels from the lower left at scale 1.

void BuildMarkers(KorvEditorController& editor, MapManager& map) {
  // Order -1 keeps the markers beneath the controls at 0 and the exit canvas at 1. With no scaler
  // a unit is a screen pixel, so a point projected to the screen can be used as it is.
  Canvas* canvas = RootCanvas("Canvas_EditorMarkers", -1, false);
  editor.screenCanvas = canvas->gameObject().AddComponent<CanvasGroup>();
  Transform& layer = canvas->transform();
  // Red is pushed first, so in a list that starts empty red is entry 0 and blue entry 1.
  for (const auto& [name, colour] : {std::pair{"Red Base Button", kRed}, std::pair{"Blue Base Button", kBlue}}) {
    Image* back = PlaceUiChild<Image>(layer, name, kBottomLeft, {0.f, 0.f}, {72.f, 48.f});
    back->color = colour;
    // Anchored to the corner but centred on its own position, so setting the position to a screen
    // point puts the middle of the marker there.
    back->rectTransform().SetPivot(kCentre);
    back->gameObject().AddComponent<Button>()->targetGraphic = back;
    Label(back->transform(), name[0] == 'R' ? "RED" : "BLUE", kBottom, {0.f, -22.f}, {72.f, 20.f}, 14);
    PlaceUiChild<RawImage>(back->transform(), "Flag", kCentre, {0.f, 0.f}, {60.f, 36.f})->raycastTarget = false;
    map.spawnPointsUI.push_back(&back->rectTransform());
  }
  Image* spot = PlaceUiChild<Image>(layer, "Spawn Spot", kBottomLeft, {0.f, 0.f}, {18.f, 18.f});
  spot->rectTransform().SetPivot(kCentre);
  spot->color = {1.f, 0.92f, 0.02f, 0.9f};
  spot->raycastTarget = false;
  map.spawnPointsIndividual.push_back(spot);
}
}  // namespace

// Stores factories under the card names; the cards themselves are made when a panel asks for one.
// Later calls, also from other threads, find the flag set and register nothing again.
void RegisterEditorCards() {
  static std::once_flag once;
  std::call_once(once, [] {
    Templates::Register(OBJECT_CARD, [] { return MakeCard("Object Card", kObjectCard, ""); });
    Templates::Register(TEXTURE_CARD, [] { return MakeCard("Texture Card", kTextureCard, ""); });
    Templates::Register(MAP_CARD, [] { return MakeCard("New Map", kMapCard, "NEW MAP"); });
    Templates::Register(ANALYZER_CARD, MakeAnalyzerCard);
  });
}

void BuildEditorCanvas(KorvEditorController& editor, MapManager& map, EditorAnalyzer& analyzer, LoadingUI& loading) {
  BuildMarkers(editor, map);

  Canvas* controls = RootCanvas("Canvas_Editor", 0, true);
  // One group on the root lets the editor fade or block the controls together; the exit and
  // loading panels are outside it.
  editor.editorCanvas = controls->gameObject().AddComponent<CanvasGroup>();
  Transform& top = controls->transform();
  BuildJoystick(editor, top);
  BuildModeButtons(editor, top);
  BuildBrushPanel(editor, top);
  BuildTransformPanel(editor, top);
  BuildObjectPanel(editor, top);
  BuildTexturePanels(editor, top);
  BuildEnvironmentPanels(editor, top);
  BuildAnalyzer(analyzer, top);

  // A canvas of its own, in front: the exit panel, the dialog and the loading overlay cover the
  // controls, and can stay up if those are hidden.
  Canvas* exit = RootCanvas("Canvas_EditorExit", 1, true);
  BuildExitPanel(editor, exit->transform());
  BuildLoadingOverlay(loading, exit->transform());
}
