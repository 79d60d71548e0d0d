/*
 * Fills a reusable message dialog from the ConfirmArg it is shown with. OnShow sets the texts and
 * pairs the template's buttons with the argument's by position, and Bind gives each used button
 * its action and caption.
 */
#include "screens/ConfirmDialog.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/Controls.h"

namespace blocks::screens {

ButtonArg ButtonArg::Build(std::string text, bool hideClick, std::function<void()> onClick) {
    return {std::move(text), std::move(onClick), hideClick};
}

ConfirmArg ConfirmArg::Build(std::string title, std::string content, const std::vector<ButtonArg>& buttons) {
    return {std::move(title), std::move(content), buttons};
}

const ConfirmArg& ConfirmArg::Empty() {
    static const ConfirmArg empty;
    return empty;
}

void ConfirmDialog::OnShow(const base::Arguments& args) {
    const ConfirmArg arg = ShowingArg<ConfirmArg>(0, ConfirmArg::Empty());
    if (Title) Title->text = arg.Title;
    if (Content) Content->text = arg.Content;
    // Button arguments beyond the template's own buttons are dropped; spare template buttons are
    // switched off.
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        platform::Button& button = *Buttons[i];
        // Must come before Bind adds a handler, or handlers of an earlier showing would run too.
        button.onClick.Clear();
        const bool used = i < arg.Buttons.size();
        button.Owner().SetActive(used);
        if (used) Bind(button, arg.Buttons[i]);
    }
    (void)args;
}

void ConfirmDialog::Bind(platform::Button& button, const ButtonArg& arg) {
    // The action is captured by copy because the argument is a local of OnShow, gone by the time
    // of a click. The action runs before the dialog hides.
    button.onClick.Add([this, onClick = arg.OnClick, hide = arg.IsHideClick] {
        if (onClick) onClick();
        if (hide) Hide();
    });
    std::vector<platform::Text*> captions;
    button.Owner().GetComponentsInChildren(captions, true);
    for (auto* caption : captions) caption->text = arg.Text;
}

}  // namespace blocks::screens
