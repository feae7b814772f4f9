/*
 * Turns JSON into trees of GameObjects in stages that share one Build record. BuildObject creates
 * an object and ApplyProperties fills it, each calling the other for children; references to other
 * objects wait in Build.refs until ResolveRefs assigns them, once the whole tree exists. Faults
 * are mostly collected rather than ending the work, so one pass can report many; the build is then
 * either discarded whole or handed to Engine::FinishBuild. A live object is copied by the same
 * route: Serialize writes it as JSON, and MapClone pairs old objects with new ones for
 * ResolveRefs.
 */
#include "engine/scene/ContentLoader.h"

#include <cstring>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/PrefabAsset.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ValueCodec.h"

namespace fs = std::filesystem;

namespace {
// Counts templates open inside one another through "prefab" keys, not siblings: with 16 open, the
// next one is refused.
constexpr int kMaxPrefabDepth = 16;

// The entry keys that ApplyComponents reads itself; ReadFields is given them alongside the entry.
const std::vector<std::string> kComponentKeys = {"type", "enabled"};

// Keys are told apart by their length first, so each one costs at most one short compare.
template <size_t N>
bool ContentKeyIs(std::string_view key, const char (&word)[N]) {
    // N includes the literal's closing zero, so "tag" has N = 4 and compares 3 bytes. The size
    // test must come first, as it keeps memcmp within key's data.
    return key.size() == N - 1 && std::memcmp(key.data(), word, N - 1) == 0;
}

enum class ObjectKey {
    Unknown,
    Name,
    Tag,
    Layer,
    Active,
    Position,
    Rotation,
    Scale,
    Components,
    Children,
    Prefab,
    Overrides
};

// Each length has its own case, so "layer" is compared only with the two five-letter keys. A new
// key must go into the case of its own length, or it comes back as Unknown and ApplyProperties
// reports it as an error.
ObjectKey ContentObjectKeyOf(std::string_view key) {
    switch (key.size()) {
        case 3:
            return ContentKeyIs(key, "tag") ? ObjectKey::Tag : ObjectKey::Unknown;
        case 4:
            return ContentKeyIs(key, "name") ? ObjectKey::Name : ObjectKey::Unknown;
        case 5:
            return ContentKeyIs(key, "layer")   ? ObjectKey::Layer
                   : ContentKeyIs(key, "scale") ? ObjectKey::Scale
                                                : ObjectKey::Unknown;
        case 6:
            return ContentKeyIs(key, "active")   ? ObjectKey::Active
                   : ContentKeyIs(key, "prefab") ? ObjectKey::Prefab
                                                 : ObjectKey::Unknown;
        case 8:
            return ContentKeyIs(key, "position")   ? ObjectKey::Position
                   : ContentKeyIs(key, "rotation") ? ObjectKey::Rotation
                   : ContentKeyIs(key, "children") ? ObjectKey::Children
                                                   : ObjectKey::Unknown;
        case 9:
            return ContentKeyIs(key, "overrides") ? ObjectKey::Overrides : ObjectKey::Unknown;
        case 10:
            return ContentKeyIs(key, "components") ? ObjectKey::Components : ObjectKey::Unknown;
        default:
            return ObjectKey::Unknown;
    }
}

// The state of one build, used once and passed by reference through the recursion, so that nested
// prefabs add to the same errors and references as the object that contains them.
struct Build {
    std::vector<std::string>* errors = nullptr;
    // References read from the data but not yet assigned, since their targets may be built later.
    std::vector<PendingRef> refs;
    // The topmost objects of this build, which Discard or FinishBuild works on. For an instance
    // this is the new object itself, even when it hangs under an existing parent.
    std::vector<GameObject*> roots;
    Scene* scene = nullptr;
    int prefabDepth = 0;
    std::vector<std::string> prefabStack;  // templates being built, outermost first
    // From the packed id of each copied object to its counterpart in the copy; stays empty unless
    // a live object is being copied.
    std::unordered_map<uint64_t, GameObject*> cloneMap;
    size_t errorsAtStart = 0;

