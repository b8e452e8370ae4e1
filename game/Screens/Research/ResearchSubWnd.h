#pragma once

#include "engine/BoundingBox.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/Renderer/GFXMath.h"
#include "game/Player/TechManager.h"
#include "game/Screens/Research/ResearchTreeLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CPlayer;
class CTechData;
class CTreeSceneViewWindow;
class ICamera;

// The kingdom window's research page ("ResearchSubWnd", context 1): the
// technologies of the local player's tree in three categories, the selected
// category's tree drawn left to right in a 3D view (one node window per
// technology, lines from each prerequisite of the same category), the
// category tabs with their medallions, colours and progress, the research
// points per turn, and the details of the selected technology: its name,
// description and image, the technologies of other categories it needs and
// everything it unlocks.
//
// Clicking a node selects its technology; Learn (or a double click on the
// node) makes it the player's research through
// CPlayer::RequestSetCurrentTechResearch, one request per choice, and hides
// the kingdom window. Each choice replaces the research: there is no queue
// of choices. Cancel hides the kingdom window. A technology learned before is
// chosen again only when it is infinite (a double click; Learn stays
// disabled for it).
//
// The camera glides to a newly selected node once more than 119 ms of
// update time have passed, so that a quick run of clicks does not swing it.
//
// Ownership: the tree's nodes and dummy points live in the research tree's
// module lists (cleared by a relayout and by ClearResearchState); the
// selected technology is held with a reference; the player and tech manager
// are borrowed from the running world and forgotten at the world's clear.
//
// Threads: game (GUI) thread.
class CResearchSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CResearchSubWnd";
    static constexpr const char* WINDOW_NAME = "ResearchSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/ResearchWnd.zudedo";
    static constexpr const char* STRING_TABLE = "ResearchSubWnd";
    static constexpr const char* BACKDROP_CUTSCENE = "ResearchTree_Table";
    static constexpr const char* TUTORIAL_PAGE = "UI_FIRSTUNHIDE_RESEARCHWND";
    static constexpr const char* POINTS_ICON = "Gfx\\Icons\\Tech_Icon.png";
    // More than this much update time after a selection moves the camera.
    static constexpr uint32_t CAMERA_DELAY_MS = 119;
    static constexpr float CAMERA_MOVE_SECONDS = 0.3f;
    static constexpr int32_t CATEGORY_COUNT = 3;

    enum EControl : uint32_t
    {
        CONTROL_POINTS_ICON = 0,        // "Tech_SubWnd_Points_Icon"
        CONTROL_LIST_TAB = 1,           // "Tech_SubWnd_Tab_1"
        CONTROL_CONTEXT_TITLE = 2,      // "Tech_SubWnd_Context_Title"
        CONTROL_CONTEXT_TEXT = 3,       // "Tech_SubWnd_Context_Text"
        CONTROL_CATEGORY_TITLE_1 = 4,   // "Tech_SubWnd_Catagory_Title_1" .. _3 (4..6)
        CONTROL_POINTS_TITLE = 7,       // "Tech_SubWnd_Points_Title"
        CONTROL_DONE_BUTTON = 8,        // "Tech_SubWnd_Done_Button" (Cancel)
        CONTROL_LEARN_BUTTON = 9,       // "Tech_SubWnd_Learn_Button"
        CONTROL_HELP_BUTTON = 10,       // "Tech_SubWnd_Help_Button"
        CONTROL_CATEGORY_TITLE_BACK_1 = 11,  // "Tech_SubWnd_Catagory_Title_Back_1" (11, 13, 15)
        CONTROL_CATEGORY_BUTTON_1 = 12,      // "Tech_SubWnd_Catagory_Button_1" (12, 14, 16)
        CONTROL_CATEGORY_TINT_1 = 17,   // "Tech_SubWnd_Catagory_Tint_1" .. _3 (17..19)
        CONTROL_MEDALLION_1 = 20,       // "Tech_Available_Entry_Madallion_1" .. _3 (20..22)
        CONTROL_CONTEXT_IMAGE = 23,     // "Tech_SubWnd_Context_Image"
        CONTROL_DETAILS_LIST = 24,      // "Tech_SubWnd_Details_List"
        CONTROL_CATEGORY_TAB_1 = 25,    // "Tech_SubWnd_Catagory_Tab_1" .. _3 (25..27)
        CONTROL_CATEGORY_STATUS_1 = 28, // "Tech_SubWnd_Catagory_Status_1" .. _3 (28..30)
        CONTROL_TREE_VIEW = 31,         // "Tech_SubWnd_Level_Back"
        CONTROL_TINT_FRAME = 32,        // "Tech_SubWnd_Tint_Frame"
        CONTROL_TAB_LINE_1 = 33,        // "Tech_Tab_Tint_Line_1" .. _3 (33..35)
        CONTROL_COUNT = 36
    };

    static const char* const* GetControlNames();

    // Hidden, named "ResearchSubWnd", registered as "CResearchSubWnd".
    explicit CResearchSubWnd(MWin* parent);
    ~CResearchSubWnd() override;

    // Once: SetupControls, the base's initialisation, Refresh, RebuildTree.
    void Initialize() override;
    // Initialised once the layout is in, then the base's answer.
    int PollResources() override;
    // The base's, the category status, the tree (laid out again only when
    // the tree's count changed), the category, the current research
    // selected, Cancel by whether there is a current research, the tutorial
    // page.
    void Show() override;
    void Hide(bool notifyParent = false) override;
    // Player and tech manager found on the first call with a world (the
    // category headers then), costs recomputed, the category shown again,
    // the category status and the research points line.
    void Refresh() override;
    // ClearResearchState, then the base's.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // Re-renders every node window into its texture when the tab is to be
    // redrawn, then the base's.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;

    // Control names filed, controls made, labels, tooltips, sliders, the
    // tree view and its camera (one world unit a pixel on the ground plane),
    // the backdrop cut-scene when defined.
    void SetupControls();
    void SetCategoryHeaders();
    void RefreshCategoryStatus();
    // Shows the category held as the selected one: its tab, frame and
    // lines, its nodes (the others hidden), its research or first unknown
    // technology selected, the camera's bounds its box; the camera jumps to
    // the first column.
    void SelectCategory();
    // The category (0..2; others warn and change nothing) becomes the
    // selected one and is shown, as a category button does but silent.
    void SelectCategoryIndex(int32_t category);
    // Selects a technology: the path highlight moves, Learn and Cancel
    // follow the rules, the details are filled, the camera is sent once the
    // delay has passed. Nothing for null or without a details list.
    void SelectTech(CTechData* tech);
    // The technology of that internal name (any letter case) of the
    // player's tree selected; 0 (and a "WARNING: " line) when it is not
    // there.
    int SelectTechByName(const char* techName);
    // Makes the selected technology the player's research (one request);
    // refused for one learned before that is not infinite. With closeAfter
    // the kingdom window hides.
    void LearnSelectedTech(bool closeAfter);
    // Buttons by control index (low 16 bits); 11, 13, 15 act as 12, 14, 16.
    void OnButton(uint32_t code);
    // The technologies of other categories the technology needs
    // ("TechsRequired") and everything it unlocks ("Unlocks"), each section
    // with its header and a closing row.
    void FillDetailsList(CCustomListBox* list, CTechData* tech);
    // Lays the tree out and binds nodes, lines and camera boxes to the
    // view; nothing when the tree's count is unchanged since the last time.
    void RebuildTree();
    // Lets go of everything the tab built; the next Initialize or Refresh
    // finds the player again.
    void ClearResearchState();

    // The kingdom window's hook when the page is left (0) or closed with a
    // commit (non-zero): leaving keeps the research as it is (a choice is
    // made by Learn or a double click only); non-zero learns the selected
    // technology and hides the kingdom window.
    void CommitResearchChoice(int32_t hideKingdom);

    // 1 and the centre of the technology's node (internal name, any letter
    // case) projected to the screen, in screen pixels, when the node is of
    // the shown category and its centre lies inside the tree view; else 0
    // (x and y unchanged).
    int GetTechNodeScreenPoint(const char* techName, int32_t& x, int32_t& y) const;

    int32_t GetSelectedCategory() const { return m_SelectedCategory; }
    // Borrowed; null for none.
    CTechData* GetSelectedTech() const { return m_SelectedTech; }
    // Null without the control (or once it is gone).
    CTreeSceneViewWindow* GetTreeView() const;
    CCustomListBox* GetDetailsList() const;
    bool IsCameraPending() const { return m_CameraPending; }
    uint32_t GetCameraDelay() const { return m_CameraDelay; }
    const GFXVector3& GetCameraTarget() const { return m_CameraTarget; }
    // Per category, as the last layout made them.
    const std::vector<CBoundingBox>& GetCameraBounds() const { return m_CameraBounds; }
    const CResearchTreeLayout& GetTreeLayout() const { return m_Layout; }
    size_t GetLaidOutCount() const { return m_Layout.GetLaidOutCount(); }

    // The camera distance at which one ground unit is one pixel of the
    // view; 0 without a view or camera.
    float GetTreeCameraDistance() const;

