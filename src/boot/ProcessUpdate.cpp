/*
 * Waits for the user records, then goes through the configured steps in list order and uses the
 * stored migration record to pass over versions already handled. IsFinished() turns true only
 * after Process() has returned, including when the record is missing, so start-up can go on.
 */
#include "boot/ProcessUpdate.h"

#include "data/Data.h"
#include "data/DataBehaviour.h"
#include "data/records/LoadingRecords.h"
#include "log/Log.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"

namespace blocks::boot {

void ProcessUpdate::OnInject(const platform::Container& container) {
    _data = container.Find<data::DataBehaviour>();
    if (auto* services = container.Find<platform::AppServices>()) _appVersion = services->Version();
}

void ProcessUpdate::OnStart() { StartRoutine(Run(this)); }

platform::Routine ProcessUpdate::Run(ProcessUpdate* self) {
    self->_isFinished = false;
    auto userLoaded = [self] { return self->_data && self->_data->IsUserLoaded(); };
    co_await platform::WaitUntil{userLoaded};
    self->Process();
    self->_isFinished = true;
}

void ProcessUpdate::Process() {
    auto* record = data::Data::Get<data::UserProcessUpdateApp>();
    if (!record) {
        log::Error("Not found type UserProcessUpdateApp");
        return;
    }
    // Filled only while empty, so later starts keep the version of the first run.
    if (record->lastVersion.empty()) record->lastVersion = _appVersion;
    for (auto* step : baseProcessByVersions) {
        const std::string& version = step->version;
        if (record->IsAlreadyUpdate(version)) continue;
        // Marked ahead of the check below: with lastVersion 2.0.0, step 2.0.0 is recorded but not
        // run, while a pending 2.3.0 is recorded and run.
        record->UpdateVersion(version);
        // The version first installed on this device needs no migration.
        if (version == record->lastVersion) continue;
        // A failing step stays handled: start-up must not wait for it, nor run it at every start.
        try {
            step->UpdateVersion();
        } catch (const std::exception& error) {
            log::Error("Update step {} failed: {}", version, error.what());
        }
    }
    data::Save(*record);
}

}  // namespace blocks::boot
