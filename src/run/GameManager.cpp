/*
 * Runs a round of an endless drive: it holds the game state, announces its changes, and keeps a
 * fixed set of road tiles ahead of the camera by moving the hindmost one to the front. Start picks
 * a theme, fills the pools and lays the road; after that one coroutine recycles tiles and passed
 * cars while another counts score. Scenery, cars and pickups are reused by switching them off and
 * moving them between pool parents and the road. A crash ends in GameOver, from which a revival
 * continues on the same road and a restart reloads the scene.
 */
#include "run/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "actors/CarController.h"
#include "actors/CoinManager.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterProgressManager.h"
#include "platform/core/CreationRules.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/system/Application.h"
#include "player/PlayerController.h"
#include "run/ScoreManager.h"
#include "services/SoundManager.h"

using namespace lf;

namespace {

// The recycling line trails the camera by this much.
constexpr float kRecycleDistance = 15;
// Both clearances are measured on the ground and compared with a strict less-than, so a spot
// exactly 2 from a car still passes.
constexpr float kPlayerClearance = 5;
constexpr float kCarClearance = 2;
// A fixed chance, unlike the other pickups.
constexpr float kObstacleFrequency = 0.05f;
// Every this many points make one more obstacle kind possible.
constexpr int kPointsPerObstacleKind = 50;
// These heights replace the y of a drawn spot, which ListCarPosition has raised by one unit for
// cars.
constexpr float kGoldHeight = 0.7f;
constexpr float kObstacleHeight = 0.5f;
constexpr float kRocketHeight = 1.5f;
constexpr float kLampHeight = 0.5f;
constexpr float kSceneryStep = 10;

// Height is left out, so objects at different heights compare by their ground positions: (0, 0, 0)
// and (3, 9, 4) are 5 apart.
float HorizontalDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// A parked car stands still, free to turn only about y, and moves again only when driven
// (a revival may have left it dynamic).
void StillWithUprightLocks(Rigidbody& body) {
    body.SetKinematic(true);
    body.SetVelocity(Vec3(0));
    body.SetAngularVelocity(Vec3(0));
    body.SetConstraints(MotionLocks::FreezeRotationX | MotionLocks::FreezeRotationZ);
}

Quat Facing(bool reverse) {
    return reverse ? AngleAxis(180, kUp) : IdentityRotation();
}

// Tells which template a pooled object came from by its name alone. The length check rules out
// anything between name and suffix: for a template "Car", "Car(Clone)" has 10 characters and
// matches, while "Car2(Clone)" has 11 and does not. Renaming a copy would hide it from its pool.
bool IsCopyOf(const GameObject& object, const Template& original) {
    constexpr std::string_view kSuffix = "(Clone)";
    const std::string_view name = object.name();
    return name.size() == original.name().size() + kSuffix.size() &&
           name.starts_with(original.name()) && name.ends_with(kSuffix);
}

// The list must not be empty. Its size is the exclusive upper bound of the draw.
const Template& RandomOf(const std::vector<const Template*>& templates) {
    return *templates[Random::Range(0, static_cast<int>(templates.size()))];
}

// Built inactive, so that the copy wakes only when the road first uses it.
GameObject& CreateParked(const Template& original, Transform& parent) {
    BuildScope build;
    GameObject& copy = Instantiate(original, &parent);
    copy.SetActive(false);
    return copy;
}

}  // namespace

void GameManager::Awake() {
    ReplaceOlderInstance(SceneInstance<GameManager>(), *this, SceneLoads::Survive);
}

void GameManager::OnEnable() {
    PlayerController::PlayerDied().Add(*this, &GameManager::PlayerController_PlayerDied);
}

void GameManager::OnDisable() {
    PlayerController::PlayerDied().Remove(*this, &GameManager::PlayerController_PlayerDied);
}

// Order matters: the theme must be chosen before LayRoad reads it, and on a restart PrepareGame
// already enters Playing, so state listeners then run before any tile exists. Without a theme the
// score is still reset, but no state is set and no road is laid.
void GameManager::Start() {
    Application::SetTargetFrameRate(targetFrameRate);
    Tarvo::ScoreManager::Instance()->Reset();
    if (pathTreeRockMappings.empty()) {
        Debug::LogError("No path-tree/rock mappings assigned to pathTreeRockMappings array!");
        return;
    }
    // One draw decides both tile and scenery, so the two always belong to the same theme.
    const PathTreeRockMapping& theme =
        pathTreeRockMappings[Random::Range(0, static_cast<int>(pathTreeRockMappings.size()))];
    selectedPathPrefab = theme.pathPrefab;
    selectedTreeAndRockArray = theme.treeAndRockPrefabs;
    PrepareGame();
    Tarvo::ScoreManager::Instance()->Reset();
    LayRoad();
}

