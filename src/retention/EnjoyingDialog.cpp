/*
 * Stores the yes or no answer, runs the matching callback and hides, leaving the next step in
 * _afterHiding for FinishHiding to run. Yes hands the argument on to the rate dialog, so
 * OnComplete waits until that one has hidden; no runs OnComplete as soon as this one has. The back
 * key counts as no.
 */
#include "retention/EnjoyingDialog.h"

#include <utility>

#include "gui/GUI.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"
#include "retention/RateMeDialog.h"

namespace blocks::retention {

namespace {
std::string VersionOf(const platform::AppServices* app) { return app ? app->Version() : std::string(); }
}  // namespace

void EnjoyingDialog::OnInject(const platform::Container& container) {
    BaseDialog::OnInject(container);
    _app = container.Find<platform::AppServices>();
}

void EnjoyingDialog::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    _argument = ShowingArg<RateMeArgument>(0, {});
}

void EnjoyingDialog::OnClickYes() {
    if (_afterHiding) return;  // one answer per showing
    data::UserRateMe::UserActionGreate(data::UserAction::None, VersionOf(_app));
    if (_argument.OnGreat) _argument.OnGreat();
    gui::GUI* gui = _gui;
    _afterHiding = [gui, argument = _argument] {
        if (gui) gui->Show<RateMeDialog>(argument);
    };
    Hide();
}

void EnjoyingDialog::OnClickNo() {
    if (_afterHiding) return;
    data::UserRateMe::UserEnjoyingNotSoGreate(VersionOf(_app));
    if (_argument.OnNoSoGreate) _argument.OnNoSoGreate();
    _afterHiding = [complete = _argument.OnComplete] {
        if (complete) complete();
    };
    Hide();
}

void EnjoyingDialog::FinishHiding() {
    BaseDialog::FinishHiding();
    // The slot is emptied before the call, so the step runs once and a later showing can take an
    // answer again.
    if (auto next = std::exchange(_afterHiding, {})) next();
}

}  // namespace blocks::retention
