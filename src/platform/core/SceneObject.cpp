/*
 * Keeps ownership, back pointers and component lifecycles in step while the tree changes. A parent
 * owns its children through unique_ptr, while _parent and _scene are plain pointers that must be
 * updated with each move. AddChild, Detach and SetActive finish by syncing the subtree, which is
 * when components receive their hooks. World placement is not stored but multiplied up the parent
 * chain on demand. Destroy only marks and queues; DestroyNow runs the destruction hooks.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "log/Log.h"

namespace blocks::platform {

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children go first, then components, each in reverse order of creation.
    while (!_children.empty()) _children.pop_back();
    while (!_components.empty()) _components.pop_back();
}

SceneObject& SceneObject::CreateChild(std::string name) {
    return AddChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child, bool keepWorldPlacement) {
    SceneObject& added = *child;
    // Read before _parent changes, while the chain still describes the old placement.
    Affine2D world = child->LocalToWorld();
    child->_parent = this;
    _children.push_back(std::move(child));
    if (keepWorldPlacement) {
        // Solves parent * local = world for local. Under a parent at x = 10 with scale 2, a world
        // x of 16 becomes a local x of 3.
        added.SetLocalFromMatrix(LocalToWorld().Inverse().Then(world));
    }
    // The scene must be set before the sync, since a component is live only inside a scene.
    if (added._scene != _scene) added.SetSceneRecursive(_scene);
    added.SyncLifecycleRecursive();
    return added;
}

void SceneObject::SetParent(SceneObject& parent, bool keepWorldPlacement) {
    // Such a move would close a loop: the branch would own itself and walks up the parents would
    // never end.
    if (&parent == this || parent.IsDescendantOf(*this)) {
        log::Error("Cannot put \"{}\" under itself or its descendant \"{}\"", _name, parent._name);
        return;
    }
    if (!_parent) {
        log::Error("\"{}\" is owned outside the tree; use AddChild", _name);
        return;
    }
    Affine2D world = LocalToWorld();
    auto& siblings = _parent->_children;
    auto at = std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
    // Ownership is taken before the erase, which would otherwise delete this object in the middle
    // of its own method.
    std::unique_ptr<SceneObject> self = std::move(*at);
    siblings.erase(at);
    _parent = nullptr;
    // Without a parent, local and world placement are the same, so AddChild reads the world
    // placement back from here. _scene stays as it was, so a move within one scene does not by
    // itself disable and re-enable the components.
    if (keepWorldPlacement) SetLocalFromMatrix(world);
    parent.AddChild(std::move(self), keepWorldPlacement);
}

void SceneObject::SetLocalFromMatrix(const Affine2D& local) {
    _localPosition = {local.tx, local.ty, local.z};
    _localRotation = local.RotationDegrees();
    // The map carries no depth scale, so the old one is kept.
    _localScale = {local.ScaleX(), local.ScaleY(), _localScale.z};
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    if (!_parent) return nullptr;
    auto& siblings = _parent->_children;
    auto at = std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*at);
    siblings.erase(at);
    _parent = nullptr;
    // Cleared before the sync, so that live components find no scene and get OnDisable.
    SetSceneRecursive(nullptr);
    SyncLifecycleRecursive();
    return self;
}

int SceneObject::SiblingIndex() const {
    if (!_parent) return 0;
    auto& siblings = _parent->_children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < to) {
        // Rotating shifts the siblings in between by one and keeps their order: moving index 1 to
        // 3 in A B C D gives A C D B.
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
    } else if (from > to) {
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
    }
}

void SceneObject::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()) - 1);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& child : _children) {
        if (child->_name != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // Siblings may share a name, so when the rest of the path is not found under one, the
        // search goes on with the next.
        if (auto* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* at = _parent; at; at = at->_parent) {
        if (at == &ancestor) return true;
    }
    return false;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* at = this; at; at = at->_parent) {
        if (!at->_activeSelf) return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    SyncLifecycleRecursive();
}

Affine2D SceneObject::LocalToWorld() const {
    Affine2D local = LocalMatrix();
    return _parent ? _parent->LocalToWorld().Then(local) : local;
}

void SceneObject::SetWorldPosition(Vec3 position) {
    // Only the parent chain is inverted, because this object's own rotation and scale do not move
    // its origin.
    _localPosition = _parent ? _parent->LocalToWorld().Inverse().Apply(position) : position;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    // SyncLifecycle reads the owner, so it is set first. OnCreate and OnEnable can run before
    // Attach returns.
    component->_owner = this;
    Component& added = *component;
    _components.push_back(std::move(component));
    added.SyncLifecycle();
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

void SceneObject::SyncLifecycleRecursive() {
    // Hooks may add components or children; those sync themselves when added.
    std::size_t componentCount = _components.size();
    // Indices survive a reallocation when a hook adds an entry. The count taken beforehand leaves
    // out such newcomers, and the check against the current size covers a list that has shrunk.
    for (std::size_t i = 0; i < componentCount && i < _components.size(); ++i) _components[i]->SyncLifecycle();
    std::size_t childCount = _children.size();
    for (std::size_t i = 0; i < childCount && i < _children.size(); ++i) _children[i]->SyncLifecycleRecursive();
}

void SceneObject::Destroy() {
    if (_destroyRequested) return;
    _destroyRequested = true;
    // Marking the children at once makes IsDestroyed true throughout the subtree. They find this
    // object already marked and do not queue themselves, as they go with it.
    for (auto& child : _children) child->Destroy();
    if (_scene && (!_parent || !_parent->_destroyRequested)) _scene->QueueDestroy(*this);
}

void SceneObject::DestroyNow() {
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->DestroyNow();
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RunDestroy();
}

void SceneObject::RemoveDestroyedComponents() {
    // Tests _destroyed, not the request flag, so a component still waiting for RunDestroy stays in
    // the list.
    std::erase_if(_components, [](const std::unique_ptr<Component>& component) { return component->_destroyed; });
}

}  // namespace blocks::platform