void GameManager::Update() {
    if (Input::Exists() && Input::focusLost()) PauseGame();
}

void GameManager::OnDestroy() {
    // The time scale is global and outlives this object; left at 0, it would freeze whatever comes
    // next.
    if (paused_) Time::SetTimeScale(timeScaleBeforePause_);
}

// Setting the current state again raises nothing. The field changes before the event, so a
// listener that asks for the state sees the new one and gets the old one as an argument.
void GameManager::SetGameState(::GameState state) {
    if (state == gameState_) return;
    const ::GameState old = gameState_;
    gameState_ = state;
    GameStateChanged().Raise(state, old);
}

void GameManager::PrepareGame() {
    SetGameState(::GameState::Prepare);
    Physics::SetGravity(gravity);
    // RestartGame sets this flag before reloading the scene. It is cleared as it is used, so one
    // restart skips the waiting Prepare state once, and a later plain load waits again.
    if (Shared().isRestart) {
        Shared().isRestart = false;
        StartGame();
    }
}

void GameManager::StartGame() {
    // The model is swapped before the state changes, so listeners to Playing already find the
    // chosen character on the vehicle.
    ReplacePlayerMesh();
    SetGameState(::GameState::Playing);
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) sound->PlayRandomMusic();
    StartCoroutine(CountScore());
}

// Everything parented to the vehicle is destroyed, so nothing but the model may hang there. With
// no player or an empty roster the present model stays.
void GameManager::ReplacePlayerMesh() {
    if (!playerController) return;
    const CharacterManager& roster = *CharacterManager::Instance();
    if (roster.characters.empty()) return;
    Transform& player = playerController->transform();
    for (Transform* child : player.children()) Destroy(child->gameObject());
    // A stored choice outside a roster that has since shrunk falls back inside it.
    const int index = roster.CurrentRosterIndex();
    Transform& model = Instantiate(*roster.characters[index], &player).transform();
    model.SetLocalPosition(Vec3(0));
    model.SetLocalRotation(IdentityRotation());
    model.SetLocalScale(Vec3(PlayerController::ModelScale(index)));
}

void GameManager::PlayerController_PlayerDied() {
    GameOver();
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) sound->StopMusic();
}

void GameManager::GameOver() {
    Tarvo::SoundManager::PlayEffect(&Tarvo::SoundManager::gameOver);
    // Listeners to this change run before the count below goes up, so they still read the number
    // without this round. Quitting also comes through here and counts as a finished game.
    SetGameState(::GameState::GameOver);
    ++Shared().gameCount;
    if (CharacterProgressManager* cards = CharacterProgressManager::Instance()) cards->onGameover();
}

void GameManager::RestartGame(float delay) {
    // The flag is raised at once, but the reload that consumes it waits for the delay.
    Shared().isRestart = true;
    StartCoroutine(CRRestartGame(delay));
}

Sequence GameManager::CRRestartGame(float delay) {
    co_await Seconds(delay);
    Scenes::LoadScene(Scenes::ActiveSceneName());
}

// With nobody listening for the request, the revival happens at once. Otherwise the listeners
// receive a callback, and the player stays down until one of them calls it.
void GameManager::RevivePlayer() {
    if (!RevivalRequested().HasListeners()) {
        ReviveLogic();
        return;
    }
    // The reward may come after a restart replaced this controller: it then revives nobody.
    RevivalRequested().Raise([run = Ref<GameManager>(this)] {
        if (run) run->OnAdComplete();
    });
}

void GameManager::PauseGame() {
    // A second pause must not get past this line: it would save the already stopped scale of 0,
    // and ResumeGame would then restore 0.
    if (paused_ || gameState_ != ::GameState::Playing) return;
    paused_ = true;
    timeScaleBeforePause_ = Time::timeScale();
    Time::SetTimeScale(0);
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) sound->SetRunPaused(true);
    PauseChanged().Raise(true);
}

