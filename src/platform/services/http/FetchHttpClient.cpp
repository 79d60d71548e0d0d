#include "platform/services/http/FetchHttpClient.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace blocks::platform {

// Emscripten 3.1.6 keeps the XMLHttpRequest of fetch `id` at Fetch.xhrs[id - 1], and closing a
// fetch in flight does not abort it: its answer would later land in freed memory. Aborting it
// first ends it for good; 0 when the request cannot be found (another emscripten version).
EM_JS(int, blocks_abort_fetch_request, (unsigned id), {
    if (typeof Fetch === 'undefined' || !Array.isArray(Fetch.xhrs)) return 0;
    var request = Fetch.xhrs[id - 1];
    if (!request || typeof request.abort !== 'function') return 0;
    request.abort();
    return 1;
});

struct FetchHttpClient::Exchange {
    FetchHttpClient* client = nullptr;  // null once its completion is settled (answered, cancelled, client gone)
    HttpRequestId id = 0;
    HttpRequest request;
    std::vector<const char*> headers;  // name, value, ..., null
    emscripten_fetch_t* fetch = nullptr;
    double startedAt = 0;
    bool starting = true;  // inside emscripten_fetch(), which may already fail
    bool endedWhileStarting = false;
    bool closing = false;
};

namespace {

using Exchange = FetchHttpClient::Exchange;

void Free(Exchange* exchange) {
    exchange->closing = true;  // closing calls onerror for a fetch that had not finished
    emscripten_fetch_close(exchange->fetch);
    delete exchange;
}

// A settled exchange ends now when its request can be aborted, else when its answer comes.
void Abandon(Exchange* exchange) {
    exchange->client = nullptr;
    if (exchange->fetch && blocks_abort_fetch_request(exchange->fetch->id)) Free(exchange);
}

HttpResponse ResponseOf(const Exchange& exchange, const emscripten_fetch_t& fetch) {
    HttpResponse response;
    const HttpRequest& request = exchange.request;
    if (fetch.status == 0 || fetch.status == 0xFFFF) {
        const double elapsed = emscripten_get_now() - exchange.startedAt;
        response.error = request.timeoutMilliseconds > 0 && elapsed >= static_cast<double>(request.timeoutMilliseconds)
                             ? "timed out after " + std::to_string(request.timeoutMilliseconds) + " milliseconds"
                             : "no answer (offline, refused, or blocked by the browser)";
        return response;
    }
    if (fetch.numBytes > request.maxAnswerBytes) {
        response.error = "an answer over " + std::to_string(request.maxAnswerBytes) + " bytes";
        return response;
    }
    response.status = fetch.status;
    if (fetch.data) response.body.assign(fetch.data, static_cast<std::size_t>(fetch.numBytes));
    return response;
}

}  // namespace

FetchHttpClient::~FetchHttpClient() {
    for (Exchange* exchange : std::exchange(_inFlight, {})) Abandon(exchange);
}

HttpRequestId FetchHttpClient::Send(HttpRequest request, HttpCompletion done) {
    const HttpRequestId id = _completions.Add(std::move(done));
    auto problem = RequestProblem(request);
    if (!problem && request.method.size() >= sizeof(emscripten_fetch_attr_t{}.requestMethod)) problem = "a malformed method";
    if (problem) {
        _completions.Answered(id, {0, {}, *problem});
        return id;
    }
    auto* exchange = new Exchange;
    exchange->client = this;
    exchange->id = id;
    exchange->request = std::move(request);
    for (const auto& [name, value] : exchange->request.headers) {
        exchange->headers.push_back(name.c_str());
        exchange->headers.push_back(value.c_str());
    }
    exchange->headers.push_back(nullptr);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    const HttpRequest& sent = exchange->request;
    std::strncpy(attributes.requestMethod, sent.method.c_str(), sizeof(attributes.requestMethod) - 1);
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;  // never IndexedDB
    attributes.userData = exchange;
    attributes.onsuccess = OnFinished;
    attributes.onerror = OnFinished;
    attributes.onprogress = OnProgress;
    attributes.timeoutMSecs = static_cast<unsigned long>(std::max(0L, sent.timeoutMilliseconds));
    attributes.requestHeaders = exchange->headers.data();
    if (sent.method != "GET") {
        attributes.requestData = sent.body.data();
        attributes.requestDataSize = sent.body.size();
    }
    exchange->startedAt = emscripten_get_now();
    _inFlight.push_back(exchange);
    exchange->fetch = emscripten_fetch(&attributes, sent.url.c_str());
    exchange->starting = false;
    if (!exchange->fetch) {
        Ended(*exchange, {0, {}, "cannot start a fetch"});
        delete exchange;
    } else if (exchange->endedWhileStarting) {
        Free(exchange);
    }
    return id;
}

// Success and error alike: an HTTP error status is an answer too.
void FetchHttpClient::OnFinished(emscripten_fetch_t* fetch) {
    auto* exchange = static_cast<Exchange*>(fetch->userData);
    if (exchange->closing) return;
    if (exchange->client) exchange->client->Ended(*exchange, ResponseOf(*exchange, *fetch));
    if (exchange->starting) {
        exchange->endedWhileStarting = true;
        return;
    }
    Free(exchange);
}

// The browser holds the whole answer before it is copied in: one that grows past the cap is
// ended as soon as it does.
void FetchHttpClient::OnProgress(emscripten_fetch_t* fetch) {
    auto* exchange = static_cast<Exchange*>(fetch->userData);
    if (!exchange->client || exchange->starting) return;
    const auto cap = static_cast<std::uint64_t>(exchange->request.maxAnswerBytes);
    if (fetch->totalBytes <= cap && fetch->dataOffset + fetch->numBytes <= cap) return;
    exchange->client->Ended(*exchange, {0, {}, "an answer over " + std::to_string(cap) + " bytes"});
    Abandon(exchange);
}

void FetchHttpClient::Cancel(HttpRequestId id) {
    if (!_completions.Forget(id)) return;
    auto found = std::find_if(_inFlight.begin(), _inFlight.end(), [id](Exchange* exchange) { return exchange->id == id; });
    if (found == _inFlight.end()) return;
    Exchange* exchange = *found;
    _inFlight.erase(found);
    Abandon(exchange);
}

void FetchHttpClient::Ended(Exchange& exchange, HttpResponse response) {
    std::erase(_inFlight, &exchange);
    exchange.client = nullptr;
    _completions.Answered(exchange.id, std::move(response));
}

}  // namespace blocks::platform

namespace blocks::platform {

std::unique_ptr<HttpClient> MakeHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace blocks::platform
