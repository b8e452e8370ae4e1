/*
 * Runs the portrait generator inside a headless game and checks what it caches, queues and draws.
 * A request is either answered from the cache or drawn in the one hidden window, and further
 * requests queue while that window is busy. Frame moves the generator, the window preparation and
 * the draw tasks on by one step, and Drain repeats it until nothing is drawing or queued.
 * Definitions are loaded once for the suite, while game and generator start anew for each test, so
 * a test that changes a unit type has to restore it.
 */
#include "game/SceneNodes/PortraitGenerator.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/ObjectListIterator.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingEffectRenderer.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Three cloth poses, each with its own camera position (x = 10, 20, 30).
constexpr const char* POSE_PACK = "PortraitTest_Pack";
constexpr const char* POSE_SUB_PACK = "PortraitTest_ClothPoses";

// Everything is linked by name: the pack names its sub-pack, and the sub-pack's entries name the
// animations. If the pack can already be found, an earlier call has built the whole set, and
// returning at once avoids duplicates.
void DefineThreePoses()
{
    SmartPtr<COrvaneAnimationPack> found;
    found.Attach(FindAnimationPack(POSE_PACK));
    if (found) {
        return;
    }
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(NewAnimationPack(POSE_PACK));
    pack->SetField("AnimationSubPack", POSE_SUB_PACK);
    SmartPtr<COrvaneAnimationSubPack> subPack;
    subPack.Attach(NewAnimationSubPack(POSE_SUB_PACK));
    subPack->SetField("Type", "ClothPose");
    for (int i = 0; i < 3; ++i) {
        const std::string name = "PortraitTest_Pose" + std::to_string(i);
        SmartPtr<COrvaneAnimation> pose;
        pose.Attach(NewAnimation(name.c_str()));
        // Pose 0 gets "10, 40, -120" and pose 2 gets "30, 40, -120". Only x differs, so the
        // camera's x alone tells which pose was picked.
        const std::string position = std::to_string(10 * (i + 1)) + ", 40, -120";
        pose->SetField("PreferredCameraPosition", position.c_str());
        pose->SetField("PreferredCameraLookAt", "0, 30, 0");
        SmartPtr<CDataDefObject> entry;
        entry.Attach(subPack->CreateChild(COrvaneAnimationInSubPack::TAG, ""));
        entry->SetField("Animation", name.c_str());
        subPack->AddChild(entry.Get());
    }
}
} // namespace

// A headless game on the sample map over the null device: the units are
// real, the hidden window draws into the draw manager's tasks, which run as
// they are added (no graphics thread).
class PortraitGeneratorTest : public SceneNodeGraphicsTest
{
protected:
    PortraitGeneratorTest() : m_PreviousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }
    ~PortraitGeneratorTest() override { std::filesystem::current_path(m_PreviousFolder); }

    // Loading happens once for all tests of the suite, so a changed field of a unit type would
    // still be there in the next test.
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void SetUp() override
    {
        SHeadlessGameSetup setup;
        setup.mapName = "City_Test";
        setup.computerPlayers = 1;
        setup.humanFirstPlayer = true;
        setup.seed = 3;
        // The game has to run before the generator is initialised, and TearDown undoes the steps
        // in the opposite order. If an ASSERT fails here, GoogleTest skips the test body but still
        // calls TearDown.
        ASSERT_EQ(StartHeadlessGame(setup), 1);
        InitializePortraitGenerator();
        ASSERT_NE(PortraitGenerator::GetPortraitWindow(), nullptr);
        CObjectListIterator units;
        GetWorld()->GetUnitIterator(units);
        while (CUnit* unit = units.Next()) {
            // The smart pointers keep the units alive for the length of a test; TearDown drops
            // them before it ends the game.
            m_Units.emplace_back(unit);
        }
        ASSERT_GE(m_Units.size(), 1u);
    }

    void TearDown() override
    {
        ShutdownPortraitGenerator();
        m_Units.clear();
        EndHeadlessGame();
    }

    // One game frame as the shell runs it: the generator's step, the
    // windows' preparation, the task pass.
    void Frame()
    {
        PortraitGenerator::ProcessNextRequest();
        CRenderMWinTextureTask::PrepareWindowTextures();
        drawManager.RunTaskPass();
    }

    // Frames until the generator is idle (nothing queued, nothing drawing).
    void Drain()
    {
        // The limit of 50 frames turns a portrait that never finishes into a failed test instead
        // of an endless loop.
        for (int frame = 0; frame < 50; ++frame) {
            Frame();
            if (PortraitGenerator::IsReady() && PortraitGenerator::GetQueuedRequestCount() == 0) {
                // The generator gets one more step after the last drawing is done, with nothing
                // left in the queue to start.
                PortraitGenerator::ProcessNextRequest();
                return;
            }
        }
        // FAIL returns from this helper only: the failure is recorded, but the calling test goes
        // on with its next line.
        FAIL() << "the portraits did not drain";
    }

    static std::string NameOf(CUnit& unit)
    {
        // The name is made from the type's internal name and the object ID, so two units of one
        // type get different portraits, and a unit whose ID changes gets another name.
        return PortraitGenerator::MakePortraitName(unit.GetUnitType()->GetInternalName(),
                                                   long(unit.GetObjectID()));
    }

    std::vector<SmartPtr<CUnit>> m_Units;
    std::filesystem::path m_PreviousFolder;
};

