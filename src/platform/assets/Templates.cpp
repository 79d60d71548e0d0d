/*
 * Keeps templates by path and builds scene objects from them. A load is only queued when
 * requested; the per-frame call looks the path up and marks it done. Both ways of copying build a
 * detached object and share one final step that injects and then attaches it.
 */
#include "platform/assets/Templates.h"

#include "platform/di/Container.h"
#include "log/Log.h"

namespace blocks::platform {

std::unique_ptr<SceneObject> Template::Build() const {
    auto slash = _path.find_last_of('/');
    auto root = std::make_unique<SceneObject>(slash == std::string::npos ? _path : _path.substr(slash + 1));
    // Remembered so that the object can later be copied by building it again.
    root->SetSourceTemplate(this);
    if (_build) _build(*root);
    return root;
}

// Registering a path again destroys its earlier template, so pointers to that one, including those
// held by loads and built objects, must no longer be used.
void TemplateRegistry::Register(std::string path, Template::Builder build) {
    auto made = std::make_unique<Template>(path, std::move(build));
    _templates[std::move(path)] = std::move(made);
}

const Template* TemplateRegistry::Find(const std::string& path) const {
    auto found = _templates.find(path);
    return found == _templates.end() ? nullptr : found->second.get();
}

std::shared_ptr<TemplateLoad> TemplateRegistry::Load(std::string path) {
    auto load = std::make_shared<TemplateLoad>();
    load->_path = std::move(path);
    _pending.push_back(load);
    return load;
}

void TemplateRegistry::CompletePendingLoads() {
    // Takes the whole batch; a load requested afterwards waits for the next call.
    auto finishing = std::move(_pending);
    _pending.clear();
    for (auto& load : finishing) {
        load->_result = Find(load->_path);
        if (!load->_result) log::Error("Template not found: {}", load->_path);
        // Set for a missing template too, so that nobody waits forever.
        load->_done = true;
    }
}

namespace {

SceneObject& Place(std::unique_ptr<SceneObject> copy, SceneObject& parent, const Container* injector) {
    if (injector) injector->InjectInto(*copy);
    return parent.AddChild(std::move(copy));
}

}  // namespace

SceneObject& Instantiate(const Template& source, SceneObject& parent, const Container* injector) {
    return Place(source.Build(), parent, injector);
}

SceneObject* Instantiate(const SceneObject& original, SceneObject& parent, const Container* injector) {
    const Template* source = original.SourceTemplate();
    if (!source) {
        log::Error("Cannot copy \"{}\": it was not made from a template", original.Name());
        return nullptr;
    }
    // Only the root's settings below are carried over; later changes to the original's children or
    // components are not.
    auto copy = source->Build();
    copy->SetName(original.Name());
    copy->SetLocalPosition(original.LocalPosition());
    copy->SetLocalScale(original.LocalScale());
    copy->SetLocalRotation(original.LocalRotation());
    copy->SetActive(original.ActiveSelf());
    return &Place(std::move(copy), parent, injector);
}

}  // namespace blocks::platform
