#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Template.h"
#include "run/GameState.h"
#include "run/PathTreeRockMapping.h"

class PlayerController;

// The run controller: the run's state and its changes, the tuning values that the player,
// the camera and the traffic read, the endless road with its pools, and the score clock.
// The newest instance replaces the older one.
class GameManager : public lf::Behaviour {
  public:
    // Every scene with a road has one: the road's actors, the vehicle and the camera reach it
    // directly.
    static GameManager* Instance() { return lf::FindSceneInstance<GameManager>(); }
    // Raised with (new state, old state) on every real change.
    static lf::Event<::GameState, ::GameState>& GameStateChanged() {
        return Shared().gameStateChanged;
    }
    // Game overs since the app started.
    static int GameCount() { return Shared().gameCount; }
    // Raised with true when the player pauses the run and with false when it goes on.
    static lf::Event<bool>& PauseChanged() { return Shared().pauseChanged; }
    // Raised by a revival once the wreck's rockets are parked, before the vehicle is back on
    // the road.
    static lf::Event<>& PlayerRevived() { return Shared().playerRevived; }
    // Raised when the player asks for a revival, with what grants it; whoever shows the
    // rewarded advert calls it when the reward is earned. Nobody listening: it is granted at
    // once.
    static lf::Event<std::function<void()>>& RevivalRequested() {
        return Shared().revivalRequested;
    }

    ::GameState GameState() const { return gameState_; }
    // The run stays Playing while paused; nothing on game time moves and nobody steers.
    bool IsPaused() const { return paused_; }

    int targetFrameRate = 30;
    lf::Vec3 gravity{0, -40, 0};
    int initialPathNumber = 0;
    float maxCarSpeed = 0;
    float minCarSpeed = 0;
    float treeAndRockFrequency = 0;
    float carFrequency = 0;
    float reverseCarFrequency = 0;
    float goldFrequency = 0;
    float rocketFrequency = 0.05f;
    float playerSpeed = 60;
    float increaseSpeedFactor = 150;
    float turnTime = 0.3f;
    float playerturntime = 0.2f;
    float horizontalThresholdSwipe = 30;
    float verticalThresholdSwipe = 50;
    float rotateAngle = 15;
    bool cameraAlwaysfollowPlayer = true;

    lf::Ref<PlayerController> playerController;
    lf::Ref<lf::GameObject> unactiveCarManager;
    lf::Ref<lf::GameObject> activeCarManager;
    lf::Ref<lf::GameObject> treeAndRockManager;
    std::vector<PathTreeRockMapping> pathTreeRockMappings;
    const lf::Template* leftLampPrefab = nullptr;
    const lf::Template* rightLampPrefab = nullptr;
    const lf::Template* goldPrefab = nullptr;
    std::vector<const lf::Template*> carArray;
    const lf::Template* rocketPrefab = nullptr;
    // From easiest to hardest.
    std::vector<const lf::Template*> obstaclePrefabs;

    int initialRocketCount = 3;
    int initialObstacleCount = 5;

    void Awake() override;
    // Listens to the player's death while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // Start-up: frame-rate cap, score reset, theme, Prepare, then the road and its pools.
    void Start() override;
    // The app losing the focus pauses a run in play; only the player resumes it.
    void Update() override;
    // A controller that goes while paused gives the engine its time back.
    void OnDestroy() override;

    void PrepareGame();
    void StartGame();
    void GameOver();
    // Reloads the scene after `delay` seconds; the next scene starts playing at once.
    void RestartGame(float delay);
    void RevivePlayer();
    // Only a run in play pauses: game time stops (the time scale is 0), the interface goes on.
    void PauseGame();
    void ResumeGame();
    // Ends the run in play as a game over does, then loads the scene afresh at its start
    // screen.
    void QuitToStartScreen();
    // Deactivate / activate the player's object, when there is one.
    void HidePlayer();
    void ShowPlayer();

