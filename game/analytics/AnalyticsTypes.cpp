/*
 * Binds each analytics type to a string name in the registry passed in; a further type needs its
 * own line here before it can be found by name.
 */
#include "game/analytics/AnalyticsTypes.h"

#include "engine/scene/Registry.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/analytics/FirebaseRemoteData.h"
#include "game/analytics/QuorAnalysisManager.h"
#include "game/analytics/QuorSessionAnalyticsManager.h"

void RegisterAnalyticsTypes(Registry& registry) {
    registry.Add<FirebaseRemoteData>("FirebaseRemoteData");
    registry.Add<FirebaseConnection>("FirebaseConnection");
    registry.Add<QuorAnalysisManager>("QuorAnalysisManager");
    registry.Add<QuorSessionAnalyticsManager>("QuorSessionAnalyticsManager");
}
