#include "screens/BackgroundPause.h"

#include "board_view/LattisView.h"
#include "gui/GUI.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"
#include "screens/Game.h"
#include "screens/MenuInGame.h"

namespace blocks::screens {

void BackgroundPause::OnInject(const platform::Container& container) {
    _gui = container.Find<gui::GUI>();
    if (_listenerId != 0) return;
    _app = container.Find<platform::AppServices>();
    // Tied to this component's life: the services may be gone before the window is destroyed.
    if (_app) _listenerId = _app->AddPauseListener([this](bool paused) { OnPause(paused); }, AliveFlag());
}

// A game still being played, with no dialog over it: a game-over, revive or pause menu that is
// up already stays as it is.
bool BackgroundPause::InPlay() const {
    if (!game || !game->_lattisView || !_gui) return false;
    const puzzle::LattisGame* lattis = game->_lattisView->Game();
    if (!lattis || lattis->ended != puzzle::EndGame::None) return false;
    if (_gui->FindGroupBy<Game>().InTransition()) return false;  // coming or going
    return _gui->FindGroupBy<MenuInGame>().PresentBuilder() == nullptr;
}

void BackgroundPause::OnPause(bool paused) {
    if (paused && InPlay()) game->OnClickMenu();
}

}  // namespace blocks::screens
