// The game screen's layout: pause button, score, best score with the trophy and the countdown
// at the top, the game view (board and the three pieces) below, and the border decoration of
// the ring board.
#include "board_view/BlockView.h"
#include "board_view/ClockWarning.h"
#include "board_view/GameViewTemplate.h"
#include "board_view/LattisView.h"
#include "revive/ReviveDecision.h"
#include "tutorial/PlayingViewTutorial.h"
#include "gui/Transitions.h"
#include "listeners/InGameInterstitial.h"
#include "listeners/InGameTracker.h"
#include "listeners/ScoreRecorder.h"
#include "listeners/SinglePlayer.h"
#include "listeners/SoundInGame.h"
#include "listeners/TallyRecorder.h"
#include "platform/ui/Controls.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/BackgroundPause.h"
#include "screens/Game.h"
#include "screens/HightScoreBinding.h"
#include "screens/ScreenTemplates.h"
#include "gui/Theme.h"
#include "platform/ui/Controls.h"
#include "gui/Widgets.h"

namespace blocks::screens {

namespace {

using platform::SceneObject;
using platform::Vec2;
namespace w = gui::widgets;
namespace theme = gui::theme;

// The game view is scaled so the board (8 cells of 70) sits between the countdown and the
// waiting pieces: its centre at y = -60 + 110 * 0.8 = 28, its side 8 * 70 * 0.8 = 448.
constexpr float kBoardSide = 448;
constexpr float kTimerWidth = 340;
// Between the board's top edge (252) and the countdown bar (268): the top bar starts here.
constexpr float kTopBarBottom = 262;

constexpr board_view::GameViewLayout GameViewLayout() {
    board_view::GameViewLayout layout{{0, -60, 0}, 0.8f};
    layout.debrisCeiling = (kTopBarBottom - layout.position.y) / layout.scale;
    return layout;
}
constexpr board_view::GameViewLayout kGameViewLayout = GameViewLayout();

void BestScore(Game& game, SceneObject& parent) {
    SceneObject& best = w::Placed(parent, "Best", {0, 418}, {220, 50});
    w::Trophy(best, "Trophy", {-34, 0}, 38, themes::ThemeEnum::Game_Troply);
    auto& text = w::Label(best, "BestScore", "0", {40, 0}, {110, 44}, 32, themes::ThemeEnum::Game_HightScore);
    text.align = platform::TextAlign::Left;
    game._hightScoreBinding = &text.Owner().AddComponent<HightScoreBinding>(text);
}

// The bar on the left and, clear of its end, the clock; both warn in the last seconds.
void Countdown(Game& game, SceneObject& parent) {
    listeners::SinglePlayer& driver = *game.singlePlayer;
    SceneObject& timer = w::Placed(parent, "Timer", {0, 276}, {460, 40});
    auto& bar = w::Panel(timer, "Bar", {-50, 0}, {kTimerWidth, 16}, theme::kTimerBack, 8);
    auto& fill = w::Panel(bar.Owner(), "Fill", {0, 0}, {kTimerWidth, 16}, theme::kTimerFill, 8);
    fill.raycastTarget = false;
    bar.raycastTarget = false;
    auto& slider = bar.Owner().AddComponent<platform::Slider>();
    slider.fill = &fill.Owner();
    slider.interactable = false;
    driver._sliderTime = &slider;
    auto& clock = w::Label(timer, "TimeRemain", "", {196, 0}, {100, 36}, 26, theme::kText, platform::TextAlign::Left);
    driver._txtTimeRemain = &clock;
    driver._timer = &timer;
    auto& warning = timer.AddComponent<board_view::ClockWarning>();
    warning.gameView = game._lattisView;
    warning.fill = &fill;
    warning.back = &bar;
    warning.normalBack = theme::kTimerBack;
    warning.warningBack = theme::kTimerWarningBack;
    warning.label = &clock;
    warning.pulsing = &timer;
    warning.normalFill = theme::kTimerFill;
    warning.normalLabel = theme::kText;
    warning.warningColor = theme::kTimerWarning;
    timer.SetActive(false);
}

// A frame around the board, faded in for the ring board. It lies in the game view just over
// the board, so the pieces, a dragged one above all, and the effects pass over it. Inside, it
// is laid out in the screen's units.
platform::CanvasGroup& BorderDecoration(board_view::LattisView& view) {
    SceneObject& board = view.board->Owner();
    SceneObject& frame = view.Owner().CreateChild("BorderMode");
    frame.SetSiblingIndex(board.SiblingIndex() + 1);
    frame.SetLocalPosition(board.LocalPosition());
    frame.SetLocalScale(1 / kGameViewLayout.scale);
    frame.AddComponent<platform::RectTransform>(Vec2{kBoardSide, kBoardSide});
    const float half = kBoardSide / 2 + 10;
    const float thick = 8;
    w::Panel(frame, "Top", {0, half}, {kBoardSide + 28, thick}, theme::kBorderFrame, 4).raycastTarget = false;
    w::Panel(frame, "Bottom", {0, -half}, {kBoardSide + 28, thick}, theme::kBorderFrame, 4).raycastTarget = false;
    w::Panel(frame, "Left", {-half, 0}, {thick, kBoardSide + 28}, theme::kBorderFrame, 4).raycastTarget = false;
    w::Panel(frame, "Right", {half, 0}, {thick, kBoardSide + 28}, theme::kBorderFrame, 4).raycastTarget = false;
    auto& group = frame.AddComponent<platform::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    return group;
}

}  // namespace

void BuildGame(SceneObject& root) {
    root.AddComponent<platform::RectTransform>().FillParent();
    auto& game = root.AddComponent<Game>();

    // The game view paints the screen's backdrop, so it goes first and the top bar over it;
    // a background of our own would only be painted over.
    SceneObject& area = w::Placed(root, "GameView", {0, 0}, {540, 960});
    game._lattisView = &board_view::BuildGameView(area, kGameViewLayout);
    game.borderMode = &BorderDecoration(*game._lattisView);

    SceneObject& listenersObject = root.CreateChild("Listeners");
    auto& score = w::Label(root, "Score", "0", {0, 342}, {400, 90}, 78, themes::ThemeEnum::Game_Score);
    game.scoreRecorder = &listenersObject.AddComponent<listeners::ScoreRecorder>(&score);
    game.singlePlayer = &listenersObject.AddComponent<listeners::SinglePlayer>();
    game.singlePlayer->game = &game;
    auto& tracker = listenersObject.AddComponent<listeners::InGameTracker>();
    tracker.scoreRecorder = game.scoreRecorder;
    tracker.SceneGame = &game;
    game.AddListener(*game.scoreRecorder);
    game.AddListener(listenersObject.AddComponent<listeners::TallyRecorder>());
    game.AddListener(*game.singlePlayer);
    game.AddListener(tracker);
    game.AddListener(listenersObject.AddComponent<listeners::InGameInterstitial>());
    game.AddListener(listenersObject.AddComponent<listeners::SoundInGame>());
    listenersObject.AddComponent<BackgroundPause>().game = &game;

    BestScore(game, root);
    Countdown(game, root);
    auto& pause = w::PauseButton(root, "Pause", {-212, 418}, 76, themes::ThemeEnum::Game_Menu);
    pause.onClick.Add([&game] { game.OnClickMenu(); });
    tutorial::InstallTutorialView(*game._lattisView, &pause.Owner());
    revive::InstallReviveDecision(*game._lattisView);
    gui::AddSceneTransitions(root);
}

}  // namespace blocks::screens
