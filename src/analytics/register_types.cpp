/*
 * Makes the consent values and the analytics classes known to the type registry under the names
 * and bases that they describe themselves with.
 */
#include "analytics/register_types.h"

#include "analytics/analytics_center.h"
#include "analytics/analytics_provider.h"
#include "analytics/idfa_manager.h"

namespace cf::analytics {

void RegisterTypes(TypeRegistry& types) {
  types.Enum<USER_CONSENT>("Pellix.IDFA.USER_CONSENT")
      .Value("NotSubmitted", USER_CONSENT::NotSubmitted)
      .Value("NotDetermined", USER_CONSENT::NotDetermined)
      .Value("Restricted", USER_CONSENT::Restricted)
      .Value("Denied", USER_CONSENT::Denied)
      .Value("Authorized", USER_CONSENT::Authorized);
  // The three bridges follow their inheritance, each registered after the one that its Describe
  // names as base.
  types.Register<IdfaEditorBridge>();
  types.Register<IdfaAndroidBridge>();
  types.Register<IdfaInternalManager>();
  types.Register<IdfaManager>();

  types.Register<AnalyticsConfigTemplate>();
  types.Register<AnalyticsProviderConfig>();
  types.Register<AnalyticsCenter>();
}

}  // namespace cf::analytics
