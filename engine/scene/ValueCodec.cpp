/*
 * Converts typed C++ values to and from JSON, guided by their ValueType descriptions. Read()
 * checks the JSON's shape and writes into raw memory, recursing through lists and, by way of
 * ReadFields(), through records; Write() and WriteFields() mirror that path. Problems are
 * collected in the context with the JSON path where they arose, and reading goes on past a bad
 * entry or field so that one pass reports as many as it can. Object and component references are
 * not resolved here: they are queued with the address to fill in, so that memory must stay put
 * until they are.
 */
#include "engine/scene/ValueCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"

// The path is a chain of links to enclosing paths, turned into text only on demand, so reads that
// succeed avoid building strings for each field.
std::string JsonPath::str() const {
    std::string out;
    AppendTo(out);
    return out;
}

void JsonPath::AppendTo(std::string& out) const {
    // The parents write themselves first, which puts the outermost part in front. A key "speed"
    // below entry 3 ends in "/3/speed".
    if (parent_) {
        parent_->AppendTo(out);
        out += '/';
    }
    if (index_ != kNoIndex) {
        out += std::to_string(index_);
    } else {
        out += text_;
    }
}

void ValueCodec::Context::Error(const JsonPath& pointer, const std::string& message) const {
    // Without a list the message is dropped, but callers still return false.
    if (!errors) return;
    const std::string p = pointer.str();
    errors->push_back(file + ": " + (p.empty() ? "/" : p) + ": " + message);
}

// The words slot into "expected ..., got ..." messages. Whole numbers are told apart from other
// numbers so that "expected a whole number, got a number" makes sense for 2.5.
std::string ValueCodec::KindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "true/false";
        case Json::value_t::string:
            return "text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        default:
            return "something else";
    }
}

namespace {
// A JSON number as a float; false when it is beyond float range (the conversion would be
// undefined).
bool ValueCodecToFloat(const Json& j, float& out) {
    const double d = j.get<double>();
    // The test is negated so that NaN, which fails every comparison, is refused along with values
    // that are too large. On refusal out keeps its old value.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads exactly n numbers into consecutive floats. It writes as it goes: [1, "a", 3] sets the
// first float before failing on the second, so callers that need all or nothing pass a local
// array.
bool ReadFloats(const Json& j, float* out, size_t n, const ValueCodec::Context& ctx,
                const JsonPath& ptr, const char* what) {
    if (!j.is_array() || j.size() != n) {
        ctx.Error(ptr, std::string("expected ") + what + " as a list of " + std::to_string(n) +
                           " numbers, got " + ValueCodec::KindOf(j));
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Error(JsonPath(ptr, i), "expected a number, got " + ValueCodec::KindOf(j[i]));
            return false;
        }
        if (!ValueCodecToFloat(j[i], out[i])) {
            ctx.Error(JsonPath(ptr, i), "number out of range");
            return false;
        }
    }
    return true;
}

Json Floats(const float* v, size_t n) {
    Json a = Json::array();
    for (size_t i = 0; i < n; ++i)
        a.push_back(v[i]);
    return a;
}

// Accepts keys as [time, value] pairs or as objects with named parts. Keys are gathered in a local
// list and moved into the curve at the end, so a failure leaves the old curve untouched.
bool ReadCurve(AnimationCurve& out, const Json& j, const ValueCodec::Context& ctx,
               const JsonPath& ptr) {
    if (!j.is_array()) {
        ctx.Error(ptr, "expected a curve as a list of keys, got " + ValueCodec::KindOf(j));
        return false;
    }
    std::vector<Keyframe> keys;
    bool pairs = false;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& k = j[i];
        const JsonPath kp(ptr, i);
        Keyframe key;
        if (k.is_array()) {
            float tv[2];
            if (!ReadFloats(k, tv, 2, ctx, kp, "a key [time, value]")) return false;
            key.time = tv[0];
            key.value = tv[1];
            pairs = true;
        } else if (k.is_object()) {
            for (auto it = k.begin(); it != k.end(); ++it) {
                // Picks the member that the key names, so the number and range checks below are
                // shared by all four. Parts left out keep Keyframe's defaults.
                float* dst = it.key() == "time"         ? &key.time
                             : it.key() == "value"      ? &key.value
                             : it.key() == "inTangent"  ? &key.inTangent
                             : it.key() == "outTangent" ? &key.outTangent
                                                        : nullptr;
                if (!dst) {
                    ctx.Error(JsonPath(kp, it.key()), "unknown key field");
                    return false;
                }
                if (!it.value().is_number()) {
                    ctx.Error(JsonPath(kp, it.key()),
                              "expected a number, got " + ValueCodec::KindOf(it.value()));
                    return false;
                }
                if (!ValueCodecToFloat(it.value(), *dst)) {
                    ctx.Error(JsonPath(kp, it.key()), "number out of range");
                    return false;
                }
            }
        } else {
            ctx.Error(kp, "expected a key, got " + ValueCodec::KindOf(k));
            return false;
        }
        // Equal times are allowed, which lets a curve jump; only going backwards is refused.
        if (!keys.empty() && key.time < keys.back().time) {
            ctx.Error(kp, "keys must be in time order");
            return false;
        }
        keys.push_back(key);
    }
    // One pair is enough to recompute the tangents of the whole curve, including those given in
    // object keys.
    if (pairs) {
        // Plain [time, value] keys draw straight segments.
        for (size_t i = 0; i < keys.size(); ++i) {
            // For keys (0, 0), (2, 4) and (3, 4) the slopes are 2 and 0, so the middle key gets
            // inTangent 2 and outTangent 0. Two keys at the same time get 0 instead of a division
            // by zero.
            auto slope = [&](size_t a, size_t b) {
                float dt = keys[b].time - keys[a].time;
                return dt > 0.f ? (keys[b].value - keys[a].value) / dt : 0.f;
            };
            // The first key has no segment before it and the last none after it, so those outer
            // tangents stay as they were read.
            if (i > 0) keys[i].inTangent = slope(i - 1, i);
            if (i + 1 < keys.size()) keys[i].outTangent = slope(i, i + 1);
        }
    }
    out.keys = std::move(keys);
    return true;
}

