#pragma once

class Registry;

// The animation components and the records of their controllers.
void RegisterAnimTypes(Registry& registry);
