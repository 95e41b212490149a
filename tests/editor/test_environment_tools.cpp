// The environment, weather and forest tools in the shipped editor scene.
#include "editor/EditorRules.h"
#include "engine/image/Texture2D.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/editor/EditorTestScene.h"
#include "world/AmbienceManager.h"

namespace {
using EditMode = KorvEditor::EditMode;

// The label is read from the slider's first child, with no check that the child or its Text
// exists, so this works only for sliders that carry their label there.
std::string LabelOf(const Slider& slider) {
  return slider.transform().GetChild(0)->gameObject().GetComponent<Text>()->text;
}

// The table fits 10 minus the whole part of the density, held at 1 or more: 1.9 counts as 1 and
// gives 9, 5 gives 5, and 10 would give 0 but stays at 1, as does 250.
TEST(EditorRules, AForestOfNineOrMoreDrawsNothingAndPlantsEveryCandidate) {
  const std::pair<float, int> cases[] = {{1.f, 9}, {1.9f, 9}, {5.f, 5}, {9.f, 1}, {10.f, 1}, {250.f, 1}};
  for (const auto& [density, draws] : cases) EXPECT_EQ(EditorRules::ForestDraws(density), draws) << density;
}

struct Environment : EditorTestScene {
  void SetUp() override {
    EditorTestScene::SetUp();
    OpenEditor();
    Press("Button_logic");
  }
  Transform& Ground() const { return TerrainManager::Instance->TerrainTransform(); }
  // The count covers planted and hand-placed trees alike, because both carry "Tree_A" in their
  // names. Entries of the list that are null or already destroyed are skipped, so a tree stops
  // counting as soon as it is destroyed.
  static int Trees() {
    int count = 0;
    for (const Ref<Object>& placed : MapManager::Instance->spawnedObjects)
      count += placed && !placed->destroyed() && placed->name.find("Tree_A") != std::string::npos ? 1 : 0;
    return count;
  }
};

TEST_F(Environment, TheSlidersMoveTheTerrainOnlyOnceThePanelHasOpened) {
  Slider& size = *editor->enviromentTerrainSize;
  EXPECT_FALSE(size.interactable) << "held still until the panel opens";
  // This 7 waits in the slider. The terrain stays at -2 until a slider is moved with the panel
  // open, and the size change below then brings the level along, which is why the position there
  // has y at 7.
  editor->enviromentTerrainLevel->SetValue(7.f);
  EXPECT_EQ(Ground().position().y, -2.f) << "a value set before then changes only the slider";

  Press("Environment Button");
  ASSERT_TRUE(editor->logicEnviromentPanel->activeSelf());
  EXPECT_TRUE(size.interactable);
  size.SetValue(4.f);
  EXPECT_EQ(editor->enviromentTerrainHeight->value(), 40.f) << "a wider map is made taller";
  EXPECT_EQ(LabelOf(*editor->enviromentTerrainHeight), "40");
  EXPECT_EQ(LabelOf(size), "4");
  // Size sets x and z, and the height slider sets y. Moving the size to 4 also moved the height
  // slider to 40, so both show up in one scale.
  EXPECT_EQ(Ground().localScale(), Vector3(4.f, 40.f, 4.f));
  EXPECT_EQ(Ground().position(), Vector3(0.f, 7.f, 0.f));
  editor->enviromentTerrainHeight->SetValue(25.f);
  EXPECT_EQ(Ground().localScale(), Vector3(4.f, 25.f, 4.f)) << "the height alone";
  editor->cloudCoverageSlider->SetValue(0.3f);
  EXPECT_EQ(LabelOf(*editor->cloudCoverageSlider), "0.30");
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CloudCoverageGlobal"), 0.3f);

  Press("Weather Button");
  EXPECT_FALSE(editor->logicEnviromentPanel->activeSelf()) << "the panels are exclusive";
  EXPECT_TRUE(editor->weatherPanel->activeSelf());
}

TEST_F(Environment, AConditionButtonLightsItselfAloneAndTheAmbienceAppliesIt) {
  Press("Weather Button");
  Press("afternoonRain");
  EXPECT_EQ(AmbienceManager::Instance->weatherCondition, WeatherCondition::afternoonRain);
  // Every button is checked, not just the pressed one, so a button left lit from an earlier choice
  // would fail. Normal and selected colours must agree, or the look would depend on which button
  // holds the UI selection.
  for (const Ref<Button>& button : editor->weatherListButton) {
    const Color expected = button->name() == "afternoonRain" ? Color(0.5f, 0.5f, 0.5f, 0.5f) : Color(0.f, 0.f, 0.f, 0.3f);
    EXPECT_EQ(button->colors.normalColor, expected) << button->name();
    EXPECT_EQ(button->colors.selectedColor, expected) << button->name();
  }
  Frames(1);
  EXPECT_EQ(AmbienceManager::Instance->lastweatherCondition, WeatherCondition::afternoonRain) << "applied next frame";
  Press("heavySnowCondition");
  EXPECT_EQ(AmbienceManager::Instance->terrainCondition, TerrainCondition::heavySnowCondition);
}

TEST_F(Environment, TheDefaultCameraFramesThePlayAreaAndKeepsTheModesFog) {
  editor->CalculateDefaultCamera();
  const Vector3 angles = editor->cam->transform().eulerAngles();
  // camRot keeps the turn about y first and the tilt about x second, the reverse of the order in
  // the Euler angles.
  EXPECT_EQ(editor->camRot, Vector2(angles.y, angles.x)) << "the view continues from there";
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.0001f) << "logic sees through the fog";
  // SetUp has already pressed this button once, so this second press leaves logic mode and the
  // scene's own fog is expected again.
  Press("Button_logic");
  editor->CalculateDefaultCamera();
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity, AmbienceManager::Instance->SceneFog());
}

