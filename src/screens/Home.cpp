/*
 * Fills the home screen's texts from the stored player data and turns its buttons into dialogs or
 * a new game. Each path into a game ends in HideThenOpenGame, which packs the choice into a
 * GameArgument and shows the game screen after this one has hidden. The texts are written when the
 * screen starts, and the name again after its editor closes. Injection has to come before that,
 * because Fill and OnShow read the services it looks up.
 */
#include "screens/Home.h"

#include "data/Data.h"
#include "data/records/AuthenRecords.h"
#include "data/records/BlocksRecords.h"
#include "data/records/TutorialRecords.h"
#include "gui/GUI.h"
#include "leaderboard/LeaderBoardSubSystem.h"
#include "log/Log.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"
#include "platform/ui/Text.h"
#include "puzzle/GameArgument.h"
#include "retention/RateMeSystem.h"
#include "retention/UpdateAppSubSystem.h"
#include "screens/ConfirmDialog.h"
#include "screens/EditNameDialog.h"
#include "screens/Game.h"
#include "screens/HightScoreBinding.h"
#include "screens/MenuInHome.h"
#include "screens/Modes.h"
#include "screens/StatisticsDialog.h"
#include "screens/controls/SceneObjectExt.h"

namespace blocks::screens {

void Home::OnInject(const platform::Container& container) {
    BaseScene::OnInject(container);
    // Each of these four pointers may be null, and every use below checks for it, so a missing
    // service only disables its own button or text.
    leaderBoardSubSystem = container.Find<leaderboard::LeaderBoardSubSystem>();
    _app = container.Find<platform::AppServices>();
    rateMeSystem = container.Find<retention::RateMeSystem>();
    updateAppSubSystem = container.Find<retention::UpdateAppSubSystem>();
}

void Home::OnShow(const base::Arguments& args) {
    BaseScene::OnShow(args);
    if (updateAppSubSystem && updateAppSubSystem->IsShowUpdateApp()) updateAppSubSystem->ShowDialogUpdateApp();
}

void Home::OnStart() { StartRoutine(StartRoutineOf(this)); }

platform::Routine Home::StartRoutineOf(Home* self) {
    self->Fill();
    // Fill is done before this first suspension; the co_await also makes the function a coroutine,
    // which is how it can return a Routine.
    co_await platform::NextFrame{};
}

void Home::Fill() {
    // Slot i of txtModes belongs to entry i of kModes, so both must keep the same order and
    // length. A slot left null is skipped.
    for (std::size_t i = 0; i < kModes.size(); ++i) {
        if (txtModes[i]) SetupHightScore(*txtModes[i], std::string(kModes[i].id));
    }
    if (auto* blocks = data::Data::Get<data::UserBlocks>(); blocks && txtTotalScore) {
        txtTotalScore->text = std::to_string(blocks->totalScore);
    }
    if (txtAppVersion && _app) txtAppVersion->text = "v" + _app->Version();
    // A name chosen in an earlier run shows from the start, not only after the editor closes.
    SetupName();
    if (goUpdateApp) {
        SceneObjectExt::SetActiveIfNot(*goUpdateApp, updateAppSubSystem && updateAppSubSystem->IsNeedUpdate());
    }
}

// A best of 0 reads as not played yet: 0 gives "---", 1250 gives "1250".
std::string Home::HightScoreText(int hightScore) { return hightScore > 0 ? std::to_string(hightScore) : "---"; }

void Home::SetupHightScore(platform::Text& text, const std::string& modeId) {
    text.text = HightScoreText(StoredHightScore(modeId));
}

void Home::OnClickGotoGame(const std::string& modeId) {
    // The first choice wins. Taps on a mode or the daily while the screen is hiding are ignored,
    // and the flag stays set for the life of this object.
    if (isGotoGame) return;
    isGotoGame = true;
    // By the tutorial that covers the mode: "limit" and "faster" share the one of "classic".
    HideThenOpenGame(!data::UserTutorial::IsFinished(modeId), false, modeId);
}

void Home::OpenDaily(const puzzle::IssuedSeed& issued) {
    if (isGotoGame) return;
    isGotoGame = true;
    HideThenOpenGame(false, false, leaderboard::LeaderBoardSubSystem::DAILY_ID, issued);
}

// Asks for the tutorial even when the player has already finished it, unlike OnClickGotoGame.
void Home::GotoTutorial(const std::string& modeId) { HideThenOpenGame(true, true, modeId); }

void Home::OnOpenSetting() {
    if (_gui) _gui->Show<MenuInHome>();
}

void Home::OnOpenStatistics() {
    if (_gui) _gui->Show<StatisticsDialog>();
}

void Home::HideThenOpenGame(bool tutorial, bool howToPlay, const std::string& modeId,
                            std::optional<puzzle::IssuedSeed> issued) {
    puzzle::GameArgument argument;
    argument.modeId = modeId;
    argument.tutorial = tutorial;
    argument.howToPlay = howToPlay;
    argument.issued = std::move(issued);
    // The callback runs once Home has hidden, so it takes the gui pointer and a copy of the
    // argument and does not touch this object.
    gui::GUI* gui = _gui;
    if (auto builder = gui->Hide<Home>()) {
        builder->OnHide(nullptr, [gui, argument](Home*) { gui->Show<Game>(argument); });
    }
}

void Home::OpenLeaderBoardWithID(const std::string& id) {
    log::Debug("Open Leader Board ID {}", id);
    if (leaderBoardSubSystem) leaderBoardSubSystem->ShowLeaderBoard(id);
}

void Home::OnClickChangeName() {
    if (!_gui) return;
    // The editor may close after this screen is gone; the weak reference then turns the callback
    // into nothing.
    platform::Ref<Home> self(this);
    _gui->Show<EditNameDialog>()->OnHide(nullptr, [self](EditNameDialog*) {
        if (self) self->SetupName();
    });
}

void Home::SetupName() {
    auto* authen = data::Data::Get<data::UserAuthen>();
    const std::string name = authen ? authen->name : std::string();
    if (txtUserName) txtUserName->text = name.empty() ? "You" : name;
}

void Home::ShowRateMeDialog() {
    if (rateMeSystem) rateMeSystem->ShowRateMeDialog();
}

void Home::OpenUpdateApp() {
    if (updateAppSubSystem && updateAppSubSystem->IsNeedUpdate()) updateAppSubSystem->OpenUpdateApp();
}

void Home::OnBackKey() {
    platform::AppServices* app = _app;
    auto quit = [app] {
        log::Debug("Quit App");
        if (app) app->Quit();
    };
    _gui->Show<ConfirmDialog>(ConfirmArg::Build(
        "", kExitQuestion, {ButtonArg::Build("OK", true, quit), ButtonArg::Build("Cancel", true, nullptr)}));
}

}  // namespace blocks::screens
