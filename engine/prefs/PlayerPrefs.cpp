#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Debug.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.db";
// 2: a store table whose id tells this store's -wal from another's.
constexpr int kSchemaVersion = 2;
// Long enough to wait out the prefs tool writing from another process, short enough that a
// stuck lock never looks like a hang.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kMaxRowWarnings = 10;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    "  key   TEXT PRIMARY KEY NOT NULL,"
    "  kind  TEXT NOT NULL,"
    "  value"  // no declared type: values keep the SQLite type they were bound with
    ") WITHOUT ROWID";
// One row: a random id chosen when the store is made, and a count every write bumps. The bump
// puts the store row's page into every transaction, so each -wal carries the id of the store
// that wrote it, and a -wal left beside another store's file shows itself.
constexpr const char* kCreateStoreTable =
    "CREATE TABLE store (id INTEGER NOT NULL, writes INTEGER NOT NULL);"
    "CREATE TRIGGER prefs_written_i AFTER INSERT ON prefs "
    "BEGIN UPDATE store SET writes = writes + 1; END;"
    "CREATE TRIGGER prefs_written_u AFTER UPDATE ON prefs "
    "BEGIN UPDATE store SET writes = writes + 1; END;"
    "CREATE TRIGGER prefs_written_d AFTER DELETE ON prefs "
    "BEGIN UPDATE store SET writes = writes + 1; END;"
    "INSERT INTO store VALUES (abs(random()), 0)";
constexpr const char* kSelectStoreId = "SELECT id FROM store";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

// Index order matches PlayerPrefs::Kind.
using Value = std::variant<int32_t, float, std::string>;
using ValueMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    void Reset() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        // The last connection to close checkpoints the WAL into the main file and removes it.
        if (db && sqlite3_close(db) != SQLITE_OK) {
            Debug::LogError("PlayerPrefs: closing the store failed: {}", sqlite3_errmsg(db));
            sqlite3_close_v2(db);
        }
        *this = {};
    }
};

struct Store {
    ValueMap values;
    Connection conn;
    fs::path path;
    fs::path movedAside;
    bool warnedMemoryOnly = false;
};

Store& PlayerPrefsSlot() {
    static Store s;
    return s;
}

// Damaged: the file itself is bad and is moved aside. ReadOnly: the file is fine but cannot be
// written; it is read into memory and left alone. ForeignWal: the -wal beside it was written
// by another store; the -wal is moved aside. Failed: something around it is wrong (locked by
// another process, disk full, out of memory); the file is left alone.
enum class Outcome { Ok, Damaged, ReadOnly, ForeignWal, Failed };

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

Attempt FromError(sqlite3* db, int rc, std::string_view during) {
    std::string reason =
        fmt::format("{}: {}", during, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_FORMAT:
            return {Outcome::Damaged, std::move(reason)};
        case SQLITE_READONLY:
            return {Outcome::ReadOnly, std::move(reason)};
        default:
            return {Outcome::Failed, std::move(reason)};
    }
}

// Runs a statement that answers one row and hands its first column to `read`.
template <class F>
int QueryOne(sqlite3* db, const char* sql, F&& read) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            read(st);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_ERROR;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col))) : "";
}

