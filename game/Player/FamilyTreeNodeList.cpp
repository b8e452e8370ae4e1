/*
 * Keeps one shared list of family tree nodes and finds nodes in it by member, by id or by graphic
 * name. Creation appends to the list, the finders walk it from the oldest entry and return the
 * first match, and clearing empties it. The list holds one reference on each node, and a node
 * handed out carries another that the caller has to release. No lock guards the list here.
 */
#include "game/Player/FamilyTreeNode.h"

#include "engine/SceneNode.h"
#include "game/Player/DynastyMember.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <vector>

namespace
{
// One reference each, in the order made.
std::vector<CFamilyTreeNode*>& FamilyTreeNodes()
{
    static std::vector<CFamilyTreeNode*> nodes;
    return nodes;
}

CFamilyTreeNode* ReferencedTreeNode(CFamilyTreeNode* node)
{
    node->AddRef();
    return node;
}
} // namespace

// A member that already has a node gets that node back, and the spouse is then not applied: it
// counts only for a node made here. Null means that no member was given or the allocation failed.
CFamilyTreeNode* CreateFamilyTreeNode(CDynastyMember* member, CDynastyMember* spouse)
{
    if (member == nullptr) {
        return nullptr;
    }
    for (CFamilyTreeNode* node : FamilyTreeNodes()) {
        if (node->GetMember() == member) {
            return ReferencedTreeNode(node);
        }
    }
    auto* node = new (std::nothrow) CFamilyTreeNode(member);
    if (node == nullptr) {
        return nullptr;
    }
    node->SetSpouse(spouse);
    // This reference belongs to the list; the return adds a second one for the caller.
    node->AddRef();
    FamilyTreeNodes().push_back(node);
    return ReferencedTreeNode(node);
}

CFamilyTreeNode* FindFamilyTreeNode(int32_t memberId)
{
    for (CFamilyTreeNode* node : FamilyTreeNodes()) {
        if (node->GetMember() != nullptr && node->GetMember()->GetDynastyID() == memberId) {
            return ReferencedTreeNode(node);
        }
    }
    return nullptr;
}

// One walk tests both roles, so an earlier node that matches by spouse wins over a later one that
// matches by member.
CFamilyTreeNode* FindFamilyTreeNodeForMemberOrSpouse(int32_t memberId)
{
    for (CFamilyTreeNode* node : FamilyTreeNodes()) {
        const CDynastyMember* member = node->GetMember();
        const CDynastyMember* spouse = node->GetSpouse();
        if ((member != nullptr && member->GetDynastyID() == memberId) ||
            (spouse != nullptr && spouse->GetDynastyID() == memberId)) {
            return ReferencedTreeNode(node);
        }
    }
    return nullptr;
}

CFamilyTreeNode* FindFamilyTreeNodeByGraphicName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (CFamilyTreeNode* node : FamilyTreeNodes()) {
        const CSceneNode* graphic = node->GetGraphic();
        if (graphic != nullptr && platform::EqualsNoCase(graphic->GetName(), name)) {
            return ReferencedTreeNode(node);
        }
    }
    return nullptr;
}

void RefreshFamilyTreeNodeTextures()
{
    for (CFamilyTreeNode* node : FamilyTreeNodes()) {
        node->RefreshWindowTexture();
    }
}

void UpdateAllFamilyTreeNodeWindows()
{
    for (CFamilyTreeNode* node : FamilyTreeNodes()) {
        node->UpdateCrestWindow();
    }
}

int32_t GetFamilyTreeNodeCount()
{
    return int32_t(FamilyTreeNodes().size());
}

// Only the list's references go: a node that someone else still references lives on.
void ClearFamilyTreeNodes()
{
    // Emptied first: a node's release must not find itself still listed.
    std::vector<CFamilyTreeNode*> nodes;
    nodes.swap(FamilyTreeNodes());
    for (CFamilyTreeNode* node : nodes) {
        node->Release();
    }
}
