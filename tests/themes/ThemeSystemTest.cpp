// The theme system: restoring the stored choice, switching, registration, and what each
// listener does with a theme.
#include "themes/ThemeSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../analytics/RecordingAnalytis.h"
#include "analytics/Analytics.h"
#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "platform/app/Engine.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "themes/ThemeListeners.h"

namespace blocks::themes {
namespace {

using platform::Color;

// Builds a theme that holds a background colour and nothing else. Tests use this to look at
// listeners whose element is missing.
std::shared_ptr<const ThemeAsset> Theme(const std::string& name, Color background) {
    return std::make_shared<const ThemeAsset>(
        name, std::vector<ThemeItem>{{ThemeEnum::BackGround, {background.r, background.g, background.b, background.a}}});
}

// Remembers every notification, in order.
class Recorder : public ThemeFollower {
public:
    // Keeps a reference to the fixture's list, so all recorders write into one sequence and the
    // order between them can be checked.
    explicit Recorder(std::vector<std::string>& heard) : _heard(heard) {}
    void OnChangeTheme(const ThemeAsset& asset) override { _heard.push_back("change " + asset.Name()); }
    void OnForceChange(const ThemeAsset& asset) override { _heard.push_back("force " + asset.Name()); }

private:
    std::vector<std::string>& _heard;
};

using Events = analytics::testing::RecordingAnalytis;

class ThemeSystemTest : public ::testing::Test {
protected:
    // The store is set before Clear and Init so that both work on this test's memory. The theme
    // system is given day and then night, which makes 0 and 1 the valid stored choices.
    void SetUp() override {
        data::Data::UseStore(&store);
        data::Data::Clear();
        data::Data::Init();
        auto& object = engine.Canvas().CreateChild("Systems");
        analytics = &object.AddComponent<analytics::Analytics>();
        events = &object.AddComponent<Events>();
        analytics->analytises = {events};
        system = &object.AddComponent<ThemeSystem>(std::vector{day, night});
        engine.Injector().Bind(*analytics);
        engine.Injector().Bind(*system);
    }
    // Data is reached through static calls and outlives the fixture, so it must let go of the
    // store before that member is destroyed.
    void TearDown() override { data::Data::UseStore(nullptr); }

    data::UserBlocks& Blocks() { return *data::Data::Get<data::UserBlocks>(); }
    // Injects the new object by itself, so a recorder is ready even in a test that never calls
    // Start.
    Recorder& AddRecorder() {
        auto& recorder = engine.Canvas().CreateChild("Listener").AddComponent<Recorder>(heard);
        engine.Injector().InjectInto(recorder.Owner());
        return recorder;
    }
    // Injects the whole canvas, so a test creates its objects and sets the stored choice first.
    // The theme is restored in the frames that follow.
    void Start() { engine.Injector().InjectInto(engine.Canvas()); }