// Accepts an empty file (a new store) or exactly our table at our version; anything else
// belongs to something we do not understand and must not be written into.
Attempt EnsureSchema(sqlite3* db) {
    // Inside one write transaction so two processes creating the store at once cannot race.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FromError(db, rc, "starting the schema check");
    int tables = 0;
    int version = 0;
    rc = QueryOne(db,
                  "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                  "'sqlite\\_%' ESCAPE '\\'",
                  [&](sqlite3_stmt* st) { tables = sqlite3_column_int(st, 0); });
    if (rc == SQLITE_OK) {
        rc = QueryOne(db, "PRAGMA user_version",
                      [&](sqlite3_stmt* st) { version = sqlite3_column_int(st, 0); });
    }
    Attempt result;
    if (rc != SQLITE_OK) {
        result = FromError(db, rc, "reading the schema");
    } else if (tables == 0) {
        const std::string create = fmt::format("{}; {}; PRAGMA user_version = {}", kCreateSchema,
                                               kCreateStoreTable, kSchemaVersion);
        rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) result = FromError(db, rc, "creating the schema");
    } else if (version != kSchemaVersion && version != 1) {
        result = {Outcome::Damaged, fmt::format("unknown schema version {}", version)};
    } else {
        std::vector<std::string> columns;
        int keyIsPrimary = 0;
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr);
        while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            columns.push_back(ColumnText(st, 1));
            if (columns.back() == "key") keyIsPrimary = sqlite3_column_int(st, 5);
        }
        sqlite3_finalize(st);
        const std::vector<std::string> expected{"key", "kind", "value"};
        const int wantedTables = version == 1 ? 1 : 2;
        sqlite3_int64 id = 0;
        if (rc == SQLITE_OK && version != 1) {
            rc = QueryOne(db, kSelectStoreId,
                          [&](sqlite3_stmt* q) { id = sqlite3_column_int64(q, 0); });
        }
        if (rc != SQLITE_OK) {
            result = tables == wantedTables ? FromError(db, rc, "reading the schema")
                                            : Attempt{Outcome::Damaged, "wrong schema"};
        } else if (tables != wantedTables || columns != expected || keyIsPrimary != 1) {
            result = {Outcome::Damaged, "wrong schema"};
        } else if (version == 1) {
            // A store from before the store id: gains one, values untouched.
            const std::string upgrade =
                fmt::format("{}; PRAGMA user_version = {}", kCreateStoreTable, kSchemaVersion);
            rc = sqlite3_exec(db, upgrade.c_str(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) result = FromError(db, rc, "upgrading the schema");
        }
    }
    if (result.outcome == Outcome::Ok) {
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) result = FromError(db, rc, "creating the schema");
    }
    if (result.outcome != Outcome::Ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
}

std::string_view PrefsKindName(size_t index) {
    return PlayerPrefs::KindName(static_cast<PlayerPrefs::Kind>(index));
}

// One stored row to a value; false for a kind we do not know or a value that does not fit it
// (a newer build's row, a hand edit).
bool DecodeRow(sqlite3_stmt* st, Value& out, std::string& why) {
    const std::string kind = ColumnText(st, 1);
    const int type = sqlite3_column_type(st, 2);
    if (kind == PrefsKindName(0)) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (type == SQLITE_INTEGER && v >= std::numeric_limits<int32_t>::min() &&
            v <= std::numeric_limits<int32_t>::max()) {
            out = static_cast<int32_t>(v);
            return true;
        }
    } else if (kind == PrefsKindName(1)) {
        const double v = sqlite3_column_double(st, 2);
        const bool fits = std::isinf(v) || std::abs(v) <= std::numeric_limits<float>::max();
        if ((type == SQLITE_FLOAT || type == SQLITE_INTEGER) && fits) {
            out = static_cast<float>(v);
            return true;
        }
    } else if (kind == PrefsKindName(2)) {
        if (type == SQLITE_TEXT) {
            out = ColumnText(st, 2);
            return true;
        }
    } else {
        why = fmt::format("unknown kind '{}'", kind);
        return false;
    }
    why = fmt::format("value does not fit kind '{}'", kind);
    return false;
}

Attempt Load(sqlite3* db, ValueMap& values) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
    int skipped = 0;
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(st);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        Value v;
        std::string why;
        std::string key = ColumnText(st, 0);
        if (DecodeRow(st, v, why)) {
            values.insert_or_assign(std::move(key), std::move(v));
        } else if (++skipped <= kMaxRowWarnings) {
            Debug::LogWarning("PlayerPrefs: skipped stored key '{}': {}", key, why);
        }
    }
    sqlite3_finalize(st);
    if (skipped > kMaxRowWarnings) {
        Debug::LogWarning("PlayerPrefs: skipped {} more stored keys", skipped - kMaxRowWarnings);
    }
    if (rc != SQLITE_OK) {
        values.clear();
        return FromError(db, rc, "loading values");
    }
    return {};
}

