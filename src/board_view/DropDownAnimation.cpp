/*
 * Turns board cells into falling debris: Anim starts one DropDown routine per cell, and each
 * routine borrows a body from the pool, dresses it as the cell, lets it move for parameter.time
 * seconds, then resets it and hands it back. The cell is read only before the wait, so it may
 * change while its debris is in the air. The routines share just the parameters, the pool and the
 * layer, so many pieces can fly at once.
 */
#include "board_view/DropDownAnimation.h"

#include "board_view/CellMark.h"
#include "board_view/UnitView.h"
#include "gui/Pool.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Motion2D.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/RectTransform.h"
#include "puzzle/Random.h"

namespace blocks::board_view {

namespace {

float Uniform(float low, float high) {
    // The bounds are put in order first, since the distribution requires low <= high: limits of 3
    // and -3 draw from -3 up to 3.
    std::uniform_real_distribution<float> draw(std::min(low, high), std::max(low, high));
    return draw(puzzle::Random::Generator());
}

}  // namespace

void DropDownAnimation::BuildDebrisTemplate(platform::SceneObject& root) {
    root.AddComponent<platform::RectTransform>(platform::Vec2{68, 68});
    auto& image = root.AddComponent<platform::Image>(platform::Color::White(), 9);
    image.raycastTarget = false;
    CellMark::AddTo(root).face = &image;
    root.AddComponent<platform::Motion2D>();
}

void DropDownAnimation::Anim(const std::vector<UnitView*>& sources) {
    for (UnitView* source : sources) Anim(*source);
}

void DropDownAnimation::Anim(UnitView& source) { StartRoutine(DropDown(&source)); }

platform::Routine DropDownAnimation::DropDown(UnitView* source) {
    if (!rigidBodyPool) co_return;
    const platform::Vec2 v{Uniform(parameter.velocityMin.x, parameter.velocityMax.x),
                           Uniform(parameter.velocityMin.y, parameter.velocityMax.y)};
    platform::Motion2D* body = rigidBodyPool->GetObject<platform::Motion2D>();
    if (!body) co_return;
    platform::SceneObject& debris = body->Owner();
    if (layer) debris.SetParent(*layer, false);
    debris.SetWorldPosition(source->Owner().WorldPosition());
    auto* image = debris.GetComponent<platform::Image>();
    if (image) {
        platform::Image* front = source->Front();
        image->color = front ? front->color : source->NormalColor();
        platform::TweenAlpha(*image, 0, parameter.time).SetEase(platform::Ease::InQuad);
    }
    // The cell's mark flies with it.
    if (platform::SceneObject* markObject = debris.Find(CellMark::kName)) {
        if (auto* mark = markObject->GetComponent<CellMark>()) {
            mark->kind = source->Value();
            mark->SetEnabled(source->ShowsMark());
        }
    }
    if (auto* rect = debris.GetComponent<platform::RectTransform>()) {
        if (auto* cell = source->Owner().GetComponent<platform::RectTransform>()) rect->SetSize(cell->Size());
    }
    body->velocity = v;
    body->gravityScale = parameter.gravity;
    // Spin follows the sideways speed: a draw of x = -2 turns the piece at -2, the opposite way to
    // x = 2.
    body->angularVelocity = v.x;
    co_await platform::WaitSeconds{parameter.time};
    // The pool may lend this body again, so its place, turn and motion are cleared before it goes
    // back.
    debris.SetLocalPosition({});
    debris.SetLocalRotation(0);
    body->gravityScale = 0;
    body->velocity = {};
    body->angularVelocity = 0;
    if (image) {
        // The fade lasts as long as the wait and may still have a step to run; it is killed before
        // the alpha is restored, or that step could dim the piece again.
        platform::KillTweens(*image);
        image->color.a = 1;
    }
    rigidBodyPool->Recycle(*body);
}

}  // namespace blocks::board_view
