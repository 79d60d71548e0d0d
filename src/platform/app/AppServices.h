#pragma once
// What the game asks of the application: its version, opening an address with the system's
// handler, quitting, the target frame rate, and hearing about going to and returning from
// the background.
#include <functional>
#include <string>
#include <vector>

namespace blocks::platform {

class Engine;

class AppServices {
public:
    using PauseListener = std::function<void(bool paused)>;
    using AddressOpener = std::function<bool(const std::string& address)>;

    AppServices(Engine& engine, std::string version) : _engine(engine), _version(std::move(version)) {}

    const std::string& Version() const { return _version; }

    // Only web and store addresses are handed on; anything else is refused with a log line.
    bool OpenAddress(const std::string& address);
    // Who opens addresses; without one (headless) an address is only logged.
    void SetAddressOpener(AddressOpener opener) { _opener = std::move(opener); }
    const std::vector<std::string>& OpenedAddresses() const { return _opened; }

    void Quit();
    void SetTargetFrameRate(int rate);

    // Returns an id for RemovePauseListener.
    int AddPauseListener(PauseListener listener);
    void RemovePauseListener(int id);
    // Called by the main loop: true when going to the background, false when coming back.
    void NotifyPause(bool paused);
    bool IsPaused() const { return _paused; }

private:
    struct Listener {
        int id;
        PauseListener call;
    };
    Engine& _engine;
    std::string _version;
    AddressOpener _opener;
    std::vector<std::string> _opened;
    std::vector<Listener> _listeners;
    int _nextId = 1;
    bool _paused = false;
};

// Whether an address may be opened: http, https or the store's market scheme, no spaces or
// control characters.
bool IsOpenableAddress(const std::string& address);

}  // namespace blocks::platform