private:
    void FindPlayer();
    std::string PointsLabel() const;
    void UpdateCameraGlide(uint32_t elapsedMs);
    void SetPathHighlighted(CTechData* tech, bool highlighted);
    void UpdateLearnButtons();
    void OnDetailsRowClicked();
    // The tree (ResearchSubWndTree.cpp).
    void SetupTreeView();
    void SetupTreeCamera();
    ICamera* TreeCamera() const;
    bool HasNode(const CTechData* tech) const;
    GFXVector3 NodePosition(const CTechData* tech) const;
    // With a reference for the caller; null for an empty category.
    CTechData* DefaultCategoryTech(int32_t category) const;
    void ApplyCameraBounds(int32_t category);
    void SetCategoryNodesHidden(int32_t category, bool hidden);
    void AttachNodes();
    void RefreshNodeTextures(int32_t category);
    void ClearTreeNodes();
    void JumpCameraToFirstColumn();
    void GlideCameraTo(float x, float z);
    void PassClickToNode(uint32_t message, uintptr_t param, uintptr_t data);

    uint32_t m_CameraDelay = 0;
    bool m_CameraPending = false;
    GFXVector3 m_CameraTarget{0.0f, 0.0f, 0.0f};
    int32_t m_SelectedCategory = 0;
    CTechData* m_SelectedTech = nullptr;          // reference held
    std::vector<CTechManager::TierMap> m_LevelMaps;
    std::vector<CBoundingBox> m_CameraBounds;
    CPlayer* m_Player = nullptr;                  // borrowed
    CTechManager* m_TechManager = nullptr;        // borrowed
    CResearchTreeLayout m_Layout;
    bool m_ControlsSetUp = false;
};
