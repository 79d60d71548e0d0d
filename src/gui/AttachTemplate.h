#pragma once
// Makes a copy of a template object under a chosen parent, when created or on request.
#include "base/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace blocks::gui {

class AttachTemplate : public base::BaseBehaviour {
public:
    // Make the copy as soon as the component is created.
    bool isAutoCreate = false;
    // The copy keeps the template's world placement instead of its placement relative to the parent.
    bool isWordPosition = false;

    // The object copied; it must be made from a template.
    void SetTemplate(platform::SceneObject& source) { _template = &source; }
    // Where copies go; this component's own object when unset.
    void SetParent(platform::SceneObject& parent) { _parent = &parent; }

    // Makes a new copy (an earlier one stays) and remembers it.
    platform::SceneObject* Create();
    // Destroys the remembered copy and forgets it.
    void Clear();
    platform::SceneObject* Instance() const { return _instance.Get(); }

protected:
    void OnCreate() override;

private:
    platform::Ref<platform::SceneObject> _template;
    platform::Ref<platform::SceneObject> _instance;
    platform::Ref<platform::SceneObject> _parent;
};

}  // namespace blocks::gui
