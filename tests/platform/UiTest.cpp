/*
 * Exercises the UI widgets through the same input calls an application would make, then reads
 * their values, listeners and layout. ControlsTest builds a control with a size and an image to
 * hit, so a tap at the screen centre reaches it; TextInputEditTest adds a focused text field and
 * key presses on top. Input is processed by engine steps, so checks follow a Step. The last tests
 * cover signals, the address filter and the application services, which are mostly called
 * directly.
 */
#include "Harness.h"
#include "platform/app/AppServices.h"
#include "platform/assets/Templates.h"
#include "platform/core/Signal.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Motion2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"

namespace blocks::platform::testing {
namespace {

constexpr Vec2 kCentre{270, 480};

TEST_F(EngineTest, GridPlacesChildrenRowMajorFromTheTopLeftCentred) {
    auto& grid = Add("grid").AddComponent<GridLayout>(3, Vec2{68, 68}, Vec2{2, 2});
    for (int i = 0; i < 5; ++i) grid.Owner().CreateChild("cell").AddComponent<RectTransform>();
    grid.Apply();
    // 3 columns x 2 rows, pitch 70: block 208 x 138 centred on the origin.
    EXPECT_EQ(grid.Owner().Child(0).LocalPosition(), (Vec3{-70, 35, 0}));
    EXPECT_EQ(grid.Owner().Child(2).LocalPosition(), (Vec3{70, 35, 0}));
    // An incomplete last row is not centred: the fourth child starts at the left column again.
    EXPECT_EQ(grid.Owner().Child(3).LocalPosition(), (Vec3{-70, -35, 0}));
    // The children were made without a size, so the 68 x 68 comes from the grid.
    EXPECT_EQ(grid.Owner().Child(4).GetComponent<RectTransform>()->Size(), (Vec2{68, 68}));
    // 56 + 14 is 70, the same pitch as 68 + 2. The setters are followed by no Apply, so the check
    // relies on them keeping the layout current.
    grid.SetCellSize({56, 56});
    grid.SetSpacing({14, 14});  // same pitch: cells stay put
    EXPECT_EQ(grid.Owner().Child(0).LocalPosition(), (Vec3{-70, 35, 0}));
}

TEST_F(EngineTest, InactiveChildrenTakeNoCellAndAddedChildrenAreLaidOutByTheFrame) {
    auto& grid = Add("grid").AddComponent<GridLayout>(2, Vec2{10, 10}, Vec2{});
    grid.Owner().CreateChild("hidden").SetActive(false);
    auto& a = grid.Owner().CreateChild("a");
    auto& b = grid.Owner().CreateChild("b");
    // Nothing calls Apply here; the step does the layout. The hidden child is skipped, leaving two
    // 10-wide cells centred at -5 and 5.
    engine.Step();
    EXPECT_EQ(a.LocalPosition(), (Vec3{-5, 0, 0}));
    EXPECT_EQ(b.LocalPosition(), (Vec3{5, 0, 0}));
}

class ControlsTest : public EngineTest {
protected:
    template <class Control>
    Control& Make(const char* name, Vec2 size = {200, 100}) {
        auto& object = Add(name);
        object.AddComponent<RectTransform>(size);
        object.AddComponent<Image>(Color::White());
        auto& control = object.AddComponent<Control>();
        // Injection comes after the control is added, so that the container can reach it.
        engine.Injector().InjectInto(object);
        return control;
    }
    // Press and release are both given before one step, so controls must cope with a whole tap
    // inside a single frame.
    void Tap(Vec2 at) {
        engine.PointerDown(at);
        engine.PointerUp(at);
        engine.Step();
    }
};

TEST_F(ControlsTest, ButtonClicksAndShrinksWhilePressed) {
    auto& button = Make<Button>("button");
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    engine.PointerDown(kCentre);
    engine.Step();
    EXPECT_LT(button.Owner().LocalScale().x, 1);
    engine.PointerUp(kCentre);
    engine.Step();
    // The scale has to return to exactly 1, or repeated presses would slowly change the button's
    // size.
    EXPECT_EQ(button.Owner().LocalScale().x, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ReleaseAwayFromTheButtonIsNoClick) {
    auto& button = Make<Button>("button");
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    engine.PointerDown(kCentre);
    // The button reaches 50 pixels below the centre, so 300 is well outside; the release must
    // still undo the pressed scale.
    engine.PointerUp({kCentre.x, kCentre.y + 300});
    engine.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.Owner().LocalScale().x, 1);
}

TEST_F(ControlsTest, NonInteractableCanvasGroupSilencesButtons) {
    auto& button = Make<Button>("button");
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    button.Owner().AddComponent<CanvasGroup>().interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, ToggleFlipsAndShowsItsCheckmark) {
    auto& toggle = Make<Toggle>("toggle");
    auto& mark = toggle.Owner().CreateChild("mark").AddComponent<Image>();
    mark.raycastTarget = false;
    toggle.checkmark = &mark;
    // Set before the listener is added, so this starting state does not appear in the recorded
    // changes.
    toggle.SetIsOn(false, false);
    std::vector<bool> changes;
    toggle.onValueChanged.Add([&](bool on) { changes.push_back(on); });
    Tap(kCentre);
    Tap(kCentre);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mark.Enabled());
}

TEST_F(ControlsTest, SliderFollowsThePointerAndClamps) {
    auto& slider = Make<Slider>("slider");  // 200 wide around the centre
    slider.maxValue = 10;
    engine.PointerDown({kCentre.x + 50, kCentre.y});
    engine.Step();
    // The pointer is 150 pixels from the left edge of 200, which is 0.75 of the range up to 10.
    EXPECT_NEAR(slider.Value(), 7.5f, 1e-4);
    engine.PointerMove({kCentre.x + 400, kCentre.y});
    // The drag goes on outside the slider, and the value stops at the maximum.
    engine.PointerUp({kCentre.x + 400, kCentre.y});
    engine.Step();
    EXPECT_EQ(slider.Value(), 10);
}

TEST_F(ControlsTest, DropdownOpensChoosesAndCloses) {
    auto& dropdown = Make<Dropdown>("dropdown", {200, 50});
    dropdown.options = {"Easy", "Hard"};
    dropdown.optionHeight = 50;
    int chosen = -1;
    dropdown.onValueChanged.Add([&](int index) { chosen = index; });
    Tap(kCentre);
    ASSERT_TRUE(dropdown.IsOpen());
    // 25 reaches the bottom edge of the 50-high control; one option of 50 and half of the next
    // make the other 75.
    Tap({kCentre.x, kCentre.y + 25 + 75});  // the second option, below the first
    // The list object goes through deferred destruction, so the hierarchy is checked after a
    // further step.
    engine.Step();
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.Owner().Find("List"), nullptr);
}

