/*
 * Assembles the objects and components of the game view in code and wires them to one another by
 * pointer. BuildGameView makes the pools first, because the board, the snap piece and the slots
 * all draw their cells from the same one. The visible layers follow, and then the state views,
 * which are given the view, pools, layers and animators they work with. The Make functions each
 * build one part and return the component that the rest is wired to. The state views are
 * registered last, once their fields are set.
 */
#include "board_view/GameViewTemplate.h"

#include <string>

#include "board_view/BlockDraggable.h"
#include "board_view/BlockView.h"
#include "board_view/DropDownAnimation.h"
#include "board_view/LattisView.h"
#include "board_view/Palette.h"
#include "board_view/PhaseViews.h"
#include "board_view/PlayingView.h"
#include "board_view/ReviveView.h"
#include "board_view/ScoreEffect.h"
#include "board_view/UnitView.h"
#include "gui/Pool.h"
#include "gui/Widgets.h"
#include "platform/assets/Templates.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace blocks::board_view {

namespace {

using platform::Animator;
using platform::CanvasGroup;
using platform::Color;
using platform::Image;
using platform::RectTransform;
using platform::SceneObject;
using platform::Template;
using platform::Text;
using platform::Vec2;
using platform::Vec3;

// Cells along one side of the board; used here only to size the board's background.
constexpr int kBoardSide = 8;
constexpr float kBoardPadding = 12;

const Template& CellTemplate() {
    // A function-local static, so the template is made on the first call and shared by every game
    // view built later.
    static const Template cell("BoardView/Cell", UnitView::BuildTemplate);
    return cell;
}
const Template& ScoreEffectTemplate() {
    static const Template effect("BoardView/ScoreEffect", ScoreEffect::BuildTemplate);
    return effect;
}
const Template& DebrisTemplate() {
    static const Template debris("BoardView/Debris", DropDownAnimation::BuildDebrisTemplate);
    return debris;
}

// A pool whose pattern is a template copy kept inactive under it, filled with `prewarm` copies
// so the first game does not make them during play.
gui::Pool& MakePool(SceneObject& parent, const char* name, const Template& pattern, int buffer, int prewarm) {
    SceneObject& holder = parent.CreateChild(name);
    auto& pool = holder.AddComponent<gui::Pool>();
    auto copy = pattern.Build();
    copy->SetActive(false);  // before it joins the scene, so its components are not created
    // The holder takes over the copy, so the pattern sits under the same object that carries the
    // pool.
    pool.SetPattern(holder.AddChild(std::move(copy)));
    pool.SetBuffer(buffer);
    while (static_cast<int>(pool.IdleCount()) < prewarm) pool.AddMore();
    return pool;
}

BlockView& MakeBlockView(SceneObject& object, gui::Pool& cells) {
    auto& view = object.AddComponent<BlockView>();
    view.SetPool(cells);
    view.GridObject();
    return view;
}

BlockView& MakeSlot(SceneObject& slots, int index, float x, const GameViewLayout& layout, gui::Pool& cells) {
    SceneObject& slot = slots.CreateChild("Slot" + std::to_string(index));
    // The slot object marks the resting place and the piece is its child, so a piece at rest is at
    // its parent's origin.
    slot.SetLocalPosition({x, 0, 0});
    SceneObject& piece = slot.CreateChild("Block");
    piece.AddComponent<RectTransform>(Vec2{layout.slotTouchSize, layout.slotTouchSize});
    // The picture is fully transparent: it draws nothing and serves as the touch area,
    // slotTouchSize on each side whatever the shape of the piece.
    auto& touch = piece.AddComponent<Image>(Color::Clear());
    BlockView& view = MakeBlockView(piece, cells);
    auto& draggable = piece.AddComponent<BlockDraggable>();
    draggable.Bind(view, touch);
    draggable._offet = layout.lift;
    draggable._returnSpeed = layout.returnSpeed;
    view.SetDraggable(&draggable);
    // A slot stays hidden until LattisView::ShowNextBlock binds a piece to it and shows it.
    view.Hide();
    return view;
}

Text& MakeText(SceneObject& parent, const char* name, Vec2 size, float fontSize, themes::ThemeEnum color) {
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>(size);
    return gui::widgets::Tint(object.AddComponent<Text>("", fontSize), color);
}

// The combo words: each trigger pops its word up and fades it out within the 1.5 s it is shown.
Animator& MakeComboWords(SceneObject& parent, float y) {
    SceneObject& wordObject = parent.CreateChild("ComboWord");
    wordObject.AddComponent<RectTransform>(Vec2{520, 110});
    Text& word = wordObject.AddComponent<Text>("", 84, gui::theme::Paint(Palette::kComboText).Initial().WithAlpha(0));
    // The word fades in and out by itself; the theme gives only its colour.
    wordObject.AddComponent<themes::TextThemeListener>(word, Palette::kComboText, true);
    word.Owner().SetLocalPosition({0, y, 0});
    auto& animator = word.Owner().AddComponent<Animator>();
    struct Word {
        const char* trigger;
        const char* label;
    };
    for (Word entry : {Word{CleanUpView::Awesome, "Awesome!"}, Word{CleanUpView::Incredible, "Incredible!"},
                       Word{CleanUpView::Perfect, "Perfect!"}}) {
        std::string label = entry.label;
        // The label is captured by value because the animator keeps this function after the loop's
        // variables are gone.
        auto pop = [label](SceneObject& object) {
            Text* text = object.GetComponent<Text>();
            if (!text) return;
            // A new trigger can arrive while the last word is still growing or fading; its tweens
            // would go on changing the scale and alpha set below.
            platform::KillTweens(object);
            platform::KillTweens(*text);
            text->text = label;
            // Only alpha is written, so the colour given by the theme stays.
            text->color.a = 1;
            object.SetLocalScale(0.3f);
            platform::TweenLocalScale(object, Vec3::One(), 0.3f).SetEase(platform::Ease::OutBack);
            // The fade ends at 1.1 + 0.35 = 1.45 s, just inside the 1.5 s of the state.
            platform::TweenAlpha(*text, 0, 0.35f).SetDelay(1.1f);
        };
        animator.AddState({entry.trigger, 1.5f, pop, Animator::kDefaultState});
        animator.AddTrigger(entry.trigger, entry.trigger);
    }
    return animator;
}

// The out-of-moves notice: a pill with the reason, faded in for the notice time.
Animator& MakeNotice(SceneObject& parent, float y, float shownFor, Text*& text) {
    // The text component is handed back through the reference parameter, so that the state views
    // sharing the notice can set its wording.
    SceneObject& notice = parent.CreateChild("Notice");
    notice.SetLocalPosition({0, y, 0});
    notice.AddComponent<RectTransform>(Vec2{440, 110});
    gui::widgets::Tint(notice.AddComponent<Image>(Color::White(), 55), Palette::kNoticeBackground).raycastTarget = false;
    auto& group = notice.AddComponent<CanvasGroup>();
    group.alpha = 0;
    // The notice lies over the board, so it must not take touches; at alpha 0 it is still there.
    group.SetReceivesInput(false);
    text = &MakeText(notice, "Text", {420, 90}, 54, Palette::kNoticeText);
    auto& animator = notice.AddComponent<Animator>();
    auto show = [](SceneObject& object) {
        if (auto* canvas = object.GetComponent<CanvasGroup>()) platform::TweenAlpha(*canvas, 1, 0.25f);
        // The scale is set back on each showing, so the pop also plays when the notice was shown
        // before.
        object.SetLocalScale(0.8f);
        platform::TweenLocalScale(object, Vec3::One(), 0.25f).SetEase(platform::Ease::OutBack);
    };
    auto hide = [](SceneObject& object) {
        if (auto* canvas = object.GetComponent<CanvasGroup>()) platform::TweenAlpha(*canvas, 0, 0.2f);
    };
    animator.AddState({"out_of_move", shownFor, show, "notice_hide"});
    // The 0.2 s taken off is the length of notice_hide, so showing and fading out together last
    // kTimesUpSeconds. The caller shortens shownFor in the same way.
    animator.AddState({EndView::kTimesUpTrigger, EndView::kTimesUpSeconds - 0.2f, show, "notice_hide"});
    animator.AddTrigger(EndView::kTimesUpTrigger, EndView::kTimesUpTrigger);
    animator.AddState({"notice_hide", 0.2f, hide, Animator::kDefaultState});
    animator.AddTrigger("out_of_move", "out_of_move");
    return animator;
}

}  // namespace

