/*
 * Checks helpers on scene objects: dotted names, destruction state, children, layers, activation,
 * and tests for kind and components. The fixture builds small hierarchies in the world of a fresh
 * engine. Several helpers accept a null reference and treat it as destroyed or as nothing to do.
 * Destruction is deferred to the end of the frame, and the helpers have to respect it from the
 * moment it is requested.
 */
#include "toolkit/scene_object_extensions.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "toolkit/main_thread_executor.h"

namespace cf {
namespace {

namespace Objects = SceneObjectExtensions;

/// Counts its enabling and disabling.
class Switch : public Component {
 public:
  static void Describe(TypeBuilder<Switch>& type) { type.Named("Test.Switch").Base<Component>(); }
  int enables = 0, disables = 0;

 protected:
  // Counting calls, not just reading the flag, exposes an activation that was repeated without
  // need.
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// Left off the objects here, so that HasComponent has something to miss.
class Other : public Component {
 public:
  static void Describe(TypeBuilder<Other>& type) { type.Named("Test.Other").Base<Component>(); }
};

struct SceneObjectExtensionsTest : ::testing::Test {
  // Without a parent the object becomes a root.
  Ref<SceneObject> Make(std::string name, Ref<SceneObject> parent = nullptr) {
    return world.CreateObject(std::move(name), parent ? parent->TransformRef() : nullptr);
  }

  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
};

TEST_F(SceneObjectExtensionsTest, HierarchyNamesJoinTheNamesFromTheRootWithDots) {
  Ref<SceneObject> c = Make("c", Make("b", Make("a")));
  EXPECT_EQ(Objects::GetHierarchyName(*c), "a.b.c");
  EXPECT_EQ(Objects::GetHierarchyName(c->GetTransform().Parent()->Owner()), "a.b");
  EXPECT_EQ(Objects::GetHierarchyName(*Make("alone")), "alone");
}

TEST_F(SceneObjectExtensionsTest, AnObjectCountsAsDestroyedFromTheMomentItIsAskedFor) {
  Ref<SceneObject> object = Make("object");
  EXPECT_TRUE(Objects::IsDestroyed(nullptr));
  EXPECT_FALSE(Objects::IsDestroyed(object));
  world.Destroy(*object);
  EXPECT_TRUE(object);  // still there until the frame ends
  // The reference alone is no sufficient test: it still reads as set here, while the helper
  // already reports the object as destroyed.
  EXPECT_TRUE(Objects::IsDestroyed(object));
  engine.StepFrames(1);
  EXPECT_TRUE(Objects::IsDestroyed(object));
}

TEST_F(SceneObjectExtensionsTest, ChildrenAndLayersReachTheWholeHierarchy) {
  Ref<SceneObject> root = Make("root");
  Ref<SceneObject> a = Make("a", root);
  Ref<SceneObject> deep = Make("deep", a);
  Ref<SceneObject> b = Make("b", root);
  // Direct children in the order they were made; "deep" belongs to "a" and is not listed.
  EXPECT_EQ(Objects::GetChildren(*root), (std::vector<Ref<SceneObject>>{a, b}));
  Objects::SetLayerToAllChildren(*root, 11);
  // The layer, by contrast, goes down to "deep" and is also set on the root, despite the helper's
  // name.
  for (const Ref<SceneObject>& object : {root, a, deep, b}) EXPECT_EQ(object->Layer(), 11);
}

TEST_F(SceneObjectExtensionsTest, SetActiveIfNeededChangesOnlyAFlagThatDiffers) {
  Ref<SceneObject> object = Make("object");
  Ref<Switch> lamp = object->AddComponent<Switch>();
  // The object is active already, so the count stays at the 1 it had from adding the component.
  Objects::SetActiveIfNeeded(object, true);
  EXPECT_EQ(lamp->enables, 1);
  Objects::SetActiveIfNeeded(object, false);
  EXPECT_FALSE(object->IsActiveSelf());
  EXPECT_EQ(lamp->disables, 1);

  // The own flag counts, not the hierarchy's: a child under an inactive parent is already on.
  Ref<SceneObject> child = Make("child", object);
  Objects::SetActiveIfNeeded(child, true);
  EXPECT_TRUE(child->IsActiveSelf());
  world.Destroy(*object);
  Objects::SetActiveIfNeeded(object, true);  // being destroyed: left alone
  EXPECT_FALSE(object->IsActiveSelf());
  // A null reference is ignored.
  Objects::SetActiveIfNeeded(nullptr, true);
}

TEST_F(SceneObjectExtensionsTest, HelperAndTemplateObjectsAreNoSceneObjects) {
  EXPECT_TRUE(Objects::IsSceneObject(Make("city")));
  // Makes the executor now, so that the next line has a helper object to ask about.
  MainThreadExecutor::InitEngineThread(false);
  EXPECT_FALSE(Objects::IsSceneObject(MainThreadExecutor::Instance()->OwnerRef()));
  EXPECT_FALSE(Objects::IsSceneObject(world.CreateObjectIn(world.TemplateScene(), "house")));
  EXPECT_FALSE(Objects::IsSceneObject(nullptr));
}

TEST_F(SceneObjectExtensionsTest, HasComponentLooksAtTheObjectOfAComponentToo) {
  Ref<SceneObject> object = Make("object");
  Ref<Switch> lamp = object->AddComponent<Switch>();
  namespace Utils = Tools::Extensions::SceneObjectUtils;
  EXPECT_TRUE(Utils::HasComponent<Switch>(*object));
  EXPECT_FALSE(Utils::HasComponent<Other>(*object));
  // Asked through the Switch, it finds the Transform because the search covers the object that
  // owns the component, not the component itself.
  EXPECT_TRUE(Utils::HasComponent<Transform>(*lamp));
  EXPECT_FALSE(Utils::HasComponent<Other>(*lamp));
}

}  // namespace
}  // namespace cf
