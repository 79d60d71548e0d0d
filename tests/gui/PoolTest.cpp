/*
 * Exercises Pool and AttachTemplate on a live Engine, with one registered template whose copies
 * record what injection gave them. The fixture instantiates that template under a holder object,
 * hands it to the pool as the pattern and injects the holder, and the pool tests then draw,
 * recycle or destroy copies. The AttachTemplate tests share the same pattern but put their copies
 * under host objects of their own. Where a test destroys objects it steps the engine before it
 * counts children or draws again.
 */
#include <gtest/gtest.h>

#include "gui/AttachTemplate.h"
#include "gui/Pool.h"
#include "platform/app/Engine.h"
#include "platform/assets/Templates.h"
#include "platform/di/Container.h"

namespace blocks::gui::testing {
namespace {

using platform::SceneObject;

struct Service {};

// Looks the service up during injection, so a pointer equal to the fixture's service proves that
// this very copy was injected.
class Cell : public platform::Component {
public:
    void OnInject(const platform::Container& container) override { service = container.Find<Service>(); }
    Service* service = nullptr;
};

class PoolTest : public ::testing::Test {
protected:
    // The order matters: the result of Find is dereferenced, so the template must be registered
    // first, and the service must be bound before the holder is injected.
    PoolTest() {
        engine.Injector().Bind(service);
        engine.Templates().Register("Board/Cell", [](SceneObject& root) { root.AddComponent<Cell>(); });
        SceneObject& holder = engine.Canvas().CreateChild("Pool");
        pattern = &platform::Instantiate(*engine.Templates().Find("Board/Cell"), holder);
        pool = &holder.AddComponent<Pool>();
        pool->SetPattern(*pattern);
        engine.Injector().InjectInto(holder);
    }

    // Declared before engine so that it is destroyed after it: the injector is given this object
    // and cells keep a pointer to it.
    Service service;
    platform::Engine engine;
    SceneObject* pattern = nullptr;
    Pool* pool = nullptr;
};

TEST_F(PoolTest, TemplateIsKeptInactive) { EXPECT_FALSE(pattern->ActiveSelf()); }

// The first draw finds nothing idle and makes four copies: one is handed out and three stay idle,
// giving five children with the pattern. Three more draws use those up, so the child count stays
// at five.
TEST_F(PoolTest, ADryPoolMakesABufferOfCopiesAtOnce) {
    SceneObject* first = pool->GetObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->Owner().ChildCount(), 1u + 4u) << "the template and four copies";
    EXPECT_EQ(pool->IdleCount(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NE(pool->GetObject(), pattern);
    EXPECT_EQ(pool->Owner().ChildCount(), 5u) << "the next three took idle copies";
    EXPECT_NE(first, pattern);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetComponent<Cell>()->service, &service) << "copies are injected";
}

// Four draws empty the first buffer, so the two recycled copies are the only idle ones. b goes
// back first and must come out first; a last-in, first-out pool would return a instead.
TEST_F(PoolTest, RecycledCopiesComeBackInTheOrderTheyWereReturned) {
    Cell* a = pool->GetObject<Cell>();
    Cell* b = pool->GetObject<Cell>();
    pool->GetObject();
    pool->GetObject();  // pool now dry
    pool->Recycle(*b);
    pool->Recycle(*a);
    EXPECT_FALSE(b->Owner().ActiveSelf());
    EXPECT_EQ(pool->GetObject<Cell>(), b);
    EXPECT_TRUE(b->Owner().ActiveSelf());
    EXPECT_EQ(pool->GetObject<Cell>(), a);
}

// After one draw three copies are idle, so the two Recycle calls must leave four, not five;
// otherwise two callers could be given the same object.
TEST_F(PoolTest, ACopyRecycledTwiceIsHandedOutOnce) {
    SceneObject* copy = pool->GetObject();
    std::size_t idle = pool->IdleCount();
    pool->Recycle(*copy);
    pool->Recycle(*copy);
    EXPECT_EQ(pool->IdleCount(), idle + 1);
}

TEST_F(PoolTest, CopiesDestroyedWhileIdleAreSkipped) {
    SceneObject* first = pool->GetObject();
    pool->Recycle(*first);
    // Walking by index while destroying reaches each child only because the child list keeps its
    // length until the engine steps.
    for (std::size_t i = 0; i < pool->Owner().ChildCount(); ++i) {
        SceneObject& child = pool->Owner().Child(i);
        if (&child != pattern) child.Destroy();
    }
    // Carries out the destruction, so the next draw meets a pool whose idle copies are all gone.
    engine.Step();
    SceneObject* fresh = pool->GetObject();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsDestroyed());
}

class AttachTemplateTest : public PoolTest {};

// A second Create adds a copy instead of replacing the first. Instance follows the latest one, so
// Clear removes second and leaves first without an owner in the component.
TEST_F(AttachTemplateTest, CreateTwiceLeavesTwoCopiesAndClearRemovesTheLast) {
    SceneObject& host = engine.Canvas().CreateChild("Host");
    auto& attach = host.AddComponent<AttachTemplate>();
    attach.SetTemplate(*pattern);
    SceneObject* first = attach.Create();
    SceneObject* second = attach.Create();
    EXPECT_EQ(host.ChildCount(), 2u);
    EXPECT_EQ(attach.Instance(), second);
    attach.Clear();
    engine.Step();
    ASSERT_EQ(host.ChildCount(), 1u);
    EXPECT_EQ(&host.Child(0), first);
    EXPECT_EQ(attach.Instance(), nullptr);
}

// The target inherits the host's shift of 100 in x, so the two modes must differ: one copy matches
// the pattern's world position, the other keeps the local (10, 20, 0) and ends up shifted.
TEST_F(AttachTemplateTest, WorldPositionIsKeptWhenAsked) {
    pattern->SetLocalPosition({10, 20, 0});
    SceneObject& host = engine.Canvas().CreateChild("Host");
    host.SetLocalPosition({100, 0, 0});
    SceneObject& target = host.CreateChild("Target");
    auto& attach = host.AddComponent<AttachTemplate>();
    attach.SetTemplate(*pattern);
    attach.SetParent(target);
    attach.isWordPosition = true;
    SceneObject* kept = attach.Create();
    attach.isWordPosition = false;
    SceneObject* local = attach.Create();
    EXPECT_EQ(kept->Parent(), &target);
    EXPECT_EQ(kept->WorldPosition(), pattern->WorldPosition());
    EXPECT_EQ(local->LocalPosition(), pattern->LocalPosition());
}

// The object is built outside the scene so that the template and the flag are set before it is
// added. Moving the unique_ptr does not move the object, so attach stays valid, and the copy must
// exist without an engine step.
TEST_F(AttachTemplateTest, AutoCreateMakesTheCopyWhenCreated) {
    auto holder = std::make_unique<SceneObject>("Detached");
    auto& attach = holder->AddComponent<AttachTemplate>();
    attach.SetTemplate(*pattern);
    attach.isAutoCreate = true;
    SceneObject& placed = engine.Canvas().AddChild(std::move(holder));
    EXPECT_EQ(placed.ChildCount(), 1u);
    EXPECT_NE(attach.Instance(), nullptr);
}

}  // namespace
}  // namespace blocks::gui::testing
