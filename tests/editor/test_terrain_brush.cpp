// The terrain brush: its rules over plain values, then strokes with the scripted mouse in
// the shipped editor scene.
#include "editor/TerrainBrush.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/editor/EditorTestScene.h"

namespace {
using BrushMode = KorvEditorController::BrushMode;
using EditMode = KorvEditor::EditMode;
using UndoType = KorvEditorController::UndoType;

// The size is first held to the range 2 to 64, then an odd size drops to the even one below: 33
// gives 32 and 63 gives 62, while 1, 0 and -7 all end at the lower limit. An even block has a
// whole half size, which the centring of a block on the pointer relies on.
TEST(TerrainBrush, TheBlockIsEvenFromTwoToSixtyFour) {
  const std::pair<int, int> cases[] = {{1, 2}, {0, 2}, {-7, 2}, {2, 2}, {33, 32}, {63, 62}, {64, 64}, {65, 64}, {500, 64}};
  for (const auto& [size, block] : cases) EXPECT_EQ(TerrainBrush::BlockSize(size), block) << size;
}

// Weights are stored row by row, so row 32, column 32 of a block of 64 is index 32 * 64 + 32, and
// index 32 is the middle of the first row. The centre weight of 0.291 comes back in the stroke
// tests below as the share of the full effect which one sample has at the pointer.
TEST(TerrainBrush, TheMaskIsADomeZeroAtTheCornerAndAboutAThirdAtTheCentre) {
  const std::vector<float> mask = TerrainBrush::Mask(64);
  ASSERT_EQ(mask.size(), 64u * 64u);
  EXPECT_EQ(mask[0], 0.f);
  EXPECT_NEAR(mask[32 * 64 + 32], 0.291f, 0.001f);
  EXPECT_NEAR(mask[32], 0.0091f, 0.0002f) << "the middle of an edge";
}

// A block starts half its size before the pointer's pixel: 0.5 * 250 - 16 = 109, and for the last
// case 0.3 * 250 - 16 = 59 and 0.1 * 250 - 16 = 9. The start is then held between 0 and 250 - 32 =
// 218, so a uv of 1 gives 218 instead of 234, and a uv outside 0 to 1 ends at the nearest edge.
TEST(TerrainBrush, APressNearTheEdgeMovesTheBlockInwardWholly) {
  struct Case {
    Vector2 uv;
    int x, y;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, 109, 109}, {{0.f, 0.f}, 0, 0},      {{1.f, 1.f}, 218, 218},
      {{0.01f, 0.99f}, 0, 218}, {{-3.f, 7.f}, 0, 218},    {{0.3f, 0.1f}, 59, 9},
  };
  for (const Case& c : cases) {
    const TerrainBrush::Block block = TerrainBrush::BlockAt(c.uv, 32, 250, 250);
    EXPECT_EQ(block.x, c.x) << c.uv;
    EXPECT_EQ(block.y, c.y) << c.uv;
    // The block keeps its full size at the edges, so it still matches a mask of the same size
    // pixel for pixel.
    EXPECT_GE(block.x, 0);
    EXPECT_LE(block.x + block.size, 250);
  }
}

