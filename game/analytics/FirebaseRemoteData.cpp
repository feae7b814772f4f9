/*
 * Registers an entry's name, kind and four default values under their field names; `onFetched` is
 * not registered, which leaves it to be bound from code.
 */
#include "game/analytics/FirebaseRemoteData.h"

void FirebaseRemoteData::Describe(TypeBuilder<FirebaseRemoteData>& t) {
    t.Field("name", &FirebaseRemoteData::name)
        .Field("type", &FirebaseRemoteData::type)
        .Field("DefaultValue_Number", &FirebaseRemoteData::DefaultValue_Number)
        .Field("DefaultValue_String", &FirebaseRemoteData::DefaultValue_String)
        .Field("DefaultValue_Boolean", &FirebaseRemoteData::DefaultValue_Boolean)
        .Field("DefaultValue_Json", &FirebaseRemoteData::DefaultValue_Json);
}
