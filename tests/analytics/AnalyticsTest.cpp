#include "analytics/Analytics.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "analytics/JsonLinesAnalytis.h"
#include "data/json/Json.h"
#include "log/Log.h"
#include "platform/app/Engine.h"

namespace blocks::analytics {
namespace {

using ::testing::ElementsAre;

class Journal final : public BaseAnalytis {
public:
    Journal(std::vector<std::string>& lines, std::string tag) : _lines(lines), _tag(std::move(tag)) {}
    void LogEvent(const std::string& name, const std::vector<AnalyticParameter>& parameters) override {
        _lines.push_back(_tag + ":" + name + ":" + std::to_string(parameters.size()));
    }
    void SetCurrentScreen(const std::string& screenName, const std::string&) override {
        _lines.push_back(_tag + ":screen:" + screenName);
    }

private:
    std::vector<std::string>& _lines;
    std::string _tag;
};

TEST(AnalyticsTest, EveryCallGoesToEachBackEndInListOrder) {
    std::vector<std::string> lines;
    platform::Engine engine;
    auto& object = engine.Canvas().CreateChild("Analytics");
    auto& analytics = object.AddComponent<Analytics>();
    auto& second = object.AddComponent<Journal>(lines, "b");
    auto& first = object.AddComponent<Journal>(lines, "a");
    analytics.analytises = {&first, &second};

    analytics.LogEvent("new_game", {{"id", "classic"}});
    analytics.SetCurrentScreen("Home", "Home");
    EXPECT_THAT(lines, ElementsAre("a:new_game:1", "b:new_game:1", "a:screen:Home", "b:screen:Home"));
}

TEST(AnalyticsTest, WithNoBackEndsTheEventOnlyReachesTheDebugLog) {
    platform::Engine engine;
    auto& analytics = engine.Canvas().CreateChild("Analytics").AddComponent<Analytics>();
    log::Capture capture;
    analytics.LogEvent("end_game", {{"id", "classic"}, {"score", 120}, {"fast", true}, {"ratio", 0.5}});
    EXPECT_TRUE(capture.Contains("Log Event end_game | id : classic| score : 120| fast : True| ratio : 0.5"));
}

TEST(JsonLinesAnalytisTest, AppendsOneJsonLinePerEventKeepingTheValueTypes) {
    auto file = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(file);
    platform::Engine engine;
    auto& analytics = BuildAnalytics(engine.Canvas(), file);
    analytics.LogEvent("interstitial", {{"network", "admob"}, {"placement", "clean_line"}});
    analytics.LogEvent("end_game", {{"score", 120}, {"total", std::int64_t{1} << 40}, {"bad", "\xff"}});

    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, R"({"event":"interstitial","parameters":{"network":"admob","placement":"clean_line"}})");
    auto parsed = json::ParseUntrusted(second);
    EXPECT_EQ(parsed["parameters"]["score"], 120);
    EXPECT_EQ(parsed["parameters"]["total"], std::int64_t{1} << 40);
    std::filesystem::remove(file);
}

TEST(JsonLinesAnalytisTest, AnUnwritableFileIsLoggedOnceAndTheGameGoesOn) {
    platform::Engine engine;
    auto& backEnd = engine.Canvas().CreateChild("Analytics").AddComponent<JsonLinesAnalytis>("/nonexistent/dir/a.jsonl");
    log::Capture capture;
    backEnd.LogEvent("new_game", {});
    backEnd.LogEvent("new_game", {});
    EXPECT_EQ(capture.Count("Analytics events cannot be written"), 1u);
}

}  // namespace
}  // namespace blocks::analytics