TEST_F(PortraitGeneratorTest, ACachedUnitGetsItsNameBackWithoutRendering)
{
    CUnit& unit = *m_Units[0];
    std::string name;
    ASSERT_EQ(GeneratePortraitIfNeeded(&unit, name, 0), 1);
    EXPECT_EQ(name, NameOf(unit));
    Drain();
    // The count is taken after Drain, when the first portrait is finished, so any task added later
    // could only come from the second request.
    const uint32_t tasks = drawManager.GetTasksAdded();
    std::string again;
    // The result is 1 for a cached portrait too; that nothing was rendered shows only in the
    // unchanged task count and the empty queue.
    EXPECT_EQ(GeneratePortraitIfNeeded(&unit, again, 0), 1);
    EXPECT_EQ(again, name);
    EXPECT_EQ(drawManager.GetTasksAdded(), tasks);
    EXPECT_EQ(PortraitGenerator::GetQueuedRequestCount(), 0u);
    ASSERT_EQ(PortraitGenerator::GetCacheInfo().size(), 1u);
    // The screens find the texture by the name.
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(PortraitGenerator::FindPortraitTexture(name.c_str()));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetName(), name);
}

TEST_F(PortraitGeneratorTest, APortraitNotAskedForDuringTwoEndsOfTurnGoes)
{
    struct SCase
    {
        const char* name;
        bool askedInBetween;
        size_t left;
    };
    const SCase cases[] = {
        {"not asked: released at the second end of turn", false, 0},
        {"asked once in between: kept", true, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name;
        // Each case has to start with an empty cache, so that this request really draws and the
        // entry begins with a fresh count.
        ASSERT_EQ(GeneratePortraitIfNeeded(m_Units[0].Get(), name, 0), 1);
        Drain();
        PortraitGenerator::ReleaseUnusedPortraits();
        ASSERT_EQ(PortraitGenerator::GetCacheInfo().size(), 1u);
        // One pass leaves a count of 1, so the next pass without a request removes the entry. A
        // request in between lifts it enough to survive that pass.
        EXPECT_EQ(PortraitGenerator::GetCacheInfo()[0].keepCount, 1);
        if (c.askedInBetween) {
            std::string again;
            EXPECT_EQ(GeneratePortraitIfNeeded(m_Units[0].Get(), again, 0), 1);
        }
        PortraitGenerator::ReleaseUnusedPortraits();
        EXPECT_EQ(PortraitGenerator::GetCacheInfo().size(), c.left);
        // Two more passes with no request empty the cache in both cases, which also clears the way
        // for the next case.
        PortraitGenerator::ReleaseUnusedPortraits();
        PortraitGenerator::ReleaseUnusedPortraits();
        EXPECT_TRUE(PortraitGenerator::GetCacheInfo().empty());
    }
}

TEST_F(PortraitGeneratorTest, AnIndexBeyondTheClothPosesPicksThePoseByTheUnitsId)
{
    DefineThreePoses();
    CUnit& unit = *m_Units[0];
    CUnitType& type = *unit.GetUnitType();
    // The old values are copied before the fields are overwritten, because the type is shared with
    // the later tests and gets them back at the end.
    const std::string pack = type.GetAnimationPack();
    const int32_t index = type.GetClothPoseIndex();
    const int32_t id = unit.GetObjectID();
    type.SetField("AnimationPack", POSE_PACK);
    struct SCase
    {
        const char* name;
        const char* poseIndex;
        int32_t objectId;
        float cameraX;
    };
    // Out of range, the pose is the object ID modulo the number of poses: 7 % 3 = 1 gives x = 20,
    // 9 % 3 = 0 gives 10, and 8 % 3 = 2 gives 30. In the last case index 2 is valid and the ID
    // must not count, since 7 would give 20.
    const SCase cases[] = {
        {"index 5 of 3, id 7: pose 1", "5", 7, 20.0f},
        {"index 5 of 3, id 9: pose 0", "5", 9, 10.0f},
        {"negative index, id 8: pose 2", "-1", 8, 30.0f},
        {"index 2 in range", "2", 7, 30.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        type.SetField("ClothPoseIndex", c.poseIndex);
        // The type's fields have just changed, so the unit's link to it is cleared. The expected
        // poses can only come out if the unit finds its type again by itself.
        unit.SetUnitType(nullptr);
        unit.SetObjectID(c.objectId);
        PortraitGenerator::SetupCamera(&unit);
        CUnitSceneViewWindow* window = PortraitGenerator::GetPortraitWindow();
        ASSERT_TRUE(window->IsCameraSet());
        float target[3] = {};
        float position[3] = {};
        float fieldOfView = 0.0f;
        window->GetCamera(target, position, &fieldOfView);
        EXPECT_FLOAT_EQ(position[0], c.cameraX);
        // The height 30 comes from the pose's look-at point, so both camera fields of the pose
        // have to reach the window.
        EXPECT_FLOAT_EQ(target[1], 30.0f);
    }
    type.SetField("AnimationPack", pack.c_str());
    type.SetField("ClothPoseIndex", std::to_string(index).c_str());
    // As in the loop, the link is cleared after the type's fields are set, and then the unit gets
    // back the ID that its portrait name depends on.
    unit.SetUnitType(nullptr);
    unit.SetObjectID(id);
}

TEST_F(PortraitGeneratorTest, ShutdownWithATaskInFlightLeavesItToCompleteHarmlessly)
{
    CTestLog log;
    std::string name;
    ASSERT_EQ(GeneratePortraitIfNeeded(m_Units[0].Get(), name, 0), 1);
    // The first pass ran at once and only counted: the task waits to draw.
    ASSERT_FALSE(PortraitGenerator::IsReady());
    ShutdownPortraitGenerator();
    EXPECT_EQ(PortraitGenerator::GetPortraitWindow(), nullptr);
    EXPECT_TRUE(PortraitGenerator::GetCacheInfo().empty());
    // These frames leave out the generator's step, since the generator is gone; the window
    // preparation and the task pass alone have to finish the leftover task.
    for (int frame = 0; frame < 3; ++frame) {
        CRenderMWinTextureTask::PrepareWindowTextures();
        drawManager.RunTaskPass();
    }
    EXPECT_EQ(drawManager.GetTasksWaiting(), 0u);
    EXPECT_EQ(CRenderMWinTextureTask::GetPreparingCount(), 0u);
    EXPECT_TRUE(PortraitGenerator::IsReady());
    // A new generator starts afresh and is not disturbed by the old task.
    InitializePortraitGenerator();
    std::string next;
    EXPECT_EQ(GeneratePortraitIfNeeded(m_Units[0].Get(), next, 0), 1);
    // The type and the object ID are unchanged, so the new generator arrives at the same name as
    // the old one.
    EXPECT_EQ(next, name);
    Drain();
}

// The program's last frame may come before the dropped tasks leave the
// draw manager and the window-preparation list: they must not keep the
// window's effect engine past the effect-script manager's shutdown (its
// registry's reference is then the only one left), nor may what an earlier
// portrait's drawing built.
TEST_F(PortraitGeneratorTest, ShutdownLeavesTheWindowsEngineToTheEffectRegistryAlone)
{
    ASSERT_GE(m_Units.size(), 2u);
    // The engine is reached through the window, which is gone after the shutdown, so the test
    // takes its own reference now. That reference is one of the two counted at the end.
    SmartPtr<CDXSASEngine> engine(PortraitGenerator::GetPortraitWindow()->GetDXSASEngine());
    ASSERT_TRUE(engine);
    std::string drawn;
    ASSERT_EQ(GeneratePortraitIfNeeded(m_Units[0].Get(), drawn, 0), 1);
    Drain();
    // One drawing, one waiting in the draw manager, one queued behind it.
    std::string inFlight;
    std::string queued;
    ASSERT_EQ(GeneratePortraitIfNeeded(m_Units[1].Get(), inFlight, 1), 1);
    // Unit 0 already has a finished portrait, but with 1 as the third argument the request is
    // queued again and not answered from the cache.
    ASSERT_EQ(GeneratePortraitIfNeeded(m_Units[0].Get(), queued, 1), 1);
    ASSERT_FALSE(PortraitGenerator::IsReady());
    ASSERT_EQ(PortraitGenerator::GetQueuedRequestCount(), 1u);
    ShutdownPortraitGenerator();
    // There must still be a task in the preparation list here; otherwise the reference count below
    // would say nothing about tasks that hold on to the engine.
    ASSERT_NE(CRenderMWinTextureTask::GetPreparingCount(), 0u);
    // This test's reference and the registry's.
    EXPECT_EQ(engine->GetRefCount(), 2);
}

TEST_F(PortraitGeneratorTest, RequestsOfOneFrameRenderOneAfterAnother)
{
    // The recorder has to exist before the first request, because a request can start a drawing at
    // once.
    CRecordingEffectRenderer effects;
    ASSERT_GE(m_Units.size(), 2u);
    const size_t count = std::min<size_t>(m_Units.size(), 3);
    std::vector<std::string> names(count);
    for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(GeneratePortraitIfNeeded(m_Units[i].Get(), names[i], 0), 1);
    }
    // The first request goes straight to the window and the others wait: with three units, two are
    // queued.
    EXPECT_EQ(PortraitGenerator::GetQueuedRequestCount(), count - 1);
    // The window shows each unit in turn, the next only once the one before
    // has rendered.
    std::vector<CUnit*> staged;
    for (int frame = 0; frame < 30 && staged.size() < count; ++frame) {
        CUnit* shown = PortraitGenerator::GetPortraitWindow()->GetUnit();
        // A unit can stay in the window for several frames, so it is noted only when it differs
        // from the last one noted. The look comes before Frame, which may already bring in the
        // next unit.
        if (shown != nullptr && (staged.empty() || staged.back() != shown)) {
            staged.push_back(shown);
        }
        Frame();
    }
    Drain();
    ASSERT_EQ(staged.size(), count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(staged[i], m_Units[i].Get());
    }
    // Every drawing pass had the particles suppressed and let them draw
    // again afterwards.
    const std::vector<int32_t>& changes = effects.SuppressedChanges();
    // Each drawing pass records two changes, 1 and then 0, so three portraits leave at least six
    // entries. An odd number would mean that some pass never lifted the suppression.
    ASSERT_GE(changes.size(), 2 * count);
    ASSERT_EQ(changes.size() % 2, 0u);
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i], i % 2 == 0 ? 1 : 0);
    }
}

