/*
 * Plays queue entries on a real walker node and checks when animations start, loop, fade and let
 * go. A test gives an entry to the node's queue, steps the node's updates by a thirtieth of a
 * second and reads the entry, the node and its controllers in between. The set-up gives the four
 * animations the types, indices and likelihoods by which the entries look them up, so it has to
 * come before an entry is built. The node and the presentation random stream are shared state: the
 * fixture seeds the stream with 1, and a test that depends on a particular draw seeds it again.
 */
#include "engine/Animation/AnimationLoopQueueEntry.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/AnimationNode.h"
#include "engine/Animation/AnimationPlayAndPauseQueueEntry.h"
#include "engine/Animation/AnimationPlayAndStayQueueEntry.h"
#include "engine/Animation/AnimationStopAllQueueEntry.h"
#include "engine/Animation/IAnimationController.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Animation/RandomAnimationLoopQueueEntry.h"
#include "engine/Animation/RandomAnimationPlayAndStayQueueEntry.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ResourceManager.h"
#include "platform/anim/AnimControl.h"
#include "platform/os/CrtRandom.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// The walker's animations as the game's definitions would classify them.
enum EQueueTestAnimation : int32_t
{
    QUEUE_WALK = 0,     // type 1, index 0: 1 s
    QUEUE_ATTACK = 1,   // type 2, index 0: 1.2 s
    QUEUE_IDLE = 2,     // type 0, index 0: 2 s, likelihood 3
    QUEUE_IDLE2 = 3,    // type 0, index 1: 2 s, likelihood 1
};
constexpr int32_t QUEUE_TYPE_IDLE = 0;
constexpr int32_t QUEUE_TYPE_WALK = 1;
constexpr int32_t QUEUE_TYPE_ATTACK = 2;
constexpr float QUEUE_FRAME = 1.0f / 30.0f;

// A seed whose first draw modulo total is wanted: the random entries' r.
uint32_t QueueSeedForFirstDraw(uint32_t total, uint32_t wanted)
{
    // Tries seeds upwards from 1 until the first number of the stream leaves the wanted remainder.
    // The total must not be 0, as it is the divisor, and wanted must be below total, or no seed
    // fits and the loop does not end.
    for (uint32_t seed = 1;; ++seed) {
        platform::CCrtRandomStream stream(seed);
        if (uint32_t(stream.Next()) % total == wanted) {
            return seed;
        }
    }
}
} // namespace

