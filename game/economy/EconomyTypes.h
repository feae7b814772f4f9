#pragma once

class Registry;

// The economy's components: coins, the upgrade panels and the bonus wheel.
void RegisterEconomyTypes(Registry& registry);
