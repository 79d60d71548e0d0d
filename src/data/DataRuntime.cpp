/*
 * Builds the database first, since both the store and the remote client are made from it, then
 * points the static Data at store and clock before creating the loader. LoadForRun adds a loop
 * that drives Update about every 16 ms until loading ends or time runs out.
 */
#include "data/DataRuntime.h"

#include <thread>

#include "data/Data.h"
#include "platform/services/remote_config/LocalRemoteConfigClient.h"
#include "platform/storage/DataDirectory.h"

namespace blocks::data {

namespace {

std::filesystem::path DataDirOf(const CommonOptions& options) {
    return options.dataDir.empty() ? platform::DefaultDataDir() : std::filesystem::path(options.dataDir);
}

}  // namespace

DataRuntime::DataRuntime(const CommonOptions& options, const platform::WallClock& clock)
    : _database(platform::SqliteDatabase::Open(DataDirOf(options), clock)),
      _store(_database),
      _remoteConfig(platform::MakeRemoteConfigClient(options.remoteConfig, _database)) {
    Data::UseStore(&_store);
    Data::UseClock(&clock);
    if (!options.assetsDir.empty()) Data::UseAssetsDir(options.assetsDir);
    _behaviour.emplace(*_remoteConfig, _dependencies);
}

DataRuntime::~DataRuntime() {
    // The loader goes first, while Data still has its store and clock; the pointers are then
    // cleared before the members behind them are destroyed.
    _behaviour.reset();
    Data::UseStore(nullptr);
    Data::UseClock(nullptr);
}

void DataRuntime::Update() {
    _dependencies.Update();
    _behaviour->Update();
}

void DataRuntime::LoadToCompletion(std::chrono::milliseconds fetchWait) {
    _behaviour->Start();
    auto deadline = std::chrono::steady_clock::now() + fetchWait;
    constexpr auto kFrame = std::chrono::milliseconds(16);
    for (;;) {
        Update();
        // Tested after Update and before the deadline, so even a zero wait runs one frame and can
        // succeed.
        if (_behaviour->IsLoaded() && _behaviour->IsFetchCompleted()) return;
        if (std::chrono::steady_clock::now() >= deadline) {
            log::Warn("Remote configuration did not answer in time; using the values already applied");
            return;
        }
        std::this_thread::sleep_for(kFrame);
    }
}

std::unique_ptr<DataRuntime> LoadForRun(const CommonOptions& options) {
    // Static, so that it outlives the returned runtime.
    static platform::SystemWallClock clock;
    auto runtime = std::make_unique<DataRuntime>(options, clock);
    runtime->LoadToCompletion(std::chrono::seconds(15));
    return runtime;
}

}  // namespace blocks::data
