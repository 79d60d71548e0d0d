/*
 * Builds and plays the floating "+N" of a scoring drop. BuildTemplate puts the outline copies and
 * the main text under one child, FindText sorts them out again by name, and Show writes the score
 * into all of them and raises that child. The root itself is not moved, so its owner can place it
 * freely before Show.
 */
#include "board_view/ScoreEffect.h"

#include <fmt/format.h>

#include "board_view/Palette.h"
#include "gui/Widgets.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace blocks::board_view {

namespace {

constexpr platform::Vec2 kLabelSize{240, 70};
constexpr float kFontSize = 56;
constexpr float kOutline = 3;  // view units around each glyph

}  // namespace

// The label moves as one: a ring of light copies of the text under the dark text itself.
void ScoreEffect::BuildTemplate(platform::SceneObject& root) {
    platform::SceneObject& label = root.CreateChild("Label");
    // One step to each of the eight neighbours, scaled by kOutline: {1, -1} puts a copy at (3,
    // -3), and {0, 1} at (0, 3).
    constexpr platform::Vec2 kAround[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (platform::Vec2 offset : kAround) {
        platform::SceneObject& outline = label.CreateChild("Outline");
        outline.SetLocalPosition({offset.x * kOutline, offset.y * kOutline, 0});
        outline.AddComponent<platform::RectTransform>(kLabelSize);
        gui::widgets::Tint(outline.AddComponent<platform::Text>("", kFontSize), Palette::kScoreOutline);
    }
    // Created after the outlines so that it is drawn over them. FindText relies on this exact
    // name; other texts under the label count as outlines.
    platform::SceneObject& text = label.CreateChild("Text");
    text.AddComponent<platform::RectTransform>(kLabelSize);
    gui::widgets::Tint(text.AddComponent<platform::Text>("", kFontSize), Palette::kScoreText);
    root.AddComponent<ScoreEffect>();
}

void ScoreEffect::OnCreate() { FindText(); }

void ScoreEffect::FindText() {
    // Both OnCreate and Show call this; once the text is found, a second pass would add the
    // outlines twice.
    if (text) return;
    platform::SceneObject* label = Owner().Find("Label");
    if (!label) return;
    for (std::size_t i = 0; i < label->ChildCount(); ++i) {
        auto* part = label->Child(i).GetComponent<platform::Text>();
        if (!part) continue;
        if (label->Child(i).Name() == "Text") {
            text = part;
        } else {
            _outline.push_back(part);
        }
    }
}

platform::Routine ScoreEffect::Show(int score) {
    FindText();
    if (!text) co_return;
    text->text = fmt::format("+{0}", score);
    for (platform::Text* outline : _outline) outline->text = text->text;
    platform::SceneObject& label = *text->Owner().Parent();
    // An earlier run that was stopped halfway never reached the reset at the end, so the label may
    // still be raised.
    label.SetLocalPosition({});
    auto rise = platform::TweenLocalY(label, localHeight, timeAnim).SetEase(ease);
    // Asks the tween itself instead of waiting for timeAnim, so a tween that ends early also ends
    // the wait.
    auto risen = [rise] { return !rise.IsActive(); };
    co_await platform::WaitUntil{risen};
    co_await platform::WaitSeconds{timeDelayAnim};
    label.SetLocalPosition({});
}

}  // namespace blocks::board_view
