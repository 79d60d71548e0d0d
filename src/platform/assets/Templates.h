#pragma once
// Templates: stored descriptions of scene objects, registered by resource path ("Home/Home").
// A template is a builder that fills a fresh root object. Loading one completes on the next
// frame, as an asynchronous load would; making a copy builds it detached, injects into it and
// then puts it under its parent, so its components are created with their collaborators set.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace blocks::platform {

class Container;
class Scene;

class Template {
public:
    using Builder = std::function<void(SceneObject& root)>;
    Template(std::string path, Builder build) : _path(std::move(path)), _build(std::move(build)) {}

    const std::string& Path() const { return _path; }
    // The root is named after the last part of the path.
    std::unique_ptr<SceneObject> Build() const;

private:
    std::string _path;
    Builder _build;
};

// One pending or finished load; shared by everyone who waits for it.
class TemplateLoad {
public:
    bool IsDone() const { return _done; }
    // The loaded template, or null when the path is not registered.
    const Template* Result() const { return _result; }
    const std::string& Path() const { return _path; }

private:
    friend class TemplateRegistry;
    std::string _path;
    bool _done = false;
    const Template* _result = nullptr;
};

class TemplateRegistry {
public:
    void Register(std::string path, Template::Builder build);
    bool Contains(const std::string& path) const { return _templates.contains(path); }
    // Null when not registered.
    const Template* Find(const std::string& path) const;

    // Starts a load; it completes when the next frame begins (CompletePendingLoads).
    std::shared_ptr<TemplateLoad> Load(std::string path);
    // Called by the main loop at the start of each frame.
    void CompletePendingLoads();

private:
    std::map<std::string, std::unique_ptr<Template>, std::less<>> _templates;
    std::vector<std::shared_ptr<TemplateLoad>> _pending;
};

// Makes a copy of `source` under `parent` (keeping the template's local placement). With an
// injector, every component of the copy receives its collaborators before it is created.
SceneObject& Instantiate(const Template& source, SceneObject& parent, const Container* injector = nullptr);
// Makes a copy of an object that was made from a template: built again from that template,
// with the original's name, local placement and active flag. Null when it has no template.
SceneObject* Instantiate(const SceneObject& original, SceneObject& parent, const Container* injector = nullptr);

}  // namespace blocks::platform
