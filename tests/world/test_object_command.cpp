/*
 * Checks the text form in which an object's path points and cube look are stored. The object's
 * name decides whether it has a command at all and which parts go into it; writing joins blocks of
 * the form label{values}, and reading takes them apart again. Most tests write, read and compare,
 * or feed damaged text to show that a bad block is dropped without spoiling its neighbours. An
 * absent result and an empty one mean different things throughout.
 */
#include <gtest/gtest.h>

#include "world/KorvEditorCommands.h"
#include "world/ObjectCommand.h"

namespace {
TEST(ObjectCommand, OnlyPathsAndScalableCubesCarryACommand) {
  for (const char* name : {"Path_Red_1", "Bot_Path_A_2", "Cube_Scalable_3", "Path_Cube_Scalable_4"})
    EXPECT_TRUE(KorvEditor::HasCmd(name)) << name;
  // The match is case sensitive and needs the underscore after Path, and Scalable alone is not
  // enough.
  for (const char* name : {"Tree_A_1", "Scalable_2", "path_3", "Cube_scalable_4", "Path"})
    EXPECT_FALSE(KorvEditor::HasCmd(name)) << name;
}

TEST(ObjectCommand, PathPointsAreWrittenAsNumberedBlocksWithTwoDecimals) {
  EXPECT_EQ(ObjectCommand::PathPointsText({{0, 0, 0}, {0, 0, 20}}),
            "point_0{0.00, 0.00, 0.00}point_1{0.00, 0.00, 20.00}");
  EXPECT_EQ(ObjectCommand::PathPointsText({{0, 0, 0}, {-4, 0, 20.5f}}),
            "point_0{0.00, 0.00, 0.00}point_1{-4.00, 0.00, 20.50}");
  EXPECT_EQ(ObjectCommand::PathPointsText({}), "");
}

TEST(ObjectCommand, PathPointsAreReadInTextOrderWhateverTheirLabelsSay) {
  // The labels 7 and 3 neither sort the points nor survive: writing numbers them afresh from 0.
  const auto points = ObjectCommand::ReadPathPoints("point_7{1, 2, 3}point_3{4, 5, 6}");
  EXPECT_EQ(points, (std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(ObjectCommand::PathPointsText(points), "point_0{1.00, 2.00, 3.00}point_1{4.00, 5.00, 6.00}");

  const std::string same = "point_0{1.00, 0.00, 2.00}point_1{3.00, 0.00, 4.00}";
  EXPECT_EQ(ObjectCommand::PathPointsText(ObjectCommand::ReadPathPoints(same)), same);

  std::vector<Vector3> ten;
  // Whole numbers are used because two decimals hold them exactly; a value such as 0.125 would
  // come back rounded.
  for (int i = 0; i < 10; ++i) ten.push_back({static_cast<float>(i), 0, 20.f * i});
  EXPECT_EQ(ObjectCommand::ReadPathPoints(ObjectCommand::PathPointsText(ten)), ten);
}

TEST(ObjectCommand, APathTextWithoutPointsGivesNone) {
  // In turn: no text, a block never closed, a block without a comma, empty blocks, and a closing
  // brace without an opening one.
  for (const char* text : {"", "point_0{1, 2, 3", "label{nocomma}", "{}{}", "1, 2, 3}"})
    EXPECT_TRUE(ObjectCommand::ReadPathPoints(text).empty()) << text;
  // A part with a comma that is not a vector is skipped; the others still count.
  EXPECT_EQ(ObjectCommand::ReadPathPoints("point_0{1,x,3}point_1{4,5,6}color{1,0,0,1}"),
            (std::vector<Vector3>{{4, 5, 6}, {1, 0, 0}}));
}

TEST(ObjectCommand, ACubeWritesItsColourAndItsTextureWhenTextured) {
  EXPECT_EQ(ObjectCommand::CubeText({Color(0.5f, 0.25f, 1, 1), std::nullopt}), "color{0.50,0.25,1.00,1.00}");
  // The texture's scale is written in its shortest form, 0.5 or 2, unlike the colour's fixed two
  // decimals.
  EXPECT_EQ(ObjectCommand::CubeText({Color(1, 1, 1, 0.5f), CubeTexture{"Bricks_A", 0.5f}}),
            "color{1.00,1.00,1.00,0.50}texture{Bricks_A,0.5}");
  EXPECT_EQ(ObjectCommand::CubeText({Color::black, CubeTexture{"Planks", 2.f}}),
            "color{0.00,0.00,0.00,1.00}texture{Planks,2}");
}

TEST(ObjectCommand, CubeColourAndTextureSurviveTheirText) {
  // The colours are multiples of 0.25, which two decimals keep exactly. The scale 0.125 would not
  // survive two decimals, so it proves that the scale is written in full.
  const CubeLook looks[] = {
      {Color(0.5f, 0.25f, 1, 1), std::nullopt},
      {Color(0.75f, 0, 0.5f, 0.25f), CubeTexture{"Bricks_A", 0.125f}},
      {Color(1, 1, 1, 1), CubeTexture{"Concrete", 1.f}},
  };
  for (const CubeLook& look : looks) {
    const auto back = ObjectCommand::ReadCube(ObjectCommand::CubeText(look));
    // Both levels are optional, the whole look and the colour in it, and must be checked before
    // the colour is read.
    ASSERT_TRUE(back && back->color);
    EXPECT_EQ(*back->color, look.color);
    EXPECT_EQ(back->texture, look.texture);
  }
}

TEST(ObjectCommand, ACubeCommandChangesOnlyWhatItsBlocksSay) {
  // A colour of three numbers is accepted and gets an alpha of 1.
  const auto red = ObjectCommand::ReadCube("color{1.00,0.00,0.00}");
  ASSERT_TRUE(red && red->color);
  EXPECT_EQ(*red->color, Color(1, 0, 0, 1));
  EXPECT_FALSE(red->texture);

  // A texture block without its scale is dropped; the colour still applies.
  const auto noScale = ObjectCommand::ReadCube("color{0,0,1,1}texture{Bricks_A}");
  ASSERT_TRUE(noScale);
  EXPECT_EQ(noScale->color, Color(0, 0, 1, 1));
  EXPECT_FALSE(noScale->texture);

  // A path's blocks and a trailing key without a value are ignored; the last colour wins.
  const auto mixed = ObjectCommand::ReadCube("point_0{1, 2, 3}color{1,0,0,1}color{0,1,0,1}texture{Planks,2}color");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->color, Color(0, 1, 0, 1));
  EXPECT_EQ(mixed->texture, (CubeTexture{"Planks", 2.f}));

  // Text without a complete block gives no look at all, while a complete block with a bad value,
  // as below, gives a look whose colour is unset.
  EXPECT_FALSE(ObjectCommand::ReadCube(""));
  EXPECT_FALSE(ObjectCommand::ReadCube("color"));
  const auto bad = ObjectCommand::ReadCube("color{1,x,0}");
  ASSERT_TRUE(bad);
  EXPECT_FALSE(bad->color);
}

TEST(ObjectCommand, AnObjectsCommandPutsItsPathBeforeItsCube) {
  const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 20}};
  const CubeLook look{Color(0.5f, 0.25f, 1, 1), std::nullopt};
  // Points and look are passed in every time here; the name alone selects which of them are
  // written.
  EXPECT_EQ(ObjectCommand::Compose("Path_Cube_Scalable_1", points, look),
            "point_0{0.00, 0.00, 0.00}point_1{0.00, 0.00, 20.00}color{0.50,0.25,1.00,1.00}");
  EXPECT_EQ(ObjectCommand::Compose("Path_Red_2", points, look), "point_0{0.00, 0.00, 0.00}point_1{0.00, 0.00, 20.00}");
  EXPECT_EQ(ObjectCommand::Compose("Cube_Scalable_3", points, look), "color{0.50,0.25,1.00,1.00}");
  // A path that exists but has no points gives an empty text, whereas a missing one gives no
  // command.
  EXPECT_EQ(ObjectCommand::Compose("Path_Red_4", std::vector<Vector3>{}, std::nullopt), "");
  // Without a path component or a renderer there is nothing to say.
  EXPECT_EQ(ObjectCommand::Compose("Path_Red_5", std::nullopt, std::nullopt), std::nullopt);
  EXPECT_EQ(ObjectCommand::Compose("Cube_Scalable_6", std::nullopt, std::nullopt), std::nullopt);
  // The name is decisive: even with points and a look at hand, a tree has no command.
  EXPECT_EQ(ObjectCommand::Compose("Tree_A_7", points, look), std::nullopt);
}
}  // namespace
