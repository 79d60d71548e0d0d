// The first tutorial step with its hand on the way to the target, drawn by the software renderer.
// With BLOCKS_WRITE_SCREENSHOTS=1 the frame is written to docs/screenshots/tutorial-hand.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "board_view/GameViewTemplate.h"
#include "board_view/LattisView.h"
#include "data/Data.h"
#include "data/records/TutorialRecords.h"
#include "platform/app/App.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/PlayingViewTutorial.h"

namespace blocks::tutorial {
namespace {

platform::AppOptions Headless() {
    platform::AppOptions options;
    options.headless = true;
    return options;
}

TEST(TutorialScreenshot, TheHandOnItsWayFromThePieceToTheTarget) {
    platform::MemorySettingsStore store;
    data::Data::UseStore(&store);
    data::Data::Clear();
    data::Data::Init();
    puzzle::MasterMode mode;
    mode.SetId("classic");
    data::Data::Alls<puzzle::MasterMode>().push_back(mode);
    data::MasterTutorial tutorial;
    tutorial.SetId("classic");
    tutorial.modes = {"classic"};
    data::Data::Alls<data::MasterTutorial>().push_back(tutorial);

    platform::App app(Headless());
    platform::Engine& engine = app.GetEngine();
    auto& background = engine.Canvas().CreateChild("Background");
    background.AddComponent<platform::RectTransform>().FillParent();
    background.AddComponent<platform::Image>(platform::Color::Hex(0x22315A)).raycastTarget = false;
    auto& view = board_view::BuildGameView(engine.Canvas());
    auto& tutorialView = InstallTutorialView(view, nullptr);
    view.Argument.modeId = "classic";
    view.Argument.tutorial = true;
    view.InitGame();
    puzzle::LattisGame& game = *view.Game();
    for (int i = 0; i < 300 && game.CurrentState() != game.playing.get(); ++i) app.RunFrame();
    for (int i = 0; i < 120; ++i) app.RunFrame();  // the hand has turned and is on its way

    EXPECT_TRUE(tutorialView.hand->Enabled());
    const char* write = std::getenv("BLOCKS_WRITE_SCREENSHOTS");
    if (write && std::string(write) == "1") {
        auto path = std::filesystem::path(BLOCKS_SOURCE_DIR) / "docs/screenshots/tutorial-hand.png";
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(app.SaveScreenshot(path.string())) << path;
    }
    data::Data::Clear();
    data::Data::UseStore(nullptr);
}

}  // namespace
}  // namespace blocks::tutorial