// One stroke object is carried through all four parts and only the changed fields are set, so the
// order of the parts matters: the target height set for subtract and the intensity of 1 stay in
// place for what follows.
TEST(TerrainBrush, EachSculptModeAndPaintChangeTheBlockByTheMask) {
  const int bs = 32;
  const std::vector<float> mask = TerrainBrush::Mask(bs);
  // Row 16, column 16 of a block 32 wide, index 528, where the dome is strong enough for each
  // change to show.
  const size_t centre = 16 * bs + 16;
  TerrainBrush::Stroke stroke;
  stroke.intensity = 1.f;

  std::vector<Color> flat(mask.size(), Color(0.2f, 0.2f, 0.2f, 1.f));
  TerrainBrush::Apply(flat, mask, stroke);
  EXPECT_NEAR(flat[centre].r, 0.2f + 0.291f, 0.002f) << "add raises the centre by its weight";
  EXPECT_EQ(flat[0], Color(0.2f, 0.2f, 0.2f, 1.f)) << "and leaves the corner";

  stroke.mode = BrushMode::subtract;
  // The target lies between the two test heights, so one stroke has to push them in opposite
  // directions.
  stroke.maxHeight = 0.5f;
  std::vector<Color> low(mask.size(), Color(0.1f, 0.1f, 0.1f, 1.f)), high(mask.size(), Color(0.9f, 0.9f, 0.9f, 1.f));
  TerrainBrush::Apply(low, mask, stroke);
  TerrainBrush::Apply(high, mask, stroke);
  EXPECT_GT(low[centre].r, 0.1f) << "a flatten raises what is below the target";
  EXPECT_LT(high[centre].r, 0.9f) << "and lowers what is above it";
  // The gap from 0.9 to the target 0.5 is 0.4, and with a centre weight near 0.291 the pixel drops
  // to about 0.784. A pixel moves by a share of its gap, so it nears the target without passing
  // it.
  EXPECT_NEAR(high[centre].r, 0.9f - 0.4f * mask[centre], 1e-5f) << "by the weight's share of the gap";
  EXPECT_EQ(high[centre].a, 1.f) << "alpha stays";

  stroke.mode = BrushMode::smooth;
  std::vector<Color> bumpy(mask.size(), Color(0.6f, 0.6f, 0.6f, 1.f));
  // The bump sits one pixel beside the centre, at index 529. The first, middle and last pixels
  // therefore all keep 0.6, which becomes the value to pull toward, while the bump itself still
  // has a large weight.
  bumpy[centre + 1] = Color(1.f, 1.f, 1.f, 1.f);
  TerrainBrush::Apply(bumpy, mask, stroke);
  EXPECT_LT(bumpy[centre + 1].r, 1.f) << "pulled toward the value its first, middle and last pixels share";
  EXPECT_GT(bumpy[centre + 1].r, 0.6f);

  // Painting ignores the sculpt mode, which is still smooth here. Green falls from 1 by the centre
  // weight, to about 0.709.
  stroke.sculpt = false;
  stroke.color = *TerrainBrush::PaintColor("A");
  std::vector<Color> green(mask.size(), Color(0.f, 1.f, 0.f, 1.f));
  TerrainBrush::Apply(green, mask, stroke);
  EXPECT_NEAR(green[centre].g, 1.f - mask[centre], 1e-5f) << "paint moves toward black";
}

TEST(TerrainBrush, SlidersStatusModesAndColours) {
  // Values are kept to two decimals and an exact half goes to the even digit: 12.5 hundredths
  // become 12, but 37.5 become 38. Both 0.125 and 0.375 are exact in binary, so they are true
  // halves.
  for (const auto& [value, kept] : {std::pair{0.125f, 0.12f}, std::pair{0.375f, 0.38f}, std::pair{0.456f, 0.46f}})
    EXPECT_FLOAT_EQ(TerrainBrush::SliderValue(value), kept) << value;
  EXPECT_EQ(TerrainBrush::StatusText(EditMode::sculpt, BrushMode::subtract), "MODE: SUBTRACT");
  EXPECT_EQ(TerrainBrush::StatusText(EditMode::paint, BrushMode::smooth), "TEXTURE PICKER");
  // Outside sculpt and paint there is no brush text at all, which is told apart from an empty one
  // by nullopt.
  EXPECT_EQ(TerrainBrush::StatusText(EditMode::logic, BrushMode::add), std::nullopt);
  EXPECT_EQ(TerrainBrush::NextMode(BrushMode::smooth), BrushMode::add);
  EXPECT_EQ(TerrainBrush::PaintColor("B"), Color(0.f, 0.f, 1.f, 1.f));
  // Colour names are matched with their case, and an unknown name gives nullopt, so a caller has
  // to check before it dereferences the result.
  EXPECT_EQ(TerrainBrush::PaintColor("b"), std::nullopt);
}

