#pragma once

#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace lf {

// A named recipe for an object tree. The builder receives the new root (already named) and
// gives it its pose, tag, layer, components and children; lifecycle calls wait until the
// whole copy is built.
class Template {
  public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    void Build(GameObject& root) const { build_(root); }

  private:
    std::string name_;
    Builder build_;
};

// A copy named "<template name>(Clone)". Without a pose it keeps the template's own pose,
// relative to `parent`; with one, position and rotation are in world space.
GameObject& Instantiate(const Template& original, Transform* parent = nullptr);
GameObject& Instantiate(const Template& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

}  // namespace lf
