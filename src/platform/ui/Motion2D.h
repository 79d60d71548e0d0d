#pragma once
// Simple 2-D motion for flying debris: a velocity, a gravity scale and a spin, integrated
// every frame. No collisions.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace blocks::platform {

class Motion2D final : public Component {
public:
    // Layout units per second squared (one unit is a layout pixel; 9.81 m/s^2 at 100 units a metre).
    static constexpr float kGravity = -981.0f;

    Vec2 velocity;              // world units per second
    float gravityScale = 0;
    float angularVelocity = 0;  // degrees per second

protected:
    void OnUpdate(const FrameTime& time) override {
        float dt = time.deltaTime;
        velocity.y += kGravity * gravityScale * dt;
        SceneObject& owner = Owner();
        Vec3 at = owner.WorldPosition();
        owner.SetWorldPosition({at.x + velocity.x * dt, at.y + velocity.y * dt, at.z});
        owner.SetLocalRotation(owner.LocalRotation() + angularVelocity * dt);
    }
};

}  // namespace blocks::platform
