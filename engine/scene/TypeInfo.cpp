#include "engine/scene/TypeInfo.h"

#include <cstring>

namespace {
// Content reads look up every field they set: most names are ruled out by their length and
// their first and last letters without a call to compare them.
bool TypeInfoSameName(const std::string& name, std::string_view other) {
    const size_t n = other.size();
    return name.size() == n && (n == 0 || (name[0] == other[0] && name[n - 1] == other[n - 1] &&
                                           std::memcmp(name.data(), other.data(), n) == 0));
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& f : t->fields) {
            if (TypeInfoSameName(f.name, field)) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& m : t->methods) {
            if (m.name == method) return &m;
        }
    }
    return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t->name == typeName) return true;
    }
    return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base)
        chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& f : (*it)->fields)
            out.push_back(&f);
    }
    return out;
}
