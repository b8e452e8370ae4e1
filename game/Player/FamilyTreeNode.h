#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <vector>

class CDynastyMember;
class CFamilyTreeNode;
class CSceneNode;
class CWorld;
class MWin;

// The window a node's quad shows (the dynasty page's crest window): the
// member's name and crest and the spouse's crest. The screens make it
// through the maker they install (SetFamilyTreeCrestMaker); without one a
// node has no crest window and no quad.
class IFamilyTreeCrest
{
public:
    virtual ~IFamilyTreeCrest() = default;
    // The window the quad shows; borrowed.
    virtual MWin* GetCrestWindow() = 0;
    virtual void SetCrestMember(CDynastyMember* member) = 0;
    virtual void SetCrestSpouse(CDynastyMember* spouse) = 0;
    virtual void RefreshCrestPortraits() = 0;
    // 0 neither crest selected, 1 the member's, 2 the spouse's.
    virtual void ShowCrestSelection(int32_t side) = 0;
};
// Owned by the node that asked; null when none can be made.
using FamilyTreeCrestMaker = IFamilyTreeCrest* (*)(CFamilyTreeNode& node);
// Null takes the maker away (nodes made later have no crest window).
void SetFamilyTreeCrestMaker(FamilyTreeCrestMaker maker);
FamilyTreeCrestMaker GetFamilyTreeCrestMaker();

// One node of a dynasty's family tree as the kingdom window shows it: a
// member and its spouse side by side, joined to the parent's node by a
// connector line. The node keeps the member, the spouse, its two scene
// nodes (the node graphic and the 3D quad of its crest window) and the
// extents the layout computed last.
//
// Nodes live in one list (below) and are found again by the member's dynasty
// id, so a tree opened a second time reuses the nodes it made the first
// time. The list is emptied with the world: dynasty ids start again at 0 in
// the next game, and a node must not show a member of a game that is gone.
//
// Layout: a node is WIDTH wide; children sit side by side at least
// WIDTH + 2 apart (centre to centre), wider where their own subtrees need
// it; generation d lies at -20 × d.
//
// Threads: the game thread only; the list has no lock.
class CFamilyTreeNode : public CCoreRefCount
{
public:
    static constexpr float WIDTH = 10.0f;
    static constexpr float CHILD_GAP = 2.0f;
    static constexpr float GENERATION_STEP = -20.0f;
    // Radians: the node graphic and the window quad face opposite ways.
    static constexpr float NODE_TURN = 1.54f;
    static constexpr float WINDOW_TURN = -1.54f;
    static constexpr float WINDOW_SIZE = 10.0f;

    // Takes a reference on the member (not null: the list never makes a
    // node without one).
    explicit CFamilyTreeNode(CDynastyMember* member);
    ~CFamilyTreeNode() override;
    CFamilyTreeNode(const CFamilyTreeNode&) = delete;
    CFamilyTreeNode& operator=(const CFamilyTreeNode&) = delete;

    CDynastyMember* GetMember() const { return m_Member; }
    CDynastyMember* GetSpouse() const { return m_Spouse; }
    // A reference on the new spouse; null takes the spouse away.
    void SetSpouse(CDynastyMember* spouse);
    // Borrowed: the node keeps its own reference on each.
    CSceneNode* GetGraphic() const { return m_Graphic; }
    CSceneNode* GetWindowGraphic() const { return m_WindowGraphic; }
    // Each takes the caller's reference; the old node goes back to the sink.
    void SetGraphic(CSceneNode* graphic);
    void SetWindowGraphic(CSceneNode* graphic);

    // Makes the node graphic (named after the member, the member's
    // medallion its picture) and the crest window's quad ("<member>
    // MWin3DNode") through the scene sink, turned and hung under parent
    // (the scene's root for null). A sink that makes no node leaves the
    // node without graphics, which the layout skips.
    void CreateGraphics(const CWorld& world, CSceneNode* parent);
    // Hangs the graphics under parent again when the last scene let them go.
    void AddToScene(CSceneNode* parent);
    void RefreshWindowTexture();

