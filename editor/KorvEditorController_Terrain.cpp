// The terrain brush of sculpt and paint: a square of the height or colour map under the
// pointer, sampled every 10 pixels of travel, one undo entry a stroke, the rebuilds on release.
#include "editor/EditorControls.h"
#include "editor/KorvEditorController.h"
#include "editor/TerrainBrush.h"
#include "engine/core/Application.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Ray.h"
#include "engine/image/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "world/TerrainDetailsManager.h"
#include "world/TerrainManager.h"

namespace {
// More than 10 pixels of pointer travel since the last sample.
constexpr float SAMPLE_TRAVEL_SQUARED = 100.f;
// The order is that of the picker panel's children: ToggleBrushMode puts texture i on child i.
constexpr const char* GROUND_TEXTURES[] = {"_MainTex1", "_MainTex2", "_MainTex3", "_MainTex4"};

void Label(Slider& slider, const std::string& text) { EditorControls::SetLabel(slider.gameObject(), text); }

// On a phone any finger on a control counts; elsewhere the mouse.
bool PointerOverControls() {
  // On a phone each current touch is tested by its finger id, so one finger resting on a control
  // blocks the brush even while another is on the terrain.
  const EventSystem& events = EventSystem::current();
  if (!Application::isMobilePlatform()) return events.IsPointerOverGameObject();
  for (const Touch& touch : Input::touches())
    if (events.IsPointerOverGameObject(touch.fingerId)) return true;
  return false;
}

// The point's texture coordinate on the terrain, from the grid: column / xSize, row / zSize.
Vector2 TextureCoordOf(const TerrainManager& terrain, Vector3 point) {
  // The grid is centred on the terrain's local origin and the coordinate runs against the local
  // axes. With xSize 200, local x 100 gives 0, local x 50 gives (100 - 50) / 200 = 0.25 and local
  // x -100 gives 1.
  const Vector3 local = terrain.TerrainTransform().InverseTransformPoint(point);
  const TerrainGrid& grid = terrain.grid;
  return Vector2((static_cast<float>(grid.xSize / 2) - local.x) / static_cast<float>(grid.xSize),
                 (static_cast<float>(grid.zSize / 2) - local.z) / static_cast<float>(grid.zSize));
}

// The copy is a separate texture, so later brush samples on the live map leave it as it was. It
// needs no Apply because undo reads it back through GetPixels32.
std::shared_ptr<Texture2D> Snapshot(const Texture2D& map, bool mipChain) {
  auto copy = std::make_shared<Texture2D>(map.width(), map.height(), TextureFormat::RGB24, mipChain);
  copy->SetPixels32(map.GetPixels32());
  return copy;
}
}  // namespace

// Call this once per set of sliders, since each call adds another listener. The listeners hold
// this controller and the raw slider pointer, so both must live as long as the sliders can report
// changes.
void KorvEditorController::PrepareBrushSliders() {
  brushMaxHeight = 0.f;
  if (Slider* slider = brushMaxHeightSlider.get()) {
    // Setting the value without notifying runs no listener, so the field above and the label below
    // are brought to zero by hand.
    slider->SetValueWithoutNotify(0.f);
    Label(*slider, "0.00");
    slider->onValueChanged.AddListener([this, slider](float value) {
      brushMaxHeight = TerrainBrush::SliderValue(value);
      Label(*slider, NumberText::Fixed(brushMaxHeight, 2));
    });
  }
  if (Slider* slider = brushSizeSlider.get())
    slider->onValueChanged.AddListener([this, slider](float value) {
      // The cast drops the fraction. BrushSample later replaces the size with what BlockSize makes
      // of it.
      brushSize = static_cast<int>(value);
      Label(*slider, NumberText::Fixed(value, 0));
    });
  if (Slider* slider = brushIntensitySlider.get())
    slider->onValueChanged.AddListener([this, slider](float value) {
      brushIntensity = TerrainBrush::SliderValue(value);
      Label(*slider, NumberText::Fixed(brushIntensity, 1));
    });
}

