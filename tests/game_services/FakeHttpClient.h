#pragma once
// An HTTP client that sends nothing: it keeps each request for the test to look at and
// answers only when the test says, delivering like the real ones from DeliverCompleted().
#include "platform/services/http/HttpClient.h"

#include <vector>

namespace blocks::platform::testing {

class FakeHttpClient final : public HttpClient {
public:
    struct Sent {
        HttpRequestId id;
        HttpRequest request;
    };

    HttpRequestId Send(HttpRequest request, HttpCompletion done) override {
        const HttpRequestId id = _completions.Add(std::move(done));
        sent.push_back({id, std::move(request)});
        return id;
    }
    void Cancel(HttpRequestId id) override { _completions.Forget(id); }
    void DeliverCompleted() override { _completions.Deliver(); }

    // The answer to the last request sent, delivered at the next DeliverCompleted().
    void AnswerLast(HttpResponse response) { _completions.Answered(sent.back().id, std::move(response)); }

    std::vector<Sent> sent;

private:
    PendingCompletions _completions;
};

}  // namespace blocks::platform::testing