// Queue entries driving a real animation node of the sample walker over the
// recording device, the node's own queue advanced by its update.
class AnimationQueueEntriesTest : public NullDrawManagerTest
{
protected:
    // The working folder is saved before it is changed, because the resource paths registered here
    // are relative to the test data and the destructor has to go back.
    AnimationQueueEntriesTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        AddResourceFilePath("Gfx", "*.hkb");
        // A fixed seed makes the random entries repeatable; the plan expected in
        // RandomLoopFollowsItsPlan holds for this seed.
        SeedPresentationRandom(1);
    }

    ~AnimationQueueEntriesTest() override
    {
        // The node goes before the draw manager it was created under is shut down. After a test
        // that has already dropped the node this does nothing.
        node.Reset();
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
    }

    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(Start()));
        ASSERT_TRUE(SUCCEEDED(drawManager.InstallAnimationCore()));
        node = new CAnimationNode("Gfx\\Models\\Walker.hkb", "Gfx\\fx\\fxo\\AnimationNode.fxo", 0, 0);
        ASSERT_TRUE(SUCCEEDED(node->Initialize(nullptr)));
        ASSERT_TRUE(SUCCEEDED(node->BindAllAnimations()));
        ASSERT_EQ(node->GetAnimationCount(), 4u);
        // One row for each animation in file order: type, index within the type, likelihood. The
        // two idles share type 0 and differ by index, with likelihoods 3 and 1.
        const int32_t types[4][3] = {{QUEUE_TYPE_WALK, 0, 0}, {QUEUE_TYPE_ATTACK, 0, 0}, {QUEUE_TYPE_IDLE, 0, 3},
                                     {QUEUE_TYPE_IDLE, 1, 1}};
        for (uint32_t i = 0; i < 4; ++i) {
            SmartPtr<ISkeletalAnimation> animation;
            animation.Attach(node->GetFileData()->GetAnimation(i));
            animation->SetAnimationType(types[i][0]);
            animation->SetTypeIndex(types[i][1]);
            animation->SetLikelihood(uint32_t(types[i][2]));
        }
    }

    void Run(float seconds)
    {
        // Steps in whole frames, so 0.5 s is 15 updates. The margin of 0.0001 keeps the rounding
        // that builds up in t from adding a sixteenth. A time that is no multiple of a frame is
        // rounded up to the next one.
        for (float t = 0.0f; t < seconds - 0.0001f; t += QUEUE_FRAME) {
            node->Update(QUEUE_FRAME);
        }
    }

    // The node's controller of skeleton 0, only when it has one.
    SmartPtr<IAnimationController> Controller(int32_t animation)
    {
        SmartPtr<IAnimationController> controller;
        if (node->HasAnimationController(0, animation) != 0) {
            controller.Attach(node->GetAnimationController(0, animation));
        }
        return controller;
    }

    // The tests read 0 as easing in, 1 as fully in, 2 as easing out and 3 as eased out. A missing
    // controller gives -1, so a check for 2 or more fails on it too.
    int32_t Status(int32_t animation)
    {
        SmartPtr<IAnimationController> controller = Controller(animation);
        return controller ? controller->GetEaseStatus() : -1;
    }

    // Listeners the kit control of a controller has.
    static size_t KitListeners(IAnimationController* controller)
    {
        void* out = nullptr;
        // A null controller, or one that answers the interface query with zero, counts as having
        // no listeners.
        if (controller == nullptr || !controller->QueryInterface(ANIMIID_HAVOK_ANIMATION_CONTROLLER, &out)) {
            return 0;
        }
        auto* havok = static_cast<IHavokAnimationController*>(out);
        platform::anim::CAnimControl* control = havok->GetHavokObject();
        havok->Release();
        // The count is read while the reference from GetHavokObject is still held; that reference
        // is dropped just below, after which the control may be gone.
        const size_t count = control != nullptr ? control->GetListenerCount() : 0;
        if (control != nullptr) {
            platform::anim::RemoveAnimReference(control);
        }
        return count;
    }

    std::filesystem::path previousFolder;
    SmartPtr<CAnimationNode> node;
};

TEST_F(AnimationQueueEntriesTest, LoopDurationsFromTheBindingsAnimation)
{
    struct SCase
    {
        const char* name;
        int32_t type;
        uint32_t loops;
        float delay;
        float speed;
        float duration;
    };
    // The expected time is delay + loops * length / speed: 0.5 + 3 * 1 / 1 = 3.5 and 0 + 2 * 1.2 /
    // 2 = 1.2. At speed 0 the division has no meaning, and without an animation there is no
    // length, so in both cases the delay alone remains.
    const SCase cases[] = {
        {"3 walks at delay 0.5", QUEUE_TYPE_WALK, 3, 0.5f, 1.0f, 3.5f},
        {"2 attacks at double speed", QUEUE_TYPE_ATTACK, 2, 0.0f, 2.0f, 1.2f},
        {"a still loop has no playing time", QUEUE_TYPE_WALK, 3, 0.25f, 0.0f, 0.25f},
        {"unknown animation: the delay", 9, 3, 0.5f, 1.0f, 0.5f},
    };
    CTestLog log;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CAnimationLoopQueueEntry> loop(
            new CAnimationLoopQueueEntry(node.Get(), c.delay, c.type, 0, c.loops, 0.2f, 0.2f, 1, c.speed));
        EXPECT_FLOAT_EQ(loop->GetDuration(), c.duration);
        // This holds for the unknown type as well: failing to find the animation does not leave
        // the entry uninitialised.
        EXPECT_TRUE(loop->IsInitialized());
    }
    EXPECT_EQ(log.Count("CAnimationPlayAndStayQueueEntry::OnInitialize could not find animation with type 9 and "
                        "index 0"),
              1u);
}

