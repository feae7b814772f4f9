/*
 * Turns C++ classes into run-time records whose members can be reached through untyped pointers.
 * Add creates or completes a TypeInfo and runs the class's Describe with a TypeBuilder. Each Field
 * call there asks ValueOf to describe the member's C++ type, which may recurse into list elements
 * or back into Add for a nested record. The descriptions are built once per type and shared.
 */
#pragma once
// The one list of component and record types the content knows about.
//
// Each class describes itself beside its definition:
//
//   void Spinner::Describe(TypeBuilder<Spinner>& t) {
//       t.Field("speed", &Spinner::speed).Method("Reverse", &Spinner::Reverse);
//   }
//
// and each top-level folder registers its classes once at start-up:
//
//   void RegisterEngineTypes(Registry& r) { r.Add<Spinner>("Spinner"); }

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TypeInfo.h"

// Names of an enum's values, in value order from 0. Declare at global scope:
//   CHITIN_ENUM(GameState, "Home", "Gameplay", "Complete")
template <class E>
struct EnumNames {
    // Lets ValueOf answer an enum without names with a readable compile error.
    static constexpr bool defined = false;
};
// Specialises EnumNames, so it must be seen before ValueOf is first used with that enum. Names are
// matched by position: in the example above, value 1 is "Gameplay".
#define CHITIN_ENUM(E, ...)                                             \
    template <>                                                         \
    struct EnumNames<E> {                                               \
        static constexpr bool defined = true;                           \
        static std::vector<std::string> Get() { return {__VA_ARGS__}; } \
    }

template <class T>
class TypeBuilder;

class Registry {
public:
    static Registry& Get();

    // Registers T under name; calls T::Describe(TypeBuilder<T>&) when T has one.
    template <class T>
    TypeInfo& Add(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& t) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

    // The description of a C++ field type; static storage.
    template <class V>
    static const ValueType* ValueOf();

    // A description for a component class nobody registered (tests, tools): no fields.
    const TypeInfo* Unregistered(const std::type_info& t, const char* name);

private:
    bool IsPlaceholder(const TypeInfo& t) const;

    // Owns the records, placeholders included, in the order they were made. Held by pointer so
    // that growth does not move them: both maps and live components refer to them.
    std::vector<std::unique_ptr<TypeInfo>> types_;
    // Found by a view of the name: content loads look up a type for every component they read.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // The transparent hash and equal_to<> are both needed for find to take a string_view without
    // building a string.
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
    // Also leads to placeholders, which byName_ does not.
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
class TypeBuilder {
public:
    // Keeps only a reference, so the record must outlive the builder.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Fields of a registered base class are found through the base.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Looked up on the spot: the base must already have a record, otherwise the link is null.
        info_.base = Registry::Get().Find(typeid(B));
        return *this;
    }

