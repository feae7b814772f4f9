// A store that cannot be written, a -wal that is not its own, who may read the files, and
// writes that did not reach the file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTestDir.h"

namespace {
namespace fs = std::filesystem;

std::string SafetyReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A store whose latest commits sit in its -wal, as a killed game leaves it; the -wal is copied
// to `walCopy` before the store closes (and checkpoints).
void StoreWithLiveWal(const fs::path& dir, const std::string& value, const fs::path& walCopy) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetString("name", value);
    PlayerPrefs::SetInt("coins", static_cast<int32_t>(value.size()));
    fs::copy_file(dir / "prefs.db-wal", walCopy, fs::copy_options::overwrite_existing);
    PlayerPrefs::Close();
}

using StoreSafetyTest = PrefsTest;

TEST_F(StoreSafetyTest, AnotherStoresWalIsSetAsideNotReplayed) {
    const fs::path other = dir_ / "other";
    const fs::path mine = dir_ / "mine";
    StoreWithLiveWal(mine, "mine", dir_ / "mine.wal");
    StoreWithLiveWal(other, "someone else", dir_ / "other.wal");
    // The other store's -wal lands beside this store's file (a restored backup, a copy).
    fs::copy_file(dir_ / "other.wal", mine / "prefs.db-wal");
    const std::string foreign = SafetyReadAll(mine / "prefs.db-wal");

    Debug::ClearRecorded();
    ASSERT_TRUE(PlayerPrefs::Open(mine));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "mine");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 4);
    EXPECT_TRUE(Logged("belongs to another store"));
    EXPECT_TRUE(PlayerPrefs::MovedAsidePath().empty()) << "the store itself stays";
    bool kept = false;
    for (const auto& e : fs::directory_iterator(mine)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("prefs.db-wal.foreign-", 0) == 0) kept = SafetyReadAll(e.path()) == foreign;
    }
    EXPECT_TRUE(kept) << "the foreign -wal is kept whole for support";

    // Its own -wal, left by a killed run, is still replayed.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(mine));
    PlayerPrefs::SetString("name", "later");
    fs::copy_file(mine / "prefs.db-wal", dir_ / "own.wal", fs::copy_options::overwrite_existing);
    fs::copy_file(mine / "prefs.db", dir_ / "own.db", fs::copy_options::overwrite_existing);
    PlayerPrefs::Close();
    const fs::path killed = dir_ / "killed";
    fs::create_directories(killed);
    fs::copy_file(dir_ / "own.db", killed / "prefs.db");
    fs::copy_file(dir_ / "own.wal", killed / "prefs.db-wal");
    Debug::ClearRecorded();
    ASSERT_TRUE(PlayerPrefs::Open(killed));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "later");
    EXPECT_FALSE(Logged("another store"));
}

TEST_F(StoreSafetyTest, StoreFromBeforeTheStoreIdOpensWithItsValues) {
    const fs::path file = File();
    ASSERT_EQ(RawExec(file,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
                      "value) WITHOUT ROWID; PRAGMA user_version = 1;"
                      "INSERT INTO prefs VALUES ('Coin', 'int', 12);"),
              SQLITE_OK);
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(PlayerPrefs::MovedAsidePath().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 12);
    EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 13));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 13);
}

TEST_F(StoreSafetyTest, ReadOnlyStoreIsPlayedFromMemoryAndKept) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::SetInt("Coin", 40);
    PlayerPrefs::SetString("Name", "ant");
    PlayerPrefs::Close();
    const std::string before = SafetyReadAll(File());
    // Root may write anything, so the store is opened by an ordinary user in a child process.
    ASSERT_EQ(chmod(File().c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && setgid(65534) != 0) _exit(100 + errno);
        if (geteuid() == 0 && setuid(65534) != 0) _exit(150 + errno);
        Debug::ClearRecorded();
        int fault = 0;
        if (PlayerPrefs::Open(dir_)) fault |= 1;  // not backed by the file
        if (PlayerPrefs::GetInt("Coin") != 40 || PlayerPrefs::GetString("Name") != "ant")
            fault |= 2;
        if (!PlayerPrefs::MovedAsidePath().empty()) fault |= 4;
        if (!Logged("cannot be written")) fault |= 8;
        if (PlayerPrefs::SetInt("Coin", 41)) fault |= 16;    // not kept, and says so
        if (PlayerPrefs::GetInt("Coin") != 41) fault |= 32;  // but the session plays on
        PlayerPrefs::Close();
        _exit(fault);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    chmod(dir_.c_str(), 0700);
    chmod(File().c_str(), 0600);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "fault bits (see the child above)";
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_TRUE(SafetyReadAll(File()) == before) << "the file is left as it was";
}

TEST_F(StoreSafetyTest, NewDataFolderAndStoreAreTheOwnersAlone) {
    const fs::path fresh = dir_ / "fresh";
    ASSERT_TRUE(PlayerPrefs::Open(fresh));
    PlayerPrefs::SetInt("Coin", 1);
    auto mode = [](const fs::path& p) {
        struct stat st {};
        stat(p.c_str(), &st);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(fresh), 0700u);
    EXPECT_EQ(mode(fresh / "prefs.db"), 0600u);
    EXPECT_EQ(mode(fresh / "prefs.db-wal"), 0600u);
}

TEST_F(StoreSafetyTest, WritesSayWhetherTheyReachedTheFile) {
    PlayerPrefs::Close();  // memory only
    EXPECT_FALSE(PlayerPrefs::SetInt("a", 1));
    EXPECT_FALSE(PlayerPrefs::SetString("b", "x"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(PlayerPrefs::SetInt("a", 1));
    EXPECT_TRUE(PlayerPrefs::SetFloat("f", 1.5f));
    EXPECT_FALSE(PlayerPrefs::SetFloat("f", std::nanf("")));
    EXPECT_TRUE(PlayerPrefs::SetString("b", "x"));
    EXPECT_TRUE(PlayerPrefs::DeleteKey("b"));
    // Another process holds the write lock past the busy timeout: the write fails and says so.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(PlayerPrefs::SetInt("a", 2));
    EXPECT_TRUE(Logged("was not saved"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(PlayerPrefs::DeleteAll());
}
}  // namespace
