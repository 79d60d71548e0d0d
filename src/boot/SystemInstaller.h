#pragma once
// The composition root's binder: every subsystem component of the start-up scene is bound in
// the container under its own concrete class (no bases, no interfaces), so consumers ask for
// exactly that class.
#include <functional>
#include <string>
#include <vector>

#include "log/Log.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"

namespace blocks::boot {

class SystemInstaller : public platform::Component {
public:
    // Adds a component under its concrete class; it is bound by InstallBindings.
    template <class T>
    T& Add(T& system) {
        _systems.push_back({&system, [&system](platform::Container& container) { container.Bind<T>(system); }});
        return system;
    }

    // Binds every added system, in the order added, and the container itself.
    void InstallBindings(platform::Container& container) const {
        for (const auto& system : _systems) {
            log::Debug("Bind {}", system.component->Owner().Name());
            system.bind(container);
        }
        container.Bind<platform::Container>(container);
    }

    std::size_t Count() const { return _systems.size(); }

private:
    struct System {
        platform::Component* component;
        std::function<void(platform::Container&)> bind;
    };
    std::vector<System> _systems;
};

}  // namespace blocks::boot
