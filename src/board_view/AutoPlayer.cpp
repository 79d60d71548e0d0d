/*
 * Plays the game one step per update through pointer events. OnUpdate first finishes a press in
 * progress: a tap is released on the next update, while a drag passes through StepDrag over
 * several updates before its release. Only when idle does it look for an interstitial and then let
 * the game's state choose between play-again, the revive video and a new move. `_finger` carries
 * the pointer position from each step to the next, so the release happens where the last press or
 * move was.
 */
#include "board_view/AutoPlayer.h"

#include "board_view/BlockView.h"
#include "board_view/LattisView.h"
#include "board_view/UnitView.h"
#include "log/Log.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/ads/DemoAdOverlay.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Controls.h"

namespace blocks::board_view {

namespace {

// The first active object of that name in the subtree.
platform::SceneObject* FindActiveByName(platform::SceneObject& from, const std::string& name) {
    // An inactive object cuts off its whole subtree, so a button inside a hidden window is not
    // found even if the button itself is active.
    if (!from.ActiveSelf() || from.IsDestroyed()) return nullptr;
    if (from.Name() == name) return &from;
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        if (auto* found = FindActiveByName(from.Child(i), name)) return found;
    }
    return nullptr;
}

}  // namespace

platform::Vec2 ScreenPointOf(const platform::Camera& camera, const platform::SceneObject& object) {
    return camera.WorldToScreenPoint(object.WorldPosition());
}

platform::Vec2 FingerForCell(const platform::Camera& camera, const BlockView& board, const BlockView& piece,
                             platform::Vec2 finger, int x, int y) {
    if (piece.Views().empty()) return finger;
    const platform::Vec2 target = camera.WorldToScreenPoint(board.CellCenterWorld(x, y));
    const platform::Vec2 first = camera.WorldToScreenPoint(piece.Views().front()->Owner().WorldPosition());
    // Shifts the finger by the gap still to close: with the target at (300, 500), the first cell
    // at (120, 200) and the finger at (130, 90), the result is (310, 390).
    return finger + (target - first);
}

LattisView* AutoPlayer::FindView() {
    if (LattisView* view = _view.Get(); view && view->Owner().ActiveInHierarchy()) return view;
    // The game screen comes and goes with its window; look for it again now and then.
    if (++_sinceSearch < searchInterval) return nullptr;
    _sinceSearch = 0;
    _view = _engine.Canvas().GetComponentInChildren<LattisView>();
    return _view.Get();
}

bool AutoPlayer::ReadyToMove(LattisView& view) {
    puzzle::LattisGame* game = view.Game();
    const bool playing = game && game->CurrentState() == game->playing.get();
    // Counts calls in a row that find the game playing. With settleFrames at 16, the sixteenth is
    // the first that allows a move.
    _idleFrames = playing ? _idleFrames + 1 : 0;
    return playing && _idleFrames >= settleFrames;
}

void AutoPlayer::OnUpdate(const platform::FrameTime&) {
    switch (_phase) {
        case Phase::Tapping:
            _engine.PointerUp(_finger);
            _phase = Phase::Idle;
            return;
        case Phase::Releasing:
            _engine.PointerUp(_finger);
            _phase = Phase::Idle;
            // Restarts the settling count, so the next move waits again. The move is counted
            // whether or not the board accepted the drop.
            _idleFrames = 0;
            ++_moves;
            return;
        case Phase::Dragging:
            if (LattisView* view = FindView()) {
                StepDrag(*view);
            } else {
                // The view went away in mid-drag: release the pointer so it does not stay pressed,
                // and count no move.
                _engine.PointerUp(_finger);
                _phase = Phase::Idle;
            }
            return;
        case Phase::Idle: break;
    }
    if (TryCloseInterstitial()) return;
    LattisView* view = FindView();
    puzzle::LattisGame* game = view ? view->Game() : nullptr;
    // A missing view or game is handled like a finished one, since the play-again button is
    // searched for on the whole canvas.
    if (!game || game->CurrentState() == game->end.get()) {
        TryPlayAgain();
        return;
    }
    if (game->CurrentState() == game->revive.get()) {
        TryWatchVideo();
        return;
    }
    if (!ReadyToMove(*view)) return;
    if (auto move = ChooseMove(*view, *game)) StartMove(*view, *move);
}

