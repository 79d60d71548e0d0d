// One save of a user record on the SQLite stored settings (file on disk, WAL, full sync):
// a small counter record, and the puzzle record carrying a saved game, the most frequent save.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/Data.h"
#include "data/records/AdsRecords.h"
#include "data/records/BlocksRecords.h"
#include "platform/storage/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;
using blocks::data::Data;

// A registry on a settings database in a fresh folder, removed afterwards.
class OnDiskRegistry {
public:
    OnDiskRegistry()
        : _dir(fs::temp_directory_path() / ("blocks-storage-bench-" + std::to_string(::getpid()))),
          _store((fs::remove_all(_dir), blocks::platform::SqliteDatabase::Open(_dir, _clock))) {
        Data::UseStore(&_store);
        Data::Clear();
        Data::Init();
    }
    ~OnDiskRegistry() {
        Data::UseStore(nullptr);
        fs::remove_all(_dir);
    }

private:
    fs::path _dir;
    blocks::platform::SystemWallClock _clock;
    blocks::platform::SqliteSettingsStore _store;
};

void BM_SaveCounterRecord(benchmark::State& state) {
    OnDiskRegistry registry;
    auto* ads = Data::Get<blocks::data::UserAds>();
    for (auto _ : state) {
        ++ads->sessionCount;
        Data::Save(*ads);
    }
}
BENCHMARK(BM_SaveCounterRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveRecordWithSavedGame(benchmark::State& state) {
    OnDiskRegistry registry;
    auto* blocks = Data::Get<blocks::data::UserBlocks>();
    blocks::puzzle::LattisGame::RawData saved;
    saved.modeId = "classic";
    saved.board.SetupBoard(blocks::puzzle::Shape::FULL);
    for (int slot = 0; slot < 3; ++slot) {
        blocks::puzzle::NextGeometric piece;
        piece.values = blocks::puzzle::Grid{{1, 1, 1}, {0, 1, 0}};
        saved.nextGeometrics.push_back(piece);
    }
    blocks->backupGame = saved;
    for (auto _ : state) {
        ++blocks->backupGame->score;
        Data::Save(*blocks);
    }
}
BENCHMARK(BM_SaveRecordWithSavedGame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
