/*
 * Answers alpha and input questions by walking from an object up through its parents and combining
 * the enabled groups found. Nothing is cached, so changes to a group or the hierarchy show in the
 * next query.
 */
#include "platform/ui/CanvasGroup.h"

namespace blocks::platform {

namespace {
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        // A disabled group is skipped, but its ancestors still count.
        if (const auto* group = at->GetComponent<CanvasGroup>(); group && group->Enabled()) visit(*group);
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    // Stays 1 without groups; two nested groups at 0.5 give 0.25.
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.alpha; });
    return alpha;
}

bool CanvasGroup::IsInteractable(const SceneObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { result = result && group.interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { result = result && group.blocksRaycasts; });
    return result;
}

}  // namespace blocks::platform
