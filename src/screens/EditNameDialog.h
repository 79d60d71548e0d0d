#pragma once
// The player-name editor: refuses empty and offensive names with a short message, stores an
// accepted name as typed and sends it to the game services.
#include <string>

#include "gui/BaseDialog.h"

namespace blocks::leaderboard {
class AuthenSubSystem;
}
namespace blocks::platform {
class EventSystem;
class TextInput;
}  // namespace blocks::platform

namespace blocks::screens {

class EditNameDialog : public gui::BaseDialog {
public:
    static constexpr const char* kSorryTitle = "Sorry!";
    static constexpr const char* kSorryText = "This name is inappropriate. Please choose another";

    platform::TextInput* ipName = nullptr;

    void OnInject(const platform::Container& container) override;
    void OnShow(const base::Arguments& args) override;

    void OnTapOk();
    void OnTapClose() { Hide(); }
    void OnBackKey() override { OnTapClose(); }

private:
    void Focus();

    leaderboard::AuthenSubSystem* authen = nullptr;
    platform::EventSystem* _events = nullptr;
};

}  // namespace blocks::screens