    // The caller's list may already hold errors from earlier work, so only growth counts: with
    // errorsAtStart = 2, a third error makes this build fail.
    bool failed() const { return errors->size() > errorsAtStart; }
};

GameObject* BuildObject(Build& b, const Json& j, const ValueCodec::Context& ctx,
                        const JsonPath& ptr, Transform* parent, bool prefabRoot);

// Applies a "components" list to go. Without merging, each valid entry adds a new component; with
// merging, an entry first looks for a component of its type that is already there. A bad entry is
// reported and skipped, and the rest are still checked.
void ApplyComponents(GameObject& go, const Json& list, const ValueCodec::Context& ctx,
                     const JsonPath& ptr, bool mergeWithExisting) {
    if (!list.is_array()) {
        ctx.Error(ptr, "expected a list of components, got " + ValueCodec::KindOf(list));
        return;
    }
    // Components already claimed by an entry of this list. If the template has two components of
    // one type, the first entry of that type changes the first and the second entry the second; a
    // third would add a new one.
    std::vector<Component*> matched;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const JsonPath cp(ptr, i);
        const Json* typeValue = nullptr;
        const Json* enabledValue = nullptr;
        if (entry.is_object()) {
            for (const auto& [key, value] : entry.get_ref<const Json::object_t&>()) {
                if (ContentKeyIs(key, "type")) {
                    typeValue = &value;
                } else if (ContentKeyIs(key, "enabled")) {
                    enabledValue = &value;
                }
            }
        }
        // An entry that is not an object leaves typeValue null and so ends up in this same error.
        if (!typeValue || !typeValue->is_string()) {
            ctx.Error(cp, "expected an object with a \"type\"");
            continue;
        }
        const std::string& typeName = typeValue->get_ref<const std::string&>();
        const TypeInfo* type = Registry::Get().Find(typeName);
        // Tested before the general type checks, so that the message can name the keys to use
        // instead.
        if (typeName == "Transform") {
            ctx.Error(JsonPath(cp, "type"),
                      "the transform is set with position, rotation and scale");
            continue;
        }
        if (!type || !type->isComponent) {
            ctx.Error(JsonPath(cp, "type"), "unknown component type \"" + typeName + "\"");
            continue;
        }
        Component* c = nullptr;
        if (mergeWithExisting) {
            for (const auto& existing : go.components()) {
                // Compares the type descriptions by address, so a component of a derived class
                // does not match an entry for its base.
                if (&existing->type() == type &&
                    std::find(matched.begin(), matched.end(), existing.get()) == matched.end()) {
                    c = existing.get();
                    break;
                }
            }
        }
        if (!c) {
            // Checked only when a new component is needed: a type without a create function can
            // still have its fields changed on an existing component.
            if (!type->create) {
                ctx.Error(JsonPath(cp, "type"),
                          "\"" + typeName + "\" cannot be created from content");
                continue;
            }
            c = go.AddComponent(*type);
        }
        // Newly added components are recorded too, otherwise the next entry of the same type would
        // overwrite this one instead of adding its own.
        if (mergeWithExisting) matched.push_back(c);
        if (enabledValue) {
            if (enabledValue->is_boolean()) {
                c->SetEnabled(enabledValue->get<bool>());
            } else {
                ctx.Error(JsonPath(cp, "enabled"),
                          "expected true or false, got " + ValueCodec::KindOf(*enabledValue));
            }
        }
        if (mergeWithExisting) {
            // The flag is set on a copy, so the caller's context still reads later keys without
            // it.
            ValueCodec::Context over = ctx;
            over.replacing = true;
            ValueCodec::ReadFields(*type, static_cast<Component*>(c), entry, over, cp,
                                   kComponentKeys);
        } else {
            ValueCodec::ReadFields(*type, static_cast<Component*>(c), entry, ctx, cp,
                                   kComponentKeys);
        }
    }
}

