/*
 * Decides whether a request's Origin is on the allowed list and writes the CORS headers that
 * follow from it. Preflight answers the browser's question before the real request, and Allow
 * marks the answer to the real one; both rest on AllowedOrigin, so they agree on who is let in.
 * Problem checks a configured value's form.
 */
#include "server/CrossOrigin.h"

#include <algorithm>
#include <cctype>

namespace blocks::server {

namespace {

constexpr const char* kMethods = "GET, HEAD, POST, PUT";
constexpr const char* kHeaders = "Authorization, Content-Type";
constexpr const char* kPreflightSeconds = "600";

}  // namespace

// Returns the request's own Origin header, or null when there is none or it is not allowed. The
// pointer refers into the request, so it must not outlive it. The match is exact text, port and
// letter case included.
const std::string* CrossOrigin::AllowedOrigin(const HttpRequest& request) const {
    const std::string* origin = request.Header("origin");
    if (!origin || _allowed.empty()) return nullptr;
    bool any = std::find(_allowed.begin(), _allowed.end(), "*") != _allowed.end();
    return any || std::find(_allowed.begin(), _allowed.end(), *origin) != _allowed.end() ? origin : nullptr;
}

std::optional<HttpResponse> CrossOrigin::Preflight(const HttpRequest& request) const {
    // A plain OPTIONS request without this header is no preflight and is left to the routes.
    if (request.method != "OPTIONS" || !request.Header("access-control-request-method")) return std::nullopt;
    const std::string* origin = AllowedOrigin(request);
    if (!origin) return std::nullopt;
    HttpResponse response;
    response.status = 204;
    // A 204 carries no body, so it names no content type.
    response.contentType.clear();
    response.headers = {{"Access-Control-Allow-Origin", *origin},
                        {"Access-Control-Allow-Methods", kMethods},
                        {"Access-Control-Allow-Headers", kHeaders},
                        {"Access-Control-Max-Age", kPreflightSeconds},
                        {"Vary", "Origin"}};
    return response;
}

// An origin that is not allowed leaves the response untouched, and the browser then keeps it from
// the page. The headers are appended, so call this once per response.
void CrossOrigin::Allow(const HttpRequest& request, HttpResponse& response) const {
    const std::string* origin = AllowedOrigin(request);
    if (!origin) return;
    response.headers.emplace_back("Access-Control-Allow-Origin", *origin);
    // A page reads only the plain headers of an answer unless told; a 429 says when to retry.
    response.headers.emplace_back("Access-Control-Expose-Headers", "Retry-After");
    // The answer names the caller's origin, so a cache must keep answers to different origins
    // apart.
    response.headers.emplace_back("Vary", "Origin");
}

// scheme://host[:port], nothing after: what a browser sends as a page's Origin.
std::string CrossOrigin::Problem(const std::string& origin) {
    if (origin == "*") return {};
    auto scheme = origin.find("://");
    if (scheme == std::string::npos || (origin.substr(0, scheme) != "http" && origin.substr(0, scheme) != "https")) {
        return "not an http(s) origin: " + origin;
    }
    std::string rest = origin.substr(scheme + 3);
    bool plain = !rest.empty() && std::all_of(rest.begin(), rest.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
    return plain ? std::string() : "an origin is scheme://host[:port] with nothing after: " + origin;
}

}  // namespace blocks::server