// The URI of a file for sqlite3_open_v2 with SQLITE_OPEN_URI: '?', '#' and '%' escaped.
std::string FileUri(const fs::path& file, std::string_view query) {
    std::string uri = "file:";
    for (char ch : file.string()) {
        if (ch == '?' || ch == '#' || ch == '%') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(ch));
        } else {
            uri += ch;
        }
    }
    uri += query;
    return uri;
}

// The store id as the main file alone says, ignoring any -wal (immutable: no lock, no recovery,
// nothing written). Empty when there is no -wal to check, or no id to compare (a new file, a
// store from before ids).
std::optional<sqlite3_int64> StoreIdWithoutWal(const fs::path& file) {
    std::error_code ec;
    const fs::path wal = file.string() + "-wal";
    if (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) == 0 || ec) return std::nullopt;
    const std::string uri = FileUri(file, "?immutable=1");
    sqlite3* db = nullptr;
    std::optional<sqlite3_int64> id;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        QueryOne(db, kSelectStoreId, [&](sqlite3_stmt* st) { id = sqlite3_column_int64(st, 0); });
    }
    sqlite3_close(db);
    return id;
}

// A store that cannot be written: its values are read into memory, the file stays as it is.
// A WAL store in a folder we cannot write cannot make its shared-memory index, so the second
// try reads the file alone (immutable), which is what such a store holds once it was closed.
Attempt LoadReadOnly(const fs::path& file, ValueMap& values) {
    Attempt a;
    for (bool immutable : {false, true}) {
        sqlite3* db = nullptr;
        const std::string uri = FileUri(file, immutable ? "?immutable=1" : "?mode=ro");
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        a = rc == SQLITE_OK ? Load(db, values) : FromError(db, rc, "opening read-only");
        sqlite3_close(db);
        if (a.outcome == Outcome::Ok) break;
        values.clear();
    }
    return a;
}