// The memory a list's entries take up, and that of the lists inside them, at any depth.
struct ValueCodecSpan {
    const char* lo;
    const char* hi;
};
// Collects the storage of each list reachable from value. A record adds no range for itself, since
// it lies inside its owner's memory; it is only searched for lists.
void ValueCodecSpansOf(const ValueType& type, void* value, std::vector<ValueCodecSpan>& out) {
    if (type.kind == FieldKind::List) {
        const size_t n = type.size(value);
        // An empty list has no entry to take an address from and no memory that a reference could
        // point into.
        if (n == 0) return;
        const char* first = static_cast<const char*>(type.at(value, 0));
        out.push_back({first, first + n * type.elementSize});
        const FieldKind inner = type.element->kind;
        // Other kinds hold no nested lists of fields, so visiting each entry would find nothing
        // more.
        if (inner != FieldKind::List && inner != FieldKind::Record) return;
        for (size_t i = 0; i < n; ++i)
            ValueCodecSpansOf(*type.element, type.at(value, i), out);
    } else if (type.kind == FieldKind::Record) {
        for (const FieldInfo* f : type.record->AllFields()) {
            const FieldKind k = f->type->kind;
            if (k == FieldKind::List || k == FieldKind::Record)
                ValueCodecSpansOf(*f->type, f->address(value), out);
        }
    }
}

// Every field of a component entry is checked against its caller's keys: most are ruled out
// by their length and first letter.
bool ValueCodecSkipped(const std::vector<std::string>& skip, const std::string& key) {
    for (const std::string& s : skip) {
        if (s.size() == key.size() && (key.empty() || s[0] == key[0]) && s == key) return true;
    }
    return false;
}

// Drops the references still to be written into a list's entries, before it is read anew.
void ValueCodecForgetRefsIn(const ValueType& list, void* value, std::vector<PendingRef>& refs) {
    // Nothing is queued, so the walk through the list's contents can be skipped.
    if (refs.empty()) return;
    std::vector<ValueCodecSpan> spans;
    ValueCodecSpansOf(list, value, spans);
    if (spans.empty()) return;
    // A queued reference is dropped when its slot lies in one of the ranges, whether it belongs to
    // an entry, to a record's field in it or to a deeper list.
    std::erase_if(refs, [&](const PendingRef& r) {
        const char* at = static_cast<const char*>(r.slot);
        return std::any_of(spans.begin(), spans.end(),
                           [&](const ValueCodecSpan& s) { return at >= s.lo && at < s.hi; });
    });
}
}  // namespace

