#include "board_view/UnitView.h"

#include "board_view/Palette.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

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
    auto& back = root.AddComponent<Image>(Palette::kEmptyCell, kCorner);
    back.raycastTarget = false;
    Image& front = AddFillingImage(root, kFront, Palette::CellColor(1), kCorner);
    // A light bevel: the block picture's darker base under its face. Cells stay opaque, which
    // the software renderer draws fastest.
    front.style = platform::ImageStyle::Block;
    SceneObject& predict = AddFillingImage(root, kPredict, Palette::kPredict, kCorner).Owner();
    predict.GetComponent<Image>()->SetEnabled(false);
    root.AddComponent<UnitView>();
}

UnitView& UnitView::Parts() {
    if (_bound) return *this;
    _bound = true;
    _back = Owner().GetComponent<Image>();
    if (SceneObject* front = Owner().Find(kFront)) _front = front->GetComponent<Image>();
    if (SceneObject* predict = Owner().Find(kPredict)) _predict = predict->GetComponent<Image>();
    return *this;
}

bool UnitView::IsPredicting() {
    Parts();
    return _predict && _predict->Enabled() && _predict->Owner().ActiveSelf();
}

platform::Color UnitView::NormalColor() const { return Palette::CellColor(_value); }

void UnitView::SetUnit(std::int32_t value) {
    _value = value;
    Parts();
    if (!_front) return;
    _front->Owner().SetActive(value > 0);
    _front->color = NormalColor();
    // A filled cell covers its empty square; not drawing it under the picture saves fill.
    if (_back) {
        _back->SetEnabled(_showsEmptySquare && value <= 0);
        _back->color = value < 0 ? Palette::kBlockedCell : _emptyColor;
    }
}

void UnitView::NewBlock() {
    Parts();
    if (_front) _front->Owner().SetLocalScale(1);
    SetUnit(_value);
}

void UnitView::SetFontColor(std::int32_t) {
    Parts();
    if (!_predict) return;
    _predict->SetEnabled(true);
    _predict->Owner().SetActive(true);
}

void UnitView::RestoreFontColor() {
    Parts();
    if (_predict) _predict->SetEnabled(false);
}

void UnitView::SetEmptyColor(platform::Color color) {
    Parts();
    _emptyColor = color;
    if (_back && _value >= 0) _back->color = color;
}

void UnitView::ShowEmptySquare(bool show) {
    Parts();
    _showsEmptySquare = show;
    if (_back) _back->SetEnabled(show && _value <= 0);
}

}  // namespace blocks::board_view