Attempt TryOpen(const fs::path& file, PlayerPrefs::Journal journal, Connection& out,
                ValueMap& values) {
    Connection c;
    auto fail = [&](Attempt a) {
        c.Reset();
        return a;
    };
    int rc =
        sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(FromError(c.db, rc, "opening"));
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        return fail({Outcome::ReadOnly, "the file is read-only"});
    }
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    // Closing would checkpoint a WAL into (or delete it beside) a file we are about to refuse
    // and keep for support, so that waits until the file is accepted.
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The id in the main file alone, read before the -wal is looked at.
    const std::optional<sqlite3_int64> mainId = StoreIdWithoutWal(file);

    // A file of random bytes only shows itself on the first read, so this also covers "not a
    // database". With a leftover WAL from a killed process, recovery happens here too.
    std::string verdict;
    rc = QueryOne(c.db, "PRAGMA integrity_check",
                  [&](sqlite3_stmt* st) { verdict = ColumnText(st, 0); });
    if (rc != SQLITE_OK) return fail(FromError(c.db, rc, "checking integrity"));
    if (verdict != "ok") return fail({Outcome::Damaged, "integrity check: " + verdict});
    if (mainId) {
        // With the -wal applied the id must be the same; another store's -wal brings its own.
        sqlite3_int64 seen = 0;
        rc = QueryOne(c.db, kSelectStoreId,
                      [&](sqlite3_stmt* st) { seen = sqlite3_column_int64(st, 0); });
        if (rc != SQLITE_OK || seen != *mainId) {
            return fail({Outcome::ForeignWal, "the -wal beside it belongs to another store"});
        }
    }

    // Before the journal switch, which rewrites the header of a file we may still refuse.
    if (Attempt a = EnsureSchema(c.db); a.outcome != Outcome::Ok) return fail(std::move(a));

    // WAL with synchronous=NORMAL: a commit is one append to the -wal file, synced only at
    // checkpoints. Once write() returns the bytes belong to the kernel, so killing the process
    // cannot lose them, and every WAL frame carries a checksum, so a half-written commit is
    // dropped whole at recovery instead of tearing a value. Only an OS crash or power cut can
    // roll back the last few commits, and even that never corrupts the file. FULL would add an
    // fsync per write and buy only that power-cut case.
    const char* mode = journal == PlayerPrefs::Journal::Wal ? "PRAGMA journal_mode = WAL"
                                                            : "PRAGMA journal_mode = DELETE";
    std::string got;
    rc = QueryOne(c.db, mode, [&](sqlite3_stmt* st) { got = ColumnText(st, 0); });
    if (rc != SQLITE_OK) return fail(FromError(c.db, rc, "setting the journal"));
    const char* sync = "PRAGMA synchronous = FULL";
    if (journal == PlayerPrefs::Journal::Wal) {
        if (got == "wal") {
            sync = "PRAGMA synchronous = NORMAL";
        } else {
            // Some file systems cannot share memory for the WAL index. A rollback journal
            // with a sync per commit keeps the same guarantees, only slower.
            Debug::LogWarning(
                "PlayerPrefs: WAL journal unavailable for {} (got '{}'); using a "
                "rollback journal",
                file.string(), got);
        }
    }
    rc = sqlite3_exec(c.db, sync, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(FromError(c.db, rc, "setting synchronous"));

    // Prepared once and reused: a write is then bind, step, reset.
    for (auto [sql, st] : {std::pair{kUpsert, &c.upsert}, std::pair{kDelete, &c.remove},
                           std::pair{kDeleteAll, &c.removeAll}}) {
        rc = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        if (rc != SQLITE_OK) return fail(FromError(c.db, rc, "preparing statements"));
    }
    if (Attempt a = Load(c.db, values); a.outcome != Outcome::Ok) return fail(std::move(a));
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out = c;
    return {};
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    const size_t n = std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return std::string(buf, n);
}

// Renames the store and its journal files to <file>.corrupt-<time>[-n] so the player can hand
// them to support. The -wal keeps its pairing, so sqlite3 opens the moved file as it was.
bool MoveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    static constexpr const char* kSiblings[] = {"", "-wal", "-shm", "-journal"};
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    std::error_code ec;
    std::string target = base;
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const char* s : kSiblings)
            taken = taken || fs::exists(target + s, ec);
        if (!taken) break;
        target = base + "-" + std::to_string(n);
    }
    for (const char* s : kSiblings) {
        const fs::path from = file.string() + s;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, target + s, ec);
        if (ec) {
            error = fmt::format("renaming {}: {}", from.string(), ec.message());
            return false;
        }
    }
    movedTo = target;
    return true;
}

// Moves a -wal (and its -shm) that belongs to another store out of the way, keeping it.
bool MoveWalAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    std::error_code ec;
    const std::string base = file.string() + "-wal.foreign-" + Timestamp();
    std::string target = base;
    for (int n = 2; fs::exists(target, ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(file.string() + "-wal", target, ec);
    if (ec) {
        error = fmt::format("renaming {}-wal: {}", file.string(), ec.message());
        return false;
    }
    fs::remove(file.string() + "-shm", ec);  // an index of the moved -wal, rebuilt on open
    movedTo = target;
    return true;
}

void WarnMemoryOnly(Store& s) {
    if (s.warnedMemoryOnly) return;
    s.warnedMemoryOnly = true;
    Debug::LogWarning(
        "PlayerPrefs: the store is not open; settings are kept in memory only and lost on exit");
}

void Put(Store& s, std::string_view key, Value v) {
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(v));
    } else {
        it->second = std::move(v);
    }
}

