// The home screen's layout: title, total score, the four modes with their best scores, the
// daily challenge, and the row of secondary buttons.
#include "gui/Transitions.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/DailyEntry.h"
#include "screens/Home.h"
#include "screens/Modes.h"
#include "screens/ScreenTemplates.h"
#include "gui/Theme.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayout.h"
#include "gui/Widgets.h"

namespace blocks::screens {

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;
namespace w = gui::widgets;
namespace theme = gui::theme;

// A row of little coloured blocks over the title, in the cells' colours.
void TitleBlocks(SceneObject& parent, float y) {
    // The loop below runs to 5, so it must change together with the number of colours here.
    const themes::ThemeEnum colors[] = {themes::ThemeEnum::Block_01, themes::ThemeEnum::Block_02,
                                        themes::ThemeEnum::Block_03, themes::ThemeEnum::Block_04,
                                        themes::ThemeEnum::Block_07};
    for (int i = 0; i < 5; ++i) {
        // Centres the row on x = 0: the five blocks land at -92, -46, 0, 46 and 92. At 40 wide
        // they keep a gap of 6, and the second and fourth sit 12 higher.
        const float x = (i - 2) * 46.0f;
        const float lift = (i % 2 == 0) ? 0.0f : 12.0f;
        w::Panel(parent, "TitleBlock", {x, y + lift}, {40, 40}, colors[i], 9).raycastTarget = false;
    }
}

constexpr Vec2 kRowSize{420, 84};
// A row is 84 high, so a step of 92 leaves 8 between neighbours.
constexpr float kRowStep = 92;

// The index picks the mode, its colour and its slot in Home::txtModes, so those three lists must
// stay in the same order.
void ModeButton(Home& home, SceneObject& parent, std::size_t index, float y) {
    const ModeEntry& mode = kModes[index];
    platform::Button& button = w::MakeButton(parent, "Mode_" + std::string(mode.id), std::string(mode.title), {0, y},
                                   kRowSize, {theme::kModeColors[index], theme::kTextOnButton, 34, 26});
    platform::Text* caption = w::CaptionOf(button);
    // The trophy and the best score are added beside the caption, under the same parent, so their
    // positions share its origin at the middle of the button.
    SceneObject& face = *caption->Owner().Parent();
    // At x = -60 and 240 wide the caption covers -180 to 60, which keeps it clear of the trophy,
    // whose left edge is at 112 - 15 = 97.
    caption->Owner().SetLocalPosition({-60, 0, 0});
    caption->align = platform::TextAlign::Left;
    caption->Owner().GetComponent<platform::RectTransform>()->SetSize({240, 60});
    w::Trophy(face, "Trophy", {112, 0}, 30);
    // The dashes stand until Home::Fill writes the stored best.
    home.txtModes[index] = &w::Label(face, "Best", "---", {168, 0}, {90, 50}, 28, theme::kTextOnButton);
    // The handler keeps its own copy of the id, since it runs long after this function has
    // returned.
    const std::string id(mode.id);
    button.onClick.Add([&home, id] { home.OnClickGotoGame(id); });
}

// The daily challenge under the modes: its name and count-down on top, its state below.
void DailyButton(Home& home, SceneObject& parent, float y) {
    platform::Button& button = w::MakeButton(parent, "Daily", "Daily", {0, y}, kRowSize,
                                             {theme::kDailyColor, theme::kTextOnButton, 32, 26});
    platform::Text* caption = w::CaptionOf(button);
    SceneObject& face = *caption->Owner().Parent();
    // Caption and countdown split the top line in halves, -190 to 0 and 0 to 190. The status below
    // is 380 wide, so it starts at the same left edge as the caption.
    caption->Owner().SetLocalPosition({-95, 14, 0});
    caption->align = platform::TextAlign::Left;
    caption->Owner().GetComponent<platform::RectTransform>()->SetSize({190, 40});
    auto& entry = button.Owner().AddComponent<DailyEntry>();
    entry.txtCountdown = &w::Label(face, "Countdown", "", {95, 14}, {190, 30}, 20, theme::kTextOnButton,
                                   platform::TextAlign::Right);
    entry.txtStatus = &w::Label(face, "Status", DailyEntry::kChecking, {0, -20}, {380, 30}, 22, theme::kTextOnButton,
                                platform::TextAlign::Left);
    for (platform::Text* text : {entry.txtCountdown, entry.txtStatus}) text->minFontSize = 14;
    // A tap goes to the DailyEntry and not straight to Home. The game opens only when the entry
    // calls onDealt with an issued seed, so this must be set before a tap can arrive.
    entry.onDealt = [&home](const puzzle::IssuedSeed& issued) { home.OpenDaily(issued); };
    button.onClick.Add([&entry] { entry.OnClick(); });
    home.daily = &entry;
}

platform::Button& RoundButton(SceneObject& parent, const std::string& name, const std::string& caption, float x, float y,
                              theme::Paint face = theme::kRoundButton) {
    return w::MakeButton(parent, name, caption, {x, y}, {92, 64}, {face, theme::kText, 20, 20});
}

}  // namespace

