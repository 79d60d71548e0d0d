/*
 * Runs HTTP requests on one worker thread and hands their answers back through _completions. Send
 * prepares a Transfer on the caller's thread and puts it in _started; Cancel puts an id in
 * _cancelled; both then wake the worker, which takes the two lists over under _mutex. From there
 * the transfer belongs to the worker alone, until Finish passes its response on and frees it. A
 * request that cannot be started is answered through _completions as well, with status 0 and an
 * error text.
 */
#include "platform/services/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/services/CappedBody.h"

namespace blocks::platform {

// One request with what libcurl needs while it runs. curl holds pointers to the body, capped and
// errorText, so a Transfer must stay at one address; it is therefore passed around by unique_ptr.
struct CurlHttpClient::Transfer {
    Transfer(HttpRequestId requestId, HttpRequest sent) : id(requestId), request(std::move(sent)) {}

    HttpRequestId id;
    HttpRequest request;
    HttpResponse response;
    // Built from response and request, so it must stay declared after them.
    CappedBody capped{response.body, request.maxAnswerBytes};
    std::unique_ptr<CURL, void (*)(CURL*)> easy{curl_easy_init(), curl_easy_cleanup};
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers{nullptr, curl_slist_free_all};
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// Takes auto because Transfer is a private type of the client, which a free function cannot name.
bool Prepare(auto& transfer) {
    CURL* curl = transfer.easy.get();
    if (!curl) return false;
    const HttpRequest& request = transfer.request;
    for (const auto& [name, value] : request.headers) {
        curl_slist* more = curl_slist_append(transfer.headers.get(), (name + ": " + value).c_str());
        if (!more) return false;
        // The new list contains the old one, so ownership is released first; a plain reset would
        // free the nodes just extended. If appending fails, the old list is still owned and gets
        // freed with the transfer.
        transfer.headers.release();
        transfer.headers.reset(more);
    }
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Redirects may not lead anywhere but http(s); certificates are always verified.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With no redirects allowed the option stays unset, and libcurl does not follow them by
    // default.
    if (request.maxRedirects > 0) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
    }
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method != "GET") {
        // curl does not copy these bytes; they stay alive in the transfer's request. The explicit
        // size sends a body with zero bytes in it whole.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, transfer.headers.get());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMilliseconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.timeoutMilliseconds);
    // Keeps libcurl from using signals for time-outs, which does not work reliably in a program
    // with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectCapped);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer.capped);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer.errorText);
    return true;
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // The flag is set before the wake-up, so the worker sees it on leaving its wait. After the
    // join no other thread touches _started, so it is cleared without the lock, and the multi
    // handle goes last.
    _stopping = true;
    if (_multi) curl_multi_wakeup(Multi(_multi));
    if (_worker.joinable()) _worker.join();
    _started.clear();
    if (_multi) curl_multi_cleanup(Multi(_multi));
}

HttpRequestId CurlHttpClient::Send(HttpRequest request, HttpCompletion done) {
    // Registered before any check, so that each failure below has an id to answer.
    const HttpRequestId id = _completions.Add(std::move(done));
    if (auto problem = RequestProblem(request)) {
        _completions.Answered(id, {0, {}, *problem});
        return id;
    }
    auto transfer = std::make_unique<Transfer>(id, std::move(request));
    if (!_multi || !Prepare(*transfer)) {
        _completions.Answered(id, {0, {}, "cannot start an HTTP client"});
        return id;
    }
    {
        std::lock_guard lock(_mutex);
        _started.push_back(std::move(transfer));
    }
    // The thread starts with the first request that can run. _worker is not guarded by the mutex,
    // so Send must not run on two threads at once.
    if (!_worker.joinable()) _worker = std::thread([this] { Work(); });
    curl_multi_wakeup(Multi(_multi));
    return id;
}

void CurlHttpClient::Cancel(HttpRequestId id) {
    if (!_completions.Forget(id)) return;
    {
        std::lock_guard lock(_mutex);
        _cancelled.push_back(id);
    }
    if (_multi) curl_multi_wakeup(Multi(_multi));
}

void CurlHttpClient::Work() {
    std::vector<std::unique_ptr<Transfer>> running;
    while (!_stopping) {
        TakeNewWork(running);
        int active = 0;
        curl_multi_perform(Multi(_multi), &active);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &queued)) {
            // The handle and result are passed by value: Finish removes the handle, after which
            // curl's message may no longer be read.
            if (message->msg == CURLMSG_DONE) Finish(running, message->easy_handle, message->data.result);
        }
        // Sleeps until a socket is ready, curl's own time-out, or a wake-up (new work, the end).
        curl_multi_poll(Multi(_multi), nullptr, 0, 1000, nullptr);
    }
    // Requests still running at the end are dropped without an answer. They must leave the multi
    // handle before their easy handles are freed on return.
    for (auto& transfer : running) curl_multi_remove_handle(Multi(_multi), transfer->easy.get());
}

void CurlHttpClient::TakeNewWork(std::vector<std::unique_ptr<Transfer>>& running) {
    std::vector<std::unique_ptr<Transfer>> started;
    std::vector<HttpRequestId> cancelled;
    {
        // Held just for the swaps, so Send and Cancel do not wait for curl.
        std::lock_guard lock(_mutex);
        started.swap(_started);
        cancelled.swap(_cancelled);
    }
    for (auto& transfer : started) {
        if (curl_multi_add_handle(Multi(_multi), transfer->easy.get()) != CURLM_OK) {
            _completions.Answered(transfer->id, {0, {}, "cannot start an HTTP client"});
            continue;
        }
        running.push_back(std::move(transfer));
    }
    // Runs after the new transfers were added, so a request sent and cancelled between two rounds
    // is found here too.
    std::erase_if(running, [&](const std::unique_ptr<Transfer>& transfer) {
        if (std::find(cancelled.begin(), cancelled.end(), transfer->id) == cancelled.end()) return false;
        curl_multi_remove_handle(Multi(_multi), transfer->easy.get());
        return true;
    });
}

void CurlHttpClient::Finish(std::vector<std::unique_ptr<Transfer>>& running, void* easy, int result) {
    auto found = std::find_if(running.begin(), running.end(),
                              [easy](const std::unique_ptr<Transfer>& transfer) { return transfer->easy.get() == easy; });
    if (found == running.end()) return;
    Transfer& transfer = **found;
    curl_multi_remove_handle(Multi(_multi), transfer.easy.get());
    HttpResponse& response = transfer.response;
    // CURLE_OK means an HTTP answer arrived, whatever its status: a 404 is delivered as status 404
    // with its body. Otherwise a partly received body is dropped and the status is 0.
    if (result == CURLE_OK) {
        curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.status = 0;
        response.body.clear();
        response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(static_cast<CURLcode>(result));
    }
    _completions.Answered(transfer.id, std::move(response));
    // Destroys the transfer and its easy handle, so the response is moved out and the handle taken
    // off the multi handle before this.
    running.erase(found);
}

}  // namespace blocks::platform

namespace blocks::platform {

std::unique_ptr<HttpClient> MakeHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace blocks::platform
