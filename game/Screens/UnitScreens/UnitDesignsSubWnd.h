#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CPlayer;
class CUnit;
class CUnitSceneViewWindow;
class CUnitType;

// The kingdom window's unit designs page ("UnitDesignsSubWnd", context 0):
// the unit types the local player may train from designs (the faction's
// designable types and every design saved with the unit design page), and
// for the selected one a 3D preview, its medallion, its stats with wages,
// its training cost, its equipment and its perks.
//
// Its buttons start a new design on a random body, start one from the
// selected type (Upgrade), retire a player's design (deleting its design
// file) or hide and unhide a built-in type, show or leave out the hidden
// types, and close the kingdom window. Hiding is the player's saved list
// of marked designs (CPlayer::AddUnitDesign and its partners).
//
// A design shared by another player in a networked game reaches the
// registry on the game thread; MarkDesignsListForRefresh only raises a
// flag, and the page refills its list at its next periodic update.
//
// Layout "screens/UnitListSubWnd.zudedo", texts from table
// "UnitDesignsSubWnd". The rows' layouts are loaded with the page.
//
// Ownership: the lists own their rows; the selected type and the preview
// unit are held with a reference each; the player is looked up at each
// use (the world's local player).
//
// Threads: game thread.
class CUnitDesignsSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CUnitDesignsSubWnd";
    static constexpr const char* WINDOW_NAME = "UnitDesignsSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitListSubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "UnitDesignsSubWnd";
    static constexpr const char* PREVIEW_UNIT_NAME = "CUnitDesignsSubWndSelectedUnit";
    static constexpr const char* WAGE_ICON = "Gfx\\Icons\\Res_Icon_Gold.png";
    static constexpr const char* TRAINING_TIME_ICON = "Gfx\\Icons\\HourGlass_Icon.png";

    // The layout's names: control 1 is named as a New button and carries
    // Retire / Hide / Unhide, control 2 is named as a Retire button and
    // carries New.
    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,            // "Unit_Designs_Screen_Title"
        CONTROL_RETIRE_BUTTON = 1,    // "Unit_Designs_New_Button": Retire / Hide / Unhide
        CONTROL_NEW_BUTTON = 2,       // "Unit_Designs_Retire_Button": New
        CONTROL_UPGRADE_BUTTON = 3,   // "Unit_Designs_Upgrade_Button"
        CONTROL_DONE_BUTTON = 4,      // "Unit_Designs_Done_Button"
        CONTROL_PREVIEW = 5,          // "Unit_Designs_Preview", a unit scene view
        CONTROL_EQUIPMENT_LIST = 6,   // "Unit_Designs_Stats_Text_Back2"
        CONTROL_PERK_LIST = 7,        // "Unit_Designs_Stats_Text_Back3"
        CONTROL_MEDALLION = 8,        // "Unit_Designs_Unit_Medallion_Image"
        CONTROL_STATS_GRID = 9,       // "Unit_Designs_Stats_Gridlist"
        CONTROL_COST_GRID = 10,       // "Unit_Designs_Cost_Gridlist"
        CONTROL_COST_TITLE = 11,      // "Unit_Designs_Cost_Title"
        CONTROL_DESIGNS_LIST = 12,    // "Unit_Designs_List_Back"
        CONTROL_CHECK_BOX_TITLE = 13, // "Options_CheckBox_Entry_Title"
        CONTROL_SHOW_HIDDEN = 14,     // "Options_CheckBox_Entry_Checkbox"
        CONTROL_COUNT = 15
    };

    static const char* const* GetControlNames();

    // Hidden, named "UnitDesignsSubWnd", registered as "CUnitDesignsSubWnd".
    explicit CUnitDesignsSubWnd(MWin* parent);
    ~CUnitDesignsSubWnd() override;

    // Once: controls, texts and owners, then the base; registers for the
    // periodic update.
    void Initialize() override;
    // The preview's unit and scene go, the equipment, perk, stats and cost
    // lists are emptied; then the base.
    void Hide(bool notifyParent = false) override;
    // Once: the row layouts queued, then the base.
    void LoadResources() override;
    // 0 until the row layouts are in; initialised once the layout is in;
    // then the base's answer.
    int PollResources() override;
    // Any payload initialises the page; nothing else.
    void SetMessageData(CMessageData* data) override;
    // The refresh flag cleared, FillDesignsList, the preview's post effects.
    void Refresh() override;
    void OnFirstShow() override;
    // The preview's scene, the designs list, the selected type and the
    // preview unit go; then the base.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The designs list refilled for the world's local player (empty without
    // one): every registry type the player may use as a design, neither
    // unique-but-buildable nor limited, and not hidden unless hidden types
    // are shown. The selected type stays selected when listed; else the
    // first row is. The selected row is scrolled into view.
    void FillDesignsList();
    // The selected row's type becomes the selected type: a new preview
    // unit, its stats, equipment, perks and preview, and control 1's
    // caption.
    void OnDesignSelected();
    // Buttons by control index: 1 retire / hide / unhide, 2 New,
    // 3 Upgrade, 4 Done, 14 the show-hidden check box.
    void OnDesignsButton(uint32_t control);
    // The design page opened for the player from the type (null: a random
    // body); this page hides. Nothing without the design page.
    void OpenDesignPage(CPlayer* player, CUnitType* type);

    // Lets go of everything of the game shown (the rows, the selected type,
    // the preview unit and its scene) without hiding: a game's end, before
    // its definitions go. The next refresh fills the page anew.
    void Clear();

    // Selects the listed row of the type (notifying, as a click does) and
    // scrolls it into view; 0 when the type is not listed.
    int SelectDesign(const CUnitType* type);

    // Borrowed; null for none.
    CUnitType* GetSelectedType() const { return m_SelectedType.Get(); }
    CUnit* GetPreviewUnit() const { return m_PreviewUnit.Get(); }
    bool IsShowingHidden() const { return m_ShowHidden != 0; }
    bool IsRefreshPending() const { return m_RefreshPending != 0; }
    void SetRefreshPending() { m_RefreshPending = 1; }
    // Null before the controls are made (or without them in the layout).
    CCustomListBox* GetDesignsList() const;
    CCustomListBox* GetEquipmentList() const;
    CCustomListBox* GetPerkList() const;
    CCustomListBox* GetStatsGrid() const;
    CCustomListBox* GetCostGrid() const;
    CUnitSceneViewWindow* GetPreview() const;
    // The stat types of the stats grid (internal names), found once.
    const std::vector<std::string>& GetStatNames();

private:
    void SetupControls();
    // The three parts of the selected type's panel (UnitDesignsSubWndPanel.cpp).
    void ShowDesignStats();
    void ShowDesignEquipment();
    void ShowDesignPerks();
    void ShowDesignPreview();
    void FillCostGrid();
    void UpdateRetireCaption();
    void MakePreviewUnit();
    void ClearPanel();
    void RetireOrHideSelected();

    int32_t m_RefreshPending = 0;
    int32_t m_ShowHidden = 0;
    SmartPtr<CUnitType> m_SelectedType;
    SmartPtr<CUnit> m_PreviewUnit;
    std::vector<std::string> m_StatNames;
    bool m_StatNamesFound = false;
    bool m_ControlsSetUp = false;
    bool m_RowLayoutsQueued = false;
};

// Sets the refresh flag of the kingdom window's designs page, when it
// exists: a design another player shared has joined the registry. The
// multiplayer client calls it on the game thread.
void MarkDesignsListForRefresh();
