/*
 * Registers a template built by a callback and checks how it is loaded, copied and given its
 * dependencies, then checks which packaged file names can be read. Copying builds the object tree,
 * injects services from the container and only then runs the create hooks. NeedsService records
 * what it had at creation, which makes that order visible.
 */
#include "Harness.h"
#include "platform/assets/PackagedFiles.h"
#include "log/Log.h"

namespace blocks::platform::testing {
namespace {

struct Service {
    int value = 7;
};

class NeedsService : public Component {
public:
    void OnInject(const Container& container) override { service = container.Find<Service>(); }
    Service* service = nullptr;
    // A snapshot taken in OnCreate: it stays null if injection comes after creation, even though
    // service itself is filled later.
    Service* seenAtCreate = nullptr;

protected:
    void OnCreate() override { seenAtCreate = service; }
};

class TemplatesTest : public EngineTest {
protected:
    void SetUp() override {
        // The container hands out this very object and not a copy, so the tests can compare
        // addresses.
        engine.Injector().Bind(service);
        engine.Templates().Register("Dialogs/Confirm", [](SceneObject& root) {
            root.SetLocalPosition({0, 5, 0});
            root.AddComponent<NeedsService>();
            root.CreateChild("Body").AddComponent<NeedsService>();
        });
    }
    Service service;
};

TEST_F(TemplatesTest, LoadCompletesOnTheNextFrame) {
    auto load = engine.Templates().Load("Dialogs/Confirm");
    // Loading is asynchronous even for a template that is already registered; Find is the
    // immediate way to get one.
    EXPECT_FALSE(load->IsDone());
    engine.Step();
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(load->Result()->Path(), "Dialogs/Confirm");
}

TEST_F(TemplatesTest, MissingTemplateIsLoggedAndLoadsAsNone) {
    log::Capture capture;
    auto load = engine.Templates().Load("Nope/Nope");
    engine.Step();
    // A missing template still completes its load, so callers must check the result for null and
    // not wait for success.
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Result(), nullptr);
    EXPECT_TRUE(capture.Contains("Template not found: Nope/Nope"));
}

TEST_F(TemplatesTest, CopyIsInjectedWithAllDescendantsBeforeItIsCreated) {
    const Template* source = engine.Templates().Find("Dialogs/Confirm");
    SceneObject& copy = Instantiate(*source, engine.Canvas(), &engine.Injector());
    // The copy is named after the last part of the template path.
    EXPECT_EQ(copy.Name(), "Confirm");
    EXPECT_EQ(copy.LocalPosition().y, 5);
    auto* body = copy.Find("Body")->GetComponent<NeedsService>();
    EXPECT_EQ(copy.GetComponent<NeedsService>()->seenAtCreate, &service);
    EXPECT_EQ(body->seenAtCreate, &service);
}

TEST_F(TemplatesTest, CopyOfATemplateObjectIsANewObjectWithItsPlacement) {
    // No container is passed for the original, so the service found in the copy comes from the
    // copy's own injection.
    SceneObject& original = Instantiate(*engine.Templates().Find("Dialogs/Confirm"), engine.Canvas());
    original.SetLocalPosition({1, 2, 0});
    original.SetActive(false);
    SceneObject* copy = Instantiate(original, engine.Canvas(), &engine.Injector());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_FALSE(copy->ActiveSelf());
    // The copy is inactive like its original and so has not been created yet; service is checked
    // here because seenAtCreate would not be set.
    EXPECT_EQ(copy->GetComponent<NeedsService>()->service, &service);
}

TEST(PackagedFilesTest, ReadsInsideTheFolderOnly) {
    PackagedFiles files(BLOCKS_ASSETS_DIR);
    EXPECT_TRUE(files.ReadAll("DefaultMaster.json").has_value());
    log::Capture capture;
    // A path climbing out of the folder, an absolute path and a name without a file all yield no
    // value instead of throwing.
    EXPECT_FALSE(files.ReadAll("../CMakeLists.txt").has_value());
    EXPECT_FALSE(files.ReadAll("/etc/passwd").has_value());
    EXPECT_FALSE(files.ReadAll("missing.json").has_value());
    EXPECT_TRUE(capture.Contains("Packaged file name refused"));
}

}  // namespace
}  // namespace blocks::platform::testing