bool Run(Store& s, sqlite3_stmt* st, std::string_view what, std::string_view key) {
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        // The in-memory copy keeps the new value, so this session behaves; only its
        // persistence was lost, which is what the error says.
        Debug::LogError("PlayerPrefs: {} '{}' was not saved: {}", what, key,
                        sqlite3_errmsg(s.conn.db));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return ok;
}

// SQLite binds a null pointer as NULL, and an empty std::string_view may carry one.
void BindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text64(st, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

bool Write(Store& s, std::string_view key, Value v) {
    bool committed = false;
    if (s.conn.db) {
        sqlite3_stmt* st = s.conn.upsert;
        BindKey(st, key);
        const std::string_view kind = PrefsKindName(v.index());
        sqlite3_bind_text(st, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<int32_t>(&v)) {
            sqlite3_bind_int(st, 3, *i);
        } else if (const auto* f = std::get_if<float>(&v)) {
            sqlite3_bind_double(st, 3, *f);
        } else {
            const auto& str = std::get<std::string>(v);
            sqlite3_bind_text64(st, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        committed = Run(s, st, "setting", key);
    } else {
        WarnMemoryOnly(s);
    }
    Put(s, key, std::move(v));
    return committed;
}

template <class T>
const T* Find(std::string_view key) {
    const auto& values = PlayerPrefsSlot().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& dataDir, Journal journal) {
    Close();
    Store& s = PlayerPrefsSlot();
    s.movedAside.clear();
    // A failed Open logs why; the generic memory-only warning would only repeat it.
    s.warnedMemoryOnly = true;
    if (dataDir.empty()) {
        Debug::LogWarning("PlayerPrefs: no data folder; settings are kept in memory only");
        return false;
    }
    std::error_code ec;
    const bool existed = fs::exists(dataDir, ec);
    fs::create_directories(dataDir, ec);
    // The player's settings are theirs alone: a folder made here is 0700 and the store 0600
    // (SQLite gives its -wal and -shm the store's mode). A folder the player chose keeps its mode.
    if (!ec && !existed) fs::permissions(dataDir, fs::perms::owner_all, ec);
    if (ec) {
        Debug::LogError(
            "PlayerPrefs: cannot create data folder {} ({}); settings are kept in "
            "memory only",
            dataDir.string(), ec.message());
        return false;
    }
    const fs::path file = dataDir / kFileName;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    Attempt a = TryOpen(file, journal, s.conn, s.values);
    if (a.outcome == Outcome::ForeignWal) {
        fs::path moved;
        std::string error;
        if (!MoveWalAside(file, moved, error)) {
            Debug::LogError(
                "PlayerPrefs: {} ({}) and it could not be moved aside ({}); settings are kept "
                "in memory only",
                a.reason, file.string(), error);
            return false;
        }
        Debug::LogWarning("PlayerPrefs: {} ({}); moved it to {} and opened the store without it",
                          a.reason, file.string(), moved.string());
        a = TryOpen(file, journal, s.conn, s.values);
    }
    if (a.outcome == Outcome::ReadOnly) {
        // Not damage: the player's values are all there, only no change can be kept.
        const std::string reason = a.reason;
        s.values.clear();
        a = LoadReadOnly(file, s.values);
        if (a.outcome == Outcome::Ok) {
            Debug::LogWarning(
                "PlayerPrefs: the store {} cannot be written ({}); playing on from memory, and "
                "changes made now are not kept",
                file.string(), reason);
            return false;
        }
    }
    if (a.outcome == Outcome::Damaged) {
        fs::path moved;
        std::string error;
        if (!MoveAside(file, moved, error)) {
            Debug::LogError(
                "PlayerPrefs: the store {} is damaged ({}) and could not be moved "
                "aside ({}); settings are kept in memory only",
                file.string(), a.reason, error);
            return false;
        }
        s.movedAside = moved;
        Debug::LogWarning(
            "PlayerPrefs: the store {} was damaged ({}); moved it to {} and "
            "started a fresh store",
            file.string(), a.reason, moved.string());
        a = TryOpen(file, journal, s.conn, s.values);
    }
    if (a.outcome != Outcome::Ok) {
        Debug::LogError(
            "PlayerPrefs: cannot open the store {} ({}); settings are kept in memory "
            "only",
            file.string(), a.reason);
        return false;
    }
    s.path = file;
    return true;
}

void PlayerPrefs::Close() {
    Store& s = PlayerPrefsSlot();
    Save();
    s.conn.Reset();
    s.values.clear();
    s.path.clear();
    s.warnedMemoryOnly = false;
}

bool PlayerPrefs::IsOpen() {
    return PlayerPrefsSlot().conn.db != nullptr;
}
const fs::path& PlayerPrefs::StorePath() {
    return PlayerPrefsSlot().path;
}
const fs::path& PlayerPrefs::MovedAsidePath() {
    return PlayerPrefsSlot().movedAside;
}

fs::path PlayerPrefs::DefaultDataDir() {
    auto env = [](const char* name) -> std::string_view {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (auto dir = env("CHITIN_DATA_DIR"); !dir.empty()) return fs::path(dir);
    // The XDG rules say a relative value is invalid and must be ignored.
    if (auto xdg = fs::path(env("XDG_DATA_HOME")); xdg.is_absolute()) return xdg / "chitin";
    if (auto home = env("HOME"); !home.empty()) return fs::path(home) / ".local/share/chitin";
    return {};
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    const auto* v = Find<int32_t>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    return Write(PlayerPrefsSlot(), key, value);
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Debug::LogError("PlayerPrefs: refused to store NaN for '{}'; kept the old value", key);
        return false;
    }
    return Write(PlayerPrefsSlot(), key, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Write(PlayerPrefsSlot(), key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return PlayerPrefsSlot().values.contains(key);
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = PlayerPrefsSlot();
    bool committed = false;
    // Run even for a key missing from memory: a row skipped at load still goes.
    if (s.conn.db) {
        BindKey(s.conn.remove, key);
        committed = Run(s, s.conn.remove, "deleting", key);
    }
    if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
    return committed;
}

bool PlayerPrefs::DeleteAll() {
    Store& s = PlayerPrefsSlot();
    bool committed = false;
    if (s.conn.db) committed = Run(s, s.conn.removeAll, "deleting", "all keys");
    s.values.clear();
    return committed;
}

void PlayerPrefs::Save() {
    Store& s = PlayerPrefsSlot();
    // Only a bug could leave a transaction open; committing it is all Save has to do.
    if (s.conn.db && !sqlite3_get_autocommit(s.conn.db)) {
        if (sqlite3_exec(s.conn.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Debug::LogError("PlayerPrefs: commit failed: {}", sqlite3_errmsg(s.conn.db));
        }
    }
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::Keys() {
    std::vector<Entry> out;
    out.reserve(PlayerPrefsSlot().values.size());
    for (const auto& [key, v] : PlayerPrefsSlot().values) {
        Entry e{key, static_cast<Kind>(v.index()), {}};
        if (const auto* i = std::get_if<int32_t>(&v)) {
            e.value = std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&v)) {
#ifdef __cpp_lib_to_chars
            char buf[32];
            const auto res = std::to_chars(buf, buf + sizeof buf, *f);
            e.value.assign(buf, res.ptr);
#else
            // The browser build's C++ library has no float to_chars; fmt's is shortest too.
            e.value = fmt::format("{}", *f);
#endif
        } else {
            e.value = std::get<std::string>(v);
        }
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

std::string_view PlayerPrefs::KindName(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "string";
    }
    return "unknown";
}
