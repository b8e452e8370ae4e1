/*
 * Builds family trees from small dynasties and checks the graphics they leave in a recording scene
 * sink. MakeDynasty turns a table of names and parents into linked members, BuildFamilyTree makes
 * the nodes, and PlaceOf reads a graphic's position back from the sink. The nodes outlive the
 * pointer a test holds, because a registry shared by the tests keeps them until
 * ClearFamilyTreeNodes or the world's Clear. Each test therefore has to drop its own pointers and
 * empty that registry before the sink goes.
 */
#include "../World/WorldTestSupport.h"

#include "engine/Core/SmartPtr.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/FamilyTree.h"
#include "game/Player/FamilyTreeNode.h"
#include "tests/engine/RecordingSceneSink.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A member of a test dynasty: its name and its parent's place in the list
// (-1 for the head). A parent of GHOST_PARENT_BASE + p gives member p a
// child id that names nobody.
struct STreeMember
{
    const char* name;
    int32_t parent;
};
// Has to stay above any real place in a list: an entry with parent 1000 + p is read as a ghost
// under member p.
constexpr int32_t FAMILY_TREE_GHOST_BASE = 1000;
constexpr int32_t FAMILY_TREE_NOBODY = 9999;

class FamilyTreeTest : public WorldTest
{
protected:
    void TearDown() override
    {
        ResetTree();
        WorldTest::TearDown();
    }

    // Nodes hold the sink's nodes: they go before the sink does.
    void ResetTree()
    {
        // Also runs between the cases of one test. Names such as Heir and A come back in later
        // cases and PlaceOf takes the first match, so an old graphic left in the sink would be
        // measured instead of the new one.
        ClearFamilyTreeNodes();
        for (CDynastyMember* member : m_Members) {
            member->Release();
        }
        m_Members.clear();
        m_Dynasty = nullptr;
    }

    // The members in order, the first one the head.
    void MakeDynasty(const std::vector<STreeMember>& members)
    {
        m_Dynasty = SmartPtr<CDynasty>(new CDynasty(1));
        for (const STreeMember& entry : members) {
            if (entry.parent >= FAMILY_TREE_GHOST_BASE) {
                // A ghost adds only an id to its parent and is not pushed to m_Members, so later
                // entries count their parents as if it were not in the list.
                m_Members[size_t(entry.parent - FAMILY_TREE_GHOST_BASE)]->AddChildID(FAMILY_TREE_NOBODY);
                continue;
            }
            CDynastyMember* member = m_World->CreateDynastyMember(entry.name, 1);
            if (entry.parent < 0) {
                member->SetHead(1);
            } else {
                // The parent has to stand earlier in the list, since its place is looked up among
                // the members made so far.
                m_Members[size_t(entry.parent)]->AddChildID(member->GetDynastyID());
            }
            m_Members.push_back(member);
            m_Dynasty->AddMember(*m_World, member);
        }
    }

    // The node graphic's place (x, depth y) from its last world matrix.
    std::pair<float, float> PlaceOf(const std::string& name) const
    {
        // The cast holds because the recording sink's root nodes are test nodes, which keep their
        // name and last matrix. Elements 12 and 14 are the x and z of the translation.
        for (CSceneNode* node : m_Scene.m_Sink.GetRootNodes()) {
            auto* recorded = static_cast<CSinkTestNode*>(node);
            if (recorded->m_Name == name) {
                return {recorded->m_Matrix[12], recorded->m_Matrix[14]};
            }
        }
        // Recorded as a failure because the returned origin is also a valid place, the head's own,
        // and could pass a comparison by chance.
        ADD_FAILURE() << "no graphic " << name;
        return {0.0f, 0.0f};
    }

    CScopedRecordingSceneSink m_Scene;
    SmartPtr<CDynasty> m_Dynasty;
    std::vector<CDynastyMember*> m_Members;   // one reference each
};
} // namespace