// A key as one JSON pointer token ("/" and "~" escaped).
std::string ContentPointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        // The keys escaped here are paths, so "Body/Arm" becomes "Body~1Arm" and stays a single
        // step in the reported pointer.
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// Applies the keys of j to go in the order the JSON object yields them. A faulty value is reported
// and its property left as it was, while the remaining keys are still read. "prefab" matches none
// of the branches, because BuildObject has already dealt with it. For a prefab instance go is the
// finished template, so the keys given here replace its values, and "children" adds to the
// children it has.
void ApplyProperties(Build& b, GameObject& go, const Json& j, const ValueCodec::Context& ctx,
                     const JsonPath& ptr, bool isPrefabInstance) {
    for (const auto& [key, v] : j.get_ref<const Json::object_t&>()) {
        const JsonPath kp(ptr, key);
        const ObjectKey which = ContentObjectKeyOf(key);
        if (which == ObjectKey::Unknown) {
            ctx.Error(kp, "unknown object key");
        } else if (which == ObjectKey::Name || which == ObjectKey::Tag) {
            if (!v.is_string()) {
                ctx.Error(kp, "expected text, got " + ValueCodec::KindOf(v));
            } else {
                (which == ObjectKey::Name ? go.name : go.tag) = v.get_ref<const std::string&>();
            }
        } else if (which == ObjectKey::Layer) {
            // Stays -1 for an unknown layer name and for values that are neither text nor an
            // integer, such as true or 2.5, so that the range test below reports them all.
            int layer = -1;
            if (v.is_string()) layer = BuildList::LayerIndex(v.get<std::string>());
            if (v.is_number_integer()) layer = v.get<int>();
            if (layer < 0 || layer > 31) {
                ctx.Error(kp, "expected a layer name from build.json or 0..31");
            } else {
                go.layer = layer;
            }
        } else if (which == ObjectKey::Active) {
            if (!v.is_boolean()) {
                ctx.Error(kp, "expected true or false, got " + ValueCodec::KindOf(v));
            } else {
                go.SetActive(v.get<bool>());
            }
        } else if (which == ObjectKey::Position || which == ObjectKey::Scale) {
            Vector3 value;
            // Read into a local first, so that a value that fails to parse never reaches the
            // transform.
            if (ValueCodec::Read(*Registry::ValueOf<Vector3>(), &value, v, ctx, kp)) {
                if (which == ObjectKey::Position) {
                    go.transform()->SetLocalPosition(value);
                } else {
                    go.transform()->SetLocalScale(value);
                }
            }
        } else if (which == ObjectKey::Rotation) {
            Quaternion q;
            if (ValueCodec::Read(*Registry::ValueOf<Quaternion>(), &q, v, ctx, kp)) {
                go.transform()->SetLocalRotation(q);
            }
        } else if (which == ObjectKey::Components) {
            ApplyComponents(go, v, ctx, kp, isPrefabInstance);
        } else if (which == ObjectKey::Overrides) {
            // A prefab instance sets fields of the template's inner objects, by their path
            // below its root: {"Insect": [{"type": "CharacterController", ...}]}.
            if (!isPrefabInstance) {
                ctx.Error(kp, "overrides belong to a prefab instance");
                continue;
            }
            if (!v.is_object()) {
                ctx.Error(kp, "expected an object of paths, got " + ValueCodec::KindOf(v));
                continue;
            }
            for (auto o = v.begin(); o != v.end(); ++o) {
                const std::string token = ContentPointerToken(o.key());
                const JsonPath op(kp, token);
                // An empty path is refused like an unknown one; the root's own components are
                // changed through "components" on the instance.
                Transform* inner = o.key().empty() ? nullptr : go.transform()->Find(o.key());
                if (!inner) {
                    ctx.Error(op, "no object \"" + o.key() + "\" in the prefab");
                    continue;
                }
                // Merging is always on here, since the inner object already has the template's
                // components.
                ApplyComponents(*inner->gameObject(), o.value(), ctx, op, true);
            }
        } else if (which == ObjectKey::Children) {
            if (!v.is_array()) {
                ctx.Error(kp, "expected a list of objects, got " + ValueCodec::KindOf(v));
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                // The result can be dropped: a child that was created already hangs under go, and
                // one that was not has left its error in the list.
                BuildObject(b, v[i], ctx, JsonPath(kp, i), go.transform(), false);
            }
        }
    }
}

