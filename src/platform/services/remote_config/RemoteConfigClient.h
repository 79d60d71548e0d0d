#pragma once
// The remote-configuration service as the game uses it: defaults, fetch, activation and
// string reads. Every call is made on the main thread; fetch completions are delivered
// there too, from DeliverCompleted().
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace blocks::platform {

enum class FetchStatus { Success, Failure, Pending };

class RemoteConfigClient {
public:
    virtual ~RemoteConfigClient() = default;

    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
    // Starts a fetch; `onComplete` runs on the main thread once it has finished.
    virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void()> onComplete) = 0;
    virtual FetchStatus LastFetchStatus() const = 0;
    virtual std::string LastFailureReason() const = 0;
    // Makes the fetched values the active ones (and keeps them for the next start).
    virtual bool Activate() = 0;
    // The active value of a parameter, else its default, else the empty string.
    virtual std::string GetString(const std::string& name) const = 0;
    // Main thread, once per frame: runs the completions of finished fetches.
    virtual void DeliverCompleted() = 0;
};

// No service configured: every parameter reads empty and every fetch fails.
class NullRemoteConfigClient final : public RemoteConfigClient {
public:
    void SetDefaults(std::map<std::string, std::string> defaults) override { _defaults = std::move(defaults); }
    void Fetch(std::chrono::seconds, std::function<void()> onComplete) override { _pending = std::move(onComplete); }
    FetchStatus LastFetchStatus() const override { return _fetched ? FetchStatus::Failure : FetchStatus::Pending; }
    std::string LastFailureReason() const override { return "no remote configuration address"; }
    bool Activate() override { return false; }
    std::string GetString(const std::string& name) const override {
        auto found = _defaults.find(name);
        return found == _defaults.end() ? std::string() : found->second;
    }
    void DeliverCompleted() override {
        if (!_pending) return;
        _fetched = true;
        std::exchange(_pending, nullptr)();
    }

private:
    std::map<std::string, std::string> _defaults;
    std::function<void()> _pending;
    bool _fetched = false;
};

}  // namespace blocks::platform
