#pragma once
// The analytics / remote-configuration client's dependency check. It answers one frame
// after start-up; the data loader subscribes to it for its remote load.
#include "platform/core/Component.h"
#include "platform/services/remote_config/ServiceDependencies.h"

namespace blocks::boot {

class FirebaseSubSystem : public platform::Component {
public:
    explicit FirebaseSubSystem(bool available = true) : _dependencies(available) {}

    // 0 once the dependencies are available.
    int status() const { return _dependencies.Status(); }
    platform::ServiceDependencies& Dependencies() { return _dependencies; }

protected:
    void OnUpdate(const platform::FrameTime&) override { _dependencies.Update(); }

private:
    platform::LocalServiceDependencies _dependencies;
};

}  // namespace blocks::boot