TEST_F(ControlsTest, TextInputTypesWhileSelectedWithinItsLimit) {
    auto& input = Make<TextInput>("input");
    auto& label = input.Owner().CreateChild("label").AddComponent<Text>();
    input.textComponent = &label;
    input.placeholder = "Name";
    input.characterLimit = 4;
    std::string ended;
    input.onEndEdit.Add([&](const std::string& text) { ended = text; });
    // The field has not been tapped yet, so this text must not reach it, nor be kept for when it
    // gains focus.
    engine.AddTypedText("ignored");
    engine.Step();
    EXPECT_EQ(input.Value(), "");
    Tap(kCentre);
    engine.AddTypedText("Zoé!x");
    engine.Step();
    // The limit counts characters and not bytes: é takes two bytes in UTF-8, yet four characters
    // fit and only the x is dropped.
    EXPECT_EQ(input.Value(), "Zoé!");
    engine.SetKey(Key::Backspace, true);
    engine.Step();
    // Released before Enter is pressed, so that the next step sees just the one key held.
    engine.SetKey(Key::Backspace, false);
    engine.SetKey(Key::Enter, true);
    engine.Step();
    EXPECT_EQ(input.Value(), "Zoé");
    EXPECT_EQ(ended, "Zoé");
    EXPECT_FALSE(input.IsFocused());
    // Unfocused and empty, the field shows its placeholder in the label while its value stays
    // empty.
    input.SetValue("");
    EXPECT_EQ(label.text, "Name");
}

class TextInputEditTest : public ControlsTest {
protected:
    // The tap at the end gives the field focus; without it typed text would be ignored.
    TextInput& Focused(std::size_t limit) {
        auto& input = Make<TextInput>("input");
        label = &input.Owner().CreateChild("label").AddComponent<Text>();
        input.textComponent = label;
        input.characterLimit = limit;
        Tap(kCentre);
        return input;
    }
    void Press(Key key) {
        engine.SetKey(key, true);
        engine.Step();
        // The release gets a step of its own, so pressing the same key again counts as a new
        // press.
        engine.SetKey(key, false);
        engine.Step();
    }
    void Type(const std::string& text) {
        engine.AddTypedText(text);
        engine.Step();
    }
    Text* label = nullptr;
};

