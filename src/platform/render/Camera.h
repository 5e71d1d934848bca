#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf {

class RenderTexture;

// What a camera does to its rectangle before it draws.
enum class CameraClear { SolidColor, Depth, Nothing };

// A part of the target, in 0..1 from the bottom left.
struct ViewportRect {
    float x = 0;
    float y = 0;
    float width = 1;
    float height = 1;
};

// A view of the world from the object's transform, looking along its +z. Viewport points
// run 0..1 from the bottom left of the camera's rectangle, screen points are pixels from the
// bottom left of the target; in both, z is the distance along the camera's forward.
class Camera final : public Component {
  public:
    // Every enabled camera, by depth (lower first); equal depths keep their enabling order.
    static const std::vector<Camera*>& allCameras() { return cameras_; }
    // The first enabled camera whose object is tagged "MainCamera", or null.
    static Camera* main();
    // Draws one camera; the renderer sets it. Without one, Render does nothing.
    static void SetRenderer(std::function<void(Camera&)> renderer);

    float fieldOfView() const { return fieldOfView_; }  // vertical, in degrees
    void SetFieldOfView(float degrees);
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic);
    float orthographicSize() const { return orthographicSize_; }  // half the height
    void SetOrthographicSize(float halfHeight);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance);
    ViewportRect rect() const { return rect_; }
    void SetRect(ViewportRect rect);
    float depth() const { return depth_; }
    void SetDepth(float depth);
    std::uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t layers) { cullingMask_ = layers; }
    bool Sees(int layer) const { return (cullingMask_ >> layer) & 1u; }

    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    RenderTexture* targetTexture() const { return targetTexture_; }
    // Null draws to the screen again.
    void SetTargetTexture(RenderTexture* texture);
    // The target's size, in pixels: the texture's, or the screen's.
    int targetWidth() const;
    int targetHeight() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Width over height of the camera's rectangle on its target.
    float aspect() const;

    const Mat4& projectionMatrix() const;
    void SetProjectionMatrix(const Mat4& projection);
    void ResetProjectionMatrix() { projectionSet_ = false; }
    Mat4 worldToCameraMatrix() const;
    // What visibility is decided with: projection × view, unless set.
    Mat4 cullingMatrix() const;
    void SetCullingMatrix(const Mat4& matrix);
    void ResetCullingMatrix() { cullingSet_ = false; }

    // The same for a picture drawn `fraction` of the way from the game frame before the
    // latest to the latest: the camera's pose and field of view blended, as the transforms
    // blend theirs; exactly the matrices above at 1 or when the camera did not move.
    Mat4 DrawnWorldToCameraMatrix(float fraction) const;
    Mat4 DrawnProjectionMatrix(float fraction) const;
    Mat4 DrawnCullingMatrix(float fraction) const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(Vec3 viewport) const;

    // Draws this camera now (into its target), as the latest game frame left the world;
    // headless it does nothing.
    void Render();
    // The hooks of the behaviours on this object, for the renderer to call around culling.
    void SendPreCull();
    void SendPreRender();

    void OnEnable() override;
    void OnDisable() override;

  private:
    static void Sort();
    Mat4 ViewProjection() const;

    float fieldOfView_ = 60.0f;
    float startFieldOfView_ = 60.0f;      // as the latest game frame began
    std::uint64_t fieldOfViewFrame_ = 0;  // the frame of its last change
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    ViewportRect rect_;
    float depth_ = 0.0f;
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    RenderTexture* targetTexture_ = nullptr;
    bool projectionSet_ = false;
    mutable Mat4 projection_{1.0f};
    bool cullingSet_ = false;
    Mat4 culling_{1.0f};
    std::uint64_t enableOrder_ = 0;

    static inline std::uint64_t enablings_ = 0;

    static inline std::vector<Camera*> cameras_;
    static inline std::function<void(Camera&)> renderer_;
};

}  // namespace lf
