/*
 * Checks the registry that keeps a reference to the objects made by the Create functions.
 * ReleaseUnusedDXSASObjects drops those that nothing else refers to, while ReleaseAllDXSASObjects
 * empties the registry and logs the ones still held elsewhere. The objects are handled as raw
 * pointers here, so a test has to give back its own references by hand, and the moment it does so
 * decides what is freed or reported.
 */
#include "engine/DXSasEngine/DXSASManager.h"

#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASParamInfo.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASScriptCommand.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

namespace
{
class DXSASManagerTest : public ::testing::Test
{
protected:
    // The registry outlives a single test, so it is emptied on both sides of one; counts and leak
    // lines could otherwise include another test's objects.
    void SetUp() override { ReleaseAllDXSASObjects(); }
    void TearDown() override { ReleaseAllDXSASObjects(); }
};
} // namespace

TEST_F(DXSASManagerTest, CollectionDropsWhatOnlyTheRegistryHolds)
{
    CDXSASEffect* effect = CreateDXSASEffect(nullptr);
    ASSERT_NE(effect, nullptr);
    // One reference for the caller and one for the registry.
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

TEST_F(DXSASManagerTest, ScriptCommandsGoWithTheirScriptAndLeakWithTheirType)
{
    // A script and its commands: one pass frees both, since commands are
    // walked after scripts.
    CDXSASScript* script = CreateDXSASScript();
    CDXSASScriptCommand* command = CreateDXSASScriptCommand(DXSAS_COMMAND_DRAW, nullptr, "Draw", 0);
    ASSERT_NE(command, nullptr);
    script->SetCommands({SmartPtr<CDXSASScriptCommand>(command)});
    // The script holds its own reference by now, so the command lives on until the script goes.
    command->Release();
    script->Release();
    ReleaseUnusedDXSASObjects();
    EXPECT_EQ(GetDXSASObjectCount(EDXSASRegistry::Scripts), 0u);
    EXPECT_EQ(GetDXSASObjectCount(EDXSASRegistry::ScriptCommands), 0u);

    CDXSASScriptCommand* held = CreateDXSASScriptCommand(DXSAS_COMMAND_PASS, nullptr, "Pass", 0);
    CTestLog log;
    ReleaseAllDXSASObjects();
    // The 10 is the value of DXSAS_COMMAND_PASS, so this line changes if the command types are
    // renumbered.
    EXPECT_EQ(log.Count("CDXSASManager ERROR: DXSAS Script Command (Type 10) leaked. 1 Refs"), 1u);
    EXPECT_EQ(held->Release(), 0);
}
