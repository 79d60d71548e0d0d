#pragma once
// The one general-purpose message dialog: a title, a text and up to as many buttons as the
// template holds, each with its caption and action.
#include <functional>
#include <string>
#include <vector>

#include "gui/BaseDialog.h"

namespace blocks::platform {
class Button;
class SceneObject;
class Text;
}  // namespace blocks::platform

namespace blocks::gui {

struct ButtonArg {
    std::string Text;
    std::function<void()> OnClick;  // may be empty
    bool IsHideClick = false;       // the dialog hides after the action

    static ButtonArg Build(std::string text, bool hideClick, std::function<void()> onClick);
};

struct ConfirmArg {
    std::string Title;
    std::string Content;
    std::vector<ButtonArg> Buttons;

    static ConfirmArg Build(std::string title, std::string content, const std::vector<ButtonArg>& buttons);
    static const ConfirmArg& Empty();
};

class ConfirmDialog : public BaseDialog {
public:
    std::vector<platform::Button*> Buttons;
    platform::Text* Title = nullptr;
    platform::Text* Content = nullptr;

    void OnShow(const base::Arguments& args) override;

private:
    void Bind(platform::Button& button, const ButtonArg& arg);
    void CentreButtons(std::size_t shown);
};

// The dialog's look under "Dialogs/Confirm": a title, a text and two buttons side by side.
void BuildConfirmDialog(platform::SceneObject& root);

}  // namespace blocks::gui
