#pragma once
// A notification with listeners (button clicks, value changes, window events). Listeners added
// while it is being raised hear the next one; removed ones stop at once.
#include <functional>
#include <utility>
#include <vector>

namespace blocks::platform {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Listener listener) {
        _listeners.push_back({_nextId, std::move(listener)});
        return _nextId++;
    }
    void Remove(int id) {
        for (auto& entry : _listeners) {
            if (entry.id == id) entry.id = 0;
        }
    }
    void Clear() {
        for (auto& entry : _listeners) entry.id = 0;
    }
    void Invoke(Args... args) {
        ++_raising;
        std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_listeners[i].id == 0) continue;
            auto call = _listeners[i].call;  // the vector may grow while it runs
            call(args...);
        }
        if (--_raising == 0) std::erase_if(_listeners, [](const Entry& entry) { return entry.id == 0; });
    }
    std::size_t Count() const {
        std::size_t live = 0;
        for (auto& entry : _listeners) live += entry.id != 0;
        return live;
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
    int _raising = 0;
};

}  // namespace blocks::platform
