#pragma once
// The version migration runner: once the user records are loaded it runs every configured
// step whose version this device has not handled yet, records the handled versions and
// tells start-up that it has finished. A step that fails is logged and counts as handled.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace blocks::data {
class DataBehaviour;
}

namespace blocks::boot {

// One migration step, named by the app version it belongs to.
class BaseProcessByVersion : public platform::Component {
public:
    explicit BaseProcessByVersion(std::string stepVersion = {}) : version(std::move(stepVersion)) {}
    std::string version;
    virtual void UpdateVersion() {}
};

class ProcessUpdate : public platform::Component {
public:
    // The steps, in the order they run; not owned (they are components of the scene).
    std::vector<BaseProcessByVersion*> baseProcessByVersions;

    bool IsFinished() const { return _isFinished; }
    // Runs the pending steps against the stored migration record and saves it.
    void Process();

    void OnInject(const platform::Container& container) override;

protected:
    void OnStart() override;

private:
    static platform::Routine Run(ProcessUpdate* self);

    const data::DataBehaviour* _data = nullptr;
    std::string _appVersion;
    bool _isFinished = false;
};

}  // namespace blocks::boot