TEST_F(AnimationQueueEntriesTest, LoopOfThreeWalksEndsAtThreeAndAHalfSecondsEasedOut)
{
    SmartPtr<CAnimationLoopQueueEntry> loop(
        new CAnimationLoopQueueEntry(node.Get(), 0.5f, QUEUE_TYPE_WALK, 0, 3, 0.2f, 0.2f, 1, 1.0f));
    // The test keeps its own pointer to the entry, so it can still be questioned after the queue
    // has dropped it.
    node->QueueAnimation(loop.Get());
    EXPECT_EQ(node->IsAnimationQueueIdle(), 0);
    // The runs add up to 0.4, 0.6, 3.4 and 3.6 s, on either side of the start at 0.5 s and the end
    // at 0.5 + 3 * 1 = 3.5 s. Before the delay is over the walk has no controller at all.
    Run(0.4f);
    EXPECT_FALSE(loop->IsActive());
    EXPECT_FALSE(Controller(QUEUE_WALK));
    Run(0.2f);
    ASSERT_TRUE(loop->IsActive());
    SmartPtr<IAnimationController> walk = Controller(QUEUE_WALK);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->GetMaxCycles(), 3);
    EXPECT_EQ(loop->GetListenerCount(), 1u);
    EXPECT_EQ(KitListeners(walk.Get()), 1u);
    Run(2.8f);   // 3.4 s: the third loop is still playing
    // The loop ends at 1.5 and 2.5 s have been counted by now; the one at 3.5 s is still to come.
    EXPECT_EQ(loop->GetLoopsDone(), 2u);
    EXPECT_FALSE(loop->IsFinished());
    Run(0.2f);
    EXPECT_EQ(loop->GetLoopsDone(), 3u);
    EXPECT_TRUE(loop->IsFinished());
    // Stop at the end: the walk fades and holds still; nothing listens any more.
    EXPECT_GE(walk->GetEaseStatus(), 2);
    EXPECT_FLOAT_EQ(walk->GetPlaybackSpeed(), 0.0f);
    EXPECT_EQ(KitListeners(walk.Get()), 0u);
    EXPECT_EQ(node->IsAnimationQueueIdle(), 1);
    // The queue has let it go: ours is the last reference.
    EXPECT_EQ(loop->GetRefCount(), 1);
}