void GameManager::ResumeGame() {
    if (!paused_) return;
    paused_ = false;
    Time::SetTimeScale(timeScaleBeforePause_);
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) sound->SetRunPaused(false);
    PauseChanged().Raise(false);
}

// Resuming first brings back the time scale before the scene is reloaded. The restart flag is not
// set here, so the reloaded scene stops in Prepare instead of driving off.
void GameManager::QuitToStartScreen() {
    if (gameState_ != ::GameState::Playing) return;
    ResumeGame();
    GameOver();
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) {
        sound->StopMusic();
        sound->StopMotorSound();
    }
    Scenes::LoadScene(Scenes::ActiveSceneName());
}

void GameManager::HidePlayer() {
    if (playerController) playerController->gameObject().SetActive(false);
}

void GameManager::ShowPlayer() {
    if (playerController) playerController->gameObject().SetActive(true);
}

void GameManager::OnAdComplete() {
    ReviveLogic();
}

// The cars are held kinematic while everything is rearranged. The player is revived before the
// cars are dealt again, because DrawSpot keeps its clearance from the player's position at that
// moment. The score needs a new coroutine, as the earlier one ends at its first tick outside
// Playing. Releasing the cars comes last, since PlaceCar leaves them kinematic.
void GameManager::ReviveLogic() {
    SetCarsKinematic(true);
    ResetAllRockets();
    PlayerRevived().Raise();
    if (playerController) playerController->Revive();
    ResetAllCars();
    SetGameState(::GameState::Playing);
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) sound->PlayRandomMusic();
    StartCoroutine(CountScore());
    SetCarsKinematic(false);
}

// Reaches just the cars on the road; parked ones hang under the other manager and stay still.
void GameManager::SetCarsKinematic(bool kinematic) {
    for (Transform* car : activeCarManager->transform().children()) {
        car->gameObject().GetComponent<Rigidbody>()->SetKinematic(kinematic);
    }
}

// Waits first and checks afterwards, so the half second in which the run ends earns nothing. Ten
// seconds of play give 20 points.
Sequence GameManager::CountScore() {
    for (;;) {
        co_await Seconds(0.5);
        if (gameState_ != ::GameState::Playing) co_return;
        Tarvo::ScoreManager::Instance()->AddScore(1);
    }
}

void GameManager::LayRoad() {
    GameObject& first = Instantiate(*selectedPathPrefab, Vec3(0), IdentityRotation());
    const Transform& length = *first.transform().GetChild(0);
    // Extents are half sizes, so they are doubled: an extent of 10 makes a tile 20 long. The first
    // child of the tile must therefore carry the mesh that spans its length. CRStartGame needs
    // this value to space the tiles.
    zPathSize = 2 * length.gameObject().GetComponent<MeshRenderer>()->bounds().extents.z;
    // Six scenery slots for each tile, the first one included: with 9 further tiles this is 60,
    // enough to fill every slot.
    initialTreeAndRockNumber = initialPathNumber * 6 + 6;
    first.transform().SetParent(&transform());
    listPath.emplace_back(first);
    CRStartGame();
    // The first tile has to wait until here for its scenery, because CRStartGame fills the pool it
    // is drawn from.
    CreateTreeAndRock(ListTreeAndRockPosition(first), first);
    StartCoroutine(CheckAndDisableMovePath());
}

// The pools are filled before the tiles, which take their scenery from them. Starting tiles get
// lamps and scenery here; cars, coins, obstacles and rockets appear once a tile is recycled.
void GameManager::CRStartGame() {
    for (int i = 0; i < initialTreeAndRockNumber; ++i) {
        CreateParked(RandomOf(selectedTreeAndRockArray), treeAndRockManager->transform());
    }
    for (int i = 0; i < initialCarNumber; ++i) {
        CreateParked(RandomOf(carArray), unactiveCarManager->transform());
    }
    ParkWalletItems();
    for (int i = 0; i < initialPathNumber; ++i) {
        // Each tile is set one length beyond the last: with a length of 20 they stand at 20, 40,
        // 60 and so on.
        const Vec3 position = listPath.back()->transform().position() + Vec3(0, 0, zPathSize);
        GameObject& tile = Instantiate(*selectedPathPrefab, position, IdentityRotation());
        CreateLamp(tile);
        tile.transform().SetParent(&transform());
        listPath.emplace_back(tile);
        CreateTreeAndRock(ListTreeAndRockPosition(tile), tile);
    }
    // What waits parked gets its shapes now rather than at its first placing in play.
    if (PhysicsWorld::Exists()) {
        for (GameObject* pool : {treeAndRockManager.get(), unactiveCarManager.get(),
                                 &WalletTransform().gameObject()}) {
            Physics::PrepareShapes(*pool);
        }
    }
}

