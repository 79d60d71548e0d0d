#pragma once
// Alpha and input switches for a whole subtree. Groups multiply their alpha down the tree;
// a group that does not block raycasts lets pointers pass through its subtree, and one that is
// not interactable keeps its controls from reacting.
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace blocks::platform {

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Input on and off together, as window transitions need it.
    void SetReceivesInput(bool receives) {
        interactable = receives;
        blocksRaycasts = receives;
    }

    // Product of the alphas of all groups on the object and its ancestors.
    static float EffectiveAlpha(const SceneObject& object);
    static bool IsInteractable(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);
};

}  // namespace blocks::platform
