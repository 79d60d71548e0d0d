// The components that bind the engine's toggles and buttons to the sound subsystem.
#include <gtest/gtest.h>

#include <memory>

#include "SoundsFixture.h"
#include "analytics/Analytics.h"
#include "platform/ui/Controls.h"
#include "sound/SoundControls.h"

namespace blocks::sound::testing {
namespace {

// Flattens each event into one string, the name followed by " name=value" for each parameter in
// order. Tests can then compare whole events with plain text such as "change_sound fx=off".
class RecordingAnalytis final : public analytics::BaseAnalytis {
public:
    void LogEvent(const std::string& name, const std::vector<analytics::AnalyticParameter>& parameters) override {
        std::string line = name;
        for (const auto& parameter : parameters) line += " " + parameter.Name + "=" + analytics::ToText(parameter.Value);
        events.push_back(line);
    }
    std::vector<std::string> events;
};

class SoundControlsTest : public SoundsTest {
protected:
    // The base set-up runs first because it creates the "Systems" object used here. Analytics is
    // bound before any test injects a window, so a component that asks for it during injection
    // finds it.
    void SetUp() override {
        SoundsTest::SetUp();
        auto& object = systems->CreateChild("Analytics");
        auto& analytics = object.AddComponent<analytics::Analytics>();
        events = &object.AddComponent<RecordingAnalytis>();
        analytics.analytises.push_back(events);
        engine.Injector().Bind(analytics);
    }

    // A window made the way the window manager makes one: built, injected, then shown.
    template <class Configure>
    platform::Toggle& OpenToggle(const std::string& name, Configure configure) {
        // Moving the pointer into the canvas hands over ownership but leaves the object where it
        // is, so the toggle reference taken here is still valid when it is returned.
        auto window = std::make_unique<platform::SceneObject>(name);
        auto& toggle = window->AddComponent<platform::Toggle>();
        // The caller's components have to be attached before the injection below, which would
        // otherwise not reach them. The frame stepped at the end lets the window settle before a
        // test reads the toggle.
        configure(*window);
        engine.Injector().InjectInto(*window);
        engine.Canvas().AddChild(std::move(window));
        engine.Step();
        return toggle;
    }

    RecordingAnalytis* events = nullptr;
};

TEST_F(SoundControlsTest, ControlSoundShowsItsSwitchAndEveryFlipSetsIt) {
    // The two switches start out different, so a control that read the wrong one would show the
    // wrong state below.
    Switches(false, true);
    auto& effects = OpenToggle("Effects", [](platform::SceneObject& window) {
        window.AddComponent<AudioToggle>();
        window.AddComponent<ControlSound>();
    });
    auto& music = OpenToggle("Music", [](platform::SceneObject& window) {
        window.AddComponent<AudioToggle>();
        window.AddComponent<ControlSound>().source = Sounds::BGM;
    });
    EXPECT_FALSE(effects.IsOn());
    EXPECT_TRUE(music.IsOn()) << "set from the stored switch when the window is made";
    EXPECT_TRUE(audio.Effects().empty()) << "showing the switch makes no click";

    effects.SetIsOn(true);
    EXPECT_TRUE(Stored().enableSFX);
    music.SetIsOn(false);
    EXPECT_FALSE(Stored().enableBGM);
    // Comparing the whole text shows that each flip left the other switch alone: music on and
    // effects off at the start, both on after the first flip, then only effects.
    EXPECT_EQ(StoredText(), R"({"enableBGM":false,"enableSFX":true})");
}

TEST_F(SoundControlsTest, ToggleFxStoresAndReportsOnlyARealChange) {
    auto& toggle = OpenToggle("Effects", [](platform::SceneObject& window) { window.AddComponent<ToggleFx>(); });
    EXPECT_TRUE(toggle.IsOn());
    const int flushes = store.FlushCount();

    // Calls the handler directly, so it receives a value equal to the stored one without the
    // toggle having to change.
    toggle.Owner().GetComponent<ToggleFx>()->OnToggleChanged(true);
    EXPECT_TRUE(events->events.empty()) << "the stored value again: no event";
    EXPECT_EQ(store.FlushCount(), flushes) << "and nothing saved";

    toggle.SetIsOn(false);
    EXPECT_FALSE(Stored().enableSFX);
    EXPECT_EQ(StoredText(), R"({"enableBGM":true,"enableSFX":false})");
    toggle.SetIsOn(true);
    EXPECT_EQ(events->events, (std::vector<std::string>{"change_sound fx=off", "change_sound fx=on"}));
}

TEST_F(SoundControlsTest, ButtonsAndTogglesClickOnEveryPressWhileEffectsAreOn) {
    auto button = std::make_unique<platform::SceneObject>("Button");
    auto& press = button->AddComponent<platform::Button>();
    button->AddComponent<AudioButton>();
    engine.Injector().InjectInto(*button);
    engine.Canvas().AddChild(std::move(button));
    auto& toggle = OpenToggle("Toggle", [](platform::SceneObject& window) { window.AddComponent<AudioToggle>(); });

    press.onClick.Invoke();
    toggle.SetIsOn(true);
    toggle.SetIsOn(false);
    // One press and two flips make three clicks; switching the toggle off clicks as well.
    EXPECT_EQ(audio.Effects(), (std::vector<std::string>(3, Sounds::CLICK)));

    // Only the record changes here and no component is told, so the count staying at three shows
    // that the switch is consulted at each press.
    Switches(false, true);
    press.onClick.Invoke();
    EXPECT_EQ(audio.Effects().size(), 3u);
}

TEST_F(SoundControlsTest, AToggleComponentWithoutAToggleSaysSo) {
    // Capturing starts before the window exists, so the message is caught whether injection or the
    // first frame logs it.
    log::Capture logged;
    auto window = std::make_unique<platform::SceneObject>("Plain");
    window->AddComponent<ToggleFx>();
    engine.Injector().InjectInto(*window);
    engine.Canvas().AddChild(std::move(window));
    engine.Step();
    EXPECT_TRUE(logged.Contains("Can not found Toggle"));
}

}  // namespace
}  // namespace blocks::sound::testing
