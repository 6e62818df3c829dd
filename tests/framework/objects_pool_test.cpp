/*
 * Follows pooled copies from their template through hand-out, use and return. Setting CAN_RESPAWN
 * on a copy, or deactivating it, leads the pool to make it AVAILABLE again; the tests observe this
 * through states, events and the list of active objects. They also cover growth limits, timed
 * items, pools filled from descriptors, and copies whose template has been destroyed. Copies are
 * named after their template plus a running number, which lets the tests tell which one was handed
 * out.
 */
#include "framework/objects_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/register_types.h"

namespace cf {
namespace {

// Adds no behaviour; it exists as a distinct type so that the lookups by type have something to
// find besides the plain base. The fixture registers it before any test uses it.
class Splash final : public PoolableObject {
 public:
  static void Describe(TypeBuilder<Splash>& type) {
    type.Named("Test.Splash").Base<PoolableObject>();
  }
};

struct PoolTest : ::testing::Test {
  std::vector<std::string> states;  ///< Outlives the engine, whose end still changes states.
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);

  PoolTest() {
    framework::RegisterTypes(engine.Types());
    engine.Types().Register<Splash>();
  }
  /// A prototype in the template scene, where it receives no callbacks.
  template <class T = PoolableObject>
  Ref<T> Template(const std::string& name) {
    return world.CreateObjectIn(world.TemplateScene(), name)->AddComponent<T>();
  }
  ObjectsPool& Pool() { return *ObjectsPool::Instance(); }
  // Records each change as the copy's name and the state's number, such as "Flame_0 2". Changes
  // made before this call are not recorded.
  void Watch(PoolableObject& item) {
    item.stateChangedEvent.Add(this, [this](PoolableObject& changed) {
      states.push_back(changed.Owner().Name() + " " +
                       std::to_string(static_cast<int>(changed.State())));
    });
  }
  static std::vector<std::string> Names(const std::vector<Ref<PoolableObject>>& items) {
    std::vector<std::string> names;
    for (const Ref<PoolableObject>& item : items) names.push_back(item->Owner().Name());
    return names;
  }
};

TEST_F(PoolTest, ALimitIsTestedOnceBeforeAnyCopy) {
  Ref<PoolableObject> flame = Template("Flame");
  // A limit of 0 leaves no room, so nothing is made, yet the template is known to the pool from
  // then on, as Has shows.
  EXPECT_FALSE(Pool().Add(*flame, 3, 0));
  EXPECT_FALSE(Pool().GetAvailable(*flame, true, 0));
  EXPECT_TRUE(Pool().Has(*flame));

  EXPECT_TRUE(Pool().Add(*flame, 5, 3));  // more than the room left: all five are made
  std::vector<Ref<PoolableObject>> taken;
  for (int i = 0; i < 5; ++i) taken.push_back(Pool().GetAvailable(*flame, true, 3));
  EXPECT_EQ(Names(taken),
            (std::vector<std::string>{"Flame_0", "Flame_1", "Flame_2", "Flame_3", "Flame_4"}));
  // Five copies exist, all in use, and the limit of 3 is already passed, so the pool may neither
  // reuse nor grow.
  EXPECT_FALSE(Pool().GetAvailable(*flame, true, 3));
  for (const Ref<PoolableObject>& item : taken) {
    EXPECT_EQ(item->State(), PoolObjectState::IN_USE);
    EXPECT_TRUE(item->Owner().IsActiveSelf());
  }
  EXPECT_EQ(Pool().GetAllInUse(*flame).size(), 5u);
}

TEST_F(PoolTest, GrowsForAnUnseenTemplateAndCountsAgainAfterRemovingIt) {
  Ref<PoolableObject> spark = Template("Spark");
  // The template was never added, so this one call has to make it known, create a copy and hand it
  // out.
  Ref<PoolableObject> first = Pool().GetAvailable(*spark);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Owner().Name(), "Spark_0");
  EXPECT_TRUE(Pool().Has(*spark));
  Pool().RemoveTemplate(*spark);
  // The numbering restarts with the removed template, so a second Spark_0 exists beside the first.
  EXPECT_EQ(Pool().GetAvailable(*spark)->Owner().Name(), "Spark_0");
  EXPECT_TRUE(first);  // not destroyed
}

TEST_F(PoolTest, AReleasedItemGoesBackAndIsHandedOutFirstAgain) {
  Ref<PoolableObject> flame = Template("Flame");
  Pool().Add(*flame, 2);
  Ref<PoolableObject> a = Pool().GetAvailable(*flame, false);
  Ref<PoolableObject> b = Pool().GetAvailable(*flame, false);
  ASSERT_TRUE(b);
  Watch(*a);
  a->SetState(PoolObjectState::IN_USE);  // already: nothing
  a->SetState(PoolObjectState::CAN_RESPAWN);
  // One request gives two events: CAN_RESPAWN (2) is announced first, and the pool's answer then
  // moves the copy on to AVAILABLE (0). The earlier IN_USE request changed nothing and left no
  // entry.
  EXPECT_EQ(states, (std::vector<std::string>{"Flame_0 2", "Flame_0 0"}));
  EXPECT_FALSE(a->Owner().IsActiveSelf());
  EXPECT_EQ(Names(Pool().ActiveObjects()), (std::vector<std::string>{"Flame_1"}));
  EXPECT_EQ(Pool().GetAvailable(*flame, false), a);
}

