#pragma once
// One cell of a block view: the filled-cell picture (with its bevel) switched on and off and
// tinted, the overlay that marks a cell a drop would clear, and, on the board, the empty-cell
// square under it.
#include <cstdint>

#include "base/BaseBehaviour.h"
#include "board_view/Palette.h"
#include "platform/core/Math.h"

namespace blocks::platform {
class Image;
class SceneObject;
}

namespace blocks::board_view {

class UnitView : public base::BaseBehaviour {
public:
    // Parts of the cell template, found by name when the cell is created.
    static constexpr const char* kFront = "Front";
    static constexpr const char* kPredict = "Predict";

    platform::Color Gray = Palette::kGray;

    platform::Image* Front() { return Parts()._front; }
    platform::Image* Back() { return Parts()._back; }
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
    // The empty square's colour (the ring board tints every other ring).
    void SetEmptyColor(platform::Color color);
    // The colour the picture has for its value (what NewBlock restores).
    platform::Color NormalColor() const;

    // Builds the cell template: a square with the front picture and the overlay.
    static void BuildTemplate(platform::SceneObject& root);

private:
    // The template's parts, found on first use (a pooled copy may be used before it is created).
    UnitView& Parts();

    bool _bound = false;
    bool _showsEmptySquare = true;
    platform::Image* _front = nullptr;
    platform::Image* _predict = nullptr;
    platform::Image* _back = nullptr;
    std::int32_t _value = 0;
    platform::Color _emptyColor = Palette::kEmptyCell;
};

}  // namespace blocks::board_view
