/*
 * Checks how the terrain's graphics tasks behave when they cannot run at once: without a terrain,
 * with a locked target, after the last outside handle is gone, and after a release. Tasks go into
 * the fixture's drawManager, and RunTaskPass gives the waiting ones their turn. PerformTask
 * answers true when a task is finished, also when there is nothing left for it to do, and false
 * when it has to stay queued. With the graphics thread enabled, the set-up leaves its tasks
 * waiting, so a test can act between queueing and running.
 */
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SceneNodeRegistryTask.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Map/MapData.h"
#include "game/SceneNodes/CreatePassableTerrainMapTask.h"
#include "game/SceneNodes/TerrainCalcTexturesTask.h"
#include "game/SceneNodes/TerrainCreateFogMorphVBTask.h"
#include "game/SceneNodes/TerrainEnvironmentMapTask.h"
#include "game/SceneNodes/TerrainTextureSet.h"
#include "game/SceneNodes/TerrainUpdateFogMorphTask.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
// Tells when it is gone.
class CWatchedTerrainGraphic : public CTerrainGraphic
{
public:
    // The flag belongs to the test and must outlive the object, which may be destroyed as late as
    // the task pass that drops its last reference.
    explicit CWatchedTerrainGraphic(bool* destroyed) : m_Destroyed(destroyed) {}
    ~CWatchedTerrainGraphic() override { *m_Destroyed = true; }

private:
    bool* m_Destroyed;
};

// Counts the times it let go of its resources.
class CReleaseCountingTerrainGraphic : public CTerrainGraphic
{
public:
    explicit CReleaseCountingTerrainGraphic(int* released) : m_Released(released) {}
    void ReleaseResources() override
    {
        // Counted before forwarding to the base, which still does the real release, so the node
        // behaves like a plain terrain.
        ++*m_Released;
        CTerrainGraphic::ReleaseResources();
    }

private:
    int* m_Released;
};

class TerrainTasksTest : public SceneNodeGraphicsTest
{
protected:
    TerrainTasksTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        // One sector of 16 x 16 tiles of 100 units. The map below must agree with it: 16 * 100 =
        // 1600 units a side.
        mapper.Initialize(100, 100, 16, 16, 1, 1);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(16, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
        map->FindOrAddTextureLayer("Ground0.png");
    }
    ~TerrainTasksTest() override
    {
        // Queued tasks can hold the last reference to a terrain, so they are dropped first, while
        // the registry, the map and the world still exist.
        drawManager.ReleaseAllTasks();
        drawManager.SetGraphicsThreadEnabled(false);
        ShutdownSceneNodeRegistry();
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
    }

    // Set up without the scene's registry, so that only its holders count.
    SmartPtr<CTerrainGraphic> SetUp(CTerrainGraphic* terrain)
    {
        // Holding the new object from the start gives it its first reference, so references taken
        // and dropped during the set-up cannot destroy it.
        SmartPtr<CTerrainGraphic> held(terrain);
        // SetMapData answers 0 for success and Initialize an HRESULT. The sector must know its map
        // and mapper before it is initialized.
        EXPECT_EQ(held->SetMapData(map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f), 0);
        EXPECT_EQ(held->Initialize(scene.get()), S_OK);
        return held;
    }

    std::unique_ptr<CScene> scene;
    CSectorMapper mapper;
    SmartPtr<CMapData> map;
};
} // namespace

TEST_F(TerrainTasksTest, ATaskWithoutTerrainCompletes)
{
    SmartPtr<CDrawManagerTask> tasks[] = {
        SmartPtr<CDrawManagerTask>(new CTerrainCreateFogMorphVBTask(nullptr)),
        SmartPtr<CDrawManagerTask>(new CTerrainCalcTexturesTask(nullptr)),
        SmartPtr<CDrawManagerTask>(new CCreatePassableTerrainMapTask(nullptr)),
        SmartPtr<CDrawManagerTask>(new CTerrainEnvironmentMapTask(nullptr)),
        SmartPtr<CDrawManagerTask>(new CTerrainUpdateFogMorphTask(nullptr)),
    };
    // One loop covers all five task types, and the trace names the one that fails. A false answer
    // here would keep a task with no terrain in the queue.
    for (const SmartPtr<CDrawManagerTask>& task : tasks) {
        SCOPED_TRACE(task->GetTaskName());
        EXPECT_TRUE(task->PerformTask());
    }
}

