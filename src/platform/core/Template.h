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
    // Work the first copy would otherwise do, such as building a mesh on its first showing.
    using Preparer = std::function<void()>;

    Template(std::string name, Builder build, Preparer prepare = {})
        : name_(std::move(name)), build_(std::move(build)), prepare_(std::move(prepare)) {}

    const std::string& name() const { return name_; }
    void Build(GameObject& root) const { build_(root); }
    // Does that work now, in a frame with time to spare; a copy made later finds it done.
    void Prepare() const {
        if (prepare_) prepare_();
    }

  private:
    std::string name_;
    Builder build_;
    Preparer prepare_;
};

// A copy named "<template name>(Clone)". Without a pose it keeps the template's own pose,
// relative to `parent`; with one, position and rotation are in world space.
GameObject& Instantiate(const Template& original, Transform* parent = nullptr);
GameObject& Instantiate(const Template& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

}  // namespace lf
