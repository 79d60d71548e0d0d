/*
 * Hands this container to the components of an object first, then recurses into its children, so
 * parents are injected before descendants.
 */
#include "platform/di/Container.h"

#include "platform/core/SceneObject.h"

namespace blocks::platform {

void Container::InjectInto(SceneObject& root) const {
    for (std::size_t i = 0; i < root.ComponentCount(); ++i) root.ComponentAt(i).OnInject(*this);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) InjectInto(root.Child(i));
}

}  // namespace blocks::platform
