// The map tool: the editor's one way in and out of the map folders. Create makes a new map
// under the typed name, Save writes the scene into the selected map's folder, Load replaces
// the scene with the selected map and Delete removes its folder; each run spreads its work
// over frames behind the loading overlay and ends with an empty undo list and a new listing.
#include <algorithm>

#include "editor/EditorAnalyzer.h"
#include "editor/EditorControls.h"
#include "editor/KorvEditorController.h"
#include "editor/MapThumbnail.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/RenderTexture.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "match/LoadingUI.h"
#include "world/AmbienceManager.h"
#include "world/MapFolder.h"
#include "world/MapManager.h"
#include "world/MapText.h"
#include "world/TerrainManager.h"

namespace {
using EditorControls::Show;
using EditorControls::Shown;

// Used before and between the heavy steps of Create, Save and Load. Picture work holds up the
// frame it runs in, so these pauses let the overlay and the rest of the scene go on in between.
constexpr float HEAVY_STEP_PAUSE = 0.5f;
constexpr int CREATE_REMOVALS_PER_FRAME = 10;
constexpr int LOAD_REMOVALS_PER_FRAME = 30;
constexpr int LINES_PER_FRAME = 20;
// A new map's environment.
constexpr float NEW_TERRAIN_SIZE = 3.f;
constexpr float NEW_TERRAIN_HEIGHT = 30.f;
constexpr float NEW_TERRAIN_LEVEL = -2.f;
constexpr float NEW_CLOUD_AMOUNT = 0.45f;
constexpr float NEW_CLOUD_FEATHER = 0.75f;

// Without a loading overlay in the scene the map tool still does its work; it merely shows no
// progress.
void Overlay(std::string_view status, float current, float max) {
  if (LoadingUI* overlay = LoadingUI::Instance) overlay->Loading(status, current, max);
}

// The label is written from the slider's own value after the set, not from the argument, so that
// both agree even if the slider does not take the value as given. A missing slider is skipped.
void SetSlider(const Ref<Slider>& slider, float value, int decimals) {
  Slider* s = slider.get();
  if (!s) return;
  s->SetValue(value);
  EditorControls::SetLabel(s->gameObject(), NumberText::Fixed(s->value(), decimals));
}

// The shader global follows the slider's resulting value, so the clouds drawn and the value that
// MapData later saves are the same. With no slider the global keeps its old value.
void SetCloudSlider(const Ref<Slider>& slider, float value, const char* global) {
  SetSlider(slider, value, 2);
  if (slider) Shader::SetGlobalFloat(global, slider->value());
}

// A missing slider reads as 0, and MapData writes that 0 into the saved map.
float ValueOf(const Ref<Slider>& slider) { return slider ? slider->value() : 0.f; }

// Switches the whole root object off or on, not just the canvas group, so nothing else under that
// root is drawn either.
void ShowRoot(const Ref<CanvasGroup>& canvas, bool shown) {
  if (canvas) canvas->transform().root().gameObject().SetActive(shown);
}

// A null picture writes nothing, so whatever the folder already holds under that name stays.
void WritePicture(const MapFolder& folder, MapFolder::File file, const std::shared_ptr<Texture2D>& picture,
                  int quality) {
  if (picture) folder.Write(file, ImageCodec::EncodeToJPG(*picture, quality));
}

// A picture of the folder into one of the terrain's maps; a missing file leaves the map as
// it is, and so does one that holds no picture, with a warning.
void LoadPicture(const MapFolder& folder, MapFolder::File file, const std::shared_ptr<Texture2D>& map) {
  TerrainManager* terrain = TerrainManager::Instance;
  // All of these are quiet exits: a scene without terrain, a map that was not made yet or a folder
  // without the file is no reason for a warning.
  if (!terrain || !map || !folder.Has(file)) return;
  const std::optional<std::vector<uint8_t>> jpeg = folder.Read(file);
  // The test for a failed read has to come first, because the second half takes the bytes out of
  // the optional.
  if (!jpeg || !terrain->LoadMapPicture(*map, *jpeg, MapFolder::FileName(file)))
    Log::Warning("[KorvEditor] " + folder.FilePath(file).string() + " holds no picture; the terrain keeps its own");
}
}  // namespace