TEST_F(PoolTest, DeactivatingAnItemInUseReleasesItOnlyWithAutoRespawn) {
  Ref<PoolableObject> flame = Template("Flame");
  Pool().Add(*flame, 3);
  Ref<PoolableObject> idle = Pool().GetAvailable(*flame, false);
  idle->SetState(PoolObjectState::CAN_RESPAWN);
  Watch(*idle);
  idle->Owner().SetActive(false);  // idle already: nothing
  EXPECT_TRUE(states.empty());

  Ref<PoolableObject> kept = Pool().GetAvailable(*flame, false);  // the same, earliest made
  Ref<PoolableObject> released = Pool().GetAvailable(*flame, false);
  // Without auto respawn, deactivating the object says nothing about its state: it stays IN_USE
  // and on the active list until someone sets another state.
  kept->SetAutoRespawn(false);
  kept->Owner().SetActive(false);
  released->Owner().SetActive(false);
  EXPECT_EQ(kept->State(), PoolObjectState::IN_USE);
  EXPECT_EQ(released->State(), PoolObjectState::AVAILABLE);
  EXPECT_EQ(Pool().ActiveObjects(), (std::vector<Ref<PoolableObject>>{kept}));
  EXPECT_EQ(Pool().GetAvailable(*flame, false), released);
  // Flame_0 is kept and Flame_1 has just been handed out again, so only the third copy is left.
  EXPECT_EQ(Pool().GetAvailable(*flame, false)->Owner().Name(), "Flame_2");
  EXPECT_FALSE(Pool().GetAvailable(*flame, false));  // the kept one is not handed out again
}

TEST_F(PoolTest, ASubscriberThatSetsAnotherStateWins) {
  Ref<PoolableObject> flame = Template("Flame");
  Ref<PoolableObject> item = Pool().GetAvailable(*flame);
  // The subscriber sets a new state from inside the announcement of the old one. The nested change
  // has to stand: the outer one must not go on to make the copy AVAILABLE, switch it off or leave
  // it listed twice.
  item->stateChangedEvent.Add(this, [](PoolableObject& changed) {
    if (changed.State() == PoolObjectState::CAN_RESPAWN) changed.SetState(PoolObjectState::IN_USE);
  });
  item->SetState(PoolObjectState::CAN_RESPAWN);
  EXPECT_EQ(item->State(), PoolObjectState::IN_USE);
  EXPECT_TRUE(item->Owner().IsActiveSelf());
  EXPECT_EQ(Pool().ActiveObjects(), (std::vector<Ref<PoolableObject>>{item}));
}

TEST_F(PoolTest, ATimedItemReleasesItselfAfterEachFreshLifetime) {
  Ref<TimedPoolableObject> smoke = Template<TimedPoolableObject>("Smoke");
  // Set on the template before the pool copies it, so that the copy starts out with this lifetime.
  // Half a second is 30 frames; the checks at 29 and 31 leave a frame of slack on either side.
  smoke->maxLifetime = 0.5f;
  Ref<PoolableObject> item = Pool().GetAvailable(*smoke);
  engine.StepFrames(29);  // 0.483 s
  EXPECT_EQ(item->State(), PoolObjectState::IN_USE);
  engine.StepFrames(2);
  EXPECT_EQ(item->State(), PoolObjectState::AVAILABLE);
  EXPECT_FALSE(item->Owner().IsActiveSelf());

  EXPECT_EQ(Pool().GetAvailable(*smoke), item);
  engine.StepFrames(20);
  item->Owner().SetActive(false);  // early: the disable handler releases it
  EXPECT_EQ(item->State(), PoolObjectState::AVAILABLE);
  EXPECT_EQ(Pool().GetAvailable(*smoke), item);
  engine.StepFrames(20);  // 40 frames since the first hand-out, 20 since this one
  // A countdown left over from the earlier hand-out would have ended after 30 frames, 10 of them
  // in this use. Still being IN_USE shows that returning the copy cancelled it.
  EXPECT_EQ(item->State(), PoolObjectState::IN_USE);
  // Brings this use to 31 frames, about 0.517 s, just past the lifetime.
  engine.StepFrames(11);
  EXPECT_EQ(item->State(), PoolObjectState::AVAILABLE);
}

