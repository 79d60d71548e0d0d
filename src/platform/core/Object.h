#pragma once
// Base of scene objects and components: a liveness flag that weak references and tweens
// check, so nothing touches an object after it has been destroyed.
#include <memory>
#include <type_traits>

namespace blocks::platform {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *_alive = false; }

    const std::shared_ptr<const bool>& AliveFlag() const { return _aliveView; }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::shared_ptr<const bool> _aliveView = _alive;
};

// A reference that reads as null once its object is gone. T may also be an interface that an
// Object implements (a listener); a pointer to anything else reads as null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : _object(object), _alive(AliveFlagOf(object)) {}  // NOLINT: implicit by design
    T* Get() const { return _alive && *_alive ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

private:
    static std::shared_ptr<const bool> AliveFlagOf(T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return object ? object->AliveFlag() : nullptr;
        } else {
            const auto* owner = dynamic_cast<const Object*>(object);
            return owner ? owner->AliveFlag() : nullptr;
        }
    }

    T* _object = nullptr;
    std::shared_ptr<const bool> _alive;
};

}  // namespace blocks::platform