// Leaves the confirm panel alone, so with that panel closed MapTool skips the question and starts
// at once. Nothing is overwritten, as UniqueMapName picks a free name.
void KorvEditorController::CreateMap() { StartRoutine(StartMapTool("Create")); }

void KorvEditorController::SaveMap() {
  // The open panel is what makes MapTool stop and ask, so it has to be shown before the routine
  // starts. Started first, the routine could pass its test of the panel without asking. Load and
  // Delete depend on the same order.
  Show(mapConfirmPanel, true);
  StartRoutine(StartMapTool("Save"));
}

void KorvEditorController::LoadMap() {
  Show(mapConfirmPanel, true);
  StartRoutine(StartMapTool("Load"));
}

void KorvEditorController::DeleteMap() {
  Show(mapConfirmPanel, true);
  StartRoutine(StartMapTool("Delete"));
}

Routine KorvEditorController::StartMapTool(std::string command) {
  // A run answered with "no" returns with that word still stored. Without this clearing, the next
  // run would find an answer waiting and close its question unread.
  mapConfirm.clear();
  co_await MapTool(std::move(command));
}

// Runs in fixed stages: refuse while the overlay is up, wait for the answer, settle the folder,
// run the command's steps, then finish. The command is taken by value because the routine outlives
// the call that started it, and a reference would dangle after the first pause.
Routine KorvEditorController::MapTool(std::string command) {
  // The overlay doubles as the busy sign: it goes up before the first step and comes down at the
  // end of FinishMapTool, so a second command is dropped while one is at work.
  if (LoadingUI::Instance && LoadingUI::Instance->IsShowing()) co_return;
  if (Shown(mapConfirmPanel)) {
    // The title asks for "Override" when saving and otherwise uses the command word itself. Saving
    // a map called Dune asks "Override Dune map?", with the name in yellow.
    if (Text* title = mapConfirmTitle.get(); title && command != "Create")
      title->text = (command == "Save" ? "Override" : command) + " <color=yellow>" + mapName + "</color> map?";
    while (mapConfirm.empty()) co_await NextFrame();
    Show(mapConfirmPanel, false);
    // Leaves before the overlay goes up and before anything in the scene or the folder has
    // changed.
    if (mapConfirm == "no") co_return;
    mapConfirm.clear();
  }
  // Both ways through this call end in SelectEditMode("none"), so the steps begin outside the
  // logic mode. The next Update then drops the selection through ObjectInteraction, before its
  // object is gone for good.
  CloseExitPanel();
  Overlay("Loading..", 1.f, 1.f);

  if (command == "Create") {
    InputField* input = mapNameInput.get();
    // A missing input counts as an empty name, and an empty name ends the run without a warning.
    const std::string typed = input ? input->text() : std::string();
    if (typed.empty()) {
      // Each early exit from here on has to hand the overlay an empty status first. Otherwise it
      // would stay up, and the test at the top would refuse the commands that follow.
      Overlay("", 0.f, 0.f);
      co_return;
    }
    const std::optional<std::string> unique = UniqueMapName(typed);
    if (!unique) {
      Log::Warning("[KorvEditor] \"" + typed + "\" cannot name a map: no dots or blanks at its end, no separators");
      Overlay("", 0.f, 0.f);
      co_return;
    }
    // From here on Create goes the same way as the other commands: the folder below is looked up
    // from mapName whichever command is running.
    mapName = *unique;
  }
  // Only a folder that lies inside the maps folder is ever written or deleted.
  const std::optional<MapFolder> folder = MapFolder::Named(mapName);
  if (!folder) {
    Log::Warning("[KorvEditor] \"" + mapName + "\" is no map folder of the maps folder; nothing is done");
    Overlay("", 0.f, 1.f);
    co_return;
  }
  if (command == "Create") {
    co_await CreateSteps(*folder);
  } else if (command == "Save") {
    co_await SaveSteps(*folder);
  } else if (command == "Load") {
    co_await LoadSteps(*folder);
  } else if (command == "Delete") {
    Overlay("Deleting..", 1.f, 1.f);
    // A folder that is already gone is not an error; the run still goes on to refresh the listing.
    if (folder->Exists()) folder->Remove();
  } else {
    Overlay("", 0.f, 1.f);
    co_return;
  }
  // Reached by the four known commands alone. The exits above skip it, so a refused run keeps the
  // undo list and the marks of edited pictures.
  co_await FinishMapTool();
}

