#pragma once
// Which web pages may call the service from the browser (CORS). The game in a browser is
// served from its own origin and calls the service from there; the browser lets it read the
// answers only when the service names that origin. Tokens travel in a header, never in
// cookies, so no credentials are allowed.
#include <optional>
#include <string>
#include <vector>

#include "server/HttpMessage.h"

namespace blocks::server {

class CrossOrigin {
public:
    // Origins as a page sends them ("https://game.example"), or "*" for any; empty: none.
    explicit CrossOrigin(std::vector<std::string> allowed) : _allowed(std::move(allowed)) {}

    // The answer to a browser's preflight of a request from an allowed origin; nullopt for
    // anything else, which the routes answer as usual.
    std::optional<HttpResponse> Preflight(const HttpRequest& request) const;
    // Lets an allowed origin's page read `response`.
    void Allow(const HttpRequest& request, HttpResponse& response) const;

    // Why an --allow-origin value cannot be an origin; empty when it can.
    static std::string Problem(const std::string& origin);

private:
    const std::string* AllowedOrigin(const HttpRequest& request) const;

    std::vector<std::string> _allowed;
};

}  // namespace blocks::server
