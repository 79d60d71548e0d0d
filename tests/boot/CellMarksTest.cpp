// The colour-blind aid on the real game drawn headless, in both themes: off at first; once
// switched on in a menu every one of the nine cell kinds carries its own mark, on the board
// and in the tray, and the choice is stored. With BLOCKS_WRITE_SCREENSHOTS=1 the frames are
// written to docs/screenshots/cell-marks-THEME.png.
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppFixture.h"
#include "DrawnFrame.h"
#include "board_view/BlockView.h"
#include "board_view/CellMark.h"
#include "board_view/LattisView.h"
#include "board_view/UnitView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Motion2D.h"
#include "platform/ui/RectTransform.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"
#include "screens/MenuInHome.h"

namespace blocks::boot {
namespace {

constexpr int kSamples = 20;  // a cell's face read as 20 x 20 samples
using Mask = std::array<bool, kSamples * kSamples>;

int Distance(SDL_Color a, platform::Color b) {
    return std::abs(a.r - static_cast<int>(std::lround(b.r * 255))) + std::abs(a.g - static_cast<int>(std::lround(b.g * 255))) +
           std::abs(a.b - static_cast<int>(std::lround(b.b * 255)));
}

class CellMarksTest : public testing::AppTest {
protected:
    // A returning player in a classic game, in the day (0) or night (1) theme.
    void PlayClassic(int theme) {
        ReturningPlayer();
        demoAds = "rewarded:never";  // a game over ends at once
        StoreBeforeStart("Blocks_UserBlocks", R"({"themeSelected": )" + std::to_string(theme) + "}");
        Start(true);
        ASSERT_NE(WaitShown<screens::Home>(), nullptr);
        Tap("GUI/GroupScene/Home/Modes/Mode_classic");
        ASSERT_NE(WaitShown<screens::Game>(), nullptr);
        ASSERT_TRUE(StepUntil([this] { return Running() && Running()->CurrentState() == Running()->playing.get(); }));
        view = Shown<screens::Game>()->_lattisView;
    }
    // Kinds 1 to 8 along the top row and 9 under the first, and three one-kind pieces.
    void ShowEveryKind() {
        puzzle::LattisGame& lattis = *Running();
        for (int kind = 1; kind <= 9; ++kind) lattis.board.values.Set((kind - 1) % 8, (kind - 1) / 8, kind);
        view->board->Refesh();
        for (int slot = 0; slot < 3; ++slot) lattis.NextGeometricAt(slot).values = puzzle::Grid{{slot + 1, slot + 1}};
        view->ShowNextBlock();
        Frames(30);
    }
    board_view::UnitView& BoardCell(int kind) { return *view->board->ViewAt((kind - 1) % 8, (kind - 1) / 8); }

    void SwitchInPauseMenu() {
        Shown<screens::Game>()->OnClickMenu();
        auto* menu = WaitShown<screens::MenuInGame>();
        ASSERT_NE(menu, nullptr);
        platform::SceneObject* track = menu->Owner().Find("Card/Switches/CellMarks/Track");
        ASSERT_NE(track, nullptr);
        Tap(*track);
        Back();  // resumes
        ASSERT_TRUE(WaitGone<screens::MenuInGame>());
    }

    // Which samples of a board cell's face are not the face's colour: its mark.
    Mask MarkOf(const testing::DrawnFrame& frame, int kind) {
        board_view::UnitView& cell = BoardCell(kind);
        const platform::Image& face = *cell.Front();
        const platform::Rect local = platform::RectTransform::Of(face.Owner())->LocalRect();
        const float lift = local.height * platform::Image::kBlockBase;
        const platform::Camera& camera = engine->MainCamera();
        const platform::Vec2 low = camera.WorldToScreenPoint(face.Owner().TransformPoint({local.x, local.y + lift, 0}));
        const platform::Vec2 high = camera.WorldToScreenPoint(face.Owner().TransformPoint({local.XMax(), local.YMax(), 0}));
        Mask mask{};
        for (int j = 0; j < kSamples; ++j) {
            for (int i = 0; i < kSamples; ++i) {
                // Inside the rounded corners only.
                const float u = 0.12f + 0.76f * (i + 0.5f) / kSamples, v = 0.12f + 0.76f * (j + 0.5f) / kSamples;
                const int x = static_cast<int>(low.x + (high.x - low.x) * u);
                const int y = static_cast<int>(high.y + (low.y - high.y) * v);
                mask[static_cast<std::size_t>(j * kSamples + i)] = Distance(frame.At(x, y), face.color) > 60;
            }
        }
        return mask;
    }
    static int Count(const Mask& mask) {
        int marked = 0;
        for (bool sample : mask) marked += sample;
        return marked;
    }
    // Draws a frame, also as a PNG: in docs/screenshots/ when asked for and `shown`.
    std::optional<testing::DrawnFrame> Shoot(const std::string& name, bool shown = true) {
        const char* write = std::getenv("BLOCKS_WRITE_SCREENSHOTS");
        const bool keep = shown && write && std::string(write) == "1";
        const auto path = keep ? std::filesystem::path(BLOCKS_SOURCE_DIR) / "docs/screenshots" / name : folder / name;
        return testing::DrawnFrame::Shoot(*app, path);
    }