// Returns false once something was reported, yet dst may already be partly changed: a list keeps
// its new size and its good entries. dst must point to the C++ type that type.kind stands for, as
// the casts are unchecked.
bool ValueCodec::Read(const ValueType& type, void* dst, const Json& j, const Context& ctx,
                      const JsonPath& ptr) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) {
                ctx.Error(ptr, "expected true or false, got " + KindOf(j));
                return false;
            }
            *static_cast<bool*>(dst) = j.get<bool>();
            return true;
        case FieldKind::Int: {
            // A float without a fraction counts as whole, so 3.0 is accepted and 3.5 is not.
            bool whole = j.is_number_integer() ||
                         (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>());
            if (!whole) {
                ctx.Error(ptr, "expected a whole number, got " + KindOf(j));
                return false;
            }
            double v = j.get<double>();
            // Compared as double, which holds every int exactly, and before the cast, which would
            // be undefined for a value such as 1e20.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                ctx.Error(ptr, "number out of range");
                return false;
            }
            *static_cast<int*>(dst) = static_cast<int>(v);
            return true;
        }
        case FieldKind::Float:
            if (!j.is_number()) {
                ctx.Error(ptr, "expected a number, got " + KindOf(j));
                return false;
            }
            if (!ValueCodecToFloat(j, *static_cast<float*>(dst))) {
                ctx.Error(ptr, "number out of range");
                return false;
            }
            return true;
        case FieldKind::String:
            if (!j.is_string()) {
                ctx.Error(ptr, "expected text, got " + KindOf(j));
                return false;
            }
            *static_cast<std::string*>(dst) = j.get_ref<const std::string&>();
            return true;
        case FieldKind::Enum: {
            const auto& names = type.enumNames;
            // Takes either a name or its position: with names {"Off", "On"}, both "On" and 1
            // select value 1. Anything else falls through to the message that lists the names.
            if (j.is_string()) {
                const std::string& text = j.get_ref<const std::string&>();
                for (size_t i = 0; i < names.size(); ++i) {
                    if (names[i] == text) {
                        type.setEnum(dst, static_cast<int>(i));
                        return true;
                    }
                }
            } else if (j.is_number_integer()) {
                int64_t i = j.get<int64_t>();
                if (i >= 0 && i < static_cast<int64_t>(names.size())) {
                    type.setEnum(dst, static_cast<int>(i));
                    return true;
                }
            }
            std::string list;
            for (const auto& n : names)
                list += (list.empty() ? "" : ", ") + n;
            ctx.Error(ptr, "expected one of " + list + ", got " +
                               (j.is_string() ? "\"" + j.get<std::string>() + "\"" : KindOf(j)));
            return false;
        }
        case FieldKind::Vector2:
            // The vector cases hand over the address of x and let ReadFloats() fill the following
            // members, so the components must be laid out as consecutive floats.
            return ReadFloats(j, &static_cast<Vector2*>(dst)->x, 2, ctx, ptr, "a Vector2");
        case FieldKind::Vector3:
            return ReadFloats(j, &static_cast<Vector3*>(dst)->x, 3, ctx, ptr, "a Vector3");
        case FieldKind::Vector4:
            return ReadFloats(j, &static_cast<Vector4*>(dst)->x, 4, ctx, ptr, "a Vector4");
        case FieldKind::Color: {
            Color& c = *static_cast<Color*>(dst);
            if (j.is_string()) {
                if (Color::FromHex(j.get_ref<const std::string&>().c_str(), c)) return true;
                ctx.Error(ptr, "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
                return false;
            }
            // Three numbers leave alpha at 1, so [1, 0, 0] is opaque red. Reading into v first
            // means a bad list does not half change the colour.
            float v[4] = {0.f, 0.f, 0.f, 1.f};
            if (j.is_array() && j.size() == 3) {
                if (!ReadFloats(j, v, 3, ctx, ptr, "a colour")) return false;
            } else if (!ReadFloats(j, v, 4, ctx, ptr, "a colour")) {
                return false;
            }
            c = {v[0], v[1], v[2], v[3]};
            return true;
        }
        case FieldKind::Quaternion: {
            float v[4];
            // The length decides the meaning: three numbers are Euler angles in degrees, four are
            // the quaternion's x, y, z, w, which is normalised because hand-written values seldom
            // have unit length.
            if (j.is_array() && j.size() == 3) {
                if (!ReadFloats(j, v, 3, ctx, ptr, "a rotation")) return false;
                *static_cast<Quaternion*>(dst) = Quaternion::Euler(v[0], v[1], v[2]);
                return true;
            }
            if (!ReadFloats(j, v, 4, ctx, ptr, "a rotation ([x, y, z] degrees or [x, y, z, w])")) {
                return false;
            }
            *static_cast<Quaternion*>(dst) = Quaternion(v[0], v[1], v[2], v[3]).normalized();
            return true;
        }
        case FieldKind::Curve:
            return ReadCurve(*static_cast<AnimationCurve*>(dst), j, ctx, ptr);
        case FieldKind::List: {
            if (!j.is_array()) {
                ctx.Error(ptr, "expected a list, got " + KindOf(j));
                return false;
            }
            // The entries' storage may move or shrink: references waiting to be written into
            // it would be written into freed memory, and would bring back replaced targets.
            if (ctx.replacing && ctx.refs) ValueCodecForgetRefsIn(type, dst, *ctx.refs);
            // Must come after the queued references are dropped, because finding them needs the
            // old storage.
            type.resize(dst, j.size());
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i) {
                // The &= does not short-circuit, so entries after a bad one are still read and
                // their errors reported.
                ok &= Read(*type.element, type.at(dst, i), j[i], ctx, JsonPath(ptr, i));
            }
            return ok;
        }
        case FieldKind::Record:
            if (!j.is_object()) {
                ctx.Error(ptr, "expected an object, got " + KindOf(j));
                return false;
            }
            return ReadFields(*type.record, dst, j, ctx, ptr);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // A new value for this slot supersedes one still waiting; if both stayed queued, the
            // old target could be written too. This has to precede the null case, or a cleared
            // reference could be filled in later.
            if (ctx.replacing && ctx.refs) {
                std::erase_if(*ctx.refs, [&](const PendingRef& r) { return r.slot == dst; });
            }
            if (j.is_null()) {
                type.assign(dst, nullptr);
                return true;
            }
            // Unsigned numbers are let in only with acceptIds; they match the packed ids that
            // Write() produces with asIds.
            if (!j.is_string() && !(ctx.acceptIds && j.is_number_unsigned())) {
                ctx.Error(ptr, "expected a path such as \"/Canvas/Button\", got " + KindOf(j));
                return false;
            }
            // The target may not exist yet, so the slot, the JSON value and the source position
            // are stored for later. Both type and dst are kept as pointers and must outlive the
            // queue entry. Without a queue, only the value's form is checked.
            if (ctx.refs) {
                std::string where;
                where.reserve(ctx.file.size() + 64);
                where += ctx.file;
                where += ": ";
                ptr.AppendTo(where);
                ctx.refs->push_back({&type, dst, j, std::move(where), ctx.prefabRoot});
            }
            return true;
        case FieldKind::PrefabRef: {
            if (j.is_null()) {
                *static_cast<Prefab*>(dst) = Prefab();
                return true;
            }
            if (!j.is_string()) {
                ctx.Error(ptr, "expected a prefab name, got " + KindOf(j));
                return false;
            }
            std::string error;
            // Unlike object references, prefabs are looked up by name at once, and dst is replaced
            // only if one was found.
            Prefab p = Resources::Load(j.get<std::string>(), &error);
            if (!p) {
                ctx.Error(ptr, error);
                return false;
            }
            *static_cast<Prefab*>(dst) = p;
            return true;
        }
    }
    return false;
}

