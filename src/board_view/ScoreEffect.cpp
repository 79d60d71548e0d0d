#include "board_view/ScoreEffect.h"

#include <fmt/format.h>

#include "board_view/Palette.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace blocks::board_view {

void ScoreEffect::BuildTemplate(platform::SceneObject& root) {
    platform::SceneObject& label = root.CreateChild("Text");
    label.AddComponent<platform::RectTransform>(platform::Vec2{240, 70});
    label.AddComponent<platform::Text>("", 56, Palette::kScoreText);
    root.AddComponent<ScoreEffect>();
}

void ScoreEffect::OnCreate() { FindText(); }

void ScoreEffect::FindText() {
    if (text) return;
    if (platform::SceneObject* label = Owner().Find("Text")) text = label->GetComponent<platform::Text>();
}

platform::Routine ScoreEffect::Show(int score) {
    FindText();
    if (!text) co_return;
    text->text = fmt::format("+{0}", score);
    platform::SceneObject& label = text->Owner();
    label.SetLocalPosition({});
    auto rise = platform::TweenLocalY(label, localHeight, timeAnim).SetEase(ease);
    auto risen = [rise] { return !rise.IsActive(); };
    co_await platform::WaitUntil{risen};
    co_await platform::WaitSeconds{timeDelayAnim};
    label.SetLocalPosition({});
}

}  // namespace blocks::board_view