TEST_F(Environment, TheForestGrowsOnGreenReplacesItselfAndTheClearToolTakesEveryTree) {
  TerrainManager& terrain = *TerrainManager::Instance;
  Texture2D& colours = *terrain.terrainColorMap;
  for (int row = 100; row < 150; ++row)
    for (int column = 100; column < 150; ++column) colours.SetPixel(column, row, Color(0.f, 1.f, 0.f));
  colours.Apply();
  // The samples carry the map's colours, so the cloud is rebuilt after painting; the count below
  // would otherwise be taken from the old colours.
  terrain.GeneratePointCloud();
  int green = 0;
  for (const auto& sample : terrain.terrainLowPointClouds) green += MapPicture::GrowsForest(sample.color) ? 1 : 0;
  // Enough green samples are needed for the later counts to mean something; with none, planting
  // and not planting would look the same.
  ASSERT_GT(green, 50);

  const Ref<Object> handPlaced = editor->SpawnObject("Tree_A", {200.f, 5.f, 200.f}, Vector3::zero, Vector3::one,
                                                     false, std::nullopt, false);
  const Ref<Object> well = editor->SpawnObject("Well_A", {210.f, 5.f, 200.f}, Vector3::zero, Vector3::one, false,
                                               std::nullopt, false);
  // The baseline is taken after the two placements above, so their own undo entries are not
  // mistaken for the forest's.
  const size_t entries = editor->undoList.size();
  Press("Environment Button");
  editor->forestSider->SetValue(10.f);
  EXPECT_EQ(LabelOf(*editor->forestSider), "10");
  EXPECT_EQ(Trees(), 1) << "planting waits for its button";
  Press("Plant Forest Button");
  EXPECT_EQ(Trees(), 1 + green) << "at ten every green sample plants";
  EXPECT_EQ(editor->undoList.size(), entries) << "forest trees leave no undo entries";
  // Without the replacement the count would be 1 + 2 * green, since the same samples qualify
  // again.
  Press("Plant Forest Button");
  EXPECT_EQ(Trees(), 1 + green) << "a second press replaces the forest";

  editor->forestSider->SetValue(0.f);
  Press("Plant Forest Button");
  EXPECT_EQ(Trees(), 1) << "zero only clears the planted forest";
  // The Ref tests false once its object is destroyed, so it tells whether this very tree survived,
  // which the count alone cannot.
  EXPECT_TRUE(handPlaced) << "hand-placed trees are no part of the planted forest";

  Press("Clear Forest Button");
  EXPECT_EQ(Trees(), 0) << "clearing takes hand-placed trees too";
  EXPECT_FALSE(handPlaced);
  EXPECT_TRUE(well) << "and leaves the rest";
}
}  // namespace