// Yields the forms that Read() accepts. With asIds, object and component references become packed
// ids, at any depth; otherwise they become paths.
Json ValueCodec::Write(const ValueType& type, const void* src, bool asIds) {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(src);
        case FieldKind::Int:
            return *static_cast<const int*>(src);
        case FieldKind::Float:
            return *static_cast<const float*>(src);
        case FieldKind::String:
            return *static_cast<const std::string*>(src);
        case FieldKind::Enum: {
            int i = type.getEnum(src);
            if (i >= 0 && i < static_cast<int>(type.enumNames.size())) {
                return type.enumNames[static_cast<size_t>(i)];
            }
            // A value without a name is written as its number, so it stays visible in the output.
            return i;
        }
        case FieldKind::Vector2:
            return Floats(&static_cast<const Vector2*>(src)->x, 2);
        case FieldKind::Vector3:
            return Floats(&static_cast<const Vector3*>(src)->x, 3);
        case FieldKind::Vector4:
            return Floats(&static_cast<const Vector4*>(src)->x, 4);
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(src);
            float v[4] = {c.r, c.g, c.b, c.a};
            return Floats(v, 4);
        }
        case FieldKind::Quaternion: {
            const Quaternion& q = *static_cast<const Quaternion*>(src);
            float v[4] = {q.x, q.y, q.z, q.w};
            // Written as x, y, z, w, not as angles, so reading it back takes the four-number
            // branch and needs no Euler conversion.
            return Floats(v, 4);
        }
        case FieldKind::Curve: {
            Json a = Json::array();
            for (const Keyframe& k : static_cast<const AnimationCurve*>(src)->keys) {
                // Keys are written as objects with both tangents. Pairs would make ReadCurve()
                // replace the tangents with straight-segment slopes.
                a.push_back({{"time", k.time},
                             {"value", k.value},
                             {"inTangent", k.inTangent},
                             {"outTangent", k.outTangent}});
            }
            return a;
        }
        case FieldKind::List: {
            Json a = Json::array();
            // The at callback takes a non-const pointer; the entries are only read here.
            void* p = const_cast<void*>(src);
            size_t n = type.size(src);
            for (size_t i = 0; i < n; ++i)
                a.push_back(Write(*type.element, type.at(p, i), asIds));
            return a;
        }
        case FieldKind::Record:
            return WriteFields(*type.record, const_cast<void*>(src), asIds);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            GameObject* go = type.referenced(src);
            // An unset reference becomes null, which Read() turns back into an assignment of
            // nullptr.
            if (!go) return nullptr;
            if (asIds) return go->id().Packed();
            return go->Path();
        }
        case FieldKind::PrefabRef: {
            const Prefab& p = *static_cast<const Prefab*>(src);
            return p ? Json(p.name()) : Json(nullptr);
        }
    }
    return nullptr;
}

