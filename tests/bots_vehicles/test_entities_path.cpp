/*
 * Checks how a path turns a points text into child objects, writes them back as text, and draws a
 * line with an arrowhead through them. Most tests feed SetupPoints a text and read the result from
 * GetPointsData, the points' local positions or the child objects. Random draws are checked
 * against a second source with the same seed, and the line's geometry is first checked as a plain
 * function of points. The last test joins the parts, running engine frames so that the path
 * updates its LineRenderer from the editor's mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bots_vehicles/EntitiesPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "world/KorvEditorCommands.h"

namespace {
class Paths : public ::testing::Test {
 protected:
  Engine engine;
  EntitiesPath* path = Object::Create("Path_Red")->AddComponent<EntitiesPath>();

  std::vector<Vector3> LocalPositions() const {
    std::vector<Vector3> out;
    for (const auto& record : path->pathPoints) out.push_back(record.point->transform().localPosition());
    return out;
  }
};

// The number in a label is not kept: point_7 stands first in its text and is written back as
// point_0, point_3 as point_1. A brace group without commas yields no point and uses up no index.
TEST_F(Paths, PointsTextsComeBackInTextOrderRenumberedFromZero) {
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"point_0{1.00, 0.00, 2.00}point_1{3.00, 0.00, 4.00}", "point_0{1.00, 0.00, 2.00}point_1{3.00, 0.00, 4.00}"},
      {"point_7{1, 2, 3}point_3{4, 5, 6}", "point_0{1.00, 2.00, 3.00}point_1{4.00, 5.00, 6.00}"},
      {"point_0{0,0,0}point_1{-4,0,20.5}", "point_0{0.00, 0.00, 0.00}point_1{-4.00, 0.00, 20.50}"},
      {"junk{no comma}point_0{1,2,3}", "point_0{1.00, 2.00, 3.00}"},
  };
  for (const auto& c : cases) {
    path->SetupPoints(c.text);
    EXPECT_EQ(path->GetPointsData(), c.written) << c.text;
  }
}

TEST_F(Paths, EachPointIsAChildNamedByItsIndexAtItsLocalPosition) {
  // The path stands away from the origin, so a point placed in world space would fail the local
  // position check below.
  path->transform().SetPosition({100, 5, -50});
  std::string text;
  for (int i = 0; i < 10; ++i) text += "p{" + std::to_string(i) + ", 1, " + std::to_string(2 * i) + "}";
  path->SetupPoints(text);

  ASSERT_EQ(path->pathPoints.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const Object* point = path->pathPoints[i].point.get();
    EXPECT_EQ(point->name, "_Path_Point_" + std::to_string(i));
    EXPECT_EQ(point->transform().parent(), &path->transform());
    EXPECT_EQ(point->transform().localPosition(), Vector3(float(i), 1, float(2 * i)));
  }
}

TEST_F(Paths, ASecondSetUpReplacesTheOldPoints) {
  path->SetupPoints("point_0{1,2,3}point_1{4,5,6}point_2{7,8,9}");
  // This reference does not keep the point alive, so it tells whether the old object is really
  // gone. The checks wait for a frame, and so do not require the removal to be complete when
  // SetupPoints returns.
  Ref<Object> old = path->pathPoints[0].point;
  path->SetupPoints("point_0{9,9,9}");
  engine.Frame(1.f / 60.f);
  EXPECT_FALSE(old);
  EXPECT_EQ(path->transform().childCount(), 1);
  EXPECT_EQ(path->GetPointsData(), "point_0{9.00, 9.00, 9.00}");
}

// No text, an empty one, one without braces and one whose braces lack commas all count as having
// no points.
TEST_F(Paths, WithoutPointsANewPathRunsAheadInTwentyMetreStepsWithASeededSidewaysDraw) {
  for (const std::optional<std::string_view> text :
       {std::optional<std::string_view>{}, std::optional<std::string_view>{""},
        std::optional<std::string_view>{"no braces"}, std::optional<std::string_view>{"point_0{1 2 3}"}}) {
    RandomSource random(42);
    path->SetupPoints(text, random);
    // Equal seeds give equal draws, so this holds only while a new path takes one draw per point,
    // in order, and nothing else from the source.
    RandomSource same(42);
    std::vector<Vector3> expected;
    for (int i = 0; i < EntitiesPath::MAX_POINTS; ++i)
      expected.emplace_back(float(same.Range(-10, 10)), 0.f, 20.f * i);
    EXPECT_EQ(LocalPositions(), expected);
  }
}

TEST_F(Paths, ANewPathsSidewaysDrawsAreWholeNumbersFromMinusTenToNine) {
  int lowest = 0, highest = 0;
  for (int seed = 0; seed < 200; ++seed) {
    RandomSource random(seed);
    for (const Vector3& p : EntitiesPath::NewPathPoints(random)) {
      // The cast drops any fraction, so only a whole number equals itself here.
      ASSERT_EQ(p.x, float(int(p.x)));
      lowest = std::min(lowest, int(p.x));
      highest = std::max(highest, int(p.x));
    }
  }
  EXPECT_EQ(lowest, -10);
  EXPECT_EQ(highest, 9);
}

// SetupPoints is not called here; with an empty text it would have made a new path.
TEST_F(Paths, APathWithoutPointsWritesNothing) { EXPECT_EQ(path->GetPointsData(), ""); }

TEST(PathLine, TheLineRunsThroughThePointsAndEndsInAnArrowheadAlongTheLastLeg) {
  struct Case {
    std::vector<Vector3> points;
    std::vector<Vector3> line;
  };
  // The arrowhead adds three positions: a barb 3 back and 3 to the right of the tip, the tip
  // again, then the barb on the left. For a leg along +x ending at (10, 0, 0), right is -z, which
  // gives (7, 0, -3) and (7, 0, 3).
  const std::vector<Case> cases = {
      {{{0, 0, 0}, {0, 0, 10}}, {{0, 0, 0}, {0, 0, 10}, {3, 0, 7}, {0, 0, 10}, {-3, 0, 7}}},
      {{{5, 1, 0}, {0, 0, 0}, {10, 0, 0}}, {{5, 1, 0}, {0, 0, 0}, {10, 0, 0}, {7, 0, -3}, {10, 0, 0}, {7, 0, 3}}},
      // Without a last leg the arrowhead keeps the world's axes.
      {{{2, 0, 2}}, {{2, 0, 2}, {5, 0, -1}, {2, 0, 2}, {-1, 0, -1}}},
      {{{1, 0, 1}, {1, 0, 1}}, {{1, 0, 1}, {1, 0, 1}, {4, 0, -2}, {1, 0, 1}, {-2, 0, -2}}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<Vector3> line = EntitiesPath::LinePositions(c.points);
    // Stops the test on a wrong count, since the loop indexes both lists.
    ASSERT_EQ(line.size(), c.line.size());
    for (size_t i = 0; i < line.size(); ++i)
      EXPECT_LT(Vector3::Distance(line[i], c.line[i]), 1e-4f) << c.points.size() << " points, position " << i;
  }
}

// The map editor as the path sees it.
struct EditorStandIn : KorvEditor {
  void ObjectSelect(Object&, bool, bool, std::optional<std::string>) override {}
  void OnTerrainUpdated() override {}
};

TEST_F(Paths, InTheEditorTheLineShowsInTheLogicModeOnlyInItsTeamsColourInThePathsOwnSpace) {
  LineRenderer& line = *path->gameObject().AddComponent<LineRenderer>();
  path->teamMats = {std::make_shared<Material>(), std::make_shared<Material>()};
  EditorStandIn& editor = *Object::Create("Editor")->AddComponent<EditorStandIn>();
  // The pointer is static and outlives this test's engine, which owns the editor, so it is cleared
  // at the end. An ASSERT failing in between would return before that.
  KorvEditor::Instance = &editor;
  editor.editMode = KorvEditor::EditMode::logic;
  path->transform().SetPosition({100, 5, -50});
  path->SetupPoints("point_0{0,0,0}point_1{0,0,10}");
  engine.Frame(1.f / 60.f);
  EXPECT_TRUE(line.enabled());
  EXPECT_EQ(line.sharedMaterial(), path->teamMats[0]);
  EXPECT_EQ(line.positions(), (std::vector<Vector3>{{0, 0, 0}, {0, 0, 10}, {3, 0, 7}, {0, 0, 10}, {-3, 0, 7}}));

  editor.editMode = KorvEditor::EditMode::sculpt;
  // Had the hidden line been redrawn, its second position would now be at z = 20.
  path->pathPoints[1].point->transform().SetLocalPosition({0, 0, 20});
  engine.Frame(1.f / 60.f);
  EXPECT_FALSE(line.enabled());
  EXPECT_EQ(line.positions()[1], Vector3(0, 0, 10)) << "a hidden line is left as it was";
  KorvEditor::Instance = nullptr;
}
}  // namespace