    // Selection of one half of the node; selecting one clears the other.
    void SelectMemberSide(int32_t selected);
    void SelectSpouseSide(intptr_t selected);
    int32_t IsMemberSideSelected() const { return m_MemberSelected; }
    intptr_t GetSpouseSideSelected() const { return m_SpouseSelected; }
    // The crest window's side of the node: SetSpouse passes the spouse on
    // and the two selections show on its crests. Null without one.
    IFamilyTreeCrest* GetCrest() const { return m_Crest; }
    // The member's and the spouse's medallions shown again.
    void RefreshCrestPortraits();
    // The crest window drawn into its quad again (nothing without one).
    void UpdateCrestWindow();

    // The half width of this node's subtree, children found through the
    // world and their nodes through the list. With exactly one child the
    // answer is the wider of the child's and the node's own half width,
    // while the stored half extent stays the node's own.
    float ComputeExtent(const CWorld& world);
    // Places this node at (x, 0, y) and its children one generation below,
    // spread by the gaps of the last ComputeExtent. Nothing without a node
    // graphic.
    void Layout(int32_t depth, float x, float y);
    // The start of the connector: the parent's point.
    void SetParentLinkPoint(float x, float y, float z);

    float GetHalfExtent() const { return m_HalfExtent; }
    float GetWidestChild() const { return m_WidestChild; }
    float GetWidestGap() const { return m_WidestGap; }
    // Entry i: centre distance from child i-1 to child i (entry 0 unused).
    const std::vector<float>& GetGaps() const { return m_Gaps; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }

private:
    void ShowSelectionOnCrest();
    // visited holds the member ids on the way down: a damaged child list
    // that loops back is cut where it meets an id again.
    float ComputeExtent(const CWorld& world, std::vector<int32_t>& visited);
    void Layout(int32_t depth, float x, float y, std::vector<int32_t>& visited);

    CDynastyMember* m_Member = nullptr;          // one reference
    CDynastyMember* m_Spouse = nullptr;          // one reference
    CSceneNode* m_Graphic = nullptr;             // one reference, given back through the sink
    CSceneNode* m_WindowGraphic = nullptr;       // one reference, given back through the sink
    IFamilyTreeCrest* m_Crest = nullptr;         // owned; made with the graphics
    intptr_t m_SpouseSelected = 0;
    float m_HalfExtent = 0.0f;
    float m_WidestChild = 0.0f;
    float m_WidestGap = 0.0f;
    std::vector<float> m_Gaps;
    int32_t m_MemberSelected = 0;
    float m_Width = WIDTH;
    float m_Height = WIDTH;
};

// ---- The list of family-tree nodes (FamilyTreeNodeList.cpp); every lookup
// gives a reference for the caller ----
// Null for a null member. The node already made for this very member (its
// spouse unchanged), or a new one listed with the spouse.
CFamilyTreeNode* CreateFamilyTreeNode(CDynastyMember* member, CDynastyMember* spouse);
// The first node whose member has the dynasty id.
CFamilyTreeNode* FindFamilyTreeNode(int32_t memberId);
// The first node whose member, or else whose spouse, has the dynasty id.
CFamilyTreeNode* FindFamilyTreeNodeForMemberOrSpouse(int32_t memberId);
// The first node whose graphic has the name, letter case ignored.
CFamilyTreeNode* FindFamilyTreeNodeByGraphicName(const char* name);
// Every node's crest window renders its texture again.
void RefreshFamilyTreeNodeTextures();
// Every node's crest window brings its draw nodes up to date and renders
// into its quad again (the dynasty page, after its own node tree).
void UpdateAllFamilyTreeNodeWindows();
int32_t GetFamilyTreeNodeCount();
// Lets go of every node; the world's clear calls it.
void ClearFamilyTreeNodes();