void GameManager::ParkWalletItems() {
    // A tile holds at most one coin, pickup and obstacle, so pools as large as the road never
    // have to grow in play.
    const int tiles = initialPathNumber + 1;
    ParkUpTo(*goldPrefab, std::max(initialGoldNumber, tiles));
    ParkUpTo(*rocketPrefab, std::max(initialRocketCount, tiles));
    // Draws how the starting obstacles split over the kinds, then raises each kind to at least one
    // per tile. With 10 tiles, a split of 12, 2 and 1 parks 12, 10 and 10.
    std::vector<int> drawnOfKind(obstaclePrefabs.size(), 0);
    for (int i = 0; i < initialObstacleCount; ++i) {
        ++drawnOfKind[Random::Range(0, static_cast<int>(obstaclePrefabs.size()))];
    }
    for (std::size_t kind = 0; kind < obstaclePrefabs.size(); ++kind) {
        ParkUpTo(*obstaclePrefabs[kind], std::max(drawnOfKind[kind], tiles));
    }
}

void GameManager::ParkUpTo(const Template& original, int count) {
    // The wallet keeps its parked copies across scene loads: a reload adds only what they lack.
    int parked = 0;
    for (const Transform* child : WalletTransform().children()) {
        if (IsCopyOf(child->gameObject(), original)) ++parked;
    }
    // With 7 copies parked and 11 wanted, 4 are added; a surplus is left alone.
    for (; parked < count; ++parked) CreateParked(original, WalletTransform());
}

void GameManager::CreateLamp(GameObject& thePath) {
    lampCounter += 1;
    // Lets every third call through, so the third, sixth and ninth tiles get a lamp, on
    // alternating sides as the sign of turn flips. The counter holds whole numbers, which keeps
    // the comparison with 0 exact.
    if (std::fmod(lampCounter, 3.0f) != 0) return;
    turn = -turn;
    const bool left = turn < 0;
    const std::string_view anchorTag = left ? "LeftBarrier" : "RightBarrier";
    const Transform* anchor = nullptr;
    for (const Transform* child : thePath.transform().children()) {
        if (child->gameObject().CompareTag(anchorTag)) anchor = child;
    }
    // The tile must have a child with the wanted tag, as the anchor is used unchecked.
    const Vec3 at = anchor->position();
    Instantiate(left ? *leftLampPrefab : *rightLampPrefab, Vec3(at.x, kLampHeight, at.z),
                IdentityRotation(), &thePath.transform());
}

// Gives three slots outward from each side of the road: with land at x = -12 and 12, they are -12,
// -22, -32 and 12, 22, 32. The tile needs a child for each of the two tags.
std::array<Vec3, 6> GameManager::ListTreeAndRockPosition(const GameObject& thePath) const {
    const Transform* left = nullptr;
    const Transform* right = nullptr;
    for (const Transform* child : thePath.transform().children()) {
        if (!left && child->gameObject().CompareTag("LeftLand")) left = child;
        if (!right && child->gameObject().CompareTag("RightLand")) right = child;
    }
    const Vec3 l = left->position();
    const Vec3 r = right->position();
    const Vec3 step(kSceneryStep, 0, 0);
    return {l, l - step, l - 2.0f * step, r, r + step, r + 2.0f * step};
}

void GameManager::CreateTreeAndRock(const std::array<Vec3, 6>& listTreeAndRockPos,
                                    GameObject& thePath) {
    for (const Vec3& slot : listTreeAndRockPos) {
        // Each slot is drawn separately, so a frequency of 0.7 fills about seven in ten. A slot
        // also stays bare when the pool has run out.
        if (Random::value() > treeAndRockFrequency) continue;
        GameObject* piece = GetRandomTreeAndRock();
        if (!piece) continue;
        piece->transform().SetPosition(slot);
        piece->transform().SetParent(&thePath.transform());
    }
}

