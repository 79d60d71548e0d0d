#pragma once
// Where the parameters document comes from: a file on disk, or an http(s) address.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

#include "platform/storage/RegularFile.h"

namespace blocks::platform {

// The document when ok, why not otherwise.
using FetchedText = RegularFileText;

inline constexpr size_t kMaxParametersDocumentBytes = 4 << 20;

// Lets another thread stop a fetch in flight: the fetch ends at once, as failed.
class FetchCancel {
public:
    void Cancel() {
        std::lock_guard lock(_mutex);
        _cancelled = true;
        if (_wake) _wake();
    }
    bool Cancelled() const {
        std::lock_guard lock(_mutex);
        return _cancelled;
    }
    // The fetch's side: what interrupts its wait; cleared (nullptr) before what it wakes goes away.
    void WhileWaiting(std::function<void()> wake) {
        std::lock_guard lock(_mutex);
        _wake = std::move(wake);
    }

private:
    mutable std::mutex _mutex;
    bool _cancelled = false;
    std::function<void()> _wake;
};

// Blocking; called on the fetch worker thread. Plain paths and "file:" addresses are read
// from disk (regular files only, so opening never blocks), "http://" and "https://" through
// libcurl with a time-out; `cancel` stops a download at once.
FetchedText FetchParametersDocument(const std::string& address, long timeoutMilliseconds, FetchCancel& cancel);

}  // namespace blocks::platform
