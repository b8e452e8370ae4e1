#include "game/Shell/SceneGraphicsCleanups.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Shell/GameTurnFlowServices.h"
#include "game/World/ITurnFlowServices.h"
#include "game/World/IWorldClearListener.h"

#include <gtest/gtest.h>

// The game's answers as the program installs them: the turn's end and the
// world's clear reach the live scene-node registry.
TEST(SceneGraphicsCleanups, TurnEndsAndTheWorldClearEmptyTheRegistry)
{
    ReleaseSceneNodeRegistry();
    InstallGameTurnFlowServices();
    InstallSceneGraphicsCleanups();

    SmartPtr<CSceneNode> held(new CSceneNode());
    RegisterSceneNode(held.Get());
    RegisterSceneNode(new CSceneNode());
    GetTurnFlowServices().RunEndOfTurnCleanups();
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 1u);   // only the held node stays

    NotifyWorldClearListeners(&IWorldClearListener::OnReleaseUnusedGraphics);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 0u);
    EXPECT_EQ(held->GetRefCount(), 1);

    RegisterSceneNode(held.Get());
    NotifyWorldClearListeners(&IWorldClearListener::OnResetPerGameCaches);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 0u);

    // Removed, the clear no longer reaches it.
    RemoveSceneGraphicsCleanups();
    RegisterSceneNode(held.Get());
    NotifyWorldClearListeners(&IWorldClearListener::OnResetPerGameCaches);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 1u);
    RemoveGameTurnFlowServices();
    ReleaseSceneNodeRegistry();
}