// ToggleExit already selects the "none" mode itself, so the mode is set directly only when the
// exit panel is closed.
void KorvEditorController::CloseExitPanel() {
  if (Shown(exitPanel))
    ToggleExit();
  else
    SelectEditMode("none");
}

// The typed name, with "_" added while the maps folder holds something of that name; none
// when the result cannot name a new map. The input shows what was added.
std::optional<std::string> KorvEditorController::UniqueMapName(std::string typed) const {
  if (!MapFolder::IsNewMapName(typed)) return std::nullopt;
  // With "Dune" and "Dune_" both taken, the loop tries each in turn and stops at "Dune__".
  while (MapFolder::IsTaken(typed)) {
    typed += "_";
    // The longer name has to pass the rules again. This also ends the loop if the added characters
    // ever make the name one that is not allowed.
    if (!MapFolder::IsNewMapName(typed)) return std::nullopt;
  }
  // Set without notice, so that the correction does not run the input's change listeners as if the
  // user had typed it.
  if (InputField* input = mapNameInput.get()) input->SetTextWithoutNotify(typed);
  return typed;
}

// Destroys the placed objects a few per frame. perFrame must be above zero, as it divides the
// index. With 25 objects and perFrame 10 the pauses fall after indexes 0, 10 and 20, so the frames
// remove 1, 10, 10 and 4 objects.
Routine KorvEditorController::RemoveMapObjects(int perFrame) {
  if (EditorAnalyzer* analyzer = EditorAnalyzer::Instance) analyzer->ClearCards();
  // Emptied before the first pause, because Update goes on placing markers meanwhile and
  // PlacePathPointMarkers walks this list.
  if (MapManager* map = MapManager::Instance) map->entitiesPath.clear();
  // Works on a copy, since the loop pauses between frames and the manager's own list could change
  // under it. An object that has gone in the meantime reads as null and is skipped.
  const std::vector<Ref<Object>> placed = MapManager::Instance ? MapManager::Instance->spawnedObjects
                                                               : std::vector<Ref<Object>>();
  const float last = static_cast<float>(placed.size()) - 1.f;
  for (size_t objAmount = 0; objAmount < placed.size(); ++objAmount) {
    if (Object* object = placed[objAmount].get()) Object::Destroy(object);
    Overlay("removing objects..", static_cast<float>(objAmount), last);
    if (objAmount % perFrame == 0) co_await NextFrame();
  }
  // The manager is looked up again after the pauses instead of keeping a pointer across them. The
  // list and the id counter are reset together once all removals are done.
  if (MapManager* map = MapManager::Instance) {
    map->spawnedObjects.clear();
    map->spawnedId = 0;
  }
}

// The sliders are more than a display: MapData reads the environment back from them, so a new
// map's values have to be put here to be saved later.
void KorvEditorController::ResetEnvironmentSliders() {
  SetSlider(enviromentTerrainSize, NEW_TERRAIN_SIZE, 0);
  SetSlider(enviromentTerrainHeight, NEW_TERRAIN_HEIGHT, 0);
  SetSlider(enviromentTerrainLevel, NEW_TERRAIN_LEVEL, 0);
  SetCloudSlider(cloudCoverageSlider, NEW_CLOUD_AMOUNT, "_CloudCoverageGlobal");
  SetCloudSlider(cloudSoftnessSlider, NEW_CLOUD_FEATHER, "_CloudSoftnessGlobal");
}

