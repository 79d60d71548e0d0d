// The dialogs' layouts: a rounded card in the middle of the screen over the dimming overlay.
#include "board_view/Palette.h"
#include "gui/Transitions.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/Confetti.h"
#include "screens/FinishGame.h"
#include "screens/HightScoreBinding.h"
#include "screens/EditNameDialog.h"
#include "screens/MenuInGame.h"
#include "screens/ScreenTemplates.h"
#include "screens/controls/CellMarksToggle.h"
#include "screens/controls/NotificationToggle.h"
#include "screens/controls/SoundSwitches.h"
#include "gui/Theme.h"
#include "platform/ui/Controls.h"
#include "gui/Widgets.h"

namespace blocks::screens {

namespace {

using platform::SceneObject;
using platform::Vec2;
namespace w = gui::widgets;
namespace theme = gui::theme;

// Play Again and OK take this style, while Home on the game-over card and Close take the secondary
// one below. The pause menu spells its styles out instead, since its three big buttons take their
// colours from the theme's own Menu entries.
constexpr w::ButtonStyle kPrimaryButton{theme::kPrimary, theme::kTextOnButton, 32, 24};
constexpr w::ButtonStyle kSecondaryButton{theme::kSecondary, theme::kTextOnButton, 30, 24};

}  // namespace

// The title shares its row with the theme button only; Ranks has a row of its own under the
// three choices.
void BuildMenuInGame(SceneObject& root) {
    // The component sits on the root and the visuals on the card. The click handlers below hold
    // the component by reference, so it must live as long as the buttons do.
    SceneObject& card = w::DialogCard(root, {420, 640});
    auto& menu = root.AddComponent<MenuInGame>();
    // The title spans x -120 to 120 and the theme button, 56 wide at 162, starts at 134. A wider
    // title box would run into the button.
    w::Label(card, "Title", "Paused", {0, 255}, {240, 60}, 48, theme::kText).minFontSize = 28;
    w::ThemeButton(card, "NightShit", {162, 255}, 56, themes::ThemeEnum::Menu_NightShit);
    // The three choices are 84 high and 105 apart, which leaves gaps of 21. Ranks is 64 high at
    // -150, so its top edge at -118 stays 26 below Home's bottom edge at -92.
    w::MakeButton(card, "Resume", "Resume", {0, 160}, {320, 84}, {themes::ThemeEnum::Menu_Resume, theme::kTextOnButton, 32, 24})
        .onClick.Add([&menu] { menu.OnClickResume(); });
    w::MakeButton(card, "Reset", "Restart", {0, 55}, {320, 84}, {themes::ThemeEnum::Menu_Reset, theme::kTextOnButton, 30, 24})
        .onClick.Add([&menu] { menu.OnClickReset(); });
    w::MakeButton(card, "Home", "Home", {0, -50}, {320, 84}, {themes::ThemeEnum::Menu_Home, theme::kTextOnButton, 30, 24})
        .onClick.Add([&menu] { menu.OnClickHome(); });
    w::MakeButton(card, "LeaderBoard", "Ranks", {0, -150}, {320, 64}, {theme::kRoundButton, theme::kText, 26, 20})
        .onClick.Add([&menu] { menu.OnTapShowLeaderBoard(); });
    SceneObject& switches = w::SwitchRow(card, {0, -245});
    AddSoundSwitches(switches);
    AddNotificationSwitch(switches);
    AddCellMarksSwitch(switches);
    gui::AddDialogTransitions(root);
}

// The "New best!" line, hidden until a game beats its mode's best.
SceneObject& NewBestLine(SceneObject& card, float y) {
    // The holder is returned rather than the label, so that FinishGame can show and scale the
    // whole line as one object.
    SceneObject& line = w::Placed(card, "NewBest", {0, y}, {300, 48});
    w::Label(line, "Label", FinishGame::kNewBest, {0, 0}, {300, 48}, 38, theme::kTrophyDark);
    line.SetActive(false);
    return line;
}

// What the game achieved: a row of small tiles, a caption over a figure; the time's tile
// shows only in timed modes and the row closes up without it.
void Summary(FinishGame& finish, SceneObject& card, float y) {
    // The width is what four tiles need: 4 x 92 plus 3 gaps of 8 makes 392. Change the tile size,
    // the gap and this width together.
    SceneObject& row = w::Placed(card, "Summary", {0, y}, {392, 72});
    row.AddComponent<platform::GridLayout>(4, Vec2{92, 72}, Vec2{8, 0});
    // Both arrays are indexed by FinishGame::Figure and must keep its order. A figure added to the
    // enum needs an entry in each, or the loop reads past their end.
    constexpr const char* kCaptions[] = {"LINES", "PIECES", "STREAK", "TIME"};
    constexpr const char* kNames[] = {"Lines", "Pieces", "Streak", "Time"};
    for (int figure = 0; figure < FinishGame::kFigureCount; ++figure) {
        SceneObject& tile = w::Panel(row, kNames[figure], {0, 0}, {92, 72}, theme::kBackground, 14).Owner();
        tile.GetComponent<platform::Image>()->raycastTarget = false;
        platform::Text& caption = w::Label(tile, "Caption", kCaptions[figure], {0, 18}, {88, 24}, 16, theme::kTextSoft);
        // Kept because FinishGame::ShowSummary rewrites this caption to "RINGS" on the ring board.
        if (figure == FinishGame::kLines) finish.linesCaption = &caption;
        // The value must stay a direct child of its tile: ShowSummary hides the time's tile by
        // switching off the parent of this text.
        finish.figures[static_cast<std::size_t>(figure)] = &w::Label(tile, "Value", "0", {0, -10}, {88, 36}, 28, theme::kText);
    }
}

// Lays the card out from top to bottom and hands the dialog a pointer to each part it changes
// later. FinishGame checks these pointers for null, so a part left out here is skipped there.
void BuildFinishGame(SceneObject& root) {
    SceneObject& card = w::DialogCard(root, {440, 660}, themes::ThemeEnum::Lose_Background);
    auto& finish = root.AddComponent<FinishGame>();
    w::Label(card, "Title", "Game Over", {0, 272}, {400, 64}, 50, theme::kText);
    w::Label(card, "ScoreCaption", "SCORE", {0, 214}, {300, 30}, 24, theme::kTextSoft);
    finish._txtScore = &w::Label(card, "Score", "0", {0, 150}, {360, 90}, 84, theme::kText);
    // The height of 76 is repeated for the Celebration holder below, so the confetti starts from
    // this line. Move both together.
    finish.newBest = &NewBestLine(card, 76);
    SceneObject& best = w::Placed(card, "Best", {0, 24}, {300, 48});
    w::Trophy(best, "Trophy", {-50, 0}, 40, themes::ThemeEnum::Lose_Troply);
    auto& bestText = w::Label(best, "BestScore", "0", {30, 0}, {120, 44}, 34, theme::kTrophyDark);
    bestText.align = platform::TextAlign::Left;
    // Replaces the x of 30 given above. The box, 120 wide, now spans -10 to 110, which leaves 20
    // between the figure and the trophy's right edge at -30.
    bestText.Owner().SetLocalPosition({50, 0, 0});
    // The binding shows nothing for a mode until it is told which one; FinishGame::OnShow passes
    // it the mode of the finished game.
    finish.bestText = &bestText.Owner().AddComponent<HightScoreBinding>(bestText);
    Summary(finish, card, -46);
    w::MakeButton(card, "PlayAgain", "Play Again", {0, -150}, {340, 88}, kPrimaryButton)
        .onClick.Add([&finish] { finish.OnClickReset(); });
    w::MakeButton(card, "Home", "Home", {0, -252}, {340, 80}, kSecondaryButton)
        .onClick.Add([&finish] { finish.OnClickHome(); });
    // Over the card and its buttons, taking no pointer.
    finish.confetti = &Confetti::AddTo(w::Placed(card, "Celebration", {0, 76}, {0, 0}));
    gui::AddDialogTransitions(root);
}


void BuildEditNameDialog(SceneObject& root) {
    SceneObject& card = w::DialogCard(root, {460, 380});
    auto& dialog = root.AddComponent<EditNameDialog>();
    w::Label(card, "Title", "Your name", {0, 130}, {400, 56}, 40, theme::kText);
    w::Label(card, "Hint", "Shown in the rankings", {0, 84}, {400, 30}, 20, theme::kTextSoft);
    dialog.ipName = &w::MakeTextInput(card, "IpName", "Type a name", {0, 10}, {380, 76}, 32);
    // Submitting from the field takes the same path as the OK button. The string handed over is
    // ignored, because OnTapOk reads the field itself.
    dialog.ipName->onSubmit.Add([&dialog](const std::string&) { dialog.OnTapOk(); });
    w::MakeButton(card, "Ok", "OK", {-100, -112}, {170, 80}, kPrimaryButton).onClick.Add([&dialog] { dialog.OnTapOk(); });
    w::MakeButton(card, "Close", "Close", {100, -112}, {170, 80}, kSecondaryButton)
        .onClick.Add([&dialog] { dialog.OnTapClose(); });
    gui::AddDialogTransitions(root);
}

}  // namespace blocks::screens
