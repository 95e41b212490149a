// The editor shell in the shipped scene: its place in the world, the modes and panels, the
// fly camera, the screen markers, the status text, the map list and the hidden HUD.
#include <algorithm>
#include <fstream>

#include "bots_vehicles/EntitiesPath.h"
#include "editor/EditorRules.h"
#include "engine/core/Scene.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "tests/editor/EditorTestScene.h"

namespace {
using EditMode = KorvEditor::EditMode;

// World code finds the editor through static instances, so these must be set while the scene is
// open and null once it has been left.
TEST_F(EditorTestScene, TheWorldSeesTheEditorUntilItIsLeft) {
  OpenEditor();
  EXPECT_EQ(KorvEditor::Instance, editor);
  ASSERT_EQ(MapManager::Instance->flags.size(), 5u) << "the editor's five default flags";
  EXPECT_EQ(MapManager::Instance->flags[0].flagTransform->name, "A");
  EXPECT_EQ(MapManager::Instance->flags[4].flagTransform->name, "E");
  // camRot keeps yaw in x and pitch in y, the reverse of the Euler axes they turn about.
  EXPECT_EQ(editor->camRot, Vector2(0.f, editor->cam->transform().eulerAngles().x)) << "yaw and pitch from the camera";

  editor->ExitMap();
  // The scene change doesn't finish inside ExitMap, so the test waits for the new scene before it
  // reads the instances.
  ASSERT_TRUE(Until([] { return SceneManager::GetActiveScene().name() == "BeforeMenu"; }));
  EXPECT_EQ(KorvEditor::Instance, nullptr) << "no world code reads an editor that has gone";
  EXPECT_EQ(MapManager::Instance, nullptr);
}

TEST_F(EditorTestScene, TheMenuOpensTheEditorAndLeavingItStartsTheGameAgain) {
  RegisterGameContent();
  // This test gets to the editor through the menu and not through OpenEditor, so it registers the
  // content and installs the scripted mouse itself before anything is pressed.
  input = &ScriptedInput::Install();
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  ASSERT_TRUE(Until([] { return Object::Find("EDITOR Button") != nullptr; }));
  // The menu's start applies its render resolution, which lays the screen out anew.
  Frames(2);
  Press("EDITOR Button");
  ASSERT_TRUE(Until([] { return KorvEditorController::Current() != nullptr; }));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Editor");
  EXPECT_EQ(GameManager::Instance, nullptr) << "no match controller inside the editor";
  Frames(2);
  Press("Exit Button");
  Press("Leave Button");
  ASSERT_TRUE(Until([] { return SceneManager::GetActiveScene().name() == "BeforeMenu"; }));
  EXPECT_EQ(KorvEditor::Instance, nullptr);
}

TEST_F(EditorTestScene, ChoosingAModeTwiceReturnsToFreeViewingWithItsPanelsAndFog) {
  OpenEditor();
  // Remembered before sculpting thins the fog to 0.0001, because leaving the mode must bring back
  // the scene's own value and not a fixed one.
  const float sceneFog = RenderSettings::fogDensity;
  editor->SelectEditMode("sculpt");
  EXPECT_EQ(editor->editMode, EditMode::sculpt);
  EXPECT_TRUE(editor->brushPropertisePanel->activeSelf());
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.0001f);
  const Color grey{0.5f, 0.5f, 0.5f, 1.f};
  for (const Ref<Button>& button : editor->editModeButtons)
    EXPECT_EQ(button->colors.normalColor, button->name() == "Button_sculpt" ? Color::white : grey) << button->name();