    // Owner is deduced apart from T because the address of an inherited member has the base's
    // type, not T's.
    template <class V, class Owner>
    TypeBuilder& Field(const char* name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo f;
        f.name = name;
        f.type = Registry::ValueOf<V>();
        // The address function receives a void pointer and must undo the exact conversion that
        // made it. For a component that is a Component*, whose address can differ from the T's, so
        // the cast goes through Component first. For a record the caller passes the address of the
        // T itself.
        if constexpr (std::is_base_of_v<Component, T>) {
            f.address = [member](void* o) -> void* {
                return &(static_cast<T*>(static_cast<Component*>(o))->*member);
            };
        } else {
            f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& Method(const char* name, void (T::*method)()) {
        // The cast is unchecked: the caller must pass a component that really is a T.
        info_.methods.push_back({name, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

namespace registry_detail {
// True when T::Describe accepts a builder for T itself. A Describe inherited from a base that
// takes the base's builder does not count, so the derived class is treated as having none.
template <class T>
concept Described = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {
    using Element = U;
};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};

const ValueType* Builtin(FieldKind kind);
std::string Demangle(const char* name);
ValueType* NewValueType();  // owned by the registry, lives for the program
}  // namespace registry_detail

// The C++ type decides, not the name. Add<Spinner>("A") followed by Add<Spinner>("B") returns the
// record named "A" unchanged, and "B" finds nothing.
template <class T>
TypeInfo& Registry::Add(std::string name) {
    TypeInfo* raw = nullptr;
    if (auto it = byType_.find(typeid(T)); it != byType_.end()) {
        if (!IsPlaceholder(*it->second)) return *it->second;
        // Used before it was registered (AddComponent<T> came first): complete the same
        // record in place, since live components already point at it.
        raw = it->second;
    } else {
        auto info = std::make_unique<TypeInfo>();
        raw = info.get();
        types_.push_back(std::move(info));
    }
    raw->name = name;
    raw->isComponent = std::is_base_of_v<Component, T>;
    if constexpr (std::is_base_of_v<Component, T>) {
        raw->callbacks = component_detail::CallbackMask<T>();
        // An abstract class, or one without a default constructor, still gets a record, but its
        // create is not set here.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            raw->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
    }
    // Both maps are filled before Describe runs, so a nested Add of the same type returns this
    // record instead of starting over.
    byName_[name] = raw;
    byType_[typeid(T)] = raw;
    if constexpr (registry_detail::Described<T>) {
        TypeBuilder<T> b(*raw);
        T::Describe(b);
    }
    return *raw;
}

// Picks one branch per type at compile time, with the exact built-in types tested first. The
// branches that build a description keep it in a function-local static, so every field of the same
// type shares one pointer.
template <class V>
const ValueType* Registry::ValueOf() {
    using namespace registry_detail;
    if constexpr (std::is_same_v<V, bool>) {
        return Builtin(FieldKind::Bool);
    } else if constexpr (std::is_same_v<V, int>) {
        return Builtin(FieldKind::Int);
    } else if constexpr (std::is_same_v<V, float>) {
        return Builtin(FieldKind::Float);
    } else if constexpr (std::is_same_v<V, std::string>) {
        return Builtin(FieldKind::String);
    } else if constexpr (std::is_same_v<V, Vector2>) {
        return Builtin(FieldKind::Vector2);
    } else if constexpr (std::is_same_v<V, Vector3>) {
        return Builtin(FieldKind::Vector3);
    } else if constexpr (std::is_same_v<V, Vector4>) {
        return Builtin(FieldKind::Vector4);
    } else if constexpr (std::is_same_v<V, Color>) {
        return Builtin(FieldKind::Color);
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        return Builtin(FieldKind::Quaternion);
    } else if constexpr (std::is_same_v<V, Prefab>) {
        return Builtin(FieldKind::PrefabRef);
    } else if constexpr (std::is_same_v<V, AnimationCurve>) {
        return Builtin(FieldKind::Curve);
    } else if constexpr (std::is_enum_v<V>) {
        static_assert(EnumNames<V>::defined, "declare the enum's names with CHITIN_ENUM");
        static const ValueType* t = [] {
            ValueType* v = NewValueType();
            v->kind = FieldKind::Enum;
            v->enumNames = EnumNames<V>::Get();
            v->name = "enum";
            // These functions know V, so p must point at a V. The setter does not check the
            // number; the caller keeps it within enumNames.
            v->getEnum = [](const void* p) { return static_cast<int>(*static_cast<const V*>(p)); };
            v->setEnum = [](void* p, int i) { *static_cast<V*>(p) = static_cast<V>(i); };
            return v;
        }();
        return t;
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::Element;
        static const ValueType* t = [] {
            ValueType* v = NewValueType();
            v->kind = FieldKind::List;
            // Describing the element first makes nesting work: a vector of vectors of int becomes
            // "list of list of int".
            v->element = ValueOf<E>();
            v->name = "list of " + v->element->name;
            v->size = [](const void* p) { return static_cast<const V*>(p)->size(); };
            v->resize = [](void* p, size_t n) { static_cast<V*>(p)->resize(n); };
            // No bounds check, and the pointer is good only until the list is next resized. It
            // needs a real element address, so std::vector<bool> cannot be a field.
            v->at = [](void* p, size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
            v->elementSize = sizeof(E);
            return v;
        }();
        return t;
    } else if constexpr (IsRef<V>::value) {
        using U = typename IsRef<V>::Target;
        static const ValueType* t = [] {
            ValueType* v = NewValueType();
            if constexpr (std::is_same_v<U, GameObject>) {
                v->kind = FieldKind::ObjectRef;
                v->name = "object reference";
                v->assign = [](void* p, GameObject* go) {
                    *static_cast<Ref<GameObject>*>(p) = Ref<GameObject>(go);
                    return true;
                };
                v->referenced = [](const void* p) -> GameObject* {
                    return static_cast<const Ref<GameObject>*>(p)->get();
                };
            } else {
                static_assert(std::is_base_of_v<Component, U>);
                v->kind = FieldKind::ComponentRef;
                v->targetName = Demangle(typeid(U).name());
                v->targetType = &typeid(U);
                v->name = "reference to " + v->targetName;
                // Content names an object, and the field stores that object's U. A null object
                // clears the reference and counts as success.
                v->assign = [](void* p, GameObject* go) {
                    U* c = go ? go->GetComponent<U>() : nullptr;
                    *static_cast<Ref<U>*>(p) = Ref<U>(c);
                    // False only when an object was given but has no U; the reference has then
                    // been set to null.
                    return c != nullptr || go == nullptr;
                };
                v->referenced = [](const void* p) -> GameObject* {
                    U* c = static_cast<const Ref<U>*>(p)->get();
                    return c ? c->gameObject() : nullptr;
                };
            }
            return v;
        }();
        return t;
    } else if constexpr (Described<V>) {
        static const ValueType* t = [] {
            ValueType* v = NewValueType();
            v->kind = FieldKind::Record;
            // Registers the record type on first use under its demangled name. If it was added
            // earlier under another name, Add returns that record and the earlier name is the one
            // used.
            v->record = &Registry::Get().Add<V>(Demangle(typeid(V).name()));
            v->name = v->record->name;
            return v;
        }();
        return t;
    } else {
        // The condition depends on V, so it fails only when an unsupported type is actually asked
        // for, not when the template is read.
        static_assert(sizeof(V) == 0, "this field type cannot be stored in content");
    }
}
