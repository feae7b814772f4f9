#pragma once
// Reads and writes field values as JSON, the format of content files, scenario files and the
// inspector. References are collected while reading and resolved once every object exists.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/TypeInfo.h"

using Json = nlohmann::json;

// Where a value sits in its file, as a JSON pointer ("/objects/3/speed"). Each level refers to
// the one above it and the text is put together only when a message needs it, so reading a
// file builds no strings for the values that are fine. It refers to the caller's text and
// levels: keep it on the stack of the reading calls, never store it.
class JsonPath {
public:
    JsonPath(const std::string& text) : text_(text) {}
    JsonPath(const char* text) : text_(text) {}
    JsonPath(const JsonPath& parent, std::string_view key) : parent_(&parent), text_(key) {}
    JsonPath(const JsonPath& parent, size_t index) : parent_(&parent), index_(index) {}

    std::string str() const;
    void AppendTo(std::string& out) const;

private:
    const JsonPath* parent_ = nullptr;
    std::string_view text_;
    size_t index_ = kNoIndex;
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);
};

struct PendingRef {
    const ValueType* type = nullptr;
    void* slot = nullptr;
    Json value;                        // "/Root/Child" path, or a packed object id when cloning
    std::string where;                 // "file: pointer" for messages
    GameObject* prefabRoot = nullptr;  // paths inside a prefab start at its root
};

class ValueCodec {
public:
    // Message prefix and sink for errors; refs go to `refs`.
    struct Context {
        std::string file;
        std::vector<std::string>* errors = nullptr;
        std::vector<PendingRef>* refs = nullptr;
        GameObject* prefabRoot = nullptr;
        // References may be packed object ids: only for copies of live objects, never in files.
        bool acceptIds = false;
        // The fields read may already hold values read earlier in the same build, with their
        // references still waiting in `refs` (a prefab instance's overrides): a field read
        // again replaces those.
        bool replacing = false;

        void Error(const JsonPath& pointer, const std::string& message) const;
    };

    // False (with an error) when the JSON does not fit the type; dst is then left unchanged
    // or partly filled, never in an invalid state.
    static bool Read(const ValueType& type, void* dst, const Json& j, const Context& ctx,
                     const JsonPath& pointer);
    // asIds: references as packed object ids (for copying live objects) instead of paths.
    static Json Write(const ValueType& type, const void* src, bool asIds = false);

    // Reads the fields of a component or record from a JSON object; `skip` names keys that
    // belong to the caller ("type", "enabled").
    static bool ReadFields(const TypeInfo& type, void* owner, const Json& object,
                           const Context& ctx, const JsonPath& pointer,
                           const std::vector<std::string>& skip = {});
    static Json WriteFields(const TypeInfo& type, void* owner, bool asIds = false);

    // "number", "text", … for messages.
    static std::string KindOf(const Json& j);
};
