/*
 * Draws one cell as a stack of pictures kept in step with a stored value. The sign of the value
 * picks the look: above 0 a coloured block, at 0 an empty square, below 0 a blocked square with a
 * lock. BuildTemplate creates the parts, and Parts() looks them up by name before a method touches
 * them. The value, ring tint, empty-square switch and theme colours are stored, so a change to one
 * can redraw from the others.
 */
#include "board_view/UnitView.h"

#include "board_view/CellMark.h"
#include "board_view/Palette.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "themes/ThemeSystem.h"

namespace blocks::board_view {

namespace {

using platform::Image;
using platform::RectTransform;
using platform::SceneObject;

constexpr float kCorner = 9;

// A picture filling the cell, following its size.
Image& AddFillingImage(SceneObject& parent, const char* name, platform::Color color, float corner) {
    SceneObject& child = parent.CreateChild(name);
    child.AddComponent<RectTransform>().FillParent();
    auto& image = child.AddComponent<Image>(color, corner);
    image.raycastTarget = false;
    return image;
}

}  // namespace

void UnitView::BuildTemplate(SceneObject& root) {
    root.AddComponent<RectTransform>(platform::Vec2{68, 68});
    const Palette::CellColors& day = Palette::CellColors::Day();
    auto& back = root.AddComponent<Image>(day.empty, kCorner);
    back.raycastTarget = false;
    Image& front = AddFillingImage(root, kFront, day.Cell(1), kCorner);
    // A light bevel: the block picture's darker base under its face. Cells stay opaque, which
    // the software renderer draws fastest.
    front.style = platform::ImageStyle::Block;
    // The mark hangs under the front picture and disappears when that object is switched off. The
    // lock hangs under the root, since a blocked cell shows it while the front is off.
    CellMark::AddTo(front.Owner()).face = &front;
    CellMark& lock = CellMark::AddTo(root, kLock);
    lock.face = &back;
    lock.shape = &CellMark::Lock();
    SceneObject& predict = AddFillingImage(root, kPredict, day.predict, kCorner).Owner();
    predict.GetComponent<Image>()->SetEnabled(false);
    root.AddComponent<UnitView>();
}

UnitView& UnitView::Parts() {
    if (_bound) return *this;
    // Set before the lookups, so they run once: a part not found now stays null, which is why
    // callers test the pointers. The template must be built before the first call.
    _bound = true;
    _back = Owner().GetComponent<Image>();
    if (SceneObject* front = Owner().Find(kFront)) _front = front->GetComponent<Image>();
    if (SceneObject* predict = Owner().Find(kPredict)) _predict = predict->GetComponent<Image>();
    if (SceneObject* mark = Owner().Find(kMark)) _mark = mark->GetComponent<CellMark>();
    if (SceneObject* lock = Owner().Find(kLock)) _lock = lock->GetComponent<CellMark>();
    return *this;
}

bool UnitView::IsPredicting() {
    Parts();
    return _predict && _predict->Enabled() && _predict->Owner().ActiveSelf();
}

platform::Color UnitView::NormalColor() const { return _colors.Cell(_value); }

bool UnitView::ShowsLock() {
    Parts();
    return _lock && _lock->Enabled();
}

bool UnitView::ShowsMark() {
    Parts();
    return _mark && _mark->Enabled();
}

void UnitView::Restyle(const themes::ThemeAsset& asset) {
    Recolor(Palette::CellColors::Of(asset, _colors));
    if (Mark()) _mark->SetEnabled(System() && System()->CellMarks());
}

void UnitView::Recolor(const Palette::CellColors& colors) {
    Parts();
    // The old colours are read before they are replaced, to tell what the picture shows now. A
    // cell of value 2 in the old Cell(2) moves to the new Cell(2); a picture in mid-tint matches
    // neither colour and is left alone.
    const platform::Color oldNormal = NormalColor();
    const platform::Color oldGray = Gray;
    _colors = colors;
    Gray = colors.gray;
    if (_predict) _predict->color = colors.predict;
    if (_back) _back->color = BackColor();
    if (!_front) return;
    if (_front->color == oldGray) {
        _front->color = Gray;
    } else if (_front->color == oldNormal) {
        _front->color = NormalColor();
    }
}

void UnitView::SetUnit(std::int32_t value) {
    _value = value;
    Parts();
    if (!_front) return;
    _front->Owner().SetActive(value > 0);
    _front->color = NormalColor();
    if (_mark) _mark->kind = value;
    // A filled cell covers its empty square; not drawing it under the picture saves fill.
    if (_back) {
        // Value 3 hides the square, 0 shows it in the empty or ring colour, and -1 shows it in the
        // blocked colour with the lock. ShowEmptySquare repeats these conditions, so the two must
        // change together.
        _back->SetEnabled(_showsEmptySquare && value <= 0);
        _back->color = BackColor();
    }
    if (_lock) _lock->SetEnabled(_showsEmptySquare && value < 0);
}

void UnitView::NewBlock() {
    Parts();
    // SetUnit restores colour and visibility but not scale, so the scale is reset here.
    if (_front) _front->Owner().SetLocalScale(1);
    SetUnit(_value);
}

void UnitView::SetFontColor(std::int32_t) {
    Parts();
    if (!_predict) return;
    _predict->SetEnabled(true);
    // IsPredicting needs both the image enabled and its object active, so both are switched on;
    // RestoreFontColor disables only the image.
    _predict->Owner().SetActive(true);
}

void UnitView::RestoreFontColor() {
    Parts();
    if (_predict) _predict->SetEnabled(false);
}

platform::Color UnitView::BackColor() const {
    // Blocked wins over the ring tint, so a tinted cell of value -1 still shows the blocked
    // colour.
    if (_value < 0) return _colors.blocked;
    return _ringTinted ? _colors.ringTint : _colors.empty;
}

void UnitView::SetRingTint(bool tinted) {
    Parts();
    _ringTinted = tinted;
    if (_back) _back->color = BackColor();
}

void UnitView::ShowEmptySquare(bool show) {
    Parts();
    _showsEmptySquare = show;
    if (_back) _back->SetEnabled(show && _value <= 0);
    if (_lock) _lock->SetEnabled(show && _value < 0);
}

}  // namespace blocks::board_view
