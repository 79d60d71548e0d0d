/*
 * Fetches named text parameters from a file or over HTTP and serves them by name. Fetch takes one
 * of two routes that meet in ReadOffTheFrame, where the document is parsed as posted work;
 * Complete then stores the result. Fetched values stay aside until Activate makes them current and
 * writes them to the table. DeliverCompleted has to be called repeatedly, as it moves a fetch from
 * one stage to the next.
 */
#include "platform/services/remote_config/LocalRemoteConfigClient.h"

#include "data/json/Json.h"
#include "log/Log.h"

namespace blocks::platform {

LocalRemoteConfigClient::LocalRemoteConfigClient(std::string address, std::shared_ptr<SqliteDatabase> database,
                                                 long timeoutMilliseconds)
    : _address(std::move(address)),
      _timeoutMilliseconds(timeoutMilliseconds),
      _activatedTable(std::move(database), kTable),
      _reader(MakeWorkRunner()),
      _http(MakeHttpClient()) {
    // Values activated in an earlier run are served from the start, before any fetch.
    _active = _activatedTable.All();
}

// The exit does not wait for an answer that may never come: the download in flight ends here.
LocalRemoteConfigClient::~LocalRemoteConfigClient() = default;

void LocalRemoteConfigClient::Fetch(std::chrono::seconds, std::function<void()> onComplete) {
    // Every fetch asks the source again; one still running is given up.
    const int fetch = ++_fetches;
    // Cancelling covers the download stage. A fetch already being parsed cannot be recalled here
    // and is dropped by its number instead. Either way the earlier `onComplete` is replaced and
    // does not run.
    if (_download) _http->Cancel(*std::exchange(_download, std::nullopt));
    _status = FetchStatus::Pending;
    _onComplete = std::move(onComplete);
    if (!IsDownloadAddress(_address)) {
        ReadOffTheFrame([address = _address] { return ReadParametersFile(address); }, fetch);
        return;
    }
    _download = _http->Send(ParametersRequest(_address, _timeoutMilliseconds),
                            [this, fetch, url = _address](HttpResponse response) {
                                // The request has been answered, so its id is cleared and a later
                                // Fetch has nothing to cancel.
                                _download.reset();
                                auto fetched = std::make_shared<FetchedText>(ParametersFromAnswer(url, std::move(response)));
                                // The text is moved out, so this source can be called just once,
                                // as ReadOffTheFrame does.
                                ReadOffTheFrame([fetched] { return std::move(*fetched); }, fetch);
                            });
}

void LocalRemoteConfigClient::ReadOffTheFrame(std::function<FetchedText()> source, int fetch) {
    auto outcome = std::make_shared<Outcome>();
    _reader->Post(
        [source = std::move(source), outcome] {
            *outcome = Parse(source());
            return false;
        },
        [this, outcome, fetch] {
            // If fetch 1 is still being parsed when Fetch raises `_fetches` to 2, its outcome
            // arrives with 1, differs from 2 and is ignored.
            if (fetch == _fetches) Complete(std::move(*outcome));
        });
}

LocalRemoteConfigClient::Outcome LocalRemoteConfigClient::Parse(const FetchedText& fetched) {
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
    // HTTP goes first, because its completion posts the parsing work that the reader delivers.
    _http->DeliverCompleted();
    _reader->DeliverCompleted();
}

void LocalRemoteConfigClient::Complete(Outcome outcome) {
    // A failure leaves `_fetched` alone, so values from an earlier success can still be activated.
    if (outcome.values) {
        _fetched = std::move(outcome.values);
        _status = FetchStatus::Success;
        _failure.clear();
    } else {
        _status = FetchStatus::Failure;
        _failure = outcome.failure;
        log::Warn("Remote configuration fetch failed: {}", _failure);
    }
    // The callback is taken out before it runs, so it may call Fetch and set a new one without
    // losing it.
    if (_onComplete) std::exchange(_onComplete, nullptr)();
}

// False means nothing was fetched since the last activation. A failed write still returns true:
// the values hold for this run.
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
    // An active value wins even when it is empty; a name found in neither map also gives empty
    // text.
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
