#pragma once
// The data store of one run, wired to real components: the settings database under the
// data folder, the remote-configuration client for the configured address, the local
// dependency check and the loader. While it lives, Data reads and writes through it.
#include <chrono>
#include <memory>
#include <optional>

#include "CommandLine.h"
#include "data/DataBehaviour.h"
#include "platform/services/remote_config/RemoteConfigClient.h"
#include "platform/services/remote_config/ServiceDependencies.h"
#include "platform/storage/SqliteSettingsStore.h"
#include "platform/time/WallClock.h"

namespace blocks::data {

class DataRuntime {
public:
    // The clock must outlive the runtime.
    DataRuntime(const CommonOptions& options, const platform::WallClock& clock);
    ~DataRuntime();
    DataRuntime(const DataRuntime&) = delete;
    DataRuntime& operator=(const DataRuntime&) = delete;

    // One frame of the loader: the dependency check and fetch deliveries.
    void Update();
    // Starts the loader and runs frames until master data is final for this run: the flags
    // are set and the fetch has completed, or `fetchWait` has passed.
    void LoadToCompletion(std::chrono::milliseconds fetchWait);

    DataBehaviour& Behaviour() { return *_behaviour; }
    platform::SettingsStore& Store() { return _store; }
    const std::shared_ptr<platform::SqliteDatabase>& Database() const { return _database; }

private:
    std::shared_ptr<platform::SqliteDatabase> _database;
    platform::SqliteSettingsStore _store;
    std::unique_ptr<platform::RemoteConfigClient> _remoteConfig;
    platform::LocalServiceDependencies _dependencies;
    std::optional<DataBehaviour> _behaviour;
};

// For tools and the simulator: the registry loaded as a start of the game loads it (stored
// user records, shipped documents, remote values), waiting a few seconds for the fetch.
std::unique_ptr<DataRuntime> LoadForRun(const CommonOptions& options);

}  // namespace blocks::data
