#pragma once
// Dependency injection: each subsystem instance is bound under its concrete class, and
// components receive what they need in one step (Component::OnInject). Never a global: the
// application owns one container and hands it on.
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace blocks::platform {

class SceneObject;

class Container {
public:
    template <class T>
    void Bind(T& instance) {
        _bindings[std::type_index(typeid(T))] = &instance;
    }
    template <class T>
    T* Find() const {
        auto found = _bindings.find(std::type_index(typeid(T)));
        return found == _bindings.end() ? nullptr : static_cast<T*>(found->second);
    }
    // The bound instance; an unbound class is a composition error.
    template <class T>
    T& Get() const {
        if (T* instance = Find<T>()) return *instance;
        throw std::logic_error(std::string("nothing bound for ") + typeid(T).name());
    }

    // Injects into every component of `root` and its descendants, inactive ones included.
    void InjectInto(SceneObject& root) const;

private:
    std::unordered_map<std::type_index, void*> _bindings;
};

}  // namespace blocks::platform
