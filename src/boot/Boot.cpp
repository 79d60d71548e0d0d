#include "boot/Boot.h"

#include "boot/FirstWindow.h"
#include "boot/ProcessUpdate.h"
#include "data/Data.h"
#include "data/DataBehaviour.h"
#include "data/records/TutorialRecords.h"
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
    self->Open(ChooseFirstWindow());
}

void Boot::Open(FirstWindow first) {
    _opened = true;
    switch (first.kind) {
        case FirstWindow::Kind::TutorialGame: {
            // Until the consent notice and the tutorial steps are part of the game, the
            // first-open tutorial's mode opens as a normal game, once: it counts as seen, so
            // later starts reopen a saved game or the home screen.
            auto& tutorial = data::Data::Get<data::UserTutorial>(first.argument.modeId);
            tutorial.finished = true;
            data::Data::Save<data::UserTutorial>();
            first.argument.tutorial = false;
            _gui->Show<screens::Game>(first.argument);
            return;
        }
        case FirstWindow::Kind::SavedGame:
            _gui->Show<screens::Game>(first.argument);
            return;
        case FirstWindow::Kind::Home:
            _gui->Show<screens::Home>();
            return;
    }
}

}  // namespace blocks::boot