TEST_F(AnimationQueueEntriesTest, RandomChoiceByLikelihood)
{
    struct SCase
    {
        const char* name;
        uint32_t first;    // added first
        uint32_t second;   // added second
        uint32_t r;        // the first draw modulo the total
        int32_t started;   // the animation chosen, -1 none
    };
    // Idle2 is added first; sorted by likelihood Idle comes first when lighter.
    const SCase cases[] = {
        {"r 0 takes the first sorted, even of likelihood 0", 5, 0, 0, QUEUE_IDLE},
        {"r 1 walks past it", 5, 0, 1, QUEUE_IDLE2},
        {"equal likelihoods keep their order", 2, 2, 1, QUEUE_IDLE2},
        {"all 0: nothing", 0, 0, 0, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        // The queue still holds the entry of the case before, which stays active to choose again
        // at each loop end, so it is cleared before the controllers are.
        node->ClearAnimationQueue();
        node->UpdateSkeletonAnimationBindings();   // no controller left from the case before
        const uint32_t total = c.first + c.second;
        // The seed is set just before the entry is built, so that its choice is the first draw;
        // another draw in between would shift r. A total of 0 cannot be a divisor, so that case
        // takes any seed.
        SeedPresentationRandom(total == 0 ? 1 : QueueSeedForFirstDraw(total, c.r));
        SmartPtr<CRandomAnimationPlayAndStayQueueEntry> random(
            new CRandomAnimationPlayAndStayQueueEntry(node.Get(), 0.0f, 0.25f, 1, 0.25f, 1.0f));
        random->AddCandidate(QUEUE_TYPE_IDLE, 1, c.first);
        random->AddCandidate(QUEUE_TYPE_IDLE, 0, c.second);
        node->QueueAnimation(random.Get());
        node->Update(QUEUE_FRAME);
        const int32_t other = c.started == QUEUE_IDLE ? QUEUE_IDLE2 : QUEUE_IDLE;
        if (c.started < 0) {
            EXPECT_EQ(random->GetCurrentCandidate(), -1);
            EXPECT_EQ(node->HasAnimationController(0, QUEUE_IDLE), 0);
            EXPECT_EQ(node->HasAnimationController(0, QUEUE_IDLE2), 0);
            EXPECT_EQ(log.Count("WARNING: CRandomAnimationLoopQueueEntry::OnStart has detected that total "
                                "likelihood is 0"),
                      1u);
            continue;
        }
        // Status 1 after a single update: the first choice does not ease in, although the entry is
        // given fade times.
        EXPECT_EQ(Status(c.started), 1);
        EXPECT_EQ(node->HasAnimationController(0, other), 0);
        EXPECT_EQ(log.Count("WARNING: CRandomAnimationLoopQueueEntry::OnStart"), 0u);
    }
}

TEST_F(AnimationQueueEntriesTest, RepeatedChoiceKeepsLoopingWithoutCrossFade)
{
    SmartPtr<CRandomAnimationPlayAndStayQueueEntry> random(
        new CRandomAnimationPlayAndStayQueueEntry(node.Get(), 0.0f, 0.25f, 1, 0.25f, 1.0f));
    random->AddCandidate(QUEUE_TYPE_IDLE, 0, 3);
    node->QueueAnimation(random.Get());
    node->Update(QUEUE_FRAME);
    SmartPtr<IAnimationController> idle = Controller(QUEUE_IDLE);
    ASSERT_TRUE(idle);
    // Three loop ends, each choosing the idle again.
    for (int frame = 0; frame < 190; ++frame) {
        node->Update(QUEUE_FRAME);
        ASSERT_EQ(idle->GetEaseStatus(), 1) << "frame " << frame;
        ASSERT_EQ(random->GetNextCandidate(), -1) << "frame " << frame;
    }
    EXPECT_GE(idle->GetOverflowCount(), 3u);
    EXPECT_FALSE(random->IsFinished());
    EXPECT_EQ(random->GetListenerCount(), 1u);
    EXPECT_EQ(node->HasAnimationController(0, QUEUE_IDLE2), 0);
}

TEST_F(AnimationQueueEntriesTest, StopAllThenPlayAndStayCrossFades)
{
    // No pointer to the entries is kept in this test; the controllers' ease status tells what they
    // did.
    node->QueueAnimation(new CAnimationPlayAndStayQueueEntry(node.Get(), 0.0f, QUEUE_TYPE_WALK, 0, 0.0f, 1.0f));
    Run(0.5f);
    EXPECT_EQ(Status(QUEUE_WALK), 1);
    // Walk to attack, then back: the second time the walk's faded controller
    // is restarted from its crop start and eases in.
    for (const auto& [from, to, type] : {std::tuple{QUEUE_WALK, QUEUE_ATTACK, QUEUE_TYPE_ATTACK},
                                         std::tuple{QUEUE_ATTACK, QUEUE_WALK, QUEUE_TYPE_WALK}}) {
        SCOPED_TRACE(to);
        // Both entries wait the same 0.1 s, so the fade-out of the old animation and the start of
        // the new one fall together.
        node->QueueAnimation(new CAnimationStopAllQueueEntry(node.Get(), 0.1f, 0.3f));
        node->QueueAnimation(new CAnimationPlayAndStayQueueEntry(node.Get(), 0.1f, type, 0, 0.3f, 1.0f));
        // Four frames, one past the delay: the old animation is fading and the new one has played
        // for less than three frames.
        Run(0.1f + QUEUE_FRAME);
        EXPECT_EQ(Status(from), 2);
        SmartPtr<IAnimationController> fresh = Controller(to);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->GetOverflowCount(), 0u);
        EXPECT_LT(fresh->GetLocalTime(), 3.0f * QUEUE_FRAME);
        if (to == QUEUE_WALK) {
            EXPECT_EQ(fresh->GetEaseStatus(), 0);
        }
        // This brings the round to about 0.53 s, beyond the 0.1 s delay and the 0.3 s fades. The
        // queue is idle although the new animation plays on, since an entry that has started its
        // animation to stay has nothing left to do.
        Run(0.4f);
        EXPECT_EQ(Status(from), 3);
        EXPECT_EQ(Status(to), 1);
        EXPECT_EQ(node->IsAnimationQueueIdle(), 1);
    }
}

