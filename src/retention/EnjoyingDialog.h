#pragma once
// "Are you enjoying the game?": yes leads on to the rate dialog with the same argument, no
// (also the back key) ends the flow and is not asked again in this version.
#include <functional>

#include "gui/BaseDialog.h"
#include "retention/RateMeArgument.h"

namespace blocks::platform {
class AppServices;
}

namespace blocks::retention {

class EnjoyingDialog : public gui::BaseDialog {
public:
    void OnInject(const platform::Container& container) override;
    void OnShow(const base::Arguments& args) override;
    void FinishHiding() override;
    void OnBackKey() override { OnClickNo(); }

    void OnClickYes();
    void OnClickNo();

private:
    RateMeArgument _argument;
    std::function<void()> _afterHiding;
    platform::AppServices* _app = nullptr;
};

}  // namespace blocks::retention
