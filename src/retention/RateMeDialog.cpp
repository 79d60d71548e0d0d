/*
 * Stores each choice with the running version and reports it through OnGreateUserAction. Later and
 * No thanks hide at once, while Rate arms onAppReume and opens the address; the pause listener
 * then calls it on return to judge the visit by its length. OnComplete waits for FinishHiding.
 */
#include "retention/RateMeDialog.h"

#include "data/Data.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"

namespace blocks::retention {

void RateMeDialog::OnInject(const platform::Container& container) {
    BaseDialog::OnInject(container);
    _app = container.Find<platform::AppServices>();
}

void RateMeDialog::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    _argument = ShowingArg<RateMeArgument>(0, {});
    ListenForReturn();
}

void RateMeDialog::ListenForReturn() {
    // Each showing calls this, so the flag keeps the dialog to one listener; a second would run
    // the check twice per return.
    if (!_app || _listening) return;
    _listening = true;
    _app->AddPauseListener(
        [this](bool paused) {
            if (!paused && onAppReume) onAppReume();
        },
        AliveFlag());
}

void RateMeDialog::OnClickRate() {
    SetUserAction(data::UserAction::Rate);
    openUrlTime = data::Data::Clock().Now();
    onAppReume = [this] { CheckRateMeDone(); };
    const auto* master = data::Data::Get<data::MasterRateMe>();
    if (_app && master) _app->OpenAddress(master->UrlAndroid);
}

void RateMeDialog::OnClickLater() {
    SetUserAction(data::UserAction::Later);
    Hide();
}

void RateMeDialog::OnClickNoThanks() {
    SetUserAction(data::UserAction::NoThanks);
    Hide();
}

void RateMeDialog::CheckRateMeDone() {
    const auto* master = data::Data::Get<data::MasterRateMe>();
    const double away = static_cast<double>(data::Data::Clock().Now() - openUrlTime) / platform::kTicksPerSecond;
    // Strictly more than minTime is needed: with a minTime of 10, being away 10 seconds records
    // Later after the earlier Rate and keeps the dialog open, while 10.1 hides it.
    if (master && away > master->minTime) {
        Hide();
    } else {
        SetUserAction(data::UserAction::Later);
    }
}

void RateMeDialog::SetUserAction(data::UserAction action) {
    data::UserRateMe::UserActionGreate(action, _app ? _app->Version() : std::string());
    if (_argument.OnGreateUserAction) _argument.OnGreateUserAction(action);
}

void RateMeDialog::FinishHiding() {
    BaseDialog::FinishHiding();
    // The pause listener stays registered after hiding, so the check is disarmed here.
    onAppReume = nullptr;
    if (auto complete = std::move(_argument.OnComplete)) complete();
}

}  // namespace blocks::retention
