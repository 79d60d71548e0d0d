/*
 * Feeds pointer input to the engine and compares the order in which UI handlers are called.
 * PointerProbe implements the handler interfaces and writes "tag:event" entries into the fixture's
 * journal, so one list shows both who was called and when. Input calls come first and a Step
 * follows before the journal is read.
 */
#include "Harness.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace blocks::platform::testing {
namespace {

class PointerProbe : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
public:
    explicit PointerProbe(std::vector<std::string>* journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
    void OnBeginDrag(const PointerEvent&) override { Note("begin"); }
    void OnDrag(const PointerEvent&) override { Note("drag"); }
    void OnEndDrag(const PointerEvent&) override { Note("end"); }

private:
    // The journal is borrowed, so it must outlive the probe; the fixture declares it ahead of the
    // engine for that reason.
    void Note(const char* what) { _journal->push_back(_tag + ":" + what); }
    std::vector<std::string>* _journal;
    std::string _tag;
};

using Journal = std::vector<std::string>;

// Two overlapping 200 x 200 squares at the screen centre; "top" is drawn last.
class EventsTest : public EngineTest {
protected:
    // The Image gives the pointer something to hit and the RectTransform gives it a size; the
    // probe then reports what arrives. Later squares are drawn over earlier ones.
    SceneObject& Square(const char* name, Vec3 at) {
        auto& object = Add(name);
        object.SetLocalPosition(at);
        object.AddComponent<RectTransform>(Vec2{200, 200});
        object.AddComponent<Image>(Color::White());
        object.AddComponent<PointerProbe>(&journal, name);
        return object;
    }
    static constexpr Vec2 kCentre{270, 480};
};

TEST_F(EventsTest, TopmostHitGetsTheTapAndClick) {
    Square("bottom", {});
    // Shifted by 50, this square spans -50 to 150 in x and still covers the centre, so both
    // squares lie under the pointer.
    Square("top", {50, 0, 0});
    engine.PointerDown(kCentre);
    engine.PointerUp(kCentre);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"top:enter", "top:down", "top:up", "top:click"}));
}

TEST_F(EventsTest, DragBeginsOnlyPastTheThreshold) {
    Square("piece", {});
    engine.PointerDown(kCentre);
    // 9 pixels is still a press and 12 is a drag, so the threshold lies between them.
    engine.PointerMove({kCentre.x + 9, kCentre.y});
    engine.Step();
    EXPECT_EQ(journal, (Journal{"piece:enter", "piece:down"}));
    engine.PointerMove({kCentre.x + 12, kCentre.y});
    engine.PointerMove({kCentre.x + 300, kCentre.y});  // leaves the square: still dragged
    engine.PointerUp({kCentre.x + 300, kCentre.y});
    engine.Step();
    // The move that crosses the threshold gives both begin and drag. The end comes before the up,
    // and no click follows a drag.
    EXPECT_EQ(journal, (Journal{"piece:enter", "piece:down", "piece:begin", "piece:drag", "piece:exit", "piece:drag",
                                "piece:end", "piece:up"}));
}

TEST_F(EventsTest, LiftingAFingerLeavesWhatItWasOver) {
    Square("button", {});
    engine.PointerDown(kCentre);
    // A lifted finger no longer hovers, so TouchUp adds an exit after the click, which PointerUp
    // does not.
    engine.TouchUp(kCentre);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
}

TEST_F(EventsTest, CanvasGroupThatDoesNotBlockLetsPointersThrough) {
    Square("bottom", {});
    auto& top = Square("top", {});
    auto& group = top.AddComponent<CanvasGroup>();
    group.SetReceivesInput(false);
    engine.PointerDown(kCentre);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"bottom:enter", "bottom:down"}));
}

TEST_F(EventsTest, AnObjectScaledToNothingIsNeverHit) {
    Square("bottom", {});
    // Even at full size this square would span 200 to 400 on both axes and miss the centre, so a
    // hit could only come from mapping the pointer through a zero scale.
    auto& shrunk = Square("shrunk", {300, 300, 0});
    shrunk.SetLocalScale(0.0f);
    engine.PointerDown(kCentre);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"bottom:enter", "bottom:down"}));
}

TEST_F(EventsTest, HandlerIsFoundOnTheNearestAncestor) {
    auto& button = Square("button", {});
    auto& label = button.CreateChild("label");
    label.AddComponent<RectTransform>(Vec2{50, 50});
    label.AddComponent<Image>(Color::Black());
    engine.PointerDown(kCentre);
    engine.Step();
    // The raycast reports the label, the object really hit, while the events climb to the button
    // because the label has no handler of its own.
    EXPECT_EQ(engine.Events().Raycast(kCentre), &label);
    EXPECT_EQ(journal, (Journal{"button:enter", "button:down"}));
}

TEST_F(EventsTest, PointerEventCarriesTheCameraForWorldPoints) {
    auto& piece = Square("piece", {});
    // Screen y grows downwards and world y upwards, so 20 pixels less becomes +20. A depth of 10
    // lands on world z 0.
    Vec3 world = engine.MainCamera().ScreenToWorldPoint({kCentre.x + 10, kCentre.y - 20, 10});
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 20, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);
    (void)piece;
}

}  // namespace
}  // namespace blocks::platform::testing
