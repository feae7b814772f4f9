// Settings store costs: a committed single-key write in our WAL setup against the classic
// rollback journal with a sync per commit (same code path, only the journal differs), and a
// read from the in-memory copy. Run with TMPDIR on the disk you care about: the stores live in
// a fresh temporary folder. Writes are timed on the wall clock, since most of a synced commit
// is spent waiting for the disk, not on the CPU.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

namespace {

class BenchStore {
public:
    explicit BenchStore(PlayerPrefs::Journal journal) {
        std::string pattern = std::filesystem::temp_directory_path() / "chitin-prefs-bench-XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
        open_ = !dir_.empty() && PlayerPrefs::Open(dir_, journal);
    }
    ~BenchStore() {
        PlayerPrefs::Close();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    bool open() const { return open_; }

private:
    std::filesystem::path dir_;
    bool open_ = false;
};

void WriteOneKey(benchmark::State& state, PlayerPrefs::Journal journal) {
    BenchStore store(journal);
    if (!store.open()) {
        state.SkipWithError("could not open a store in the temporary folder");
        return;
    }
    int32_t value = 0;
    for (auto _ : state)
        PlayerPrefs::SetInt("InsectScene_coins", ++value);
    state.SetItemsProcessed(state.iterations());
}

void BM_PrefsWriteWal(benchmark::State& state) {
    WriteOneKey(state, PlayerPrefs::Journal::Wal);
}
BENCHMARK(BM_PrefsWriteWal)->UseRealTime();

void BM_PrefsWriteRollbackFull(benchmark::State& state) {
    WriteOneKey(state, PlayerPrefs::Journal::RollbackFull);
}
BENCHMARK(BM_PrefsWriteRollbackFull)->UseRealTime();

// A store about the size the game keeps, read round-robin so the hash is not of one key only.
void BM_PrefsReadMemory(benchmark::State& state) {
    BenchStore store(PlayerPrefs::Journal::Wal);
    if (!store.open()) {
        state.SkipWithError("could not open a store in the temporary folder");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i) {
        keys.push_back("InsectScene_level_" + std::to_string(i));
        PlayerPrefs::SetInt(keys.back(), i);
    }
    for (int i = 0; i < 200; ++i)
        PlayerPrefs::SetString("other_" + std::to_string(i), "x");
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerPrefs::GetInt(keys[next]));
        next = (next + 1) & 63;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsReadMemory);

}  // namespace