TEST_F(FamilyTreeTest, ExtentsAndPlacesOfTheTree)
{
    struct SCase
    {
        const char* what;
        std::vector<STreeMember> members;
        // What ComputeExtent returns, against what the root keeps and GetHalfExtent gives
        // afterwards. The two differ when the head has a single child with a wide subtree.
        float returned;
        float stored;
        std::map<std::string, std::pair<float, float>> places;
    };
    // Leaves in a row stand 12 apart, which fits a half extent of 5 on each side and a gap of 2.
    // Three of them lie at -12, 0 and 12 and reach 12 + 5 = 17. Beside a middle child of 17,
    // childless siblings stand at 17 + 2 = 19, and the row reaches 19 + 5 = 24. Each generation
    // lies 20 further down. The ghost case still returns 17, as three children do, but Right moves
    // up to 0, the place after Left.
    const SCase cases[] = {
        {"a head without children", {{"Head", -1}}, 5.0f, 5.0f, {{"Head", {0.0f, 0.0f}}}},
        {"one child with a wide subtree: its extent, the head's own stays",
         {{"Head", -1}, {"Heir", 0}, {"A", 1}, {"B", 1}, {"C", 1}},
         17.0f,
         5.0f,
         {{"Heir", {0.0f, -20.0f}}, {"A", {-12.0f, -40.0f}}, {"B", {0.0f, -40.0f}}, {"C", {12.0f, -40.0f}}}},
        {"only the middle child has children: the outer two take no room",
         {{"Head", -1}, {"Left", 0}, {"Middle", 0}, {"Right", 0}, {"A", 2}, {"B", 2}, {"C", 2}},
         24.0f,
         24.0f,
         {{"Left", {-19.0f, -20.0f}}, {"Middle", {0.0f, -20.0f}}, {"Right", {19.0f, -20.0f}},
          {"A", {-12.0f, -40.0f}}}},
        {"a child without a node takes no place in the row",
         {{"Head", -1}, {"Left", 0}, {"", FAMILY_TREE_GHOST_BASE + 0}, {"Right", 0}},
         17.0f,
         17.0f,
         {{"Left", {-12.0f, -20.0f}}, {"Right", {0.0f, -20.0f}}}},
        {"a child list looping back to the head ends",
         {{"Head", -1}, {"Heir", 0}},
         5.0f,
         5.0f,
         {{"Heir", {0.0f, -20.0f}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeDynasty(c.members);
        // The table can only name earlier members as parents, so the link from the heir back to
        // the head is added by hand.
        if (std::string(c.what).find("looping") != std::string::npos) {
            m_Members[1]->AddChildID(m_Members[0]->GetDynastyID());
        }
        SmartPtr<CFamilyTreeNode> root;
        // Attach takes over the reference that BuildFamilyTree hands out, without adding another.
        root.Attach(BuildFamilyTree(*m_World, *m_Dynasty, nullptr));
        ASSERT_TRUE(root);
        EXPECT_EQ(root->GetMember(), m_Members[0]);
        EXPECT_FLOAT_EQ(root->ComputeExtent(*m_World), c.returned);
        EXPECT_FLOAT_EQ(root->GetHalfExtent(), c.stored);
        for (const auto& [name, place] : c.places) {
            SCOPED_TRACE(name);
            EXPECT_FLOAT_EQ(PlaceOf(name).first, place.first);
            EXPECT_FLOAT_EQ(PlaceOf(name).second, place.second);
            // Every node has a second graphic, named after the first with a suffix, and the two
            // have to move together.
            EXPECT_EQ(PlaceOf(name + " MWin3DNode"), PlaceOf(name));
        }
        // Let go before the reset, so that this pointer does not keep the root alive past the
        // clearing of the registry.
        root = nullptr;
        ResetTree();
    }
}

TEST_F(FamilyTreeTest, ReopenedTreeReusesItsNodesAndAddsOnlyNewMembers)
{
    MakeDynasty({{"Head", -1}, {"Heir", 0}});
    SmartPtr<CFamilyTreeNode> first;
    first.Attach(BuildFamilyTree(*m_World, *m_Dynasty, nullptr));
    ASSERT_TRUE(first);
    EXPECT_EQ(GetFamilyTreeNodeCount(), 2);
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Create FAMILY_TREE").size(), 2u);
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Create WINDOW_3D Head MWin3DNode").size(), 1u);

    // A spouse and a second child arrive before the tree is opened again.
    CDynastyMember* spouse = m_World->CreateDynastyMember("Consort", 1);
    m_Members.push_back(spouse);
    // The consort is linked to the head but not added to the dynasty: a spouse is shown on the
    // partner's node and gets none of its own.
    m_Members[0]->SetSpouse(spouse);
    CDynastyMember* second = m_World->CreateDynastyMember("Second", 1);
    m_Members.push_back(second);
    m_Members[0]->AddChildID(second->GetDynastyID());
    m_Dynasty->AddMember(*m_World, second);
    // Forgets the first opening, so the calls counted below come from the second one alone.
    m_Scene.m_Sink.m_Calls.clear();

    SmartPtr<CFamilyTreeNode> again;
    again.Attach(BuildFamilyTree(*m_World, *m_Dynasty, nullptr));
    EXPECT_EQ(again.Get(), first.Get());
    EXPECT_EQ(again->GetSpouse(), spouse);
    // Head, Heir and Second. The consort would make it four if spouses had nodes.
    EXPECT_EQ(GetFamilyTreeNodeCount(), 3);
    const std::vector<std::string> made = m_Scene.m_Sink.CallsStartingWith("Create FAMILY_TREE");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].rfind("Create FAMILY_TREE Second", 0), 0u);
    // Hung in the scene once each, whatever the number of openings.
    EXPECT_EQ(m_Scene.m_Sink.GetRootNodes().size(), 6u);
    // The heir stood at 0 as an only child. Reused nodes are laid out again, so two leaves now
    // share the row at -6 and 6, 12 apart.
    EXPECT_FLOAT_EQ(PlaceOf("Heir").first, -6.0f);
    EXPECT_FLOAT_EQ(PlaceOf("Second").first, 6.0f);

    SmartPtr<CFamilyTreeNode> bySpouse;
    bySpouse.Attach(FindFamilyTreeNodeForMemberOrSpouse(spouse->GetDynastyID()));
    EXPECT_EQ(bySpouse.Get(), first.Get());
    SmartPtr<CFamilyTreeNode> byName;
    // The member is called Heir: the lookup by graphic name ignores letter case.
    byName.Attach(FindFamilyTreeNodeByGraphicName("HEIR"));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->GetMember(), m_Members[1]);
}

TEST_F(FamilyTreeTest, NodesGoWithTheWorldTheyShow)
{
    MakeDynasty({{"Head", -1}, {"Heir", 0}});
    {
        // The scope ends the test's own hold on the root, so the two nodes counted next are kept
        // by the registry alone.
        SmartPtr<CFamilyTreeNode> root;
        root.Attach(BuildFamilyTree(*m_World, *m_Dynasty, nullptr));
        ASSERT_TRUE(root);
    }
    ASSERT_EQ(GetFamilyTreeNodeCount(), 2);
    ASSERT_EQ(m_Scene.m_Sink.GetLiveNodeCount(), 4);
    m_Dynasty = nullptr;
    for (CDynastyMember* member : m_Members) {
        member->Release();
    }
    m_Members.clear();

    // Clearing the world has to empty the registry as well, and with it the four graphics, two for
    // each node.
    m_World->Clear();
    EXPECT_EQ(GetFamilyTreeNodeCount(), 0);
    EXPECT_EQ(m_Scene.m_Sink.GetLiveNodeCount(), 0);
    // The next game's first member has the same id the old head had.
    SmartPtr<CFamilyTreeNode> stale;
    stale.Attach(FindFamilyTreeNode(0));
    EXPECT_FALSE(stale);
}
