#pragma once
// The settings store: the game's only persistent state.
//
//   Open / Close ........ bind the store to <dataDir>/prefs.db (SQLite, WAL journal)
//   Get* / Set* ......... one value per key, of one kind: int (32-bit), float (32-bit), string
//   HasKey / DeleteKey / DeleteAll / Save
//   Keys ................ every entry, sorted by key, for tools and the inspector
//
// Rules the game relies on:
// - A Set*, DeleteKey or DeleteAll is committed to disk before it returns, so killing the
//   process at any moment loses nothing already written and never leaves half a write.
// - Reads never touch the disk: they come from an in-memory copy loaded by Open.
// - A read of another kind than the one stored returns the caller's default; a Set* of another
//   kind replaces the old value.
// - Nothing here throws or crashes. Until Open succeeds (or when it fails) the store lives in
//   memory only and says so in the log. A damaged store file is moved aside, never deleted,
//   so the player can send it to support; the game then starts from a fresh store. A store
//   that cannot be written (read-only) is read into memory and left alone; a -wal beside it
//   that another store wrote is moved aside, never replayed into it.
// - Main thread only, like the rest of the engine's API.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class PlayerPrefs {
public:
    enum class Kind { Int, Float, String };

    struct Entry {
        std::string key;
        Kind kind;
        std::string value;  // ints in decimal, floats in shortest round-trip form, strings as is
    };

    // The journal setup of the file. RollbackFull (classic rollback journal, a sync on every
    // commit) exists only so the benchmark can compare both setups on the same code path; the
    // game always uses Wal.
    enum class Journal { Wal, RollbackFull };

    // Opens <dataDir>/prefs.db, creating the folder and the file if missing, and loads every
    // value. Returns true when the store is backed by the file, false when it fell back to
    // memory only (the reason is logged). Closes a previously opened store first; values set
    // while memory-only are dropped, the file is the truth.
    static bool Open(const std::filesystem::path& dataDir, Journal journal = Journal::Wal);
    // Releases the file. Afterwards the store is empty and memory-only until the next Open.
    static void Close();
    static bool IsOpen();
    // <dataDir>/prefs.db of the open store; empty when memory-only.
    static const std::filesystem::path& StorePath();
    // Where the last Open moved a damaged store file; empty when it moved nothing.
    static const std::filesystem::path& MovedAsidePath();

    // CHITIN_DATA_DIR if set, else $XDG_DATA_HOME/chitin, else $HOME/.local/share/chitin.
    // Empty when none of them is usable. A --data-dir on the command line beats all of these;
    // the caller passes it to Open instead.
    static std::filesystem::path DefaultDataDir();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    // Each Set*, DeleteKey and DeleteAll returns whether the change reached the file (false
    // when memory-only, refused, or the write failed: the reason is logged). The in-memory copy
    // takes the change either way, so the session plays on.
    static bool SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    // NaN is refused (logged, old value kept): SQLite cannot store it and a NaN setting would
    // poison every later launch.
    static bool SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Every write is already committed when it returns; this only makes sure no transaction is
    // left open, so calling it often costs nothing.
    static void Save();

    static std::vector<Entry> Keys();
    static std::string_view KindName(Kind kind);
};
