/*
 * Fills a dialog with a title, a text and a row of buttons from the ConfirmArg passed when it is
 * shown. BuildConfirmDialog lays out the widgets and hands them to the component; OnShow later
 * writes the texts, binds a handler to each button in use and switches off the rest. An argument's
 * position in the list decides which button it gets.
 */
#include "gui/ConfirmDialog.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "gui/Theme.h"
#include "gui/Transitions.h"
#include "gui/Widgets.h"

namespace blocks::gui {

ButtonArg ButtonArg::Build(std::string text, bool hideClick, std::function<void()> onClick) {
    return {std::move(text), std::move(onClick), hideClick};
}

ConfirmArg ConfirmArg::Build(std::string title, std::string content, const std::vector<ButtonArg>& buttons) {
    return {std::move(title), std::move(content), buttons};
}

const ConfirmArg& ConfirmArg::Empty() {
    // Static, so the returned reference stays valid after the call.
    static const ConfirmArg empty;
    return empty;
}

void ConfirmDialog::OnShow(const base::Arguments& args) {
    const ConfirmArg arg = ShowingArg<ConfirmArg>(0, ConfirmArg::Empty());
    if (Title) Title->text = arg.Title;
    if (Content) Content->text = arg.Content;
    // Runs over the built buttons, not the arguments: with two built, a third ButtonArg is
    // ignored.
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        platform::Button& button = *Buttons[i];
        // Handlers accumulate, so those of an earlier OnShow must go before Bind adds another.
        button.onClick.Clear();
        const bool used = i < arg.Buttons.size();
        button.Owner().SetActive(used);
        if (used) Bind(button, arg.Buttons[i]);
    }
    CentreButtons(std::min(arg.Buttons.size(), Buttons.size()));
    (void)args;
}

// The shown buttons share the row evenly, so a lone button sits in the middle.
void ConfirmDialog::CentreButtons(std::size_t shown) {
    constexpr float kPitch = 220;
    for (std::size_t i = 0; i < shown; ++i) {
        platform::SceneObject& button = Buttons[i]->Owner();
        platform::Vec3 at = button.LocalPosition();
        // Two buttons land at -110 and 110, a lone one at 0; height and depth stay as built.
        button.SetLocalPosition({(static_cast<float>(i) - (static_cast<float>(shown) - 1) / 2) * kPitch, at.y, at.z});
    }
}

void ConfirmDialog::Bind(platform::Button& button, const ButtonArg& arg) {
    // Copies the callback and flag, because `arg` refers to a local of OnShow that is gone by the
    // time of a click.
    button.onClick.Add([this, onClick = arg.OnClick, hide = arg.IsHideClick] {
        // The callback may be empty; otherwise it runs before the dialog starts to hide.
        if (onClick) onClick();
        if (hide) Hide();
    });
    std::vector<platform::Text*> captions;
    button.Owner().GetComponentsInChildren(captions, true);
    for (auto* caption : captions) caption->text = arg.Text;
}

namespace {

namespace w = widgets;
constexpr w::ButtonStyle kConfirmPrimary{theme::kPrimary, theme::kTextOnButton, 32, 24};
constexpr w::ButtonStyle kConfirmSecondary{theme::kSecondary, theme::kTextOnButton, 30, 24};

}  // namespace

// Titles and texts come from callers and remote data in any length: they wrap, and shrink
// when even that does not fit; captions shrink to their button.
void BuildConfirmDialog(platform::SceneObject& root) {
    platform::SceneObject& card = w::DialogCard(root, {480, 400});
    auto& confirm = root.AddComponent<ConfirmDialog>();
    confirm.Title = &w::Label(card, "Title", "", {0, 148}, {440, 88}, 36, theme::kText);
    confirm.Title->wrap = true;
    confirm.Title->minFontSize = 22;
    confirm.Content = &w::Label(card, "Content", "", {0, 22}, {440, 156}, 24, theme::kText);
    confirm.Content->wrap = true;
    confirm.Content->minFontSize = 14;
    // The order of these additions matters: the first ButtonArg gets the primary style, the second
    // the secondary.
    confirm.Buttons.push_back(&w::MakeButton(card, "Button0", "OK", {-110, -130}, {190, 80}, kConfirmPrimary));
    confirm.Buttons.push_back(&w::MakeButton(card, "Button1", "Cancel", {110, -130}, {190, 80}, kConfirmSecondary));
    for (platform::Button* button : confirm.Buttons) {
        platform::Text* caption = w::CaptionOf(*button);
        caption->minFontSize = 16;
        // 20 narrower than the button, which leaves 10 on each side of a centred caption.
        caption->Owner().GetComponent<platform::RectTransform>()->SetSize({170, 80});
    }
    gui::AddDialogTransitions(root);
}

}  // namespace blocks::gui