// Builds the object described by j and everything below it. Null means that an error was added and
// this call left no object behind. A non-null result may still contain faults, so callers must
// look at Build::failed() before using it.
GameObject* BuildObject(Build& b, const Json& j, const ValueCodec::Context& ctx,
                        const JsonPath& ptr, Transform* parent, bool prefabRoot) {
    if (!j.is_object()) {
        ctx.Error(ptr, "expected an object, got " + ValueCodec::KindOf(j));
        return nullptr;
    }
    const Json* prefabValue = nullptr;
    const Json* nameValue = nullptr;
    // The prefab and the name are looked up before the other keys, because they decide how the
    // object is created.
    for (const auto& [key, value] : j.get_ref<const Json::object_t&>()) {
        const ObjectKey which = ContentObjectKeyOf(key);
        if (which == ObjectKey::Prefab) {
            prefabValue = &value;
        } else if (which == ObjectKey::Name) {
            nameValue = &value;
        }
    }
    GameObject* go = nullptr;
    if (prefabValue) {
        const Json& pj = *prefabValue;
        if (!pj.is_string()) {
            ctx.Error(JsonPath(ptr, "prefab"),
                      "expected a prefab name, got " + ValueCodec::KindOf(pj));
            return nullptr;
        }
        std::string error;
        Prefab prefab = Resources::Load(pj.get<std::string>(), &error);
        if (!prefab) {
            ctx.Error(JsonPath(ptr, "prefab"), error);
            return nullptr;
        }
        // Finds cycles by template name. If a scene uses A, A uses B and B uses A, the stack is
        // [A, B] when A turns up again, and the build stops there. Using the same template twice
        // side by side is allowed, as its name is popped after each use.
        if (std::find(b.prefabStack.begin(), b.prefabStack.end(), prefab.name()) !=
            b.prefabStack.end()) {
            ctx.Error(JsonPath(ptr, "prefab"), "prefab \"" + prefab.name() + "\" contains itself");
            return nullptr;
        }
        if (b.prefabDepth >= kMaxPrefabDepth) {
            ctx.Error(JsonPath(ptr, "prefab"), "prefabs nested too deep");
            return nullptr;
        }
        ++b.prefabDepth;
        b.prefabStack.push_back(prefab.name());
        // The template gets a context with its own file name, so that faults inside it are
        // reported against the prefab file and not against the file that uses it.
        ValueCodec::Context inner{prefab.asset()->file, b.errors, &b.refs, nullptr};
        // The empty pointer stands for the root of the template's file. The instance's parent is
        // passed straight on, so the template's root takes the instance's place in the tree.
        go = BuildObject(b, prefab.asset()->root, inner, "", parent, true);
        b.prefabStack.pop_back();
        --b.prefabDepth;
        if (!go) return nullptr;
        // What the instance entry says overrides the template.
        ApplyProperties(b, *go, j, ctx, ptr, true);
        return go;
    }
    // A name that is missing or not text falls back to this one; ApplyProperties reports the
    // faulty one when it reaches the key.
    std::string name = "GameObject";
    if (nameValue && nameValue->is_string()) name = nameValue->get_ref<const std::string&>();
    go = Engine::Get().CreateInactiveForBuild(name, b.scene);
    if (parent) go->transform()->SetParent(parent, false);
    // A copy of the context copies its file name: made only where something in it changes.
    if (ctx.refs == &b.refs && !prefabRoot) {
        ApplyProperties(b, *go, j, ctx, ptr, false);
        return go;
    }
    ValueCodec::Context own = ctx;
    own.refs = &b.refs;
    // Children receive this context through ApplyProperties, so references anywhere in the
    // template are looked up from this root. A nested prefab starts again with its own.
    if (prefabRoot) own.prefabRoot = go;
    ApplyProperties(b, *go, j, own, ptr, false);
    return go;
}

