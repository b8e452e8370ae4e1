#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/FullscreenBackgroundWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class CAbilityBonusOption;
class CCustomListBox;
class CInfoCardStatTitleEntryWnd;
class CMedallionBox;
class CUnit;
class CUnitSceneViewWindow;

// The unit level-up window (popup kind 51): a unit that gained a level at
// which it may learn a perk chooses one. Over the captured game view it
// shows the unit in a small scene, its owner's medallion, the perks it
// holds, the perks on offer and its derived stats. Selecting an offered
// perk previews it: the stat rows show the unit's stats with the perk, in
// green or red against the values at opening. OK (or a double click on an
// offered perk) requests the chosen perk (CUnit::RequestApplyUnitPerk,
// whose handler also spends the pending level-up), plays the level-up
// effect and closes. There is no cancel: a level-up is always taken.
//
// The offer is the unit's kept offer (CUnit::OfferLevelUpPerks), drawn once
// and saved with the unit, so reopening the window or loading a save shows
// the same perks; they are listed by display name, without regard to case.
//
// The preview never stays on the unit: the chosen perk is put into the
// unit's perk list only while the stat rows read the stats, and taken out
// at once, so nothing else (a save made while the window is open, the
// other screens, the turn) ever sees it.
//
// A unit destroyed while the window is open closes the window at its next
// update with a warning.
//
// Made hidden by the shell's window factory and registered as the kind's
// window; layout "screens\LevelUpWnd.zudedo", window name and string table
// "LevelUpWnd"; the rows' layouts are loaded with it.
//
// Ownership: one reference on the unit and on the selected perk while
// filled; the window owns its stat rows (the stats list only borrows them);
// the perk lists own theirs.
//
// Threads: game thread.
class CLevelUpWnd : public COrvaneFullscreenBackgroundWnd
{
public:
    static constexpr const char* CLASS_NAME = "CLevelUpWnd";
    static constexpr const char* WINDOW_NAME = "LevelUpWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\LevelUpWnd.zudedo";
    static constexpr const char* CUT_SCENE = "LevelUpScene";
    static constexpr const char* LEVEL_UP_EFFECT = "PEffect_LevelUp1";
    static constexpr int32_t POPUP_KIND = 51;

    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,                // "Level_Up_Screen_Back"
        CONTROL_TITLE = 1,               // "Level_Up_Title"
        CONTROL_SCENE = 2,               // "Level_Up_SceneView_Window"
        CONTROL_OK = 3,                  // "Level_Up_OK_Button"
        CONTROL_MEDALLION = 4,           // "Level_Up_Medallion"
        CONTROL_UNIT_NAME = 5,           // "Level_Up_Stats_Title"
        CONTROL_LEVEL = 6,               // "Level_Up_Level_Title"
        CONTROL_CONTEXT_TITLE = 7,       // "Level_Up_Perk_Context_Title"
        CONTROL_CONTEXT_TEXT = 8,        // "Level_Up_Perk_Context_Text"
        CONTROL_CONTEXT_IMAGE = 9,       // "Level_Up_Perk_Context_Image"
        CONTROL_CHOICES_TITLE = 10,      // "Level_Up_Stats_Hedder_Title3"
        CONTROL_CHOICES = 11,            // "Level_Up_Perk_ListGrid"
        CONTROL_HELD_TITLE = 12,         // "Level_Up_Current_Perks_Title"
        CONTROL_HELD = 13,               // "Level_Up_Current_Perks_Listgrid"
        CONTROL_STATS_TITLE = 14,        // "Level_Up_Deroved_Stats_Title"
        CONTROL_STATS = 15,              // "Level_Up_Deroved_Stats_ListGrid"
        CONTROL_HELD_UP = 16,            // "Level_Up_Current_Perks_Up"
        CONTROL_HELD_DOWN = 17,          // "Level_Up_Current_Perks_Down"
        CONTROL_COUNT = 18
    };

    static const char* const* GetControlNames();

    // Hidden, named "LevelUpWnd", registered as "CLevelUpWnd"; the names of
    // the stats shown gathered.
    explicit CLevelUpWnd(MWin* parent);
    // Unregisters; what the window holds goes.
    ~CLevelUpWnd() override;

    // ---- Window slots ----
    // Once: the controls (CreateControls), then the base.
    void Initialize() override;
    // A shown window: its contents cleared, the base's hide (which takes it
    // out of the open full-screen count), the main game window shown again.
    void Hide(bool notifyParent = false) override;
    // The main game window shows while the background is captured; then
    // one of the two fanfares, "LevelUp_K_1" or "LevelUpCity_K_1", by the
    // parity of the screens' own draw.
    void Show() override;
    void LoadResources() override;
    // 0 until the three row layouts' textures are in.
    int PollResources() override;
    // A CLevelUpWndMessageData fills the window for its unit and level;
    // anything else leaves it empty (the previous contents cleared).
    void SetMessageData(CMessageData* data) override;
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // ---- Operations ----
    // The rows, the preview, the unit and the selection let go; the scene
    // view's figure dropped.
    void ClearContents();
    // Owner's medallion, title, unit name, the held perks and the offer
    // (sorted, the first selected and previewed). Logs "WARNING: LevelUpWnd
    // has a null unit when FillPerkLists called" without a unit. An
    // offered name that names no perk is left out with a warning.
    void FillPerkLists();
    // The stat rows with the unit's stats (and the selection previewed);
    // initial makes the values the rows' baselines and gives each its
    // breakdown card.
    void UpdateStatRows(bool initial);
    // The perk becomes the selection, previewed in the stat rows and shown
    // in the context panel. Nothing for null or without a unit.
    void SelectPerk(CAbilityBonusOption* option);
    // The context panel: the perk's name, description and icon; null
    // empties it.
    void ShowPerkContext(const CAbilityBonusOption* option);
    // The selected row's perk requested for the unit, the level-up effect
    // played, and the window hidden. Without an offered perk the pending
    // level-up is spent at once (nothing to request). Without a unit only
    // hides.
    void ApplySelectedPerk();
    // A shown window whose unit was destroyed: a warning and the window
    // hidden. 1 when it hid.
    int32_t CloseIfUnitGone();

    // ---- State ----
    // Borrowed; null while empty.
    CUnit* GetUnit() const { return m_Unit.Get(); }
    int32_t GetLevel() const { return m_Level; }
    CAbilityBonusOption* GetSelectedPerk() const { return m_Selected.Get(); }
    const std::vector<std::string>& GetStatNames() const { return m_StatNames; }
    const std::vector<CInfoCardStatTitleEntryWnd*>& GetStatRows() const { return m_StatRows; }
    // Null before the controls are made or without the control.
    CCustomListBox* GetChoiceList() const { return m_ChoiceList; }
    CCustomListBox* GetHeldList() const { return m_HeldList; }
    CCustomListBox* GetStatsList() const { return m_StatsList; }
    CUnitSceneViewWindow* GetSceneView() const { return m_Scene; }

private:
    void CreateControls();
    void GatherStatNames();
    // The pointers to controls the window tree deleted set to null.
    void ForgetDeletedControls();
    void DeleteStatRows();
    void ShowUnitFigure();
    void PlayUISound(const char* name) const;

    SmartPtr<CUnit> m_Unit;
    int32_t m_Level = -1;
    CUnitSceneViewWindow* m_Scene = nullptr;     // control 2
    CMedallionBox* m_Medallion = nullptr;        // control 4
    CCustomListBox* m_ChoiceList = nullptr;      // control 11
    CCustomListBox* m_HeldList = nullptr;        // control 13
    CCustomListBox* m_StatsList = nullptr;       // control 15
    SmartPtr<CAbilityBonusOption> m_Selected;
    std::vector<CInfoCardStatTitleEntryWnd*> m_StatRows;   // owned
    std::vector<std::string> m_StatNames;
    bool m_ControlsMade = false;
    bool m_RowLayoutsQueued = false;
};

// The window, or null before the shell's window factory made it (or after
// it went).
CLevelUpWnd* GetLevelUpWnd();
