/*
 * Drives the start-up of the data registry and keeps JSON snapshots of its master and user halves.
 * The constructor reads the stored user records, so the store must be chosen before it runs. Start
 * then applies the shipped documents and, once the service dependencies are available, the remote
 * values. Remote values are applied twice: at once from what the client already holds, and again
 * after a successful fetch.
 */
#include "data/DataBehaviour.h"

#include "data/Data.h"
#include "data/MasterParser.h"
#include "data/records/LoadingRecords.h"
#include "log/Log.h"
#include "platform/storage/RegularFile.h"

namespace blocks::data {

std::optional<std::string> ReadShippedDocument(const std::string& path) {
    std::string file = path.rfind("file://", 0) == 0 ? path.substr(7) : path;
    if (file.find("://") != std::string::npos) {
        log::Error("Shipped document {} is not a local file; continuing without it", path);
        return std::nullopt;
    }
    platform::RegularFileText read = platform::ReadRegularFile(file, json::Limits{}.maxBytes);
    if (!read.ok) {
        log::Error("Shipped document {} cannot be read ({}); continuing without it", path, read.error);
        return std::nullopt;
    }
    return std::move(read.text);
}

DataBehaviour::DataBehaviour(platform::RemoteConfigClient& remoteConfig, platform::ServiceDependencies& dependencies,
                             DocumentReader readDocument)
    : _remoteConfig(remoteConfig), _dependencies(dependencies), _readDocument(std::move(readDocument)) {
    // Clearing first drops whatever an earlier instance left in the static registry. Init must
    // precede LoadUser, which only visits registered entries.
    Data::Clear();
    Data::Init();
    Data::LoadUser();
    _user = Data::Users();
}

DataBehaviour::~DataBehaviour() {
    // The pending callback captures this, so it must not outlive the object.
    if (_initializeSubscription) _dependencies.Unsubscribe(*_initializeSubscription);
}

void DataBehaviour::Start() {
    LoadDataLocal();
    if (!Data::Get<UserInit>()->isInited) {
        // Only a store without any user data is a first start; a lost flag is not one.
        auto stored = Data::StoredUserKeys();
        if (stored.empty()) {
            LoadDefaulUserLocal();
        } else {
            FillMissingUserLocal(stored);
        }
    }
    _isUserLoaded = true;
    if (_dependencies.Status() != platform::ServiceDependencies::kAvailable) {
        _initializeSubscription = _dependencies.Subscribe([this] {
            // Forgets the id once the callback has run, leaving the destructor nothing to
            // unsubscribe.
            _initializeSubscription.reset();
            InitializeFirebase();
        });
    } else {
        InitializeFirebase();
    }
}

void DataBehaviour::Update() { _remoteConfig.DeliverCompleted(); }

std::optional<std::string> DataBehaviour::ReadLogged(const std::string& path) {
    auto text = _readDocument(path);
    log::Debug("LoadDataLocal path{} - content {}", path, text.value_or(""));
    return text;
}

void DataBehaviour::LoadDataLocal() {
    if (auto text = ReadLogged(Data::PathDefaultMaster())) MasterParser::Parse(*text).LoadMasterData();
    _master = Data::Masters();
}

void DataBehaviour::LoadDefaulUserLocal() {
    if (auto text = ReadLogged(Data::PathDefaultUser())) MasterParser::Parse(*text).InitUserData();
    // Set after the document is applied and before saving, so the flag is stored as true whatever
    // the document says. It is set even when the document could not be read.
    Data::Get<UserInit>()->isInited = true;
    Data::SaveAll();
    _user = Data::Users();
}

void DataBehaviour::FillMissingUserLocal(const std::set<std::string>& stored) {
    log::Warn("User data is stored ({} keys) but its first-run flag is missing or unreadable; the stored records "
              "keep their values and only the missing ones come from the shipped user document",
              stored.size());
    // Saved in every case, because its flag changes below.
    std::set<std::string> filled = {"UserInit"};
    if (auto text = ReadLogged(Data::PathDefaultUser())) {
        auto parser = MasterParser::Parse(*text);
        parser.VisitJsonFields([&](const char* key, auto& field) {
            // A key with stored text counts even if that text was unreadable. With A stored and a
            // document holding A and B, A is dropped here and only B and UserInit are saved, so
            // the stored text of A stays untouched.
            if (stored.count(key)) {
                field.reset();
            } else if (field) {
                filled.insert(key);
            }
        });
        parser.InitUserData();
    }
    Data::Get<UserInit>()->isInited = true;
    Data::SaveKeys(filled);
    _user = Data::Users();
}

void DataBehaviour::InitializeFirebase() {
    std::map<std::string, std::string> defaults;
    // Data::Load ignores empty text, so a key that comes back with this default keeps its shipped
    // record.
    for (const auto& key : Data::MasterKeys()) defaults[key] = "";
    _remoteConfig.SetDefaults(std::move(defaults));
    log::Debug("RemoteConfig configured and ready!");
    FetchData();
    LoadDataFromFireBase();
    _isLoaded = true;
}

void DataBehaviour::FetchData() {
    log::Debug("Fetching data...");
    _remoteConfig.Fetch(std::chrono::seconds(0), [this] { FetchComplete(); });
}

void DataBehaviour::FetchComplete() {
    // Set before the status check, so a failed fetch also counts as completed.
    _fetchCompleted = true;
    if (_remoteConfig.LastFetchStatus() != platform::FetchStatus::Success) return;
    _remoteConfig.Activate();
    LoadDataFromFireBase();
}

void DataBehaviour::LoadDataFromFireBase() {
    for (const auto& key : Data::MasterKeys()) {
        // Caught per key, so one bad value does not stop the keys after it.
        try {
            Data::Load(key, _remoteConfig.GetString(key));
        } catch (const std::exception& error) {  // JsonError, or anything a hook throws
            log::Error("Remote value of {} cannot be read, keeping its record: {}", key, error.what());
        }
    }
    _master = Data::Masters();
}

}  // namespace blocks::data
