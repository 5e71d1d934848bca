#pragma once

#include <span>

#include "platform/core/Math.h"

namespace lf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    // Points from the other object toward the one that receives the contact.
    Vec3 normal{0, 0, 0};
    // Negative while the two overlap.
    float separation = 0;
};

// What OnCollisionEnter receives: the other side of a contact that began in this step.
struct Collision {
    Collider& collider;
    // The other body's object, or the other collider's own object when it has no body.
    GameObject& gameObject;
    Rigidbody* rigidbody;
    // The impulse that the contact gave to the receiving object in its first step.
    Vec3 impulse;
    std::span<const ContactPoint> contacts;

    Transform& transform() const;
};

}  // namespace lf
