// Scene files through the content loader and every field kind's value decoder: any bytes give
// a clear error or a scene, never a crash; a value that decodes writes back to JSON that
// decodes to the same JSON again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/EngineSetup.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ValueCodec.h"

namespace {
void ContentFuzzSetUp() {
    static bool done = [] {
        std::filesystem::create_directories(fuzz_support::Scratch() / "content/prefabs");
        std::filesystem::create_directories(fuzz_support::Scratch() / "content/scenes");
        Resources::SetContentRoot(fuzz_support::Scratch() / "content");
        RegisterEngineTypes(Registry::Get());
        return true;
    }();
    (void)done;
}

template <class T>
bool ContentFuzzSame(const T& a, const T& b) {
    const ValueType* type = Registry::ValueOf<T>();
    return ValueCodec::Write(*type, &a) == ValueCodec::Write(*type, &b);
}
// A rotation written back is the same rotation, not the same bits: the angles go through
// trigonometry both ways (q and -q are one rotation).
template <>
bool ContentFuzzSame(const Quaternion& a, const Quaternion& b) {
    const float dot = Quaternion::Dot(a, b);
    return !(dot == dot) || std::fabs(dot) > 1.f - 1e-4f;
}

template <class T>
void ContentFuzzRoundTrip(const Json& j) {
    const ValueType* type = Registry::ValueOf<T>();
    std::vector<std::string> errors;
    std::vector<PendingRef> refs;
    ValueCodec::Context ctx{"fuzz", &errors, &refs, nullptr};
    T value{};
    if (!ValueCodec::Read(*type, &value, j, ctx, "")) return;
    const Json once = ValueCodec::Write(*type, &value);
    T again{};
    fuzz_support::Check(ValueCodec::Read(*type, &again, once, ctx, ""),
                        "a written value reads back");
    fuzz_support::Check(ContentFuzzSame(value, again), "a value round-trips");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ContentFuzzSetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto j = JsonFile::Parse(text, "fuzz", error)) {
        ContentFuzzRoundTrip<int>(*j);
        ContentFuzzRoundTrip<float>(*j);
        ContentFuzzRoundTrip<bool>(*j);
        ContentFuzzRoundTrip<std::string>(*j);
        ContentFuzzRoundTrip<Vector3>(*j);
        ContentFuzzRoundTrip<Quaternion>(*j);
        ContentFuzzRoundTrip<Color>(*j);
        ContentFuzzRoundTrip<AnimationCurve>(*j);
        ContentFuzzRoundTrip<std::vector<int>>(*j);
        ContentFuzzRoundTrip<std::vector<Vector3>>(*j);
    }
    const auto file = fuzz_support::WriteScratch("content/scenes/Fuzz.json", data, size);
    std::vector<std::string> errors;
    ContentLoader::ValidateScene(file, errors);
    JsonFile::ClearCache();
    fuzz_support::Check(Engine::Get().objectCount() == 0, "validation leaves no objects");
    return 0;
}
