#pragma once
// A notification that handlers add themselves to. Raising walks a snapshot, so a handler may
// add or remove handlers; errors inside handlers reach whoever raised it.
#include <functional>
#include <utility>
#include <vector>

namespace blocks::base {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler handler) {
        _handlers.push_back({_nextId, std::move(handler)});
        return _nextId++;
    }
    void Remove(int id) { std::erase_if(_handlers, [id](const Entry& entry) { return entry.id == id; }); }
    void Clear() { _handlers.clear(); }
    bool Empty() const { return _handlers.empty(); }

    void Raise(Args... args) const {
        if (_handlers.empty()) return;
        auto snapshot = _handlers;
        for (auto& entry : snapshot) entry.call(args...);
    }

private:
    struct Entry {
        int id;
        Handler call;
    };
    std::vector<Entry> _handlers;
    int _nextId = 1;
};

}  // namespace blocks::base
