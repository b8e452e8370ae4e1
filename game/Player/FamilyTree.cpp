/*
 * Walks the head's line, finding or creating a node for each member, then measures and places the
 * tree from the head's node. Both of those passes look children up in the node list, so they must
 * wait until the loop has made the nodes, and the layout needs the gaps that the measuring stores.
 */
#include "game/Player/FamilyTree.h"

#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/FamilyTreeNode.h"
#include "game/World/World.h"

#include <vector>

CFamilyTreeNode* BuildFamilyTree(const CWorld& world, const CDynasty& dynasty, CSceneNode* parent)
{
    std::vector<CDynastyMember*> members;
    dynasty.CollectHeadAndDescendants(world, members);
    CFamilyTreeNode* root = nullptr;
    for (CDynastyMember* member : members) {
        CDynastyMember* spouse = world.GetDynastyMemberByID(member->GetSpouseID());
        CFamilyTreeNode* node = FindFamilyTreeNode(member->GetDynastyID());
        if (node != nullptr) {
            if (node->GetSpouse() == nullptr && spouse != nullptr) {
                node->SetSpouse(spouse);
            }
            node->RefreshCrestPortraits();
            node->AddToScene(parent);
        } else {
            node = CreateFamilyTreeNode(member, spouse);
            if (node != nullptr) {
                node->CreateGraphics(world, parent);
            }
        }
        if (spouse != nullptr) {
            spouse->Release();
        }
        // The head's node keeps its reference for the caller; the others give theirs back.
        if (node != nullptr && member == dynasty.GetHead() && root == nullptr) {
            root = node;
        } else if (node != nullptr) {
            node->Release();
        }
        member->Release();
    }
    if (root != nullptr) {
        root->ComputeExtent(world);
        root->Layout(0, 0.0f, 0.0f);
    }
    return root;
}
