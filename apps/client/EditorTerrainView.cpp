#include "apps/client/EditorTerrainView.h"

#include "content/GameLaunch.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "frontend/MenuControl.h"
#include "match/LoadingUI.h"
#include "world/TerrainManager.h"

namespace {
thread_local bool terrainDone = false;

using BrushMode = KorvEditorController::BrushMode;

// One stroke: the brush's setting and the texture coordinates it passes, from `from` to `to`.
struct Stroke {
  bool sculpt;
  BrushMode mode;
  const char* color;
  int size;
  float intensity;
  Vector2 from;
  Vector2 to;
  int samples;
};

// Texture coordinates: u runs from the map's +x edge, v from its +z edge.
constexpr Stroke STROKES[] = {
    // A ridge across the north, a lone hill in the south-east and a knoll beside it.
    {true, BrushMode::add, "", 64, 0.5f, {0.26f, 0.34f}, {0.74f, 0.40f}, 16},
    {true, BrushMode::add, "", 40, 0.6f, {0.34f, 0.36f}, {0.64f, 0.38f}, 10},
    {true, BrushMode::add, "", 56, 0.7f, {0.34f, 0.62f}, {0.38f, 0.66f}, 6},
    {true, BrushMode::add, "", 24, 0.8f, {0.46f, 0.70f}, {0.47f, 0.71f}, 3},
    // A valley cut down to the sea floor in the south-west, its banks smoothed.
    {true, BrushMode::subtract, "", 40, 1.f, {0.58f, 0.56f}, {0.70f, 0.70f}, 8},
    {true, BrushMode::smooth, "", 64, 0.6f, {0.56f, 0.54f}, {0.72f, 0.72f}, 6},
    // Fields all over, mud in the valley and a road through the middle.
    {false, BrushMode::add, "G", 64, 1.f, {0.18f, 0.20f}, {0.82f, 0.20f}, 24},
    {false, BrushMode::add, "G", 64, 1.f, {0.18f, 0.32f}, {0.82f, 0.32f}, 24},
    {false, BrushMode::add, "G", 64, 1.f, {0.18f, 0.44f}, {0.82f, 0.44f}, 24},
    {false, BrushMode::add, "G", 64, 1.f, {0.18f, 0.56f}, {0.82f, 0.56f}, 24},
    {false, BrushMode::add, "G", 64, 1.f, {0.18f, 0.68f}, {0.82f, 0.68f}, 24},
    {false, BrushMode::add, "G", 64, 1.f, {0.18f, 0.80f}, {0.82f, 0.80f}, 24},
    {false, BrushMode::add, "R", 32, 1.f, {0.60f, 0.58f}, {0.68f, 0.68f}, 10},
    {false, BrushMode::add, "B", 6, 1.f, {0.12f, 0.52f}, {0.88f, 0.47f}, 120},
};

// The view over the valley toward the ridge.
constexpr Vector3 CAMERA_AT{-70.f, 62.f, -210.f};
constexpr Vector3 CAMERA_TOWARD{0.f, 8.f, 30.f};

class EditorTerrainDirector : public Component {
 public:
  std::string mapName;

  void Start() override { StartRoutine(Direct()); }

 private:
  static KorvEditorController* ReadyEditor() {
    KorvEditorController* editor = KorvEditorController::Current();
    const TerrainManager* terrain = TerrainManager::Instance;
    return editor && terrain && terrain->terrainMesh && !terrain->isBakingMeshCollision && LoadingUI::Instance
               ? editor
               : nullptr;
  }

  static bool Idle() { return !LoadingUI::Instance || !LoadingUI::Instance->IsShowing(); }

  Routine Direct() {
    co_await WaitUntil([] { return MenuControl::Instance != nullptr; });
    co_await NextFrame();
    MenuControl::Instance->LoadScene("Editor");
    co_await WaitUntil([] { return ReadyEditor() != nullptr; });
    co_await NextFrame();

    KorvEditorController* editor = ReadyEditor();
    editor->mapNameInput->SetText(mapName);
    editor->CreateMap();
    co_await NextFrame();
    co_await WaitUntil(Idle);
    for (const Stroke& stroke : STROKES) {
      editor = KorvEditorController::Current();
      if (!editor) co_return;
      const char* mode = stroke.sculpt ? "sculpt" : "paint";
      if (editor->editMode != (stroke.sculpt ? KorvEditor::EditMode::sculpt : KorvEditor::EditMode::paint))
        editor->SelectEditMode(mode);
      editor->brushMode = stroke.mode;
      editor->brushSize = stroke.size;
      editor->brushIntensity = stroke.intensity;
      editor->brushMaxHeight = 0.f;
      editor->SelectBrushColor(stroke.color);
      // A whole stroke a frame: a drawn frame costs far more than a sample.
      for (int i = 0; i < stroke.samples; ++i) {
        const float t = stroke.samples > 1 ? static_cast<float>(i) / static_cast<float>(stroke.samples - 1) : 0.f;
        editor->BrushSample(stroke.from + (stroke.to - stroke.from) * t);
      }
      editor->BrushRelease();
      co_await NextFrame();
    }

    editor = KorvEditorController::Current();
    if (!editor) co_return;
    const RoutineHandle save = editor->StartRoutine(editor->MapTool("Save"));
    auto saved = [save] { return !save.running(); };
    co_await WaitUntil(saved);
    editor = KorvEditorController::Current();
    if (!editor) co_return;
    editor->SelectEditMode("sculpt");
    Transform& view = editor->cam->transform();
    view.SetPosition(CAMERA_AT);
    view.LookAt(CAMERA_TOWARD);
    const Vector3 angles = view.eulerAngles();
    editor->camRot = Vector2(angles.y, angles.x);
    Log::Info("[hedgerow] sculpted, painted and saved " + mapName + " in the editor");
    terrainDone = true;
    Object::Destroy(&gameObject());
  }
};
}  // namespace

bool EditorTerrainView::Done() { return terrainDone; }

void EditorTerrainView::Start() const {
  terrainDone = false;
  Object* director = Object::Create("EditorTerrainView");
  Object::DontDestroyOnLoad(director);
  director->AddComponent<EditorTerrainDirector>()->mapName = mapName;
  GameLaunch{}.Start();
}
