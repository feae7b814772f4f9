// Scenario files as the desktop replay reads them (the same format the headless runner takes):
// any bytes are refused with a message or loaded, and stepping a loaded script never crashes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/desktop/ReplayScript.h"
#include "engine/EngineSetup.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        RegisterEngineTypes(Registry::Get());
        return true;
    }();
    (void)ready;
    const auto file = fuzz_support::WriteScratch("scenario.json", data, size);
    ReplayScript script;
    std::string error;
    if (!script.Load(file, error)) {
        fuzz_support::Check(!error.empty(), "a refused file says why");
        return 0;
    }
    script.ApplyPrefs(error);  // memory only: the store was never opened
    for (int frame = 0; frame < 64 && !script.finished(); ++frame)
        script.Advance();
    PlayerPrefs::DeleteAll();
    return 0;
}
