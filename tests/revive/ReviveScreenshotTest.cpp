// The revive dialog over a game that ran out of moves, drawn by the software renderer. With
// BLOCKS_WRITE_SCREENSHOTS=1 the frame is written to docs/screenshots/revive-dialog.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "board_view/GameViewTemplate.h"
#include "board_view/LattisView.h"
#include "data/Data.h"
#include "gui/GUI.h"
#include "gui/GroupDialog.h"
#include "gui/GuiRoot.h"
#include "platform/app/App.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "puzzle/Pattern.h"
#include "puzzle/Random.h"
#include "revive/ReviveDecision.h"
#include "revive/ReviveDialog.h"
#include "revive/RewardedVideos.h"

namespace blocks::revive {
namespace {

// Brings a game to the point where no piece fits and runs frames until the revive dialog stands
// over the board with its bar moving. ReadyVideos always reports a video, which lets the offer
// through, and showing one does nothing. The data store is set up before the application is built
// and detached after the checks. The picture is saved on request only; a plain run checks just the
// dialog and its bar.
class ReadyVideos final : public IRewardedVideos {
public:
    bool RewardedReady() override { return true; }
    void ShowRewarded(std::function<void()>, std::function<void()>) override {}
};

platform::AppOptions Headless() {
    platform::AppOptions options;
    options.headless = true;
    return options;
}

TEST(ReviveScreenshot, TheDialogOverTheBoardThatRanOutOfMoves) {
    // Declared before the application, so it is destroyed after it.
    platform::MemorySettingsStore store;
    data::Data::UseStore(&store);
    data::Data::Clear();
    data::Data::Init();
    puzzle::MasterMode mode;
    mode.SetId("classic");
    mode.Revive = puzzle::Revive{true, 1};
    data::Data::Alls<puzzle::MasterMode>().push_back(mode);
    puzzle::Random::Seed(3);

    platform::App app(Headless());
    platform::Engine& engine = app.GetEngine();
    auto& background = engine.Canvas().CreateChild("Background");
    background.AddComponent<platform::RectTransform>().FillParent();
    // The backdrop fills the canvas, so it is kept from catching touches.
    background.AddComponent<platform::Image>(platform::Color::Hex(0x22315A)).raycastTarget = false;
    auto& view = board_view::BuildGameView(engine.Canvas());
    auto root = gui::BuildGuiRoot(engine, engine.Canvas());
    ReadyVideos videos;
    engine.Injector().Bind(engine);
    engine.Injector().Bind(root.gui);
    engine.Injector().Bind<IRewardedVideos>(videos);
    RegisterReviveDialogTemplate(engine.Templates());
    InstallReviveDecision(view);
    // Comes after all three bindings and after the decision is installed on the view.
    engine.Injector().InjectInto(engine.Canvas());

    view.Argument.modeId = "classic";
    view.InitGame();
    puzzle::LattisGame& game = *view.Game();
    // The loop also ends when its 300 frames are used up. A game that never got going shows up
    // later, when no dialog is found.
    for (int i = 0; i < 300 && game.CurrentState() != game.playing.get(); ++i) app.RunFrame();
    for (int slot = 0; slot < 3; ++slot) {
        game.NextGeometricAt(slot).values = puzzle::Pattern::b2;
        game.NextGeometricAt(slot).removed = false;
    }
    // The slots were changed directly in the game, so the view is told to show them again for the
    // picture.
    view.ShowNextBlock();
    puzzle::CheatEndGameCommand cheat;
    game.Execute(cheat);
    for (int i = 0; i < 600 && !root.gui.Showing<ReviveDialog>(); ++i) app.RunFrame();
    for (int i = 0; i < 90; ++i) app.RunFrame();  // the show transition and a second of the bar

    auto dialog = root.gui.Showing<ReviveDialog>();
    ASSERT_TRUE(dialog && dialog->Window());
    // A value below 1 shows that the bar is no longer full.
    EXPECT_LT(dialog->Window()->remainSlider->Value(), 1.f);
    const char* write = std::getenv("BLOCKS_WRITE_SCREENSHOTS");
    if (write && std::string(write) == "1") {
        // The path starts at the source folder, so the working directory of the run does not
        // matter.
        auto path = std::filesystem::path(BLOCKS_SOURCE_DIR) / "docs/screenshots/revive-dialog.png";
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(app.SaveScreenshot(path.string())) << path;
    }
    // The store is a local, so the data must let go of it before the test returns.
    data::Data::Clear();
    data::Data::UseStore(nullptr);
}

}  // namespace
}  // namespace blocks::revive
