/*
 * Checks that queuing the shell's restore task runs it at once and rebuilds the world's map
 * graphics when a world exists. The fixture supplies a global resource cache and a draw manager,
 * which each test starts before queuing. The draw manager's counters show that the task was
 * performed and has left the queue, and a recording scene sink shows the rebuild.
 */
#include "game/Shell/OrvaneShellRestoreResourcesTask.h"

#include "engine/ResourceManager.h"
#include "game/World/World.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/engine/RecordingSceneSink.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Writes down the levels the world's map graphics are rebuilt at.
class CRestoreRebuildSink : public CRecordingSceneSink
{
public:
    // The sink registers itself for its own lifetime, so no rebuild call can reach it once it is
    // destroyed.
    CRestoreRebuildSink() { SetSceneSink(this); }
    ~CRestoreRebuildSink() override { SetSceneSink(nullptr); }
    void RebuildMapGraphics(int32_t level) override { m_Levels.push_back(level); }

    std::vector<int32_t> m_Levels;
};

class OrvaneShellRestoreResourcesTaskTest : public NullDrawManagerTest
{
protected:
    OrvaneShellRestoreResourcesTaskTest() { CResourceManager::CreateGlobal(); }
    ~OrvaneShellRestoreResourcesTaskTest() override
    {
        // The draw manager is shut down while the resource cache still exists; the cache goes
        // after it.
        drawManager.Uninitialize();
        CResourceManager::ReleaseGlobal();
    }
};

TEST_F(OrvaneShellRestoreResourcesTaskTest, TheRestoreCompletesInItsOneAttemptEvenWithoutTheShell)
{
    const platform::SRect rect{0, 0, 640, 480};
    ASSERT_TRUE(SUCCEEDED(Start()));
    const uint32_t performed = drawManager.GetTasksPerformed();
    EXPECT_EQ(QueueShellRestoreResourcesTask(rect, true), 1);
    // Performed at once on this thread, and not left queued.
    EXPECT_EQ(drawManager.GetTasksPerformed(), performed + 1);
    EXPECT_EQ(drawManager.GetTasksWaiting(), 0u);
    EXPECT_EQ(drawManager.GetTaskCount(), 0u);
}

TEST_F(OrvaneShellRestoreResourcesTaskTest, TheWorldsMapGraphicsAreRebuiltWhenThereIsAWorld)
{
    const platform::SRect rect{0, 0, 640, 480};
    ASSERT_TRUE(SUCCEEDED(Start()));
    CRestoreRebuildSink sink;
    EXPECT_EQ(QueueShellRestoreResourcesTask(rect, false), 1);
    // Without a world the task still answers 1 but rebuilds nothing.
    EXPECT_TRUE(sink.m_Levels.empty());
    CreateWorldObject();
    EXPECT_EQ(QueueShellRestoreResourcesTask(rect, false), 1);
    DestroyWorldObject();
    // Two tasks ran and one level was recorded, so the single rebuild at level 1 comes from the
    // second, queued while the world existed.
    EXPECT_EQ(sink.m_Levels, std::vector<int32_t>{1});
}
} // namespace
