/*
 * Sorts the address of the parameters document into a download or a disk read and brings both to
 * the same FetchedText. Nothing is sent here: ParametersRequest only describes the download, and
 * ParametersFromAnswer judges the finished response. Both routes carry the same size limit.
 */
#include "platform/services/remote_config/ParameterSource.h"

namespace blocks::platform {

namespace {

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

FetchedText ReadFile(const std::string& path) { return ReadRegularFile(path, kMaxParametersDocumentBytes); }

}  // namespace

bool IsDownloadAddress(const std::string& address) {
    return StartsWith(address, "http://") || StartsWith(address, "https://");
}

FetchedText ReadParametersFile(const std::string& address) {
    if (StartsWith(address, "file://")) return ReadFile(address.substr(7));
    if (StartsWith(address, "file:")) return ReadFile(address.substr(5));
    // Also refuses http(s) addresses, so callers ask IsDownloadAddress first.
    if (address.find("://") != std::string::npos) return {false, {}, "unsupported address " + address};
    return ReadFile(address);
}

HttpRequest ParametersRequest(const std::string& url, long timeoutMilliseconds) {
    HttpRequest request;
    request.url = url;
    request.timeoutMilliseconds = timeoutMilliseconds;
    request.maxAnswerBytes = kMaxParametersDocumentBytes;
    request.maxRedirects = 3;
    return request;
}

FetchedText ParametersFromAnswer(const std::string& url, HttpResponse response) {
    // Status 0 means no HTTP answer arrived, so the reason comes from the response's error text.
    if (response.status == 0) return {false, {}, url + ": " + response.error};
    if (response.status >= 400) {
        return {false, {}, url + ": The requested URL returned error: " + std::to_string(response.status)};
    }
    return {true, std::move(response.body), {}};
}

}  // namespace blocks::platform
