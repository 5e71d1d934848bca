#pragma once

#include <functional>

#include "characters/CharacterManager.h"
#include "content/PlayerRig.h"
#include "content/Roster.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"
#include "support/Harness.h"

namespace drivingtest {

// The vehicle and its camera rig on an endless flat ground, with a run controller that has
// no road (it stays in Prepare until told) and thresholds that a pixel swipe hits exactly.
struct DrivingScene {
    static constexpr float kHorizontalThreshold = 0.25f;  // 135 of 540 pixels
    static constexpr float kVerticalThreshold = 0.125f;   // 120 of 960 pixels

    // `first` runs at the start of the scene's build, before any of its objects exists.
    explicit DrivingScene(int currentCharacter = 0, std::function<void()> first = {})
        : harness(1, 1.0 / 30.0, true) {
        lf::Preferences::SetInt(CharacterManager::CURRENT_CHARACTER_KEY, currentCharacter);
        harness.LoadScene("Driving", [this, first] {
            if (first) first();
            Build();
        });
    }

    void Build() {
        lf::GameObject::Create("Score").AddComponent<Tarvo::ScoreManager>();
        CharacterManager& roster =
            lf::GameObject::Create("Roster").AddComponent<CharacterManager>();
        for (const lf::Template& character : content::Roster()) {
            roster.characters.push_back(&character);
        }
        lf::GameObject& ground = lf::GameObject::Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<lf::BoxCollider>().SetSize({40, 1, 100000});
        player = &content::CreatePlayer();
        lf::GameObject& camera = lf::GameObject::Create("Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPositionAndRotation({0, 9, -14}, lf::EulerRotation({18, 0, 0}));
        camera.AddComponent<lf::Camera>().SetFieldOfView(60);
        content::AddCameraRig(camera, *player);
        run = &lf::GameObject::Create("GameManager").AddComponent<GameManager>();
        run->playerController = *player;
        run->horizontalThresholdSwipe = kHorizontalThreshold;
        run->verticalThresholdSwipe = kVerticalThreshold;
    }

    lf::Input& input() { return harness.platform().input(); }
    CameraController& camera() { return *player->cameraController; }
    float x() const { return player->transform().position().x; }

    // A swipe from the middle of the screen, in pixels (right and up positive).
    void Swipe(float dx, float dy) {
        const lf::Vec2 centre(lf::Screen::width() * 0.5f, lf::Screen::height() * 0.5f);
        input().Swipe(centre, centre + lf::Vec2(dx, dy), 1);
        harness.Frames(2);
    }
    // Runs the start-of-run ramp to its end.
    void PlayPastTheRamp() {
        run->StartGame();
        harness.Seconds(60.2);
    }

    lf::testing::Harness harness;
    PlayerController* player = nullptr;
    GameManager* run = nullptr;
};

}  // namespace drivingtest
