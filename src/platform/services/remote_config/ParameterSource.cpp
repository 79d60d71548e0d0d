#include "platform/services/remote_config/ParameterSource.h"

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace blocks::platform {

namespace {

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

FetchedText ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {false, {}, "cannot open " + path};
    std::string text;
    text.resize(kMaxParametersDocumentBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > kMaxParametersDocumentBytes) return {false, {}, path + " is over the size cap"};
    return {true, std::move(text), {}};
}

size_t CollectCapped(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::string*>(target);
    size_t bytes = size * count;
    if (body->size() + bytes > kMaxParametersDocumentBytes) return 0;  // aborts the transfer
    body->append(data, bytes);
    return bytes;
}

FetchedText Download(const std::string& url, long timeoutMilliseconds) {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {false, {}, "cannot start an HTTP client"};
    std::string body;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // Redirects may not lead anywhere but http(s); certificates are always verified.
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeoutMilliseconds);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, timeoutMilliseconds);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, CollectCapped);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        return {false, {}, url + ": " + (errorText[0] ? errorText : curl_easy_strerror(result))};
    }
    return {true, std::move(body), {}};
}

}  // namespace

FetchedText FetchParametersDocument(const std::string& address, long timeoutMilliseconds) {
    if (StartsWith(address, "http://") || StartsWith(address, "https://")) return Download(address, timeoutMilliseconds);
    if (StartsWith(address, "file://")) return ReadFile(address.substr(7));
    if (StartsWith(address, "file:")) return ReadFile(address.substr(5));
    if (address.find("://") != std::string::npos) return {false, {}, "unsupported address " + address};
    return ReadFile(address);
}

}  // namespace blocks::platform