// The result is a shared buffer that the next call overwrites, so a caller must be done with one
// tile's spots before asking for another's.
const std::vector<Vec3>& GameManager::ListCarPosition(const GameObject& thePath) {
    carSpots_.clear();
    for (const Transform* child : thePath.transform().children()) {
        if (child->gameObject().CompareTag("Path")) carSpots_.push_back(child->position() + kUp);
    }
    return carSpots_;
}

// Searches by z because recycling moves tiles without reordering the list, so the last entry need
// not be the farthest. The list must hold at least one tile.
GameObject& GameManager::TheFarestPath() const {
    GameObject* farthest = listPath.front().get();
    for (const Ref<GameObject>& tile : listPath) {
        if (tile->transform().position().z > farthest->transform().position().z) {
            farthest = tile.get();
        }
    }
    return *farthest;
}

// Gathers the items into a buffer first because ClearPath gives them new parents, which would
// change the child list while it is being walked.
const std::vector<GameObject*>& GameManager::ListObjectPooling(const GameObject& thePath) {
    poolable_.clear();
    for (Transform* child : thePath.transform().children()) {
        GameObject& item = child->gameObject();
        if (item.CompareTag("TreeAndRock") || item.CompareTag("Gold") ||
            item.CompareTag("Rocket") || item.CompareTag("Obstacle")) {
            poolable_.push_back(&item);
        }
    }
    return poolable_;
}

void GameManager::ClearPath(const std::vector<GameObject*>& listObjectPooling) {
    for (GameObject* item : listObjectPooling) {
        // Being inactive is what marks a wallet item as free for PooledItem and GetObstacle.
        item->SetActive(false);
        if (item->CompareTag("TreeAndRock")) {
            item->transform().SetParent(&treeAndRockManager->transform());
            continue;
        }
        if (item->CompareTag("Obstacle")) {
            // A knocked obstacle stands still again when it is next placed.
            if (Rigidbody* body = item->GetComponent<Rigidbody>()) {
                body->SetVelocity(Vec3(0));
                body->SetAngularVelocity(Vec3(0));
                body->SetKinematic(true);
            }
            item->transform().SetRotation(IdentityRotation());
        }
        item->transform().SetParent(&WalletTransform());
    }
}

bool GameManager::IsPositionTooCloseToPlayerOrCars(Vec3 position) const {
    if (playerController &&
        HorizontalDistance(position, playerController->transform().position()) < kPlayerClearance) {
        return true;
    }
    for (const Transform* car : activeCarManager->transform().children()) {
        if (HorizontalDistance(position, car->position()) < kCarClearance) return true;
    }
    return false;
}

// Collects the indices of all spots that pass and draws evenly among them; when none passes it
// returns false and leaves spot untouched. With lanes at x = -2, 0 and 2 and the last car at 2,
// avoidCarLane leaves -2 and 0. Comparing x exactly works because tiles move along z alone. The
// weaker avoidLastCar bars just the very position of that car.
bool GameManager::DrawSpot(const std::vector<Vec3>& spots, bool avoidCarLane, bool avoidLastCar,
                           Vec3& spot) {
    passingSpots_.clear();
    for (int i = 0; i < static_cast<int>(spots.size()); ++i) {
        const Vec3& candidate = spots[i];
        if (avoidCarLane && candidate.x == previousCarPos.x) continue;
        if (avoidLastCar && candidate == previousCarPos) continue;
        if (IsPositionTooCloseToPlayerOrCars(candidate)) continue;
        passingSpots_.push_back(i);
    }
    if (passingSpots_.empty()) return false;
    spot = spots[passingSpots_[Random::Range(0, static_cast<int>(passingSpots_.size()))]];
    return true;
}

Sequence GameManager::CheckAndDisableMovePath() {
    for (;;) {
        const float line = Camera::main()->transform().position().z - kRecycleDistance;
        GameObject& tile = *listPath[listPathIndex];
        // Tiles are laid in list order and go to the front in that order, so the index always
        // points at the hindmost one. With tiles at 0, 20, 40 and 60 and the camera at 16, the
        // line is at 1: the first tile moves to 80 and the index goes to 1. At most one tile is
        // recycled per frame.
        if (tile.transform().position().z < line) {
            RecyclePath(tile);
            listPathIndex = (listPathIndex + 1) % static_cast<int>(listPath.size());
        }
        const std::vector<Transform*>& cars = activeCarManager->transform().children();
        for (std::size_t i = 0; i < cars.size();) {
            if (cars[i]->position().z < line) {
                // The returned car leaves this child list and the next one slides into its place,
                // so the index must not advance.
                ReturnCarToPool(cars[i]->gameObject());
            } else {
                ++i;
            }
        }
        co_await NextFrame();
    }
}

