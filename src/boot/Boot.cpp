/*
 * Holds start-up back until the user records are loaded and the migration is finished, then opens
 * one window. Run() is a routine that polls these conditions in turn; the work itself is done by
 * the components found in OnInject. For a tutorial it also waits on a flag that ShowConsent()
 * raises and the notice's hide callback clears.
 */
#include "boot/Boot.h"

#include "ads/GDPR.h"
#include "boot/FirstWindow.h"
#include "boot/ProcessUpdate.h"
#include "data/Data.h"
#include "data/DataBehaviour.h"
#include "gui/GUI.h"
#include "log/Log.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"
#include "screens/Game.h"
#include "screens/Home.h"

namespace blocks::boot {

void Boot::OnInject(const platform::Container& container) {
    data = container.Find<data::DataBehaviour>();
    processUpdate = container.Find<ProcessUpdate>();
    _gui = container.Find<gui::GUI>();
    _app = container.Find<platform::AppServices>();
}

void Boot::OnStart() { StartRoutine(Run(this)); }

platform::Routine Boot::Run(Boot* self) {
    co_await platform::NextFrame{};
    if (self->_app) self->_app->SetTargetFrameRate(kTargetFrameRate);
    auto userLoaded = [self] { return self->data && self->data->IsUserLoaded(); };
    co_await platform::WaitUntil{userLoaded};
    auto migrated = [self] { return self->processUpdate && self->processUpdate->IsFinished(); };
    co_await platform::WaitUntil{migrated};
    // Chosen only after the migration, because a step can mark tutorials as finished and so change
    // the answer.
    FirstWindow first = ChooseFirstWindow();
    if (first.kind == FirstWindow::Kind::TutorialGame) {
        // The consent notice comes first; the tutorial game opens once it has finished hiding.
        self->ShowConsent();
        auto consentShowing = [self] { return self->_consentShowing; };
        co_await platform::WaitWhile{consentShowing};
    }
    self->Open(std::move(first));
}

void Boot::ShowConsent() {
    _consentShowing = true;
    // The callback can run later than this call, so it checks a reference to the component before
    // touching the flag.
    platform::Ref<Boot> self(this);
    _gui->Show<ads::GDPR>()->OnHide(nullptr, [self](ads::GDPR*) {
        if (self) self->_consentShowing = false;
    });
}

void Boot::Open(FirstWindow first) {
    _opened = true;
    switch (first.kind) {
        case FirstWindow::Kind::TutorialGame:
        case FirstWindow::Kind::SavedGame:
            _gui->Show<screens::Game>(first.argument);
            return;
        case FirstWindow::Kind::Home:
            _gui->Show<screens::Home>();
            return;
    }
}

}  // namespace blocks::boot
