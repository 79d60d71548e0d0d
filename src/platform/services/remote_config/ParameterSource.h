#pragma once
// Where the parameters document comes from: a file on disk, or an http(s) address.
#include <cstddef>
#include <string>

namespace blocks::platform {

struct FetchedText {
    bool ok = false;
    std::string text;   // the document when ok
    std::string error;  // why not otherwise
};

inline constexpr size_t kMaxParametersDocumentBytes = 4 << 20;

// Blocking; called on the fetch worker thread. Plain paths and "file:" addresses are read
// from disk, "http://" and "https://" through libcurl with a time-out.
FetchedText FetchParametersDocument(const std::string& address, long timeoutMilliseconds);

}  // namespace blocks::platform
