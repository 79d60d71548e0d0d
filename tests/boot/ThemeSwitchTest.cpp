// The theme buttons of the whole game: a switch on the home screen recolours texts, dialogs and
// the board's cells, the pause menu switches back, and the choice outlives a restart.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "board_view/BlockView.h"
#include "board_view/LattisView.h"
#include "board_view/UnitView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"
#include "screens/MenuInHome.h"
#include "themes/ThemeAsset.h"

namespace blocks::boot {
namespace {

using themes::ThemeEnum;

constexpr const char* kHomePath = "GUI/GroupScene/Home";
constexpr const char* kGamePath = "GUI/GroupScene/Game";
constexpr const char* kDialogs = "GUI/GroupDialog";
// At 60 frames per second the fade takes 12 frames, which leaves 8 to spare before a test compares
// colours.
constexpr int kFadeFrames = 20;  // the 0.2 s fade and a little

class ThemeSwitchTest : public testing::AppTest {
protected:
    platform::Color Night(ThemeEnum element) { return night->ColorOf(element, platform::Color::Clear()); }
    platform::Color Day(ThemeEnum element) { return day->ColorOf(element, platform::Color::Clear()); }
    platform::Color TextColor(const std::string& path) {
        platform::SceneObject* object = Find(path);
        // A path that finds no object yields the clear colour, so the caller's comparison fails
        // with a readable mismatch instead of a null dereference.
        return object ? object->GetComponent<platform::Text>()->color : platform::Color::Clear();
    }
    platform::Color ImageColor(const std::string& path) {
        platform::SceneObject* object = Find(path);
        return object ? object->GetComponent<platform::Image>()->color : platform::Color::Clear();
    }
    // Valid only while the game screen is shown, so call it after WaitShown has succeeded.
    board_view::LattisView& GameView() { return *Shown<screens::Game>()->_lattisView; }

    // The order of the loaded assets matters: index 0 is day and index 1 is night, the same
    // numbers the test expects in themeSelected after each switch.
    std::shared_ptr<const themes::ThemeAsset> day = themes::LoadThemeAssets(BLOCKS_ASSETS_DIR)[0];
    std::shared_ptr<const themes::ThemeAsset> night = themes::LoadThemeAssets(BLOCKS_ASSETS_DIR)[1];
};

// Follows one choice through a running game: a screen already on display, a dialog opened
// afterwards, the board cells, and then the same views again after the pause menu switches back.
// The stored index is checked after each switch, so painting and saving are both covered.
TEST_F(ThemeSwitchTest, TheHomeButtonTurnsTheWholeGameToNightAndThePauseMenuBackToDay) {
    ReturningPlayer();
    Start();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    const std::string title = std::string(kHomePath) + "/Title";
    EXPECT_EQ(TextColor(title), Day(ThemeEnum::Text));

    Tap(std::string(kHomePath) + "/NightShit");
    Frames(kFadeFrames);
    EXPECT_EQ(TextColor(title), Night(ThemeEnum::Text));
    // Only the red channel is compared here, so the image's other channels, alpha included, are
    // not pinned by this check.
    EXPECT_EQ(ImageColor(kHomePath).r, Night(ThemeEnum::BackGround).r);
    EXPECT_EQ(StoredBlocks()->themeSelected, 1);

    Tap(std::string(kHomePath) + "/Settings");
    ASSERT_NE(WaitShown<screens::MenuInHome>(), nullptr);
    EXPECT_EQ(ImageColor(std::string(kDialogs) + "/MenuInHome/Card"), Night(ThemeEnum::Panel))
        << "a dialog opened in the night theme shows it from its first frame";
    Back();
    ASSERT_TRUE(WaitGone<screens::MenuInHome>());

    Tap(std::string(kHomePath) + "/Modes/Mode_classic");
    ASSERT_NE(WaitShown<screens::Game>(), nullptr);
    // This pointer is kept across the later switch. Reading the same view again then shows that
    // existing cells are recoloured in place, without the board being rebuilt.
    board_view::UnitView* empty = GameView().board->ViewAt(0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Back()->color, Night(ThemeEnum::Block_BackGround));

    Tap(std::string(kGamePath) + "/Pause");
    ASSERT_NE(WaitShown<screens::MenuInGame>(), nullptr);
    Tap(std::string(kDialogs) + "/MenuInGame/Card/NightShit");
    Frames(kFadeFrames);
    EXPECT_EQ(empty->Back()->color, Day(ThemeEnum::Block_BackGround));
    // The loop keeps the last cell with a value above 0. Which one it finds does not matter,
    // because the expected colour is derived from that cell's own value.
    board_view::UnitView* filled = nullptr;
    for (board_view::UnitView* view : GameView().nextBlocks[0]->Views()) {
        if (view->Value() > 0) filled = view;
    }
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->Front()->color, Day(board_view::Palette::CellElement(filled->Value())));
    EXPECT_EQ(ImageColor(std::string(kDialogs) + "/MenuInGame/Card").r, Day(ThemeEnum::Panel).r);
    EXPECT_EQ(StoredBlocks()->themeSelected, 0);
}

TEST_F(ThemeSwitchTest, TheChosenThemeIsBackAfterARestart) {
    ReturningPlayer();
    Start();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap(std::string(kHomePath) + "/NightShit");
    // The game stops straight after the tap, with no frames given to the fade, so the choice has
    // to be stored without depending on the fade finishing.
    Stop();

    Start();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    // No fade frames are run here either: by the time Home is shown, the title and the camera
    // background must already have their night colours.
    EXPECT_EQ(TextColor(std::string(kHomePath) + "/Title"), Night(ThemeEnum::Text));
    EXPECT_EQ(engine->MainCamera().backgroundColor, Night(ThemeEnum::BackGround));
}

}  // namespace
}  // namespace blocks::boot
