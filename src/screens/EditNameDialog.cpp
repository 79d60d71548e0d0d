/*
 * Lets the player change the name shown in the rankings. Showing the dialog fills the field with
 * the current name and selects it; OK cleans and judges the text, then either stores it and
 * closes, or shows a message and returns to typing.
 */
#include "screens/EditNameDialog.h"

#include "gui/ConfirmDialog.h"
#include "gui/GUI.h"
#include "leaderboard/AuthenSubSystem.h"
#include "leaderboard/BlackListSubSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/text/PlayerName.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"

namespace blocks::screens {

void EditNameDialog::OnInject(const platform::Container& container) {
    BaseDialog::OnInject(container);
    authen = container.Find<leaderboard::AuthenSubSystem>();
    _events = container.Find<platform::EventSystem>();
}

void EditNameDialog::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    if (!ipName) return;
    ipName->characterLimit = platform::kMaxNameCharacters;
    if (authen) ipName->SetValue(authen->UserName());
    Focus();
}

// Ready to type at once.
void EditNameDialog::Focus() {
    if (_events && ipName) _events->SetSelected(&ipName->Owner());
}

void EditNameDialog::OnTapOk() {
    const std::string name = platform::CleanName(ipName ? ipName->Value() : std::string());
    // The cleaned name is judged, so the verdict is on the very string that gets stored. With no
    // field the name is empty.
    if (leaderboard::BlackListSubSystem::JudgeName(name) != platform::NameVerdict::Accepted) {
        if (!_gui) return;
        // Held weakly, since the editor may be gone by the time the message closes.
        platform::Ref<EditNameDialog> self(this);
        _gui->Show<gui::ConfirmDialog>(
                gui::ConfirmArg::Build(kSorryTitle, kSorryText, {gui::ButtonArg::Build("OK", true, nullptr)}))
            ->OnHide(nullptr, [self](gui::ConfirmDialog*) {
                if (self) self->Focus();
            });
        return;
    }
    if (authen) authen->SetAndSyncUserName(name);
    Hide();
}

}  // namespace blocks::screens
