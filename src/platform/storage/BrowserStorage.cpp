#include "platform/storage/BrowserStorage.h"

#include <sqlite3.h>

#include <chrono>

extern "C" void blocks_persist_storage();

namespace blocks::platform {

namespace {

// Other files of the folder (the analytics log, the score service's account) are copied at
// least this often.
constexpr auto kCopyAtLeastEvery = std::chrono::seconds(5);

bool gChanged = false;
std::chrono::steady_clock::time_point gLastCopy;

int OnCommit(void*) {
    gChanged = true;
    return 0;  // the commit goes ahead
}

int OnOpen(sqlite3* database, char**, const struct sqlite3_api_routines*) {
    sqlite3_commit_hook(database, OnCommit, nullptr);
    return SQLITE_OK;
}

// Before any database opens: the settings are opened before the first frame.
const bool kWatchingCommits = sqlite3_auto_extension(reinterpret_cast<void (*)()>(OnOpen)) == SQLITE_OK;

}  // namespace

void PersistStorage() {
    gChanged = false;
    gLastCopy = std::chrono::steady_clock::now();
    blocks_persist_storage();
}

void PersistStorageWhenChanged() {
    if (gChanged || std::chrono::steady_clock::now() - gLastCopy >= kCopyAtLeastEvery) PersistStorage();
}

}  // namespace blocks::platform
