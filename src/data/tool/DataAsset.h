#pragma once
// The authoring tool's view of the registry: reloads it from the shipped master document
// and the stored user records, and writes the shipped documents back.
#include <filesystem>

#include "data/json/Json.h"
#include "platform/storage/SettingsStore.h"

namespace blocks::data {

class DataAsset {
public:
    // `assetsDir` holds the shipped documents; the registry must already use `store`.
    DataAsset(std::filesystem::path assetsDir, platform::SettingsStore& store)
        : _assetsDir(std::move(assetsDir)), _store(store) {}

    void ReLoad();
    bool SaveMaster();
    void SaveUser();
    bool ClearUser();
    void LoadDefaulUser();
    bool SaveDefaultUser();

    const json::Json& master() const { return _master; }
    const json::Json& user() const { return _user; }

private:
    void Snapshot();
    bool WriteDocument(const char* fileName, const json::Json& document, const char* banner);

    std::filesystem::path _assetsDir;
    platform::SettingsStore& _store;
    json::Json _master;
    json::Json _user;
};

}  // namespace blocks::data
