#include "engine/DXSasEngine/DXSASManager.h"

#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASParamInfo.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

namespace
{
class DXSASManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ReleaseAllDXSASObjects(); }
    void TearDown() override { ReleaseAllDXSASObjects(); }
};
} // namespace

TEST_F(DXSASManagerTest, CollectionDropsWhatOnlyTheRegistryHolds)
{
    CDXSASEffect* effect = CreateDXSASEffect(nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetRefCount(), 2);
    ReleaseUnusedDXSASObjects();
    EXPECT_EQ(GetDXSASObjectCount(EDXSASRegistry::Effects), 1u);
    effect->Release();
    ReleaseUnusedDXSASObjects();
    EXPECT_EQ(GetDXSASObjectCount(EDXSASRegistry::Effects), 0u);
}

TEST_F(DXSASManagerTest, ShutdownReportsWhatIsStillHeldElsewhere)
{
    CDXSASEngine* held = CreateDXSASEngine();
    CDXSASParamInfo* released = CreateDXSASParamInfo();
    released->Release();
    CTestLog log;
    ReleaseAllDXSASObjects();
    EXPECT_EQ(log.Count("CDXSASManager ERROR: DXSAS Engine leaked. 1 Refs"), 1u);
    EXPECT_EQ(log.Count("leaked"), 1u);
    EXPECT_EQ(GetDXSASObjectCount(EDXSASRegistry::Engines), 0u);
    EXPECT_EQ(held->Release(), 0);
}
