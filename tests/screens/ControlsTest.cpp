// The small controls of the menus on a bare engine: fading canvases, the sliding knob, the
// button that sinks while pressed.
#include <gtest/gtest.h>

#include "gui/Widgets.h"
#include "platform/app/Engine.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "screens/controls/ToggleObjects.h"
#include "screens/controls/ToggleVisibleCanvas.h"

namespace blocks::screens {
namespace {

using platform::SceneObject;

// Puts single controls on the canvas of a bare engine, steps a known number of frames and reads
// the resulting alpha, position and touch flags. Each test wires its control by hand and steps
// once before the first change, so that the control has settled into its starting state. The frame
// counts fit the length of the animations, so changing a duration means changing them too.
class ControlsTest : public ::testing::Test {
protected:
    SceneObject& Placed(const char* name) {
        SceneObject& object = engine.Canvas().CreateChild(name);
        object.AddComponent<platform::RectTransform>(platform::Vec2{100, 100});
        return object;
    }
    platform::Engine engine;
};

TEST_F(ControlsTest, ToggleVisibleCanvasFadesGroupsOneAFrameAndLetsTouchesBackOnceAllStarted) {
    auto& toggle = Placed("Toggle").AddComponent<platform::Toggle>();
    toggle.SetIsOn(true, false);
    auto& first = Placed("First").AddComponent<platform::CanvasGroup>();
    auto& second = Placed("Second").AddComponent<platform::CanvasGroup>();
    auto& fader = Placed("Fader").AddComponent<ToggleVisibleCanvas>();
    fader.toggle = &toggle;
    fader.canvasGroups = {&first, &second};
    engine.Step();

    toggle.SetIsOn(false);
    // Touches are off after the first frame, long before the group has faded out.
    engine.Step();
    EXPECT_FALSE(first.interactable);
    EXPECT_FALSE(first.blocksRaycasts);
    engine.StepFrames(20);  // a third of a second at 60 Hz
    EXPECT_FLOAT_EQ(first.alpha, 0);
    EXPECT_FLOAT_EQ(second.alpha, 0);
    EXPECT_FALSE(second.interactable);

    toggle.SetIsOn(true);
    // The fades start one a frame, so three frames are enough to start both. The second is still
    // partly transparent then, yet already takes touches: they come back at the start of the last
    // fade and not at its end.
    engine.StepFrames(3);
    EXPECT_TRUE(first.interactable) << "touchable again once every fade has started";
    EXPECT_TRUE(second.blocksRaycasts);
    EXPECT_LT(second.alpha, 1);
    engine.StepFrames(20);
    EXPECT_FLOAT_EQ(second.alpha, 1);
}

TEST_F(ControlsTest, ToggleSliderWithoutAnchorsMovesItsKnobToSixtyEitherSide) {
    SceneObject& switchObject = Placed("Switch");
    auto& toggle = switchObject.AddComponent<platform::Toggle>();
    SceneObject& knob = switchObject.CreateChild("Knob");
    SceneObject& onLabel = switchObject.CreateChild("OnLabel");
    auto& slider = switchObject.AddComponent<ToggleSlider>();
    // No anchors are given, so the knob falls back to 60 units either side of the centre.
    slider.slider = &knob;
    slider.goOn = {&onLabel};
    engine.Step();
    EXPECT_FLOAT_EQ(knob.LocalPosition().x, -60) << "an off toggle rests on the left at once";
    EXPECT_FALSE(onLabel.ActiveSelf());

    toggle.SetIsOn(true);
    // Twelve frames, a fifth of a second at 60 Hz, cover the 120 units from -60 to 60.
    engine.StepFrames(12);
    EXPECT_FLOAT_EQ(knob.LocalPosition().x, 60);
    EXPECT_TRUE(onLabel.ActiveSelf());
}

TEST_F(ControlsTest, AButtonFaceSinksWhilePressedAndComesBackWhenReleased) {
    platform::Button& button = gui::widgets::MakeButton(engine.Canvas(), "Button", "Go", {0, 0}, {200, 80},
                                                        {platform::Color::White(), platform::Color::Black(), 30, 20});
    SceneObject& face = *button.Owner().Find("Face");
    engine.Step();
    // Read after the first step, since both checks below are relative to this height.
    const float rest = face.LocalPosition().y;
    const platform::Vec2 at = engine.MainCamera().WorldToScreenPoint(button.Owner().WorldPosition());
    engine.PointerDown(at);
    engine.Step();
    // Only the face moves, 4 units down, and it stays there until the pointer is released.
    EXPECT_FLOAT_EQ(face.LocalPosition().y, rest - 4);
    engine.PointerUp(at);
    engine.Step();
    EXPECT_FLOAT_EQ(face.LocalPosition().y, rest);
}

}  // namespace
}  // namespace blocks::screens
