#pragma once
// What the game asks of the application: its version, opening an address with the system's
// handler, quitting, the target frame rate, and hearing about going to and returning from
// the background; and how the desktop window looks: its icon, the colour around the layout
// and where its size and position are kept between runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/WindowIcon.h"
#include "platform/core/Math.h"

namespace blocks::platform {

class Engine;
class SqliteDatabase;
class WindowGeometryStore;

class AppServices {
public:
    using PauseListener = std::function<void(bool paused)>;
    using AddressOpener = std::function<bool(const std::string& address)>;

    AppServices(Engine& engine, std::string version);
    ~AppServices();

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
    // A listener that lasts as long as its owner (an engine object's AliveFlag): it is dropped
    // once the owner is gone, so the owner never has to reach these services while dying.
    int AddPauseListener(PauseListener listener, std::shared_ptr<const bool> ownerAlive);
    void RemovePauseListener(int id);
    // Called by the main loop: true when going to the background, false when coming back.
    void NotifyPause(bool paused);
    bool IsPaused() const { return _paused; }

    // The window follows these from the next frame; each change raises the revision.
    void SetBackgroundColor(Color color);
    const Color& BackgroundColor() const { return _background; }
    void SetWindowIcon(IconArt art);
    const IconArt& WindowIcon() const { return _icon; }
    // The window's size and position are read from and written to this database.
    void KeepWindowGeometryIn(std::shared_ptr<SqliteDatabase> database);
    WindowGeometryStore* GeometryStore() const { return _geometry.get(); }
    int WindowLookRevision() const { return _lookRevision; }

private:
    struct Listener {
        int id;
        PauseListener call;
        std::shared_ptr<const bool> ownerAlive;  // none: until removed
    };
    Engine& _engine;
    std::string _version;
    AddressOpener _opener;
    std::vector<std::string> _opened;
    std::vector<Listener> _listeners;
    int _nextId = 1;
    bool _paused = false;
    Color _background = Color::Hex(0xF6F1E7);
    IconArt _icon;
    std::unique_ptr<WindowGeometryStore> _geometry;
    int _lookRevision = 0;
};

// Whether an address may be opened: http, https or the store's market scheme, no spaces or
// control characters.
bool IsOpenableAddress(const std::string& address);

}  // namespace blocks::platform