// Clears the old scene first, then resets flags and sliders, makes new ground and only then takes
// the picture, so the thumbnail shows the new map. The folder is held by value to last through the
// pauses.
Routine KorvEditorController::CreateSteps(MapFolder folder) {
  co_await RemoveMapObjects(CREATE_REMOVALS_PER_FRAME);
  if (MapManager* map = MapManager::Instance)
    for (size_t i = 0; i < map->flags.size() && i < map->flagsDefaultPos.size() && i < map->flagsDefaultRot.size(); ++i)
      if (Object* flag = map->flags[i].flagTransform.get())
        flag->transform().SetPositionAndRotation(map->flagsDefaultPos[i], Quaternion::Euler(map->flagsDefaultRot[i]));
  // The weather, the ground and the team bases stay as they are.
  ResetEnvironmentSliders();
  Overlay("Creating new..", 1.f, 1.f);
  // Gives the overlay time to show its new text before the terrain work below holds up the frame.
  co_await Wait(HEAVY_STEP_PAUSE);

  TerrainManager* terrain = TerrainManager::Instance;
  if (terrain) {
    // New pictures first, then the shape, the same order in which LoadSteps loads the pictures
    // before it calls CreateShape.
    terrain->NewMapPictures();
    terrain->CreateShape();
  }
  WritePicture(folder, MapFolder::File::thumbnail, CaptureThumbnail(), MapFolder::THUMBNAIL_QUALITY);
  if (terrain) {
    WritePicture(folder, MapFolder::File::heightMap, terrain->terrainHeightMap, MapFolder::PICTURE_QUALITY);
    WritePicture(folder, MapFolder::File::colorMap, terrain->terrainColorMap, MapFolder::PICTURE_QUALITY);
  }
  // The text starts out empty; the first Save puts the lines of MapData into it.
  folder.WriteMapText("");
  if (InputField* input = mapNameInput.get()) {
    // The input's parent is the box around it, so hiding the parent closes the whole name prompt.
    // The text is cleared as well, so the next prompt starts blank.
    if (Transform* box = input->transform().parent()) box->gameObject().SetActive(false);
    input->SetTextWithoutNotify("");
  }
}

// Takes the scene's text first and writes it last. The steps in between spread over several
// frames, and the file holds the scene as it was when saving began.
Routine KorvEditorController::SaveSteps(MapFolder folder) {
  Overlay("Saving..", 1.f, 1.f);
  const std::string mapData = MapData();

  Overlay("Creating thumbnail..", 0.1f, 1.f);
  ShowRoot(editorCanvas, false);
  ShowRoot(screenCanvas, false);
  // The canvases are hidden for the picture alone. Waiting for the end of the frame lets the
  // hiding take effect before the camera is read, and the second wait keeps them off until that
  // frame is over.
  co_await EndOfFrame();
  const std::shared_ptr<Texture2D> screenShot = CaptureThumbnail();
  co_await EndOfFrame();
  ShowRoot(editorCanvas, true);
  ShowRoot(screenCanvas, true);
  WritePicture(folder, MapFolder::File::thumbnail, screenShot, MapFolder::THUMBNAIL_QUALITY);

  // Pictures that no stroke has changed since the last map operation stay as the folder has them.
  if (editedHeightMap) {
    co_await Wait(HEAVY_STEP_PAUSE);
    Overlay("Saving heightmap..", 0.3f, 1.f);
    if (TerrainManager* terrain = TerrainManager::Instance)
      WritePicture(folder, MapFolder::File::heightMap, terrain->terrainHeightMap, MapFolder::PICTURE_QUALITY);
  }
  if (editedColorMap) {
    co_await Wait(HEAVY_STEP_PAUSE);
    Overlay("Saving colormap..", 0.6f, 1.f);
    if (TerrainManager* terrain = TerrainManager::Instance)
      WritePicture(folder, MapFolder::File::colorMap, terrain->terrainColorMap, MapFolder::PICTURE_QUALITY);
  }
  co_await Wait(HEAVY_STEP_PAUSE);
  Overlay("Saving map..", 1.f, 1.f);
  folder.WriteMapText(mapData);
}

