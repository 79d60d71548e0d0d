/*
 * Pins the order and timing of component hooks, object destruction, sibling order and parenting.
 * Probes write their hooks into the shared journal, mostly between single engine steps, so the
 * lists show what happens at once and what waits for a frame. Creation and enabling are immediate
 * on an active object, starting waits for a step, and destruction is deferred.
 */
#include "Harness.h"

namespace blocks::platform::testing {
namespace {

using Journal = std::vector<std::string>;

TEST_F(EngineTest, HooksRunInLifecycleOrder) {
    auto& object = Add();
    object.AddComponent<Probe>(&journal);
    EXPECT_EQ(journal, (Journal{"create", "enable"}));
    engine.StepFrames(2);
    object.SetActive(false);
    object.Destroy();
    engine.Step();
    // Deactivation has already disabled the component, so destroying it afterwards adds no second
    // disable.
    EXPECT_EQ(journal, (Journal{"create", "enable", "start", "update", "update", "disable", "destroy"}));
}

TEST_F(EngineTest, InactiveObjectIsCreatedWhenFirstActivated) {
    auto& object = Add();
    object.SetActive(false);
    object.AddComponent<Probe>(&journal);
    engine.Step();
    // Adding a component to an inactive object runs no hook at all; create waits for the first
    // activation.
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"create", "enable", "start", "update"}));
}

TEST_F(EngineTest, DestructionDuringUpdateIsDeferredAndSkipsTheDestroyed) {
    auto& first = Add("first");
    auto& second = Add("second");
    auto& killer = first.AddComponent<Probe>(&journal, "first");
    second.AddComponent<Probe>(&journal, "second");
    Ref<SceneObject> secondRef(&second);
    killer.onUpdate = [&] {
        second.Destroy();
        second.Destroy();  // idempotent
        first.Destroy();
    };
    engine.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(engine.Canvas().Find("first"), nullptr);
    // There is no second:start, because a component starts just before its own first update and
    // not in a pass ahead of all updates. The removals follow in the order Destroy was called.
    EXPECT_EQ(journal, (Journal{"first:create", "first:enable", "second:create", "second:enable", "first:start",
                                "first:update", "second:disable", "second:destroy", "first:disable", "first:destroy"}));
}

TEST_F(EngineTest, ObjectAddedDuringAFrameStartsOnTheNext) {
    auto& spawner = Add().AddComponent<Probe>();
    spawner.onUpdate = [&] {
        // The empty journal lets the spawner add just one object: the create entry written here
        // blocks it on later frames.
        if (journal.empty()) Add("spawned").AddComponent<Probe>(&journal);
    };
    engine.Step();
    EXPECT_EQ(journal, (Journal{"create", "enable"}));
    engine.Step();
    EXPECT_EQ(journal, (Journal{"create", "enable", "start", "update"}));
}

TEST_F(EngineTest, DestroyingAParentTakesItsSubtreeOnce) {
    auto& parent = Add("parent");
    auto& child = parent.CreateChild("child");
    child.AddComponent<Probe>(&journal, "child");
    // The child is queued for destruction by itself and again through its parent, but must get its
    // destroy hook once.
    child.Destroy();
    parent.Destroy();
    engine.Step();
    EXPECT_EQ(engine.Canvas().Find("parent"), nullptr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child:destroy"), 1);
}

TEST_F(EngineTest, SiblingOrderMoves) {
    auto& a = Add("a");
    auto& b = Add("b");
    auto& c = Add("c");
    // The order goes from camera, a, b, c to camera, b, c, a; moving c to index 1 then gives
    // camera, c, b, a.
    a.SetAsLastSibling();
    EXPECT_EQ(a.SiblingIndex(), 3);  // after the camera, b and c
    c.SetSiblingIndex(1);
    EXPECT_EQ(engine.Canvas().Child(1).Name(), "c");
    EXPECT_EQ(engine.Canvas().Child(2).Name(), "b");
    (void)b;
}

TEST_F(EngineTest, ReparentingKeepsLocalOrWorldPlacement) {
    auto& left = Add("left");
    left.SetLocalPosition({100, 0, 0});
    left.SetLocalScale(2);
    auto& item = Add("item");
    item.SetLocalPosition({10, 10, 0});
    item.SetParent(left, true);
    EXPECT_NEAR(item.WorldPosition().x, 10, 1e-4);
    // Keeping the world placement under a parent at 100 with scale 2 gives (10 - 100) / 2 = -45,
    // and a local scale of 1 / 2.
    EXPECT_NEAR(item.LocalPosition().x, -45, 1e-4);
    EXPECT_NEAR(item.LocalScale().x, 0.5f, 1e-4);
    // With false the local numbers are kept, so the object moves in the world instead.
    item.SetParent(engine.Canvas(), false);
    EXPECT_NEAR(item.LocalPosition().x, -45, 1e-4);
}

TEST_F(EngineTest, DeactivatingAParentDisablesDescendants) {
    auto& parent = Add("parent");
    parent.CreateChild("child").AddComponent<Probe>(&journal);
    parent.SetActive(false);
    engine.Step();
    parent.SetActive(true);
    // Reactivation enables again without a second create. There is no start, as no step ran while
    // the object was active.
    EXPECT_EQ(journal, (Journal{"create", "enable", "disable", "enable"}));
}

TEST_F(EngineTest, WorkForTheNextFrameAndFromOtherThreadsRunsAtItsStart) {
    int ran = 0;
    engine.GetScene().NextFrame([&] { ++ran; });
    engine.GetScene().MainThread().Post([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    engine.Step();
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace blocks::platform::testing