TEST_F(PortraitGeneratorTest, APictureFileOfThatNameRendersNothingUnlessTheTypeIsUserDesigned)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "PortraitTest_Picture.png";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is added as a resource. Its content is no real picture; the test only needs a file of that
    // name.
    std::ofstream(file) << "png";
    AddResourceFile(file.string().c_str());
    CUnit& unit = *m_Units[0];
    CUnitType& type = *unit.GetUnitType();
    const int32_t designed = type.IsUserDesigned();
    struct SCase
    {
        const char* name;
        int32_t userDesigned;
        int result;
        size_t cached;
    };
    // The order matters: the first case expects an empty cache, and the second leaves a portrait
    // in it.
    const SCase cases[] = {
        {"a type's own picture: nothing to do", 0, 0, 0},
        {"user-designed: rendered all the same", 1, 1, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        type.SetUserDesigned(c.userDesigned);
        const uint32_t tasks = drawManager.GetTasksAdded();
        // The name is input as well as output: it asks for this picture file, and it has to come
        // back unchanged when nothing is rendered.
        std::string name = "PortraitTest_Picture.png";
        EXPECT_EQ(GeneratePortraitIfNeeded(&unit, name, 0), c.result);
        EXPECT_EQ(PortraitGenerator::GetCacheInfo().size(), c.cached);
        if (c.result == 0) {
            EXPECT_EQ(drawManager.GetTasksAdded(), tasks);
            EXPECT_EQ(name, "PortraitTest_Picture.png");
        }
        Drain();
    }
    type.SetUserDesigned(designed);
    std::filesystem::remove(file);
}