struct Brush : EditorTestScene {
  TerrainManager* terrain = nullptr;
  void SetUp() override {
    EditorTestScene::SetUp();
    OpenEditor();
    terrain = TerrainManager::Instance;
  }
  // The screen point of the ground at the middle of the map.
  Vector2 MapCentre() const {
    // The grid vertex is in the terrain's own space, so it goes to world space first and then
    // through the editor camera. The screen depth in z is dropped.
    const Vector3 ground = terrain->TerrainTransform().TransformPoint(terrain->grid.vertices[terrain->grid.VertexIndex(125, 125)]);
    const Vector3 screen = editor->cam->WorldToScreenPoint(ground);
    return Vector2(screen.x, screen.y);
  }
  // The height of a map pixel is read from its red channel.
  float HeightAt(int column, int row) const { return terrain->terrainHeightMap->GetPixel(column, row).r; }
};

TEST_F(Brush, AStrokeRaisesTheGroundUnderThePointerWithOneUndoEntryAndBakesOnRelease) {
  Press("Button_sculpt");
  const auto before = terrain->terrainHeightMap->GetPixels32();
  const float centre = HeightAt(125, 125);
  const uint64_t meshBefore = terrain->terrainMesh->revision();
  const Vector2 start = MapCentre();
  PointAt(start);
  input->PressMouseButton(0);
  Frames(3);
  // One sample at the scene's intensity of 0.5 adds about 0.146. A sample on each of the three
  // frames would add about three times that, far outside the tolerance.
  EXPECT_NEAR(HeightAt(125, 125), centre + 0.5f * 0.291f, 0.01f) << "holding still gives one sample, at the press";
  EXPECT_GT(terrain->terrainMesh->revision(), meshBefore) << "the mesh follows at once";
  EXPECT_FALSE(terrain->isBakingMeshCollision) << "its collision waits for the release";

  const float pressed = HeightAt(125, 125);
  PointAt(start + Vector2(8.f, 0.f));
  Frames(1);
  EXPECT_EQ(HeightAt(125, 125), pressed) << "8 pixels of travel take no sample";
  // This is only 8 pixels beyond the last pointer position but 16 from the press, so travel counts
  // from the last sample and not from frame to frame.
  PointAt(start + Vector2(16.f, 0.f));
  Frames(1);
  EXPECT_GT(HeightAt(125, 125), pressed) << "more than 10 pixels take the next";
  input->ReleaseMouseButton(0);
  Frames(2);
  EXPECT_TRUE(terrain->isBakingMeshCollision) << "the release bakes the new ground";

  ASSERT_EQ(editor->undoList.size(), 1u) << "one entry for the stroke";
  EXPECT_EQ(editor->undoList[0].undoType, UndoType::undoSculpt);
  // The snapshot predates the first of the two samples, so a single undo takes back the whole
  // stroke.
  EXPECT_EQ(editor->undoList[0].undoLastSculpt->GetPixels32(), before) << "the map as it was before the stroke";
  editor->UndoMe();
  EXPECT_EQ(terrain->terrainHeightMap->GetPixels32(), before);
}

TEST_F(Brush, ThePointerOverAControlEndsTheStrokeAndItsReleaseRebuildsNothing) {
  Press("Button_sculpt");
  PointAt(MapCentre());
  input->PressMouseButton(0);
  Frames(1);
  // An earlier bake has to be over first, or the check after the release could not tell whether
  // the release started one.
  ASSERT_TRUE(Until([&] { return !terrain->isBakingMeshCollision; }));
  Object* panel = editor->brushPropertisePanel.get();
  const auto corners = RectTransform::Of(*panel).GetScreenCorners();
  // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the panel.
  PointAt((corners[0] + corners[2]) * 0.5f);
  // The button is still held during this frame, so the stroke ends because of the panel and the
  // later release finds no stroke to finish.
  Frames(1);
  input->ReleaseMouseButton(0);
  Frames(2);
  EXPECT_FALSE(terrain->isBakingMeshCollision) << "no bake for a release over the brush panel";

  PointAt(MapCentre());
  input->PressMouseButton(0);
  Frames(1);
  input->ReleaseMouseButton(0);
  Frames(1);
  EXPECT_EQ(editor->undoList.size(), 2u) << "coming back off the panel starts a new stroke";
}

