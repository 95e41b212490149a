#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"
#include "world/KorvEditorCommands.h"

class Button;
class InputField;
struct MapLine;
class MapFolder;
class Slider;
class Text;
class Texture2D;

// The controller of the map editor scene: one component holding every piece of editor
// state (tool mode, brush settings, selection, transform tool, undo list, map list,
// panels). Each frame it dispatches to the terrain brush or to the fly camera, the map list
// and object interaction, then keeps the undo list, the status text and the screen markers.
// It works offline: no network and no settings store. The world's singletons of the scene
// (MapManager, TerrainManager, GameLibrary, LoadingUI) are edited directly.
//
// Split by concern: _Shell (start, frame, modes, panels, exit), _Camera (fly camera and
// screen projection), _Markers (status text and screen markers), _MapList, _Objects
// (selection and interaction), _Transform (transform tools, spawning, deleting), _Undo,
// _Terrain (the terrain brush), _Environment (terrain size and level, clouds, weather,
// ground and forest) and _MapTool (create, save, load and delete of map folders).
class KorvEditorController : public KorvEditor {
 public:
  // The editor of this peer's scene, when one runs.
  static KorvEditorController* Current() { return static_cast<KorvEditorController*>(Instance); }

  enum class BrushMode { add = 0, subtract = 1, smooth = 2 };
  enum class TransformMode { move = 0, rotate = 1, scale = 2 };
  enum class UndoType { undoObjectTransform = 0, undoObjectSpawn = 1, undoObjectDelete = 2, undoPaint = 3, undoSculpt = 4 };

  // One undo entry. Object entries find their object by name; a brush entry owns a copy
  // of the terrain map as it was before its stroke.
  struct UndoAction {
    UndoType undoType = UndoType::undoObjectTransform;
    std::string undoObjId;
    Vector3 undoObjCurPos;
    Vector3 undoObjPos;
    Vector3 undoObjRot;
    Vector3 undoObjScale;
    std::optional<std::string> undoObjCmd;
    std::shared_ptr<Texture2D> undoLastPaint;
    std::shared_ptr<Texture2D> undoLastSculpt;
  };

  static constexpr size_t UNDO_LIMIT = 15;
  static constexpr float DOUBLE_TAP_WINDOW = 0.3f;
  static constexpr float DPAD_REPEAT_DELAY = 0.3f;
  static constexpr float PICK_DISTANCE = 300.f;
  static constexpr float PLACE_DISTANCE = 100.f;
  static constexpr float TWIST_STEP = 45.f;
  static constexpr const char* START_UP_SCENE = "BeforeMenu";
  static constexpr const char* OBJECT_THUMBNAILS = "Editor_Objects_Thumbnail/";
  // The forest tool places trees under this name; they are ordinary trees of this template
  // otherwise.
  static constexpr std::string_view FOREST = "forest";
  static constexpr std::string_view FOREST_TREE = "Tree_A";
  // The name a terrain collider's object has; the brush paints nothing else.
  static constexpr const char* TERRAIN_OBJECT = "Terrain";