// The scene as "Map.txt" holds it: the environment, the conditions, the flags, the team bases
// and every placed object that still exists.
std::string KorvEditorController::MapData() const {
  // Fields that are not filled in below keep the document's defaults, which is what happens to the
  // two conditions without an ambience manager and to the lists without a map manager.
  MapDocument document;
  document.terrainSize = ValueOf(enviromentTerrainSize);
  document.terrainHeight = ValueOf(enviromentTerrainHeight);
  document.terrainLevel = ValueOf(enviromentTerrainLevel);
  document.cloudAmount = ValueOf(cloudCoverageSlider);
  document.cloudFeather = ValueOf(cloudSoftnessSlider);
  if (const AmbienceManager* ambience = AmbienceManager::Instance) {
    document.weatherCondition = ambience->weatherCondition;
    document.terrainCondition = ambience->terrainCondition;
  }
  const MapManager* map = MapManager::Instance;
  if (!map) return MapText::Write(document);
  for (const MapManager::Flag& flag : map->flags)
    if (const Object* object = flag.flagTransform.get())
      document.flags.push_back({object->name, object->transform().position(), object->transform().eulerAngles()});
  for (const Ref<Transform>& base : map->spawnPoints)
    if (const Transform* pose = base.get())
      document.teamBases.push_back({pose->name(), pose->position(), pose->eulerAngles(), pose->localScale()});
  // The bar counts from 0 to size minus one, so five objects run from 0 of 4 to 4 of 4 and the
  // last one fills it. An empty list never enters the loop.
  const float last = static_cast<float>(map->spawnedObjects.size()) - 1.f;
  for (size_t i = 0; i < map->spawnedObjects.size(); ++i) {
    Overlay("Saving objects..", static_cast<float>(i), last);
    const Object* object = map->spawnedObjects[i].get();
    if (!object) continue;
    const Transform& pose = object->transform();
    // Only objects whose name passes HasCmd carry a command; for the others it is left unset.
    // ApplyMapLine hands the same command back to SpawnObject on loading.
    document.objects.push_back({object->name, pose.position(), pose.eulerAngles(), pose.localScale(),
                                HasCmd(object->name) ? GetObjectCmd(*object) : std::nullopt});
  }
  return MapText::Write(document);
}

// Order matters here: old objects go first, then both pictures are loaded and the shape is built
// once from them. The text lines come last, so that their terrain values and objects meet the new
// ground.
Routine KorvEditorController::LoadSteps(MapFolder folder) {
  co_await RemoveMapObjects(LOAD_REMOVALS_PER_FRAME);
  co_await Wait(HEAVY_STEP_PAUSE);
  Overlay("Loading colormap..", 1.f, 1.f);
  if (TerrainManager* terrain = TerrainManager::Instance)
    LoadPicture(folder, MapFolder::File::colorMap, terrain->terrainColorMap);
  Overlay("Loading heightmap..", 0.5f, 1.f);
  if (TerrainManager* terrain = TerrainManager::Instance) {
    LoadPicture(folder, MapFolder::File::heightMap, terrain->terrainHeightMap);
    terrain->CreateShape();
  }
  co_await Wait(HEAVY_STEP_PAUSE);

  // A folder without a map text still gets its pictures, the camera and the analyzer run; just the
  // lines are skipped.
  if (const std::optional<std::string> text = folder.ReadMapText()) {
    const std::vector<std::string> lines = MapText::Lines(*text);
    const float count = static_cast<float>(lines.size());
    for (size_t objAmount = 0; objAmount < lines.size(); ++objAmount) {
      // A line that does not parse has been logged by the reader; the others still apply.
      if (const std::optional<MapLine> line = MapText::Classify(lines[objAmount])) ApplyMapLine(*line);
      Overlay("Loading objects..", static_cast<float>(objAmount), count);
      if (objAmount % LINES_PER_FRAME == 0) co_await NextFrame();
    }
  }
  // Worked out again after all lines, although ApplyMapLine does so for terrain lines, because a
  // map need not have one and the ground has changed anyway.
  CalculateDefaultCamera();
  if (EditorAnalyzer* analyzer = EditorAnalyzer::Instance) analyzer->TriggerAnalyzer();
}

