/*
 * Runs tweens through a Tweens runner on a harness engine with fixed frames and checks values,
 * callbacks and handles after a known number of frames. A tween is started through static
 * functions, moved on by the runner as frames pass, and steered or asked about through its handle.
 * Callbacks write to a journal or a counter, which shows whether and in what order they ran. The
 * tests also cover what ends a tween early: a kill, the loss of its target, or the end of the
 * runner itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "support/Harness.h"

namespace lf {
namespace {

// Seconds in a frame. The frame counts below depend on it: 4 frames make 0.2 s.
constexpr double kFrame = 0.05;

// The order of the members matters. The runner needs the harness's engine, so it is built after
// the harness and destroyed before it, and the journal comes first because callbacks write to it
// through the fixture.
struct TweenFixture : ::testing::Test {
    std::vector<std::string> journal;
    testing::Harness harness{1, kFrame};
    Tweens tweens{harness.engine()};
    GameObject& object = GameObject::Create("target");

    float ScaleX() const { return object.transform().localScale().x; }
    // Yaw in (-180, 180], so that 359.99 and 0 read alike.
    float Yaw() const {
        // Angles above 180 lose a full turn: 350 becomes -10, while 180 itself stays.
        const float yaw = object.transform().eulerAngles().y;
        return yaw > 180 ? yaw - 360 : yaw;
    }
};

TEST(Ease, HitsItsKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The back eases leave the range 0 to 1 on the way, so callers must not expect clamped values.
    // They mirror each other: InBack at 0.2 is 1 minus OutBack at 0.8, or 1 - 1.0464506 =
    // -0.0464506.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBack, 0.8f, 1.0464506f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::InBack, 0.2f, -0.0464506f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutSine, Ease::OutBack,
                      Ease::InBack}) {
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6f);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6f);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenFixture, ScalesFromTheCurrentValueAndCompletesOnce) {
    object.transform().SetLocalScale(Vec3(2));
    Tween tween =
        Tween::ScaleUniform(object.transform(), 4, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
            journal.push_back("done");
        });
    // Five frames are 0.25 s, half the duration, so the linear scale is halfway from 2 to 4.
    harness.Frames(5);
    EXPECT_NEAR(ScaleX(), 3, 1e-4f);
    EXPECT_TRUE(tween.IsActive());
    harness.Frames(5);
    EXPECT_FLOAT_EQ(ScaleX(), 4);
    EXPECT_FALSE(tween.IsActive());
    // Frames beyond the end would show a callback that ran again.
    harness.Frames(5);
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, LoopsEndWhereTheyMust) {
    struct Case {
        int loops;
        TweenLoop type;
        int frames;  // of 0.05 s, each loop lasting 0.2 s
        float scale;
        bool active;
    };
    // Each direction of a yoyo counts as one loop, so 2 loops end back at 1 and 3 end at 2. A
    // count of -1 goes on without end: after 41 frames of restarts, 10 loops of 4 frames are done
    // and one frame of the next gives 1.25.
    const Case cases[] = {
        {2, TweenLoop::Yoyo, 8, 1, false},         {3, TweenLoop::Yoyo, 12, 2, false},
        {2, TweenLoop::Restart, 8, 2, false},      {2, TweenLoop::Restart, 6, 1.5f, true},
        {-1, TweenLoop::Yoyo, 6, 1.5f, true},      {-1, TweenLoop::Yoyo, 40, 1, true},
        {-1, TweenLoop::Restart, 41, 1.25f, true},
    };
    for (const Case& c : cases) {
        // A tween starts from the value it finds, so each case has to begin from the same scale.
        object.transform().SetLocalScale(Vec3(1));
        int completions = 0;
        Tween tween = Tween::ScaleUniform(object.transform(), 2, 0.2f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&completions] { ++completions; });
        harness.Frames(static_cast<std::uint64_t>(c.frames));
        EXPECT_NEAR(ScaleX(), c.scale, 1e-3f) << c.loops << " loops, " << c.frames << " frames";
        EXPECT_EQ(tween.IsActive(), c.active) << c.loops << " loops, " << c.frames << " frames";
        EXPECT_EQ(completions, c.active ? 0 : 1);
        // Ends the endless cases, which would otherwise go on changing the scale during the next
        // case and count into a variable that is gone.
        tween.Kill();
    }
}

TEST_F(TweenFixture, KillCompletesOnlyWhenAsked) {
    Tween quiet = Tween::ScaleUniform(object.transform(), 3, 1).OnComplete([this] {
        journal.push_back("quiet");
    });
    harness.Frames(2);
    const float reached = ScaleX();
    quiet.Kill();
    harness.Frames(2);
    EXPECT_FLOAT_EQ(ScaleX(), reached) << "a killed tween leaves the value where it was";
    EXPECT_TRUE(journal.empty());

    Tween loud = Tween::ScaleUniform(object.transform(), 5, 1).OnComplete([this] {
        journal.push_back("loud");
    });
    // Both the jump to the end value and the callback happen inside this call, as no frame runs
    // before the checks.
    loud.Kill(true);
    EXPECT_FLOAT_EQ(ScaleX(), 5) << "completing jumps to the end";
    EXPECT_EQ(journal, std::vector<std::string>{"loud"});
    loud.Kill(true);
    EXPECT_EQ(journal.size(), 1u) << "a stale handle does nothing";
}

TEST_F(TweenFixture, UnscaledTweensAndDelayedCallsRunWhileTimeIsFrozen) {
    Time::SetTimeScale(0);
    // The last argument asks for real time, as UseRealTime does for the scale tween below. The
    // call without it waits for game time.
    Tween::DelayedCall(
        0.2f, [this] { journal.push_back("real"); }, true);
    Tween::DelayedCall(0.2f, [this] { journal.push_back("game"); });
    Tween::ScaleUniform(object.transform(), 2, 0.2f).UseRealTime(true);
    harness.Frames(10);
    EXPECT_EQ(journal, std::vector<std::string>{"real"});
    EXPECT_FLOAT_EQ(ScaleX(), 2);
    Time::SetTimeScale(1);
    // These 0.25 s of game time are enough for the whole 0.2 s delay that stood still during the
    // freeze.
    harness.Frames(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TweenFixture, ATweenOnADestroyedObjectEndsQuietly) {
    GameObject& doomed = GameObject::Create("doomed");
    Tween tween = Tween::ScaleUniform(doomed.transform(), 2, 1).OnComplete([this] {
        journal.push_back("completed");
    });
    harness.Frames(2);
    Destroy(doomed);
    harness.Frames(3);  // freed at the end of the first of these frames
    EXPECT_FALSE(tween.IsActive());
    // The handle outlives the target. Asking for completion now must neither run the callback nor
    // touch the freed transform.
    tween.Kill(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, ACompletionMayChainTweensOnTheSameTarget) {
    // A warning pop: out-back to 1, a real-time pause, in-back to 0, then hidden.
    object.transform().SetLocalScale(Vec3(0));
    Tween::ScaleUniform(object.transform(), 1, 0.2f).SetEase(Ease::OutBack).OnComplete([this] {
        journal.push_back("shown");
        // Each step starts inside the callback of the one before, so the runner has to accept new
        // tweens while it is finishing an old one. The pause is in real time and would pass even
        // with game time frozen.
        Tween::DelayedCall(
            1,
            [this] {
                Tween::ScaleUniform(object.transform(), 0, 0.2f)
                    .SetEase(Ease::InBack)
                    .OnComplete([this] {
                        journal.push_back("hidden");
                        object.SetActive(false);
                    });
            },
            true);
    });
    harness.Frames(4);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_EQ(journal, std::vector<std::string>{"shown"});
    // The pause and the way back need 1.2 s, which leaves some room.
    harness.Seconds(1.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_FLOAT_EQ(ScaleX(), 0);
    EXPECT_FALSE(object.activeSelf());
}

TEST_F(TweenFixture, RotatesTheShortWayOrByTheAnglesThemselves) {
    object.transform().SetEulerAngles({0, 350, 0});
    // The short way from 350 to 10 is 20 degrees, so two of the four frames bring it to 360, which
    // reads as 0.
    Tween::Rotate(object.transform(), {0, 10, 0}, 0.2f).SetEase(Ease::Linear);
    harness.Frames(2);
    EXPECT_NEAR(Yaw(), 0, 1e-3f) << "through 0, not through 180";
    harness.Frames(2);
    EXPECT_NEAR(Yaw(), 10, 1e-3f);

    object.transform().SetEulerAngles({0, 0, 0});
    // Taken the short way, 0 to 360 would be no turn at all. Here the angles count as written: 360
    // degrees in 2 s is 9 a frame, so 10, 30 and 50 frames give 90, 270 and 450, the last read as
    // 90.
    Tween spin = Tween::Rotate(object.transform(), {0, 360, 0}, 2, RotationPath::FastBeyond360)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, TweenLoop::Restart);
    harness.Frames(10);
    EXPECT_NEAR(object.transform().eulerAngles().y, 90, 1e-2f);
    harness.Frames(20);
    EXPECT_NEAR(object.transform().eulerAngles().y, 270, 1e-2f);
    harness.Frames(20);
    EXPECT_NEAR(object.transform().eulerAngles().y, 90, 1e-2f) << "the turn goes on";
    EXPECT_TRUE(spin.IsActive());
}

TEST_F(TweenFixture, RotatesInLocalSpaceWhenAsked) {
    GameObject& child = GameObject::Create("child", object.transform());
    object.transform().SetEulerAngles({0, 90, 0});
    // Space::Self means the angles are relative to the parent, so the child keeps the parent's yaw
    // of 90 in the world.
    Tween::Rotate(child.transform(), {0, 0, 8}, 0.1f, RotationPath::Fast, Space::Self);
    harness.Frames(3);
    EXPECT_NEAR(child.transform().localEulerAngles().z, 8, 1e-3f);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90, 1e-3f);
}

TEST_F(TweenFixture, TintsOneRendererOnlyAndStopsWithItsMaterial) {
    auto shared = Material::Create("blinker", {1, 1, 1, 1});
    auto& left = GameObject::Create("left").AddComponent<MeshRenderer>(shared);
    auto& right = GameObject::Create("right").AddComponent<MeshRenderer>(shared);
    // Asking for material() gives this renderer a material of its own, which is why the tint does
    // not reach the shared one. It is bound by reference because a further owner could keep the
    // material alive after its renderer, and the last check needs it gone.
    const auto& own = left.material();
    Tween::ColorTo(ColorOf(own), {1, 0, 0, 1}, 0.1f).SetEase(Ease::Linear);
    harness.Frames(3);
    EXPECT_EQ(own->color, Color(1, 0, 0, 1));
    EXPECT_EQ(right.sharedMaterial()->color, kWhite);
    EXPECT_EQ(shared->color, kWhite);

    Tween fading = Tween::ColorTo(ColorOf(own), {0, 0, 0, 1}, 1);
    DestroyImmediate(left.gameObject());
    harness.Frames(2);
    EXPECT_FALSE(fading.IsActive());
}

TEST_F(TweenFixture, KillAllEndsEveryTweenOfATarget) {
    GameObject& other = GameObject::Create("other");
    Tween::ScaleUniform(object.transform(), 2, 1).SetLoops(-1, TweenLoop::Yoyo);
    Tween::Rotate(object.transform(), {0, 90, 0}, 1);
    Tween kept = Tween::ScaleUniform(other.transform(), 2, 1);
    harness.Frames(1);
    // The result is the number of tweens ended, here the endless scale and the rotation. They are
    // matched by their target, so the other object's tween goes on.
    EXPECT_EQ(Tween::KillAll(object.transform()), 2);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenFixture, OnlyMoreTweensAtOnceThanEverCountAsGrowth) {
    int completed = 0;
    auto start = [&](int count) {
        for (int i = 0; i < count; ++i) Tween::DelayedCall(0.1f, [&completed] { ++completed; });
    };
    start(5);
    // Twice the delay, so all the calls have run and their records are free before the next batch
    // starts.
    harness.Seconds(0.2);
    std::size_t before = PoolGrowths();
    start(5);
    EXPECT_EQ(PoolGrowths(), before) << "the ended tweens' records serve again";
    harness.Seconds(0.2);
    before = PoolGrowths();
    start(9);
    EXPECT_EQ(PoolGrowths(), before) << "a busy road's tweens fit from the start";
    harness.Seconds(0.2);
    before = PoolGrowths();
    // Far more at once than before, so the pool must grow. The number completed at the end is 5 +
    // 5 + 9 + 600 = 619.
    start(600);
    EXPECT_EQ(PoolGrowths(), before + 2) << "the records and their free list grow once";
    harness.Seconds(0.2);
    EXPECT_EQ(completed, 619);
}

TEST(Tweens, HandlesOutliveTheirRunner) {
    testing::Harness harness;
    // Held in an optional so that the runner can be destroyed while the harness, the target and
    // the handle live on.
    std::optional<Tweens> tweens(std::in_place, harness.engine());
    GameObject& object = GameObject::Create("target");
    Tween tween = Tween::ScaleUniform(object.transform(), 2, 1);
    tweens.reset();
    EXPECT_FALSE(tween.IsActive());
    // With the runner gone, even a kill that asks for completion leaves the scale at 1 instead of
    // jumping to 2.
    tween.Kill(true);
    harness.Frames(2);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 1);
}

}  // namespace
}  // namespace lf