  // ---- the scene's controls and state, in the order the editor declares them ----
  Ref<Object> exitPanel;
  Ref<Object> mapConfirmPanel;
  std::string mapName;
  BrushMode brushMode = BrushMode::add;
  int brushSize = 32;
  Ref<Slider> brushSizeSlider;
  float brushIntensity = 0.5f;
  Ref<Slider> brushIntensitySlider;
  float brushMaxHeight = 0.2f;
  Ref<Slider> brushMaxHeightSlider;
  Color brushColor{0.f, 1.f, 0.f, 1.f};
  Ref<Object> brushPropertisePanel;
  Ref<Text> brushModeStatus;
  Ref<Object> texturePickerPanel;
  // One button per tool mode; each button's name holds its mode's name.
  std::vector<Ref<Button>> editModeButtons;
  Ref<Object> joystickObject;
  Ref<Button> noHudButton;
  Ref<CanvasGroup> editorCanvas;
  // The map list's template card, itself the new-map card.
  Ref<Object> mapListCard;
  // The map tool's buttons that need a selected map.
  std::vector<Ref<Button>> mapListButtons;
  // Its parent object is the name entry box.
  Ref<InputField> mapNameInput;
  TransformMode transformMode = TransformMode::move;
  Ref<Text> transformModeStatus;
  Ref<Text> dpadStatus;
  Ref<Object> logicObjectButton;
  Ref<Object> logicObjectPanel;
  // Every card is a copy of this one under the same parent.
  Ref<Object> objectCardTemplate;
  Ref<Button> transformCopyButton;
  Ref<Button> transformDeleteButton;
  Ref<Button> transformTextureButton;
  // Child 1 holds the texture scale slider.
  Ref<Object> logicObjectTexturePanel;
  Ref<Object> textureCardTemplate;
  // Children 0, 1 and 2 hold the red, green and blue sliders.
  Ref<Object> logicObjectColorPickPanel;
  // Children 1, 2 and 3 are its tool groups.
  Ref<Object> logicObjectTransformPanel;
  Ref<Text> transformStatus;
  // The step of the D-pad and, times ten, the stick's speed.
  float transformPrecision = 0.1f;
  Ref<Text> transformPrecisionStatus;
  Ref<Button> undoButton;
  // Oldest first.
  std::vector<UndoAction> undoList;
  Ref<Slider> forestSider;
  Ref<Object> logicEnviromentButton;
  Ref<Object> logicEnviromentPanel;
  Ref<Slider> enviromentTerrainSize;
  Ref<Slider> enviromentTerrainHeight;
  Ref<Slider> enviromentTerrainLevel;
  Ref<Slider> cloudCoverageSlider;
  Ref<Slider> cloudSoftnessSlider;
  Ref<Object> weatherButton;
  Ref<Object> weatherPanel;
  // Each button's name is a condition's name, "_" allowed.
  std::vector<Ref<Button>> weatherListButton;
  std::vector<Ref<Button>> terrainConditionListButton;

  // ---- the shell ----
  // Switches to the named mode, or back to none when it is the current one; a text that
  // names no mode is ignored.
  void SelectEditMode(std::string_view mode);
  void ToggleObjectPanel();
  void ToggleTexturePanel();
  void ToggleNoHud();
  void ToggleExit();
  void ExitMap();
  // The camera's screen point of a world point; a point more than 45 degrees off the view
  // axis goes off screen to the left, at its height clamped to the screen.
  Vector3 WorldToScreenPoint(Vector3 point) const;
  // Rebuilds the map list cards from the editor maps folder.
  void GetMapList();

  // ---- object editing ----
  void ObjectSelect(Object& object, bool canCopy, bool canDelete, std::optional<std::string> command) override;
  // Ends the selection, recording an undo entry when the object was changed.
  void ObjectDeselect();
  void ToggleTransformMode();
  void ToggleTransformPrecision();
  // "x,y,z": the D-pad's direction while a button is held, zero when it is released.
  void TransformCommand(std::string_view direction);
  void TransformTwist(bool negative);
  void TransformReset();
  void ObjectDuplicate();
  void ObjectDelete();
  // Places an object from its template; `undo` true records no undo entry. Nothing, when
  // no template has the name's base.
  Object* SpawnObject(std::string_view name, Vector3 position, Vector3 eulerAngles, Vector3 scale, bool duplicate,
                      std::optional<std::string> command, bool undo);
  static std::string GetObjectDisplayName(std::string_view name);
  // A card's picture from its JPEG bytes; none when they hold no picture.
  static std::shared_ptr<Texture2D> CardPicture(std::span<const uint8_t> jpeg);

  // ---- undo ----
  void UndoMe();

  // ---- the terrain brush ----
  // In paint the colour picker opens or closes; in sculpt the brush mode steps on.
  void ToggleBrushMode();
  // "R", "G", "B" or "A" (black) from the colour picker, which closes whatever was chosen.
  void SelectBrushColor(std::string_view letter);
  // One sample of the brush at a texture coordinate of the terrain, in sculpt or paint; the
  // first of a stroke keeps the map it changes for undo.
  void BrushSample(Vector2 textureCoord);
  // The end of a stroke: what depends on the changed map is rebuilt.
  void BrushRelease();