// Turns pointer input into brush samples. A press samples at once, a held button samples after
// enough travel, and a release with no sample due ends the stroke through BrushRelease.
void KorvEditorController::TerrainEdit() {
  if (PointerOverControls()) {
    // Leaving the stroke here means that the next sample on the terrain starts a new one, with its
    // own snapshot and undo entry.
    isPainting = false;
    return;
  }
  const Vector3 pointer = PointerPosition();
  // The squared distance saves a square root and must exceed the limit: a move of 6 by 8 pixels
  // gives exactly 100 and takes no sample, while 8 by 8 gives 128 and does.
  const bool sample = Input::GetMouseButtonDown(0) ||
                      (Input::GetMouseButton(0) && (pointer - brushLastPos).sqrMagnitude() > SAMPLE_TRAVEL_SQUARED);
  if (!sample) {
    if (Input::GetMouseButtonUp(0)) BrushRelease();
    return;
  }
  // Stored before the ray is cast, so a sample that misses the terrain also uses up the travel and
  // the next one needs a fresh stretch.
  brushLastPos = pointer;
  const Camera* camera = cam.get();
  const TerrainManager* terrain = TerrainManager::Instance;
  if (!camera || !terrain) return;
  const Ray ray = camera->ScreenPointToRay(pointer);
  RaycastHit hit;
  // The object's name decides what counts as terrain. When the ray reports some other object,
  // nothing is painted.
  if (!Physics::Raycast(ray.origin, ray.direction, hit) || !hit.collider ||
      hit.collider->gameObject().name != TERRAIN_OBJECT)
    return;
  BrushSample(TextureCoordOf(*terrain, hit.point));
}

// Copies a square of bs by bs pixels out of the map, lets TerrainBrush::Apply change the copy, and
// writes it back. Sculpting and painting share this path and differ in the map they use and in the
// mesh refresh at the end.
void KorvEditorController::BrushSample(Vector2 textureCoord) {
  const bool sculpt = editMode == EditMode::sculpt;
  TerrainManager* terrain = TerrainManager::Instance;
  if ((!sculpt && editMode != EditMode::paint) || !terrain) return;
  Texture2D* map = (sculpt ? terrain->terrainHeightMap : terrain->terrainColorMap).get();
  if (!map) return;
  // This must come before the first SetPixel, so that the snapshot holds the map as it was before
  // the stroke. The checks above also serve StartStroke, which uses the terrain and its map
  // without testing them.
  if (!isPainting) StartStroke();

  // The adjusted size is kept in the field, so later samples start from it.
  const int bs = TerrainBrush::BlockSize(brushSize);
  brushSize = bs;
  // The mask has one entry per pixel of the square, 64 for a size of 8, so its length is enough to
  // tell that the size has changed. Otherwise the mask is reused from sample to sample.
  if (brushMask.size() != static_cast<size_t>(bs) * bs) brushMask = TerrainBrush::Mask(bs);
  const TerrainBrush::Block block = TerrainBrush::BlockAt(textureCoord, bs, map->width(), map->height());
  // Pixels are gathered row by row, so column c of row r lands at index r * bs + c; with bs 4,
  // column 1 of row 2 is entry 9. The loop that writes them back has to walk in the same order.
  std::vector<Color> pixels;
  pixels.reserve(brushMask.size());
  for (int row = 0; row < bs; ++row)
    for (int column = 0; column < bs; ++column) pixels.push_back(map->GetPixel(block.x + column, block.y + row));

  // The stroke carries the settings of both modes, and its sculpt flag tells Apply which kind of
  // change is wanted.
  TerrainBrush::Stroke stroke;
  stroke.sculpt = sculpt;
  stroke.mode = brushMode;
  stroke.intensity = brushIntensity;
  stroke.maxHeight = brushMaxHeight;
  stroke.color = brushColor;
  TerrainBrush::Apply(pixels, brushMask, stroke);

  size_t k = 0;
  for (int row = 0; row < bs; ++row)
    for (int column = 0; column < bs; ++column) map->SetPixel(block.x + column, block.y + row, pixels[k++]);
  map->Apply();
  // The mesh follows the sculpting at once; its collision shape waits for the release.
  if (sculpt) terrain->RefreshHeights();
}

