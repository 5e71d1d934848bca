/*
 * Times single writes, saves and reads of the preferences store against a file on disk. Each
 * benchmark opens a fresh store before its timed loop and walks round a fixed set of keys, so no
 * new keys appear after the first round.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;

// A store on disk in a folder of its own ($TMPDIR decides the disk), removed afterwards.
class TempStore {
  public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "lanefire-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in the string itself. On failure dir_ stays
        // empty, which the destructor checks.
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store_ = lf::PrefsStore::Open(lf::PrefsFileIn(dir_));
    }
    ~TempStore() {
        // Closed by hand first, because members are destroyed only after this body, when the
        // folder would already be gone.
        store_.reset();
        std::error_code error;
        if (!dir_.empty()) fs::remove_all(dir_, error);
    }
    lf::PrefsStore& operator*() { return *store_; }
    lf::PrefsStore* operator->() { return store_.get(); }

  private:
    fs::path dir_;
    std::unique_ptr<lf::PrefsStore> store_;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("settings.key" + std::to_string(i));
    return keys;
}

void BM_SetInt(benchmark::State& state) {
    TempStore store;
    const std::vector<std::string> keys = Keys(16);
    int i = 0;
    for (auto _ : state) {
        store->SetInt(keys[i % keys.size()], i);
        ++i;
    }
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
    TempStore store;
    const std::vector<std::string> keys = Keys(16);
    const std::string values[] = {std::string(40, 'a'), std::string(40, 'b'), std::string(40, 'c')};
    int i = 0;
    for (auto _ : state) {
        // 16 leaves a remainder of 1 when divided by 3, so a key gets a different string each
        // round: key 0 takes the a, b and c strings at i = 0, 16 and 32.
        store->SetString(keys[i % keys.size()], values[i % 3]);
        ++i;
    }
}
BENCHMARK(BM_SetString)->Unit(benchmark::kMicrosecond);

// The cost of Save() once some sets are waiting in the WAL.
void BM_SaveAfterWrites(benchmark::State& state) {
    TempStore store;
    const std::vector<std::string> keys = Keys(16);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // i runs on across iterations, so a key keeps getting values it does not hold yet; the
        // pause keeps these sets out of the measured time.
        for (int n = 0; n < state.range(0); ++n, ++i) store->SetInt(keys[i % keys.size()], i);
        state.ResumeTiming();
        store->Save();
    }
}
BENCHMARK(BM_SaveAfterWrites)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    TempStore store;
    const std::vector<std::string> keys = Keys(100);
    for (std::size_t n = 0; n < keys.size(); ++n) store->SetInt(keys[n], int(n));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[i % keys.size()]));
        ++i;
    }
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
