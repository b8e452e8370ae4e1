#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCustomListBox;
class CDrawManagerNode;
class CDynastyCrestNodeWnd;
class CDynastyMember;
class CDynastyStatsEntryWnd;
class CFamilyTreeNode;
class CGameSceneSink;
class CMedallionBox;
class CPlayer;
class CSceneViewWindow;
class CUnitSceneViewWindow;
class CWorld;

// The kingdom window's dynasty page (context 5): the family tree of a
// player's sovereign as a table of crest nodes in a 3D view, and beside it
// the selected member: name, crest, relatives, place in the succession and
// birth date, the member's unit (animated) or a picture, and six stats of
// its unit. The kingdom window hands it the player of every payload; no tab
// of the kingdom window holds context 5, so the page is made, initialised
// and loaded with the window but shown only when a tab names it.
//
// A view: it reads the dynasty and the units and changes nothing. The tree
// is rebuilt at every Refresh; the family-tree nodes stay in their global
// list (FamilyTreeNode.h) and are reused by member.
//
// Made once by the kingdom window (no parent; attached to its main sheet
// later); registers as "CFamilyTreeSubWnd". Owns its six stat rows; the
// relations list owns its rows. Holds a reference on the selected member
// and on the root node. Threads: game thread.
class CFamilyTreeSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CFamilyTreeSubWnd";
    static constexpr const char* WINDOW_NAME = "FamilyTreeSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/DynastySubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "FamilyTreeSubWnd";
    static constexpr const char* TREE_CUT_SCENE = "FamilyTree_Table";
    static constexpr const char* UNIT_CUT_SCENE = "DynastyCutScene";
    static constexpr const char* TOMB_PICTURE = "Gfx//Medallions//TombSnow_Medallion.png";
    static constexpr const char* FEMALE_ADULT_PICTURE = "Gfx//Medallions//FemaleWarrior.png";
    static constexpr const char* MALE_ADULT_PICTURE = "Gfx//Medallions//NewKing_Medallion.png";
    static constexpr const char* BABY_GIRL_PICTURE = "gfx/medallions/babygirl.png";
    static constexpr const char* BABY_BOY_PICTURE = "gfx/medallions/babyboy.png";
    // User data of the stat rows; the stats list is filtered to 1 to show
    // them and to 2 to hide them.
    static constexpr int32_t STATS_SHOWN = 1;
    static constexpr int32_t STATS_HIDDEN = 2;
    static constexpr int32_t STAT_COUNT = 6;
    // Camera of the tree view.
    static constexpr float CAMERA_MIN_DISTANCE = 30.0f;
    static constexpr float CAMERA_MAX_DISTANCE = 1000.0f;
    static constexpr float CAMERA_START_DISTANCE = 50.0f;
    static constexpr float CAMERA_START_X = 10.5f;
    static constexpr float CAMERA_START_Y = -14.7f;

    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,          // "Dynasty_Title"
        CONTROL_DONE = 1,           // "Dynasty_SubWnd_Done_Button"
        CONTROL_TREE_VIEW = 2,      // "Dynasty_Tree_Back"
        CONTROL_TINT_BACK = 3,      // "Dynasty_Info_Card_Tint_Back"
        CONTROL_UNIT_VIEW = 4,      // "Dynasty_Unit_Window"
        CONTROL_CREST = 5,          // "Dynasty_Stats_Crest_Image"
        CONTROL_NAME = 6,           // "Dynasty_Unit_Name_Title"
        CONTROL_QUOTE = 7,          // "Dynasty_Unit_Qoute_Name"
        CONTROL_PICTURE = 8,        // "Dynasty_Unit_Window_Picture"
        CONTROL_RELATIONS_LIST = 9, // "Dynasty_Unit_Info_List_Back"
        CONTROL_STATS_LIST = 10,    // "Dynasty_Stats_Gridlist"
        CONTROL_COUNT = 11
    };

    // The stats the six rows show, in their order.
    static const char* const STAT_NAMES[STAT_COUNT];

    // Names the page, sets the layout, the player index -1; attached to
    // the parent when one is given.
    explicit CFamilyTreeSubWnd(MWin* parent);
    ~CFamilyTreeSubWnd() override;

    void Initialize() override;
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    void Hide(bool flag = false) override;
    void LoadResources() override;
    int PollResources() override;
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Files the control names, creates the controls, sets the Done
    // caption, sets up the tree view (cut-scene and camera), keeps the unit
    // view and the two lists, makes the stat rows.
    void SetupControls();
    // The player whose dynasty the next rebuild shows; -1, or an index
    // naming no player, shows the local player's.
    void SetPlayerIndex(int32_t index) { m_PlayerIndex = index; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }

    // Rebuilds the tree of the player's dynasty in the tree view (nothing
    // without a world, a player or a dynasty) and shows the selected
    // member (the root's member when none was selected).
    void BuildTree(int32_t playerIndex);
    // Frames the tree: the camera distance and view pair from the root
    // node's layout width (10 without a root).
    void FrameTree();
    // The member a crest window asks for (asking may be null): the node
    // that showed the selected member, other than the asking crest's, has
    // its selection look cleared; the member becomes selected and shown
    // unless it already was.
    void SelectMember(CDynastyMember* member, CDynastyCrestNodeWnd* asking);
    // The node's member (or spouse with spouseSide) selected, its look
    // marked and the previous node's cleared. Nothing when that side is
    // empty.
    void SelectNode(CFamilyTreeNode* node, bool spouseSide);
    // The selected member's name, crest, relatives, succession text,
    // picture or unit and stats; only the stats hidden without a member or
    // a world.
    void ShowSelectedMember();

    // The first line of the succession text: "SuccessionDead", or the
    // rank's "SuccessionNormal" (rank, suffix, faction), or
    // "SuccessionQueen"/"SuccessionKing" (faction) without a rank.
    std::string FormatSuccessionLine(const CWorld& world, const CDynastyMember& member) const;
    // The string-table key of a rank's ordinal suffix: the last two digits
    // decide, so 11, 12, 13 (and 111, 112, 113) take "FourthSuffix".
    static const char* GetOrdinalSuffixKey(int32_t rank);
    // The animation the unit view plays for a stance kind; -1 for others.
    static int32_t GetStanceAnimation(int32_t stanceKind);
    // The camera distance and view pair of a tree whose root layout width
    // is width.
    static void ComputeFraming(float width, float& distance, float& viewX, float& viewY);

    // Borrowed; null before Initialize or without a selection/root.
    CDynastyMember* GetSelectedMember() const { return m_SelectedMember; }
    CFamilyTreeNode* GetRootNode() const { return m_RootNode; }
    CSceneViewWindow* GetTreeView() const { return m_TreeView; }
    CUnitSceneViewWindow* GetUnitView() const { return m_UnitView; }
    CCustomListBox* GetRelationsList() const { return m_RelationsList; }
    CCustomListBox* GetStatsList() const { return m_StatsList; }
    CDynastyStatsEntryWnd* GetStatRow(int32_t index) const;
    // The player the last rebuild showed, -1 when none.
    int32_t GetShownPlayerIndex() const { return m_ShownPlayerIndex; }

