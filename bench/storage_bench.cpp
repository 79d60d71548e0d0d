// One save of a user record on the SQLite stored settings (file on disk, WAL, full sync).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/Data.h"
#include "data/records/AdsRecords.h"
#include "platform/storage/SqliteSettingsStore.h"

namespace {

void BM_SaveUserRecordOnSqlite(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("blocks-storage-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    blocks::platform::SystemWallClock clock;
    {
        blocks::platform::SqliteSettingsStore store(blocks::platform::SqliteDatabase::Open(dir, clock));
        blocks::data::Data::UseStore(&store);
        blocks::data::Data::Clear();
        blocks::data::Data::Init();
        auto* ads = blocks::data::Data::Get<blocks::data::UserAds>();
        for (auto _ : state) {
            ++ads->sessionCount;
            blocks::data::Data::Save(*ads);
        }
        blocks::data::Data::UseStore(nullptr);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveUserRecordOnSqlite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
