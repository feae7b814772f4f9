#pragma once

class Registry;

// Every component type of the advertising, consent and rating code.
void RegisterAdsTypes(Registry& registry);
