#pragma once

// Adds the ad simulation to scenario files:
//   {"ads": {"viewer": "skip", "formats": {"mediation.rewarded": {"fillRate": 0}},
//            "consent": {"choice": "refuse"}, "reachability": "none"}}
//   {"expect": {"adrequest:mediation.interstitial.show": 1,
//               "adrequest:mediation.metadata.do_not_sell": "false",
//               "adrequest:game.sceneChange": 1}}
void RegisterAdsScenarioSteps();
