// The map analyzer: its findings and texts over plain values, then its cards in the shipped
// editor scene.
#include "editor/EditorAnalyzer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/editor/EditorTestScene.h"

namespace {
using AnalyzeType = EditorAnalyzer::AnalyzeType;
using Finding = EditorAnalyzer::Tally::Finding;

// One object as the tally sees it. The scale defaults to one, so a case that leaves it out can't
// add a negative-scale finding by accident; the braced lists in the cases rely on this field
// order.
struct Placement {
  std::string name;
  Vector3 position;
  Vector3 euler;
  Vector3 scale = Vector3::one;
};

// Each call uses a fresh tally, so no count carries over between cases. The index handed to Count
// is what comes back in a finding's visited list, so expected indices are positions in the given
// vector.
std::vector<Finding> Analyse(const std::vector<Placement>& placed) {
  EditorAnalyzer::Tally tally;
  for (size_t i = 0; i < placed.size(); ++i)
    tally.Count(i, placed[i].name, placed[i].position, placed[i].euler, placed[i].scale);
  return tally.Findings();
}

// Spreads the copies one unit apart along x, so a group tested for its size never adds a same-spot
// finding of its own.
std::vector<Placement> Many(const std::string& name, int count) {
  std::vector<Placement> placed;
  for (int i = 0; i < count; ++i) placed.push_back({name + "_" + std::to_string(i), {static_cast<float>(i), 0.f, 0.f}, {}});
  return placed;
}

// The amount counts spots, not surplus objects: three walls and two boxes give 2, where counting
// the extras would give 3. Visited holds the first object of each spot, indices 0 and 5.
TEST(EditorAnalyzer, StackedSpotsAreCountedOnceEachByTheirFirstObject) {
  const Vector3 at{5.f, 1.f, 2.f}, turn{0.f, 90.f, 0.f};
  // Rotation belongs to the spot, so a 0.001 difference in yaw keeps the two crates apart. The
  // boxes differ only in the sign of zero, which must still count as the same place.
  std::vector<Placement> placed = {{"Wall_1", at, turn}, {"Wall_2", at, turn}, {"Wall_3", at, turn},
                                   {"Crate_4", {9.f, 0.f, 0.f}, {}}, {"Crate_5", {9.f, 0.f, 0.f}, {0.f, 0.001f, 0.f}},
                                   {"Box_6", {-0.f, 3.f, 0.f}, {}}, {"Box_7", {0.f, 3.f, 0.f}, {}}};
  const std::vector<Finding> findings = Analyse(placed);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].type, AnalyzeType::same_spot_objects);
  EXPECT_EQ(findings[0].amount, 2) << "three walls on one spot and two boxes on another; the crates are turned apart";
  EXPECT_EQ(findings[0].visited, (std::vector<size_t>{0, 5}));
}

TEST(EditorAnalyzer, EachCountPassesItsLimitOnlyAboveIt) {
  struct Case {
    std::vector<std::pair<std::string, int>> groups;
    std::vector<AnalyzeType> found;
  };
  // The groups are chosen so that one object can't count twice. 601 Tree_A and 2999 House_A are
  // 3600 objects, yet only the tree finding appears, so those trees stay out of the overall count.
  // Tree_B is not counted as a tree and trips the overall limit at 3001. Bush_Smoke counts as
  // smoke and not as a bush, although 301 bushes would be too many.
  const Case cases[] = {
      {{{"Particle_Smoke", 20}}, {}},
      {{{"Particle_Smoke", 21}}, {AnalyzeType::excessive_smoke}},
      {{{"Bush_A", 301}}, {AnalyzeType::excessive_bushes}},
      {{{"Tree_A", 601}, {"House_A", 2999}}, {AnalyzeType::excessive_trees}},
      {{{"Tree_B", 3001}}, {AnalyzeType::excessive_objects}},
      {{{"Bush_Smoke", 301}}, {AnalyzeType::excessive_smoke}},
  };
  for (const Case& c : cases) {
    std::vector<Placement> placed;
    // Each group starts again at x = 0, so Tree_A_0 and House_A_0 would share a spot. Using the
    // running size as z gives every placement a place of its own.
    for (const auto& [name, count] : c.groups)
      for (const Placement& p : Many(name, count))
        placed.push_back({p.name, p.position + Vector3(0.f, 0.f, static_cast<float>(placed.size())), {}});
    std::vector<AnalyzeType> found;
    for (const Finding& finding : Analyse(placed)) found.push_back(finding.type);
    EXPECT_EQ(found, c.found) << c.groups.front().first << " x " << c.groups.front().second;
  }
  // One mirrored axis is enough, whichever it is: Rock_1 is negative in y and Rock_3 in x. Both go
  // into a single finding, and Rock_2 with its default scale is passed over.
  const std::vector<Finding> negative =
      Analyse({{"Rock_1", {}, {}, {1.f, -1.f, 1.f}}, {"Rock_2", {1.f, 0.f, 0.f}, {}}, {"Rock_3", {2.f, 0.f, 0.f}, {}, {-2.f, 1.f, 1.f}}});
  ASSERT_EQ(negative.size(), 1u);
  EXPECT_EQ(negative[0].type, AnalyzeType::negative_scale);
  EXPECT_EQ(negative[0].visited, (std::vector<size_t>{0, 2}));
}

