#pragma once
// A node of the scene tree: a name, an active flag, a local placement (position, rotation
// about the depth axis, scale), an order among its siblings, its children and its components.
// It owns its children and components. Destroy() is deferred to the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace blocks::platform {

class Scene;
class Template;

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // --- tree ---
    SceneObject* Parent() const { return _parent; }
    Scene* GetScene() const { return _scene; }
    SceneObject& CreateChild(std::string name);
    // Takes ownership of a detached object and puts it last among the children.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child, bool keepWorldPlacement = false);
    // Moves this object under `parent`; with keepWorldPlacement its world placement is kept,
    // otherwise its local placement.
    void SetParent(SceneObject& parent, bool keepWorldPlacement = false);
    // Takes this object out of the tree and hands it over.
    std::unique_ptr<SceneObject> Detach();

    std::size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(std::size_t index) const { return *_children[index]; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Finds a descendant by a slash-separated path of names ("Panel/Title").
    SceneObject* Find(std::string_view path) const;
    bool IsDescendantOf(const SceneObject& ancestor) const;

    // --- activity ---
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // --- placement ---
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position) { _localPosition = position; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale) { _localScale = scale; }
    void SetLocalScale(float uniform) { _localScale = {uniform, uniform, uniform}; }
    float LocalRotation() const { return _localRotation; }  // degrees
    void SetLocalRotation(float degrees) { _localRotation = degrees; }
    Affine2D LocalMatrix() const { return Affine2D::Of(_localPosition, _localRotation, _localScale); }
    Affine2D LocalToWorld() const;
    Vec3 WorldPosition() const { return LocalToWorld().Apply({}); }
    void SetWorldPosition(Vec3 position);
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Apply(world); }
    // False when this object is scaled to nothing, so no world point lies in it.
    bool TryInverseTransformPoint(Vec3 world, Vec3& local) const {
        Affine2D toWorld = LocalToWorld();
        if (!toWorld.IsInvertible()) return false;
        local = toWorld.Inverse().Apply(world);
        return true;
    }

    // --- components ---
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsDestroyed()) return match;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* found = GetComponent<T>()) return found;
        for (auto& child : _children) {
            if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsDestroyed()) out.push_back(match);
        }
        for (auto& child : _children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* at = this; at; at = at->_parent) {
            if (auto* found = at->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components[index]; }

    // --- destruction ---
    // Destroys this object with its subtree at the end of the frame; calling it again does nothing.
    void Destroy();
    bool IsDestroyed() const { return _destroyRequested; }

    // The template this object was made from, if any; copies of it are made from the same one.
    const Template* SourceTemplate() const { return _sourceTemplate; }
    void SetSourceTemplate(const Template* source) { _sourceTemplate = source; }

private:
    friend class Component;
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void SetLocalFromMatrix(const Affine2D& local);
    void SetSceneRecursive(Scene* scene);
    void SyncLifecycleRecursive();
    void DestroyNow();
    void RemoveDestroyedComponents();

    std::string _name;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vec3 _localPosition{};
    Vec3 _localScale = Vec3::One();
    float _localRotation = 0;
    bool _activeSelf = true;
    bool _destroyRequested = false;
    const Template* _sourceTemplate = nullptr;
};

}  // namespace blocks::platform
