// A full-screen window with two dialogs over it, drawn by the software renderer. With
// BLOCKS_WRITE_SCREENSHOTS=1 the frame is written to docs/screenshots/gui-dialogs.png.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GuiHarness.h"
#include "platform/app/App.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace blocks::gui::testing {
namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

// Returns the new object so that callers can nest labels and buttons in it; y is relative to the
// parent.
SceneObject& Panel(SceneObject& parent, const char* name, Vec2 size, float y, Color color, float radius) {
    SceneObject& panel = parent.CreateChild(name);
    panel.SetLocalPosition({0, y, 0});
    panel.AddComponent<platform::RectTransform>(size);
    panel.AddComponent<platform::Image>(color, radius);
    return panel;
}

// The box height follows the font size: size 28 gives 39.2 and size 72 gives 100.8.
void Label(SceneObject& parent, const char* text, float y, float size, Color color) {
    SceneObject& label = parent.CreateChild("Label");
    label.SetLocalPosition({0, y, 0});
    label.AddComponent<platform::RectTransform>(Vec2{400, size * 1.4f});
    label.AddComponent<platform::Text>(text, size, color);
}

// Gives only the look of a button, with no click handling added. The radius of 32 is half the
// height of 64, which rounds the ends fully.
void Button(SceneObject& parent, const char* text, float y, Color color) {
    SceneObject& button = Panel(parent, "Button", {260, 64}, y, color, 32);
    Label(button, text, 0, 28, Color::White());
}

void HomeLook(SceneObject& root) {
    root.AddComponent<platform::RectTransform>().FillParent();
    root.AddComponent<platform::Image>(Color::Hex(0x22315A));
    Label(root, "Blocks", 300, 72, Color::White());
    Panel(root, "Board", {420, 420}, 0, Color::Hex(0x2F3E6C), 18);
    Button(root, "Play", -300, Color::Hex(0x5FAD56));
}

// The root fills its parent but gets no image of its own; only the inner panel is painted, so what
// lies behind stays visible around it. The texts and buttons are children of the panel, so y moves
// the whole dialog. The offsets 140 and -120 used below put two panels of height 340 at a distance
// of 260, so they overlap by 80 and the stacking shows in the picture.
void DialogLook(SceneObject& root, const char* title, float y, const char* yes, const char* no) {
    root.AddComponent<platform::RectTransform>().FillParent();
    SceneObject& panel = Panel(root, "Panel", {440, 340}, y, Color::Hex(0xF4F1EA), 28);
    Label(panel, title, 100, 36, Color::Hex(0x22315A));
    Button(panel, yes, -10, Color::Hex(0xF78154));
    Button(panel, no, -90, Color::Hex(0x6C8EAD));
}

// Each template registered here pairs a window class with its look and its transitions, so showing
// the class yields something that can be both animated and drawn.
class GuiScreenshotTest : public ::testing::Test {
protected:
    GuiScreenshotTest() : app(Headless()), engine(app.GetEngine()), root(BuildGuiRoot(engine, engine.Canvas())) {
        // Bound before the canvas is injected at the end of the constructor, so that components
        // under it can find the gui.
        engine.Injector().Bind(root.gui);
        engine.Templates().Register("Home/Home", [](SceneObject& window) {
            window.AddComponent<Home>();
            HomeLook(window);
            AddSceneTransitions(window);
        });
        engine.Templates().Register("Dialogs/Confirm", [](SceneObject& window) {
            window.AddComponent<ConfirmDialog>();
            DialogLook(window, "Start again?", 140, "Yes", "No");
            AddDialogTransitions(window);
        });
        engine.Templates().Register("MenuInGame/MenuInGame", [](SceneObject& window) {
            window.AddComponent<MenuInGame>();
            DialogLook(window, "Paused", -120, "Resume", "Home");
            AddDialogTransitions(window);
        });
        engine.Injector().InjectInto(engine.Canvas());
    }

    // Static because it is called in the initializer list, before any member has been constructed.
    static platform::AppOptions Headless() {
        platform::AppOptions options;
        options.headless = true;
        return options;
    }

    // Runs a frame before it checks, so a request made just before the call gets at least one
    // frame to take effect. FAIL leaves only this function; the calling test goes on after it.
    void Settle() {
        for (int i = 0; i < 120; ++i) {
            app.RunFrame();
            if (!root.scenes.InTransition() && !root.dialogs.InTransition() && !root.scenes.PendingLoadCount() &&
                !root.dialogs.PendingLoadCount())
                return;
        }
        FAIL() << "transitions did not settle";
    }

    // The order of these members matters: engine refers into app and root is built from engine.
    // Construction follows the declarations, and destruction runs the other way, so root goes
    // while app still exists.
    platform::App app;
    platform::Engine& engine;
    GuiRoot root;
};

// Settling after each Show lets one dialog finish before the next opens. The expected sibling
// order is confirm, then the overlay, then menu directly above it.
TEST_F(GuiScreenshotTest, DialogsOpenOverAFullScreenWindowWithTheOverlayUnderTheTopOne) {
    auto home = root.gui.Show<Home>();
    Settle();
    auto confirm = root.gui.Show<ConfirmDialog>();
    Settle();
    auto menu = root.gui.Show<MenuInGame>();
    Settle();
    // One more frame after everything has settled, so the saved picture comes from a frame that
    // began with no transition running.
    app.RunFrame();

    ASSERT_NE(menu->Window(), nullptr);
    EXPECT_TRUE(root.overlay.Enabled());
    int overlay = root.overlay.Owner().SiblingIndex();
    EXPECT_LT(confirm->Window()->Owner().SiblingIndex(), overlay);
    EXPECT_EQ(menu->Window()->Owner().SiblingIndex(), overlay + 1);
    EXPECT_LT(root.scenes.Owner().SiblingIndex(), root.dialogs.Owner().SiblingIndex()) << "dialogs draw above scenes";

    const char* write = std::getenv("BLOCKS_WRITE_SCREENSHOTS");
    // getenv returns null for an unset variable, so that is tested before the string is built.
    // Values other than exactly 1 write nothing.
    if (write && std::string(write) == "1") {
        std::filesystem::path path = std::filesystem::path(BLOCKS_SOURCE_DIR) / "docs/screenshots/gui-dialogs.png";
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(app.SaveScreenshot(path.string())) << path;
    }
}

}  // namespace
}  // namespace blocks::gui::testing
