// Placing, picking and transforming objects in the shipped editor scene.
#include "bots_vehicles/EntitiesPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/editor/EditorTestScene.h"
#include "world/PropDistributor.h"

namespace {
using UndoType = KorvEditorController::UndoType;

// The tests run in logic mode and mostly call the editor directly, using taps only where picking
// itself is tested. Spawn and Select stand in for the object cards and the double tap.
struct ObjectEditing : EditorTestScene {
  void SetUp() override {
    EditorTestScene::SetUp();
    OpenEditor();
    editor->SelectEditMode("logic");
  }
  // The final false asks for an undo entry, so each successful call adds one to undoList. The
  // result is null when the name has no template.
  Object* Spawn(const std::string& name, Vector3 at = {0.f, 5.f, 0.f}, Vector3 euler = Vector3::zero) {
    return editor->SpawnObject(name, at, euler, Vector3::one, false, std::nullopt, false);
  }
  // The object's starting state is taken before it is selected, so that a later deselect has
  // something to compare with. The command names a picked part, such as "_Path_Point_2"; without
  // one the whole object is meant.
  void Select(Object& object, std::optional<std::string> command = std::nullopt) {
    editor->SetObjInitials(object);
    editor->ObjectSelect(object, true, true, std::move(command));
  }
};

TEST_F(ObjectEditing, PlacedObjectsTakeTheNextIdAndLoadedOnesKeepTheirs) {
  EXPECT_EQ(Spawn("Tree_A")->name, "Tree_A_1");
  // The final true places the object without an undo entry, and the number in the name is kept. It
  // also raises the counter to 12, so the next placed object gets 13 and no id is given twice.
  Object* loaded = editor->SpawnObject("Tree_A_12", {4.f, 0.f, 4.f}, Vector3::zero, Vector3::one, false, std::nullopt, true);
  EXPECT_EQ(loaded->name, "Tree_A_12");
  EXPECT_EQ(MapManager::Instance->spawnedId, 12);
  EXPECT_EQ(Spawn("Well_A")->name, "Well_A_13");
  EXPECT_EQ(editor->undoList.size(), 2u) << "a spawn asked to record nothing records nothing";
  EXPECT_EQ(Spawn("Nothing_A"), nullptr) << "a name without a template places nothing";
  // These two failed spawns use up no id either: the well was 13 and the forest tree below gets
  // 14.
  EXPECT_EQ(Spawn("Tree5"), nullptr) << "a digit without a \"_\" is part of the name";
  EXPECT_EQ(editor->undoList.size(), 2u);

  // The name "forest" is handled apart: it yields a Tree_A and skips the undo entry even though
  // the last argument asks for one.
  Object* forest = editor->SpawnObject("forest", {8.f, 0.f, 8.f}, Vector3::zero, Vector3::one, false, std::nullopt, false);
  EXPECT_EQ(forest->name, "Tree_A_14") << "a forest tree is an ordinary tree";
  EXPECT_EQ(editor->undoList.size(), 2u) << "that records no undo entry";
}

TEST_F(ObjectEditing, ADuplicateLandsOnItsOriginalAndOnlyTreesTurnAtRandom) {
  Object* tree = editor->SpawnObject("Tree_A_13", {3.f, 1.f, 3.f}, {0.f, 40.f, 0.f}, {1.f, 2.f, 1.f}, false,
                                     std::nullopt, true);
  // Moving the counter to 20 separates two possible sources of the new id: the copy is 21 from the
  // counter, not 14 from the original's 13.
  MapManager::Instance->spawnedId = 20;
  Select(*tree);
  editor->ObjectDuplicate();
  // Position and scale are compared but not the tree's angle, because a copied tree is turned at
  // random. The wall below is where the angle must match.
  const Ref<Object> copy = MapManager::Instance->spawnedObjects.back();
  EXPECT_EQ(copy->name, "Tree_A_21");
  EXPECT_EQ(copy->transform().position(), tree->transform().position());
  EXPECT_EQ(copy->transform().localScale(), Vector3(1.f, 2.f, 1.f));
  EXPECT_EQ(editor->SelectedObject(), tree) << "the original stays selected";
  EXPECT_EQ(editor->undoList.back().undoType, UndoType::undoObjectSpawn);

  Object* wall = Spawn("Wall_Brick", {9.f, 1.f, 0.f}, {0.f, 33.f, 0.f});
  // Duplicating leaves the tree selected, so it is let go before the wall is chosen.
  editor->ObjectDeselect();
  Select(*wall);
  editor->ObjectDuplicate();
  EXPECT_EQ(MapManager::Instance->spawnedObjects.back()->transform().eulerAngles(), wall->transform().eulerAngles());
}

TEST_F(ObjectEditing, ADoubleTapSelectsAndAThirdTapKeepsTheSelection) {
  Object* house = Spawn("House_A", {0.f, 6.f, -20.f});
  const Vector3 aim = house->transform().position() + Vector3(0.f, 3.f, 0.f);
  DoubleTap(aim);
  ASSERT_EQ(Selected(), house);
  EXPECT_TRUE(house->GetComponent<Outline>()) << "the selection is outlined";
  // The third tap follows without a pause, as when a user taps once too often. It must not count
  // as the second half of a new double tap, which would end the selection.
  const Vector3 screen = editor->cam->WorldToScreenPoint(aim);
  Tap({screen.x, screen.y});
  EXPECT_EQ(Selected(), house) << "a third quick tap does not take the selection back";
  // The pause lets the run of quick taps expire, so the next two taps count as a fresh double tap.
  Frames(30);
  DoubleTap(aim);
  EXPECT_FALSE(Selected()) << "a later double tap ends it";
  // The outline is gone a frame after the selection ends, so it is checked only after one more
  // frame.
  Frames(1);
  EXPECT_FALSE(house->GetComponent<Outline>());

  Frames(30);
  DoubleTap(aim);
  ASSERT_EQ(Selected(), house);
  Frames(30);
  // The aim is lifted thirty metres above a point just ahead of the camera, so the ray passes over
  // the house and meets nothing.
  DoubleTap(editor->cam->transform().position() + editor->cam->transform().forward() * 5.f + Vector3(0.f, 30.f, 0.f));
  EXPECT_FALSE(Selected()) << "a double tap on nothing ends the selection";
  EXPECT_TRUE(editor->undoList.back().undoType == UndoType::undoObjectSpawn) << "an unmoved object records nothing";

  // Logic mode is already on, so choosing it again returns to free viewing. The object selected
  // after that is dropped on the next frame.
  editor->SelectEditMode("logic");
  Select(*house);
  Frames(1);
  EXPECT_FALSE(Selected()) << "free viewing ends a selection";
}

TEST_F(ObjectEditing, BushesAndSmokeGetPickBoxes) {
  const BoxCollider* hedge = Spawn("Bush_B")->GetComponent<BoxCollider>();
  ASSERT_TRUE(hedge);
  // With its centre at 1 and a height of 4, the box reaches from -1 to 3 in the bush's own space,
  // so it also covers ground level; its 40 metres run along z.
  EXPECT_EQ(hedge->center(), Vector3(0.f, 1.f, 0.f));
  EXPECT_EQ(hedge->size(), Vector3(4.f, 4.f, 40.f));
  const BoxCollider* smoke = Spawn("Particle_Smoke_Long")->GetComponent<BoxCollider>();
  ASSERT_TRUE(smoke);
  EXPECT_EQ(smoke->size(), Vector3(10.f, 50.f, 10.f));
}

TEST_F(ObjectEditing, TheDpadStepsOnceAtOnceThenEveryFrameAfterAHold) {
  Object* well = Spawn("Well_A", {1.f, 2.f, 3.f});
  Select(*well);
  editor->TransformCommand("0,1,0");
  // An eighth of a second is exact in binary, so adding up frames brings no rounding near the 0.3
  // s limit.
  constexpr float EIGHTH = 0.125f;
  Frames(1, EIGHTH);
  EXPECT_NEAR(well->transform().position().y, 2.1f, 1e-5f) << "one step of 0.1 at once";
  // These two frames bring the hold to 0.25 s after the first step, still under the limit. The
  // next two reach 0.375 and 0.5 s and step once each, so y goes from 2.1 to 2.3.
  Frames(2, EIGHTH);
  EXPECT_NEAR(well->transform().position().y, 2.1f, 1e-5f) << "nothing while held up to 0.3 s";
  Frames(2, EIGHTH);
  EXPECT_NEAR(well->transform().position().y, 2.3f, 1e-5f) << "then a step every frame";
  EXPECT_EQ(editor->dpadStatus->text, "2.3\ny");
  // The zero direction is the release; without it the hold would go on stepping in the frames that
  // follow.
  editor->TransformCommand("0,0,0");
  Frames(3);
  EXPECT_NEAR(well->transform().position().y, 2.3f, 1e-5f);
  editor->TransformCommand("up");
  Frames(1);
  EXPECT_NEAR(well->transform().position().y, 2.3f, 1e-5f) << "a text that is not a direction changes nothing";

  // The modes run MOVE, SCALE, ROTATE and back to MOVE. Between steps the dpad text names what the
  // reset button would do: SNAP for moving, RESET for the other two.
  editor->ToggleTransformMode();
  EXPECT_EQ(editor->transformModeStatus->text, "SCALE");
  EXPECT_EQ(editor->dpadStatus->text, "RESET");
  editor->TransformCommand("1,0,0");
  Frames(1);
  editor->TransformCommand("0,0,0");
  EXPECT_NEAR(well->transform().localScale().x, 1.1f, 1e-5f);
  editor->ToggleTransformMode();
  EXPECT_EQ(editor->transformModeStatus->text, "ROTATE");
  editor->ToggleTransformMode();
  EXPECT_EQ(editor->transformModeStatus->text, "MOVE");
  EXPECT_EQ(editor->dpadStatus->text, "SNAP");
}

TEST_F(ObjectEditing, TheStickMovesASelectionAtTenTimesThePrecisionAlongTheGround) {
  Object* well = Spawn("Well_A", {0.f, 2.f, 0.f});
  Select(*well);
  // Six presses lead to the precision of 5, and the ASSERT stops the test if the cycle changes,
  // since the distance below depends on it.
  for (int i = 0; i < 6; ++i) editor->ToggleTransformPrecision();
  ASSERT_EQ(editor->transformPrecision, 5.f);
  Vector3 forward = editor->cam->transform().forward();
  // The height is dropped and the rest brought back to length one, so a camera that looks down
  // moves the object no slower than a level one.
  forward.y = 0.f;
  forward = forward.normalized();
  input->SetAxis("Vertical", 1.f);
  // Sixty frames make one second here: precision 5 times ten is 50 metres a second, hence 50
  // metres.
  Frames(60);
  EXPECT_NEAR(Vector3::Distance(well->transform().position(), Vector3(0.f, 2.f, 0.f) + forward * 50.f), 0.f, 0.05f)
      << "50 m in a second";
}

TEST_F(ObjectEditing, AMovedObjectsPartsAreDistributedAgainAsItGoes) {
  // The half metre keeps the whole-metre distance clear of rounding: 10.5 counts as 10, which is
  // even and shows the bucket, and one step later 11.5 counts as 11 and hides it.
  Object* well = Spawn("Well_A", {10.5f, 0.f, 0.f});
  Object* bucket = Object::Create("Bucket");
  bucket->transform().SetParent(&well->transform(), false);
  auto* props = well->AddComponent<PropDistributor>();
  PropDistributor::PropDistributionSet everySecondMetre;
  everySecondMetre.visibilityChance = 2;
  everySecondMetre.propObj = bucket;
  props->propSets.push_back(everySecondMetre);
  Select(*well);
  Frames(1);
  EXPECT_TRUE(bucket->activeSelf()) << "10 m out: every second metre shows it";
  for (int i = 0; i < 2; ++i) editor->ToggleTransformPrecision();
  ASSERT_EQ(editor->transformPrecision, 1.f);
  editor->TransformCommand("1,0,0");
  // Only the first frame steps, as the second is still far below the hold limit, so the well moves
  // by exactly one metre.
  Frames(2);
  EXPECT_FALSE(bucket->activeSelf()) << "11 m out it is hidden";
}

TEST_F(ObjectEditing, TwistTurnsByEighthsAndResetSnapsOrClears) {
  Object* wall = Spawn("Wall_Brick", {2.5f, 3.5f, -1.5f}, {0.f, 10.f, 0.f});
  Select(*wall);
  // Each true turns y by -45 degrees: 10 - 180 is -170, which reads as 190. A false turns the
  // other axis, z, by +45.
  for (int i = 0; i < 4; ++i) editor->TransformTwist(true);
  EXPECT_NEAR(wall->transform().eulerAngles().y, 190.f, 1e-3f) << "four negative twists make half a turn";
  EXPECT_EQ(editor->dpadStatus->text, "190\ny");
  editor->TransformTwist(false);
  EXPECT_NEAR(wall->transform().eulerAngles().z, 45.f, 1e-3f);

  editor->TransformReset();
  // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -1.5 becomes -2.
  EXPECT_EQ(wall->transform().position(), Vector3(2.f, 4.f, -2.f));
  EXPECT_EQ(editor->dpadStatus->text, "SNAP");
  // Reset depends on the mode. In SCALE it returns to one and in ROTATE to zero, without rounding
  // as it does for a move.
  editor->ToggleTransformMode();
  wall->transform().SetLocalScale({3.f, 3.f, 3.f});
  editor->TransformReset();
  EXPECT_EQ(wall->transform().localScale(), Vector3::one);
  editor->ToggleTransformMode();
  editor->TransformReset();
  EXPECT_EQ(wall->transform().eulerAngles(), Vector3::zero);
  EXPECT_EQ(editor->dpadStatus->text, "RESET");
}

TEST_F(ObjectEditing, APickedPathPointMovesAloneAndPointZeroMovesThePath) {
  Object* path = Spawn("Path_Bot", {0.f, 5.f, 0.f});
  const EntitiesPath* points = path->GetComponent<EntitiesPath>();
  ASSERT_EQ(points->pathPoints.size(), 6u) << "a new path lays out its points";
  EXPECT_EQ(MapManager::Instance->entitiesPath.size(), 1u);
  Transform& second = points->pathPoints[2].point->transform();
  const Vector3 secondAt = second.position(), pathAt = path->transform().position();
  // The count is kept because a moved single point must add nothing, while moving the whole path
  // must add an entry at the end.
  const size_t entries = editor->undoList.size();

  // With point 2 picked, the dpad works on that point's transform and the path object stays where
  // it is.
  Select(*path, "_Path_Point_2");
  EXPECT_FALSE(path->GetComponent<Outline>()) << "a path is not outlined";
  editor->TransformCommand("1,0,0");
  Frames(1);
  editor->TransformCommand("0,0,0");
  EXPECT_NEAR(second.position().x, secondAt.x + 0.1f, 1e-5f);
  EXPECT_EQ(path->transform().position(), pathAt);
  Frames(1);
  editor->ObjectDeselect();
  EXPECT_EQ(editor->undoList.size(), entries) << "moving a single point cannot be undone";

  Select(*path, "_Path_Point_0");
  editor->TransformCommand("1,0,0");
  Frames(1);
  editor->TransformCommand("0,0,0");
  EXPECT_NEAR(path->transform().position().x, pathAt.x + 0.1f, 1e-5f) << "point 0 moves the whole path";
  // The entry is written when the selection ends, not at each step, so one undo covers the whole
  // move.
  editor->ObjectDeselect();
  EXPECT_EQ(editor->undoList.back().undoType, UndoType::undoObjectTransform);
}

TEST_F(ObjectEditing, SelectingACubeAgainFreesItsEarlierMaterialCopy) {
  Object* first = Spawn("Cube_Scalable", {0.f, 5.f, 0.f});
  Object* second = Spawn("Cube_Scalable", {5.f, 5.f, 0.f});
  Renderer& firstLook = *first->transform().GetChild(0)->gameObject().GetComponent<Renderer>();
  Renderer& secondLook = *second->transform().GetChild(0)->gameObject().GetComponent<Renderer>();
  // The second cube is never selected, so it still uses the material both cubes began with and
  // shows whether the first cube's copy leaked into it.
  const std::shared_ptr<Material> shared = secondLook.sharedMaterial();

  Select(*first);
  ASSERT_EQ(editor->GetSelectedObject()->mats.size(), 1u);
  // A weak pointer watches the copy without keeping it alive; a shared one would make the expiry
  // check below fail by itself.
  std::weak_ptr<Material> copy = editor->GetSelectedObject()->mats.front();
  EXPECT_EQ(firstLook.sharedMaterial(), copy.lock()) << "the cube draws with its own copy";
  EXPECT_TRUE(editor->transformTextureButton->interactable);
  editor->ObjectDeselect();
  Select(*first);
  EXPECT_TRUE(copy.expired()) << "the copy of the earlier selection is freed";
  EXPECT_EQ(secondLook.sharedMaterial(), shared) << "the other cube keeps its material";

  editor->ToggleTexturePanel();
  // The panel is checked again every frame and closed when the selection is no cube, so opening it
  // proves little until a frame has passed.
  Frames(1);
  ASSERT_TRUE(editor->logicObjectTexturePanel->activeSelf()) << "a selected cube keeps the texture panel open";
  EXPECT_FALSE(editor->logicObjectTransformPanel->transform().GetChild(1)->gameObject().activeSelf());
  Slider* red = editor->logicObjectColorPickPanel->transform().GetChild(0)->gameObject().GetComponent<Slider>();
  red->SetValue(0.25f);
  EXPECT_EQ(red->transform().GetChild(0)->gameObject().GetComponent<Text>()->text, "0.25");
  // Moving the slider updates its label at once, but the material takes the colour on the next
  // frame.
  Frames(1);
  EXPECT_FLOAT_EQ(firstLook.sharedMaterial()->color().r, 0.25f) << "the sliders colour the selected cube";
  EXPECT_NE(secondLook.sharedMaterial()->color().r, 0.25f);
  // The object's command begins with its colour, which is how the colour gets into the saved map;
  // the 11 characters compared end at the comma after red.
  EXPECT_EQ(KorvEditor::GetObjectCmd(*first)->substr(0, 11), "color{0.25,");

  Object* house = Spawn("House_A", {20.f, 5.f, 0.f});
  editor->ObjectDeselect();
  Select(*house);
  EXPECT_FALSE(editor->transformTextureButton->interactable);
  Frames(1);
  EXPECT_FALSE(editor->logicObjectTexturePanel->activeSelf()) << "only a cube is textured";
}

TEST_F(ObjectEditing, DeletingRemovesTheObjectAndItsPathFromTheMap) {
  Object* path = Spawn("Path_Bot");
  Select(*path);
  editor->ObjectDelete();
  EXPECT_FALSE(editor->GetSelectedObject());
  EXPECT_TRUE(MapManager::Instance->entitiesPath.empty());
  EXPECT_TRUE(MapManager::Instance->spawnedObjects.empty());
  // The undo entry must be enough to rebuild the path: its id, and a command that reaches point_5,
  // the last of the six points.
  const auto& entry = editor->undoList.back();
  EXPECT_EQ(entry.undoType, UndoType::undoObjectDelete);
  EXPECT_EQ(entry.undoObjId, "Path_Bot_1");
  EXPECT_TRUE(entry.undoObjCmd && entry.undoObjCmd->find("point_5{") != std::string::npos) << "its points are kept";
  // With nothing selected these calls do nothing and record nothing, so the last undo entry is
  // still the delete.
  editor->ObjectDelete();
  editor->TransformTwist(true);
  editor->ObjectDuplicate();
  EXPECT_EQ(editor->undoList.back().undoType, UndoType::undoObjectDelete) << "the tools need a selection";
}

TEST_F(ObjectEditing, ACardPlacesItsObjectAHundredMetresAheadWhenTheViewMeetsNothing) {
  Transform& view = editor->cam->transform();
  view.SetPosition({0.f, 100.f, 0.f});
  // The second value is the tilt, and a negative one looks up, so from here the ray meets no
  // ground.
  editor->camRot = {0.f, -30.f};
  // The camera takes camRot during a frame, so one has to pass before the view's direction is used
  // to place anything.
  Frames(1);
  editor->ToggleObjectPanel();
  Frames(1);
  Press("Well_A");
  ASSERT_EQ(MapManager::Instance->spawnedObjects.size(), 1u);
  Object* well = MapManager::Instance->spawnedObjects.back().get();
  // Looking up by 30 degrees from a height of 100, a hundred metres ahead ends at a height of
  // about 150.
  EXPECT_EQ(well->transform().position(), view.position() + view.forward() * 100.f);
}
}  // namespace