LattisView& BuildGameView(SceneObject& parent, const GameViewLayout& layout) {
    if (layout.background) {
        // The backdrop is a child of the parent, not of the view's root, so the layout's position
        // and scale do not affect it.
        SceneObject& backdrop = parent.CreateChild("GameBackground");
        backdrop.AddComponent<RectTransform>(Vec2{540, 960});
        gui::widgets::Tint(backdrop.AddComponent<Image>(), Palette::kBackground).raycastTarget = false;
    }
    SceneObject& root = parent.CreateChild("GameView");
    root.SetLocalPosition(layout.position);
    root.SetLocalScale(layout.scale);
    auto& view = root.AddComponent<LattisView>();

    SceneObject& pools = root.CreateChild("Pools");
    // Of the 112 cells, 64 cover the 8 x 8 board, which leaves 48 for the snap piece and the slots
    // before more have to be made.
    gui::Pool& cells = MakePool(pools, "Cells", CellTemplate(), 16, 112);
    gui::Pool& scores = MakePool(pools, "ScoreEffects", ScoreEffectTemplate(), 2, 4);
    gui::Pool& debris = MakePool(pools, "Debris", DebrisTemplate(), 16, 64);

    SceneObject& boardObject = root.CreateChild("Board");
    boardObject.SetLocalPosition({0, layout.boardY, 0});
    // 8 * 70 + 12 = 572. The cells themselves span 8 * 68 + 7 * 2 = 558, which leaves a border of
    // 7 on each side.
    const float boardSide = kBoardSide * BlockView::kNormal.Pitch() + kBoardPadding;
    boardObject.AddComponent<RectTransform>(Vec2{boardSide, boardSide});
    gui::widgets::Tint(boardObject.AddComponent<Image>(Color::White(), 18), Palette::kBoard).raycastTarget = false;
    view.board = &MakeBlockView(boardObject, cells);
    view.board->SetShowsEmptyCells(true);

    view.trophyGroup = &root.CreateChild("TrophyGroup");
    view.tutorialGroup = &root.CreateChild("TutorialGroup");
    // The group stays off until LattisView::SetupTutorial turns it on in place of the trophy
    // group.
    view.tutorialGroup->SetActive(false);
    view.txtTutorialDesc = &MakeText(*view.tutorialGroup, "TutorialDesc", {560, 80}, 34, Palette::kNoticeText);
    // The text is centred 50 above the board's top edge: with the default boardY of 110 that is
    // 110 + 286 + 50 = 446.
    view.txtTutorialDesc->Owner().SetLocalPosition({0, layout.boardY + boardSide / 2 + 50, 0});

    SceneObject& snapObject = root.CreateChild("SnapBlock");
    // The group's alpha dims the snap piece as a whole, so its cells can keep the same colours as
    // those of a real piece.
    snapObject.AddComponent<CanvasGroup>().alpha = 0.42f;
    view.snapBlock = &MakeBlockView(snapObject, cells);
    view.snapBlock->SnapHide();

    SceneObject& slots = root.CreateChild("NextBlocks");
    slots.SetLocalPosition({0, layout.slotsY, 0});
    for (int i = 0; i < puzzle::LattisGame::NUM_NEXT_BLOCK; ++i) {
        // The middle slot is at 0; with the default spacing the three are at -228, 0 and 228.
        view.nextBlocks[static_cast<std::size_t>(i)] = &MakeSlot(slots, i, (i - 1) * layout.slotSpacing, layout, cells);
    }

    SceneObject& debrisLayer = root.CreateChild("DebrisLayer");
    if (layout.debrisCeiling != 0) {
        // A clip from far below the screen up to the ceiling, the layer itself at the origin.
        constexpr float kBelow = 2000;
        const float height = layout.debrisCeiling + kBelow;
        // The pivot's height is the share of the clip that lies below the origin. A ceiling of 500
        // gives a height of 2500 and a pivot of 0.8, so the clip runs from -2000 to 500.
        debrisLayer.AddComponent<RectTransform>(Vec2{2000, height}, Vec2{0.5f, kBelow / height});
        debrisLayer.AddComponent<platform::Mask>();
    }
    SceneObject& scoreLayer = root.CreateChild("ScoreEffectLayer");
    Animator& comboWords = MakeComboWords(root, layout.boardY + 40);
    Text* noticeText = nullptr;

    SceneObject& states = root.CreateChild("StateViews");
    auto& dropDown = states.AddComponent<DropDownAnimation>();
    dropDown.rigidBodyPool = &debris;
    dropDown.layer = &debrisLayer;
    // Gravity scale, life in seconds, then the lowest and highest velocity: pieces leave to either
    // side but always start upwards.
    dropDown.parameter = {2.2f, 1.0f, {-380, 150}, {380, 620}};

    auto& start = states.AddComponent<StartView>();
    auto& setup = states.AddComponent<SetupView>();
    setup.gameView = &view;
    auto& deal = states.AddComponent<AddGeometricView>();
    deal._gameView = &view;
    auto& playing = states.AddComponent<PlayingView>();
    playing._gameView = &view;
    playing.scoreEffectPool = &scores;
    playing.scoreEffectLayer = &scoreLayer;
    // LattisView keeps this pointer to take the normal playing view out for a tutorial and put it
    // back afterwards.
    view._playingView = &playing;
    auto& cleanUp = states.AddComponent<CleanUpView>();
    cleanUp.gameView = &view;
    cleanUp.animator = &comboWords;
    cleanUp.dropDownAnimation = &dropDown;
    auto& revive = states.AddComponent<ReviveView>();
    revive.gameView = &view;
    revive.dropDownAnimation = &dropDown;
    // This call also fills noticeText, so it has to come before the text is passed to the revive
    // and end views. The 0.2 s is again the fade-out.
    revive.notify = &MakeNotice(root, layout.boardY, revive.timeNotifi - 0.2f, noticeText);
    revive.txtNotify = noticeText;
    auto& end = states.AddComponent<EndView>();
    end.gameView = &view;
    // The end view reuses the revive view's notice and tells it apart by its own trigger.
    end.notify = revive.notify;
    end.txtNotify = noticeText;
    for (puzzle_view::StateView* state : std::initializer_list<puzzle_view::StateView*>{
             &start, &setup, &deal, &playing, &cleanUp, &revive, &end}) {
        view.AddStateView(*state);
    }
    return view;
}

}  // namespace blocks::board_view
