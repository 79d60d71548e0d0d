/*
 * Reads a parameters document from a web address or a local file, chosen by the address prefix,
 * and reports failures as text. Downloads go through libcurl's multi interface, so that another
 * thread can end the wait through the FetchCancel. Both ways limit the document to
 * kMaxParametersDocumentBytes.
 */
#include "platform/services/remote_config/ParameterSource.h"

#include "platform/services/CappedBody.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace blocks::platform {

namespace {

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

FetchedText ReadFile(const std::string& path) { return ReadRegularFile(path, kMaxParametersDocumentBytes); }

using EasyHandle = std::unique_ptr<CURL, void (*)(CURL*)>;

// Runs the transfer on a multi handle, so a cancel can interrupt its wait at once.
CURLcode PerformCancellable(CURL* easy, FetchCancel& cancel) {
    std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) return CURLE_FAILED_INIT;
    // curl_multi_wakeup may be called from another thread. A cancel that came before this
    // registration is caught by the loop condition.
    cancel.WhileWaiting([handle = multi.get()] { curl_multi_wakeup(handle); });
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; running && !cancel.Cancelled();) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int pending = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &pending)) {
            // Only one transfer is attached, so its final message decides the result.
            if (message->msg == CURLMSG_DONE) result = message->data.result;
        }
        // Sleeps until there is network activity, a wakeup or one second has passed.
        if (running) curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    // The wakeup is withdrawn before the multi handle is destroyed; a later cancel would otherwise
    // use a dead handle.
    cancel.WhileWaiting(nullptr);
    curl_multi_remove_handle(multi.get(), easy);
    return cancel.Cancelled() ? CURLE_ABORTED_BY_CALLBACK : result;
}

FetchedText Download(const std::string& url, long timeoutMilliseconds, FetchCancel& cancel) {
    // libcurl's global setup is done once per process, by the first download.
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    EasyHandle curl(curl_easy_init(), curl_easy_cleanup);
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
    // Timeouts must not use signals, because the download runs on a worker thread.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // HTTP status codes from 400 up count as failures, so an error page is not taken for a
    // document.
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, CollectCapped);
    CappedBody capped{body, kMaxParametersDocumentBytes};
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &capped);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    CURLcode result = PerformCancellable(curl.get(), cancel);
    // Cancellation is tested first, so it is reported as such and not as a transfer error.
    if (cancel.Cancelled()) return {false, {}, url + ": cancelled"};
    if (result != CURLE_OK) {
        // libcurl's detailed message is preferred; the general text for the code fills in when the
        // buffer stayed empty.
        return {false, {}, url + ": " + (errorText[0] ? errorText : curl_easy_strerror(result))};
    }
    return {true, std::move(body), {}};
}

}  // namespace

FetchedText FetchParametersDocument(const std::string& address, long timeoutMilliseconds, FetchCancel& cancel) {
    if (StartsWith(address, "http://") || StartsWith(address, "https://")) {
        return Download(address, timeoutMilliseconds, cancel);
    }
    // The longer prefix is tested first, because file: matches it too. "file:" before a.json reads
    // a.json relative to the working directory. Other schemes are refused, and text without "://"
    // is taken as a path.
    if (StartsWith(address, "file://")) return ReadFile(address.substr(7));
    if (StartsWith(address, "file:")) return ReadFile(address.substr(5));
    if (address.find("://") != std::string::npos) return {false, {}, "unsupported address " + address};
    return ReadFile(address);
}

}  // namespace blocks::platform
