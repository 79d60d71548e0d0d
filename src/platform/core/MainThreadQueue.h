#pragma once
// Work handed to the main thread from any thread (SDK callbacks, finished downloads);
// drained at the start of each frame.
#include <functional>
#include <mutex>
#include <vector>

namespace blocks::platform {

class MainThreadQueue {
public:
    void Post(std::function<void()> work) {
        std::lock_guard lock(_mutex);
        _pending.push_back(std::move(work));
    }
    // Runs what was posted before this call; work posted meanwhile waits for the next drain.
    void Drain() {
        {
            std::lock_guard lock(_mutex);
            _running.swap(_pending);
        }
        for (auto& work : _running) work();
        _running.clear();
    }

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    std::vector<std::function<void()>> _running;
};

}  // namespace blocks::platform
