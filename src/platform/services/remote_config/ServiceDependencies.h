#pragma once
// The dependency check of the analytics / remote-configuration service: whether its client
// may be used, and callbacks for the moment it becomes usable. The local check answers one
// frame after start-up: "available", or "unavailable" when told so.
#include <functional>
#include <utility>
#include <vector>

#include "log/Log.h"

namespace blocks::platform {

class ServiceDependencies {
public:
    static constexpr int kAvailable = 0;
    static constexpr int kUnavailableOther = 7;  // also the status before the check has answered

    virtual ~ServiceDependencies() = default;
    virtual int Status() const = 0;
    // `onInitialize` runs once, on the main thread, when the check succeeds.
    virtual int Subscribe(std::function<void()> onInitialize) = 0;
    virtual void Unsubscribe(int token) = 0;
};

class LocalServiceDependencies final : public ServiceDependencies {
public:
    explicit LocalServiceDependencies(bool available = true) : _available(available) {}

    int Status() const override { return _status; }
    int Subscribe(std::function<void()> onInitialize) override {
        _subscribers.emplace_back(++_lastToken, std::move(onInitialize));
        return _lastToken;
    }
    void Unsubscribe(int token) override { std::erase_if(_subscribers, [&](auto& s) { return s.first == token; }); }

    // Once per frame; the first call answers the check.
    void Update() {
        if (_answered) return;
        _answered = true;
        if (!_available) {
            log::Error("Could not resolve all Firebase dependencies: Unavailable");
            return;
        }
        auto subscribers = std::move(_subscribers);  // each runs once
        for (auto& [token, callback] : subscribers) callback();
        _status = kAvailable;
    }

private:
    bool _available;
    bool _answered = false;
    int _status = kUnavailableOther;
    int _lastToken = 0;
    std::vector<std::pair<int, std::function<void()>>> _subscribers;
};

}  // namespace blocks::platform
