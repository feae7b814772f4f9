#pragma once
// Reads a component's editor fields by name through the type registry, as the scenario runner
// does. The bot uses it for interface and lesson components it only needs to look at, so it
// keeps working whatever else those classes grow.

#include <optional>
#include <string_view>

class Component;
class GameObject;

class SceneFields {
public:
    // The first component of that registered type on an active object, or null.
    static Component* FindComponent(std::string_view typeName);
    static std::optional<bool> Bool(Component& c, std::string_view field);
    static std::optional<int> Int(Component& c, std::string_view field);
    // The object an object or component reference field points at, or null.
    static GameObject* Object(Component& c, std::string_view field);
};