TEST_F(TerrainTasksTest, AFailedLockKeepsTheTaskUntilItSucceeds)
{
    SmartPtr<CTerrainGraphic> terrain = SetUp(new CTerrainGraphic());
    ASSERT_NE(terrain->GetPassableMap(), nullptr);
    // The map is had again by its name: holding its lock makes the fill fail.
    SmartPtr<IGFXTexture> held;
    // Attach takes over the reference GetTexture returned instead of adding another one.
    held.Attach(terrain->GetPassableMap()->GetTexture());
    GFXLockedRect locked;
    ASSERT_EQ(held->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr), S_OK);
    CTestLog log;
    SmartPtr<CCreatePassableTerrainMapTask> task(new CCreatePassableTerrainMapTask(terrain.Get()));
    // The texture is still locked here, so adding the task must leave it waiting, neither
    // completed nor dropped.
    drawManager.AddTask(task.Get());
    EXPECT_FALSE(task->IsCompleted());
    EXPECT_EQ(drawManager.GetTasksWaiting(), 1u);
    drawManager.RunTaskPass();
    EXPECT_FALSE(task->IsCompleted());
    // One warning in total is expected, counted over both the add and the failed pass.
    EXPECT_EQ(log.Count("WARNING: TerrainCreatePassableTerrainMapTask"), 1u);
    // With the lock gone, the same task object succeeds on the next pass. Nothing queues it again.
    held->UnlockRect(0);
    drawManager.RunTaskPass();
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(drawManager.GetTasksWaiting(), 0u);
}

TEST_F(TerrainTasksTest, AReleasedTerrainLivesUntilItsQueuedTasksRan)
{
    drawManager.SetGraphicsThreadEnabled(true);
    bool destroyed = false;
    CTerrainGraphic* terrain = nullptr;
    {
        SmartPtr<CTerrainGraphic> held = SetUp(new CWatchedTerrainGraphic(&destroyed));
        terrain = held.Get();
        EXPECT_GT(drawManager.GetTasksWaiting(), 0u);
        // The set-up has only queued the texture work, so no texture set exists before the pass.
        EXPECT_EQ(held->GetTextureSet(), nullptr);
    }
    // Only the queued tasks hold it now.
    EXPECT_FALSE(destroyed);
    // The raw pointer may be read only because the queued tasks still own the object. After the
    // pass below it must not be touched.
    EXPECT_GT(terrain->GetRefCount(), 0);
    drawManager.RunTaskPass();
    EXPECT_EQ(drawManager.GetTasksWaiting(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST_F(TerrainTasksTest, AWalkQueuedByTheWorldsClearSparesTheNextMapsSectors)
{
    // The clear asks for the walk while another thread draws; the next
    // map's sector is set up and registered before that thread's task pass.
    mapper.GetVisibilityGrid()->SetRevealAll(true);
    drawManager.SetGraphicsThreadEnabled(true);
    // Both walks that take in the whole registry must spare nodes registered after the request.
    const CSceneNodeRegistryTask::EWalk walks[] = {CSceneNodeRegistryTask::WALK_COLLECT_ALL,
                                                   CSceneNodeRegistryTask::WALK_RELEASE_ALL};
    for (CSceneNodeRegistryTask::EWalk walk : walks) {
        SCOPED_TRACE(int(walk));
        // Declared before the handles of this round, so the counters outlive the pointers to them
        // that the nodes keep.
        int oldReleased = 0;
        int newReleased = 0;
        {
            // The inner scope ends right after registration, which leaves the registry as the old
            // node's holder.
            SmartPtr<CTerrainGraphic> old(new CReleaseCountingTerrainGraphic(&oldReleased));
            RegisterSceneNode(old.Get());
        }
        // A short-lived thread records itself as the graphics thread, so the request below comes
        // from a different thread and is queued instead of walking at once. The call after the
        // request makes this thread the graphics thread again.
        std::thread([]() { RecordGraphicsThread(); }).join();
        CSceneNodeRegistryTask::Request(walk);
        RecordGraphicsThread();
        SmartPtr<CTerrainGraphic> sector = SetUp(new CReleaseCountingTerrainGraphic(&newReleased));
        RegisterSceneNode(sector.Get());
        // At least the walk and one task of the new sector must be waiting together, or the pass
        // would not test their order.
        ASSERT_GT(drawManager.GetTasksWaiting(), 1u);

        drawManager.RunTaskPass();
        // The walk reaches the old node exactly once and leaves the new sector registered with its
        // resources.
        EXPECT_EQ(oldReleased, 1);
        EXPECT_EQ(newReleased, 0);
        EXPECT_EQ(GetRegisteredSceneNodeCount(), 1u);
        // Its fog-morph refill found the map data it needs and is done.
        EXPECT_EQ(drawManager.GetTasksWaiting(), 0u);
        // Empties the registry, so the second walk starts without this round's sector.
        ReleaseSceneNodeRegistry();
    }
}

TEST_F(TerrainTasksTest, AFogMorphRefillOfAReleasedSectorIsDone)
{
    SmartPtr<CTerrainGraphic> terrain = SetUp(new CTerrainGraphic());
    // Makes sure the set-up built the buffer, so the rest tests a released sector and not one that
    // never had it.
    ASSERT_NE(terrain->GetFogMorphVertexBuffer(), nullptr);
    terrain->ReleaseResources();
    // Its map data never comes back: retried, the task would wait for ever.
    SmartPtr<CTerrainUpdateFogMorphTask> task(new CTerrainUpdateFogMorphTask(terrain.Get()));
    EXPECT_TRUE(task->PerformTask());
}
