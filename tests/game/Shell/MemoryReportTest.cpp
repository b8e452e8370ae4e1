#include "game/Shell/MemoryReport.h"

#include "engine/Core/SmartPtr.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNode.h"
#include "engine/SceneNodeRegistry.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

// Ctrl+Shift+M's report without a graphics thread: the unused nodes are
// collected first, then the three headers come in order, each followed by
// its part; a node still held is listed.
TEST(MemoryReport, CollectsThenListsTheObjectsTheSceneNodesAndTheAnimationCore)
{
    // The report makes the global resource cache when there is none; one
    // made here is dropped at the end, or later tests find an empty cache
    // in place of their install's pictures.
    const bool makesCache = CResourceManager::GetGlobal() == nullptr;
    InitializeSceneNodeRegistry();
    SmartPtr<CSceneNode> held(new CSceneNode());
    RegisterSceneNode(held.Get());
    held->SetName("HeldNode");
    RegisterSceneNode(new CSceneNode());
    ASSERT_EQ(GetRegisteredSceneNodeCount(), 2u);

    CTestLog log;
    WriteMemoryReport();
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 1u);
    const std::string text = log.Read();
    const size_t objects = text.find("--- GAME OBJECT MANAGER ---");
    const size_t nodes = text.find("--- SCENE NODE UTIL ---");
    const size_t heldLine = text.find("SceneNode: HeldNode");
    const size_t animation = text.find("--- ANIMATION CORE ---");
    ASSERT_NE(objects, std::string::npos);
    ASSERT_NE(nodes, std::string::npos);
    ASSERT_NE(heldLine, std::string::npos);
    ASSERT_NE(animation, std::string::npos);
    EXPECT_LT(objects, nodes);
    EXPECT_LT(nodes, heldLine);
    EXPECT_LT(heldLine, animation);
    EXPECT_EQ(log.Count("SceneNode: "), 1u);
    ShutdownSceneNodeRegistry();
    if (makesCache) {
        CResourceManager::ReleaseGlobal();
    }
}
