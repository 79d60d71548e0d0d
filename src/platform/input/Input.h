#pragma once
// Keyboard state polled by the game (the Escape key is the phone's back key) and the pointer
// events the event system routes. Positions are screen points in layout units: origin at the
// top-left of the 540 x 960 layout, y growing downwards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace blocks::platform {

enum class Key { Back, Enter, Backspace, Delete, Left, Right, Up, Down, Home, End, Tab, Space, Count };

class KeyState {
public:
    bool IsDown(Key key) const { return _down[Index(key)]; }
    // Went down during the current frame.
    bool WasPressed(Key key) const { return _pressed[Index(key)]; }
    // How many times the key went down since the start: a press released within the same
    // frame still counts, though IsDown never saw it.
    std::uint64_t Presses(Key key) const { return _presses[Index(key)]; }
    void Set(Key key, bool down) {
        if (down && !_down[Index(key)]) {
            _pressed[Index(key)] = true;
            ++_presses[Index(key)];
        }
        _down[Index(key)] = down;
    }
    // Text typed during the current frame (UTF-8), for text inputs.
    const std::string& TypedText() const { return _typed; }
    void AddTypedText(const std::string& text) { _typed += text; }
    // What the input method is composing, not yet typed (empty when nothing is composed).
    // It stays until the input method changes it.
    const std::string& Composition() const { return _composition; }
    void SetComposition(std::string text) { _composition = std::move(text); }
    // Called by the main loop before the frame's input arrives.
    void BeginFrame() {
        _pressed.fill(false);
        _typed.clear();
    }

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    std::array<bool, static_cast<std::size_t>(Key::Count)> _down{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> _pressed{};
    std::array<std::uint64_t, static_cast<std::size_t>(Key::Count)> _presses{};
    std::string _typed;
    std::string _composition;
};

// What the platform reports about a pointer (mouse or finger).
struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    int pointerId = 0;
    Vec2 position;  // screen point, layout units
    bool touch = false;  // a finger: lifting it also leaves what it was over
};

}  // namespace blocks::platform