TEST_F(PoolTest, PrefillsFromItsDescriptorsAndGrowsUnderTheirParentAndLimit) {
  Ref<Splash> splash = Template<Splash>("Splash");
  Ref<SceneObject> under = world.CreateObject("Splashes");
  Ref<ObjectsPool> pool;
  {
    World::Batch batch(world);  // fields first, as a scene load sets them
    pool = world.CreateObject("Pool")->AddComponent<ObjectsPool>();
    // The descriptor gives the template, two copies to make up front, the parent for the copies
    // and a limit of three.
    pool->pools = {PoolDescriptor{splash, 2, under->TransformRef(), 3}};
  }
  // The pool placed in the scene has to be the one Instance returns, not another made on demand.
  ASSERT_EQ(ObjectsPool::Instance(), pool);
  EXPECT_EQ(under->GetTransform().ChildCount(), 2u);
  EXPECT_TRUE(pool->GetAvailable<Splash>());
  EXPECT_TRUE(pool->GetAvailable<Splash>());
  EXPECT_FALSE(pool->GetAvailable<Splash>());  // the typed form never grows
  // Asking by template may grow, so this makes the third copy, under the parent named in the
  // descriptor.
  Ref<Splash> third = pool->GetAvailable<Splash>(*splash);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->GetTransform().Parent(), under->TransformRef());
  EXPECT_FALSE(pool->GetAvailable(*splash));  // the descriptor's limit of 3
  EXPECT_EQ(pool->GetAllInUse<Splash>().size(), 3u);

  pool->SetAllAvailable();
  EXPECT_TRUE(pool->ActiveObjects().empty());
  EXPECT_TRUE(pool->GetAllInUse(*splash).empty());
  pool->Clean();
  // The copies are gone from the parent only after a frame has run, so the count is read after
  // stepping.
  engine.StepFrames(1);
  EXPECT_EQ(under->GetTransform().ChildCount(), 0u);
  EXPECT_FALSE(pool->Has(*splash));
}

TEST_F(PoolTest, CopiesOfAGoneTemplateDoNotOutliveIt) {
  Ref<ObjectsPool> pool = ObjectsPool::Instance();
  // Lets the new pool settle first, so that the count below holds only what is meant to stay.
  engine.StepFrames(1);
  const size_t resident = engine.Objects().LiveCount();
  // Repeated so that anything left behind by one city shows up against the same count after the
  // next.
  for (int city = 0; city < 3; ++city) {
    // Each building of a city brings effect templates of its own, switched off, with a child.
    const SceneId scene = world.CreateScene("City");
    // The child makes each copy more than a single object, so a copy destroyed only in part would
    // show in the live count.
    auto effect = [&](const char* name) {
      Ref<SceneObject> object = world.CreateObjectIn(scene, name);
      object->SetActive(false);
      world.CreateObject("Sparks", object->TransformRef());
      return object->AddComponent<Splash>();
    };
    Ref<Splash> burst = effect("Burst"), dust = effect("Dust");
    pool->Add(*burst, 3);
    pool->Add(*dust, 3);
    Ref<PoolableObject> burning = pool->GetAvailable(*burst, false);
    Ref<PoolableObject> settling = pool->GetAvailable(*dust, false);
    // Now Burst_0 and Dust_0 are out, and Burst_1 goes straight back, so the gone template will
    // leave both idle copies and one in use.
    Ref<PoolableObject> idleBurst = pool->GetAvailable(*burst, false);
    idleBurst->SetState(PoolObjectState::CAN_RESPAWN);

    // Its building collapses while one copy still burns.
    world.Destroy(burst->OwnerRef());
    engine.StepFrames(1);
    ASSERT_FALSE(burst);
    Ref<Splash> byType = pool->GetAvailable<Splash>();  // never a copy of the gone template
    ASSERT_TRUE(byType) << "city " << city;
    // Dust_0 is still out and the idle Burst copies are passed over, so the next free Splash is
    // Dust_1.
    EXPECT_EQ(byType->Owner().Name(), "Dust_1");
    byType->SetState(PoolObjectState::CAN_RESPAWN);
    engine.StepFrames(1);
    // Idle copies of a destroyed template go with it, while the one in use stays alive until it is
    // returned.
    EXPECT_FALSE(idleBurst) << "city " << city;
    ASSERT_TRUE(burning);
    EXPECT_EQ(burning->State(), PoolObjectState::IN_USE);
    burning->SetState(PoolObjectState::CAN_RESPAWN);  // back, and gone at the frame's end

    // The city goes with a copy of its other template still out; the bulk return takes it back.
    world.UnloadSceneAsync(scene);
    engine.StepFrames(2);
    // Unloading the scene destroys the template but not a copy still in use, so the holder's
    // reference stays valid.
    EXPECT_TRUE(settling) << "city " << city;
    pool->SetAllAvailable();
    engine.StepFrames(1);
    EXPECT_FALSE(burning);
    EXPECT_FALSE(settling);
    EXPECT_TRUE(pool->ActiveObjects().empty());
    EXPECT_FALSE(pool->GetAvailable<Splash>());
    // Has to match exactly: templates, copies and their children must all be gone, with only the
    // pool's own objects left.
    EXPECT_EQ(engine.Objects().LiveCount(), resident) << "after city " << city;
  }
}

}  // namespace
}  // namespace cf
