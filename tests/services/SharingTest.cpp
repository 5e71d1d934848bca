/*
 * Tests the path from a death to a shared picture, and the store and social links beside it. A
 * raised PlayerDied event makes the ScreenshotSharer draw the camera into a texture; the share
 * panel then shows that texture, and Share() writes it as a PNG and reports through the status
 * text. Frames are stepped by hand, so an event must be followed by enough of them before its
 * result is read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "content/ui/Screens.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/system/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "services/AppInfo.h"
#include "services/PremiumFeaturesManager.h"
#include "services/ScreenshotSharer.h"
#include "services/ShareUIController.h"
#include "services/Utilities.h"
#include "support/Harness.h"
#include "support/RecordingOpener.h"
#include "support/ScopedVariable.h"
#include "ui/ScreensFixture.h"

namespace {

using lf::Application;
using lf::GameObject;

constexpr double kFrame = 0.05;

// The ids hold spaces, quotes, an ampersand and shell syntax, and each link must be its prefix
// plus the id, unescaped. Running three frames and then two more shows that nothing is appended a
// second time: an id 42 must not grow into 4242.
TEST(AppLinks, EachIdIsAppendedOnceAsItStands) {
    lf::testing::Harness harness{1, kFrame, true};
    AppInfo& info = GameObject::Create("AppInfo").AddComponent<AppInfo>();
    info.APPSTORE_ID = "12 34";
    info.BUNDLE_ID = "com.example.game&x=1";
    info.FACEBOOK_ID = "my page;$(touch pwned)";
    info.TWITTER_NAME = "name with `id` and 'quotes'";
    harness.Frames(3);
    EXPECT_EQ(info.APPSTORE_LINK, "itms-apps://itunes.apple.com/app/id12 34");
    EXPECT_EQ(info.PLAYSTORE_LINK, "market://details?id=com.example.game&x=1");
    EXPECT_EQ(info.APPSTORE_SHARE_LINK, "https://itunes.apple.com/app/id12 34");
    EXPECT_EQ(info.PLAYSTORE_SHARE_LINK,
              "https://play.google.com/store/apps/details?id=com.example.game&x=1");
    EXPECT_EQ(info.FACEBOOK_LINK, "https://www.facebook.com/my page;$(touch pwned)");
    EXPECT_EQ(info.TWITTER_LINK, "https://twitter.com/name with `id` and 'quotes'");

    GameObject::Create("AppInfo").AddComponent<AppInfo>();
    harness.Frames(2);
    EXPECT_EQ(AppInfo::Instance(), &info) << "a second copy removes itself";
    EXPECT_EQ(info.FACEBOOK_LINK, "https://www.facebook.com/my page;$(touch pwned)");
}

// The expected record is the argument count, 1, and then the link. Had a shell read the link, its
// space would have split it and the $(touch ...) part would have created the file pwned in the
// test's folder.
TEST(AppLinks, TheFacebookPageGoesToTheOpenerAsOneArgumentThatRunsNothing) {
    lf::testing::Harness harness{1, kFrame, true};
    const auto dir = harness.TempDir();
    const lf::testing::RecordingOpener opener(dir);
    AppInfo& info = GameObject::Create("AppInfo").AddComponent<AppInfo>();
    info.FACEBOOK_ID = "a b;$(touch " + (dir / "pwned").string() + ")";
    harness.Frames(1);

    // Headless mode logs a link instead of opening it, so it is switched off before the recording
    // program can be reached.
    Application::SetHeadless(false);
    Application::SetUrlOpener(opener.program().string());
    Tarvo::Utilities::OpenFacebookPage();
    EXPECT_EQ(opener.Arguments(), "1\n" + info.FACEBOOK_LINK + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(AppLinks, RatingOpensTheStorePageOnlyOnThePhones) {
    lf::testing::Harness harness{1, kFrame, true};
    AppInfo& info = GameObject::Create("AppInfo").AddComponent<AppInfo>();
    info.BUNDLE_ID = "com.example.game";
    info.APPSTORE_ID = "42";
    harness.Frames(1);
    Application::SetHeadless(true);
    // Clears the log first, so a link logged for the platform before cannot satisfy this one. An
    // empty link demands that no Info line was logged; otherwise the headless message must name
    // the link.
    const auto rated = [&](lf::DevicePlatform platform, const std::string& link) {
        harness.log().Clear();
        Application::SetPlatform(platform);
        Tarvo::Utilities::RateApp();
        return link.empty() ? harness.log().Texts(lf::LogLevel::Info).empty()
                            : harness.log().Contains("Headless: not opening URL " + link);
    };
    EXPECT_TRUE(rated(lf::DevicePlatform::Android, "market://details?id=com.example.game"));
    EXPECT_TRUE(rated(lf::DevicePlatform::IOS, "itms-apps://itunes.apple.com/app/id42"));
    EXPECT_TRUE(rated(lf::DevicePlatform::Linux, ""));
}

struct ScreenshotCase {
    const char* what;
    bool withSwitch;
    bool switchOn;
    bool disableSharing;
    bool taken;
};

// Each row gets its own harness, and so a new engine and scene. A missing feature switch counts
// the same as one switched off, and disableSharing wins even when the features are on.
TEST(DeathScreenshot, IsTakenOnlyWithTheFeaturesOnAndSharingAllowed) {
    for (const ScreenshotCase row : {
             ScreenshotCase{"features on", true, true, false, true},
             ScreenshotCase{"features switched off", true, false, false, false},
             ScreenshotCase{"no feature switch", false, false, false, false},
             ScreenshotCase{"sharing disabled", true, true, true, false},
         }) {
        lf::testing::Harness harness{1, kFrame, true};
        GameObject& camera = GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<lf::Camera>();
        if (row.withSwitch) {
            GameObject::Create("Premium")
                .AddComponent<PremiumFeaturesManager>()
                .enablePremiumFeatures = row.switchOn;
        }
        auto& sharer = GameObject::Create("Sharer").AddComponent<Tarvo::ScreenshotSharer>();
        sharer.disableSharing = row.disableSharing;
        EXPECT_EQ(sharer.sharedImageFormat, Tarvo::SharedImageType::PNG) << "creation sets PNG";
        harness.Frames(1);
        PlayerController::PlayerDied().Raise();
        harness.Frames(4);
        EXPECT_EQ(sharer.CapturedScreenshot() != nullptr, row.taken) << row.what;
        // Rows without a picture end here, as the checks below dereference the texture.
        if (!row.taken) continue;
        EXPECT_EQ(sharer.CapturedScreenshot()->format(), lf::TextureFormat::RGB24);
        EXPECT_EQ(camera.GetComponent<lf::Camera>()->targetTexture(), nullptr)
            << "the camera draws to the screen again";
        // Only the address is kept: a second death must leave the sharer holding the same texture
        // object, not a new one.
        const lf::Texture* first = sharer.CapturedScreenshot().get();
        PlayerController::PlayerDied().Raise();
        harness.Frames(4);
        EXPECT_EQ(sharer.CapturedScreenshot().get(), first) << "one texture for every death";
    }
}

// The real share panel of the game-over screen, under its screens controller.
struct SharePanel : ::testing::Test {
    // Declared first because the members below need it: config takes its temporary folder, and
    // Build() creates objects in its engine. In the same way ui must come before panel, since
    // Build() fills ui and returns a reference to the controller found there.
    lf::testing::Harness harness{1, kFrame, true};
    // No user-dirs.dirs of the machine's may name another folder.
    lf::testing::ScopedVariable config{"XDG_CONFIG_HOME", harness.TempDir().string()};
    std::optional<lf::testing::ScopedVariable> pictures;
    uitest::PromisedServices services;
    uitest::ScreenElements ui;
    ShareUIController& panel = Build();

    ShareUIController& Build() {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<lf::Canvas>();
        content::ui::BuildSharePanel(canvas.transform(), ui.screens);
        return *ui.screens.shareUIController;
    }
    // A sharer with a picture of a 540 x 960 screen, and the panel shown with it.
    void OpenWithPicture() {
        GameObject::Create("Premium").AddComponent<PremiumFeaturesManager>();
        GameObject& camera = GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<lf::Camera>();
        GameObject::Create("Sharer").AddComponent<Tarvo::ScreenshotSharer>();
        // One frame runs before the death is raised, and the panel is shown only after the
        // capture's four frames, so that it finds a picture on opening.
        harness.Frames(1);
        PlayerController::PlayerDied().Raise();
        harness.Frames(4);
        ui.screens.ShowShareUI();
        harness.Frames(1);
    }
    std::string Status() const { return panel.statusText->text; }
};

// No sharer exists here, so the panel opens with nothing to show. The still-image view stays
// active beside the message, and Share() must log why it did nothing.
TEST_F(SharePanel, WithoutAPictureItSaysSoAndSharesNothing) {
    ui.screens.shareUI->SetActive(true);
    harness.Frames(1);
    EXPECT_TRUE(panel.noImageMsg->activeSelf());
    EXPECT_TRUE(panel.staticImage->gameObject().activeSelf());
    EXPECT_FALSE(panel.clipPlayer->activeSelf());
    panel.Share();
    EXPECT_TRUE(harness.log().Contains("SharePNG failed: no captured screenshot."));
}

TEST_F(SharePanel, ThePictureIsFittedIntoItsFrame) {
    OpenWithPicture();
    ASSERT_TRUE(ui.screens.shareUI->activeSelf());
    ASSERT_TRUE(panel.ImgTex);
    EXPECT_FALSE(panel.noImageMsg->activeSelf());
    // A 540 x 960 picture has a ratio of 0.5625, which the frame must match. The height shown is
    // the image's own height times its scale: 480 at scale 2 would fill a frame 960 high.
    const lf::Vec2 frame = panel.container->sizeDelta;
    EXPECT_NEAR(frame.x / frame.y, 540.0f / 960.0f, 1e-4f) << "the frame takes the picture's shape";
    const float shown = panel.staticImage->GetComponent<lf::RectTransform>()->sizeDelta.y *
                        panel.staticImage->transform().localScale().y;
    EXPECT_NEAR(shown, frame.y, 1e-3f) << "the picture fills the frame's height";
}

TEST_F(SharePanel, GifModeShowsItsNoClipMessageAndTintsTheFormatButtons) {
    OpenWithPicture();
    const auto tint = [](const lf::Ref<lf::Button>& button) {
        return button->targetGraphic()->color;
    };
    EXPECT_EQ(tint(panel.pngButton), panel.buttonEnableColor);
    EXPECT_EQ(tint(panel.gifButton), panel.buttonDisableColor);
    // The two views swap within the call itself, while the message and the button tints are read
    // two frames later.
    panel.SwitchFormat();
    EXPECT_FALSE(panel.staticImage->gameObject().activeSelf());
    EXPECT_TRUE(panel.clipPlayer->activeSelf());
    harness.Frames(2);
    EXPECT_TRUE(panel.noClipMsg->activeSelf());
    EXPECT_EQ(tint(panel.gifButton), panel.buttonEnableColor);
    EXPECT_EQ(tint(panel.pngButton), panel.buttonDisableColor);
    panel.Share();
    EXPECT_TRUE(harness.log().Contains(
        "ShareGIF: sharing needs a native sharing plugin, which this game does not include."));
    EXPECT_TRUE(harness.log().Texts(lf::LogLevel::Warning).empty());
}

TEST_F(SharePanel, SharingAPngSavesItInThePicturesFolderAndSaysWhere) {
    // This local hides the fixture's member of the same name, hence this->pictures on the next
    // line.
    const auto pictures = harness.TempDir() / "pictures";
    this->pictures.emplace("XDG_PICTURES_DIR", pictures.string());
    OpenWithPicture();
    panel.Share();
    const auto folder = pictures / "Lanefire";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    const auto saved = std::filesystem::directory_iterator(folder);
    // A default-constructed directory_iterator is the end marker, so this stops the test before
    // the iterator of an empty folder is dereferenced.
    ASSERT_NE(saved, std::filesystem::directory_iterator());
    EXPECT_EQ(saved->path().extension(), ".png");
    EXPECT_NE(Status().find(folder.string()), std::string::npos) << Status();
}

// The picture is still written to the folder, but the status must be the word Downloaded and the
// bare file name. Comparing the whole text catches a folder that slips in.
TEST_F(SharePanel, InABrowserItNamesTheDownloadedPictureNotThePagesFolder) {
    const auto pictures = harness.TempDir() / "pictures";
    this->pictures.emplace("XDG_PICTURES_DIR", pictures.string());
    lf::Application::SetDownloadsPictures(true);
    OpenWithPicture();
    panel.Share();
    const auto saved = std::filesystem::directory_iterator(pictures / "Lanefire");
    ASSERT_NE(saved, std::filesystem::directory_iterator());
    EXPECT_EQ(Status(), "Downloaded\n" + saved->path().filename().string());
}

TEST_F(SharePanel, AFolderThatCannotBeWrittenGivesAClearMessageAndNothingElse) {
    const auto blocker = harness.TempDir() / "not-a-folder";
    // A regular file stands where the pictures folder would be, so no folder can be created
    // beneath it. The temporary stream closes at the end of the statement, so the file is complete
    // before it is used.
    std::ofstream(blocker) << "a file where the folder would be";
    pictures.emplace("XDG_PICTURES_DIR", blocker.string());
    OpenWithPicture();
    panel.Share();
    EXPECT_NE(Status().find("Could not save the picture"), std::string::npos) << Status();
    EXPECT_EQ(harness.log().Texts(lf::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(harness.log().Texts(lf::LogLevel::Error).empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

// With HOME unset and no XDG_PICTURES_DIR set by the fixture, the data folder is the fallback. The
// PNG is looked for directly in it, without the Lanefire subfolder that a pictures folder gets.
TEST_F(SharePanel, WithoutAHomeFolderThePictureGoesIntoTheDataFolder) {
    const lf::testing::ScopedVariable home("HOME", std::nullopt);
    const auto data = harness.TempDir() / "data";
    lf::Application::SetDataFolder(data);
    OpenWithPicture();
    panel.Share();
    const auto saved = std::filesystem::directory_iterator(data);
    ASSERT_NE(saved, std::filesystem::directory_iterator());
    EXPECT_EQ(saved->path().extension(), ".png");
    EXPECT_NE(Status().find(data.string()), std::string::npos) << Status();
}

}  // namespace