private:
    void SetupTreeView();
    void CreateStatRows();
    void FillRelationsList(const CWorld& world, const CDynastyMember& member);
    void ShowPictureOrUnit(const CWorld& world, const CDynastyMember& member);
    void ShowPicture(const char* picture);
    void SetStatsShown(bool shown);
    void SetSelectedMember(CDynastyMember* member);
    void SetRootNode(CFamilyTreeNode* node);
    // Passes a left click on the tree view to the crest window under it.
    void PickAt(uintptr_t data);

    CSceneViewWindow* m_TreeView = nullptr;       // control 2, owned by the layout
    CUnitSceneViewWindow* m_UnitView = nullptr;   // control 4
    CCustomListBox* m_RelationsList = nullptr;    // control 9
    CCustomListBox* m_StatsList = nullptr;        // control 10
    std::vector<CDynastyStatsEntryWnd*> m_StatRows;   // owned
    CDynastyMember* m_SelectedMember = nullptr;   // one reference
    CFamilyTreeNode* m_RootNode = nullptr;        // one reference
    int32_t m_PlayerIndex = -1;
    int32_t m_ShownPlayerIndex = -1;
    bool m_ExtraLayoutsQueued = false;
    bool m_ControlsMade = false;
    // Makes the tree's nodes in the tree view's scene while the tree is
    // built and its crest windows redrawn.
    std::unique_ptr<CGameSceneSink> m_TreeSink;
};