    board_view::LattisView* view = nullptr;
};

struct ThemeCase {
    const char* name;
    int theme;
};

class EveryKind : public CellMarksTest, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(EveryKind, CarriesAMarkOfItsOwnOnceTheAidIsOn) {
    PlayClassic(GetParam().theme);
    ShowEveryKind();
    {
        const auto before = Shoot("cells-without-marks.png", false);
        ASSERT_TRUE(before);
        for (int kind = 1; kind <= 9; ++kind) EXPECT_EQ(Count(MarkOf(*before, kind)), 0) << "off by default: kind " << kind;
    }
    SwitchInPauseMenu();
    EXPECT_TRUE(StoredBlocks()->cellMarks);

    const auto after = Shoot(std::string("cell-marks-") + (GetParam().theme == 0 ? "day" : "night") + ".png");
    ASSERT_TRUE(after);
    std::array<Mask, 9> marks{};
    for (int kind = 1; kind <= 9; ++kind) {
        marks[kind - 1] = MarkOf(*after, kind);
        const int marked = Count(marks[kind - 1]);
        EXPECT_GE(marked, kSamples * kSamples / 30) << "kind " << kind << " is marked";
        EXPECT_LE(marked, kSamples * kSamples / 2) << "and its colour still shows";
    }
    for (int a = 0; a < 9; ++a) {
        for (int b = a + 1; b < 9; ++b) {
            int differing = 0;
            for (std::size_t i = 0; i < marks[a].size(); ++i) differing += marks[a][i] != marks[b][i];
            EXPECT_GE(differing, kSamples * kSamples / 12) << "kinds " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
    for (board_view::BlockView* piece : view->nextBlocks) {
        for (auto* cell : piece->Views()) EXPECT_TRUE(cell->Value() <= 0 || cell->ShowsMark()) << "the tray";
    }

    // At the game's end every filled cell flies off as debris, its mark with it.
    Shown<screens::Game>()->EndGameOutOfMove();
    std::vector<board_view::CellMark*> flying;
    ASSERT_TRUE(StepUntil([&] {
        flying.clear();
        engine->Canvas().GetComponentsInChildren(flying);
        std::erase_if(flying, [](board_view::CellMark* mark) { return !mark->Owner().Parent()->GetComponent<platform::Motion2D>(); });
        return flying.size() >= 9;
    }));
    for (board_view::CellMark* mark : flying) EXPECT_TRUE(mark->Enabled()) << "a debris piece's mark";
}

INSTANTIATE_TEST_SUITE_P(CellMarksTest, EveryKind, ::testing::Values(ThemeCase{"Day", 0}, ThemeCase{"Night", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CellMarksTest, TheChoiceIsKeptAcrossARestartAndTheHomeMenuTurnsItOff) {
    PlayClassic(0);
    SwitchInPauseMenu();
    Stop();
    Start(true);
    ASSERT_NE(WaitShown<screens::Game>(), nullptr) << "the saved game reopens";
    ASSERT_TRUE(StepUntil([this] { return Running() && Running()->CurrentState() == Running()->playing.get(); }));
    view = Shown<screens::Game>()->_lattisView;
    ShowEveryKind();
    EXPECT_TRUE(BoardCell(4).ShowsMark());

    Shown<screens::Game>()->OnGotoHome();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap("GUI/GroupScene/Home/Settings");
    auto* menu = WaitShown<screens::MenuInHome>();
    ASSERT_NE(menu, nullptr);
    Tap(*menu->Owner().Find("Card/Switches/CellMarks/Track"));
    Frames(2);
    EXPECT_FALSE(StoredBlocks()->cellMarks);
}

}  // namespace
}  // namespace blocks::boot
