/*
 * Checks the transform hierarchy: how local and world poses follow from each other, when a kept
 * world pose is renewed, and how children are ordered and found. Tests build small trees of
 * objects, change a node and read the result from another one. The fixture's engine has to exist
 * before objects are created.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {
struct TransformTest : ::testing::Test {
  Engine engine;
};

// Rotations go through floating-point trigonometry, so components are compared within 1e-4 and not
// exactly.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, ChildPoseFollowsRotatedAndScaledParent) {
  Transform& parent = Object::Create("parent")->transform();
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  Transform& child = Object::Create("child")->transform();
  // False keeps the local values as they are; by default the world pose is kept and the local one
  // recalculated.
  child.SetParent(&parent, false);
  // Scale, rotation and position apply in that order: (0,0,1) doubles to (0,0,2), turns to (2,0,0)
  // and moves by 10 to (12,0,0).
  child.SetLocalPosition({0, 0, 1});

  ExpectNear(child.position(), {12, 0, 0});  // parent's forward is world right
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
  // A direction is only rotated, so its length stays 1; a vector is scaled too and comes out with
  // length 2.
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(child.lossyScale(), {2, 2, 2});

  // The child is now 5 above its parent in the world; divided by the parent's scale of 2 that is
  // 2.5 locally.
  child.SetPosition({10, 5, 0});
  ExpectNear(child.localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseByDefault) {
  Transform& a = Object::Create("a")->transform();
  a.SetPosition({1, 2, 3});
  Transform& b = Object::Create("b")->transform();
  b.SetPosition({5, 5, 5});
  b.SetRotation(Quaternion::Euler(0, 45, 0));
  a.SetParent(&b);
  ExpectNear(a.position(), {1, 2, 3});
  a.SetParent(nullptr, false);
  EXPECT_EQ(a.parent(), nullptr);
}

// The world pose is kept from one change to the next: every change above a transform, of
// any kind, must reach it, and writing a value it already holds is no change.
TEST_F(TransformTest, AKeptWorldPoseFollowsEveryChangeAboveIt) {
  Transform& parent = Object::Create("parent")->transform();
  Transform& other = Object::Create("other")->transform();
  other.SetPosition({0, 3, 0});
  Transform& child = Object::Create("child")->transform();
  child.SetParent(&parent, false);
  child.SetLocalPosition({1, 0, 0});
  Transform& grandchild = Object::Create("grandchild")->transform();
  grandchild.SetParent(&child, false);
  grandchild.SetLocalPosition({0, 0, 2});

  // The changes run in this order and build on each other. Once the child has moved under other,
  // only changes to other can reach the grandchild, so the last one is made there.
  const std::vector<std::function<void()>> changes = {
      [&] { parent.SetLocalPosition({5, 0, 0}); },
      [&] { parent.SetLocalRotation(Quaternion::Euler(0, 90, 0)); },
      [&] { parent.SetLocalScale({2, 1, 3}); },
      [&] { parent.Rotate({30, 0, 0}); },
      [&] { parent.SetPosition({-4, 1, 2}); },
      [&] { child.SetParent(&other, false); },
      [&] { other.SetLocalEulerAngles({0, 0, 45}); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    // Reading the position first means a world pose is already held when the change comes, so a
    // stale one would show up below.
    const Vector3 before = grandchild.position();
    const uint64_t version = grandchild.poseVersion();
    changes[i]();
    EXPECT_NE(grandchild.poseVersion(), version) << "change " << i;
    ExpectNear(grandchild.position(), grandchild.localToWorldMatrix().GetPosition());
    EXPECT_NE(grandchild.position(), before) << "change " << i;
  }
  const uint64_t settled = grandchild.poseVersion();
  // Both calls write values already held, one above the grandchild's parent and one on it, so the
  // version must stay as it was.
  other.SetLocalEulerAngles({0, 0, 45});
  child.SetLocalPosition(child.localPosition());
  EXPECT_EQ(grandchild.poseVersion(), settled);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndex) {
  Transform& parent = Object::Create("parent")->transform();
  Transform* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = &Object::Create("kid" + std::to_string(i))->transform();
    kids[i]->SetParent(&parent);
  }
  EXPECT_EQ(parent.GetChild(1), kids[1]);
  // The order becomes kid2, kid0, kid1, which puts kid0 at index 1.
  kids[2]->SetAsFirstSibling();
  EXPECT_EQ(parent.GetChild(0), kids[2]);
  EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);
  // An index past the end means last place: kid0, kid1, kid2 again.
  kids[2]->SetSiblingIndex(99);
  EXPECT_EQ(parent.GetChild(2), kids[2]);
  EXPECT_EQ(parent.GetChild(3), nullptr);

  Transform& grandchild = Object::Create("gc")->transform();
  grandchild.SetParent(kids[1]);
  // Names in the path are parted by slashes and start at the parent's own children; a name that is
  // missing gives null.
  EXPECT_EQ(parent.Find("kid1/gc"), &grandchild);
  EXPECT_EQ(parent.Find("kid1/none"), nullptr);
  EXPECT_TRUE(grandchild.IsChildOf(parent));
  // A parent may not become its own descendant.
  parent.SetParent(&grandchild);
  EXPECT_EQ(parent.parent(), nullptr);
}
}  // namespace
