/*
 * Fetches named text values on a worker thread and serves them after an explicit activation. The
 * worker leaves its outcome in _finished under the mutex; DeliverCompleted() picks it up, sets the
 * status and runs the callback. Fetched values stay apart from the active ones until Activate()
 * swaps them in and stores them.
 */
#include "platform/services/remote_config/LocalRemoteConfigClient.h"

#include "data/json/Json.h"
#include "log/Log.h"

namespace blocks::platform {

LocalRemoteConfigClient::LocalRemoteConfigClient(std::string address, std::shared_ptr<SqliteDatabase> database,
                                                 long timeoutMilliseconds)
    : _address(std::move(address)), _timeoutMilliseconds(timeoutMilliseconds), _activatedTable(std::move(database), kTable) {
    // Values activated in an earlier run are in force before any fetch.
    _active = _activatedTable.All();
}

LocalRemoteConfigClient::~LocalRemoteConfigClient() {
    // The exit does not wait for an answer that may never come.
    _cancel.Cancel();
    // The worker uses members of this object, and destroying a joinable std::thread would end the
    // program.
    if (_worker.joinable()) _worker.join();
}

void LocalRemoteConfigClient::Fetch(std::chrono::seconds, std::function<void()> onComplete) {
    // Every fetch asks the source again; a fetch still running is waited for first.
    if (_worker.joinable()) _worker.join();
    _status = FetchStatus::Pending;
    _onComplete = std::move(onComplete);
    // Address and timeout are copied into the thread, while _cancel is shared so that the
    // destructor can reach the running fetch.
    _worker = std::thread([this, address = _address, timeout = _timeoutMilliseconds] {
        // The slow part runs without the lock, so DeliverCompleted() never waits for the network.
        Outcome outcome = FetchAndParse(address, timeout, _cancel);
        std::lock_guard lock(_mutex);
        _finished = std::move(outcome);
    });
}

LocalRemoteConfigClient::Outcome LocalRemoteConfigClient::FetchAndParse(const std::string& address,
                                                                        long timeoutMilliseconds, FetchCancel& cancel) {
    FetchedText fetched = FetchParametersDocument(address, timeoutMilliseconds, cancel);
    if (!fetched.ok) return {std::nullopt, fetched.error};
    try {
        json::Json document = json::ParseUntrusted(fetched.text, {kMaxParametersDocumentBytes, 64});
        if (!document.is_object()) return {std::nullopt, "parameters document is not a JSON object"};
        std::map<std::string, std::string> values;
        for (const auto& [name, value] : document.items()) {
            // A parameter is text; a document that holds the JSON itself is taken as its text.
            values[name] = value.is_string() ? value.get<std::string>() : json::Dump(value);
        }
        return {std::move(values), {}};
    } catch (const json::JsonError& error) {
        return {std::nullopt, std::string("parameters document cannot be read: ") + error.what()};
    }
}

void LocalRemoteConfigClient::DeliverCompleted() {
    std::optional<Outcome> outcome;
    {
        std::lock_guard lock(_mutex);
        // Exchanging empties _finished, which moving alone would not do, so an outcome is
        // delivered once.
        outcome = std::exchange(_finished, std::nullopt);
    }
    if (!outcome) return;
    if (_worker.joinable()) _worker.join();
    if (outcome->values) {
        // The values only wait here for Activate(). A failed fetch leaves earlier waiting values
        // and the active ones as they were.
        _fetched = std::move(outcome->values);
        _status = FetchStatus::Success;
        _failure.clear();
    } else {
        _status = FetchStatus::Failure;
        _failure = outcome->failure;
        log::Warn("Remote configuration fetch failed: {}", _failure);
    }
    // The callback is taken out of the member before it runs, and the mutex is free, so it may
    // start another fetch with a new callback.
    if (_onComplete) std::exchange(_onComplete, nullptr)();
}

// False means that no new values were waiting. A failed commit still answers true, because the
// values are in force for this run.
bool LocalRemoteConfigClient::Activate() {
    if (!_fetched) return false;
    _active = std::move(*_fetched);
    _fetched.reset();
    if (!_activatedTable.Commit(_active, /*replaceAll=*/true)) {
        log::Error("Activated remote values could not be kept for the next start");
    }
    return true;
}

std::string LocalRemoteConfigClient::GetString(const std::string& name) const {
    // An active value wins over the default even when it is empty; a name found in neither gives
    // an empty string.
    if (auto active = _active.find(name); active != _active.end()) return active->second;
    if (auto fallback = _defaults.find(name); fallback != _defaults.end()) return fallback->second;
    return {};
}

std::unique_ptr<RemoteConfigClient> MakeRemoteConfigClient(const std::string& address,
                                                           std::shared_ptr<SqliteDatabase> database) {
    if (address.empty()) return std::make_unique<NullRemoteConfigClient>();
    return std::make_unique<LocalRemoteConfigClient>(address, std::move(database));
}

}  // namespace blocks::platform
