/*
 * Plays a scripted game step by step on top of the normal playing view. OnInitialized fetches the
 * steps for the board's shape; on entry to play, OnEnter takes the front one, Setup puts it into
 * the game and the views, and two routines start, one for the hand and one for the ghost. The drag
 * callbacks and those routines meet in three flags, dragging, snapCorrect and finished, which the
 * routines poll frame by frame. A drop on the target runs an insert, and OnFinish ends the
 * tutorial once the list of steps is empty. InstallTutorialView has to wire the view before a game
 * uses it.
 */
#include "tutorial/PlayingViewTutorial.h"

#include <fmt/format.h>

#include "analytics/Analytics.h"
#include "board_view/BlockDraggable.h"
#include "board_view/BlockView.h"
#include "board_view/LattisView.h"
#include "board_view/UnitView.h"
#include "data/records/TutorialRecords.h"
#include "gui/Pool.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/HandPicture.h"
#include "tutorial/TutorialSteps.h"

namespace blocks::tutorial {

using board_view::BlockView;
using platform::NextFrame;
using platform::Vec3;
using platform::WaitSeconds;
using platform::WaitWhile;
using puzzle::LattisGame;

namespace {

// The world point of a block view's lower right corner (its last cell's); its centre when it
// has no cells.
Vec3 LowerRightCorner(const BlockView& block) {
    // back() on an empty list is undefined, so a block without cells is answered first.
    if (block.Views().empty()) return block.Owner().WorldPosition();
    const platform::SceneObject& last = block.Views().back()->Owner();
    const auto* rect = platform::RectTransform::Of(last);
    if (!rect) return last.WorldPosition();
    const platform::Rect area = rect->LocalRect();
    // A Rect's y is its lower edge, since y grows upwards, so (XMax, y) is the lower right corner
    // in the cell's own space; TransformPoint turns it into a world point.
    return last.TransformPoint({area.XMax(), area.y, 0});
}

}  // namespace

void PlayingViewTutorial::OnInject(const platform::Container& container) {
    PlayingView::OnInject(container);
    _analytics = container.Find<analytics::Analytics>();
}

std::optional<sim::Move> PlayingViewTutorial::ScriptedMove() const {
    // Until the first step is loaded _parameter holds only its defaults, and between an accepted
    // drop and the next Setup its move has already been made; neither may be offered to the
    // built-in player.
    if (stepCount == 0 || finished) return std::nullopt;
    return sim::Move{_parameter.index, _parameter.x, _parameter.y};
}

std::string PlayingViewTutorial::TutorialId() const {
    const auto* tutorial = data::MasterTutorial::FindByModeId(_gameView->modeId());
    return tutorial ? tutorial->Id() : std::string();
}

void PlayingViewTutorial::OnInitialized(LattisGame& game) {
    // A fresh pair for every tutorial game, whatever an abandoned one left behind.
    parameters = TutorialParameter::StepsFor(game.masterMode.Shape);
    if (btnMenu) btnMenu->SetActive(false);
}

void PlayingViewTutorial::LeaveGame() {
    PlayingView::LeaveGame();
    parameters.clear();
    snapCorrect = dragging = finished = false;
    // The pulse loops without end, so it has to be killed here rather than left to run out.
    _noticePulse.Kill();
    if (hand) hand->SetEnabled(false);
    if (noticeBlock) {
        noticeBlock->SnapHide();
        noticeBlock->Owner().SetActive(false);
    }
    if (btnMenu) btnMenu->SetActive(true);
}

void PlayingViewTutorial::OnEnter(LattisGame& game, puzzle::PlayingState&) {
    for (BlockView* slot : _gameView->nextBlocks) {
        if (auto* draggable = slot ? slot->Draggable() : nullptr) draggable->Listener = this;
    }
    // Taking the step out of the list here is what lets OnFinish recognise the last step by an
    // empty list. The count goes up before the event is sent, so a step's begin and end events
    // carry the same number, counted from 1.
    if (!parameters.empty()) {
        _parameter = std::move(parameters.front());
        parameters.erase(parameters.begin());
        Setup(game);
        ++stepCount;
        SendStepEvent("begin");
    }
    StartRoutine(Routine_Hand());
    StartRoutine(Routine_Notice());
}

void PlayingViewTutorial::Setup(LattisGame& game) {
    // The game's data has to change first: the board and slot views below are filled from it.
    ApplyStep(game, _parameter);
    _gameView->board->Setup(game.board.values);
    if (_gameView->txtTutorialDesc) _gameView->txtTutorialDesc->text = _parameter.desc;
    for (int i = 0; i < LattisGame::NUM_NEXT_BLOCK; ++i) {
        BlockView* slot = _gameView->nextBlocks[static_cast<std::size_t>(i)];
        if (!slot) continue;
        slot->Setup(game.NextGeometricAt(i).values);
        slot->ForceCellSize(BlockView::kHide);
        // Only the offered piece takes touches; a hidden slot must not catch them.
        if (auto* draggable = slot->Draggable()) draggable->SetEnable(i == _parameter.index);
        if (i == _parameter.index) {
            slot->Normal();
            slot->Show();
        } else {
            slot->Hide();
        }
    }
    _noticePulse.Kill();
    noticeBlock->SnapHide();
    noticeBlock->Setup(_parameter.block);
    noticeBlock->ForceCellSize(60, 2);
    noticeBlock->Owner().SetActive(false);
    // Cleared before OnEnter starts the routines, which would otherwise read the last step's
    // flags; a finished left true would end the new ghost after its first wait.
    snapCorrect = dragging = finished = false;
}

void PlayingViewTutorial::BeginDrag(BlockView& block) {
    dragging = true;
    if (hand) hand->SetEnabled(false);
    PlayingView::BeginDrag(block);
}

void PlayingViewTutorial::Dragging(BlockView& block) {
    int x = -1, y = -1;
    _gameView->board->SnapOf(block, x, y);
    // Routine_Notice reads this flag and hides the ghost while the piece hovers over its target.
    snapCorrect = _parameter.IsTarget(x, y);
    PlayingView::Dragging(block);
}

void PlayingViewTutorial::Dropped(BlockView& block) {
    BlockView& board = *_gameView->board;
    int x = -1, y = -1;
    board.SnapOf(block, x, y);
    PredictCleanBlock(*_gameView->snapBlock, x, y, false);
    LattisGame* game = Game();
    const int slot = SlotOf(block);
    // The step's target is asked for as well as a fit, so a piece held over another free cell
    // takes the return path below, as does a block that is in no slot (-1).
    if (game && slot >= 0 && _parameter.IsTarget(x, y) && board.CanInsert(block)) {
        noticeBlock->Owner().SetActive(false);
        // Set before Execute, so that whatever the insert sets off finds the step done. dragging
        // stays true on purpose: the pair of flags is how Routine_Hand tells an accepted drop from
        // a refused one.
        finished = true;
        puzzle::InsertCommand insert(slot, x, y);
        game->Execute(insert);
        return;
    }
    if (hand) hand->SetEnabled(true);
    snapCorrect = false;
    // With dragging false again, Routine_Hand leaves its wait and starts another round.
    dragging = false;
    block.Return();
    _gameView->snapBlock->SnapHide();
    board_view::LattisView& view = *_gameView;
    view.Dispatch([&view](puzzle_view::LattisListener& listener) { listener.OnRejectInsertCommand(view); });
}

void PlayingViewTutorial::OnFinish(LattisGame& game, puzzle::PlayingState& state, const puzzle::StateArgs& args) {
    SendStepEvent("end");
    // OnEnter removed the current step from the list, so an empty list means that the last step
    // has just ended.
    if (parameters.empty()) {
        _gameView->FinishTutorial();
        if (btnMenu) btnMenu->SetActive(true);
    }
    PlayingView::OnFinish(game, state, args);
}

void PlayingViewTutorial::SendStepEvent(const char* phase) {
    // Without an analytics service, or in a game opened as how-to-play, no step events are sent.
    if (!_analytics || _gameView->Argument.howToPlay) return;
    _analytics->LogEvent(fmt::format("tutorial_{}_step_{}_{}", TutorialId(), stepCount, phase));
}

// Compares addresses, not contents, since two slots may hold equal pieces.
int PlayingViewTutorial::SlotOf(const BlockView& block) const {
    for (std::size_t i = 0; i < _gameView->nextBlocks.size(); ++i) {
        if (_gameView->nextBlocks[i] == &block) return static_cast<int>(i);
    }
    return -1;
}

platform::Routine PlayingViewTutorial::Routine_Hand() {
    while (true) {
        if (hand) hand->SetEnabled(false);
        co_await WaitSeconds{0.5};
        BlockView* slot = _gameView->nextBlocks[static_cast<std::size_t>(_parameter.index)];
        // The step's offset is in world units, the views are in layout units: 0.5 becomes 48.
        const Vec3 offset = _parameter.offset * kLayoutUnitsPerWorldUnit;
        // From the lower right corners, so that the hand, which lies below and right of its
        // fingertip, leaves the piece and its target in sight.
        co_await HandAnim(LowerRightCorner(*slot), LowerRightCorner(*noticeBlock), offset);
        while (dragging && !finished) co_await NextFrame{};
        // Still dragging here means that the wait ended through finished, so the step is over.
        // After a refused drop dragging is false and the demonstration begins again.
        if (dragging) co_return;
    }
}

// One round lasts about 2.3 seconds: 0.2 fading in, 0.4 turning from 30 to 45 degrees, 0.2 at rest
// and 1.5 moving to the target.
platform::Routine PlayingViewTutorial::HandAnim(Vec3 start, Vec3 end, Vec3 offset) {
    if (!hand) co_return;
    platform::SceneObject& object = hand->Owner();
    // A tween left over from an earlier round would pull the hand away from the new start.
    platform::KillTweens(object);
    const Vec3 endPoint = end + offset;
    hand->SetEnabled(true);
    object.SetLocalRotation(30);
    object.SetWorldPosition(start + offset);
    hand->color.a = 0;
    platform::Tween fadeIn = platform::TweenAlpha(*hand, 1, 0.2f);
    auto fadingIn = [fadeIn] { return fadeIn.IsActive(); };
    co_await WaitWhile{fadingIn};
    platform::Tween turn = platform::TweenLocalRotation(object, 45, 0.4f);
    auto turning = [turn] { return turn.IsActive(); };
    co_await WaitWhile{turning};
    co_await WaitSeconds{0.2};
    platform::Tween move = platform::TweenWorldPosition(object, endPoint, 1.5f);
    co_await WaitSeconds{1};
    platform::Tween fadeOut = platform::TweenAlpha(*hand, 0, 1);
    auto bothRunning = [move, fadeOut] { return move.IsActive() && fadeOut.IsActive(); };
    // Ends with whichever tween stops first. The fade starts 1 second into the 1.5 second move, so
    // the move ends first, half a second into the fade, and Routine_Hand then switches the hand
    // off.
    co_await WaitWhile{bothRunning};
}

platform::Routine PlayingViewTutorial::Routine_Notice() {
    co_await WaitSeconds{0.25};
    // The piece may have been placed during the wait; then the ghost must not appear at all.
    if (finished) co_return;
    if (noticeGroup) {
        noticeGroup->alpha = 0.3f;
        // Swings between 0.3 and 0.7, 0.6 seconds each way, until it is killed.
        _noticePulse = platform::TweenAlpha(*noticeGroup, 0.7f, 0.6f).SetLoops(-1, platform::LoopType::Yoyo);
    }
    platform::SceneObject& notice = noticeBlock->Owner();
    while (true) {
        _gameView->board->SnapBlock(*noticeBlock, _parameter.x, _parameter.y);
        notice.SetActive(!snapCorrect);
        // Tested after the line above, so the ghost ends up hidden whatever snapCorrect says.
        if (finished) {
            notice.SetActive(false);
            _noticePulse.Kill();
            co_return;
        }
        co_await NextFrame{};
    }
}

PlayingViewTutorial& InstallTutorialView(board_view::LattisView& view, platform::SceneObject* menuButton) {
    // The view must already have its normal playing view, whose score effect pool and layer are
    // shared with the tutorial's.
    board_view::PlayingView& playing = *view._playingView;
    auto& tutorial = playing.Owner().AddComponent<PlayingViewTutorial>();
    tutorial._gameView = &view;
    tutorial.scoreEffectPool = playing.scoreEffectPool;
    tutorial.scoreEffectLayer = playing.scoreEffectLayer;
    tutorial.btnMenu = menuButton;

    platform::SceneObject& notice = view.Owner().CreateChild("NoticeBlock");
    auto& group = notice.AddComponent<platform::CanvasGroup>();
    // The ghost lies over the board and must not catch the pointer meant for what is under it.
    group.SetReceivesInput(false);
    tutorial.noticeGroup = &group;
    auto& noticeBlock = notice.AddComponent<BlockView>();
    if (auto* cells = view.Owner().Find("Pools/Cells")) noticeBlock.SetPool(*cells->GetComponent<gui::Pool>());
    noticeBlock.GridObject();
    notice.SetActive(false);
    tutorial.noticeBlock = &noticeBlock;

    platform::SceneObject& handObject = view.tutorialGroup->CreateChild("Hand");
    handObject.AddComponent<platform::RectTransform>(platform::Vec2{90, 140});
    auto& hand = handObject.AddComponent<HandPicture>();
    hand.color = platform::Color::Hex(0xFFE3C8);
    // The hand covers part of the scene as it moves; without this it would take the touch that
    // should lift the piece.
    hand.raycastTarget = false;
    hand.SetEnabled(false);
    tutorial.hand = &hand;

    // The hand is drawn over the pieces it points at.
    view.tutorialGroup->SetAsLastSibling();
    view._playingViewTutorial = &tutorial;
    return tutorial;
}

}  // namespace blocks::tutorial
