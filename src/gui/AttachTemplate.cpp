/*
 * Copies a template object under the chosen parent and remembers the newest copy, so that Clear
 * can destroy it later. OnCreate makes a copy only when isAutoCreate is set; otherwise the caller
 * asks for one.
 */
#include "gui/AttachTemplate.h"

#include "log/Log.h"
#include "platform/assets/Templates.h"

namespace blocks::gui {

void AttachTemplate::OnCreate() {
    if (isAutoCreate) Create();
}

platform::SceneObject* AttachTemplate::Create() {
    platform::SceneObject* source = _template.Get();
    if (!source) {
        log::Error("AttachTemplate on \"{}\" has no template", Owner().Name());
        return nullptr;
    }
    platform::SceneObject& parent = _parent ? *_parent : Owner();
    // Made beside the template first, so that its world placement is the template's.
    platform::SceneObject* besideTemplate = isWordPosition ? source->Parent() : nullptr;
    platform::SceneObject* copy = platform::Instantiate(*source, besideTemplate ? *besideTemplate : parent);
    if (!copy) return nullptr;
    // A template without a parent skips this step, because its copy was already made directly
    // under the target parent.
    if (besideTemplate) copy->SetParent(parent, true);
    _instance = copy;
    return copy;
}

void AttachTemplate::Clear() {
    if (platform::SceneObject* instance = _instance.Get()) instance->Destroy();
    _instance.Reset();
}

}  // namespace blocks::gui
