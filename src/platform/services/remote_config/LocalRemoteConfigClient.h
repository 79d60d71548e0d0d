#pragma once
// The remote-configuration client of this build: fetches a parameters document (a JSON
// object from parameter name to text) with the asynchronous HTTP client or from a file, reads
// it off the frame, delivers the completion on the main thread, and keeps the activated values
// in a table of the settings database so the next start begins with them, as the real service
// does. Destroying it ends a fetch in flight at once, so the game's exit never waits for a
// slow service.
#include <memory>
#include <optional>

#include "platform/core/WorkRunner.h"
#include "platform/services/http/HttpClient.h"
#include "platform/services/remote_config/ParameterSource.h"
#include "platform/services/remote_config/RemoteConfigClient.h"
#include "platform/storage/SqliteKeyValueTable.h"

namespace blocks::platform {

class LocalRemoteConfigClient final : public RemoteConfigClient {
public:
    static constexpr const char* kTable = "remote_config";
    static constexpr long kDefaultTimeoutMilliseconds = 10'000;

    LocalRemoteConfigClient(std::string address, std::shared_ptr<SqliteDatabase> database,
                            long timeoutMilliseconds = kDefaultTimeoutMilliseconds);
    ~LocalRemoteConfigClient() override;

    void SetDefaults(std::map<std::string, std::string> defaults) override { _defaults = std::move(defaults); }
    void Fetch(std::chrono::seconds cacheExpiration, std::function<void()> onComplete) override;
    FetchStatus LastFetchStatus() const override { return _status; }
    std::string LastFailureReason() const override { return _failure; }
    bool Activate() override;
    std::string GetString(const std::string& name) const override;
    void DeliverCompleted() override;

private:
    struct Outcome {
        std::optional<std::map<std::string, std::string>> values;
        std::string failure = "parameters document cannot be read";
    };
    static Outcome Parse(const FetchedText& fetched);
    // Reads the document off the frame, then completes the fetch numbered `fetch`.
    void ReadOffTheFrame(std::function<FetchedText()> source, int fetch);
    void Complete(Outcome outcome);

    std::string _address;
    long _timeoutMilliseconds;
    SqliteKeyValueTable _activatedTable;
    std::map<std::string, std::string> _defaults;
    std::map<std::string, std::string> _active;
    std::optional<std::map<std::string, std::string>> _fetched;
    FetchStatus _status = FetchStatus::Pending;
    std::string _failure;

    std::function<void()> _onComplete;
    int _fetches = 0;  // a completion of an earlier fetch than the last is dropped
    std::optional<HttpRequestId> _download;
    // Gone first, so nothing they still hold runs after the members above.
    std::unique_ptr<WorkRunner> _reader;
    std::unique_ptr<HttpClient> _http;
};

// The client for a `--remote-config` address: none configured gives the null client.
std::unique_ptr<RemoteConfigClient> MakeRemoteConfigClient(const std::string& address,
                                                           std::shared_ptr<SqliteDatabase> database);

}  // namespace blocks::platform
