// The shipped editor scene driven through its controls with a scripted mouse.
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/editor/EditorTestScene.h"

namespace {
using UndoType = KorvEditorController::UndoType;

// The kinds in list order, oldest first, so a test can compare the whole undo history after each
// press.
std::vector<UndoType> Kinds(const KorvEditorController& editor) {
  std::vector<UndoType> kinds;
  for (const auto& entry : editor.undoList) kinds.push_back(entry.undoType);
  return kinds;
}

// Looks in the map's own list and not in the scene. A deleted object therefore disappears from
// here at once, while Object::Find is asked only after another frame.
Object* Placed(const std::string& name) {
  for (const Ref<Object>& entry : MapManager::Instance->spawnedObjects)
    if (entry && entry->name == name) return entry.get();
  return nullptr;
}

TEST_F(EditorTestScene, APlacedHouseIsMovedTakenBackAndDeletedThroughTheControls) {
  OpenEditor();
  Press("Button_logic");
  ASSERT_EQ(editor->editMode, KorvEditor::EditMode::logic);
  Press("Objects Button");
  ASSERT_TRUE(editor->logicObjectPanel->activeSelf());

  Press("House_A");
  EXPECT_FALSE(editor->logicObjectPanel->activeSelf()) << "a card closes the panel";
  Object* house = Placed("House_A_1");
  ASSERT_TRUE(house) << "named after its template and the first id";
  EXPECT_EQ(Kinds(*editor), std::vector<UndoType>{UndoType::undoObjectSpawn});
  EXPECT_FALSE(Selected()) << "a new object is not selected";
  const Vector3 placedAt = house->transform().position();
  const Transform& view = editor->cam->transform();
  // Works out the expected spot independently, with a ray from the camera limited to the terrain
  // layer so that nothing standing on the ground can stop it.
  RaycastHit ground;
  ASSERT_TRUE(Physics::Raycast(view.position(), view.forward(), ground, 100.f, 1u << Physics::TerrainLayer));
  EXPECT_EQ(placedAt, ground.point) << "it stands where the view meets the ground";

  // Aims three units above the base point, to hit the house and not the ground at its foot.
  DoubleTap(placedAt + Vector3(0.f, 3.f, 0.f));
  ASSERT_EQ(Selected(), house) << "a double tap selects";
  // The steps run 0.1, 0.5, 1, 2, 3, 4, 5, so six presses take the starting 0.1 to 5.
  for (int i = 0; i < 6; ++i) Press("Precision Button");
  EXPECT_EQ(editor->transformPrecisionStatus->text, "PRECISION 5.0");
  Press("DPad X+");
  EXPECT_EQ(house->transform().position(), placedAt + Vector3(5.f, 0.f, 0.f)) << "one step of the precision";
  EXPECT_EQ(editor->dpadStatus->text.substr(editor->dpadStatus->text.size() - 2), "\nx");

  Press("Undo Button");
  EXPECT_FALSE(Selected()) << "the first press only ends the selection";
  EXPECT_EQ(Kinds(*editor), (std::vector<UndoType>{UndoType::undoObjectSpawn, UndoType::undoObjectTransform}));
  Press("Undo Button");
  EXPECT_EQ(house->transform().position(), placedAt) << "the move is taken back";
  EXPECT_EQ(Kinds(*editor), std::vector<UndoType>{UndoType::undoObjectSpawn});

  DoubleTap(placedAt + Vector3(0.f, 3.f, 0.f));
  ASSERT_EQ(Selected(), house);
  EXPECT_TRUE(editor->transformDeleteButton->interactable);
  Press("Delete Button");
  EXPECT_FALSE(Selected());
  EXPECT_FALSE(Placed("House_A_1"));
  Frames(1);
  EXPECT_EQ(Object::Find("House_A_1"), nullptr) << "the object is gone";
  // Selecting the house again without moving it leaves no transform entry, so the deletion
  // directly follows the spawn.
  EXPECT_EQ(Kinds(*editor), (std::vector<UndoType>{UndoType::undoObjectSpawn, UndoType::undoObjectDelete}));

  Press("Undo Button");
  // The house pointer is dead after the deletion, so the restored object is looked up anew. The
  // older spawn entry must also reach this new object, or the next undo would leave it standing.
  Object* back = Placed("House_A_1");
  ASSERT_TRUE(back) << "undoing the deletion brings it back under its name";
  EXPECT_EQ(back->transform().position(), placedAt);
  Press("Undo Button");
  EXPECT_FALSE(Placed("House_A_1")) << "and undoing the placement takes it away";
  EXPECT_TRUE(editor->undoList.empty());
  // The button is read only after a frame has passed since the list became empty.
  Frames(1);
  EXPECT_FALSE(editor->undoButton->interactable);
}
}  // namespace
