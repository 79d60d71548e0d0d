#pragma once
// One HTTP/1.1 request as the routes see it, and the answer they give.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace blocks::server {

struct HttpRequest {
    std::string method;
    std::string path;  // percent-decoded, without the query
    std::vector<std::pair<std::string, std::string>> query;    // decoded, in order
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;
    std::string clientAddress;

    // The first value given, or nullptr.
    const std::string* Param(std::string_view name) const { return Find(query, name); }
    const std::string* Header(std::string_view lowerCaseName) const { return Find(headers, lowerCaseName); }

private:
    static const std::string* Find(const std::vector<std::pair<std::string, std::string>>& list, std::string_view name) {
        for (const auto& [key, value] : list)
            if (key == name) return &value;
        return nullptr;
    }
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int retryAfterSeconds = 0;  // sent as Retry-After when above 0
    std::vector<std::pair<std::string, std::string>> headers;  // further headers, sent as given
};

}  // namespace blocks::server
