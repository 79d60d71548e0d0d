#pragma once
// A built-in player for demos and soak tests. It plays through the real input path: pointer
// down on a piece, a drag over several frames, pointer up over the target cell; it picks its
// moves with the simulator's heuristic, and taps the game-over dialog's play-again button.
#include <optional>
#include <string>

#include "base/BaseBehaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "sim/Player.h"

namespace blocks::platform {
class Camera;
class Engine;
class SceneObject;
}

namespace blocks::board_view {

class BlockView;
class LattisView;

// Where the finger must be for a dragged piece's first cell to lie on the centre of a board
// cell, given where the finger is now: the piece follows the finger rigidly while dragged.
platform::Vec2 FingerForCell(const platform::Camera& camera, const BlockView& board, const BlockView& piece,
                             platform::Vec2 finger, int x, int y);
// The screen point of an object's origin.
platform::Vec2 ScreenPointOf(const platform::Camera& camera, const platform::SceneObject& object);

// A playing view that allows exactly one move (a tutorial step) names it to the built-in player;
// none while it has no move to offer.
class IScriptedMove {
public:
    virtual ~IScriptedMove() = default;
    virtual std::optional<sim::Move> ScriptedMove() const = 0;
};

class AutoPlayer : public base::BaseBehaviour {
public:
    explicit AutoPlayer(platform::Engine& engine) : _engine(engine) {}

    int settleFrames = 16;  // after entering play, so the dealt pieces have finished appearing
    int dragFrames = 14;    // longer than the lift, so the piece has its final offset and size
    int searchInterval = 20;
    int afterTapFrames = 90;  // before looking for a button again
    std::string playAgainName = "PlayAgain";
    std::string watchVideoName = "WatchAd";          // the revive dialog's watch button
    std::string adOverlayName = "DemoAdOverlay";     // a video is playing: let it run out
    std::string adCloseName = "Close";               // closes a demo interstitial

    int MovesPlayed() const { return _moves; }
    int GamesRestarted() const { return _restarts; }
    int VideosStarted() const { return _videos; }

protected:
    void OnUpdate(const platform::FrameTime& time) override;

private:
    enum class Phase { Idle, Dragging, Releasing, Tapping };

    LattisView* FindView();
    bool ReadyToMove(LattisView& view);
    void StartMove(LattisView& view, const sim::Move& move);
    void StepDrag(LattisView& view);
    void TryPlayAgain();
    void TryWatchVideo();
    bool TryCloseInterstitial();
    std::optional<sim::Move> ChooseMove(LattisView& view, puzzle::LattisGame& game) const;
    void Tap(const platform::SceneObject& object);

    platform::Engine& _engine;
    platform::Ref<LattisView> _view;
    Phase _phase = Phase::Idle;
    sim::Move _move;
    platform::Vec2 _finger;
    int _frame = 0;
    int _idleFrames = 0;
    int _sinceSearch = 0;
    int _sinceButtonSearch = 0;
    int _sinceNoticeSearch = 0;
    int _moves = 0;
    int _restarts = 0;
    int _videos = 0;
};

}  // namespace blocks::board_view
