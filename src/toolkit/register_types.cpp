/*
 * Describes the toolkit's enumerations and classes to a type registry. RegisterTypes is the entry
 * point; it registers some classes itself and passes the same registry on to helpers for the rest.
 * An enumeration is entered under a text name with a text for each listed constant, whereas a
 * class is entered by its C++ type alone. The registry is the only state involved, and nothing is
 * kept here between calls.
 */
#include "toolkit/register_types.h"

#include "toolkit/adapt_dpi_drag_threshold.h"
#include "toolkit/adjust_grid_layout_cell_size.h"
#include "toolkit/class_fields_data.h"
#include "toolkit/color_palette_asset.h"
#include "toolkit/console_tag_enabler_object.h"
#include "toolkit/disabler.h"
#include "toolkit/drune_log.h"
#include "toolkit/easings.h"
#include "toolkit/environment_checker.h"
#include "toolkit/interpolation.h"
#include "toolkit/main_thread_executor.h"
#include "toolkit/scene_controller.h"
#include "toolkit/serializable_dictionary.h"
#include "toolkit/symbols_manager.h"
#include "toolkit/ui_rotator.h"
#include "toolkit/workspace_settings.h"

namespace cf::toolkit {

namespace {

// The texts are literals, independent of the C++ identifiers: renaming a constant in code leaves
// its registered name as it was. Nothing walks the enumeration either, so a constant added to
// LogSource or LogType is registered only once it gets a line here.
void RegisterLogEnums(TypeRegistry& types) {
  using Source = DruneLog::LogSource;
  types.Enum<Source>("Drune.Logging.DruneLog.LogSource")
      .Value("ABTesting", Source::ABTesting)
      .Value("Ads", Source::Ads)
      .Value("Analytics", Source::Analytics)
      .Value("ChestRoom", Source::ChestRoom)
      .Value("CrossPromotion", Source::CrossPromotion)
      .Value("GDPR", Source::GDPR)
      .Value("IAP", Source::IAP)
      .Value("Notifications", Source::Notifications)
      .Value("PatternManager", Source::PatternManager)
      .Value("PopupsManager", Source::PopupsManager)
      .Value("Sequence", Source::Sequence)
      .Value("Drune", Source::Drune)
      .Value("Shop", Source::Shop)
      .Value("Web", Source::Web);
  using Type = DruneLog::LogType;
  // The type name spells out the enclosing DruneLog, which keeps this entry distinct from other
  // enumerations with a short name like LogType.
  types.Enum<Type>("Drune.Logging.DruneLog.LogType")
      .Value("Log", Type::Log)
      .Value("Warning", Type::Warning)
      .Value("Error", Type::Error);
}

// Registers two separate enumerations of curves. They share no names: a sine curve is "SineEaseIn"
// in the first and "Sin" in the second, so a text from one does not name a constant of the other.
void RegisterCurveEnums(TypeRegistry& types) {
  using E = Easings::EasingFunctions;
  types.Enum<E>("Drune.Easings.EasingFunctions")
      .Value("Linear", E::Linear)
      .Value("QuadraticEaseIn", E::QuadraticEaseIn)
      .Value("QuadraticEaseOut", E::QuadraticEaseOut)
      .Value("QuadraticEaseInOut", E::QuadraticEaseInOut)
      .Value("CubicEaseIn", E::CubicEaseIn)
      .Value("CubicEaseOut", E::CubicEaseOut)
      .Value("CubicEaseInOut", E::CubicEaseInOut)
      .Value("QuarticEaseIn", E::QuarticEaseIn)
      .Value("QuarticEaseOut", E::QuarticEaseOut)
      .Value("QuarticEaseInOut", E::QuarticEaseInOut)
      .Value("QuinticEaseIn", E::QuinticEaseIn)
      .Value("QuinticEaseOut", E::QuinticEaseOut)
      .Value("QuinticEaseInOut", E::QuinticEaseInOut)
      .Value("SineEaseIn", E::SineEaseIn)
      .Value("SineEaseOut", E::SineEaseOut)
      .Value("SineEaseInOut", E::SineEaseInOut)
      .Value("CircularEaseIn", E::CircularEaseIn)
      .Value("CircularEaseOut", E::CircularEaseOut)
      .Value("CircularEaseInOut", E::CircularEaseInOut)
      .Value("ExponentialEaseIn", E::ExponentialEaseIn)
      .Value("ExponentialEaseOut", E::ExponentialEaseOut)
      .Value("ExponentialEaseInOut", E::ExponentialEaseInOut)
      .Value("ElasticEaseIn", E::ElasticEaseIn)
      .Value("ElasticEaseOut", E::ElasticEaseOut)
      .Value("ElasticEaseInOut", E::ElasticEaseInOut)
      .Value("BackEaseIn", E::BackEaseIn)
      .Value("BackEaseOut", E::BackEaseOut)
      .Value("BackEaseInOut", E::BackEaseInOut)
      .Value("BounceEaseIn", E::BounceEaseIn)
      .Value("BounceEaseOut", E::BounceEaseOut)
      .Value("BounceEaseInOut", E::BounceEaseInOut);
  using T = Interpolation::Type;
  // Each line carries its own constant, so the order of the lines does not decide which value a
  // name stands for.
  types.Enum<T>("Drune.Interpolation.Type")
      .Value("Lin", T::Lin)
      .Value("Sin", T::Sin)
      .Value("Cos", T::Cos)
      .Value("Exp", T::Exp)
      .Value("Smooth", T::Smooth)
      .Value("Smoother", T::Smoother)
      .Value("Boing", T::Boing)
      .Value("Circle", T::Circle)
      .Value("Swing", T::Swing)
      .Value("SwingIn", T::SwingIn)
      .Value("SwingOut", T::SwingOut)
      .Value("BounceOut", T::BounceOut)
      .Value("CircleOut", T::CircleOut)
      .Value("Exp10Out", T::Exp10Out)
      .Value("Swing4Out", T::Swing4Out)
      .Value("SinOut", T::SinOut)
      .Value("Swing8Out", T::Swing8Out)
      .Value("Swing6Out", T::Swing6Out);
}

// Enters the environment enumeration as well as the two classes, with the enumeration first.
void RegisterWorkspace(TypeRegistry& types) {
  // The result of Enum is kept in a variable because the values are added one by one in a loop,
  // not in a single chain as for the other enumerations.
  auto environments =
      types.Enum<WorkspaceSettings::ENVIRONMENT>("Pellix.Admin.WorkspaceSettings.ENVIRONMENT");
  // The names come from the table in WorkspaceSettings, so an environment added there is
  // registered with no change here. The table holds the value first and the name second, while
  // Value takes them the other way round.
  for (const auto& [value, name] : WorkspaceSettings::kEnvironments)
    environments.Value(std::string(name), value);
  types.Register<WorkspaceSettings>();
  types.Register<SymbolsManager>();
}

void RegisterInterfacePieces(TypeRegistry& types) {
  types.Register<AdjustGridLayoutCellSize>();
  types.Register<UIRotator>();
  types.Register<Disabler>();
  types.Register<AdaptDpiDragThreshold>();
  types.Register<EnvironmentCheckerBehaviour>();
  // The nested type is entered before the class that encloses it, as RegisterTypes also does for
  // TagEnabler and ConsoleTagEnablerObject.
  types.Register<ColorPaletteAsset::ColorPaletteSave>();
  types.Register<ColorPaletteAsset>();
}

}  // namespace

// A new toolkit type becomes known to the registry by being added here or in one of the helpers
// called here; including its header alone registers nothing.
void RegisterTypes(TypeRegistry& types) {
  RegisterLogEnums(types);
  types.Register<MainThreadExecutor>();
  types.Register<ConsoleTagEnablerObject::TagEnabler>();
  types.Register<ConsoleTagEnablerObject>();
  types.Register<ASceneController>();
  RegisterCurveEnums(types);
  types.Register<ClassFieldsData>();
  RegisterSerializableDictionaries(types);
  RegisterWorkspace(types);
  RegisterInterfacePieces(types);
}

}  // namespace cf::toolkit
