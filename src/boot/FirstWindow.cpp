/*
 * Decides from the stored records what start-up opens, and fills in the argument the game window
 * receives.
 */
#include "boot/FirstWindow.h"

#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "data/records/TutorialRecords.h"

namespace blocks::boot {

std::string FindFirstOpenTutorial() {
    for (const auto& tutorial : data::Data::Alls<data::MasterTutorial>()) {
        if (!tutorial.firstOpenApp) continue;
        if (!data::Data::Get<data::UserTutorial>(tutorial.id).finished) return tutorial.id;
    }
    return {};
}

FirstWindow ChooseFirstWindow() {
    FirstWindow first;
    // A pending tutorial outranks a saved game, whose backup is left untouched in its record.
    if (auto tutorial = FindFirstOpenTutorial(); !tutorial.empty()) {
        first.kind = FirstWindow::Kind::TutorialGame;
        first.argument.modeId = tutorial;
        first.argument.tutorial = true;
        return first;
    }
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (blocks && blocks->backupGame) {
        first.kind = FirstWindow::Kind::SavedGame;
        first.argument.modeId = blocks->backupGame->modeId;
        first.argument.backup = blocks->backupGame;
        return first;
    }
    // Neither case applied, so the defaults stand: kind Home and an argument nobody has filled.
    return first;
}

}  // namespace blocks::boot
