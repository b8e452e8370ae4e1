/*
 * Checks how a cut scene node, filled from a scene, sorts what it finds into lists and in what
 * order a render then draws them. The lists come from FillCutSceneDrawManagerNode, so each test
 * completes its scene before that call; the render results are read back as a trace of draw calls.
 */
#include "game/CutSceneDrawManagerNode.h"

#include "engine/BackgroundNode.h"
#include "engine/Core/SmartPtr.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/game/DrawNodeTestScene.h"

#include <gtest/gtest.h>

using namespace drawnodetest;

TEST(CutSceneDrawManagerNode, SortsBackgroundsByTheirValueAndCharactersTogether)
{
    SDrawNodeScene s;
    s.Add("P", {IID_CHARACTER_GRAPHIC});
    s.Add("M", {IID_MULTI_CHARACTER_GRAPHIC});
    SmartPtr<CBackgroundNode> back(new CBackgroundNode());
    SmartPtr<CBackgroundNode> front(new CBackgroundNode());
    // The other background keeps its default value, so this value alone puts them in different
    // lists.
    front->SetBackgroundValue(1);
    s.scene.AddNode(back.Get());
    s.scene.AddNode(front.Get());
    SmartPtr<CCutSceneDrawManagerNode> node;
    node.Attach(CreateCutSceneNode(nullptr, nullptr));
    FillCutSceneDrawManagerNode(node.Get(), &s.scene, nullptr);
    const CCutSceneDrawManagerNode::SLists& lists = node->GetLists();
    ASSERT_EQ(lists.characters.size(), 2u);
    // A fatal check, because indexing an empty list below would be undefined.
    ASSERT_EQ(lists.backBackgrounds.size(), 1u);
    EXPECT_EQ(lists.backBackgrounds[0], back.Get());
    ASSERT_EQ(lists.frontBackgrounds.size(), 1u);
    EXPECT_EQ(lists.frontBackgrounds[0], front.Get());
    EXPECT_EQ(lists.otherItems.size(), 1u);   // the root
}

TEST(CutSceneDrawManagerNode, RendersOnlyWithADrawManagerAndAlwaysWithItsOutlines)
{
    SDrawNodeScene s;
    SetDrawNodeOptions(SDrawNodeOptions{1, 1});
    s.Add("P", {IID_CHARACTER_GRAPHIC});
    s.Add("O", {});
    s.AddBatch("mb", IID_ORVANE_MODEL_BATCH);
    SmartPtr<CCutSceneDrawManagerNode> node;
    node.Attach(CreateCutSceneNode(nullptr, nullptr));
    FillCutSceneDrawManagerNode(node.Get(), &s.scene, nullptr);
    // The lists are already filled here, so the empty trace shows that the failure comes before
    // any drawing.
    EXPECT_EQ(node->Render(&s.scene), E_FAIL);
    EXPECT_TRUE(s.Take().empty());

    CNullDrawManager drawManager;
    SetDrawManager(&drawManager);
    EXPECT_EQ(node->Render(&s.scene), S_OK);
    // P is drawn in pass 0 and again in pass 3, while O, which has no graphic interface, gets pass
    // 0 only. The batch runs layers 0 to 2 in pass 0, then layer 2 alone in pass 3.
    EXPECT_EQ(s.Take(), (Trace{"O/0", "P/0", "P/3o", "mb L0 p0", "mb L1 p0", "mb L2 p0", "mb L2 p3"}));
    // The effect renderer ends every pass but the scene's after the layers.
    CTracedEffectRenderer effects(&s.trace);
    node->SetRenderMode(RENDER_MODE_RENDER_OUTLINE);
    EXPECT_EQ(node->Render(&s.scene), S_OK);
    // In outline mode O drops out and all three batch layers use pass 3.
    EXPECT_EQ(s.Take(), (Trace{"P/3o", "mb L0 p3", "mb L1 p3", "mb L2 p3"}));
    // The draw manager is a local, so it is unset before it goes out of scope.
    SetDrawManager(nullptr);
}
