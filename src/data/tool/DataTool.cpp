/*
 * Runs one authoring command on the settings database and the asset directory and turns its
 * outcome into an exit code. The store and the clock are locals lent to the static registry, so
 * they are installed before the command runs and withdrawn before the function returns.
 */
#include "data/tool/DataTool.h"

#include "data/Data.h"
#include "data/tool/DataAsset.h"
#include "leaderboard/BlackListAsset.h"
#include "log/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SqliteSettingsStore.h"

namespace blocks::data {

int RunDataTool(const DataToolOptions& options) {
    platform::SystemWallClock clock;
    auto dataDir = options.common.dataDir.empty() ? platform::DefaultDataDir()
                                                  : std::filesystem::path(options.common.dataDir);
    platform::SqliteSettingsStore store(platform::SqliteDatabase::Open(dataDir, clock));
    Data::UseStore(&store);
    Data::UseClock(&clock);
    DataAsset asset(options.common.assetsDir, store);
    bool done = false;
    if (options.command == "export-master") {
        asset.ReLoad();
        done = asset.SaveMaster();
    } else if (options.command == "export-user") {
        // The user records loaded from the store here are what gets written as the shipped default
        // user document.
        asset.ReLoad();
        done = asset.SaveDefaultUser();
    } else if (options.command == "clear-user") {
        done = asset.ClearUser();
    } else if (options.command == "build-blacklist") {
        done = leaderboard::BlackListAsset{}.Build(options.common.assetsDir.empty() ? "assets" : options.common.assetsDir);
    } else {
        // An unknown command leaves done false, so the exit code is 1.
        log::Error("Unknown data command {}", options.command);
    }
    // Both objects die on return, and the registry must not keep pointers to them.
    Data::UseStore(nullptr);
    Data::UseClock(nullptr);
    return done ? 0 : 1;
}

}  // namespace blocks::data