    // The road.
    // The tiles laid so far, in no particular order; their children are what stands on them.
    const std::vector<lf::Ref<lf::GameObject>>& roadTiles() const { return listPath; }
    void CreateLamp(lf::GameObject& thePath);
    std::array<lf::Vec3, 6> ListTreeAndRockPosition(const lf::GameObject& thePath) const;
    void CreateTreeAndRock(const std::array<lf::Vec3, 6>& listTreeAndRockPos,
                           lf::GameObject& thePath);
    // The tile's spots raised by 1; the list is reused by the next call.
    const std::vector<lf::Vec3>& ListCarPosition(const lf::GameObject& thePath);
    lf::GameObject& TheFarestPath() const;
    // The tile's scenery, coins, rocket pickups and obstacles; reused by the next call.
    const std::vector<lf::GameObject*>& ListObjectPooling(const lf::GameObject& thePath);
    void ClearPath(const std::vector<lf::GameObject*>& listObjectPooling);
    bool IsPositionTooCloseToPlayerOrCars(lf::Vec3 position) const;

    // Pool getters; a car, coin, pickup or obstacle is created when none is parked.
    lf::GameObject& GetRandomCar();
    lf::GameObject* GetRandomTreeAndRock();
    lf::GameObject& GetRandomGold();
    lf::GameObject& GetRandomRocket();
    lf::GameObject& GetRandomObstacle();

    // Traffic reset of a revival: every car back to the pool, fresh cars away from the player.
    void ResetAllCars();
    void RepositionCarsToAvoidOverlap();
    // Parks the rocket pickups kept under the coin wallet.
    void ResetAllRockets();

  private:
    // What outlives one controller: its events, and the two values that a restart carries
    // over to the next scene load.
    struct SharedState {
        lf::Event<::GameState, ::GameState> gameStateChanged;
        lf::Event<bool> pauseChanged;
        lf::Event<> playerRevived;
        lf::Event<std::function<void()>> revivalRequested;
        bool isRestart = false;
        int gameCount = 0;
    };
    static SharedState& Shared() { return lf::SceneContext::Current().Get<SharedState>(); }

    void SetGameState(::GameState state);
    void ReplacePlayerMesh();
    void PlayerController_PlayerDied();
    void OnAdComplete();
    void ReviveLogic();
    lf::Sequence CountScore();
    lf::Sequence CRRestartGame(float delay);

    void LayRoad();
    void CRStartGame();
    // The coins, rocket pickups and obstacles that wait under the coin wallet.
    void ParkWalletItems();
    // Parks copies of `original` under the wallet until it holds `count` of them.
    void ParkUpTo(const lf::Template& original, int count);
    lf::Sequence CheckAndDisableMovePath();
    void RecyclePath(lf::GameObject& thePath);
    // Takes a car from the pool and sends it off from `spot` with a new speed and direction.
    void PlaceCar(lf::Vec3 spot);
    void PlaceOnPath(lf::GameObject& item, lf::Vec3 position, lf::Quat rotation,
                     lf::GameObject& thePath);
    void ReturnCarToPool(lf::GameObject& car);
    void SetCarsKinematic(bool kinematic);
    // Draws uniformly among the spots that pass, so every draw ends; false when none does.
    bool DrawSpot(const std::vector<lf::Vec3>& spots, bool avoidCarLane, bool avoidLastCar,
                  lf::Vec3& spot);
    lf::GameObject& PooledItem(const char* tag, const lf::Template& original);
    lf::GameObject& GetObstacle(int kind);
    lf::Transform& WalletTransform() const;

    int initialCarNumber = 50;
    int initialGoldNumber = 15;
    int initialTreeAndRockNumber = 0;
    const lf::Template* selectedPathPrefab = nullptr;
    std::vector<const lf::Template*> selectedTreeAndRockArray;
    std::vector<lf::Ref<lf::GameObject>> listPath;
    int listPathIndex = 0;
    float zPathSize = 0;
    int turn = 1;
    float lampCounter = 0;
    lf::Vec3 previousCarPos{0, 0, 0};

    ::GameState gameState_ = ::GameState::Prepare;
    bool paused_ = false;
    float timeScaleBeforePause_ = 1;
    std::vector<lf::Vec3> carSpots_;
    std::vector<lf::GameObject*> poolable_;
    std::vector<int> passingSpots_;
};
