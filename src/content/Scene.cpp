/*
 * Composes the main scene in code: objects are created, given their components and wired together
 * by reference. BuildMainScene fixes the order, from services and managers through the player and
 * camera to the interface and finally the run controller. Managers receive pointers to templates
 * held elsewhere, so those collections must outlive the scene. RegisterScenes makes the builder
 * available under the scene's name, and SetAdvertDebugs sets a flag that is read while the scene
 * is built.
 */
#include "content/Scene.h"

#include "actors/CoinManager.h"
#include "ads/AdManager.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterProgressManager.h"
#include "characters/CharacterScroller.h"
#include "content/PlayerRig.h"
#include "content/Rockets.h"
#include "content/Roster.h"
#include "content/Services.h"
#include "content/Sounds.h"
#include "content/Templates.h"
#include "content/Tuning.h"
#include "content/ui/Interface.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scenes.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"
#include "services/SoundManager.h"

using namespace lf;
namespace tun = content::tuning;

namespace content {

namespace {

// Kept outside the scene because it is set before the AdManager exists; CreateAdManager copies it.
bool advertDebugs = false;

// Unit ids of the simulated network: it serves any id but an empty one.
Ad_Ids AdvertUnits(const std::string& prefix) {
    // The prefix keeps the id sets apart, while the endings tell the units within one set from
    // each other.
    Ad_Ids ids;
    ids.admobAppId = prefix + "~0000000001";
    ids.admobBannerId = prefix + "/1000000001";
    ids.smallBannerPosition = Ad_Ids::BannerPosition::Bottom;
    ids.isLargeBannerRequired = true;
    ids.admobLargeBannerId = prefix + "/1000000002";
    ids.largelBannerPosition = Ad_Ids::BannerPosition::Canter;
    ids.interstitialMainId = prefix + "/1000000003";
    ids.interstitialRewardedId = prefix + "/1000000004";
    ids.admobRewardedVideoId = prefix + "/1000000005";
    return ids;
}

void CreateAdManager() {
    AdManager& ads = GameObject::Create("AdManager").AddComponent<AdManager>();
    ads.showDebugs = advertDebugs;
    ads.testAds = false;
    ads.adIdsTest = AdvertUnits("ca-app-pub-test-lanefire");
    ads.adIdsAndroid = AdvertUnits("ca-app-pub-android-lanefire");
    ads.adIdsIos = AdvertUnits("ca-app-pub-ios-lanefire");
}

GameObject& CreateCamera() {
    GameObject& object = GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    object.transform().SetPositionAndRotation({0, tun::kCameraHeight, tun::kCameraBack},
                                              EulerRotation({tun::kCameraPitch, 0, 0}));
    Camera& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(tun::kCameraFieldOfView);
    // The showcase of the selection screen has a camera of its own.
    const int showcase = LayerMask::Define(CharacterScroller::SHOWCASE_LAYER);
    // Clears the showcase layer's single bit and leaves the others set. If the layer were number
    // 8, the mask would lose 0x100 and nothing else.
    camera.SetCullingMask(LayerMask::kEverything & ~(1u << showcase));
    return object;
}

// The result points into the given vector, which must stay alive and must not grow while the
// pointers are in use. Passing a temporary would leave them dangling.
std::vector<const Template*> Pointers(const std::vector<Template>& templates) {
    std::vector<const Template*> pointers;
    for (const Template& original : templates) pointers.push_back(&original);
    return pointers;
}

void CreateSoundManager() {
    GameObject& object = GameObject::Create("SoundManager");
    Tarvo::SoundManager& sounds = object.AddComponent<Tarvo::SoundManager>();
    // Makes a child object for each source, so the sources belong to the manager's object and can
    // play independently of one another.
    const auto source = [&object](const char* name) -> AudioSource& {
        return GameObject::Create(name, object.transform()).AddComponent<AudioSource>();
    };
    sounds.bgmSource = source("Music");
    sounds.bgmSource->SetVolume(tun::kMusicVolume);
    sounds.sfxSource = source("Effects");
    sounds.specialSfxSource = source("SpecialEffects");
    sounds.motorSource = source("Motor");
    // Comes last, once the sources are in place.
    LoadSounds(sounds);
}

void CreateCharacterManager() {
    CharacterManager& roster =
        GameObject::Create("CharacterManager").AddComponent<CharacterManager>();
    // Every model is built here, once: a swap in mid-run, or the garage, only shows it.
    for (const Template& character : Roster()) {
        // Prepare builds and caches the mesh, so the cost falls on scene loading rather than on
        // the first time a character appears.
        character.Prepare();
        // Points into the static roster, which is not changed after it is built.
        roster.characters.push_back(&character);
    }
}

// Reserves the particle memory during loading, so that the first hit in a run doesn't have to.
void PrepareExplosions() {
    for (const Template& explosion : ExplosionTemplates()) explosion.Prepare();
}

void CreateCharacterProgressManager() {
    CharacterProgressManager& cards =
        GameObject::Create("CharacterProgressManager").AddComponent<CharacterProgressManager>();
    for (int i = 0; i < static_cast<int>(Roster().size()); ++i) {
        // Entry i belongs to character i of the roster, so the two lists must keep the same order
        // and length.
        cards.characters.push_back({.cardsAchieved = 0, .cardsTarget = CardTarget(i)});
    }
}

// Hands the run controller its templates, its tuning values and the player. Three empty child
// objects act as parents that keep active cars, unused cars and scenery apart.
void CreateGameManager(PlayerController& player) {
    const GameTemplates& templates = Templates();
    GameObject& object = GameObject::Create("GameManager");
    GameManager& manager = object.AddComponent<GameManager>();
    manager.activeCarManager = GameObject::Create("ActiveCars", object.transform());
    manager.unactiveCarManager = GameObject::Create("UnactiveCars", object.transform());
    manager.treeAndRockManager = GameObject::Create("TreesAndRocks", object.transform());
    for (const RoadTheme& theme : templates.themes) {
        // Pairs the address of a road tile with the scenery that suits it. Both point into the
        // shared templates, hence the loop by reference: a copied theme would be gone after its
        // turn.
        manager.pathTreeRockMappings.push_back({&theme.tile, Pointers(theme.scenery)});
    }
    manager.leftLampPrefab = &templates.leftLamp;
    manager.rightLampPrefab = &templates.rightLamp;
    manager.goldPrefab = &templates.coin;
    manager.rocketPrefab = &templates.rocketPickup;
    manager.carArray = Pointers(templates.cars);
    manager.obstaclePrefabs = Pointers(templates.obstacles);
    manager.initialPathNumber = tun::kInitialPathNumber;
    manager.minCarSpeed = tun::kMinCarSpeed;
    manager.maxCarSpeed = tun::kMaxCarSpeed;
    manager.treeAndRockFrequency = tun::kTreeAndRockFrequency;
    manager.carFrequency = tun::kCarFrequency;
    manager.reverseCarFrequency = tun::kReverseCarFrequency;
    manager.goldFrequency = tun::kGoldFrequency;
    manager.rocketFrequency = tun::kRocketFrequency;
    manager.horizontalThresholdSwipe = tun::kHorizontalThresholdSwipe;
    manager.verticalThresholdSwipe = tun::kVerticalThresholdSwipe;
    manager.playerController = player;
}

}  // namespace

void BuildMainScene() {
    // The services first: they start before the run controller does.
    GameObject::Create("ScoreManager").AddComponent<Tarvo::ScoreManager>();
    GameObject::Create("CoinManager").AddComponent<Tarvo::CoinManager>(tun::kInitialCoins);
    CreateSoundManager();
    CreateServices();
    CreateCharacterManager();
    PrepareExplosions();
    CreateCharacterProgressManager();
    CreateAdManager();
    // The vehicle sets itself up before the run controller starts, which may start a run.
    PlayerController& player = CreatePlayer();
    AddCameraRig(CreateCamera(), player);
    // The interface starts before the run controller, which may move a restarted run to
    // Playing inside its own start-up: the HUD is then what stays on screen.
    ui::BuildInterface(player);
    CreateGameManager(player);
}

// Takes effect when a scene is next built; an AdManager that already exists keeps its setting.
void SetAdvertDebugs(bool shown) {
    advertDebugs = shown;
}

// Stores the builder without running it, so this has to come before the main scene is loaded by
// name.
void RegisterScenes() {
    Scenes::Register(kMainScene, BuildMainScene);
}

}  // namespace content