  editor->SelectEditMode("sculpt");
  EXPECT_EQ(editor->editMode, EditMode::none);
  EXPECT_FALSE(editor->brushPropertisePanel->activeSelf());
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity, sceneFog);
  for (const Ref<Button>& button : editor->editModeButtons) EXPECT_EQ(button->colors.normalColor, Color::white);

  editor->SelectEditMode("digging");
  EXPECT_EQ(editor->editMode, EditMode::none) << "a text that names no mode changes nothing";

  editor->SelectEditMode("logic");
  EXPECT_TRUE(editor->weatherButton->activeSelf());
  // Opened by hand so that there is something to close. Logic is left in both ways, here by
  // changing to paint and below by toggling it off, and the panel must close each time.
  editor->weatherPanel->SetActive(true);
  editor->SelectEditMode("paint");
  EXPECT_FALSE(editor->weatherPanel->activeSelf()) << "only logic keeps the logic panels";
  EXPECT_FALSE(editor->weatherButton->activeSelf());
  editor->SelectEditMode("logic");
  editor->weatherPanel->SetActive(true);
  editor->SelectEditMode("logic");
  EXPECT_EQ(editor->editMode, EditMode::none);
  EXPECT_FALSE(editor->weatherPanel->activeSelf());
}

TEST_F(EditorTestScene, TheObjectPanelListsEveryTemplateWithCommandsFirstAndClosesTheOthers) {
  OpenEditor();
  editor->SelectEditMode("logic");
  // Set active directly, to show that opening the object panel closes another logic panel.
  editor->logicEnviromentPanel->SetActive(true);
  editor->ToggleObjectPanel();
  EXPECT_TRUE(editor->logicObjectPanel->activeSelf());
  EXPECT_FALSE(editor->logicEnviromentPanel->activeSelf()) << "the logic panels are exclusive";
  // The cards are siblings of their template, so the child count includes the hidden template: 20
  // cards and 1 template make 21. Opening the panel again must not raise it.
  const Transform& cards = *editor->objectCardTemplate->transform().parent();
  ASSERT_EQ(cards.childCount(), 21) << "the template and a card per thumbnail";
  EXPECT_FALSE(editor->objectCardTemplate->activeSelf());
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(KorvEditor::HasCmd(cards.GetChild(i)->name())) << cards.GetChild(i)->name();
  // A card object keeps the name of what it places, while its label can differ: Path_Bot is shown
  // as AI_Guide.
  const Transform* path = cards.Find("Path_Bot");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->GetChild(0)->gameObject().GetComponent<Text>()->text, "AI_Guide");
  EXPECT_TRUE(path->gameObject().GetComponent<RawImage>()->texture) << "its thumbnail";

  editor->ToggleObjectPanel();
  editor->ToggleObjectPanel();
  EXPECT_EQ(cards.childCount(), 21) << "the cards are built once";
  editor->ToggleTexturePanel();
  EXPECT_FALSE(editor->logicObjectPanel->activeSelf());
  EXPECT_TRUE(editor->logicObjectTexturePanel->activeSelf());
  EXPECT_TRUE(editor->logicObjectColorPickPanel->activeSelf());
}

TEST_F(EditorTestScene, TheCameraFliesWithTheStickTurnsWithTheMouseAndHoldsStillForASelection) {
  OpenEditor();
  Transform& view = editor->cam->transform();
  const Vector3 start = view.position();
  const Vector3 right = view.right();
  input->SetAxis("Horizontal", 1.f);
  Frames(2);
  // The expected way is 2 * (0.25 + 0.5 / 60), about 0.517. The ramp changes the speed by only
  // 0.0083 between the two frames, which the tolerance of 0.01 covers.
  EXPECT_NEAR(Vector3::Distance(view.position(), start + right * (0.25f + 0.5f / 60.f) * 2.f), 0.f, 0.01f)
      << "a step a frame at the fly speed, whatever the frame time";
  input->SetAxis("Horizontal", 0.f);
  Frames(1);

  const float yaw = editor->camRot.x, pitch = editor->camRot.y;
  // The mouse turns the view by 0.1 degrees a pixel: 30 across adds 3 to the yaw, and 10 up takes
  // 1 off the pitch.
  input->MoveMouseBy({30.f, 10.f});
  Frames(1);
  EXPECT_NEAR(editor->camRot.x, yaw + 3.f, 1e-4f);
  EXPECT_NEAR(editor->camRot.y, pitch - 1.f, 1e-4f);

  editor->SelectEditMode("logic");
  Object* tree = editor->SpawnObject("Tree_A", {0.f, 0.f, 0.f}, Vector3::zero, Vector3::one, false, std::nullopt, false);
  editor->SetObjInitials(*tree);
  editor->ObjectSelect(*tree, true, true, std::nullopt);
  // Read after the selection is made, so that only movement caused by the stick would show as a
  // difference.
  const Vector3 held = view.position();
  input->SetAxis("Vertical", 1.f);
  input->MoveMouseBy({10.f, 0.f});
  Frames(2);
  EXPECT_EQ(view.position(), held) << "the stick moves the selection, not the camera";
  // Ten more pixels add 1 degree to the 3 from before, hence 4 above the starting yaw.
  EXPECT_NEAR(editor->camRot.x, yaw + 4.f, 1e-4f) << "the view still turns";
}

