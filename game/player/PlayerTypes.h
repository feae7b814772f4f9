#pragma once

class Registry;

// The player insect's components and records.
void RegisterPlayerTypes(Registry& registry);
