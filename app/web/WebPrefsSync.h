#pragma once
// Keeps the settings store's promise in the browser. The store is SQLite on the emscripten
// file system: its data folder is an IDBFS mount, which lives in memory and reaches IndexedDB
// only when copied there.
//
// "Committed" in the browser: a write is committed when SQLite's COMMIT returns on the
// in-memory file system (so the running page never loses it); every commit then queues a copy
// of the data folder to IndexedDB, which is what a reload or a new visit reads. Copies never
// overlap: commits made while one runs are gathered into one more copy after it. Hiding or
// leaving the page starts a copy too. A tab killed between a commit and the end of its copy
// (a few milliseconds) loses that commit, and only that one: each copy is a whole snapshot
// taken in one step, so the store in IndexedDB is never half written.

#include <string>

class WebPrefsSync {
public:
    // Mounts IDBFS at dir and loads what IndexedDB holds into it, then calls the exported
    // chitin_web_start once the store can be opened.
    static void MountThenStart(const std::string& dir);
    // Installs the commit hook on every SQLite connection opened from now on.
    static void WatchCommits();
    // Queues a copy of the data folder to IndexedDB (coalesced with one already running).
    static void Persist();
};