TEST_F(PortraitGeneratorTest, TypePortraitsAreCachedByTypeOwnerAndChampionFlag)
{
    CUnitType* type = m_Units[0]->GetUnitType();
    std::string first;
    ASSERT_EQ(GeneratePortraitForUnitType(type, 0, 0, first), 1);
    // The key is built from the type's internal name, the owner and the champion flag, so a change
    // in any one of them makes a separate portrait.
    EXPECT_EQ(first, std::string("Portrait_") + PortraitGenerator::MakeTypeKey(type->GetInternalName(), 0, 0));
    Drain();
    const uint32_t tasks = drawManager.GetTasksAdded();
    std::string same;
    EXPECT_EQ(GeneratePortraitForUnitType(type, 0, 0, same), 1);
    EXPECT_EQ(same, first);
    EXPECT_EQ(drawManager.GetTasksAdded(), tasks);
    std::string otherOwner;
    std::string champion;
    EXPECT_EQ(GeneratePortraitForUnitType(type, 1, 0, otherOwner), 1);
    EXPECT_EQ(GeneratePortraitForUnitType(type, 0, 1, champion), 1);
    EXPECT_NE(otherOwner, first);
    EXPECT_NE(champion, first);
    EXPECT_NE(champion, otherOwner);
    Drain();
    // The repeated request added no entry: the first portrait, the other owner's and the
    // champion's make three.
    EXPECT_EQ(PortraitGenerator::GetCacheInfo().size(), 3u);
    EXPECT_EQ(GeneratePortraitForUnitType(nullptr, 0, 0, same), 0);
}