void GameManager::RecyclePath(GameObject& thePath) {
    // The tile moves before anything is placed, because all slots and spots are world positions
    // read from its children. Its old items are cleared next, so that they are back in their pools
    // for the new draws.
    thePath.transform().SetPosition(TheFarestPath().transform().position() + Vec3(0, 0, zPathSize));
    thePath.transform().MarkPlaced();
    ClearPath(ListObjectPooling(thePath));
    CreateTreeAndRock(ListTreeAndRockPosition(thePath), thePath);
    const std::vector<Vec3>& spots = ListCarPosition(thePath);
    Vec3 spot;
    // The car comes first, so that the later draws can keep away from it. Barring the previous
    // car's lane makes cars on successive draws change lanes.
    if (Random::value() <= carFrequency && DrawSpot(spots, true, false, spot)) {
        previousCarPos = spot;
        PlaceCar(spot);
    }
    if (Random::value() <= goldFrequency && DrawSpot(spots, false, true, spot)) {
        PlaceOnPath(GetRandomGold(), Vec3(spot.x, kGoldHeight, spot.z), AngleAxis(45, kRight),
                    thePath);
    }
    if (Random::value() <= kObstacleFrequency && DrawSpot(spots, false, true, spot)) {
        // The score unlocks kinds in list order: with 5 kinds, a score of 49 gives 0, so just the
        // first appears; 120 gives 2, so the first three are drawn from; 1000 gives 20, capped to
        // 4.
        const int hardest =
            std::min(Tarvo::ScoreManager::Instance()->Score() / kPointsPerObstacleKind,
                     static_cast<int>(obstaclePrefabs.size()) - 1);
        PlaceOnPath(GetObstacle(Random::Range(0, hardest + 1)),
                    Vec3(spot.x, kObstacleHeight, spot.z), IdentityRotation(), thePath);
    }
    if (Random::value() <= rocketFrequency && DrawSpot(spots, false, true, spot)) {
        PlaceOnPath(GetRandomRocket(), Vec3(spot.x, kRocketHeight, spot.z), IdentityRotation(),
                    thePath);
    }
}

void GameManager::PlaceOnPath(GameObject& item, Vec3 position, Quat rotation, GameObject& thePath) {
    item.transform().SetPositionAndRotation(position, rotation);
    // Riding on the tile is what lets ListObjectPooling find the item again when the tile is
    // recycled.
    item.transform().SetParent(&thePath.transform());
}

void GameManager::PlaceCar(Vec3 spot) {
    GameObject& car = GetRandomCar();
    car.transform().SetPosition(spot);
    CarController& controller = *car.GetComponent<CarController>();
    controller.rigid->SetKinematic(true);
    controller.speed = Random::Range(minCarSpeed, maxCarSpeed);
    controller.turnTime = 2 * turnTime;
    // The flag must be drawn before the rotation, which is derived from it.
    controller.isReverseCar = Random::value() <= reverseCarFrequency;
    car.transform().SetRotation(Facing(controller.isReverseCar));
    controller.InitializeDirection();
    // From here on the car counts as traffic: it is recycled behind the camera and keeps other
    // spots at a distance.
    car.transform().SetParent(&activeCarManager->transform());
}

void GameManager::ReturnCarToPool(GameObject& car) {
    CarController& controller = *car.GetComponent<CarController>();
    StillWithUprightLocks(*controller.rigid);
    car.transform().SetRotation(Facing(controller.isReverseCar));
    // PlaceCar does not touch these two flags, so a car must be parked with both already cleared.
    controller.stopMoving = false;
    controller.stopTurn = false;
    car.SetActive(false);
    car.transform().SetParent(&unactiveCarManager->transform());
}

GameObject& GameManager::GetRandomCar() {
    Transform& parked = unactiveCarManager->transform();
    if (parked.childCount() == 0) {
        // Rockets destroy cars; new ones keep the traffic as dense as it started.
        return Instantiate(RandomOf(carArray));
    }
    GameObject& car = parked.GetChild(Random::Range(0, parked.childCount()))->gameObject();
    // Detached at once, so the pool's count is right and the car cannot be drawn again before the
    // caller gives it a parent.
    car.transform().SetParent(nullptr);
    car.SetActive(true);
    return car;
}