TEST_F(Brush, PaintingBlackClearsTheGrassColourAndRebuildsTheCloudOnRelease) {
  Texture2D& colours = *terrain->terrainColorMap;
  // A green square of 50 by 50 pixels around the middle gives black paint something to remove.
  for (int row = 100; row < 150; ++row)
    for (int column = 100; column < 150; ++column) colours.SetPixel(column, row, Color(0.f, 1.f, 0.f));
  colours.Apply();
  Press("Button_paint");
  Press("Brush Mode Button");
  ASSERT_TRUE(editor->texturePickerPanel->activeSelf()) << "in paint the mode button opens the colour picker";
  const RawImage* slot = editor->texturePickerPanel->transform().GetChild(2)->gameObject().GetComponent<RawImage>();
  EXPECT_EQ(slot->texture, terrain->terrainMaterial->GetTexture("_MainTex3").texture2D) << "slot 2 shows the grass";
  Press("Paint A");
  EXPECT_FALSE(editor->texturePickerPanel->activeSelf()) << "a colour closes the picker";
  EXPECT_EQ(editor->brushColor, Color::black);

  editor->brushIntensity = 1.f;
  PointAt(MapCentre());
  input->PressMouseButton(0);
  Frames(1);
  const Color painted = colours.GetPixel(125, 125);
  // At full intensity one sample takes the centre weight off the green: 1 - 0.291 = 0.709.
  EXPECT_NEAR(painted.g, 1.f - 0.291f, 0.01f);
  EXPECT_FALSE(MapPicture::GrowsGrass(Color(0.f, 0.f, 0.f))) << "black grows nothing";
  const size_t cloud = terrain->terrainLowPointClouds.size();
  // Emptying the cloud by hand makes the rebuild visible: its old size can only return if the
  // release fills it again.
  terrain->terrainLowPointClouds.clear();
  input->ReleaseMouseButton(0);
  Frames(1);
  EXPECT_EQ(terrain->terrainLowPointClouds.size(), cloud) << "the release rebuilds the point cloud";
  ASSERT_EQ(editor->undoList.size(), 1u);
  EXPECT_EQ(editor->undoList[0].undoType, UndoType::undoPaint);
}

TEST_F(Brush, TheModeButtonStepsTheSculptModeAndOnlySubtractFlattensToTheSlider) {
  Press("Button_sculpt");
  EXPECT_EQ(editor->brushModeStatus->text, "MODE: ADD");
  EXPECT_FALSE(editor->brushMaxHeightSlider->interactable);
  Press("Brush Mode Button");
  EXPECT_EQ(editor->brushModeStatus->text, "MODE: SUBTRACT");
  EXPECT_TRUE(editor->brushMaxHeightSlider->interactable);
  Press("Brush Mode Button");
  EXPECT_EQ(editor->brushModeStatus->text, "MODE: SMOOTH");
  EXPECT_FALSE(editor->brushMaxHeightSlider->interactable);
  Press("Brush Mode Button");
  EXPECT_EQ(editor->brushModeStatus->text, "MODE: ADD");

  // The slider keeps an odd size as it is; only a sample makes it even.
  editor->brushSizeSlider->SetValue(63.f);
  EXPECT_EQ(editor->brushSize, 63);
  EXPECT_EQ(editor->brushSizeSlider->transform().GetChild(0)->gameObject().GetComponent<Text>()->text, "63");
  editor->brushIntensitySlider->SetValue(0.375f);
  EXPECT_FLOAT_EQ(editor->brushIntensity, 0.38f);
  // The label shows one decimal, so the kept 0.38 reads as 0.4.
  EXPECT_EQ(editor->brushIntensitySlider->transform().GetChild(0)->gameObject().GetComponent<Text>()->text, "0.4");
  // This calls the sampling step directly with a map uv, without the mouse. The block rule turns
  // 63 into 62 and the result is written back to the editor's brush size.
  editor->BrushSample({0.5f, 0.5f});
  EXPECT_EQ(editor->brushSize, 62) << "a sample forces the size even";
}
}  // namespace
