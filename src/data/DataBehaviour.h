#pragma once
// Fills the registry at start-up in four layers: the records' own defaults, the stored user
// records, the shipped documents (the user one on the first run only), then the values of
// the remote-configuration service. IsUserLoaded and IsLoaded tell the rest of the game.
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "data/json/Json.h"
#include "platform/services/remote_config/RemoteConfigClient.h"
#include "platform/services/remote_config/ServiceDependencies.h"

namespace blocks::data {

// Reads a shipped document; none when it is missing or unreadable (logged by the reader).
using DocumentReader = std::function<std::optional<std::string>(const std::string& path)>;
std::optional<std::string> ReadShippedDocument(const std::string& path);

class DataBehaviour {
public:
    // Creation: the registry is rebuilt and the stored user records are read.
    DataBehaviour(platform::RemoteConfigClient& remoteConfig, platform::ServiceDependencies& dependencies,
                  DocumentReader readDocument = ReadShippedDocument);
    ~DataBehaviour();
    DataBehaviour(const DataBehaviour&) = delete;
    DataBehaviour& operator=(const DataBehaviour&) = delete;

    // The start routine: shipped documents, IsUserLoaded, then the remote configuration.
    void Start();
    // Once per frame: delivers finished fetches.
    void Update();

    bool IsUserLoaded() const { return _isUserLoaded; }
    bool IsLoaded() const { return _isLoaded; }
    // True once the fetch started at set-up has completed, whatever its outcome.
    bool IsFetchCompleted() const { return _fetchCompleted; }

    // Snapshots for inspection only.
    const json::Json& master() const { return _master; }
    const json::Json& user() const { return _user; }

    void LoadDataLocal();
    void LoadDefaulUserLocal();
    // A store that holds user data but no first-run flag: the shipped user document fills only
    // the keys without a stored value.
    void FillMissingUserLocal(const std::set<std::string>& stored);
    void InitializeFirebase();
    void FetchData();
    void FetchComplete();
    void LoadDataFromFireBase();

private:
    std::optional<std::string> ReadLogged(const std::string& path);

    platform::RemoteConfigClient& _remoteConfig;
    platform::ServiceDependencies& _dependencies;
    DocumentReader _readDocument;
    std::optional<int> _initializeSubscription;
    bool _isUserLoaded = false;
    bool _isLoaded = false;
    bool _fetchCompleted = false;
    json::Json _master;
    json::Json _user;
};

}  // namespace blocks::data