// Applies whatever parts the line holds, each on its own, and leaves the rest of the scene
// untouched. Environment parts come before the manager test, so they take effect even in a scene
// without a map manager.
void KorvEditorController::ApplyMapLine(const MapLine& line) {
  if (line.terrain) {
    if (line.terrainSize) SetSlider(enviromentTerrainSize, *line.terrainSize, 0);
    if (line.terrainHeight) SetSlider(enviromentTerrainHeight, *line.terrainHeight, 0);
    if (line.terrainLevel) SetSlider(enviromentTerrainLevel, *line.terrainLevel, 0);
    // Called once after the sliders are set, so the terrain is not updated with one new value
    // beside two old ones.
    OnTerrainUpdated();
    CalculateDefaultCamera();
  }
  if (line.cloudAmount) SetCloudSlider(cloudCoverageSlider, *line.cloudAmount, "_CloudCoverageGlobal");
  if (line.cloudFeather) SetCloudSlider(cloudSoftnessSlider, *line.cloudFeather, "_CloudSoftnessGlobal");
  if (line.weatherCondition) SelectWeatherCondition(*line.weatherCondition);
  if (line.terrainCondition) SelectTerrainCondition(*line.terrainCondition);
  MapManager* map = MapManager::Instance;
  if (!map) return;
  if (line.teamBase)
    for (const Ref<Transform>& base : map->spawnPoints)
      if (Transform* pose = base.get(); pose && line.NamesTeamBase(pose->name())) {
        // Bases and flags are parts of the scene and are never spawned: a line finds its base by
        // name and moves it. A name that matches none has no effect.
        pose->SetPositionAndRotation(line.teamBase->position, Quaternion::Euler(line.teamBase->rotation));
        pose->SetLocalScale(line.teamBase->scale);
      }
  if (line.flag)
    for (const MapManager::Flag& flag : map->flags)
      if (Object* object = flag.flagTransform.get(); object && line.NamesFlag(object->name))
        object->transform().SetPositionAndRotation(line.flag->position, Quaternion::Euler(line.flag->rotation));
  if (line.object)
    SpawnObject(line.object->name, line.object->position, line.object->rotation, line.object->scale, false,
                line.object->command, false);
}

Routine KorvEditorController::FinishMapTool() {
  // Each entry owns its snapshot, which goes with it.
  undoList.clear();
  // SaveSteps skips a picture while its mark is false, so a later Save writes just the maps that
  // were edited after this point.
  editedHeightMap = false;
  editedColorMap = false;
  co_await NextFrame();
  GetMapList();
  // Comes last on purpose: while the overlay is up MapTool refuses new commands, so none can start
  // before the listing is fresh.
  Overlay("", 0.f, 1.f);
}

// Renders the editor camera into a small off-screen target and copies the pixels out. If nothing
// was drawn it falls back to a view built from the terrain's maps, and without those to the plain
// picture. The result is never null.
std::shared_ptr<Texture2D> KorvEditorController::CaptureThumbnail() {
  auto screenShot = std::make_shared<Texture2D>(MapThumbnail::WIDTH, MapThumbnail::HEIGHT, TextureFormat::RGB24, false);
  if (Camera* camera = cam.get()) {
    auto target = std::make_shared<RenderTexture>(MapThumbnail::WIDTH, MapThumbnail::HEIGHT, 24);
    camera->targetTexture = target;
    camera->Render();
    // ReadPixels copies from the active render target, so the target must be made active before
    // the call.
    RenderTexture::active = target.get();
    screenShot->ReadPixels(0, 0, MapThumbnail::WIDTH, MapThumbnail::HEIGHT, 0, 0);
    // Both have to be undone: otherwise the camera would go on drawing into the small target
    // instead of the screen, and later reads would come from it too.
    camera->targetTexture = nullptr;
    RenderTexture::active = nullptr;
    screenShot->Apply();
    if (target->drawn()) return screenShot;
  }
  // Nothing draws here: the map from above will do.
  const TerrainManager* terrain = TerrainManager::Instance;
  if (!terrain || !terrain->terrainHeightMap || !terrain->terrainColorMap) return screenShot;
  return MapThumbnail::TopDown(*terrain->terrainHeightMap, *terrain->terrainColorMap,
                               MapThumbnail::GroundColorsOf(terrain->terrainMaterial.get()));
}
