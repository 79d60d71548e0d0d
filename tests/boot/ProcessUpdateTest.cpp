// The migration runner: each configured step runs at most once per device, never the step
// of the version first installed, and the record is stored even when nothing ran.
#include "boot/ProcessUpdate.h"

#include "data/records/LoadingRecords.h"
#include "platform/app/AppServices.h"
#include "platform/app/Engine.h"
#include "RegistryFixture.h"

namespace blocks::boot {
namespace {

class CountingStep : public BaseProcessByVersion {
public:
    explicit CountingStep(std::string version) : BaseProcessByVersion(std::move(version)) {}
    int runs = 0;
    void UpdateVersion() override { ++runs; }
};

class ProcessUpdateTest : public testing::RegistryTest {
protected:
    data::UserProcessUpdateApp& Record() { return *data::Data::Get<data::UserProcessUpdateApp>(); }
    CountingStep& Step(const std::string& version) {
        auto& step = engine.Canvas().CreateChild("Update_" + version).AddComponent<CountingStep>(version);
        runner->baseProcessByVersions.push_back(&step);
        return step;
    }

    platform::Engine engine;
    platform::AppServices services{engine, "2.0.0"};
    ProcessUpdate* runner = nullptr;
};

TEST_F(ProcessUpdateTest, RunsStepsOfOtherVersionsOnceAndMarksTheInstalledOneWithoutRunningIt) {
    engine.Injector().Bind(services);
    runner = &engine.Canvas().CreateChild("ProcessUpdate").AddComponent<ProcessUpdate>();
    runner->OnInject(engine.Injector());
    auto& older = Step("1.2.0");
    auto& installed = Step("2.0.0");
    auto& handled = Step("2.3.0");
    Record().alreadyUpdateVersion = {"2.3.0"};

    runner->Process();

    EXPECT_EQ(older.runs, 1);
    EXPECT_EQ(installed.runs, 0);
    EXPECT_EQ(handled.runs, 0);
    EXPECT_EQ(Record().lastVersion, "2.0.0");
    EXPECT_EQ(Record().alreadyUpdateVersion, (std::vector<std::string>{"2.3.0", "1.2.0", "2.0.0"}));
    EXPECT_TRUE(store.Stored().contains("Fundamental_UserProcessUpdateApp"));

    runner->Process();
    EXPECT_EQ(older.runs, 1) << "a handled version never runs again";
}

TEST_F(ProcessUpdateTest, WaitsForTheUserRecordsBeforeFinishing) {
    // Readiness is read from the loader bound in the container: no loader, no migration.
    runner = &engine.Canvas().CreateChild("ProcessUpdate").AddComponent<ProcessUpdate>();
    engine.StepFrames(5);
    EXPECT_FALSE(runner->IsFinished());
    EXPECT_FALSE(store.Stored().contains("Fundamental_UserProcessUpdateApp"));
}

}  // namespace
}  // namespace blocks::boot