TEST_F(TextInputEditTest, CaretMovesAndDeletesByWholeCharacters) {
    auto& input = Focused(20);
    Type("a🙂é");
    // The caret is a byte offset: 1 + 4 + 2 = 7 here. Left moves it to 5, in front of the two
    // bytes of é, and Backspace takes it to 1.
    EXPECT_EQ(input.Caret(), input.Value().size());
    Press(Key::Left);
    Press(Key::Backspace);  // the emoji, all four bytes
    EXPECT_EQ(input.Value(), "aé");
    Type("b");
    EXPECT_EQ(input.Value(), "abé");
    Press(Key::Home);
    Press(Key::Delete);
    EXPECT_EQ(input.Value(), "bé");
    Press(Key::End);
    Press(Key::Right);  // already at the end
    Press(Key::Backspace);
    EXPECT_EQ(input.Value(), "b");
    Press(Key::Home);
    Press(Key::Backspace);  // nothing before the caret
    Press(Key::Left);
    EXPECT_EQ(input.Value(), "b");
    EXPECT_EQ(input.Caret(), 0u);
}

TEST_F(TextInputEditTest, TypedTextIsCleanedAndStopsAtTheLimitOfCharacters) {
    auto& input = Focused(5);
    // The explicit length keeps all seven bytes. Control characters go, and so do 0xFF, which is
    // never valid UTF-8, and 0xC3, a lead byte with nothing after it.
    Type(std::string("a\n\tb\x01\xff\xc3", 7));
    EXPECT_EQ(input.Value(), "ab");
    Type("🙂🙂🙂🙂🙂🙂");
    // Two characters are already in, so three of the six emoji fit, and none of them is cut in the
    // middle.
    EXPECT_EQ(input.Value(), "ab🙂🙂🙂");
    Press(Key::Home);
    Type("z");  // full: nothing goes in, wherever the caret is
    EXPECT_EQ(input.Value(), "ab🙂🙂🙂");
    // Setting the value from code obeys the same limit as typing.
    input.SetValue(std::string(10'000, 'x'));
    EXPECT_EQ(input.Value(), "xxxxx");
}

TEST_F(TextInputEditTest, CompositionShowsAtTheCaretUntilCommittedAndEnterSubmits) {
    auto& input = Focused(20);
    std::string submitted;
    input.onSubmit.Add([&](const std::string& text) { submitted = text; });
    Type("ab");
    Press(Key::Left);
    engine.SetComposition("にほ");
    engine.Step();
    // Composed text is shown but is not part of the value until it is committed.
    EXPECT_EQ(input.Value(), "ab");
    // One byte for a and three for each kana make the 7 bytes compared.
    EXPECT_EQ(label->text.substr(0, 7), "aにほ");
    EXPECT_NE(label->text.find('b'), std::string::npos);
    // The composition is cleared before the final text arrives; otherwise the label could show
    // both.
    engine.SetComposition("");
    Type("日本");
    EXPECT_EQ(input.Value(), "a日本b");
    Press(Key::Enter);
    EXPECT_EQ(submitted, "a日本b");
    EXPECT_FALSE(input.IsFocused());
    EXPECT_EQ(label->text, "a日本b");
}

TEST_F(EngineTest, ScrollListMakesOnlyVisibleRowsAndReusesThem) {
    engine.Templates().Register("Row", [](SceneObject& row) {
        row.AddComponent<RectTransform>(Vec2{300, 100});
        row.AddComponent<Text>();
    });
    auto& holder = Add("list");
    holder.AddComponent<RectTransform>(Vec2{300, 400});
    holder.AddComponent<Image>(Color::Black());
    holder.AddComponent<Mask>();
    auto& list = holder.AddComponent<ScrollList>(*engine.Templates().Find("Row"), 100.0f);
    int binds = 0;
    list.bindItem = [&](SceneObject& row, int index) {
        row.GetComponent<Text>()->text = std::to_string(index);
        ++binds;
    };
    list.SetCount(100);
    // Four rows of 100 fill the 400-high view, and a fifth covers the case where the first and
    // last are partly visible.
    EXPECT_EQ(list.Owner().Find("Content")->ChildCount(), 5u);
    EXPECT_EQ(binds, 5);
    // An offset of 150 shows 150 to 550, which touches rows 1 to 5, so row 0 is free to be reused.
    list.ScrollTo(150);
    ASSERT_NE(list.ItemFor(5), nullptr);
    EXPECT_EQ(list.ItemFor(5)->GetComponent<Text>()->text, "5");
    EXPECT_EQ(list.ItemFor(0), nullptr);
    EXPECT_EQ(binds, 6);  // row 5 came in (into row 0's object), nothing else was rebound
    // Half the view height, minus the centre of row 2 at 2 x 100 + 50, plus the scroll offset:
    // 100.
    EXPECT_FLOAT_EQ(list.ItemFor(2)->LocalPosition().y, 200 - 250 + 150);
    list.ScrollTo(1e6f);
    // The end is 100 rows x 100 minus the 400-high view, so the list cannot scroll past its last
    // row.
    EXPECT_FLOAT_EQ(list.Offset(), 9600);
}

TEST_F(EngineTest, ScrollListScrollsWithADrag) {
    engine.Templates().Register("Row", [](SceneObject& row) { row.AddComponent<RectTransform>(Vec2{300, 100}); });
    auto& holder = Add("list");
    holder.AddComponent<RectTransform>(Vec2{300, 400});
    holder.AddComponent<Image>(Color::Black());
    auto& list = holder.AddComponent<ScrollList>(*engine.Templates().Find("Row"), 100.0f);
    list.SetCount(20);
    engine.PointerDown(kCentre);
    engine.PointerMove({kCentre.x, kCentre.y - 20});
    engine.PointerMove({kCentre.x, kCentre.y - 120});
    engine.Step();
    // The offset covers the whole way from the press, including the first 20 pixels that turned it
    // into a drag. Moving up the screen scrolls forward.
    EXPECT_FLOAT_EQ(list.Offset(), 120);
}

TEST_F(EngineTest, MotionFallsUnderGravity) {
    auto& object = Add("debris");
    auto& body = object.AddComponent<Motion2D>();
    body.velocity = {60, 0};
    body.gravityScale = 1;
    engine.StepFrames(60);
    // Gravity does not touch x, so 60 units per second for 60 frames gives 60; y only has a loose
    // upper bound.
    EXPECT_NEAR(object.LocalPosition().x, 60, 1e-2);
    EXPECT_LT(object.LocalPosition().y, -400);
}

TEST(SignalTest, ListenersAddedOrRemovedWhileRaisedTakeEffectSafely) {
    Signal<int> signal;
    std::vector<int> heard;
    int second = 0;
    signal.Add([&](int value) {
        heard.push_back(value);
        // The id is captured by reference because the second listener is added after this lambda
        // is made.
        signal.Remove(second);
        signal.Add([&](int later) { heard.push_back(100 + later); });
    });
    second = signal.Add([&](int value) { heard.push_back(-value); });
    signal.Invoke(1);
    // The removed listener is skipped within the same Invoke, and the newly added one waits for
    // the next.
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(signal.Count(), 2u);
}

struct AddressCase {
    const char* address;
    bool openable;
};

class AddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, OnlyWebAndStoreAddressesAreOpened) {
    EXPECT_EQ(IsOpenableAddress(GetParam().address), GetParam().openable) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(Addresses, AddressTest,
                         ::testing::Values(AddressCase{"https://play.google.com/store/apps/details?id=x", true},
                                           AddressCase{"http://example.com", true},
                                           AddressCase{"market://details?id=x", true},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"javascript:alert(1)", false},
                                           AddressCase{"https://a.b/ --flag", false},
                                           AddressCase{"https://", false},
                                           AddressCase{"", false}));

TEST_F(EngineTest, AppServicesQuitAndPauseListeners) {
    AppServices services(engine, "1.2.3");
    std::vector<bool> pauses;
    int id = services.AddPauseListener([&](bool paused) { pauses.push_back(paused); });
    services.NotifyPause(true);
    // Repeating the current state tells listeners nothing; they hear only changes.
    services.NotifyPause(true);
    services.NotifyPause(false);
    services.RemovePauseListener(id);
    services.NotifyPause(true);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(services.OpenAddress("https://example.com"));
    EXPECT_FALSE(services.OpenAddress("file:///x"));
    // The refused address leaves no entry in the record.
    EXPECT_EQ(services.OpenedAddresses(), (std::vector<std::string>{"https://example.com"}));
    services.Quit();
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(services.Version(), "1.2.3");
}

// A listener tied to its owner goes with it: its owner never has to reach the services while
// it is being destroyed, and nothing calls into a destroyed owner.
TEST_F(EngineTest, APauseListenerTiedToItsOwnerEndsWithIt) {
    AppServices services(engine, "1.2.3");
    auto& owner = engine.Canvas().CreateChild("Owner").AddComponent<RectTransform>();
    int heard = 0;
    services.AddPauseListener([&](bool) { ++heard; }, owner.AliveFlag());
    services.NotifyPause(true);
    // Destruction is deferred, so the step has to run before the listener counts as gone.
    // RemovePauseListener is never called; the alive flag alone ends it.
    owner.Owner().Destroy();
    engine.Step();
    services.NotifyPause(false);
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace blocks::platform::testing
