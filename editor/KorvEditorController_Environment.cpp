// The map's surroundings in logic mode: terrain size, height and level, the clouds, the
// weather and ground conditions, and the forest tool.
#include <algorithm>

#include "editor/EditorControls.h"
#include "editor/EditorRules.h"
#include "editor/KorvEditorController.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "world/AmbienceManager.h"
#include "world/MapManager.h"
#include "world/MapPicture.h"
#include "world/TerrainManager.h"

namespace {
using EditorControls::Show;
using EditorControls::Shown;

constexpr Color CHOSEN_CONDITION{0.5f, 0.5f, 0.5f, 0.5f};
constexpr Color OTHER_CONDITION{0.f, 0.f, 0.f, 0.3f};
// A tree's ray starts this far above its sample and may land this far to either side.
constexpr float FOREST_RAY_HEIGHT = 100.f;
constexpr int FOREST_SCATTER = 5;
constexpr int FOREST_TILT = 5;
constexpr float FOREST_LIFT = 0.25f;
constexpr float FOREST_SCALE = 1.5f;

void Label(const Ref<Slider>& slider, int decimals) {
  if (Slider* s = slider.get()) EditorControls::SetLabel(s->gameObject(), NumberText::Fixed(s->value(), decimals));
}

// A missing slider yields the caller's fallback, which lets OnTerrainUpdated keep the ground's
// present value.
float ValueOf(const Ref<Slider>& slider, float otherwise) { return slider ? slider->value() : otherwise; }

// The buttons of one list of conditions: the chosen one lit, the others dimmed.
void HighlightCondition(const std::vector<Ref<Button>>& buttons, const std::string& chosen) {
  for (const Ref<Button>& button : buttons) {
    if (!button) continue;
    // Underscores are stripped from the button's name only, so a button "A_B" lights for a
    // condition named "AB".
    const Color colour = StringUtil::Replace(button->name(), "_", "") == chosen ? CHOSEN_CONDITION : OTHER_CONDITION;
    button->colors.normalColor = colour;
    button->colors.selectedColor = colour;
  }
}

// Takes the placed object out of the map's list and destroys it.
void RemovePlaced(MapManager* map, Object& object) {
  // The entry goes before the object is destroyed, so the list keeps no reference to a dead tree.
  if (map) std::erase_if(map->spawnedObjects, [&object](const Ref<Object>& entry) { return entry.get() == &object; });
  Object::Destroy(&object);
}
}  // namespace

void KorvEditorController::ToggleEnviromentPanel() {
  const bool open = !Shown(logicEnviromentPanel);
  HideLogicPanelsBut(logicEnviromentPanel);
  Show(logicEnviromentPanel, open);
  // The panel's first opening is told by its size slider, which is held still until then.
  if (Slider* size = enviromentTerrainSize.get(); size && !size->interactable) {
    // The flag doubles as the mark that handlers are attached; without it each opening would add
    // another set and every change would run them repeatedly.
    size->interactable = true;
    AttachEnvironmentHandlers();
  }
}

void KorvEditorController::ToggleWeatherPanel() {
  const bool open = !Shown(weatherPanel);
  HideLogicPanelsBut(weatherPanel);
  Show(weatherPanel, open);
}

void KorvEditorController::AttachEnvironmentHandlers() {
  if (Slider* size = enviromentTerrainSize.get()) size->onValueChanged.AddListener([this](float) {
      SetTerrainHeightFromSize();
    });
  // The lambda captures the address of the controller's own Ref member, not the temporary list's
  // storage, so it stays usable after this method returns and finds the slider afresh on each
  // change.
  for (const Ref<Slider>* terrain : {&enviromentTerrainHeight, &enviromentTerrainLevel})
    if (Slider* slider = terrain->get()) slider->onValueChanged.AddListener([this, terrain](float) {
        Label(*terrain, 0);
        OnTerrainUpdated();
      });
  for (const auto& [slider, global] : {std::pair{&cloudCoverageSlider, "_CloudCoverageGlobal"},
                                       std::pair{&cloudSoftnessSlider, "_CloudSoftnessGlobal"}})
    if (Slider* cloud = slider->get()) cloud->onValueChanged.AddListener([slider, global](float value) {
        Label(*slider, 2);
        Shader::SetGlobalFloat(global, value);
      });
  // Planting waits for its button.
  if (Slider* forest = forestSider.get()) forest->onValueChanged.AddListener([this](float) { Label(forestSider, 0); });
}

// A wider map is made taller with it.
void KorvEditorController::SetTerrainHeightFromSize() {
  Label(enviromentTerrainSize, 0);
  // A size of 30 asks for a height of 300. The label and the ground are refreshed explicitly
  // below, so neither depends on the height slider's own listener.
  if (Slider* height = enviromentTerrainHeight.get()) height->SetValue(ValueOf(enviromentTerrainSize, 0.f) * 10.f);
  Label(enviromentTerrainHeight, 0);
  OnTerrainUpdated();
}

void KorvEditorController::SliderUpdateTerrainSize() {
  SetTerrainHeightFromSize();
  // Reframing resets the view, so it waits for the end of the drag; the slider's listener resizes
  // the ground alone.
  CalculateDefaultCamera();
}

