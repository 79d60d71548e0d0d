#pragma once
// The day colours of the board and its cells, until themes take them over. The nine cell
// kinds use the Okabe-Ito set plus two of Tol's muted colours: distinct for the common forms
// of colour blindness, and none of them close to the grey of unplayable pieces.
#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace blocks::board_view::Palette {

inline constexpr platform::Color kBackground = platform::Color::Hex(0xF5F2EB);
inline constexpr platform::Color kBoard = platform::Color::Hex(0xE4DED3);
inline constexpr platform::Color kEmptyCell = platform::Color::Hex(0xD3CCBF);
inline constexpr platform::Color kBlockedCell = platform::Color::Hex(0xB3AA9A);  // the ring board's centre
// Every other ring of the ring board, from the outside in, so a ring reads as one before it clears.
inline constexpr platform::Color kRingTint = platform::Color::Hex(0xC7BFB0);
inline constexpr platform::Color kGray = platform::Color::Hex(0xA7ABB1);
inline constexpr platform::Color kPredict = platform::Color::Hex(0xFFFFFF, 0.55f);
inline constexpr platform::Color kScoreText = platform::Color::Hex(0x3D4A5C);
// Around the floating "+N", so it reads over flying cells of any colour.
inline constexpr platform::Color kScoreOutline = platform::Color::Hex(0xFFFFFF);
inline constexpr platform::Color kComboText = platform::Color::Hex(0xD55E00);
inline constexpr platform::Color kNoticeText = platform::Color::Hex(0x3D4A5C);

inline constexpr std::array<platform::Color, 10> kCells = {
    platform::Color::Hex(0xD3CCBF),  // 0: empty (not drawn)
    platform::Color::Hex(0xE69F00),  // orange
    platform::Color::Hex(0x56B4E9),  // sky blue
    platform::Color::Hex(0x009E73),  // bluish green
    platform::Color::Hex(0xF0E442),  // yellow
    platform::Color::Hex(0x0072B2),  // blue
    platform::Color::Hex(0xD55E00),  // vermilion
    platform::Color::Hex(0xCC79A7),  // reddish purple
    platform::Color::Hex(0x332288),  // indigo
    platform::Color::Hex(0x999933),  // olive
};

// The colour of a cell kind; out-of-range values get the first kind's colour.
constexpr platform::Color CellColor(std::int32_t kind) {
    return kind >= 1 && kind <= 9 ? kCells[static_cast<std::size_t>(kind)] : kCells[1];
}

}  // namespace blocks::board_view::Palette
