#pragma once

class Registry;

// The analytics components and records: FirebaseConnection, QuorAnalysisManager,
// QuorSessionAnalyticsManager, FirebaseRemoteData.
void RegisterAnalyticsTypes(Registry& registry);