// The platform is a global, so it is put back before the base fixture is torn down; otherwise
// later tests in the same process would run as a phone. It is set before the test opens the
// editor.
struct PhoneEditor : EditorTestScene {
  void SetUp() override {
    EditorTestScene::SetUp();
    Application::platform = RuntimePlatform::Phone;
  }
  void TearDown() override {
    Application::platform = RuntimePlatform::Desktop;
    EditorTestScene::TearDown();
  }
};

TEST_F(PhoneEditor, OnlyFingersOnTheRightHalfTurnTheView) {
  OpenEditor();
  const Vector2 start = editor->camRot;
  // The finger moves 60 pixels across, which at the rate seen on the right half would turn the
  // view by 12 degrees.
  input->TouchDown(1, {200.f, 300.f});
  Frames(1);
  input->TouchMove(1, {260.f, 320.f});
  Frames(1);
  EXPECT_EQ(editor->camRot, start) << "the left half never turns the view";
  // The first finger is lifted before the second goes down, so the turn below comes from one
  // finger alone.
  input->TouchUp(1, {260.f, 320.f});
  input->TouchDown(2, {1000.f, 300.f});
  Frames(1);
  input->TouchMove(2, {1050.f, 280.f});
  Frames(1);
  // A finger turns the view by 0.2 degrees a pixel, twice the mouse's rate: 50 across gives 10,
  // and 20 down gives 4 more pitch.
  EXPECT_NEAR(editor->camRot.x, start.x + 10.f, 1e-4f);
  EXPECT_NEAR(editor->camRot.y, start.y + 4.f, 1e-4f);
}

TEST_F(EditorTestScene, APointMoreThan45DegreesOffTheViewIsParkedOffTheLeftEdge) {
  OpenEditor();
  Transform& view = editor->cam->transform();
  // From here the view looks along +z at height 50, so the angle of each case follows from its
  // offset to this point.
  view.SetPositionAndRotation({0.f, 50.f, 0.f}, Quaternion::identity);
  struct Case {
    Vector3 point;
    bool parked;
  };
  // At 100 ahead, 99 to the side is 44.7 degrees and stays, while 101 is 45.3 and is parked. The
  // limit holds vertically too, for the point 250 below. The last point is the camera's own
  // position, which has no direction and must not be parked.
  const Case cases[] = {
      {{0.f, 50.f, 100.f}, false}, {{99.f, 50.f, 100.f}, false}, {{101.f, 50.f, 100.f}, true},
      {{0.f, 50.f, -100.f}, true}, {{0.f, -200.f, 100.f}, true}, {{0.f, 50.f, 0.f}, false},
  };
  for (const Case& c : cases) {
    const Vector3 projected = editor->cam->WorldToScreenPoint(c.point);
    // A parked point gets x = -500, so its marker lies off the screen. Its height is the projected
    // one held to 0 to 720, and its depth is 0.
    const Vector3 expected =
        c.parked ? Vector3(-500.f, std::clamp(projected.y, 0.f, 720.f), 0.f) : projected;
    EXPECT_EQ(editor->WorldToScreenPoint(c.point), expected) << c.point;
  }
  EXPECT_EQ(editor->WorldToScreenPoint({0.f, -200.f, 100.f}).y, 0.f) << "its height is kept on the screen";
}

