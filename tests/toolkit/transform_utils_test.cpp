#include "toolkit/transform_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/world.h"

namespace cf {
namespace {

namespace Utils = Tools::Extensions::TransformUtils;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected) {
  if (glm::all(glm::lessThan(glm::abs(actual - expected), glm::vec3(1e-3f))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

struct TransformUtilsTest : ::testing::Test {
  Ref<SceneObject> Make(std::string name, Ref<SceneObject> parent = nullptr) {
    return world.CreateObject(std::move(name), parent ? parent->TransformRef() : nullptr);
  }
  std::vector<std::string> NamesOf(const std::vector<Ref<Transform>>& transforms) {
    std::vector<std::string> names;
    for (const Ref<Transform>& transform : transforms) names.push_back(transform->Owner().Path());
    return names;
  }

  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
};

TEST_F(TransformUtilsTest, NaNKeepsAComponentOfPositionAndScale) {
  Ref<SceneObject> parent = Make("parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
  Ref<SceneObject> child = Make("child", parent);
  Transform& transform = child->GetTransform();
  transform.SetPosition({1, 2, 3});

  Utils::SetPosition(transform, kNaN, 5, kNaN);
  EXPECT_TRUE(Near(transform.Position(), {1, 5, 3}));  // world, only vertically
  Utils::SetLocalPosition(transform, 0, kNaN, kNaN);
  EXPECT_NEAR(transform.LocalPosition().x, 0, 1e-4f);
  EXPECT_NEAR(transform.Position().y, 5, 1e-4f);

  transform.SetLocalScale({2, 3, 4});
  Utils::SetScale(transform, kNaN, 7);
  EXPECT_EQ(transform.LocalScale(), glm::vec3(2, 7, 4));
  Utils::SetScaleZ(*child, 9);
  EXPECT_EQ(transform.LocalScale(), glm::vec3(2, 7, 9));
  Utils::SetAllScale(transform, 0.5f);
  EXPECT_EQ(transform.LocalScale(), glm::vec3(0.5f));
}

TEST_F(TransformUtilsTest, NaNKeepsAnAngleOfTheLocalOrWorldRotation) {
  Ref<SceneObject> parent = Make("parent");
  parent->GetTransform().SetLocalEulerAngles({30, 45, 10});
  Ref<SceneObject> child = Make("child", parent);
  Transform& transform = child->GetTransform();
  transform.SetLocalEulerAngles({10, 20, 30});

  Utils::SetLocalRotation(transform, kNaN, kNaN, 45);
  EXPECT_TRUE(Near(transform.LocalEulerAngles(), {10, 20, 45}));

  const glm::vec3 world = transform.EulerAngles();
  Utils::SetRotation(transform, kNaN, 60, kNaN);
  EXPECT_TRUE(Near(transform.EulerAngles(), {world.x, 60, world.z}));
}

TEST_F(TransformUtilsTest, ResetAndApplyFromWorkInWorldSpaceButKeepLocalScale) {
  Ref<SceneObject> parent = Make("parent");
  parent->GetTransform().SetPosition({5, 5, 5});
  parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent->GetTransform().SetLocalScale(glm::vec3(2));
  Ref<SceneObject> source = Make("source");
  source->GetTransform().SetPosition({1, 2, 3});
  source->GetTransform().SetLocalEulerAngles({0, 0, 30});
  source->GetTransform().SetLocalScale({3, 3, 3});
  Transform& copy = Make("copy", parent)->GetTransform();

  Utils::ApplyFrom(copy, source->GetTransform());
  EXPECT_TRUE(Near(copy.Position(), {1, 2, 3}));
  EXPECT_TRUE(Near(copy.EulerAngles(), {0, 0, 30}));
  EXPECT_EQ(copy.LocalScale(), glm::vec3(3));

  Utils::Reset(copy);
  EXPECT_TRUE(Near(copy.Position(), {0, 0, 0}));
  EXPECT_TRUE(Near(copy.EulerAngles(), {0, 0, 0}));
  EXPECT_EQ(copy.LocalScale(), glm::vec3(1));
}

TEST_F(TransformUtilsTest, ConversionsOfVectorsAndAngles) {
  const struct {
    glm::vec2 direction;
    float degrees;
  } angles[] = {{{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -2}, -90}, {{1, 1}, 45}};
  for (auto [direction, degrees] : angles) EXPECT_NEAR(Utils::ToAngle(direction), degrees, 1e-4f);

  EXPECT_TRUE(Near(Utils::ToVector(Utils::ToQuaternion({10, 20, 30})), {10, 20, 30}));
  EXPECT_EQ(Utils::To3({1, 2}, 3), glm::vec3(1, 2, 3));
  EXPECT_EQ(Utils::To2({1, 2, 3}), glm::vec2(1, 2));
}

TEST_F(TransformUtilsTest, ForAllChildrenVisitsEachChildOnceWhileTheActionMovesThem) {
  Ref<SceneObject> root = Make("root");
  for (const char* name : {"a", "b", "c"}) Make(name, root);
  std::vector<std::string> visited;
  Utils::ForAllChildren(*root, [&](Transform& child) {
    visited.push_back(child.Owner().Name());
    child.SetParent(nullptr);  // leaves the list being walked
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(root->GetTransform().ChildCount(), 0u);
}

TEST_F(TransformUtilsTest, DestroyAllChildrenTakesThemAtTheEndOfTheFrame) {
  Ref<SceneObject> root = Make("root");
  Ref<SceneObject> a = Make("a", root);
  Ref<SceneObject> grandchild = Make("deep", Make("b", root));
  Utils::DestroyAllChildren(root->GetTransform());
  EXPECT_TRUE(a);  // until the frame ends
  engine.StepFrames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(grandchild);
  EXPECT_TRUE(root);
  EXPECT_EQ(root->GetTransform().ChildCount(), 0u);
}

TEST_F(TransformUtilsTest, RandomPointsLieInsideTheBox) {
  const glm::vec3 size(2, 10, 0);
  glm::vec3 low(0), high(0);
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 point = Utils::RandomPointInside(size);
    EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(point), size / 2.0f)));
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  EXPECT_LT(low.y, -3);  // both halves are drawn
  EXPECT_GT(high.y, 3);
}

TEST_F(TransformUtilsTest, FindingByNamePrefersItselfThenDirectChildrenThenSubtreesInOrder) {
  // x ┬ a ┬ x
  //   │   └ y
  //   ├ b ─ x
  //   └ y ─ x
  Ref<SceneObject> root = Make("x");
  Ref<SceneObject> a = Make("a", root);
  Make("x", a);
  Make("y", a);
  Ref<SceneObject> b = Make("b", root);
  Make("x", b);
  Make("x", Make("y", root));
  EXPECT_EQ(Utils::FindChildWithName(root->GetTransform(), "x"), root->TransformRef());
  EXPECT_EQ(NamesOf(Utils::FindChildrenWithName(root->GetTransform(), "x")),
            (std::vector<std::string>{"x", "x/a/x", "x/b/x", "x/y/x"}));

  // "y" is a direct child of the root, and a grandchild under the earlier child a.
  EXPECT_EQ(Utils::FindChildWithName(root->GetTransform(), "y")->Owner().Path(), "x/y");
  EXPECT_EQ(Utils::FindChildWithName(b->GetTransform(), "x")->Owner().Path(), "x/b/x");
  EXPECT_EQ(Utils::FindChildWithName(a->GetTransform(), "y")->Owner().Path(), "x/a/y");
  EXPECT_FALSE(Utils::FindChildWithName(root->GetTransform(), "z"));
  EXPECT_TRUE(Utils::FindChildrenWithName(a->GetTransform(), "z").empty());
}

}  // namespace
}  // namespace cf
