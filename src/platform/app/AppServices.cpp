/*
 * Holds what the game asks for until the main loop acts on it. Window settings are stored and
 * raise a revision the loop compares each frame; quitting and the frame rate go straight to the
 * engine, and pause changes go out to listeners.
 */
#include "platform/app/AppServices.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "log/Log.h"
#include "platform/app/Engine.h"
#include "platform/app/WindowGeometry.h"

namespace blocks::platform {

bool IsOpenableAddress(const std::string& address) {
    static constexpr std::array<std::string_view, 3> kSchemes{"https://", "http://", "market://"};
    bool knownScheme = std::any_of(kSchemes.begin(), kSchemes.end(), [&](std::string_view scheme) {
        return address.size() > scheme.size() && address.compare(0, scheme.size(), scheme) == 0;
    });
    bool clean = std::none_of(address.begin(), address.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative and count as control characters.
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
    });
    return knownScheme && clean;
}

AppServices::AppServices(Engine& engine, std::string version) : _engine(engine), _version(std::move(version)) {}

AppServices::~AppServices() = default;

void AppServices::SetBackgroundColor(Color color) {
    _background = color;
    ++_lookRevision;
}

void AppServices::SetWindowIcon(IconArt art) {
    _icon = std::move(art);
    ++_lookRevision;
}

void AppServices::KeepWindowGeometryIn(std::shared_ptr<SqliteDatabase> database) {
    // A null database drops the store, and the geometry is then neither loaded nor saved.
    _geometry = database ? std::make_unique<WindowGeometryStore>(std::move(database)) : nullptr;
    ++_lookRevision;
}

bool AppServices::OpenAddress(const std::string& address) {
    if (!IsOpenableAddress(address)) {
        log::Warn("Address refused: {}", address);
        return false;
    }
    // Recorded before the attempt, so the list includes addresses the opener then fails on.
    _opened.push_back(address);
    if (!_opener) {
        log::Info("Open address: {}", address);
        return true;
    }
    return _opener(address);
}

void AppServices::Quit() { _engine.RequestQuit(); }

void AppServices::SetTargetFrameRate(int rate) { _engine.SetTargetFrameRate(rate); }

int AppServices::AddPauseListener(PauseListener listener) { return AddPauseListener(std::move(listener), nullptr); }

int AppServices::AddPauseListener(PauseListener listener, std::shared_ptr<const bool> ownerAlive) {
    _listeners.push_back({_nextId, std::move(listener), std::move(ownerAlive)});
    // Ids count up from 1 and aren't reused after removal.
    return _nextId++;
}

void AppServices::RemovePauseListener(int id) {
    std::erase_if(_listeners, [id](const Listener& listener) { return listener.id == id; });
}

void AppServices::NotifyPause(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    std::erase_if(_listeners, [](const Listener& listener) { return listener.ownerAlive && !*listener.ownerAlive; });
    auto listeners = _listeners;  // a listener may remove itself
    for (auto& listener : listeners) {
        // Checked again because an earlier listener in this round may have destroyed this one's
        // owner.
        if (!listener.ownerAlive || *listener.ownerAlive) listener.call(paused);
    }
}

}  // namespace blocks::platform