TEST_F(AnimationQueueEntriesTest, ClearReleasesTheListenersOfAnUnfinishedLoop)
{
    SmartPtr<CAnimationLoopQueueEntry> loop(
        new CAnimationLoopQueueEntry(node.Get(), 0.0f, QUEUE_TYPE_WALK, 0, 5, 0.0f, 0.0f, 0, 1.0f));
    node->QueueAnimation(loop.Get());
    Run(0.5f);
    SmartPtr<IAnimationController> walk = Controller(QUEUE_WALK);
    ASSERT_EQ(KitListeners(walk.Get()), 1u);
    // Entry and listener hold each other until the entry lets go.
    EXPECT_GT(loop->GetRefCount(), 2);
    // Only half of the first of five walks has played, so the entry is cleared without being
    // finished. It still has to take its listener off the controller, or the two would keep each
    // other alive; a count of 1 leaves the test's pointer alone.
    node->ClearAnimationQueue();
    EXPECT_FALSE(loop->IsFinished());
    EXPECT_EQ(loop->GetListenerCount(), 0u);
    EXPECT_EQ(KitListeners(walk.Get()), 0u);
    EXPECT_EQ(loop->GetRefCount(), 1);
    EXPECT_EQ(node->IsAnimationQueueIdle(), 1);
}

TEST_F(AnimationQueueEntriesTest, PlayAndPauseHoldsTheNodeAfterOnePlay)
{
    SmartPtr<CAnimationPlayAndPauseQueueEntry> pause(
        new CAnimationPlayAndPauseQueueEntry(node.Get(), 0.0f, QUEUE_TYPE_ATTACK, 0, 0.0f, 1.0f));
    node->QueueAnimation(pause.Get());
    node->Update(QUEUE_FRAME);
    // One loop end to hear: the walker has one skeleton.
    EXPECT_EQ(pause->GetPendingLoopCount(), 1);
    // The attack lasts 1.2 s. With the first update this is 34 frames or about 1.13 s, just short
    // of its end; the next run reaches about 1.33 s, and the node's user flag is set in between.
    Run(1.1f);
    EXPECT_FALSE(node->GetUserFlag());
    EXPECT_FALSE(pause->IsFinished());
    Run(0.2f);
    EXPECT_TRUE(node->GetUserFlag());
    EXPECT_TRUE(pause->IsFinished());
    EXPECT_EQ(pause->GetListenerCount(), 0u);
    EXPECT_EQ(KitListeners(Controller(QUEUE_ATTACK).Get()), 0u);
}

