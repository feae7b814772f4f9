#pragma once
// Scenario vocabulary for what the game reported to the analytics and attribution stand-ins.
//
// Step "analytics": the analytics SDK's simulated behaviour, from the next dependency check on.
//   {"analytics": {"dependencyStatus": "UnavailableMissing"}}   any DependencyStatus name
//   {"analytics": {"hold": true}}      checks wait until released (an answer as late as you like)
//   {"analytics": {"release": true}}   held checks answer now (seen by the game next frame)
//   {"analytics": {"checkFault": "message"}, {"logEventFault": "message"}}   SDK exceptions
//
// Expectation "event:NAME": analytics events of that exact name.
//   "event:Reward_Revive": 2                          exactly 2 events
//   "event:Session_10_Minutes": 0                     none
//   "event:KWEL_LevelStart_V1": {"params": {"KWEL_Current_Level": "3"}}
//                                                     at least one event with these parameters
//   "event:ad_impression": {"count": 1, "params": {"value": 0.012, "currency": "USD"}}
//                                                     exactly 1 event with these parameters
// "params" lists a subset: other parameters may be present. Values match by JSON kind: level
// numbers are sent as strings ("3"), revenue as numbers (compared to 1e-9). The reported value
// is {"count": matching events, "seen": parameters of the last 3 events of that name}.
//
// Expectation "attribution:NAME": in-app events of the attribution SDK, same form; "params"
// matches the event's values. "attribution:ad_revenue" matches revenue reports, whose params
// are "network", "mediation", "revenue", "currency" and their extra pairs.
//   "attribution:SESSION": {"count": 1, "params": {"SESSION": "Session_1_Minutes"}}
//   "attribution:ad_revenue": {"params": {"mediation": "IronSource", "revenue": 0.002}}

// Adds the step and expectations to ScenarioRunner; call once at start-up.
void RegisterAnalyticsScenarioSteps();