TEST_F(PortraitGeneratorTest, AfterADeviceLossEveryCachedPortraitIsRenderedAgainUnderItsName)
{
    std::string unitName;
    std::string typeName;
    ASSERT_EQ(GeneratePortraitIfNeeded(m_Units[0].Get(), unitName, 0), 1);
    ASSERT_EQ(GeneratePortraitForUnitType(m_Units[0]->GetUnitType(), 0, 0, typeName), 1);
    Drain();
    const std::vector<SPortraitCacheInfo> before = PortraitGenerator::GetCacheInfo();
    // No device is lost here; the call made after a loss is run directly, with the finished cache
    // noted beforehand for comparison.
    PortraitGenerator::RegeneratePortraits();
    // One drawing now, the other waiting for it: the type's through a
    // temporary unit.
    EXPECT_FALSE(PortraitGenerator::IsReady());
    EXPECT_EQ(PortraitGenerator::GetQueuedRequestCount(), 1u);
    Drain();
    const std::vector<SPortraitCacheInfo> after = PortraitGenerator::GetCacheInfo();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // Entries are compared by position, so the order of the cache has to survive the new
        // drawing along with keys and names.
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].textureName, before[i].textureName);
    }
}

TEST_F(PortraitGeneratorTest, ATaskTheDrawManagerDropsLetsTheNextPortraitStart)
{
    CTestLog log;
    std::string first;
    std::string second;
    ASSERT_EQ(GeneratePortraitIfNeeded(m_Units[0].Get(), first, 0), 1);
    ASSERT_EQ(GeneratePortraitForUnitType(m_Units[0]->GetUnitType(), 0, 0, second), 1);
    ASSERT_FALSE(PortraitGenerator::IsReady());
    // This throws away the first portrait's task before it has drawn. The next step has to notice
    // that, log the warning and start the second portrait, which empties the queue; otherwise the
    // generator would stay busy for good.
    drawManager.ReleaseAllTasks();
    PortraitGenerator::ProcessNextRequest();
    EXPECT_NE(log.Read().find("WARNING: PortraitGenerator: the portrait " + first + " was dropped unrendered"),
              std::string::npos);
    EXPECT_EQ(PortraitGenerator::GetQueuedRequestCount(), 0u);
    Drain();
}
