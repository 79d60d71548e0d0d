/*
 * Checks and escapes what goes into an HTTP request, and pairs each answer with the completion
 * that waits for it. Add files a completion under a new id, Answered queues an answer under the
 * lock, and Deliver later matches the two by id. Forgetting an id removes just the completion, so
 * its queued answer finds nobody and is dropped.
 */
#include "platform/services/http/HttpClient.h"

namespace blocks::platform {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// An HTTP token (a method, a header name): visible ASCII without separators.
bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text) {
        if (c <= ' ' || c >= 127 || std::string_view("\"(),/:;<=>?@[\\]{}").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    }
    return true;
}

// A header value or an address: nothing that could end the line it stands on.
bool StaysOnItsLine(std::string_view text) {
    // Read as unsigned, bytes of 128 and up pass, so UTF-8 text is accepted; a tab (9) is refused
    // with the other control characters.
    for (unsigned char c : text) {
        if (c < ' ' || c == 127) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> RequestProblem(const HttpRequest& request) {
    if (!StartsWith(request.url, "http://") && !StartsWith(request.url, "https://"))
        return "not an http(s) address: " + request.url.substr(0, 200);
    // A space is legal in a header value but would split the request line, so the address is
    // checked for it separately.
    if (!StaysOnItsLine(request.url) || request.url.find(' ') != std::string::npos) return "a malformed address";
    if (!IsToken(request.method)) return "a malformed method";
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name) || !StaysOnItsLine(value)) return "a malformed header";
    }
    return std::nullopt;
}

std::string UrlEscaped(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            // The high half of the byte comes first: a space is 0x20, giving digits 2 and 0, so "a
            // b" becomes "a%20b".
            escaped += '%';
            escaped += kDigits[c >> 4];
            escaped += kDigits[c & 15];
        }
    }
    return escaped;
}

HttpRequestId PendingCompletions::Add(HttpCompletion done) {
    // Ids start at 1 and are not reused, so a late answer cannot reach another request's
    // completion.
    const HttpRequestId id = ++_lastId;
    _waiting.emplace(id, std::move(done));
    return id;
}

bool PendingCompletions::Forget(HttpRequestId id) { return _waiting.erase(id) > 0; }

void PendingCompletions::Answered(HttpRequestId id, HttpResponse response) {
    std::lock_guard lock(_mutex);
    _answered.push_back({id, std::move(response)});
}

void PendingCompletions::Deliver() {
    {
        // The lock covers just the swap. Completions run without it, so one that leads to Answered
        // does not deadlock; that answer waits for the next Deliver.
        std::lock_guard lock(_mutex);
        _delivering.swap(_answered);
    }
    // A completion may send or cancel requests: it touches `_waiting`, never this batch.
    for (auto& answer : _delivering) {
        auto waiting = _waiting.find(answer.id);
        if (waiting == _waiting.end()) continue;  // cancelled
        // Moved out and erased before the call, because the completion may add requests and rehash
        // the map, which would invalidate the iterator.
        HttpCompletion done = std::move(waiting->second);
        _waiting.erase(waiting);
        if (done) done(std::move(answer.response));
    }
    _delivering.clear();
}

}  // namespace blocks::platform
