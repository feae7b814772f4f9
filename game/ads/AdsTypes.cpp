/*
 * Ties each ad component's class to its name in the registry. GenericSingletonClass also looks its
 * type up there to name an object it has to create. AppOpenAdManager is absent because it is a
 * plain object, not a component. A new component needs its include and its own line here.
 */
#include "game/ads/AdsTypes.h"

#include "engine/scene/Registry.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobAdController.h"
#include "game/ads/AdmobInitlizationManager.h"
#include "game/ads/AppOpenAdLauncher.h"
#include "game/ads/GoogleAppTracking.h"
#include "game/ads/IAPManager.h"
#include "game/ads/IOSRateMenuSupportManager.h"
#include "game/ads/InappReviewManager.h"
#include "game/ads/NativeAndroidRateDialogListener.h"
#include "game/ads/PluginCallbacksTest.h"

void RegisterAdsTypes(Registry& r) {
    r.Add<InappReviewManager>("InappReviewManager");
    r.Add<AdController>("AdController");
    r.Add<AdmobAdController>("AdmobAdController");
    r.Add<AdmobInitlizationManager>("AdmobInitlizationManager");
    r.Add<AppOpenAdLauncher>("AppOpenAdLauncher");
    r.Add<GoogleAppTracking>("GoogleAppTracking");
    r.Add<IAPManager>("IAPManager");
    r.Add<IOSRateMenuSupportManager>("IOSRateMenuSupportManager");
    r.Add<NativeAndroidRateDialogListener>("NativeAndroidRateDialogListener");
    r.Add<PluginCallbacksTest>("PluginCallbacksTest");
}
