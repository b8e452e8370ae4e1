#include "engine/Renderer/RenderStateManager.h"

#include <gtest/gtest.h>

namespace
{
class CTrackedManager : public CRenderStateManager
{
public:
    explicit CTrackedManager(int* deletions) : m_Deletions(deletions) {}
    ~CTrackedManager() override { ++*m_Deletions; }

private:
    int* m_Deletions;
};
} // namespace

TEST(RenderStateManager, DestroyDeletesOnceAndIsSafeWithoutOne)
{
    DestroyRenderStateManager();   // none: nothing happens
    int deletions = 0;
    SetRenderStateManager(new CTrackedManager(&deletions));
    SetRenderStateManager(new CTrackedManager(&deletions));   // replaces: the first goes
    EXPECT_EQ(deletions, 1);
    DestroyRenderStateManager();
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(GetRenderStateManager(), nullptr);
    DestroyRenderStateManager();
    EXPECT_EQ(deletions, 2);
}
