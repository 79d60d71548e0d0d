#pragma once
// One cell of a block view: the filled-cell picture (with its bevel) switched on and off and
// tinted, the overlay that marks a cell a drop would clear, and, on the board, the empty-cell
// square under it. Its colours follow the selected theme.
#include <cstdint>

#include "board_view/Palette.h"
#include "platform/core/Math.h"
#include "themes/ThemeListeners.h"

namespace blocks::platform {
class Image;
class SceneObject;
}

namespace blocks::board_view {
class CellMark;
}

namespace blocks::board_view {

class UnitView : public themes::ThemeFollower {
public:
    // Parts of the cell template, found by name when the cell is created.
    static constexpr const char* kFront = "Front";
    static constexpr const char* kPredict = "Predict";
    static constexpr const char* kMark = "Front/Mark";
    static constexpr const char* kLock = "Lock";

    platform::Color Gray = Palette::CellColors::Day().gray;

    platform::Image* Front() { return Parts()._front; }
    platform::Image* Back() { return Parts()._back; }
    CellMark* Mark() { return Parts()._mark; }
    // Whether the colour-blind aid's mark of the kind shows on the picture.
    bool ShowsMark();
    // Whether the cell shows the lock of a blocked board cell.
    bool ShowsLock();
    std::int32_t Value() const { return _value; }
    bool IsPredicting();

    // Shows the value: the picture on for a filled cell, in the kind's colour.
    void SetUnit(std::int32_t value);
    // Back to the normal look: scale 1 and the stored value's colour.
    void NewBlock();
    // The clear-preview overlay on; the value is not used.
    void SetFontColor(std::int32_t value);
    void RestoreFontColor();
    // Whether the empty-cell square shows (the board's cells) or not (pieces).
    void ShowEmptySquare(bool show);
    // The empty square in the ring tint (the ring board tints every other ring) or not.
    void SetRingTint(bool tinted);
    // The colour the picture has for its value (what NewBlock restores).
    platform::Color NormalColor() const;

    // Builds the cell template: a square with the front picture and the overlay.
    static void BuildTemplate(platform::SceneObject& root);

    // A switch of theme recolours the cell at once: its empty square, the overlay, and the
    // picture when it shows the normal or the grey colour (a running tint is left to end).
    // The colour-blind aid's marks are part of the look and follow it too.
    void OnChangeTheme(const themes::ThemeAsset& asset) override { Restyle(asset); }
    void OnForceChange(const themes::ThemeAsset& asset) override { Restyle(asset); }

private:
    // The template's parts, found on first use (a pooled copy may be used before it is created).
    UnitView& Parts();
    void Restyle(const themes::ThemeAsset& asset);
    void Recolor(const Palette::CellColors& colors);
    platform::Color BackColor() const;

    bool _bound = false;
    bool _showsEmptySquare = true;
    platform::Image* _front = nullptr;
    platform::Image* _predict = nullptr;
    platform::Image* _back = nullptr;
    CellMark* _mark = nullptr;
    CellMark* _lock = nullptr;
    std::int32_t _value = 0;
    bool _ringTinted = false;
    Palette::CellColors _colors = Palette::CellColors::Day();
};

}  // namespace blocks::board_view