// Sets only the fields that the object names; the others keep their present values. Keys in skip
// are left to the caller and are neither read nor reported as unknown.
bool ValueCodec::ReadFields(const TypeInfo& type, void* owner, const Json& object,
                            const Context& ctx, const JsonPath& ptr,
                            const std::vector<std::string>& skip) {
    if (!object.is_object()) {
        // Null counts as an object without fields. That holds for direct callers only, as Read()
        // refuses null for a record before it gets here.
        if (object.is_null()) return true;
        ctx.Error(ptr, "expected an object, got " + KindOf(object));
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : object.get_ref<const Json::object_t&>()) {
        if (!skip.empty() && ValueCodecSkipped(skip, key)) continue;
        const JsonPath fp(ptr, key);
        // The search starts at the most derived class, so a field there hides one of the same name
        // in a base.
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            ctx.Error(fp, "unknown field of " + type.name);
            ok = false;
            // An unknown key does not stop the rest from being read, but the result is still
            // false.
            continue;
        }
        ok &= Read(*f->type, f->address(owner), value, ctx, fp);
    }
    return ok;
}

Json ValueCodec::WriteFields(const TypeInfo& type, void* owner, bool asIds) {
    Json o = Json::object();
    // Base fields come first, so where a derived class repeats a name its value is stored last and
    // wins, in line with what FindField() picks when reading.
    for (const FieldInfo* f : type.AllFields())
        o[f->name] = Write(*f->type, f->address(owner), asIds);
    return o;
}
