#pragma once
// The browser's HTTP client: each request is an asynchronous emscripten fetch on the page's
// event loop. Its answer is kept until DeliverCompleted() runs the completion, as on desktop.
#include <vector>

#include "platform/services/http/HttpClient.h"

struct emscripten_fetch_t;

namespace blocks::platform {

class FetchHttpClient final : public HttpClient {
public:
    FetchHttpClient() = default;
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCompletion done) override;
    void Cancel(HttpRequestId id) override;
    void DeliverCompleted() override { _completions.Deliver(); }

    struct Exchange;

private:
    // The fetch's callbacks, on the page's event loop.
    static void OnFinished(emscripten_fetch_t* fetch);
    static void OnProgress(emscripten_fetch_t* fetch);
    void Ended(Exchange& exchange, HttpResponse response);

    PendingCompletions _completions;
    std::vector<Exchange*> _inFlight;
};

}  // namespace blocks::platform
