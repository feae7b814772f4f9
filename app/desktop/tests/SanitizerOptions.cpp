// Mesa's EGL and llvmpipe leak a few hundred bytes at teardown (a bare SDL window with a GL
// context shows it too), from unloaded modules that no suppression can name. This binary
// alone skips leak checks; memory errors and undefined behaviour are still caught.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif
