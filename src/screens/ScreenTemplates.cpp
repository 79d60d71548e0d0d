/*
 * Ties each window's resource path to the function that builds it, so that a window can be created
 * from its path. The paths are lookup keys: changing one here means changing it wherever the
 * window is asked for.
 */
#include "screens/ScreenTemplates.h"

#include "gui/ConfirmDialog.h"

#include "leaderboard/LeaderBoardDialog.h"
#include "platform/assets/Templates.h"
#include "revive/ReviveDialog.h"
#include "screens/MenuInHome.h"
#include "screens/StatisticsDialog.h"

namespace blocks::screens {

void RegisterScreenTemplates(platform::TemplateRegistry& templates) {
    templates.Register("Home/Home", BuildHome);
    templates.Register("Game/Game", BuildGame);
    templates.Register("MenuInGame/MenuInGame", BuildMenuInGame);
    templates.Register("FinishGame/FinishGame", BuildFinishGame);
    templates.Register("Dialogs/Confirm", gui::BuildConfirmDialog);
    templates.Register("Home/MenuInHome", BuildMenuInHome);
    templates.Register("Dialogs/EditName", BuildEditNameDialog);
    templates.Register("Home/Statistics", BuildStatisticsDialog);
    // The leaderboard and revive modules register their own templates, which keeps their paths out
    // of this list.
    leaderboard::RegisterLeaderBoardTemplates(templates);
    revive::RegisterReviveDialogTemplate(templates);
}

}  // namespace blocks::screens
