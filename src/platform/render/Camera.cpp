/*
 * Keeps the enabled cameras in one list sorted by depth, and turns each camera's transform and
 * lens settings into view, projection and culling matrices. The point conversions chain through
 * these matrices, from world to viewport to screen and back, with z kept as the distance along the
 * view. The drawn variants blend pose and field of view between two game frames. Drawing itself
 * goes to one renderer callback shared by the cameras.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/RenderTexture.h"

namespace lf {

Camera* Camera::main() {
    // Kept in enabling order apart from depth, so scan for the earliest enabled one.
    Camera* first = nullptr;
    for (Camera* camera : cameras_) {
        if (!camera->CompareTag("MainCamera")) continue;
        if (!first || camera->enableOrder_ < first->enableOrder_) first = camera;
    }
    return first;
}

void Camera::SetRenderer(std::function<void(Camera&)> renderer) {
    renderer_ = std::move(renderer);
}

// Only the first change in a frame saves the starting value, so later changes in that frame still
// blend from where it began: going from 60 to 50 to 40 keeps 60 as the start.
void Camera::SetFieldOfView(float degrees) {
    if (fieldOfViewFrame_ != Time::frameCount()) {
        fieldOfViewFrame_ = Time::frameCount();
        startFieldOfView_ = fieldOfView_;
    }
    // At 0 degrees the perspective scale would be infinite and at 180 it would vanish, so both
    // ends stay short of that.
    fieldOfView_ = std::clamp(degrees, 1e-5f, 179.0f);
}
void Camera::SetOrthographic(bool orthographic) {
    orthographic_ = orthographic;
}
void Camera::SetOrthographicSize(float halfHeight) {
    orthographicSize_ = halfHeight;
}
void Camera::SetNearClipPlane(float distance) {
    near_ = distance;
}
void Camera::SetFarClipPlane(float distance) {
    far_ = distance;
}
void Camera::SetRect(ViewportRect rect) {
    rect_ = rect;
}
void Camera::SetDepth(float depth) {
    depth_ = depth;
    // The shared list is reordered at once, so a loop over allCameras() must not change depths
    // midway.
    Sort();
}

void Camera::SetTargetTexture(RenderTexture* texture) {
    targetTexture_ = texture;
}

int Camera::targetWidth() const {
    return targetTexture_ ? targetTexture_->width() : Screen::width();
}
int Camera::targetHeight() const {
    return targetTexture_ ? targetTexture_->height() : Screen::height();
}
int Camera::pixelWidth() const {
    // Rounds down, so half of 1281 pixels gives 640; the minimum of 1 keeps aspect() from dividing
    // by zero.
    return std::max(1, static_cast<int>(rect_.width * static_cast<float>(targetWidth())));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(rect_.height * static_cast<float>(targetHeight())));
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

const Mat4& Camera::projectionMatrix() const {
    // Rebuilt on each call unless set, so changes to the lens, rectangle or target need no
    // invalidation. The returned reference sees later rebuilds; copy it to keep a value.
    if (!projectionSet_) {
        projection_ = orthographic_ ? OrthographicMatrix(orthographicSize_, aspect(), near_, far_)
                                    : PerspectiveMatrix(fieldOfView_, aspect(), near_, far_);
    }
    return projection_;
}
void Camera::SetProjectionMatrix(const Mat4& projection) {
    projectionSet_ = true;
    projection_ = projection;
}

namespace {
// The camera's frame without scale: +z forward, as the left-handed projections expect.
Mat4 ViewFrom(Vec3 position, Quat rotation) {
    return glm::inverse(glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation));
}
}  // namespace

Mat4 Camera::worldToCameraMatrix() const {
    return ViewFrom(transform().position(), transform().rotation());
}

Mat4 Camera::DrawnWorldToCameraMatrix(float fraction) const {
    // Column 3 holds the translation; the rotation is fetched separately because the matrix may
    // also carry scale.
    return ViewFrom(Vec3(transform().DrawnMatrix(fraction)[3]),
                    transform().DrawnRotation(fraction));
}

Mat4 Camera::DrawnProjectionMatrix(float fraction) const {
    // The saved start belongs only to the frame of the change, and a camera placed this frame
    // jumps without a blend. Otherwise 60 to 40 at fraction 0.25 gives 55.
    const bool zooming = fieldOfViewFrame_ == Time::frameCount() && !transform().placedThisFrame();
    if (fraction >= 1 || projectionSet_ || orthographic_ || !zooming) return projectionMatrix();
    return PerspectiveMatrix(Lerp(startFieldOfView_, fieldOfView_, fraction), aspect(), near_,
                             far_);
}

Mat4 Camera::DrawnCullingMatrix(float fraction) const {
    if (cullingSet_) return culling_;
    return (projectionSet_ ? projection_ : DrawnProjectionMatrix(fraction)) *
           DrawnWorldToCameraMatrix(fraction);
}

Mat4 Camera::ViewProjection() const {
    return projectionMatrix() * worldToCameraMatrix();
}

Mat4 Camera::cullingMatrix() const {
    return cullingSet_ ? culling_ : ViewProjection();
}
void Camera::SetCullingMatrix(const Mat4& matrix) {
    cullingSet_ = true;
    culling_ = matrix;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 clip = ViewProjection() * Vec4(world, 1.0f);
    const float w = clip.w != 0.0f ? clip.w : 1e-12f;
    const Vec3 view = Vec3(worldToCameraMatrix() * Vec4(world, 1.0f));
    // Maps -1..1 to 0..1, so clip x 1 with w 2 gives 0.75. The z comes from view space, since clip
    // depth is not a distance.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    // Unproject two depths of the point and take the place on that line at distance z.
    const Mat4 clipToView = glm::inverse(projectionMatrix());
    const Vec2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    const Vec4 nearPoint = clipToView * Vec4(ndc, -1.0f, 1.0f);
    const Vec4 farPoint = clipToView * Vec4(ndc, 1.0f, 1.0f);
    const Vec3 a = Vec3(nearPoint) / nearPoint.w;
    const Vec3 b = Vec3(farPoint) / farPoint.w;
    const float span = b.z - a.z;
    // Not clamped, so distances outside the two depths extrapolate along the line. With depths 1
    // and 11, z 6 gives t 0.5.
    const float t = span != 0.0f ? (viewport.z - a.z) / span : 0.0f;
    const Vec3 view = a + (b - a) * t;
    return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(view, 1.0f));
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    // With x and width both 0.5 on an 800 pixel target, viewport 0.5 lands at 600.
    return {(rect_.x + viewport.x * rect_.width) * static_cast<float>(targetWidth()),
            (rect_.y + viewport.y * rect_.height) * static_cast<float>(targetHeight()), viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    return {(screen.x / static_cast<float>(targetWidth()) - rect_.x) / rect_.width,
            (screen.y / static_cast<float>(targetHeight()) - rect_.y) / rect_.height, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    // Two points one unit apart in depth give the direction for perspective and orthographic
    // projections alike.
    const Vec3 start = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    const Vec3 further = ViewportToWorldPoint({viewport.x, viewport.y, near_ + 1.0f});
    return {start, Normalized(further - start)};
}

void Camera::Render() {
    if (renderer_) renderer_(*this);
}

void Camera::SendPreCull() {
    const Ref<GameObject> object(gameObject());
    // The reference and the size are checked again on each pass, because a hook may change the
    // object's components.
    for (std::size_t i = 0; object && i < object->components().size(); ++i) {
        Component& component = *object->components()[i];
        // This test must come before the cast, which relies on only behaviours reporting these
        // hooks.
        if (!component.Overrides(hooks::kCameraCalls)) continue;
        auto& behaviour = static_cast<Behaviour&>(component);
        if (behaviour.isActiveAndEnabled()) behaviour.OnPreCull();
    }
}

void Camera::SendPreRender() {
    const Ref<GameObject> object(gameObject());
    for (std::size_t i = 0; object && i < object->components().size(); ++i) {
        Component& component = *object->components()[i];
        if (!component.Overrides(hooks::kCameraCalls)) continue;
        auto& behaviour = static_cast<Behaviour&>(component);
        if (behaviour.isActiveAndEnabled()) behaviour.OnPreRender();
    }
}

void Camera::OnEnable() {
    // Enabling again takes a new, higher number, so the camera moves behind others of equal depth
    // and may stop being main().
    enableOrder_ = ++enablings_;
    cameras_.push_back(this);
    Sort();
}

void Camera::OnDisable() {
    // The list holds plain pointers, so a camera must leave it before it is destroyed.
    std::erase(cameras_, this);
}

void Camera::Sort() {
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
        // std::sort is not stable; the unique enabling number fixes the order of equal depths.
        return a->enableOrder_ < b->enableOrder_;
    });
}

}  // namespace lf