void BuildHome(SceneObject& root) {
    root.AddComponent<platform::RectTransform>().FillParent();
    w::Tint(root.AddComponent<platform::Image>(), theme::kBackground);
    // Home is added before the children because the helpers and click handlers below hold a
    // reference to it. They also fill in its text pointers, which have to be set before Home::Fill
    // runs, as it skips null ones.
    auto& home = root.AddComponent<Home>();

    // Children added later are painted over earlier ones, so the band comes before the title and
    // scores that lie on it.
    w::Panel(root, "Band", {0, 320}, {540, 340}, theme::kBackgroundBand).raycastTarget = false;
    TitleBlocks(root, 400);
    w::Label(root, "Title", "Blocks", {0, 310}, {480, 100}, 84, theme::kText);
    w::Label(root, "TotalCaption", "TOTAL SCORE", {0, 222}, {300, 30}, 22, theme::kTextSoft);
    home.txtTotalScore = &w::Label(root, "TotalScore", "0", {0, 186}, {300, 50}, 42, themes::ThemeEnum::Home_HightScore);

    SceneObject& modes = w::Placed(root, "Modes", {0, -40}, {440, 440});
    // With four modes the rows sit at 154, 62, -30 and -122 inside the "Modes" object.
    for (std::size_t i = 0; i < kModes.size(); ++i) ModeButton(home, modes, i, 154 - kRowStep * i);
    // The daily takes the place of the next row, but its parent is the root, so the -40 offset of
    // "Modes" is added by hand: -40 + 154 - 92 * 4 = -254. Moving "Modes" means changing this
    // number too.
    DailyButton(home, root, -40 + 154 - kRowStep * kModes.size());

    home.txtUserName = &w::Label(root, "UserName", "You", {0, -320}, {300, 36}, 26, theme::kTextSoft);
    // In a row that closes up when the update button is hidden.
    SceneObject& bar = w::Placed(root, "Buttons", {0, -384}, {500, 70});
    // Five cells of 92 with four gaps of 10 fill the bar's 500 exactly; a sixth button would need
    // a wider bar or narrower cells.
    bar.AddComponent<platform::GridLayout>(5, Vec2{92, 64}, Vec2{10, 0});
    RoundButton(bar, "RateMe", "Rate", -204, 0, themes::ThemeEnum::Home_Rate_Me).onClick.Add([&home] { home.ShowRateMeDialog(); });
    platform::Button& boards = RoundButton(bar, "LeaderBoards", "Ranks", -102, 0);
    RoundButton(bar, "Statistics", "Stats", 0, 0).onClick.Add([&home] { home.OnOpenStatistics(); });
    RoundButton(bar, "PlayerName", "Name", 102, 0).onClick.Add([&home] { home.OnClickChangeName(); });
    platform::Button& update = RoundButton(bar, "UpdateApp", "Update", 204, 0);
    boards.onClick.Add([&home] { home.OpenLeaderBoardWithID("classic"); });
    update.onClick.Add([&home] { home.OpenUpdateApp(); });
    // The badge is a child of the update button, over its top right corner, so it disappears with
    // the button when Home::Fill hides that.
    w::Panel(update.Owner(), "NewVersion", {38, 26}, {18, 18}, theme::kDanger, 9).raycastTarget = false;
    home.goUpdateApp = &update.Owner();
    home.txtAppVersion = &w::Label(root, "AppVersion", "", {0, -450}, {300, 24}, 18, theme::kTextSoft);
    RoundButton(root, "Settings", "Menu", 200, 440).onClick.Add([&home] { home.OnOpenSetting(); });
    w::ThemeButton(root, "NightShit", {-216, 440}, 64, themes::ThemeEnum::Home_NightShit);

    gui::AddSceneTransitions(root);
}

}  // namespace blocks::screens
