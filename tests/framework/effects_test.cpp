/*
 * Triggers visual effects and state savers in a running engine and checks what they change, for
 * how long, and that they put it back. Make builds a component on an inactive object and activates
 * it once its fields are set, and Template builds prototypes from which the pool hands out copies.
 * The tests then step frames and read the shared state that an effect touches: the pool's copies,
 * the time scale, a renderer's materials or a transform. Many of them trigger again midway or
 * switch the owner off, since that is where an effect could leave such state changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/asset.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_types.h"
#include "framework/bump_effect.h"
#include "framework/frame_flash_effect.h"
#include "framework/frame_freeze_effect.h"
#include "framework/mat_flash_effect.h"
#include "framework/objects_pool.h"
#include "framework/register_types.h"
#include "framework/shaker_effects.h"
#include "framework/state_savers.h"
#include "framework/template_effect_activator.h"

namespace cf {
namespace {

struct EffectTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);

  EffectTest() {
    // Types are registered before a test body or a derived fixture creates components of them.
    render::RegisterTypes(engine.Types());
    framework::RegisterTypes(engine.Types());
  }
  /// A prototype in the template scene, where it receives no callbacks.
  Ref<PoolableObject> Template(const std::string& name) {
    return world.CreateObjectIn(world.TemplateScene(), name)->AddComponent<PoolableObject>();
  }
  ObjectsPool& Pool() { return *ObjectsPool::Instance(); }
  /// A component on a new object that is switched on only after `setUp` filled its fields, so
  /// that its creation reads them.
  template <class T, class SetUp>
  Ref<T> Make(const std::string& name, SetUp setUp) {
    Ref<SceneObject> object = world.CreateObject(name);
    object->SetActive(false);
    Ref<T> component = object->AddComponent<T>();
    setUp(*component);
    object->SetActive(true);
    return component;
  }
  Ref<Material> NewMaterial() { return engine.Static<Assets>().Create<Material>(); }
  float TimeScale() { return engine.Time().TimeScale(); }
};

TEST_F(EffectTest, AnActivatorShowsEachCopyForItsDurationUpToItsSpawnLimit) {
  Ref<PoolableObject> burst = Template("Burst");
  Ref<TemplateEffectActivator> activator = Make<TemplateEffectActivator>("House", [&](auto& a) {
    a.templateToTrigger = burst;
    a.spawnLimit = 2;
    a.duration = 0.5f;
  });
  activator->GetTransform().SetPosition({3, 0, 0});
  activator->Trigger();
  // The field holds the copy taken last, so it has to be kept here before the second trigger
  // replaces it.
  const Ref<PoolableObject> first = activator->pooled;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetTransform().Parent(), activator->OwnerRef()->TransformRef());
  EXPECT_EQ(first->GetTransform().Position(), glm::vec3(3, 0, 0));

  engine.StepFrames(12);  // 0.2 s
  // The second copy starts 0.2 s after the first and so ends at about 0.7 s. Each copy has its own
  // release time: the checks at 0.55 s and 0.75 s fall just after one end each.
  activator->Trigger();
  const Ref<PoolableObject> second = activator->pooled;
  activator->Trigger();  // the limit is reached: nothing
  EXPECT_EQ(activator->pooled, second);
  // The refused third trigger made no copy: two are in use, listed in the order they were taken.
  EXPECT_EQ(Pool().GetAllInUse(*burst), (std::vector<Ref<PoolableObject>>{first, second}));

  engine.StepFrames(15);  // 0.45 s
  EXPECT_EQ(first->State(), PoolObjectState::IN_USE);
  engine.StepFrames(6);  // 0.55 s: the first is back, still under the activator while idle
  EXPECT_EQ(first->State(), PoolObjectState::AVAILABLE);
  EXPECT_EQ(first->GetTransform().Parent(), activator->OwnerRef()->TransformRef());
  EXPECT_EQ(second->State(), PoolObjectState::IN_USE);
  engine.StepFrames(12);  // 0.75 s
  EXPECT_EQ(second->State(), PoolObjectState::AVAILABLE);

  activator->Trigger();  // the earliest-made copy again
  EXPECT_EQ(activator->pooled, first);
  EXPECT_EQ(first->State(), PoolObjectState::IN_USE);

  // The count is taken first, so that only the warning for the missing template is measured,
  // whatever was logged before.
  const int64_t warnings = engine.Logger().WarningCount();
  activator->templateToTrigger = nullptr;
  activator->Trigger();
  EXPECT_EQ(engine.Logger().WarningCount(), warnings + 1);
}

TEST_F(EffectTest, AReleaseRunsOnAfterItsActivatorWentAndSparesACopyAnotherUserTook) {
  Ref<PoolableObject> burst = Template("Burst");
  Ref<TemplateEffectActivator> loose = Make<TemplateEffectActivator>("Loose", [&](auto& a) {
    a.templateToTrigger = burst;
    a.attachToTransform = false;
  });
  loose->Trigger();
  const Ref<PoolableObject> copy = loose->pooled;
  // The copy is not a child of the activator, so it is not destroyed along with it. After one
  // frame the destruction has taken effect and the reference tests false.
  world.Destroy(loose->OwnerRef());
  engine.StepFrames(1);
  ASSERT_FALSE(loose);
  EXPECT_EQ(copy->State(), PoolObjectState::IN_USE);
  // No duration was set, so the default applies. It has run out by now, although the activator
  // that started it is gone.
  engine.StepFrames(60);
  EXPECT_EQ(copy->State(), PoolObjectState::AVAILABLE);

  // An attached copy comes back at once when its activator is switched off; whoever takes it
  // next keeps it past the first activator's release.
  Ref<TemplateEffectActivator> attached =
      Make<TemplateEffectActivator>("Attached", [&](auto& a) { a.templateToTrigger = burst; });
  attached->Trigger();
  ASSERT_EQ(attached->pooled, copy);
  // No frame is stepped before the check, so the copy goes back to the pool during the switch-off
  // itself.
  attached->Owner().SetActive(false);
  EXPECT_EQ(copy->State(), PoolObjectState::AVAILABLE);
  Ref<PoolableObject> retaken = Pool().GetAvailable(*burst);
  ASSERT_EQ(retaken, copy);
  // The copy still hangs under the inactive activator. Without a parent it no longer depends on
  // that object's active state.
  retaken->GetTransform().SetParent(nullptr);
  // 90 frames are 1.5 s, past the time at which the first activator would have released the copy.
  // A release that ignored the new user would make it available here.
  engine.StepFrames(90);
  EXPECT_EQ(retaken->State(), PoolObjectState::IN_USE);
}

TEST_F(EffectTest, ABumpTriggeredAgainMidwayRisesFromWhereItIsAndEndsAtRest) {
  Ref<BumpEffect> bump = Make<BumpEffect>("Coin", [](BumpEffect& b) {
    b.GetTransform().SetLocalScale(glm::vec3(2));
    b.bumpScale = 1.5f;
    b.bumpTime = 0.1f;
  });
  Transform& scaled = bump->GetTransform();
  bump->Trigger();
  // Three frames are 0.05 s, half of the bump time, so the scale is above its rest of 2 when the
  // second trigger comes.
  engine.StepFrames(3);
  const float midway = scaled.LocalScale().x;
  EXPECT_GT(midway, 2);
  bump->Trigger();
  float highest = midway;
  for (int frame = 0; frame < 30; ++frame) {
    engine.StepFrames(1);
    highest = std::max(highest, scaled.LocalScale().x);
  }
  EXPECT_GT(highest, midway);
  // The peak is the rest scale times bumpScale, 2 * 1.5 = 3, also for the second bump. Were it
  // taken from the scale midway, say 2.5, it would reach 3.75 and repeated triggers would keep
  // growing the object.
  EXPECT_LE(highest, 3.0f + 1e-4f);
  // Compared exactly: the end has to set the rest scale itself, as a small remainder would add up
  // over many bumps.
  EXPECT_EQ(scaled.LocalScale(), glm::vec3(2));
}

TEST_F(EffectTest, AFreezeStopsTimeForItsFrameEndsThenSetsOneWhateverWasBefore) {
  Ref<FrameFreezeEffect> freeze =
      Make<FrameFreezeEffect>("Freeze", [](FrameFreezeEffect& f) { f.framesCount = 3; });
  // An odd scale, neither 0 nor 1, tells apart a freeze that restores the former value from one
  // that sets 1.
  engine.Time().SetTimeScale(0.37f);
  freeze->Trigger();
  EXPECT_FLOAT_EQ(TimeScale(), 0.37f);  // one frame at least before the freeze
  std::vector<float> scales;
  for (int frame = 0; frame < 4; ++frame) {
    engine.StepFrames(1);
    scales.push_back(TimeScale());
  }
  // Of the three frame ends counted from the trigger, the first two read 0 and the third sets 1.
  // The fourth shows that it stays there.
  EXPECT_EQ(scales, (std::vector<float>{0, 0, 1, 1}));

  // Triggered again within its frames: back to 1 at once, then one freeze, ending at 1.
  freeze->Trigger();
  engine.StepFrames(2);
  ASSERT_EQ(TimeScale(), 0);
  freeze->Trigger();
  // The running freeze is ended inside Trigger, before a frame passes, and the new one starts at
  // the next step.
  EXPECT_EQ(TimeScale(), 1);
  engine.StepFrames(1);
  EXPECT_EQ(TimeScale(), 0);
  engine.StepFrames(3);
  EXPECT_EQ(TimeScale(), 1);

  // Switched off while time stands still: time goes on.
  freeze->Trigger();
  engine.StepFrames(1);
  ASSERT_EQ(TimeScale(), 0);
  freeze->Owner().SetActive(false);
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(EffectTest, AMaterialFlashTriggeredTwiceLeavesEachRendererItsOwnMaterials) {
  Ref<Material> a = NewMaterial(), b = NewMaterial(), c = NewMaterial(), flash = NewMaterial();
  Ref<SceneObject> body = world.CreateObject("Body");
  Ref<MeshRenderer> hull =
      world.CreateObject("Hull", body->TransformRef())->AddComponent<MeshRenderer>();
  // One renderer has a single material and the other two, so that a mix-up of the saved lists or
  // their lengths would show.
  hull->SetMaterials({a});
  Ref<MeshRenderer> roof =
      world.CreateObject("Roof", body->TransformRef())->AddComponent<MeshRenderer>();
  roof->SetMaterials({b, c});
  Ref<MatFlashEffect> effect = Make<MatFlashEffect>("Hit", [&](MatFlashEffect& e) {
    e.parent = body->TransformRef();
    e.flashMat = flash;
    e.overrideColor = {1, 0, 0, 1};
    e.framesCount = 2;
  });
  const std::vector<Ref<Material>> flashed{flash};

  effect->Trigger();
  engine.StepFrames(1);
  // The whole list is replaced: the roof's two materials also become a list of one flash material.
  EXPECT_EQ(hull->Materials(), flashed);
  EXPECT_EQ(roof->Materials(), flashed);
  // The override colour is written to the flash material itself, which both renderers share.
  EXPECT_EQ(flash->Color(), glm::vec4(1, 0, 0, 1));
  effect->Trigger();  // within its frames
  // The second trigger first gives the renderers their own materials back. If it saved what they
  // show at that moment, it would remember the flash as the original and leave it on them for
  // good.
  EXPECT_EQ(roof->Materials(), (std::vector<Ref<Material>>{b, c}));
  engine.StepFrames(1);
  EXPECT_EQ(roof->Materials(), flashed);
  // Three frames are more than the two of framesCount, so the second flash has ended too.
  engine.StepFrames(3);
  EXPECT_EQ(hull->Materials(), (std::vector<Ref<Material>>{a}));
  EXPECT_EQ(roof->Materials(), (std::vector<Ref<Material>>{b, c}));

  effect->Trigger();
  engine.StepFrames(1);
  effect->Owner().SetActive(false);
  // Restored during the switch-off, with no further frame needed.
  EXPECT_EQ(hull->Materials(), (std::vector<Ref<Material>>{a}));
}

// Adds what a screen flash needs: a quad to copy and a main camera to place it before. The member
// initialisers run after the base constructor, so the component types are registered by then.
struct FlashTest : EffectTest {
  Ref<PoolableObject> quad = Template("Quad");
  Ref<Camera> camera = world.CreateObject("Camera")->AddComponent<Camera>();

  FlashTest() {
    // The colour is set on a renderer, so the prototype needs one for its copies to have it as
    // well.
    quad->Owner().AddComponent<MeshRenderer>();
    camera->Owner().SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->SetNearClipPlane(0.3f);
  }
  Ref<FrameFlashEffect> Flash() {
    return Make<FrameFlashEffect>("Flash", [&](FrameFlashEffect& f) {
      f.flashQuadTemplate = quad;
      f.framesCount = 2;
      f.color = {0, 1, 0, 1};
    });
  }
};

TEST_F(FlashTest, AFlashShowsAColouredQuadBeforeTheCameraAndReturnsItAlsoWhenSwitchedOff) {
  Ref<FrameFlashEffect> flash = Flash();
  flash->Trigger();
  const Ref<PoolableObject> shown = flash->flashQuad;
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->Owner().IsActiveInHierarchy());
  const glm::vec3 at = shown->GetTransform().Position();
  // The camera stands at -10 with its near plane 0.3 ahead, and the quad lies 0.5 beyond that, at
  // -9.2. At or before the near plane it would be clipped.
  EXPECT_NEAR(at.z, -10 + 0.3f + 0.5f, 1e-5f);
  EXPECT_EQ(shown->GetComponent<Renderer>()->GetColor("_BaseColor"), glm::vec4(0, 1, 0, 1));

  flash->Owner().SetActive(false);  // the flash runs on without its object
  engine.StepFrames(1);
  EXPECT_EQ(shown->State(), PoolObjectState::IN_USE);
  engine.StepFrames(1);
  EXPECT_EQ(shown->State(), PoolObjectState::AVAILABLE);
  EXPECT_FALSE(flash->flashQuad);

  // A new trigger during a flash returns the quad shown before taking one.
  flash->Owner().SetActive(true);
  flash->Trigger();
  flash->Trigger();
  // Had the first quad not been returned, two would be in use and one of them would stay before
  // the camera.
  EXPECT_EQ(Pool().GetAllInUse(*quad).size(), 1u);
}

TEST_F(FlashTest, WithNoQuadToBeHadThereIsNoFlash) {
  // The pool holds a single quad and the test takes it, so the flash finds none to show.
  Pool().Add(*quad, 1, 1);
  Ref<PoolableObject> taken = Pool().GetAvailable(*quad, true, 1);
  ASSERT_TRUE(taken);
  Ref<FrameFlashEffect> flash = Flash();
  flash->Trigger();
  engine.StepFrames(3);
  EXPECT_FALSE(flash->flashQuad);
  // Without a quad no routine is left running and no error is logged, and the quad taken by the
  // test stays with it.
  EXPECT_FALSE(flash->frameFlashRoutine.IsRunning());
  EXPECT_EQ(engine.Logger().ErrorCount(), 0);
  EXPECT_EQ(taken->State(), PoolObjectState::IN_USE);
}

TEST_F(EffectTest, AShakerEffectShakesItsObjectsShakerWhenEnabledWithAutoShake) {
  Ref<SceneObject> target = world.CreateObject("Target");
  Ref<ShakerEffect> effect = Make<ShakerEffect>("Shaky", [&](ShakerEffect& e) {
    // The shaker is added while the object is still inactive, so the effect can find it when
    // activation creates it.
    e.Owner().AddComponent<Shaker>()->toShake = target->TransformRef();
    e.autoShake = true;
    e.strength = 1;
  });
  ASSERT_TRUE(effect->shaker);
  engine.StepFrames(1);
  EXPECT_NE(target->GetTransform().LocalPosition(), glm::vec3(0));
  // Half a second later the shake is over, and the target is back at exactly its starting
  // position, with no drift.
  engine.StepFrames(30);
  EXPECT_EQ(target->GetTransform().LocalPosition(), glm::vec3(0));
}

TEST_F(EffectTest, ATransformResetSnapsTheScaleAndMovesBackAtOnceOrOverItsTweenTime) {
  // A negative tween time means an immediate move back, while 0.5 spreads the move over half a
  // second.
  for (float tweenTime : {-1.0f, 0.5f}) {
    Ref<TransformStateSaver> saver = Make<TransformStateSaver>("Prop", [&](TransformStateSaver& s) {
      // Set before the object becomes active, so this is the position that the saver stores.
      s.GetTransform().SetPosition({1, 0, 0});
      s.tweenTime = tweenTime;
    });
    Transform& prop = saver->GetTransform();
    prop.SetPosition({5, 0, 0});
    prop.SetLocalScale(glm::vec3(3));
    prop.SetEulerAngles({0, 90, 0});
    saver->ResetState();
    EXPECT_EQ(prop.LocalScale(), glm::vec3(1)) << tweenTime;
    if (tweenTime > 0) {
      engine.StepFrames(15);  // 0.25 s
      // Halfway through the tween the prop must be strictly between the displaced 5 and the saved
      // 1. The scale, checked above, has already snapped back.
      EXPECT_GT(prop.Position().x, 1) << tweenTime;
      EXPECT_LT(prop.Position().x, 5) << tweenTime;
      engine.StepFrames(20);
    }
    EXPECT_EQ(prop.Position(), glm::vec3(1, 0, 0)) << tweenTime;
    // The dot product with the identity quaternion is 1 when the rotation is back to none. The
    // tolerance allows for rounding.
    EXPECT_NEAR(glm::dot(prop.Rotation(), glm::quat(1, 0, 0, 0)), 1, 1e-5f) << tweenTime;
  }
}

TEST_F(EffectTest, AScreenShakerEffectShakesTheMainCamerasRigAndLetsItRest) {
  Ref<SceneObject> rig = world.CreateObject("Rig");
  // The camera is a child of the rig. The shake moves the parent, so the camera's own local
  // position is not needed for it.
  Ref<SceneObject> eye = world.CreateObject("Camera", rig->TransformRef());
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>();
  Ref<ScreenShakerEffect> effect = world.CreateObject("Quake")->AddComponent<ScreenShakerEffect>();
  effect->Trigger();
  engine.StepFrames(1);
  EXPECT_NE(rig->GetTransform().LocalPosition(), glm::vec3(0));
  engine.StepFrames(30);
  EXPECT_EQ(rig->GetTransform().LocalPosition(), glm::vec3(0));
}

TEST_F(EffectTest, ARigidbodyResetGivesBackTheMotionItHadWhenItsSaverWasMade) {
  Ref<RigidbodyStateSaver> saver = Make<RigidbodyStateSaver>("Crate", [](RigidbodyStateSaver& s) {
    // The body gets its motion before the saver is activated, so these are the values stored.
    Ref<Rigidbody> body = s.Owner().AddComponent<Rigidbody>();
    body->SetVelocity({1, 2, 3});
    body->SetAngularVelocity({0, 90, 0});
    body->SetAngularDrag(0.5f);
  });
  Ref<Rigidbody> body = saver->GetComponent<Rigidbody>();
  body->SetVelocity({0, -9, 0});
  body->SetAngularVelocity({0, 0, 0});
  body->SetAngularDrag(4);
  saver->ResetState();
  // Checked without a step in between, as a frame of simulation would change the velocities
  // through gravity and drag.
  EXPECT_EQ(body->Velocity(), glm::vec3(1, 2, 3));
  EXPECT_EQ(body->AngularVelocity(), glm::vec3(0, 90, 0));
  EXPECT_EQ(body->AngularDrag(), 0.5f);
}

}  // namespace
}  // namespace cf
