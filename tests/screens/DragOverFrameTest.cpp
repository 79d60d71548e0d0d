// A piece dragged over the ring board's frame is drawn over it: the frame shows only in the
// border mode, and what the finger lifts stays on top of the board and of all that frames it.
// The frame is left in the test's folder as drag-over-frame.png.
#include <filesystem>

#include "../boot/AppFixture.h"
#include "../boot/DrawnFrame.h"
#include "board_view/AutoPlayer.h"
#include "board_view/BlockView.h"
#include "board_view/LattisView.h"
#include "board_view/UnitView.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "screens/Game.h"
#include "screens/Home.h"

namespace blocks::screens {
namespace {

using boot::testing::DrawnFrame;

class DragOverFrameTest : public boot::testing::AppTest {
protected:
    Game* PlayBorder() {
        StoreBeforeStart("UserInit", R"({"isInited": true})");
        StoreBeforeStart("Blocks_UserTutorial", R"([{"id": "classic", "finished": true}, {"id": "border", "finished": true}])");
        Start(true);
        if (!WaitShown<Home>()) return nullptr;
        Tap("GUI/GroupScene/Home/Modes/Mode_border");
        Game* game = WaitShown<Game>();
        if (!game) return nullptr;
        board_view::LattisView& view = *game->_lattisView;
        const bool playing = StepUntil([&view] {
            auto* lattis = view.Game();
            return lattis && lattis->CurrentState() == lattis->playing.get() && view.nextBlocks[0]->Owner().ActiveInHierarchy();
        });
        return playing ? game : nullptr;
    }
};

TEST_F(DragOverFrameTest, TheDraggedPieceIsDrawnOverTheBorderFrame) {
    Game* game = PlayBorder();
    ASSERT_NE(game, nullptr);
    ASSERT_GT(game->borderMode->alpha, 0.99f) << "the frame shows in this mode";
    board_view::BlockView& piece = *game->_lattisView->nextBlocks[0];
    const platform::Camera& camera = engine->MainCamera();
    board_view::UnitView* cell = nullptr;
    for (board_view::UnitView* unit : piece.Views()) {
        if (unit->Value() > 0) {
            cell = unit;
            break;
        }
    }
    ASSERT_NE(cell, nullptr);

    // Lift the piece and drag it until it has risen above the finger.
    platform::Vec2 finger = board_view::ScreenPointOf(camera, piece.Owner());
    engine->PointerDown(finger);
    Frames(1);
    for (int step = 0; step < 20; ++step) {
        finger.y -= 4;
        engine->PointerMove(finger);
        Frames(1);
    }
    // Then bring the cell's middle onto the middle of the frame's top bar.
    platform::SceneObject* bar = game->borderMode->Owner().Find("Top");
    ASSERT_NE(bar, nullptr);
    const platform::Vec2 target = camera.WorldToScreenPoint(bar->WorldPosition());
    for (int step = 0; step < 3; ++step) {
        const platform::Vec2 at = camera.WorldToScreenPoint(cell->Owner().WorldPosition());
        finger = {finger.x + target.x - at.x, finger.y + target.y - at.y};
        engine->PointerMove(finger);
        Frames(15);  // the size change of the lift has ended
    }
    const platform::Vec2 at = camera.WorldToScreenPoint(cell->Owner().WorldPosition());
    ASSERT_NEAR(at.x, target.x, 1);
    ASSERT_NEAR(at.y, target.y, 1);

    std::optional<DrawnFrame> frame = DrawnFrame::Shoot(*app, std::filesystem::current_path() / "drag-over-frame.png");
    ASSERT_TRUE(frame);
    const SDL_Color drawn = frame->At(static_cast<int>(target.x), static_cast<int>(target.y));
    const platform::Color face = cell->Front()->color;
    const platform::Color frameColor = bar->GetComponent<platform::Image>()->color;
    auto near = [](int channel, float value) { return std::abs(channel - static_cast<int>(value * 255 + 0.5f)) <= 3; };
    EXPECT_TRUE(near(drawn.r, face.r) && near(drawn.g, face.g) && near(drawn.b, face.b))
        << "the cell's face (" << face.r << ", " << face.g << ", " << face.b << ") is drawn there, not the frame ("
        << frameColor.r << ", " << frameColor.g << ", " << frameColor.b << "); got " << int(drawn.r) << ", " << int(drawn.g)
        << ", " << int(drawn.b);
    engine->PointerUp(finger);
    Frames(1);
}

}  // namespace
}  // namespace blocks::screens