TEST_F(EditorTestScene, TeamBaseAndSpawnSpotMarkersFollowTheBasesInLogicOnly) {
  OpenEditor();
  MapManager& map = *MapManager::Instance;
  ASSERT_EQ(map.spawnPointsUI.size(), 2u);
  // The map's set-up of the editor's markers makes eleven spawn spot markers of the first.
  while (map.spawnPointsIndividual.size() < 11) {
    Image* spot = Object::Create("Spawn Spot")->AddComponent<Image>();
    // New markers join the parent of the first one, so at least one must already exist.
    spot->transform().SetParent(map.spawnPointsIndividual.front()->transform().parent(), false);
    map.spawnPointsIndividual.push_back(spot);
  }
  editor->SelectEditMode("logic");
  Frames(1);
  for (size_t i = 0; i < 2; ++i) {
    const Vector3 at = editor->WorldToScreenPoint(map.spawnPoints[i]->position());
    EXPECT_EQ(map.spawnPointsUI[i]->anchoredPosition(), Vector2(at.x, at.y)) << i;
    EXPECT_EQ(map.spawnPointsUI[i]->transform().localScale(), Vector3(0.75f, 0.75f, 0.75f)) << "a 720-pixel screen";
  }
  // Spot markers belong to a selected base, so they stay at zero scale while none is selected,
  // even in logic.
  for (const Ref<Image>& spot : map.spawnPointsIndividual) EXPECT_EQ(spot->transform().localScale(), Vector3::zero);

  Transform& red = *map.spawnPoints[0];
  // The x scale of the base sets the spread of its spots. At 50 they stand ten units apart, which
  // keeps all eleven expected places distinct.
  red.SetLocalScale({50.f, 1.f, 1.f});
  editor->SetObjInitials(red.gameObject());
  // Passing false for both flags leaves copy and delete disabled for the selected base.
  editor->ObjectSelect(red.gameObject(), false, false, std::nullopt);
  EXPECT_FALSE(editor->transformCopyButton->interactable);
  EXPECT_FALSE(editor->transformDeleteButton->interactable);
  Frames(1);
  // The marker index rises while k falls from 5 to -5, so the first marker stands 50 units along
  // the base's right and the last 50 units the other way.
  for (int i = 0, k = 5; i < 11; ++i, --k) {
    const Vector3 spot = red.position() + red.right() * GameUtility::SpawnOffset(k, 50.f);
    const Vector3 at = editor->WorldToScreenPoint(spot);
    const RectTransform& marker = RectTransform::Of(map.spawnPointsIndividual[i]->gameObject());
    EXPECT_EQ(marker.anchoredPosition(), Vector2(at.x, at.y)) << k;
    EXPECT_EQ(marker.transform().localScale(), Vector3::one) << "a 720-pixel screen";
  }

  // Toggles logic off while the base is still selected. Both kinds of marker must vanish, and the
  // base markers also go back to the origin.
  editor->SelectEditMode("logic");
  Frames(1);
  for (const Ref<RectTransform>& marker : map.spawnPointsUI) {
    EXPECT_EQ(marker->anchoredPosition(), Vector2::zero);
    EXPECT_EQ(marker->transform().localScale(), Vector3::zero);
  }
  for (const Ref<Image>& spot : map.spawnPointsIndividual) EXPECT_EQ(spot->transform().localScale(), Vector3::zero);
}

