/*
 * Enters the framework's types in the reflection registry, with one call for each type.
 * RegisterTypes is the way in and runs four private groups in turn: enumerations, utilities,
 * effects and data. Classes and structs appear here by C++ type alone; those such as RNG and
 * Shaker give their reflected name and fields in a static Describe. Nothing here finds types by
 * itself, so a new one needs a line in one of the groups.
 */
#include "framework/register_types.h"

#include "framework/bump_effect.h"
#include "framework/button_profile.h"
#include "framework/buyable_data.h"
#include "framework/contact_forwarders.h"
#include "framework/coroutine_helper.h"
#include "framework/effect.h"
#include "framework/floating_motion.h"
#include "framework/force_look_rotation.h"
#include "framework/frame_flash_effect.h"
#include "framework/frame_freeze_effect.h"
#include "framework/function_data.h"
#include "framework/haptic_manager.h"
#include "framework/level_profile.h"
#include "framework/light_dir_forwarder.h"
#include "framework/mat_flash_effect.h"
#include "framework/objects_pool.h"
#include "framework/profile.h"
#include "framework/range_value.h"
#include "framework/resolution_downgrade.h"
#include "framework/rng.h"
#include "framework/scene_reference.h"
#include "framework/shaker.h"
#include "framework/shaker_effects.h"
#include "framework/state_savers.h"
#include "framework/static_data_manager.h"
#include "framework/template_effect_activator.h"
#include "framework/text_auto_resizer.h"
#include "framework/tween_components.h"
#include "framework/ui_tweens.h"
#include "framework/upgrade_profile.h"

namespace cf::framework {

namespace {

// An enumeration cannot have a static Describe member as the classes do, so its reflected name and
// values are spelled out here. A new enumerator needs its own Value line to be listed.
void RegisterEnums(TypeRegistry& types) {
  types.Enum<PoolObjectState>("Framework.Utils.PoolObjectState")
      .Value("AVAILABLE", PoolObjectState::AVAILABLE)
      .Value("IN_USE", PoolObjectState::IN_USE)
      .Value("CAN_RESPAWN", PoolObjectState::CAN_RESPAWN);
  types.Enum<FunctionType>("Framework.Data.FunctionType")
      .Value("Constant", FunctionType::Constant)
      .Value("Linear", FunctionType::Linear)
      .Value("Exponential", FunctionType::Exponential);
}

void RegisterUtilities(TypeRegistry& types) {
  types.Register<PoolableObject>();
  types.Register<TimedPoolableObject>();
  types.Register<PoolDescriptor>();
  types.Register<ObjectsPool>();
  types.Register<CoroutineHelper>();
  types.Register<Shaker>();
  types.Register<ScreenShaker>();
  // A plain record, not a component: TransformsShaker, on the next line, holds a list of them in
  // its reflected `transforms` field.
  types.Register<TransformShaker>();
  types.Register<TransformsShaker>();
  // The parameter record stands just ahead of its tween, and the move, rotate, scale and UI tweens
  // below keep the same order.
  types.Register<Tween::TweenParams>();
  types.Register<Tween>();
  types.Register<MoveTweenParams>();
  types.Register<MoveTween>();
  types.Register<RotateTweenParams>();
  types.Register<RotateTween>();
  types.Register<ScaleTweenParams>();
  types.Register<ScaleTween>();
  types.Register<UIAlphaTweenParams>();
  types.Register<UIAlphaTween::AlphaTweenable>();
  types.Register<UIAlphaTween>();
  types.Register<UIMoveTweenParams>();
  types.Register<UIMoveTween>();
  types.Register<Rotator>();
  types.Register<ValueWithInertia>();
  types.Register<RangeFloatValue>();
  types.Register<RangeIntValue>();
  types.Register<RangeVectorValue>();
  // Plain structs such as RNG and SceneReference are registered by the same call as components.
  types.Register<RNG>();
  types.Register<SceneReference>();
  types.Register<TextAutoResizer>();
  types.Register<FloatingMotion>();
  types.Register<ForceLookRotation>();
  types.Register<LightDirForwarder>();
  types.Register<ResolutionDowngrade>();
  types.Register<HapticManager>();
  types.Register<TriggerForwarder>();
  types.Register<ColliderForwarder>();
}

// Effect stands ahead of ScreenShakerEffect and ShakerEffect, which name it as their base.
void RegisterEffects(TypeRegistry& types) {
  types.Register<Effect>();
  types.Register<EffectsList>();
  types.Register<TemplateEffectActivator>();
  types.Register<BumpEffect>();
  types.Register<FrameFlashEffect>();
  types.Register<FrameFreezeEffect>();
  types.Register<MatFlashEffect>();
  types.Register<ScreenShakerEffect>();
  types.Register<ShakerEffect>();
  types.Register<SoundEffect>();
  // The base again comes before the two savers that name it. The group a type is listed in does
  // not decide its reflected name: these savers are called Framework.Utils, not Framework.Effects.
  types.Register<AStateSaver>();
  types.Register<RigidbodyStateSaver>();
  types.Register<TransformStateSaver>();
}

void RegisterData(TypeRegistry& types) {
  types.Register<ProfileData>();
  // The two records declared inside Profile have lines of their own, placed before Profile itself.
  types.Register<Profile::ProfileDesc>();
  types.Register<Profile::ProfileListDesc>();
  types.Register<Profile>();
  types.Register<LevelProfileData>();
  types.Register<LevelProfile>();
  types.Register<BaseData>();
  types.Register<DBData>();
  types.Register<TypeData>();
  types.Register<StaticDatabase>();
  types.Register<StaticDataManager>();
  types.Register<FunctionStep>();
  types.Register<FunctionData>();
  types.Register<KeyFunctionData>();
  types.Register<BuyableData>();
  types.Register<UpgradeData>();
  types.Register<UpgradeProfileData>();
  types.Register<ProfileUpgradeData>();
  types.Register<SuperCasuProfileData>();
  types.Register<UpgradeProfile>();
  types.Register<ButtonProfile>();
}

}  // namespace

// The enumerations go first, so they are already in the registry when the classes and records of
// the other three groups are added.
void RegisterTypes(TypeRegistry& types) {
  RegisterEnums(types);
  RegisterUtilities(types);
  RegisterEffects(types);
  RegisterData(types);
}

}  // namespace cf::framework
