/*
 * Ties each navigation component type to the string name the registry knows it by, one Add call
 * per type.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/Registry.h"

void RegisterNavTypes(Registry& registry) {
    registry.Add<NavMeshSource>("NavMeshSource");
    registry.Add<NavMeshSurface>("NavMeshSurface");
    registry.Add<NavMeshAgent>("NavMeshAgent");
}
