#pragma once
// The themed elements of the board and its cells, and the cell colours of one theme. The nine
// cell kinds are deep shades of the Okabe-Ito set and two of Tol's muted colours in the day
// theme, lighter kin of them in the night theme: distinct for the common forms of colour
// blindness, at least 3:1 against the empty cell and the board in both, and none of them close
// to the grey of unplayable pieces.
#include <array>
#include <cstdint>

#include "platform/core/Math.h"
#include "themes/ThemeAsset.h"
#include "themes/ThemeEnum.h"

namespace blocks::board_view::Palette {

using themes::ThemeEnum;

inline constexpr ThemeEnum kBackground = ThemeEnum::BackGround;
inline constexpr ThemeEnum kBoard = ThemeEnum::Board;
inline constexpr ThemeEnum kEmptyCell = ThemeEnum::Block_BackGround;
inline constexpr ThemeEnum kBlockedCell = ThemeEnum::Block_Blocked;  // the ring board's centre
// Every other ring of the ring board, from the outside in, so a ring reads as one before it clears.
inline constexpr ThemeEnum kRingTint = ThemeEnum::Block_Ring_Tint;
inline constexpr ThemeEnum kGray = ThemeEnum::Block_Gray;
inline constexpr ThemeEnum kPredict = ThemeEnum::Block_Predict;
inline constexpr ThemeEnum kScoreText = ThemeEnum::Score_Effect;
// Around the floating "+N", so it reads over flying cells of any colour.
inline constexpr ThemeEnum kScoreOutline = ThemeEnum::Score_Outline;
inline constexpr ThemeEnum kComboText = ThemeEnum::Combo_Text;
inline constexpr ThemeEnum kNoticeText = ThemeEnum::Notice_Text;
inline constexpr ThemeEnum kNoticeBackground = ThemeEnum::Notice_Background;

// The element of a cell kind; out-of-range kinds are the first kind.
constexpr ThemeEnum CellElement(std::int32_t kind) {
    return static_cast<ThemeEnum>(static_cast<int>(ThemeEnum::Block_01) + (kind >= 1 && kind <= 9 ? kind - 1 : 0));
}

// What a cell needs of a theme, read once per switch rather than per cell change.
struct CellColors {
    std::array<platform::Color, 10> kinds{};  // [0] unused
    platform::Color empty;
    platform::Color ringTint;
    platform::Color blocked;
    platform::Color gray;
    platform::Color predict;

    // Elements the theme lacks keep the colours of `previous`.
    static CellColors Of(const themes::ThemeAsset& asset, const CellColors& previous) {
        CellColors colors = previous;
        for (std::int32_t kind = 1; kind <= 9; ++kind) {
            auto& slot = colors.kinds[static_cast<std::size_t>(kind)];
            slot = asset.ColorOf(CellElement(kind), slot);
        }
        colors.empty = asset.ColorOf(kEmptyCell, colors.empty);
        colors.ringTint = asset.ColorOf(kRingTint, colors.ringTint);
        colors.blocked = asset.ColorOf(kBlockedCell, colors.blocked);
        colors.gray = asset.ColorOf(kGray, colors.gray);
        colors.predict = asset.ColorOf(kPredict, colors.predict);
        return colors;
    }
    // The built-in day theme's.
    static const CellColors& Day() {
        static const CellColors day = Of(*themes::BuiltinDayTheme(), CellColors{});
        return day;
    }
    // The built-in day theme's colour of any element (the window icon's, which never changes).
    static platform::Color DayColor(ThemeEnum element) {
        return themes::BuiltinDayTheme()->ColorOf(element, platform::Color::White());
    }
    platform::Color Cell(std::int32_t kind) const {
        return kinds[static_cast<std::size_t>(kind >= 1 && kind <= 9 ? kind : 1)];
    }
};

}  // namespace blocks::board_view::Palette
