#include "game/Shell/OrvaneShellRestoreResourcesTask.h"

#include "engine/ResourceManager.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

namespace
{
class OrvaneShellRestoreResourcesTaskTest : public NullDrawManagerTest
{
protected:
    OrvaneShellRestoreResourcesTaskTest() { CResourceManager::CreateGlobal(); }
    ~OrvaneShellRestoreResourcesTaskTest() override
    {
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
} // namespace
