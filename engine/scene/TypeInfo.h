#pragma once
// Run-time description of component classes, plain records and their editor fields. Content
// files, the inspector and the scenario runner all read and write fields through this.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class Component;
class GameObject;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Quaternion,
    List,
    Record,
    ObjectRef,     // a GameObject in the same scene or prefab
    ComponentRef,  // a component on such an object
    PrefabRef,     // a template by name
    Curve,         // keyframed float curve
};

struct TypeInfo;

// How one C++ value type is stored and read back.
struct ValueType {
    FieldKind kind = FieldKind::Int;
    std::string name;  // for messages: "float", "list of LevelData", …

    // Enum: names by value 0..n-1.
    std::vector<std::string> enumNames;
    std::function<int(const void*)> getEnum;
    std::function<void(void*, int)> setEnum;

    // List.
    const ValueType* element = nullptr;
    std::function<size_t(const void*)> size;
    std::function<void(void*, size_t)> resize;
    std::function<void*(void*, size_t)> at;
    size_t elementSize = 0;  // entries sit next to each other, this far apart

    // Record.
    const TypeInfo* record = nullptr;

    // Object and component references.
    std::string targetName;  // component class, empty for GameObject
    // The component class itself, so messages can use its registered name.
    const std::type_info* targetType = nullptr;
    std::function<bool(void*, GameObject*)> assign;
    std::function<GameObject*(const void*)> referenced;
};

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    // From the owner (a Component* for components, the record itself for records) to the field.
    std::function<void*(void*)> address;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> create;  // null for records and abstract bases
    uint32_t callbacks = 0;

    // Searches the class and its bases.
    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(std::string_view typeName) const;
    // Every field of the class and its bases, base fields first.
    std::vector<const FieldInfo*> AllFields() const;
};
