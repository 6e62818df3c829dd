/*
 * Picks the flag of the running platform once, at creation, and destroys the owning object when
 * that flag is off.
 */
#include "toolkit/disabler.h"

#include "engine/core/engine.h"
#include "engine/scene/world.h"

namespace cf {

void Disabler::Describe(TypeBuilder<Disabler>& type) {
  type.Named("Drune.UI.Disabler")
      .Base<Component>()
      .Field("showOnIOS", &Disabler::showOnIOS)
      .Field("showOnAndroid", &Disabler::showOnAndroid)
      .Field("showOnWebGL", &Disabler::showOnWebGL);
}

void Disabler::OnCreate() {
  // Stays true on a desktop, which has no flag. The flags default to false, so elsewhere the
  // object goes unless its platform is switched on.
  bool shows = true;
  switch (Engine::Current().Device().platform) {
    case DevicePlatform::IOS:
      shows = showOnIOS;
      break;
    case DevicePlatform::Android:
      shows = showOnAndroid;
      break;
    case DevicePlatform::WebGL:
      shows = showOnWebGL;
      break;
    case DevicePlatform::Desktop:
      break;
  }
  if (!shows) World::Current().Destroy(Owner());
}

}  // namespace cf
