#pragma once
// Where the parameters document comes from: a file on disk, or an http(s) address.
#include <cstddef>
#include <string>

#include "platform/services/http/HttpClient.h"
#include "platform/storage/RegularFile.h"

namespace blocks::platform {

// The document when ok, why not otherwise.
using FetchedText = RegularFileText;

inline constexpr size_t kMaxParametersDocumentBytes = 4 << 20;

// Whether the document is downloaded ("http://", "https://") rather than read from disk.
bool IsDownloadAddress(const std::string& address);

// Plain paths and "file:" addresses, read from disk: regular files only, so opening never
// blocks. Anything else is refused.
FetchedText ReadParametersFile(const std::string& address);

// The download of the document, and what its answer says.
HttpRequest ParametersRequest(const std::string& url, long timeoutMilliseconds);
FetchedText ParametersFromAnswer(const std::string& url, HttpResponse response);

}  // namespace blocks::platform