// Opens a stroke by saving the map it is about to change. Any mode other than sculpt is treated as
// paint here, which holds because BrushSample has already turned the other modes away.
void KorvEditorController::StartStroke() {
  const TerrainManager* terrain = TerrainManager::Instance;
  isPainting = true;
  UndoAction entry;
  if (editMode == EditMode::sculpt) {
    entry.undoType = UndoType::undoSculpt;
    entry.undoLastSculpt = Snapshot(*terrain->terrainHeightMap, false);
    editedHeightMap = true;
  } else {
    entry.undoType = UndoType::undoPaint;
    entry.undoLastPaint = Snapshot(*terrain->terrainColorMap, true);
    editedColorMap = true;
  }
  undoList.push_back(std::move(entry));
}

// The mode at the moment of release picks the rebuild: the mesh after sculpting, the point cloud
// and then the details after painting. UndoMe repeats the painting pair in the same order.
void KorvEditorController::BrushRelease() {
  if (TerrainManager* terrain = TerrainManager::Instance) {
    if (editMode == EditMode::sculpt) {
      terrain->UpdateMesh(true);
    } else if (editMode == EditMode::paint) {
      terrain->GeneratePointCloud();
      if (TerrainDetailsManager* grass = TerrainDetailsManager::Instance) grass->GenerateDetails();
    }
  }
  isPainting = false;
}

// One button with two meanings: in paint mode it opens or closes the texture picker, in sculpt
// mode it steps to the next brush mode.
void KorvEditorController::ToggleBrushMode() {
  if (editMode == EditMode::paint) {
    if (Object* picker = texturePickerPanel.get()) {
      picker->SetActive(!picker->activeSelf());
      const TerrainManager* terrain = TerrainManager::Instance;
      const Material* ground = terrain ? terrain->terrainMaterial.get() : nullptr;
      RawImage* slot0 = picker->transform().childCount() > 0
                            ? picker->transform().GetChild(0)->gameObject().GetComponent<RawImage>()
                            : nullptr;
      // The first slot stands for all four: when it already shows the material's first texture,
      // the swatches are left as they are. The loop also stops at the panel's child count, so a
      // shorter panel is filled as far as it goes.
      if (ground && slot0 && slot0->texture != ground->GetTexture(GROUND_TEXTURES[0]).texture2D)
        for (int i = 0; i < 4 && i < picker->transform().childCount(); ++i)
          if (RawImage* slot = picker->transform().GetChild(i)->gameObject().GetComponent<RawImage>())
            slot->texture = ground->GetTexture(GROUND_TEXTURES[i]).texture2D;
    }
  } else if (editMode == EditMode::sculpt) {
    brushMode = TerrainBrush::NextMode(brushMode);
  }
  // This comes after the mode step, so it sees the new mode. The maximum height can be set just
  // while sculpting in subtract mode.
  if (brushMaxHeightSlider)
    brushMaxHeightSlider->interactable = editMode == EditMode::sculpt && brushMode == BrushMode::subtract;
  UpdateBrushStatus();
}

void KorvEditorController::UpdateBrushStatus() {
  // Without a status text for this combination, the label keeps its previous words.
  if (const std::optional<std::string> status = TerrainBrush::StatusText(editMode, brushMode))
    if (Text* label = brushModeStatus.get()) label->text = *status;
}

// An unknown letter leaves the current colour in place, but the picker closes either way.
void KorvEditorController::SelectBrushColor(std::string_view letter) {
  if (const std::optional<Color> colour = TerrainBrush::PaintColor(letter)) brushColor = *colour;
  if (Object* picker = texturePickerPanel.get()) picker->SetActive(false);
}
