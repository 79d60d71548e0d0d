// The consent notice in a headless engine with the window manager: the agree button and the
// back key both hide it, and the caller hears of it only once it has finished hiding.
#include "ads/GDPR.h"

#include <gtest/gtest.h>

#include "gui/GUI.h"
#include "gui/GroupScene.h"
#include "gui/GuiRoot.h"
#include "platform/app/Engine.h"
#include "platform/ui/Controls.h"

namespace blocks::ads {
namespace {

class GDPRTest : public ::testing::Test {
protected:
    GDPRTest() : root(gui::BuildGuiRoot(engine, engine.Canvas())) {
        engine.Injector().Bind(engine);
        engine.Injector().Bind(root.gui);
        RegisterGDPRTemplate(engine.Templates());
        engine.Injector().InjectInto(engine.Canvas());
        engine.Step();
    }

    void Open() {
        builder = root.gui.Show<GDPR>();
        builder->OnHide([this](GDPR*) { ++hidingStarted; }, [this](GDPR*) { ++hidden; });
        for (int i = 0; i < 10 && !builder->Window(); ++i) engine.Step();
        ASSERT_NE(builder->Window(), nullptr);
        while (root.scenes.InTransition()) engine.Step();
    }
    void StepUntilHidden() {
        for (int i = 0; i < 120 && hidden == 0; ++i) engine.Step();
    }
    void Tap(const platform::SceneObject& object) { engine.Tap(object); }
    void PressBack() { engine.PressBack(); }

    platform::Engine engine;
    gui::GuiRoot root;
    std::shared_ptr<gui::Builder<GDPR>> builder;
    int hidingStarted = 0;
    int hidden = 0;
};

TEST_F(GDPRTest, TheAgreeButtonHidesTheNotice) {
    Open();
    engine.StepFrames(30);
    EXPECT_EQ(hidingStarted, 0);  // it waits for the player
    Tap(builder->Window()->agreeButton->Owner());
    EXPECT_EQ(hidingStarted, 1);
    EXPECT_EQ(hidden, 0);  // the caller goes on only when the hiding has finished
    StepUntilHidden();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(root.gui.Showing<GDPR>(), nullptr);
}

TEST_F(GDPRTest, TheBackKeyAgreesToo) {
    Open();
    PressBack();
    StepUntilHidden();
    EXPECT_EQ(hidingStarted, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(root.gui.Showing<GDPR>(), nullptr);
}

}  // namespace
}  // namespace blocks::ads