// Finds the object for a path such as "/Tank/Turret/Gun": "Tank" picks the root and "Turret/Gun"
// is searched for below it, while "/Tank" alone gives the root itself. Returns null for a path
// without a leading slash, for a bare "/" and when nothing matches.
GameObject* FindByPath(const std::string& path, GameObject* prefabRoot,
                       const std::vector<GameObject*>& roots) {
    if (path.size() < 2 || path[0] != '/') return nullptr;
    std::string rest = path.substr(1);
    size_t slash = rest.find('/');
    std::string first = rest.substr(0, slash);
    std::string below = slash == std::string::npos ? "" : rest.substr(slash + 1);
    GameObject* start = nullptr;
    if (prefabRoot) {
        start = prefabRoot;  // the first part names the template's root, whatever it is called now
    } else {
        // Where several scene roots share a name, the first in the list is taken.
        for (GameObject* r : roots) {
            if (r->name == first) {
                start = r;
                break;
            }
        }
    }
    if (!start) return nullptr;
    if (below.empty()) return start;
    Transform* t = start->transform()->Find(below);
    return t ? t->gameObject() : nullptr;
}

// Assigns the queued references. It has to run after the last object is built, because a path may
// point forward in the file, and before Discard, because the slots written here belong to the
// built objects.
void ResolveRefs(Build& b) {
    for (PendingRef& r : b.refs) {
        GameObject* target = nullptr;
        std::string shown;
        if (!r.value.is_string()) {  // a packed id: only copies of live objects carry these
            uint64_t packed = r.value.get<uint64_t>();
            auto it = b.cloneMap.find(packed);
            // A target inside the copied tree is swapped for its counterpart in the copy; one
            // outside it, say a shared camera, is still the live original.
            target = it != b.cloneMap.end()
                         ? it->second
                         : dynamic_cast<GameObject*>(Object::Resolve(ObjectId::FromPacked(packed)));
            if (!target) {
                r.type->assign(r.slot, nullptr);  // the original's target is gone: stays empty
                continue;
            }
        } else {
            shown = r.value.get<std::string>();
            target = FindByPath(shown, r.prefabRoot, b.roots);
            if (!target) {
                b.errors->push_back(r.where + ": no object at \"" + shown + "\"");
                continue;
            }
        }
        // Assigning fails when the target exists but lacks what the field needs, for example a
        // field for a component type that the object does not carry.
        if (!r.type->assign(r.slot, target)) {
            const TypeInfo* wanted =
                r.type->targetType ? Registry::Get().Find(*r.type->targetType) : nullptr;
            b.errors->push_back(r.where + ": \"" + target->Path() + "\" has no " +
                                (wanted ? wanted->name : r.type->targetName));
        }
    }
}

// Deletes a failed build before any hook ran.
void Discard(Build& b) {
    // Last first: each root then leaves the end of its scene's list, which keeps this linear.
    for (auto it = b.roots.rbegin(); it != b.roots.rend(); ++it)
        Engine::Get().DestroyImmediate(*it);
    // Leaves no pointers to the destroyed objects in the record.
    b.roots.clear();
}

// Builds every object of a scene file and then, if run is set and no fault was found, calls
// beforeHooks and FinishBuild. With run false the objects are built just to find faults and are
// discarded even when there are none. The early returns come before the first object is made, so
// they have nothing to discard.
bool BuildSceneObjects(Build& b, const fs::path& file, bool run,
                       const std::function<void()>& beforeHooks = {}) {
    std::string label = Resources::Relative(file);
    std::string error;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        b.errors->push_back(label + ": no such scene file");
        return false;
    }
    // Shared with the parse cache; this build holds its own reference to it.
    std::shared_ptr<const Json> j = JsonFile::ReadCached(file, label, error);
    if (!j) {
        b.errors->push_back(error);
        return false;
    }
    ValueCodec::Context ctx{label, b.errors, &b.refs, nullptr};
    // The order matters: contains needs an object to search, and the const operator[] needs a key
    // that exists.
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        ctx.Error("/objects", "a scene file holds an \"objects\" list");
        return false;
    }
    for (auto it = j->begin(); it != j->end(); ++it) {
        if (it.key() != "objects") ctx.Error("/" + it.key(), "unknown scene key");
    }
    const Json& objects = (*j)["objects"];
    const JsonPath objectsPath("/objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        if (GameObject* go =
                BuildObject(b, objects[i], ctx, JsonPath(objectsPath, i), nullptr, false)) {
            b.roots.push_back(go);
        }
    }
    ResolveRefs(b);
    // Tested only after ResolveRefs, which can add errors of its own.
    if (!run || b.failed()) {
        // Taken before Discard, so that the result describes the build alone.
        bool ok = !b.failed();
        Discard(b);
        return ok;
    }
    if (beforeHooks) beforeHooks();
    Engine::Get().FinishBuild(b.roots);
    return true;
}

