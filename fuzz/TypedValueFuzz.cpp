// Stored typed values (the text ExtendedPrefs keeps in the settings store): any stored text
// reads as a value or as the caller's default, never a crash or an undefined conversion; a
// value read back from what was written is the same value.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/ExtendedPrefs.h"

namespace {
template <class T>
void TypedValueFuzzOne(const std::string& text, const T& fallback) {
    PlayerPrefs::SetString("fuzz", text);
    const T value = ExtendedPrefs::Get("fuzz", fallback);
    ExtendedPrefs::Set("fuzz", value);
    const std::string written = PlayerPrefs::GetString("fuzz");
    const T again = ExtendedPrefs::Get("fuzz", fallback);
    ExtendedPrefs::Set("fuzz", again);
    fuzz_support::Check(PlayerPrefs::GetString("fuzz") == written, "a value round-trips");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (fuzz_support::Scratch(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TypedValueFuzzOne(text, Vector3(1.f, 2.f, 3.f));
    TypedValueFuzzOne(text, Color(0.f, 0.f, 0.f, 0.f));
    TypedValueFuzzOne(text, Quaternion::identity());
    TypedValueFuzzOne(text, ExtendedPrefs::ListWrapper<int>{{1, 2}});
    TypedValueFuzzOne(text, ExtendedPrefs::ListWrapper<float>{{0.5f}});
    TypedValueFuzzOne(text, ExtendedPrefs::ListWrapper<std::string>{{"a"}});
    PlayerPrefs::DeleteAll();
    return 0;
}