TEST_F(EditorTestScene, TheStatusTextShowsTheSelectionOrInLogicTheCamera) {
  OpenEditor();
  Text& status = *editor->transformStatus;
  Frames(1);
  EXPECT_FALSE(status.gameObject().activeSelf()) << "hidden in free viewing without a selection";
  editor->SelectEditMode("logic");
  Frames(1);
  EXPECT_TRUE(status.gameObject().activeSelf());
  const Transform& view = editor->cam->transform();
  EXPECT_EQ(status.text, EditorRules::CameraStatus(view.position(), view.eulerAngles()));
  // Spawning alone selects nothing. Once the house is selected its values replace the camera's,
  // though the mode is still logic.
  Object* house =
      editor->SpawnObject("House_A", {12.f, 3.f, -4.5f}, {0.f, 90.f, 0.f}, {2.f, 1.f, 1.f}, false, std::nullopt, false);
  editor->SetObjInitials(*house);
  editor->ObjectSelect(*house, true, true, std::nullopt);
  Frames(1);
  EXPECT_EQ(status.text, "POS 12.0, 3.0, -4.5\nROT 0.0, 90.0, 0.0\nSCL 2.0, 1.0, 1.0");
}

// Creates a map folder on disk, with a small real JPEG if asked, so that loading the thumbnail is
// tested as well. The temporary stream closes at the end of its statement, so the file is complete
// when this returns.
void MakeMap(const std::string& name, bool withThumbnail) {
  const std::filesystem::path folder = MapFolder::MapsFolder() / name;
  std::filesystem::create_directories(folder);
  if (!withThumbnail) return;
  const auto jpeg = ImageCodec::EncodeToJPG(Texture2D(30, 20, TextureFormat::RGB24, false), 90);
  std::ofstream(folder / "Thumbnail.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
}

TEST_F(EditorTestScene, TheMapListShowsTheFoldersLastListedFirstAndSelectsByTap) {
  // The folders must exist before the editor opens, because its map list is checked without
  // listing again. Only Canal begins with C, so it alone gets a thumbnail.
  for (const char* name : {"Bocage", "Canal", "Dunes"}) MakeMap(name, name[0] == 'C');
  OpenEditor();
  const Transform& cards = *editor->mapListCard->transform().parent();
  std::vector<std::string> listed;
  // Inserting at the front reverses the order. The expected list is built from MapFolder::List
  // itself, so the test doesn't depend on the order in which the file system returns folders.
  for (const MapFolder& folder : MapFolder::List()) listed.insert(listed.begin(), folder.name());
  listed.push_back(editor->mapListCard->name);
  // Three maps and the template card, which stays last in the row.
  ASSERT_EQ(cards.childCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cards.GetChild(i)->name(), listed[i]) << i;
  EXPECT_TRUE(cards.Find("Canal")->gameObject().GetComponent<RawImage>()->texture) << "its thumbnail";
  EXPECT_FALSE(cards.Find("Dunes")->gameObject().GetComponent<RawImage>()->texture);
  EXPECT_EQ(cards.Find("Dunes")->GetChild(0)->gameObject().GetComponent<Text>()->text, "Dunes");

  Press("Exit Button");
  ASSERT_TRUE(editor->exitPanel->activeSelf());
  EXPECT_EQ(editor->editorCanvas->alpha, 0.f) << "the controls fade while the exit panel shows";
  // The map buttons can be used only while a map is chosen. Tapping the same card again clears the
  // name and disables them.
  Press("Canal");
  EXPECT_EQ(editor->mapName, "Canal");
  for (const Ref<Button>& button : editor->mapListButtons) EXPECT_TRUE(button->interactable) << button->name();
  Press("Canal");
  EXPECT_EQ(editor->mapName, "") << "a second tap deselects";
  for (const Ref<Button>& button : editor->mapListButtons) EXPECT_FALSE(button->interactable) << button->name();

  editor->GetMapList();
  // The old cards need time to be destroyed; counted straight away, they could still be among the
  // children.
  Frames(2);
  EXPECT_EQ(cards.childCount(), 4) << "a new listing replaces the cards";

  Press("New Map");
  InputField& name = *editor->mapNameInput;
  ASSERT_TRUE(name.transform().parent()->gameObject().activeSelf()) << "the new-map card opens the name box";
  name.SetText("d-day/omaha?");
  // The test raises the end-of-edit event itself after setting the text. The slash and the
  // question mark become underscores, and the hyphen stays.
  name.onEndEdit.Invoke(name.text());
  EXPECT_EQ(name.text(), "d-day_omaha_");

  Press("Close Button");
  EXPECT_FALSE(editor->exitPanel->activeSelf());
  EXPECT_EQ(editor->editorCanvas->alpha, 1.f);
}

TEST_F(EditorTestScene, TheHudHidesAndComesBackWithAFaintButton) {
  OpenEditor();
  Frames(1);
  ASSERT_TRUE(editor->noHudButton->gameObject().activeSelf()) << "shown in free viewing";
  Press("No HUD Button");
  EXPECT_EQ(editor->editorCanvas->alpha, 0.f);
  // Both alphas match the canvas alpha plus 0.05. With the canvas at 0, the button therefore stays
  // faintly visible and can still be found to bring the controls back.
  EXPECT_FLOAT_EQ(editor->noHudButton->colors.normalColor.a, 0.05f);
  Press("No HUD Button");
  EXPECT_EQ(editor->editorCanvas->alpha, 1.f);
  EXPECT_FLOAT_EQ(editor->noHudButton->colors.normalColor.a, 1.05f);
  editor->SelectEditMode("logic");
  Frames(1);
  EXPECT_FALSE(editor->noHudButton->gameObject().activeSelf()) << "only free viewing offers it";
}
}  // namespace