// Writes go and its children in the form BuildObject reads, with the same keys as a scene file.
// Poses are local, so each child keeps its place relative to its parent.
Json Serialize(GameObject& go) {
    Json j = Json::object();
    j["name"] = go.name;
    j["tag"] = go.tag;
    j["layer"] = go.layer;
    j["active"] = go.activeSelf();
    Transform* t = go.transform();
    Vector3 p = t->localPosition(), s = t->localScale();
    Quaternion q = t->localRotation();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = {q.x, q.y, q.z, q.w};
    j["scale"] = {s.x, s.y, s.z};
    Json comps = Json::array();
    for (const auto& c : go.components()) {
        // The pose is already written above, and ApplyComponents rejects an entry of type
        // "Transform".
        if (c.get() == t) continue;
        // Left out with a warning, because ApplyComponents would report such an entry as an error
        // and the whole copy would fail.
        if (!c->type().create) {
            Debug::LogWarning("copy of '{}' leaves out {}: not a registered type", go.name,
                              c->type().name);
            continue;
        }
        Json cj = ValueCodec::WriteFields(c->type(), static_cast<Component*>(c.get()), true);
        // Added after the fields are written, under the two keys that ApplyComponents looks for.
        cj["type"] = c->type().name;
        cj["enabled"] = c->enabled();
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* child : t->children())
        children.push_back(Serialize(*child->gameObject()));
    j["children"] = std::move(children);
    return j;
}

// Walks both trees in step and pairs children by position. This works because Serialize writes
// children in order and ApplyProperties builds them in that order, so it must run before any hook
// can add or move objects.
void MapClone(GameObject& original, GameObject& copy,
              std::unordered_map<uint64_t, GameObject*>& m) {
    m[original.id().Packed()] = &copy;
    const auto& a = original.transform()->children();
    const auto& b = copy.transform()->children();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        MapClone(*a[i]->gameObject(), *b[i]->gameObject(), m);
    }
}

// Returns null so that a failing caller can log and return in one statement.
GameObject* LogFailure(std::vector<std::string>& errors, const char* what) {
    for (const auto& e : errors)
        Debug::LogError("{}: {}", what, e);
    return nullptr;
}
}  // namespace

bool ContentLoader::LoadScene(const std::string& name, Scene& scene,
                              std::vector<std::string>& errors,
                              const std::function<void()>& beforeHooks) {
    Build b;
    b.errors = &errors;
    b.errorsAtStart = errors.size();
    b.scene = &scene;
    // The name becomes part of a file path below, so it is checked before the path is put
    // together.
    if (!Resources::IsSafeName(name)) {
        errors.push_back("\"" + name + "\" is not a scene name");
        return false;
    }
    return BuildSceneObjects(b, Resources::ContentRoot() / "scenes" / (name + ".json"), true,
                             beforeHooks);
}

// Goes through the same build and reference lookup as a real load, but in a scene of its own, and
// ends by discarding the objects.
bool ContentLoader::ValidateScene(const fs::path& file, std::vector<std::string>& errors) {
    Build b;
    b.errors = &errors;
    b.errorsAtStart = errors.size();
    b.scene = Engine::Get().CreateScene("(validation)", -1);
    return BuildSceneObjects(b, file, false);
}

