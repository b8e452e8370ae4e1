#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CBattleResolutionDetailsSubWnd;
class CBattleResolutionXPSubWnd;
class CBattleResults;
class CMessageData;

// The report of a battle the local player fought (popup kind 38,
// "BattleResolutionWnd", texts of the table "BattleResWnd"): victory or
// defeat as the local player sees it with its medallion, and two tabs, the
// experience and loot sheet (tab button 4) and the battle report (5).
// Done closes it; after a battle on the tactical map it also ends that
// battle, which brings the main game screen back.
//
// Made hidden under the root window by the shell's initialisation and
// registered as the kind's window; its layout loads when the popup manager
// first needs it. The two sheets are children of control 7.
//
// Each battle shown lowers the local player's count of pending battles
// once, whether Done or anything else hides the window.
//
// Ownership: one reference on the results shown, until Done or the window
// hides. Threads: game thread.
class CBattleResolutionWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CBattleResolutionWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\BattleResolutionWnd.zudedo";
    static constexpr const char* STRING_TABLE = "BattleResWnd";
    static constexpr const char* VICTORY_PICTURE = "Gfx\\ScreensMedallions\\Army_Victory_1.png";
    static constexpr const char* DEFEAT_PICTURE = "Gfx\\ScreensMedallions\\Army_Defeat_1.png";
    // Shown once to a player who beat a champion without letting most of
    // its side escape.
    static constexpr const char* KILL_WEAK_NPC_MARKER = "FirstTime_KillWeakNPC";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_TITLE = 1,
        CONTROL_TAB_TITLE_XP = 2,
        CONTROL_TAB_TITLE_DETAILS = 3,
        CONTROL_TAB_XP = 4,
        CONTROL_TAB_DETAILS = 5,
        CONTROL_DONE = 6,
        CONTROL_SHEET = 7,
        CONTROL_IMAGE = 8,
        CONTROL_COUNT = 9
    };

    // Hidden, a child of the parent; registers as the kind's window.
    explicit CBattleResolutionWnd(MWin* parent);
    ~CBattleResolutionWnd() override;

    // Once: the controls, the two sheets inside control 7, the texts.
    void Initialize() override;
    // The base, then the local player's pending battle lowered (once per
    // battle shown), the unit records cleared, a tactical battle not ended
    // by Done ended, and the results let go.
    void Hide(bool notifyParent = false) override;
    void LoadResources() override;
    // 0 while a sheet's resources are loading.
    int PollResources() override;
    // A CBattleResolutionWndMessageData's results (null ones too: the
    // window then shows no outcome); anything else, or null, is ignored
    // with a warning.
    void SetMessageData(CMessageData* data) override;
    // Outcome, titles, units, loot and report from the results, then the
    // tab last chosen.
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    // Tab buttons 4 and 5 and Done (6); a key down is Done.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // 4 the experience and loot sheet, 5 the report; another index only
    // selects that button.
    void SelectTab(uint32_t index);
    void DeselectTabs();
    void Done();

    // Borrowed; null without results.
    CBattleResults* GetResults() const { return m_Results.Get(); }
    uint16_t GetCurrentTab() const { return m_CurrentTab; }
    // The medallion's picture of the outcome last shown; empty before one.
    const std::string& GetMedallionPicture() const { return m_MedallionPicture; }
    // Borrowed; null before Initialize or with a layout without the sheet.
    CBattleResolutionXPSubWnd* GetXPSheet() const { return m_XPSheet; }
    CBattleResolutionDetailsSubWnd* GetDetailsSheet() const { return m_DetailsSheet; }

private:
    void SetUpControls();
    void ShowOutcome(int32_t local);
    void ShowSheetTitles(int32_t local);
    void AddParticipants();
    void AddLoot(int32_t local);
    void MarkKilledWeakChampion(int32_t local);
    // After a battle on the tactical map that is still set up: the battle
    // closed (CTacticalBattle::CloseBattle). Nothing otherwise.
    void EndTacticalBattle();
    // The local player's battle won: code 0 attacking or code 1 defending.
    bool LocalPlayerWon(int32_t local) const;

    SmartPtr<CBattleResults> m_Results;
    MWin* m_Sheet = nullptr;                                  // control 7
    CBattleResolutionXPSubWnd* m_XPSheet = nullptr;           // a child of m_Sheet
    CBattleResolutionDetailsSubWnd* m_DetailsSheet = nullptr; // a child of m_Sheet
    uint16_t m_CurrentTab = CONTROL_TAB_XP;
    std::string m_MedallionPicture;
    // Set by each battle handed in, cleared when its hiding lowered the
    // pending count: a second Hide lowers nothing.
    bool m_LowerOnHide = false;
};

// The one window; null before the shell made it and once it is deleted.
CBattleResolutionWnd* GetBattleResolutionWnd();
