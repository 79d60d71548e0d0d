#pragma once
// Turns its object by a fixed amount every frame (a spinner); only the in-plane axis turns.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace blocks::screens {

class Rotate final : public platform::Component {
public:
    platform::Vec3 rotate{0, 0, -6};  // degrees per frame

protected:
    void OnUpdate(const platform::FrameTime&) override {
        Owner().SetLocalRotation(Owner().LocalRotation() + rotate.z);
    }
};

}  // namespace blocks::screens