namespace {
TEST_F(EditorTestScene, ABotPathsPointButtonsAreNumberedPlacedInLogicOnlyAndSelectThePathWithTheirPoint) {
  OpenEditor();
  // The text carries the path's points, each as a numbered name with its coordinates in braces.
  // The second lies 20 units ahead, so its button can be told from one placed at the path's own
  // position.
  Object* placed = editor->SpawnObject("Path_Bot", {0.f, 5.f, 0.f}, Vector3::zero, Vector3::one, false,
                                       std::string("point_0{0.00, 0.00, 0.00}point_1{0.00, 0.00, 20.00}"), false);
  ASSERT_TRUE(placed);
  const EntitiesPath& path = *placed->GetComponent<EntitiesPath>();
  ASSERT_EQ(path.pathPoints.size(), 2u);
  // The labels count from 1 although the points are numbered from 0. The button, its rectangle,
  // image and text must all be present before they are used.
  for (size_t i = 0; i < 2; ++i) {
    const EntitiesPath::PathPoint& record = path.pathPoints[i];
    ASSERT_TRUE(record.button && record.buttonRect && record.img && record.txt) << i;
    EXPECT_EQ(record.txt->text, std::to_string(i + 1));
    EXPECT_EQ(record.img->gameObject().activeSelf(), i == 0) << "the first point is marked";
  }
  Frames(1);
  EXPECT_EQ(path.pathPoints[1].buttonRect->transform().localScale(), Vector3::zero) << "hidden outside logic";
  // Invoking the event directly reaches the handler even though the button is scaled to nothing,
  // so the handler itself must check the mode.
  path.pathPoints[1].button->onClick.Invoke();
  EXPECT_NE(editor->SelectedObject(), placed) << "a click outside logic does nothing";

  editor->SelectEditMode("logic");
  Frames(1);
  // The button follows its own point and not the path object, yet clicking it selects the whole
  // path.
  const Vector3 at = editor->WorldToScreenPoint(path.pathPoints[1].point->transform().position());
  EXPECT_EQ(path.pathPoints[1].buttonRect->anchoredPosition(), Vector2(at.x, at.y));
  EXPECT_NE(path.pathPoints[1].buttonRect->transform().localScale(), Vector3::zero);
  path.pathPoints[1].button->onClick.Invoke();
  EXPECT_EQ(editor->SelectedObject(), placed);
  EXPECT_EQ(path.GetTeam(), "Red") << "the new map's red base lies nearer";

  // The handle is copied out first because the path reference dies with its object. The handle
  // itself turns false once the button is destroyed, which is what the last check reads.
  const Ref<Button> button = path.pathPoints[0].button;
  Object::Destroy(placed);
  Frames(1);
  EXPECT_FALSE(button) << "the buttons go with their path";
}
}  // namespace