void KorvEditorController::SliderUpdateTerrainHeight() {
  Label(enviromentTerrainHeight, 0);
  OnTerrainUpdated();
}

void KorvEditorController::SliderUpdateTerrainLevel() {
  Label(enviromentTerrainLevel, 0);
  OnTerrainUpdated();
}

void KorvEditorController::OnTerrainUpdated() {
  TerrainManager* terrain = TerrainManager::Instance;
  if (!terrain) return;
  Transform& ground = terrain->TerrainTransform();
  const float size = ValueOf(enviromentTerrainSize, ground.localScale().x);
  ground.SetPosition(Vector3(0.f, ValueOf(enviromentTerrainLevel, ground.position().y), 0.f));
  // One size serves both x and z, so the ground stays square.
  ground.SetLocalScale(Vector3(size, ValueOf(enviromentTerrainHeight, ground.localScale().y), size));
  // Comes after the move and rescale, so the poles are adjusted to the new ground.
  if (MapManager* map = MapManager::Instance) map->AdjustFlagPoles();
}

void KorvEditorController::CalculateDefaultCamera() {
  if (MapManager* map = MapManager::Instance) map->AdjustSceneCamera(cam.get());
  if (const Camera* camera = cam.get()) {
    const Vector3 angles = camera->transform().eulerAngles();
    // camRot keeps yaw in x and pitch in y, the reverse of the Euler angles: pitch 40 and yaw 90
    // are stored as (90, 40). FlyCamera rebuilds the rotation from camRot, so without this step
    // the camera would turn back to its old view.
    camRot = Vector2(angles.y, angles.x);
  }
  ApplyModeFog();
}

void KorvEditorController::SelectWeatherCondition(WeatherCondition condition) {
  if (AmbienceManager* ambience = AmbienceManager::Instance) ambience->weatherCondition = condition;
  // The buttons are lit even when no AmbienceManager exists to take the condition.
  HighlightCondition(weatherListButton, EnumName(condition));
}

void KorvEditorController::SelectTerrainCondition(TerrainCondition condition) {
  if (AmbienceManager* ambience = AmbienceManager::Instance) ambience->terrainCondition = condition;
  HighlightCondition(terrainConditionListButton, EnumName(condition));
}

void KorvEditorController::SliderUpdateForest() {
  MapManager* map = MapManager::Instance;
  // The old forest goes before any check below, so a density of 0 simply clears it.
  for (const Ref<Object>& tree : forestCache)
    if (Object* object = tree.get()) RemovePlaced(map, *object);
  forestCache.clear();

  const TerrainManager* terrain = TerrainManager::Instance;
  const float density = ValueOf(forestSider, 0.f);
  if (!terrain || terrain->terrainLowPointClouds.empty() || !(density > 0.f)) return;
  const int draws = EditorRules::ForestDraws(density);
  // Copied: each planted tree changes what the scene holds, never the samples it came from.
  const std::vector<TerrainManager::TerrainPointCloud> samples = terrain->terrainLowPointClouds;
  for (const TerrainManager::TerrainPointCloud& sample : samples) {
    if (!MapPicture::GrowsForest(sample.color)) continue;
    // With one draw the random test is skipped and the sample goes on. A density of 3 makes 7
    // draws, so about one in seven passes.
    if (draws > 1 && Random::Range(0, draws) != 0) continue;
    const int dx = Random::Range(-FOREST_SCATTER, FOREST_SCATTER), dz = Random::Range(-FOREST_SCATTER, FOREST_SCATTER);
    RaycastHit hit;
    const Vector3 start = sample.pos + Vector3(static_cast<float>(dx), FOREST_RAY_HEIGHT, static_cast<float>(dz));
    // The ray sees the terrain layer alone, so objects on other layers cannot catch it. A
    // scattered start past the terrain's edge hits nothing and drops the sample.
    if (!Physics::Raycast(start, Vector3::down, hit, Mathf::Infinity, 1u << Physics::TerrainLayer)) continue;
    const Vector3 tilt(static_cast<float>(Random::Range(-FOREST_TILT, FOREST_TILT)),
                       static_cast<float>(Random::Range(0, 360)),
                       static_cast<float>(Random::Range(-FOREST_TILT, FOREST_TILT)));
    // Greener samples grow larger trees: a green of 0.6 gives a scale of 0.9.
    const float scale = FOREST_SCALE * sample.color.g;
    SpawnObject(FOREST, hit.point + Vector3::up * FOREST_LIFT, tilt, Vector3(scale, scale, scale), false, std::nullopt,
                false);
  }
}

void KorvEditorController::DeleteForest() {
  MapManager* map = MapManager::Instance;
  // Trees are gathered first and removed afterwards, because RemovePlaced erases from
  // spawnedObjects and would invalidate this loop. The match is a substring test, so longer names
  // containing the template's name count too.
  if (map)
    for (const Ref<Object>& placed : map->spawnedObjects)
      if (placed && placed->name.find(FOREST_TREE) != std::string::npos) forestCache.push_back(placed);
  // A planted tree can already be in forestCache and be gathered a second time; the destroyed
  // check keeps it from being removed twice.
  for (const Ref<Object>& tree : forestCache)
    if (Object* object = tree.get(); object && !object->destroyed()) RemovePlaced(map, *object);
  forestCache.clear();
}
