#include "app/web/WebPrefsSync.h"

#include <emscripten.h>
#include <sqlite3.h>

#include "engine/core/Debug.h"

namespace {
int WebPrefsSyncOnCommit(void*) {
    // Runs inside COMMIT: the copy starts on the next turn of the page's event loop, when the
    // commit has finished writing.
    WebPrefsSync::Persist();
    return 0;  // never vetoes the commit
}

int WebPrefsSyncOnOpen(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, WebPrefsSyncOnCommit, nullptr);
    return SQLITE_OK;
}
}  // namespace

void WebPrefsSync::MountThenStart(const std::string& dir) {
    // The JavaScript half lives in prefs-sync.js.
    EM_ASM({ Module.chitinMountPrefs(UTF8ToString($0)); }, dir.c_str());
}

void WebPrefsSync::WatchCommits() {
    if (sqlite3_auto_extension(reinterpret_cast<void (*)()>(WebPrefsSyncOnOpen)) != SQLITE_OK)
        Debug::LogError("settings: cannot watch the store's commits; they stay in this page");
}

void WebPrefsSync::Persist() {
    EM_ASM({
        if (Module.chitinPersist) Module.chitinPersist();
    });
}