bool ContentLoader::ValidatePrefab(const std::string& name, std::vector<std::string>& errors) {
    Build b;
    b.errors = &errors;
    b.errorsAtStart = errors.size();
    b.scene = Engine::Get().CreateScene("(validation)", -1);
    std::string error;
    Prefab prefab = Resources::Load(name, &error);
    if (!prefab) {
        errors.push_back(error);
        return false;
    }
    ValueCodec::Context ctx{prefab.asset()->file, b.errors, &b.refs, nullptr};
    // Built as a prefab root, so that paths in the file are looked up from the template's root as
    // they are when it is instantiated.
    if (GameObject* go = BuildObject(b, prefab.asset()->root, ctx, "", nullptr, true)) {
        b.roots.push_back(go);
    }
    ResolveRefs(b);
    bool ok = !b.failed();
    Discard(b);
    return ok;
}

namespace {
// A world pose, or none. Both pointers are set or both are null: BuildInstance tests only position
// and then reads both. They point at the caller's values, which must outlive the call.
struct Placement {
    const Vector3* position = nullptr;
    const Quaternion* rotation = nullptr;
};

// One instance from a template or a copy. Placed before its hooks run, so Awake already sees
// the final pose.
GameObject* BuildInstance(const Json& root, const std::string& file, Transform* parent,
                          Placement at, GameObject* original) {
    std::vector<std::string> errors;
    Build b;
    b.errors = &errors;
    b.scene = parent ? parent->gameObject()->scene() : Engine::Get().activeScene();
    ValueCodec::Context ctx{file, b.errors, &b.refs, nullptr};
    // References in a copy are written as packed ids rather than paths, so ids are accepted only
    // when there is an original.
    ctx.acceptIds = original != nullptr;
    GameObject* go = BuildObject(b, root, ctx, "", parent, original == nullptr);
    if (go) {
        b.roots.push_back(go);
        if (original) {
            go->name = original->name + "(Clone)";
            // Must come before ResolveRefs, which would otherwise find the map empty and point the
            // copy's inner references at the original's objects.
            MapClone(*original, *go, b.cloneMap);
        }
        if (at.position) go->transform()->SetPositionAndRotation(*at.position, *at.rotation);
    }
    ResolveRefs(b);
    if (b.failed()) {
        Discard(b);
        return LogFailure(errors, "Instantiate");
    }
    Engine::Get().FinishBuild(b.roots);
    return go;
}

GameObject* FromPrefab(const Prefab& prefab, Transform* parent, Placement at) {
    if (!prefab) {
        Debug::LogError("Instantiate: empty prefab");
        return nullptr;
    }
    return BuildInstance(prefab.asset()->root, prefab.asset()->file, parent, at, nullptr);
}

GameObject* FromOriginal(GameObject& original, Transform* parent, Placement at) {
    // With no parent and no pose given, the copy appears where the original is in the world.
    Vector3 position = original.transform()->position();
    Quaternion rotation = original.transform()->rotation();
    // Serialize stores the local pose, which would be wrong without the old parent: an object at x
    // = 1 under a plain parent at x = 10 stands at 11 in the world, but its copy would land at 1.
    // With a new parent and no pose, the local pose is kept and applies under that parent.
    if (!parent && !at.position) at = {&position, &rotation};
    return BuildInstance(Serialize(original), "copy of " + original.Path(), parent, at, &original);
}
}  // namespace

GameObject* ContentLoader::Instantiate(const Prefab& prefab, Transform* parent) {
    return FromPrefab(prefab, parent, {});
}

GameObject* ContentLoader::Instantiate(const Prefab& prefab, const Vector3& position,
                                       const Quaternion& rotation, Transform* parent) {
    return FromPrefab(prefab, parent, {&position, &rotation});
}

GameObject* ContentLoader::Instantiate(GameObject& original, Transform* parent) {
    return FromOriginal(original, parent, {});
}

GameObject* ContentLoader::Instantiate(GameObject& original, const Vector3& position,
                                       const Quaternion& rotation, Transform* parent) {
    return FromOriginal(original, parent, {&position, &rotation});
}
