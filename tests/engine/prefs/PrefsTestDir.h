#pragma once
// A fresh data folder per test, and a log the test can read back.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        std::string pattern = (std::filesystem::temp_directory_path() / "chitin-prefs-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Debug::ClearRecorded();
    }

    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path File() const { return dir_ / "prefs.db"; }

    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
    }

    static bool Logged(std::string_view part) {
        const auto& lines = Debug::Recorded();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }

    // Runs SQL on the file through a connection of its own, as another tool would.
    static int RawExec(const std::filesystem::path& file, const std::string& sql) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open(file.c_str(), &db);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc;
    }

    // Rows in the file's table, read through a connection of its own; -1 on error.
    static int RawRowCount(const std::filesystem::path& file) {
        sqlite3* db = nullptr;
        int count = -1;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr);
            if (st && sqlite3_step(st) == SQLITE_ROW) count = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return count;
    }

    // First row of PRAGMA integrity_check, or the error that stopped it.
    static std::string IntegrityCheck(const std::filesystem::path& file) {
        sqlite3* db = nullptr;
        std::string verdict;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
            if (st && sqlite3_step(st) == SQLITE_ROW) {
                verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
            sqlite3_finalize(st);
        }
        if (verdict.empty()) verdict = sqlite3_errmsg(db);
        sqlite3_close(db);
        return verdict;
    }

    std::filesystem::path dir_;
};
