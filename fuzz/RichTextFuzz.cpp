// Rich text as the typewriter and the renderer read it. Properties: a prefix never shows more
// letters than asked, each prefix shows a prefix of the full visible text, and the whole text
// typed out shows what Strip shows.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string shown = RichText::Strip(text);
    const size_t visible = RichText::VisibleLength(text);
    RichText::Parse(text);
    for (size_t n = 0; n <= visible + 1; n += 1 + n / 4) {
        const std::string prefix = RichText::Prefix(text, n);
        fuzz_support::Check(RichText::VisibleLength(prefix) <= n,
                            "a prefix shows no more letters than asked");
        const std::string prefixShown = RichText::Strip(prefix);
        fuzz_support::Check(shown.compare(0, prefixShown.size(), prefixShown) == 0,
                            "a prefix shows the start of the text");
    }
    fuzz_support::Check(RichText::Strip(RichText::Prefix(text, visible)) == shown,
                        "the whole text typed out shows what Strip shows");
    return 0;
}