// Unlike the other pools, this one never grows; an empty pool gives null. The piece remains a
// child of the pool until the caller moves it.
GameObject* GameManager::GetRandomTreeAndRock() {
    Transform& parked = treeAndRockManager->transform();
    if (parked.childCount() == 0) return nullptr;
    GameObject& piece = parked.GetChild(Random::Range(0, parked.childCount()))->gameObject();
    piece.SetActive(true);
    return &piece;
}

// Takes the first inactive item with the tag; the template matters just when none is free and the
// pool has to grow.
GameObject& GameManager::PooledItem(const char* tag, const Template& original) {
    for (Transform* child : WalletTransform().children()) {
        GameObject& item = child->gameObject();
        if (!item.activeSelf() && item.CompareTag(tag)) {
            item.SetActive(true);
            return item;
        }
    }
    return Instantiate(original, &WalletTransform());
}

GameObject& GameManager::GetRandomGold() {
    return PooledItem("Gold", *goldPrefab);
}

GameObject& GameManager::GetRandomRocket() {
    return PooledItem("Rocket", *rocketPrefab);
}

// Draws from all kinds whatever the score, unlike the limited draw in RecyclePath.
GameObject& GameManager::GetRandomObstacle() {
    return GetObstacle(Random::Range(0, static_cast<int>(obstaclePrefabs.size())));
}

GameObject& GameManager::GetObstacle(int kind) {
    const Template& original = *obstaclePrefabs[kind];
    for (Transform* child : WalletTransform().children()) {
        GameObject& item = child->gameObject();
        // All obstacle kinds share one tag, so the name has to tell them apart.
        if (!item.activeSelf() && item.CompareTag("Obstacle") && IsCopyOf(item, original)) {
            item.SetActive(true);
            return item;
        }
    }
    return Instantiate(original, &WalletTransform());
}

void GameManager::ResetAllCars() {
    Transform& onRoad = activeCarManager->transform();
    // Parking a car removes it from this list, so the first child is taken until none is left. All
    // cars are parked before any is dealt again, so old positions block no spots.
    while (onRoad.childCount() > 0) {
        GameObject& car = onRoad.GetChild(0)->gameObject();
        CarController& controller = *car.GetComponent<CarController>();
        StillWithUprightLocks(*controller.rigid);
        car.transform().SetPosition(Vec3(0));
        controller.isReverseCar = Random::value() <= reverseCarFrequency;
        controller.speed = Random::Range(minCarSpeed, maxCarSpeed);
        controller.stopMoving = false;
        controller.stopTurn = false;
        car.transform().SetRotation(Facing(controller.isReverseCar));
        car.SetActive(false);
        car.transform().SetParent(&unactiveCarManager->transform());
    }
    for (const Ref<GameObject>& tile : listPath) {
        // Each tile gets at most one car, with the same chance as when it is recycled.
        if (Random::value() > carFrequency) continue;
        const std::vector<Vec3>& spots = ListCarPosition(*tile);
        Vec3 spot;
        if (DrawSpot(spots, false, false, spot)) PlaceCar(spot);
    }
    RepositionCarsToAvoidOverlap();
}

// Looks at each pair once and moves the later car half a tile ahead: with a length of 20, cars in
// one lane at z = 40 and 41 end up at 40 and 51.
void GameManager::RepositionCarsToAvoidOverlap() {
    const std::vector<Transform*>& cars = activeCarManager->transform().children();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        for (std::size_t j = i + 1; j < cars.size(); ++j) {
            if (HorizontalDistance(cars[i]->position(), cars[j]->position()) < kCarClearance) {
                cars[j]->SetPosition(cars[j]->position() + Vec3(0, 0, zPathSize * 0.5f));
            }
        }
    }
}

void GameManager::ResetAllRockets() {
    for (Transform* child : WalletTransform().children()) {
        // Rockets placed on a tile are children of that tile, so this loop does not reach them.
        if (!child->gameObject().CompareTag("Rocket")) continue;
        child->gameObject().SetActive(false);
        child->SetLocalPosition(Vec3(0));
        child->SetLocalRotation(IdentityRotation());
    }
}

// The pickup pool hangs under the coin manager's object, which must exist before the road is laid.
Transform& GameManager::WalletTransform() const {
    return Tarvo::CoinManager::Instance()->transform();
}
