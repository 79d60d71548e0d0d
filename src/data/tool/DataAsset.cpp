/*
 * Moves documents between the asset directory, the registry behind Data and the settings store.
 * Both loaders empty and initialise the registry, parse a shipped file if there is one, and end
 * with Snapshot, which refreshes the JSON that master() and user() return. The save methods read
 * the registry itself, not those snapshots, so they write whatever was last loaded or changed
 * there.
 */
#include "data/tool/DataAsset.h"

#include <fstream>

#include "data/Data.h"
#include "data/DataBehaviour.h"
#include "data/MasterParser.h"
#include "log/Log.h"

namespace blocks::data {

void DataAsset::Snapshot() {
    _master = Data::Masters();
    _user = Data::Users();
}

void DataAsset::ReLoad() {
    Data::Clear();
    Data::Init();
    auto path = _assetsDir / Data::DefaultMaster;
    if (std::filesystem::exists(path)) {
        if (auto text = ReadShippedDocument(path.string())) {
            log::Info(" --------- LOAD DEFAULT MASTER -----------");
            MasterParser::Parse(*text).LoadMasterData();
        }
    }
    // Reached even when the master file is absent or unreadable, so the stored user records load
    // either way.
    Data::LoadUser();
    Snapshot();
}

bool DataAsset::SaveMaster() {
    return WriteDocument(Data::DefaultMaster, Data::Masters(), "---------- SAVE MASTER - SIZE {} ----------");
}

void DataAsset::SaveUser() { Data::SaveAll(); }

// Touches only the store: the registry and the snapshots keep their records until the next load. A
// failed delete skips the flush.
bool DataAsset::ClearUser() { return _store.DeleteAll() && _store.Flush(); }

void DataAsset::LoadDefaulUser() {
    Data::Clear();
    Data::Init();
    auto path = _assetsDir / Data::DefaultUser;
    if (std::filesystem::exists(path)) {
        if (auto text = ReadShippedDocument(path.string())) {
            log::Info(" --------- LOAD DEFAULT USER -----------");
            MasterParser::Parse(*text).InitUserData();
        }
    }
    Snapshot();
}

bool DataAsset::SaveDefaultUser() {
    return WriteDocument(Data::DefaultUser, Data::Users(), "---------- SAVE DEFAULT - SIZE {} ----------");
}

bool DataAsset::WriteDocument(const char* fileName, const json::Json& document, const char* banner) {
    std::string text = json::Dump(document);
    log::Info(fmt::runtime(banner), text.size());
    log::Info("{}", text);
    std::error_code error;
    // A failure here shows up below: without the directory the stream cannot open, and the flush
    // test reports it.
    std::filesystem::create_directories(_assetsDir, error);
    // Written beside the target and renamed over it, so a failed write keeps the old document.
    auto target = _assetsDir / fileName;
    auto partial = target;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush()) {
            log::Error("Cannot write {}", partial.string());
            return false;
        }
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        log::Error("Cannot replace {}: {}", target.string(), error.message());
        return false;
    }
    return true;
}

}  // namespace blocks::data