// The bytes C2 A7 are the UTF-8 section sign. It brackets the tagged parts of a card text, so that
// the typing can tell where a tag begins and ends.
TEST(EditorAnalyzer, CardTextsAndTheirTypingKeepTagsAndNumbersWhole) {
  EXPECT_EQ(EditorAnalyzer::CardText(AnalyzeType::excessive_smoke, 21, "", 0),
            "found \xC2\xA7<color=orange>21</color>\xC2\xA7 smoke particles, keep it below "
            "\xC2\xA7<color=orange>20</color>\xC2\xA7 for smoother gameplay.");
  EXPECT_EQ(EditorAnalyzer::CardText(AnalyzeType::same_spot_objects, 1, "Wall_1", 1),
            "found \xC2\xA7<color=orange>1</color>\xC2\xA7 overlapping spots \xC2\xA7<color=orange>[Wall_1]</color>"
            "\xC2\xA7 clipping can cause physics issues, one of them needs to be removed. "
            "\xC2\xA7<color=lime>view</color>\xC2\xA7");
  EXPECT_EQ(EditorAnalyzer::CardText(AnalyzeType::excessive_objects, 3001, "", 0).substr(0, 20), "overall objects are ");

  struct Case {
    const char* description;
    std::vector<std::string> steps;
  };
  // A marked part is typed in one step together with the character after its closing mark, so half
  // a tag never shows: the first case ends in "<b>9</b>c". A mark without a partner is typed as an
  // ordinary character, and a two-byte letter stays one step. Some literals are split because a
  // hex escape would otherwise swallow a following a or c.
  const Case cases[] = {
      {"ab\xC2\xA7<b>9</b>\xC2\xA7" "c", {"a", "b", "<b>9</b>c"}},
      {"x\xC2\xA7y\xC2\xA7", {"x", "y"}},
      {"\xC2\xA7" "a", {"\xC2\xA7", "a"}},
      {"caf\xC3\xA9", {"c", "a", "f", "\xC3\xA9"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorAnalyzer::TypingSteps(c.description), c.steps) << c.description;
  EXPECT_EQ(EditorAnalyzer::WithBracketedName("see [Wall_1] there", "Wall_7"), "see [Wall_7] there");
  // A closing bracket ahead of the opening one encloses no name, so the text comes back unchanged.
  EXPECT_EQ(EditorAnalyzer::WithBracketedName("no ] [ brackets", "x"), "no ] [ brackets");
}

// The scene must be open before the analyzer's Instance is read. The assertion in SetUp keeps a
// test body from running with a null analyzer.
struct Analyzer : EditorTestScene {
  EditorAnalyzer* analyzer = nullptr;
  void SetUp() override {
    EditorTestScene::SetUp();
    OpenEditor();
    analyzer = EditorAnalyzer::Instance;
    ASSERT_TRUE(analyzer);
  }
  Object* Spawn(const std::string& name, Vector3 at) {
    return editor->SpawnObject(name, at, Vector3::zero, Vector3::one, false, std::nullopt, false);
  }
  // Back to free viewing and long enough for a walk and the typing of its cards.
  void Analyse() {
    // The first choice enters logic and the second toggles it off again, which starts a walk. This
    // works only from free viewing; from logic the pair would end in logic.
    editor->SelectEditMode("logic");
    editor->SelectEditMode("logic");
    Frames(240);
  }
};

TEST_F(Analyzer, ADuplicateGivesAnOverlappingCardWhoseButtonVisitsAndSelectsInTurn) {
  Object* first = Spawn("Well_A", {10.f, 3.f, 10.f});
  Spawn("Well_A", {10.f, 3.f, 10.f});
  Object* other = Spawn("Wall_Brick", {-20.f, 3.f, 5.f});
  Spawn("Wall_Brick", {-20.f, 3.f, 5.f});
  Analyse();
  // Two duplicated pairs share one card, since cards stand for a type of finding and not for a
  // single spot.
  ASSERT_EQ(analyzer->analyzeCache.size(), 1u);
  const EditorAnalyzer::AnalyzeCard& card = *analyzer->analyzeCache[0];
  EXPECT_EQ(card.obj->name, "Analyzer Card[same_spot_objects]");
  EXPECT_TRUE(card.obj->activeSelf());
  EXPECT_TRUE(analyzer->infoParent->activeSelf());
  const std::string& typed = card.textUi->text;
  EXPECT_EQ(typed.find("\xC2\xA7"), std::string::npos) << "the marks never show";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(typed.rfind("found <color=orange>2</color> overlapping spots <color=orange>[Well_A_1]</color> ", 0), 0u)
      << typed;

  // A click switches to logic, selects the first object of the next spot and puts the camera 15
  // units from it. With two spots, three clicks visit the first, the second and the first again.
  card.obj->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(editor->editMode, KorvEditor::EditMode::logic);
  EXPECT_EQ(Selected(), first);
  EXPECT_NEAR(Vector3::Distance(editor->cam->transform().position(), first->transform().position()), 15.f, 1e-3f);
  card.obj->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(Selected(), other);
  EXPECT_NE(card.textUi->text.find("[" + other->name + "]"), std::string::npos) << "the card names what it shows";
  card.obj->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(Selected(), first) << "and starts over";
}

TEST_F(Analyzer, HidingThePanelWithFindingsShowsTheWarningAndSculptingStopsAWalk) {
  Spawn("Well_A", {10.f, 3.f, 10.f});
  Spawn("Well_A", {10.f, 3.f, 10.f});
  Analyse();
  analyzer->ToggleAnalyzer();
  Frames(1);
  EXPECT_FALSE(analyzer->infoParent->activeSelf());
  EXPECT_TRUE(analyzer->analyzerWarningImg->gameObject().activeSelf());

  // A new walk starts here, and a single frame leaves it unfinished, so the running routine and
  // its spinner can be seen.
  editor->SelectEditMode("logic");
  editor->SelectEditMode("logic");
  Frames(1);
  EXPECT_TRUE(analyzer->analyzerRoutine.running());
  EXPECT_TRUE(analyzer->analyzerLoading->activeSelf()) << "the spinner turns while it walks";
  editor->SelectEditMode("sculpt");
  Frames(1);
  EXPECT_FALSE(analyzer->analyzerRoutine.running()) << "sculpting stops the walk";
  EXPECT_FALSE(analyzer->analyzerWarningImg->gameObject().activeSelf());
  // Choosing sculpt a second time toggles it off, and the return to free viewing is what starts
  // the walk again.
  editor->SelectEditMode("sculpt");
  Frames(1);
  EXPECT_TRUE(analyzer->analyzerRoutine.running()) << "free viewing starts a new one";
}

TEST_F(Analyzer, AnObjectErasedWhileTheWalkPausesIsSkipped) {
  MapManager& map = *MapManager::Instance;
  // 1500 rocks need more than one slice of the walk but stay well under the overall limit, so only
  // a shared spot could produce a card.
  for (int i = 0; i < 1500; ++i) {
    Object* rock = Object::Create("Rock_" + std::to_string(i));
    rock->transform().SetPosition({static_cast<float>(i), 0.f, 0.f});
    map.spawnedObjects.push_back(rock);
  }
  // This pair lies beyond the first thousand, so the walk has not read it when it pauses. It would
  // be a finding if the erased rock were still counted.
  map.spawnedObjects[1201]->transform().SetPosition(map.spawnedObjects[1200]->transform().position());
  editor->SelectEditMode("logic");
  editor->SelectEditMode("logic");
  engine.Frame(0.15f);
  engine.Frame(0.15f);
  ASSERT_TRUE(analyzer->analyzerRoutine.running()) << "paused after the first thousand";
  Object::Destroy(map.spawnedObjects[1200].get());
  std::erase_if(map.spawnedObjects, [](const Ref<Object>& placed) { return !placed || placed->destroyed(); });
  Object* late = Object::Create("Rock_late");
  // The erasure has moved the later entries down by one, so index 1300 now holds Rock_1301. The
  // late rock shares a spot the walk has yet to read; a walk over the live list would report it.
  late->transform().SetPosition(map.spawnedObjects[1300]->transform().position());
  map.spawnedObjects.push_back(late);
  engine.Frame(0.01f);
  Frames(60, 0.05f);
  EXPECT_TRUE(analyzer->analyzeCache.empty())
      << "the walk reads the handles it started with: the erased rock is skipped and the late one waits";
}
}  // namespace
