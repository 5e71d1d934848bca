/*
 * Installs a widened projection in OnPreCull and removes it in OnPreRender, so it is in force only
 * between those two calls.
 */
#include "player/BenderCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

using namespace lf;

void BenderCamera::Start() {
    if (!_camera) _camera = GetComponent<Camera>();
}

void BenderCamera::OnPreCull() {
    if (!_camera) return;
    Camera& camera = *_camera;
    const float f = camera.fieldOfView();
    // At 60 degrees and 0.3 extra, fc is 78 and the aspect shrinks to about 0.71 of its value.
    const float fc = f * (1 + extraCullHeight);
    // A narrower aspect for the taller view keeps the horizontal extent as it was.
    const float ac =
        camera.aspect() * std::tan(f * kDeg2Rad * 0.5f) / std::tan(fc * kDeg2Rad * 0.5f);
    camera.SetProjectionMatrix(
        PerspectiveMatrix(fc, ac, camera.nearClipPlane(), camera.farClipPlane()));
}

void BenderCamera::OnPreRender() {
    if (_camera) _camera->ResetProjectionMatrix();
}