TEST_F(AnimationQueueEntriesTest, MissingAnimationLeavesPlayAndStayActiveUntilCleared)
{
    CTestLog log;
    SmartPtr<CAnimationPlayAndStayQueueEntry> missing(
        new CAnimationPlayAndStayQueueEntry(node.Get(), 0.0f, 7, 3, 0.0f, 1.0f));
    node->QueueAnimation(missing.Get());
    Run(0.5f);
    EXPECT_TRUE(missing->IsActive());
    EXPECT_FALSE(missing->IsFinished());
    // One message over 15 updates: the failed lookup is not reported again on each frame while the
    // entry stays active.
    EXPECT_EQ(log.Count("CAnimationPlayAndStayQueueEntry::ResetAnimationLoop could not find animation with type 7 "
                        "and index 3"),
              1u);
    node->ClearAnimationQueue();
    EXPECT_EQ(missing->GetRefCount(), 1);
}

TEST_F(AnimationQueueEntriesTest, NodeDroppedWithALoopStillPlayingIsFreed)
{
    SmartPtr<CAnimationLoopQueueEntry> loop(
        new CAnimationLoopQueueEntry(node.Get(), 0.0f, QUEUE_TYPE_WALK, 0, 100, 0.0f, 0.0f, 1, 1.0f));
    node->QueueAnimation(loop.Get());
    Run(0.5f);
    ASSERT_TRUE(loop->IsActive());
    SmartPtr<IAnimationController> walk = Controller(QUEUE_WALK);
    ASSERT_TRUE(walk);
    EXPECT_EQ(loop->GetListenerCount(), 1u);
    // The entry does not keep its node alive: the last reference frees the
    // node, which stops the loop and leaves the entry without a target.
    EXPECT_EQ(node->GetRefCount(), 1);
    node.Reset();
    EXPECT_EQ(loop->GetTarget(), nullptr);
    EXPECT_EQ(loop->GetRefCount(), 1);
    EXPECT_EQ(loop->GetListenerCount(), 0u);
}

TEST_F(AnimationQueueEntriesTest, RandomLoopFollowsItsPlan)
{
    SmartPtr<CRandomAnimationLoopQueueEntry> random(
        new CRandomAnimationLoopQueueEntry(node.Get(), 0.5f, 0.2f, 0.2f, 3, 0.2f, 1, 1.0f));
    random->AddCandidate(QUEUE_TYPE_IDLE, 0, 3);
    random->AddCandidate(QUEUE_TYPE_IDLE, 1, 1);
    // Three idles of 2 s after the delay.
    EXPECT_FLOAT_EQ(random->GetDuration(), 6.5f);
    // Seed 1 plans Idle2, Idle, Idle2 (sorted lightest first): every loop
    // cross-fades, and the third restarts a faded controller.
    ASSERT_EQ(random->GetPlan(), (std::vector<int32_t>{0, 1, 0}));
    node->QueueAnimation(random.Get());
    // Goes through the sorted candidate to its type index, as a planned position does not say by
    // itself which animation plays.
    const auto Playing = [&](int32_t planned) {
        return random->GetCandidates()[size_t(planned)].typeIndex == 0 ? QUEUE_IDLE : QUEUE_IDLE2;
    };
    // Looked at in the middle of each loop: loop n plays from 0.5 + 2n s.
    Run(1.5f);
    for (uint32_t loop = 0; loop < 3; ++loop) {
        SCOPED_TRACE(loop);
        EXPECT_EQ(random->GetLoopsDone(), loop);
        EXPECT_EQ(random->GetCurrentCandidate(), random->GetPlan()[loop]);
        EXPECT_EQ(Status(Playing(random->GetPlan()[loop])), 1);
        Run(2.0f);
    }
    // Now at 8 s, well after the end at 6.5 s and the fade that follows it.
    Run(0.5f);
    EXPECT_TRUE(random->IsFinished());
    EXPECT_EQ(random->GetListenerCount(), 0u);
    // Faded out at the end.
    EXPECT_GE(Status(Playing(random->GetPlan()[2])), 2);
}
