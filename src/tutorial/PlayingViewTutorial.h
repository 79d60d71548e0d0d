#pragma once
// The playing view of a tutorial game. Each entry into playing loads the next scripted step
// (board, piece, message), shows a hand that drags from the piece to the target and a pulsing
// ghost of the piece at the target, and accepts a drop only there, even where the piece would
// fit elsewhere. After the last step the game view puts the normal playing view back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board_view/AutoPlayer.h"
#include "board_view/PlayingView.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"
#include "tutorial/TutorialParameter.h"

namespace blocks::platform {
class CanvasGroup;
class Image;
class SceneObject;
}  // namespace blocks::platform

namespace blocks::analytics {
class Analytics;
}

namespace blocks::tutorial {

class PlayingViewTutorial : public board_view::PlayingView, public board_view::IScriptedMove {
public:
    // Offsets of the steps are in the original scene's world units; this many layout units each.
    static constexpr float kLayoutUnitsPerWorldUnit = 96;

    TutorialParameter _parameter;
    platform::Graphic* hand = nullptr;  // a HandPicture, its fingertip at its origin
    bool dragging = false;
    bool finished = false;
    bool snapCorrect = false;
    board_view::BlockView* noticeBlock = nullptr;
    platform::CanvasGroup* noticeGroup = nullptr;
    platform::SceneObject* btnMenu = nullptr;
    std::vector<TutorialParameter> parameters;
    int stepCount = 0;
    analytics::Analytics* _analytics = nullptr;

    void OnInject(const platform::Container& container) override;

    void BeginDrag(board_view::BlockView& block) override;
    void Dragging(board_view::BlockView& block) override;
    void Dropped(board_view::BlockView& block) override;
    // A game left during its steps (a restart) takes its hand, ghost and steps with it and
    // gives the menu button back.
    void LeaveGame() override;

    // The built-in player drops on the step's target.
    std::optional<sim::Move> ScriptedMove() const override;

    // The tutorial id of the running game's mode, for the analytics events ("" when none).
    std::string TutorialId() const;

protected:
    void OnInitialized(puzzle::LattisGame& game) override;
    void OnEnter(puzzle::LattisGame& game, puzzle::PlayingState& state) override;
    void OnFinish(puzzle::LattisGame& game, puzzle::PlayingState& state, const puzzle::StateArgs& args) override;

private:
    void Setup(puzzle::LattisGame& game);
    void SendStepEvent(const char* phase);
    int SlotOf(const board_view::BlockView& block) const;
    platform::Routine Routine_Hand();
    platform::Routine HandAnim(platform::Vec3 start, platform::Vec3 end, platform::Vec3 offset);
    platform::Routine Routine_Notice();

    platform::Tween _noticePulse;
};

// Adds the tutorial's playing view, its hand and its notice block to a built game view, so that
// games opened with the tutorial flag play the scripted steps. `menuButton` (may be null) is
// hidden while the steps run.
PlayingViewTutorial& InstallTutorialView(board_view::LattisView& view, platform::SceneObject* menuButton);

}  // namespace blocks::tutorial
