// What happens to a store file that is damaged, foreign or holds rows we cannot read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTestDir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for later comparison. A file that cannot be opened reads as an
// empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before the caller goes on.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The same seed gives the same bytes on each run, so a failing case can be repeated. The cast
// keeps the low 8 bits of each number.
std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// A real store with enough rows to span many pages.
void FillStore(const fs::path& dir) {
    // A failed ASSERT here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    std::string key = "k";
    for (int i = 0; i < 300; ++i) {
        // Cuts the key back to "k" before the next number is added, giving k0 to k299. The 300
        // values of 400 characters take 120,000 bytes, so the offsets overwritten below fall well
        // inside the file.
        key.resize(1);
        key += std::to_string(i);
        PlayerPrefs::SetString(key, std::string(400, char('a' + i % 26)));
    }
    PlayerPrefs::Close();
}

using DamagedStoreTest = PrefsTest;

// Each case puts a different unusable thing where the store file belongs. Open must still succeed
// with an empty store, and what was there must survive unchanged under a new name.
TEST_F(DamagedStoreTest, IsMovedAsideKeptWholeAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir, const fs::path& file)> damage;
        bool withWal;  // a -wal beside the file must travel with it
    };
    const Case cases[] = {
        {"random bytes",
         [](const fs::path&, const fs::path& file) { WriteAll(file, RandomBytes(10'000, 1)); },
         false},
        {"random bytes with a wal",
         [](const fs::path&, const fs::path& file) {
             WriteAll(file, RandomBytes(8'192, 2));
             WriteAll(file.string() + "-wal", RandomBytes(5'000, 3));
         },
         true},
        {"truncated mid-page",
         [](const fs::path& dir, const fs::path& file) {
             FillStore(dir);
             // The extra 100 bytes keep the cut off a page boundary. With 4096-byte pages, a
             // 40-page file is cut to 82,020 bytes, which is 20 pages and 100 bytes.
             fs::resize_file(file, fs::file_size(file) / 2 + 100);
         },
         false},
        {"only the header left",
         [](const fs::path& dir, const fs::path& file) {
             FillStore(dir);
             // An SQLite file header is 100 bytes long, so the file still looks like a database
             // but has no complete page.
             fs::resize_file(file, 100);
         },
         false},
        {"page in the middle overwritten",
         [](const fs::path& dir, const fs::path& file) {
             FillStore(dir);
             std::string bytes = ReadAll(file);
             // Replaces bytes 12,288 to 16,383 and keeps the file size. The header stays valid, so
             // the damage shows only when content further in is checked.
             bytes.replace(4096 * 3, 4096, RandomBytes(4096, 4));
             WriteAll(file, bytes);
         },
         false},
        {"damaged page under a live wal",
         [](const fs::path& dir, const fs::path& file) {
             FillStore(dir);
             // A killed writer's state: commits still in the -wal, not yet checkpointed.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             // SQLite normally checkpoints and deletes the -wal when the last connection closes.
             // This option leaves it in place.
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             ASSERT_EQ(sqlite3_exec(db,
                                    "PRAGMA journal_mode = WAL;"
                                    "UPDATE prefs SET value = 'new' WHERE key = 'k1'",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
             // Proves that the setup worked: without a filled -wal this case would only repeat the
             // one before it.
             ASSERT_TRUE(fs::file_size(file.string() + "-wal") > 0);
             std::string bytes = ReadAll(file);
             bytes.replace(4096 * 5, 4096, RandomBytes(4096, 5));
             WriteAll(file, bytes);
         },
         true},
        {"another program's database",
         [](const fs::path&, const fs::path& file) {
             // This is a sound SQLite file that merely lacks our table, so an integrity check
             // alone would not turn it away.
             ASSERT_EQ(RawExec(file,
                               "CREATE TABLE scores(name TEXT, points INT);"
                               "INSERT INTO scores VALUES ('ann', 3);"),
                       SQLITE_OK);
         },
         false},
        {"our table with a missing column",
         [](const fs::path&, const fs::path& file) {
             // The version is 1, as in a store that opens normally, so only the absent kind column
             // sets this file apart.
             ASSERT_EQ(RawExec(file,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                               "PRAGMA user_version = 1;"),
                       SQLITE_OK);
         },
         false},
        {"our table from an unknown version",
         [](const fs::path&, const fs::path& file) {
             // The columns are the right ones here, and only the version number 7 makes the file
             // unacceptable.
             ASSERT_EQ(RawExec(file,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                               "kind TEXT NOT NULL, value) WITHOUT ROWID;"
                               "PRAGMA user_version = 7;"),
                       SQLITE_OK);
         },
         false},
        {"a folder in the file's place",
         [](const fs::path&, const fs::path& file) { fs::create_directories(file / "inside"); },
         false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        // Also clears files moved aside by the previous case, so each case starts in an empty
        // folder. The store is closed first, so that its files are not deleted while in use.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Debug::ClearRecorded();
        c.damage(dir_, File());
        // The kind and contents must be taken before Open, which moves the original away.
        const bool isFolder = fs::is_directory(File());
        const std::string before = isFolder ? "" : ReadAll(File());
        const std::string walBefore = c.withWal ? ReadAll(File().string() + "-wal") : "";

        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        EXPECT_TRUE(PlayerPrefs::Keys().empty());

        const fs::path moved = PlayerPrefs::MovedAsidePath();
        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(moved.parent_path(), dir_);
        // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
        EXPECT_EQ(moved.filename().string().rfind("prefs.db.corrupt-", 0), 0u) << moved;
        EXPECT_TRUE(Logged(moved.string())) << "the warning names the moved file";
        if (isFolder) {
            EXPECT_TRUE(fs::is_directory(moved / "inside"));
        } else {
            EXPECT_TRUE(ReadAll(moved) == before) << "moved untouched";
        }
        if (c.withWal) {
            // The -wal must take the moved file's full name plus "-wal", because SQLite looks for
            // it under that name.
            EXPECT_TRUE(ReadAll(moved.string() + "-wal") == walBefore);
        }

        // The fresh store is a working one.
        PlayerPrefs::SetInt("after", 1);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
        // The second Open found a good file, so the path from the earlier move must not linger.
        EXPECT_TRUE(PlayerPrefs::MovedAsidePath().empty());
        EXPECT_EQ(IntegrityCheck(File()), "ok");
    }
}

TEST_F(DamagedStoreTest, SecondDamageInTheSameSecondDoesNotOverwriteTheFirst) {
    fs::path moved[2];
    for (auto& m : moved) {
        PlayerPrefs::Close();
        // Overwrites the fresh store left by the first pass. Both passes write identical bytes, so
        // only the names can tell the two moved files apart.
        WriteAll(File(), RandomBytes(5'000, 9));
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
        m = PlayerPrefs::MovedAsidePath();
    }
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_TRUE(fs::exists(moved[0]));
    EXPECT_TRUE(fs::exists(moved[1]));
}

TEST_F(PrefsTest, UnreadableRowsAreSkippedAndLeftInTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::SetInt("good int", 7);
    PlayerPrefs::SetFloat("good float", 2.5f);
    PlayerPrefs::SetString("good string", "s");
    PlayerPrefs::Close();

    // Rows a hand edit or a newer build could leave behind.
    ASSERT_EQ(RawExec(File(),
                      "INSERT INTO prefs VALUES"
                      "('bool kind', 'bool', 1),"
                      "('int as text', 'int', 'seven'),"
                      "('int too big', 'int', 4294967296),"
                      "('int as real', 'int', 1.5),"
                      "('float as text', 'float', '1.5'),"
                      "('float too big', 'float', 1e300),"
                      "('float null', 'float', NULL),"
                      "('string as int', 'string', 5),"
                      "('string as blob', 'string', x'00ff')"),
              SQLITE_OK);
    // Drops earlier lines so that the count below covers this Open alone.
    Debug::ClearRecorded();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(PlayerPrefs::MovedAsidePath().empty()) << "bad rows are not a damaged file";
    // Of 12 rows, the 9 inserted by hand are skipped. For example, 4294967296 is 2^32, above the
    // int32 limit of 2147483647, and 1e300 exceeds the largest float.
    EXPECT_EQ(PlayerPrefs::Keys().size(), 3u);
    EXPECT_EQ(PlayerPrefs::GetInt("good int"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("good float"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("good string"), "s");
    EXPECT_FALSE(PlayerPrefs::HasKey("bool kind"));
    // One warning for each skipped row.
    EXPECT_EQ(Debug::Recorded().size(), 9u);
    EXPECT_TRUE(Logged("'bool kind': unknown kind 'bool'"));
    EXPECT_TRUE(Logged("'int too big'"));

    // A Set replaces a skipped row; the other rows stay for whoever can read them.
    PlayerPrefs::SetInt("bool kind", 1);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("bool kind"), 1);
    EXPECT_EQ(PlayerPrefs::Keys().size(), 4u);
    PlayerPrefs::Close();
    // Still 3 good and 9 inserted rows: SetInt replaced the 'bool kind' row instead of adding a
    // thirteenth.
    EXPECT_EQ(RawRowCount(File()), 12) << "skipped rows must still be in the file";
}

}  // namespace
