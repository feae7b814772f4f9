#pragma once
// One remote-configuration entry set up in the editor: its name, kind and default values. The
// game never fetches remote values; `onFetched` is raised by whoever does, with the entry.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Registry.h"

enum class DataType { NUMBER, STRING, BOOLEAN, JSON };
CHITIN_ENUM(DataType, "NUMBER", "STRING", "BOOLEAN", "JSON");

struct FirebaseRemoteData;
using RemoteEvent = Event<const FirebaseRemoteData&>;

struct FirebaseRemoteData {
    std::string name;
    DataType type = DataType::NUMBER;
    float DefaultValue_Number = 0.f;
    std::string DefaultValue_String;
    bool DefaultValue_Boolean = false;
    std::string DefaultValue_Json;
    RemoteEvent onFetched;  // code only

    static void Describe(TypeBuilder<FirebaseRemoteData>& t);
};