  // ---- environment, weather and forest ----
  void ToggleEnviromentPanel();
  void ToggleWeatherPanel();
  // Bound to the end of a drag on the terrain sliders.
  void SliderUpdateTerrainSize();
  void SliderUpdateTerrainHeight();
  void SliderUpdateTerrainLevel();
  // Replaces the forest the tool planted last by a new one of the slider's density.
  void SliderUpdateForest();
  // Removes every "Tree_A" tree, planted or placed by hand.
  void DeleteForest();
  void SelectWeatherCondition(WeatherCondition condition);
  void SelectTerrainCondition(TerrainCondition condition);
  void OnTerrainUpdated() override;
  // Frames the play area with the editor camera.
  void CalculateDefaultCamera();

  // ---- the map tool ----
  // Creates a map under the typed name, made unique.
  void CreateMap();
  // Save, Load and Delete of the selected map ask first.
  void SaveMap();
  void LoadMap();
  void DeleteMap();
  // One run of "Create", "Save", "Load" or "Delete", spread over frames.
  Routine MapTool(std::string command);
  // The 300 x 200 picture of the editor camera's view that a map folder keeps.
  std::shared_ptr<Texture2D> CaptureThumbnail();

  // The selection as the controller's frame sees it: none once its object is gone.
  Object* SelectedObject() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Shell.
  void FindDialogParts();
  void PrepareBrushSliders();
  void BindConditionButtons();
  void HideLogicPanelsBut(const Ref<Object>& keep);
  // Editing clears the fog; free viewing shows the weather's own.
  void ApplyModeFog();
  void BuildObjectCards();
  void BuildTextureCards();
  void ApplyCardTexture(const std::shared_ptr<Texture2D>& texture);
  void KeepSelectionPanels();
  // Camera and map list.
  void FlyCamera();
  void CheckMapList();
  // Status text and markers.
  void WriteTransformStatus();
  void PlaceScreenMarkers();
  void PlaceTeamBaseMarkers();
  void PlaceSpawnSpotMarkers();
  void PlacePathPointMarkers();
  // Object interaction.
  // Where the press is: the first finger on a phone, the mouse elsewhere.
  static Vector3 PointerPosition();
  void ObjectInteraction();
  void PickAtPointer();
  void MoveSelection(Object& selected);
  void ObjectOutline(Object& object, bool on);
  void ResetTapCount() { tapCount = 0; }
  static void NeedCollider(Object& placed, std::string_view templateName);
  Transform& TransformTarget(Object& selected) const;
  void WriteDpadStatus(const Transform& target);
  void PlaceFromCard(const std::string& cardName);
  // Undo.
  void TrimUndoList();
  // Terrain brush.
  void TerrainEdit();
  void UpdateBrushStatus();
  void StartStroke();
  // Environment.
  void AttachEnvironmentHandlers();
  void SetTerrainHeightFromSize();
  // Map tool.
  Routine StartMapTool(std::string command);
  void CloseExitPanel();
  std::optional<std::string> UniqueMapName(std::string typed) const;
  Routine RemoveMapObjects(int perFrame);
  void ResetEnvironmentSliders();
  Routine CreateSteps(MapFolder folder);
  Routine SaveSteps(MapFolder folder);
  Routine LoadSteps(MapFolder folder);
  std::string MapData() const;
  void ApplyMapLine(const MapLine& line);
  Routine FinishMapTool();

  float speedOverTime = 0.f;
  Ref<Text> mapConfirmTitle;
  Ref<Button> mapConfirmYes;
  Ref<Button> mapConfirmNo;
  std::string mapConfirm;
  bool editedHeightMap = false;
  bool editedColorMap = false;
  Vector3 brushLastPos;
  bool isPainting = false;
  // The brush's weights for the block size they were made for.
  std::vector<float> brushMask;
  std::vector<Ref<Button>> mapListCache;
  bool mapListWired = false;
  Ref<Slider> textureScaleSlider;
  Ref<Slider> colorPickRedSlider;
  Ref<Slider> colorPickGreenSlider;
  Ref<Slider> colorPickBlueSlider;
  int tapCount = 0;
  float commandTimer = 0.f;
  Vector3 transformCommand;
  std::vector<Ref<Object>> forestCache;
};