std::optional<sim::Move> AutoPlayer::ChooseMove(LattisView& view, puzzle::LattisGame& game) const {
    // A scripted view has the last word: when it offers no move, nothing is played, and the
    // heuristic is not asked instead.
    if (auto* scripted = dynamic_cast<const IScriptedMove*>(view.FindStateView(*game.playing))) {
        return scripted->ScriptedMove();
    }
    return sim::ChooseMove(game);
}

void AutoPlayer::StartMove(LattisView& view, const sim::Move& move) {
    BlockView* piece = view.nextBlocks[static_cast<std::size_t>(move.slot)];
    // With no piece in the slot the phase stays Idle, so a later update chooses again.
    if (!piece) return;
    _move = move;
    _finger = ScreenPointOf(_engine.MainCamera(), piece->Owner());
    _frame = 0;
    _engine.PointerDown(_finger);
    _phase = Phase::Dragging;
}

void AutoPlayer::StepDrag(LattisView& view) {
    BlockView& piece = *view.nextBlocks[static_cast<std::size_t>(_move.slot)];
    ++_frame;
    // Until the drag has begun the piece does not follow the finger; aim at where it will be.
    const platform::Vec2 wanted = FingerForCell(_engine.MainCamera(), *view.board, piece, _finger, _move.x, _move.y);
    // Covers an equal share of what remains, re-aimed each frame because the piece's offset and
    // size still change. With dragFrames at 14, frame 1 goes 1/14 of the way, frame 13 half of the
    // rest, and frame 14 lands on the target.
    const int left = dragFrames - _frame + 1;
    _finger = left > 1 ? _finger + (wanted - _finger) * (1.0f / static_cast<float>(left)) : wanted;
    _engine.PointerMove(_finger);
    // One more frame after arrival (frame 15 of 14) corrects the aim once the piece has followed;
    // the pointer goes up on the update after that.
    if (_frame >= dragFrames + 1) _phase = Phase::Releasing;
}

void AutoPlayer::TryPlayAgain() {
    if (++_sinceButtonSearch < searchInterval) return;
    _sinceButtonSearch = 0;
    platform::SceneObject* button = FindActiveByName(_engine.Canvas(), playAgainName);
    if (!button) return;
    Tap(*button);
    ++_restarts;
    log::Info("Autoplay: play again");
}

// Takes every revive offered: taps the watch button once it can be pressed, then leaves the
// video alone until it has run out.
void AutoPlayer::TryWatchVideo() {
    if (++_sinceButtonSearch < searchInterval) return;
    _sinceButtonSearch = 0;
    if (FindActiveByName(_engine.Canvas(), adOverlayName)) return;
    platform::SceneObject* object = FindActiveByName(_engine.Canvas(), watchVideoName);
    auto* button = object ? object->GetComponent<platform::Button>() : nullptr;
    // A button that cannot be pressed yet is tried again after another search interval.
    if (!button || !button->IsInteractable()) return;
    Tap(*object);
    ++_videos;
    log::Info("Autoplay: watch the video for a revive");
}

// Closes demo interstitials, which would otherwise wait for a player forever; a rewarded video
// is left to run out. (The consent notice and the home screen are the navigator's.)
bool AutoPlayer::TryCloseInterstitial() {
    // Between searches the answer is false, so the rest of the idle work goes on; true ends it for
    // this update only.
    if (++_sinceNoticeSearch < searchInterval) return false;
    _sinceNoticeSearch = 0;
    platform::SceneObject& canvas = _engine.Canvas();
    if (platform::SceneObject* overlay = FindActiveByName(canvas, adOverlayName)) {
        auto* ad = overlay->GetComponent<platform::ads::DemoAdOverlay>();
        platform::SceneObject* close = overlay->Find(adCloseName);
        if (!ad || ad->Kind() != platform::ads::DemoAdKind::Interstitial || !close) return true;
        Tap(*close);
        // Starts the count below zero so that the overlay is not tapped again while it closes.
        _sinceNoticeSearch = -afterTapFrames;
        log::Info("Autoplay: close the interstitial");
        return true;
    }
    return false;
}

// Only presses; the Tapping phase releases at the same `_finger` on the next update. With
// afterTapFrames at 90 and searchInterval at 20, the next button search happens on the 110th
// attempt. Play-again and watch-video share that counter.
void AutoPlayer::Tap(const platform::SceneObject& object) {
    _finger = ScreenPointOf(_engine.MainCamera(), object);
    _engine.PointerDown(_finger);
    _phase = Phase::Tapping;
    // The button stays on screen while its window hides; one tap is enough.
    _sinceButtonSearch = -afterTapFrames;
}

}  // namespace blocks::board_view
