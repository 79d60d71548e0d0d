/*
 * Replaces one game with the next and decides which playing view plays it. InitGame silences the
 * views of the old game, puts the normal playing view back, creates and initializes the new game,
 * then applies the normal or the tutorial setup. The two playing views stand in for each other in
 * the list of state views, so each switch removes one before adding the other. The end of a
 * tutorial takes effect in two steps: the view changes at once, the rest when the playing state is
 * next entered.
 */
#include "board_view/LattisView.h"

#include <algorithm>

#include "board_view/BlockView.h"
#include "board_view/PlayingView.h"
#include "analytics/Analytics.h"
#include "data/Data.h"
#include "data/records/TutorialRecords.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "puzzle/Mode.h"

namespace blocks::board_view {

platform::Routine LattisView::WaitUnpaused(LattisView* view, double seconds) {
    // The scheduler's allowance for sums of float deltas: unpaused, this ends when WaitSeconds would.
    constexpr double kTolerance = 1e-6;
    double left = seconds;
    // Paused frames take nothing off, and a pause also holds the loop once the time is used up. A
    // wait of 0.1 s at 0.05 s per frame takes two frames, or five with three paused ones between;
    // a wait of 0 while unpaused ends without a frame.
    while (left > kTolerance || view->Paused()) {
        co_await platform::NextFrame{};
        if (!view->Paused()) left -= view->GetScene()->Time().deltaTime;
    }
}

void LattisView::OnInject(const platform::Container& container) {
    BaseGameView::OnInject(container);
    _analytics = container.Find<analytics::Analytics>();
}

void LattisView::AddListener(puzzle_view::LattisListener& listener) {
    bool present = std::any_of(_listeners.begin(), _listeners.end(),
                               [&listener](const auto& added) { return added.Get() == &listener; });
    if (!present) _listeners.emplace_back(&listener);
}

void LattisView::RemoveListener(puzzle_view::LattisListener& listener) {
    // Entries that no longer hold a listener are swept out along the way.
    std::erase_if(_listeners, [&listener](const auto& added) { return !added || added.Get() == &listener; });
}

void LattisView::StopPresenting() {
    for (puzzle_view::StateView* view : _stateViews) view->StopAllRoutines();
    // The tutorial's view is told separately, since it is in the list of state views only while a
    // tutorial is being played.
    if (_playingViewTutorial) _playingViewTutorial->LeaveGame();
    for (BlockView* view : {board, snapBlock}) {
        if (view) view->Unbind();
    }
    for (BlockView* slot : nextBlocks) {
        if (!slot) continue;
        slot->Unbind();
        slot->Hide();
    }
}

void LattisView::InitGame(const std::string& gameId, std::optional<std::uint64_t> seed) {
    StopPresenting();
    // The normal playing view hears of the new game like every other view, also when the
    // tutorial's view stood in for it in the game before.
    HandBackPlaying();
    auto game = std::make_unique<puzzle::LattisGame>();
    game->masterMode = data::Data::Get<puzzle::MasterMode>(modeId());
    // The id is recorded only together with a seed; a gameId passed alone has no effect.
    if (seed) {
        game->Seed(*seed);
        game->record.gameId = gameId;
    }
    game->AddListener(this);
    // This frees the game retired before and keeps the current one alive, so InitGame can be
    // reached from a call inside the current game without destroying it under that call.
    _retired = std::move(_game);
    _game = std::move(game);
    _game->Initialized();
    if (Argument.tutorial && _playingViewTutorial) {
        SetupTutorial();
    } else {
        SetupNormal();
    }
}

void LattisView::SetupNormal() {
    HandBackPlaying();
    if (tutorialGroup) tutorialGroup->SetActive(false);
    if (trophyGroup) trophyGroup->SetActive(true);
    allowCountingScore = true;
    // Timed modes get no backup, and neither does a view without a game.
    allowBackup = _game && !_game->masterMode.Timer.enable;
}

void LattisView::SetupTutorial() {
    if (!_playingViewTutorial || !_game) return;
    if (_playingView) RemoveStateView(*_playingView);
    puzzle_view::StateView& tutorial = *_playingViewTutorial;
    // HandBackPlaying took this view off the list before the game was initialized, so it is given
    // the game and its initialization here by hand.
    tutorial.iGame = _game.get();
    tutorial.OnInitialized(*_game);
    // Removing first keeps a single entry even if the view is already listed.
    RemoveStateView(tutorial);
    AddStateView(tutorial);
    allowBackup = false;
    allowCountingScore = false;
    if (tutorialGroup) tutorialGroup->SetActive(true);
    if (trophyGroup) trophyGroup->SetActive(false);
    SentLogTutorial(modeId(), true);
}

void LattisView::FinishTutorial() {
    data::UserTutorial::Finish(modeId());
    HandBackPlaying();
    // The groups and the score and backup flags keep their tutorial values until OnStateEnter sees
    // the playing state and runs SetupNormal.
    dirtySetupNormal = true;
    SentLogTutorial(modeId(), false);
}

// A normal game (a restart or skip during the tutorial, or the game after its last step) is
// played by the normal playing view, whatever the tutorial had put in its place.
void LattisView::HandBackPlaying() {
    if (_playingViewTutorial) RemoveStateView(*_playingViewTutorial);
    if (_playingView) {
        RemoveStateView(*_playingView);
        AddStateView(*_playingView);
    }
}

void LattisView::SentLogTutorial(const std::string& mode, bool begin) {
    if (Argument.howToPlay || !_analytics) return;
    const auto* tutorial = data::MasterTutorial::FindByModeId(mode);
    if (!tutorial) return;
    _analytics->LogEvent("tutorial_" + tutorial->Id() + "_" + (begin ? "start" : "finish"));
}

void LattisView::OnStateEnter(puzzle::LattisGame& game, puzzle::IState& state) {
    if (&state == game.playing.get() && dirtySetupNormal) {
        dirtySetupNormal = false;
        SetupNormal();
    }
}

void LattisView::ShowNextBlock() {
    puzzle::LattisGame* game = Game();
    if (!game) return;
    for (int i = 0; i < puzzle::LattisGame::NUM_NEXT_BLOCK; ++i) {
        BlockView* view = nextBlocks[static_cast<std::size_t>(i)];
        if (!view) continue;
        puzzle::NextGeometric& piece = game->NextGeometricAt(i);
        view->Setup(piece.values);
        if (piece.removed) {
            view->Hide();
            continue;
        }
        // The size is forced while the piece is not yet shown, so it does not appear at the size
        // its slot had before.
        view->ForceCellSize(BlockView::kHide);
        view->Normal();
        view->Show();
    }
}

}  // namespace blocks::board_view
