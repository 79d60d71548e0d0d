#pragma once
// The desktop's HTTP client: one thread drives every request in flight on a libcurl multi
// handle, so a slow service holds up nothing else and a cancel or the client's end interrupts
// its wait at once.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/http/HttpClient.h"

namespace blocks::platform {

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCompletion done) override;
    void Cancel(HttpRequestId id) override;
    void DeliverCompleted() override { _completions.Deliver(); }

private:
    struct Transfer;
    void Work();
    void TakeNewWork(std::vector<std::unique_ptr<Transfer>>& running);
    void Finish(std::vector<std::unique_ptr<Transfer>>& running, void* easy, int result);

    PendingCompletions _completions;
    void* _multi = nullptr;  // CURLM*, kept out of this header

    std::mutex _mutex;
    std::vector<std::unique_ptr<Transfer>> _started;  // guarded by _mutex
    std::vector<HttpRequestId> _cancelled;  // guarded by _mutex
    std::atomic<bool> _stopping{false};
    std::thread _worker;
};

}  // namespace blocks::platform