    platform::MemorySettingsStore store;
    platform::Engine engine;
    std::shared_ptr<const ThemeAsset> day = Theme("Day", Color::Hex(0xF6F1E7));
    std::shared_ptr<const ThemeAsset> night = Theme("Night", Color::Hex(0x14182A));
    analytics::Analytics* analytics = nullptr;
    Events* events = nullptr;
    ThemeSystem* system = nullptr;
    std::vector<std::string> heard;
};

TEST_F(ThemeSystemTest, OneFrameAfterStartEveryListenerHearsTheStoredChoiceWithoutAnEvent) {
    // Changes the record in memory without saving it. That is why the missing key at the end
    // proves that restoring wrote nothing.
    Blocks().themeSelected = 1;
    AddRecorder();
    AddRecorder();
    Start();
    // Drops whatever injection caused, so the list below holds the first frame alone.
    heard.clear();
    engine.Step();
    // They register in the first frame and take the initial theme, then hear the stored one.
    EXPECT_EQ(heard, (std::vector<std::string>{"force Day", "force Day", "change Night", "change Night"}));
    EXPECT_EQ(system->ThemeIdx(), 1);
    EXPECT_TRUE(events->lines.empty());
    EXPECT_FALSE(store.Stored().contains("Blocks_UserBlocks")) << "restoring the choice saves nothing";
}

TEST_F(ThemeSystemTest, NextThemeFromTheLastWrapsToTheFirstStoresLogsAndThenNotifies) {
    Blocks().themeSelected = 1;
    AddRecorder();
    Start();
    engine.StepFrames(2);
    heard.clear();

    // From index 1 of two themes the next is 0. The record, the stored text, the event and the
    // recorder are then each checked for that one step.
    system->NextTheme();
    EXPECT_EQ(system->Asset().Name(), "Day");
    EXPECT_EQ(Blocks().themeSelected, 0);
    EXPECT_NE(store.Stored().at("Blocks_UserBlocks").find("\"themeSelected\":0"), std::string::npos);
    EXPECT_EQ(events->lines, (std::vector<std::string>{"change_theme name=Day"}));
    // A switch reaches a registered listener once, as a change and not as a forced one.
    EXPECT_EQ(heard, (std::vector<std::string>{"change Day"}));

    system->NextTheme();
    EXPECT_EQ(system->Asset().Name(), "Night") << "two themes alternate";
}

TEST_F(ThemeSystemTest, AStoredChoiceOutsideTheListIsRepairedToTheNextThemeAndSaved) {
    // With two themes only 0 and 1 are valid. The system starts on Day, so moving on from there
    // gives Night at index 1, and unlike a valid choice the repaired one is written to the store.
    Blocks().themeSelected = 5;
    Start();
    engine.StepFrames(2);
    EXPECT_EQ(system->Asset().Name(), "Night");
    EXPECT_EQ(Blocks().themeSelected, 1);
    EXPECT_TRUE(store.Stored().contains("Blocks_UserBlocks"));
}

TEST_F(ThemeSystemTest, AListenerRegisteredTwiceStaysOnceButIsForcedBothTimes) {
    Recorder& recorder = AddRecorder();
    heard.clear();
    // Each registration hands over the current theme at once, even when the listener is already on
    // the list.
    system->AddListener(recorder);
    system->AddListener(recorder);
    EXPECT_EQ(heard, (std::vector<std::string>{"force Day", "force Day"}));
    heard.clear();
    // Dispatch notifies without switching. A single entry shows that the second registration added
    // no duplicate.
    system->Dispatch();
    EXPECT_EQ(heard, (std::vector<std::string>{"change Day"}));
}

TEST_F(ThemeSystemTest, ADestroyedListenerHearsNothingMore) {
    Recorder& gone = AddRecorder();
    AddRecorder();
    Start();
    engine.StepFrames(2);
    gone.Owner().Destroy();
    // Gives the destruction a frame to complete before the next switch.
    engine.Step();
    heard.clear();
    system->NextTheme();
    // The one entry comes from the second recorder, which shows that removing a listener leaves
    // the others registered.
    EXPECT_EQ(heard, (std::vector<std::string>{"change Night"}));
}

TEST_F(ThemeSystemTest, AnImageFadesToTheThemeKeepingItsOwnAlpha) {
    auto& object = engine.Canvas().CreateChild("Half");
    // Begins in Day's background colour at half alpha, so the switch has only the colour to fade,
    // and the 0.5 must come through unchanged.
    auto& image = object.AddComponent<platform::Image>(Color::Hex(0xF6F1E7, 0.5f));
    object.AddComponent<ThemeImage>(image, ThemeEnum::BackGround);
    Start();
    engine.StepFrames(2);

    system->NextTheme();
    // Three frames are 0.05 s, a quarter of the 0.2 s fade, so the target can't have been reached
    // yet. The 20 frames after that bring the total to about 0.38 s.
    engine.StepFrames(3);
    EXPECT_NE(image.color.r, Color::Hex(0x14182A).r) << "a fade, not a jump";
    engine.StepFrames(20);  // past 0.2 s
    const Color night = Color::Hex(0x14182A);
    EXPECT_FLOAT_EQ(image.color.r, night.r);
    EXPECT_FLOAT_EQ(image.color.b, night.b);
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
}

TEST_F(ThemeSystemTest, AThemeWithoutTheElementLeavesItsListenerAsItIs) {
    auto& object = engine.Canvas().CreateChild("Title");
    auto& text = object.AddComponent<platform::Text>("Blocks", 32, Color::Hex(0x3A3550));
    // Neither test theme has an item for this element, so the title must keep the colour it was
    // created with. The second text follows the background and shows that the switch did reach the
    // listeners.
    object.AddComponent<TextThemeListener>(text, ThemeEnum::Text);
    auto& background = engine.Canvas().CreateChild("Back").AddComponent<platform::Text>("", 10, Color::White());
    background.Owner().AddComponent<TextThemeListener>(background, ThemeEnum::BackGround);
    Start();
    engine.StepFrames(2);
    system->NextTheme();
    // No frame is stepped after the switch, so both texts are checked as the call itself left
    // them.
    EXPECT_EQ(text.color, Color::Hex(0x3A3550));
    EXPECT_EQ(background.color, Color::Hex(0x14182A)) << "a text takes its colour at once";
}

struct NameCase {
    const char* name;
    bool day;
};

// The name is compared with its case, so "day" gets the night colour just as "Night" does.
TEST_F(ThemeSystemTest, ColorThemeListenerTakesDayOnlyForTheThemeNamedExactlyDay) {
    for (NameCase entry : {NameCase{"Day", true}, NameCase{"day", false}, NameCase{"Night", false}, NameCase{"", false}}) {
        auto& object = engine.Canvas().CreateChild("Tinted");
        auto& image = object.AddComponent<platform::Image>();
        auto& listener = object.AddComponent<ColorThemeListener>();
        listener.Day = Color::Hex(0xFFFFFF);
        listener.Night = Color::Hex(0x000000);
        // This object is never injected, so the listener's references are set up by hand, after
        // the image is added and before the first theme arrives.
        listener.AutoRef();
        // The white background of this theme equals the listener's Day colour, so a listener that
        // took its colour from the theme would fail the cases that expect Night.
        listener.OnChangeTheme(*Theme(entry.name, Color::White()));
        EXPECT_EQ(image.color, entry.day ? listener.Day : listener.Night) << '"' << entry.name << '"';
    }
}

}  // namespace
}  // namespace blocks::themes
