#pragma once
// Asynchronous HTTP for the game's services (the score service, the remote configuration).
// A request is started on the main thread and its completion runs later on the main thread,
// from DeliverCompleted(), never inside Send(): on desktop the exchange runs on the client's
// own thread with libcurl, in the browser on its event loop with fetch. Whatever goes wrong
// (no answer, a time-out, an answer over the size cap) completes the request with status 0.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace blocks::platform {

struct HttpRequest {
    std::string method = "GET";
    std::string url;  // http:// or https:// only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // sent with every method but GET
    long timeoutMilliseconds = 5000;  // for the whole exchange, connecting included
    std::size_t maxAnswerBytes = 256 * 1024;  // a longer answer is no answer
    int maxRedirects = 0;  // desktop; a browser follows redirects on its own
};

struct HttpResponse {
    long status = 0;  // 0: no answer; then `error` says why
    std::string body;
    std::string error;
};

using HttpRequestId = std::uint64_t;
using HttpCompletion = std::function<void(HttpResponse)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;  // requests in flight end; their completions never run

    // Starts a request; `done` runs once, from a later DeliverCompleted().
    virtual HttpRequestId Send(HttpRequest request, HttpCompletion done) = 0;
    // Ends a request in flight: its completion never runs. Ids already answered are ignored.
    virtual void Cancel(HttpRequestId id) = 0;
    // Main thread, once per frame: runs the completions of answered requests.
    virtual void DeliverCompleted() = 0;
};

// This platform's client: libcurl on its own thread on desktop, fetch in the browser.
std::unique_ptr<HttpClient> MakeHttpClient();

// Why a request cannot be sent as it stands (not an http(s) address, a method or header that
// would break the request line or add headers of its own), or nothing.
std::optional<std::string> RequestProblem(const HttpRequest& request);

// `text` as one path segment or query value: everything but letters, digits and "-._~" as %XX.
std::string UrlEscaped(std::string_view text);

// The completions of requests in flight by id, and the answers that came for them. Answers
// may come from any thread; completions run on the main thread, each at most once.
class PendingCompletions {
public:
    HttpRequestId Add(HttpCompletion done);
    // Whether `id` was still waiting; its completion will not run.
    bool Forget(HttpRequestId id);
    void Answered(HttpRequestId id, HttpResponse response);
    // Runs the completions of answers that came before this call.
    void Deliver();

private:
    struct Answer {
        HttpRequestId id;
        HttpResponse response;
    };
    std::unordered_map<HttpRequestId, HttpCompletion> _waiting;  // main thread
    HttpRequestId _lastId = 0;
    std::mutex _mutex;
    std::vector<Answer> _answered;  // guarded by _mutex
    std::vector<Answer> _delivering;
};

}  // namespace blocks::platform
