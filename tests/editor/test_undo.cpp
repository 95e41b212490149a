// The undo list in the shipped editor scene.
#include "engine/image/Texture2D.h"
#include "tests/editor/EditorTestScene.h"

namespace {
using UndoType = KorvEditorController::UndoType;

struct Undo : EditorTestScene {
  void SetUp() override {
    EditorTestScene::SetUp();
    OpenEditor();
    editor->SelectEditMode("logic");
  }
  // The placed object gets a numbered name, counted across kinds in order of placement: the first
  // well becomes Well_A_1 and a wall placed after it Wall_Brick_2. Tests look objects up by these
  // names.
  Object* Spawn(const std::string& name, Vector3 at) {
    return editor->SpawnObject(name, at, Vector3::zero, Vector3::one, false, std::nullopt, false);
  }
  // The initial values are taken before the selection and before any move, while the object still
  // stands where an undo has to return it.
  void Select(Object& object) {
    editor->SetObjInitials(object);
    editor->ObjectSelect(object, true, true, std::nullopt);
  }
  // Returns null when no placed object has the name. Empty entries in the list are skipped, and
  // the returned pointer does not keep the object alive.
  static Object* Placed(const std::string& name) {
    for (const Ref<Object>& entry : MapManager::Instance->spawnedObjects)
      if (entry && entry->name == name) return entry.get();
    return nullptr;
  }
  // Lists the kinds from oldest to newest; an undo takes from the back.
  std::vector<UndoType> Kinds() const {
    std::vector<UndoType> kinds;
    for (const auto& entry : editor->undoList) kinds.push_back(entry.undoType);
    return kinds;
  }
};

TEST_F(Undo, TakesBackAMoveASpawnAndADeleteNewestFirst) {
  Object* well = Spawn("Well_A", {0.f, 5.f, 0.f});
  Object* wall = Spawn("Wall_Brick", {10.f, 5.f, 0.f});
  Select(*well);
  well->transform().SetPosition({3.f, 5.f, 0.f});
  well->transform().SetEulerAngles({0.f, 45.f, 0.f});
  // The move is recorded when the selection ends, and position and rotation share one entry.
  editor->ObjectDeselect();
  Select(*wall);
  // The wall was selected but not moved, so only the delete is recorded for it and the list ends
  // at four entries.
  editor->ObjectDelete();
  Frames(1);
  ASSERT_EQ(Kinds(), (std::vector<UndoType>{UndoType::undoObjectSpawn, UndoType::undoObjectSpawn,
                                            UndoType::undoObjectTransform, UndoType::undoObjectDelete}));
  EXPECT_EQ(editor->undoList[2].undoObjCurPos, Vector3(3.f, 5.f, 0.f));

  editor->UndoMe();
  // The wall is looked up again by name, since the pointer from before the delete is not to be
  // used any more.
  Object* back = Placed("Wall_Brick_2");
  ASSERT_TRUE(back) << "the deleted wall returns under its name";
  EXPECT_EQ(back->transform().position(), Vector3(10.f, 5.f, 0.f));
  EXPECT_EQ(editor->undoList.size(), 3u) << "bringing it back records nothing";

  editor->UndoMe();
  EXPECT_EQ(well->transform().position(), Vector3(0.f, 5.f, 0.f));
  EXPECT_EQ(well->transform().eulerAngles(), Vector3::zero);

  // This entry dates from the wall's first placement, yet it removes the wall that the first undo
  // brought back.
  editor->UndoMe();
  EXPECT_FALSE(Placed("Wall_Brick_2")) << "the wall's placement is taken back";
  editor->UndoMe();
  EXPECT_FALSE(Placed("Well_A_1"));
  EXPECT_TRUE(editor->undoList.empty());
  editor->UndoMe();
  EXPECT_TRUE(MapManager::Instance->spawnedObjects.empty()) << "an empty list undoes nothing";
}

// Undo ends an open selection first. As the well has not moved, ending it records nothing, and the
// press is spent on that: the spawn entry stays and so does the well.
TEST_F(Undo, APressWithAnUnmovedSelectionOnlyEndsIt) {
  Object* well = Spawn("Well_A", {0.f, 5.f, 0.f});
  Select(*well);
  editor->UndoMe();
  EXPECT_FALSE(editor->GetSelectedObject());
  EXPECT_EQ(Kinds(), std::vector<UndoType>{UndoType::undoObjectSpawn});
  EXPECT_TRUE(Placed("Well_A_1"));
}

// Spawn points are not in the list of placed objects, where an undo looks for its target. The move
// is still recorded like any other, so the undo finds nothing to move back, but it removes the
// entry and older ones are not blocked by it.
TEST_F(Undo, AnEntryWhoseObjectIsGoneIsUsedUpWithoutEffect) {
  Transform& red = *MapManager::Instance->spawnPoints[0];
  const Vector3 start = red.position();
  editor->SetObjInitials(red.gameObject());
  editor->ObjectSelect(red.gameObject(), false, false, std::nullopt);
  red.SetPosition(start + Vector3(20.f, 0.f, 0.f));
  editor->ObjectDeselect();
  ASSERT_EQ(Kinds(), std::vector<UndoType>{UndoType::undoObjectTransform}) << "a team base's move is recorded";
  editor->UndoMe();
  EXPECT_EQ(red.position(), start + Vector3(20.f, 0.f, 0.f)) << "but a team base is no placed object";
  EXPECT_TRUE(editor->undoList.empty());
}

// The limit is applied during the frame and not on insertion: 17 entries become 16, then 15, and
// stay there.
TEST_F(Undo, TheListKeepsTheNewestFifteenDroppingOneAFrame) {
  // A weak pointer watches the oldest snapshot without keeping it alive, so it expires once the
  // list lets go of its entry.
  std::weak_ptr<Texture2D> first;
  for (int i = 0; i < 17; ++i) {
    KorvEditorController::UndoAction stroke;
    stroke.undoType = UndoType::undoSculpt;
    stroke.undoLastSculpt = std::make_shared<Texture2D>(4, 4, TextureFormat::RGB24, false);
    if (i == 0) first = stroke.undoLastSculpt;
    // Moving the entry leaves the list as the only owner of the snapshot.
    editor->undoList.push_back(std::move(stroke));
  }
  Frames(1);
  EXPECT_EQ(editor->undoList.size(), 16u) << "one entry a frame";
  Frames(1);
  EXPECT_EQ(editor->undoList.size(), 15u);
  EXPECT_TRUE(first.expired()) << "the dropped stroke's snapshot is destroyed";
  Frames(1);
  EXPECT_EQ(editor->undoList.size(), 15u);
}

// The two entries are built by hand and no brush is used, so this covers only the restoring side.
// Each snapshot is filled before its map is changed.
TEST_F(Undo, BrushStrokesGetTheirMapsBack) {
  TerrainManager& terrain = *TerrainManager::Instance;
  Texture2D& heights = *terrain.terrainHeightMap;
  const auto before = heights.GetPixels32();
  KorvEditorController::UndoAction sculpt;
  sculpt.undoType = UndoType::undoSculpt;
  sculpt.undoLastSculpt = std::make_shared<Texture2D>(heights.width(), heights.height(), TextureFormat::RGB24, false);
  sculpt.undoLastSculpt->SetPixels32(before);
  editor->undoList.push_back(std::move(sculpt));
  for (int x = 100; x < 150; ++x) heights.SetPixel(x, 125, Color::white);
  heights.Apply();

  Texture2D& colours = *terrain.terrainColorMap;
  KorvEditorController::UndoAction paint;
  paint.undoType = UndoType::undoPaint;
  paint.undoLastPaint = std::make_shared<Texture2D>(colours.width(), colours.height(), TextureFormat::RGB24, true);
  paint.undoLastPaint->SetPixels32(colours.GetPixels32());
  editor->undoList.push_back(std::move(paint));
  colours.SetPixel(10, 10, Color(0.f, 1.f, 0.f));

  // Paint was pushed last, so it is undone first and the height map is left alone until the second
  // press.
  editor->UndoMe();
  EXPECT_EQ(colours.GetPixel(10, 10), Color::black) << "the paint stroke is taken back";
  editor->UndoMe();
  EXPECT_EQ(heights.GetPixels32(), before) << "and the sculpt stroke";
  // Column 120 of row 125 lies in the strip raised to white above, so its vertex only matches the
  // old height if the grid was rebuilt from the restored map.
  const int vertex = terrain.grid.VertexIndex(120, 125);
  EXPECT_FLOAT_EQ(terrain.grid.vertices[vertex].y, heights.GetPixel(120, 125).r) << "the ground is rebuilt from it";
  EXPECT_TRUE(editor->undoList.empty());
}
}  // namespace
