#pragma once
// The analytics service's client: its dependency check, and events with typed parameters and
// the current screen once it may be used. The local client writes what it would send to a
// JSON-lines file and answers the check one frame after it is asked.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace blocks::platform::analytics {

// The service's dependency status: 0 when available; 7 ("unavailable (other)") is also the
// status before the check has answered.
enum class DependencyStatus : int {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavilableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
const char* StatusName(DependencyStatus status);

// A typed parameter as the service takes it: text, 64-bit integer or floating value.
struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    // Checks and fixes what the client needs; `done` runs on the main thread when finished.
    virtual void CheckAndFixDependenciesAsync(std::function<void()> done) = 0;
    virtual DependencyStatus CheckDependencies() const = 0;
    // Sets up the default app instance.
    virtual void GetDefaultApp() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
};

}  // namespace blocks::platform::analytics
