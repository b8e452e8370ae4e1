#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CDataDefObject;
class CPlayer;
class CTechData;
class CUnit;
class CUnitSceneViewWindow;
class CUnitType;

// The research level-up popup (popup kind 66): the local player's research
// completed a technology. It shows the tech's name, picture, category
// colour, description and what it unlocks, an advisor (the faction's sage)
// speaking the tech's advice in a small 3D scene, and the next technology
// of the research queue with its turns. "ResearchNext" goes on with the
// queue at once (carried research points are spent through the player's
// research request, which may complete the next tech and raise this popup
// again); the other button opens the kingdom window on research.
//
// The advisor is a display-only unit: made outside the world's lists (no
// id, no map, in no player's unit list), with the player's id as owner id
// alone so it wears the player's colours and upgrades; it changes no
// upkeep, power or save and lives only in the scene view, which holds the
// one reference. It goes when the popup hides.
//
// The player is kept by index and looked up at use.
//
// Made hidden by the shell's window factory and registered as the kind's
// window ("CResearchLevelUpWnd"); layout "screens\ResearchLevelUpWnd.zudedo",
// window name and string table "ResearchLevelUpWnd"; the row layout is
// loaded with it.
//
// Ownership: the unlock list owns its rows; the scene view holds the
// advisor.
//
// Threads: game thread.
class CResearchLevelUpWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CResearchLevelUpWnd";
    static constexpr const char* WINDOW_NAME = "ResearchLevelUpWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\ResearchLevelUpWnd.zudedo";
    static constexpr int32_t POPUP_KIND = 66;
    static constexpr const char* CUT_SCENE_NAME = "ResearchWnd_LevelUp";
    static constexpr const char* FALLBACK_SAGE = "K_SimpleSage";
    static constexpr const char* ADVISOR_NAME = "Advisor";
    // The advisor's animation type (a talking idle).
    static constexpr int32_t ADVISOR_ANIMATION = 54;

    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_TITLE = 1,
        CONTROL_BUTTON_RESEARCH = 2,   // "ChangeResearch" / "OpenResearch"
        CONTROL_BUTTON_NEXT = 3,       // "ResearchNext"
        CONTROL_TECH_NAME = 4,
        CONTROL_TINT_BACK = 5,
        CONTROL_TECH_IMAGE = 6,
        CONTROL_UNLOCKS_TITLE = 7,
        CONTROL_UNLOCK_LIST = 8,
        CONTROL_DESCRIPTION_TITLE = 9,
        CONTROL_DESCRIPTION = 10,
        CONTROL_QUEUE_PANEL = 11,
        CONTROL_QUEUE_TITLE = 12,
        CONTROL_QUEUE_NAME = 13,
        CONTROL_QUEUE_TURNS = 14,
        CONTROL_QUEUE_IMAGE = 15,
        CONTROL_ADVISOR_SCENE = 16,
        CONTROL_ADVISOR_TEXT = 17,
        CONTROL_COUNT = 18
    };

    // Hidden, a child of parent (may be null); registers as the kind's
    // window and the global below.
    explicit CResearchLevelUpWnd(MWin* parent);
    // Unregisters, and clears the global when it is this window.
    ~CResearchLevelUpWnd() override;

    // Once: the controls made (a missing one warned of), the picture given
    // one layer, the advisor view set up, the three titles.
    void Initialize() override;
    // The unlock rows removed and the advisor scene cleared, then the base.
    void Hide(bool notifyParent = false) override;
    // Once: the row layout into the layout cache with its pack, then the
    // base.
    void LoadResources() override;
    // 0 until the row layout is in, then the base's answer.
    int PollResources() override;
    // A CResearchLevelUpWndMessageData (or subclass): the popup filled for
    // its player and tech; anything else only re-applies the advisor view's
    // post effects.
    void SetMessageData(CMessageData* data) override;
    void OnFirstShow() override;
    // Forgets the player, then the base.
    void ReleaseResources() override;
    // Button 2: hide and open the kingdom window on research (right after
    // the popup showing). Button 3: hide and, with carried research points,
    // the player's research request for the first queued technology. Every
    // 0x8020, 0x8006 and 0x800A answered 1.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The rows of the tech's unlocks for the player (five collectors, in
    // order); the list emptied first. Nothing without the list.
    void FillUnlockList(const CTechData* tech, const CPlayer* player);
    // The advisor of the player's sage type ("K_SimpleSage" when the
    // faction names none that exists) in the scene. 1 when a unit stands
    // in the view.
    int BuildAdvisorScene(const CPlayer* player);
    // The sage type for the player (FALLBACK_SAGE when it names none that
    // exists); a reference for the caller; null (with the warning line)
    // when the fallback is missing too.
    static CUnitType* FindAdvisorType(const CPlayer* player);

    // The shown player's index; -1 for none.
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    // The shown player now; borrowed; null when gone.
    CPlayer* FindPlayer() const;
    // Null before the controls are made.
    CCustomListBox* GetUnlockList() const { return m_UnlockList; }
    CUnitSceneViewWindow* GetAdvisorView() const { return m_AdvisorView; }
    // The advisor shown; borrowed; null when none.
    CUnit* GetAdvisor() const;

private:
    int32_t m_PlayerIndex = -1;
    CCustomListBox* m_UnlockList = nullptr;        // control 8
    CUnitSceneViewWindow* m_AdvisorView = nullptr; // control 16
    bool m_RowLayoutQueued = false;
};

// The window, or null before the shell's window factory made it (or after
// it went).
CResearchLevelUpWnd* GetResearchLevelUpWnd();

// One unlock row of the popup: the unlock's icon and name, and a tooltip
// by what the definition is (improvement, item or unit type).
//
// Ownership: one reference on the definition. The unlock list owns the
// row once added.
//
// Threads: game thread.
class CResearchLevelUpEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "ResearchLevelUpEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/ResearchLevelUpEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;

    // The row layout loaded at once; the row takes its back's size.
    // definition may be null (no tooltip); icon and name may be null.
    CResearchLevelUpEntryWnd(CCustomListBox* list, CDataDefObject* definition, const char* icon, const char* name);
    // Releases the definition.
    ~CResearchLevelUpEntryWnd() override;

    // Borrowed; valid while the row lives.
    CDataDefObject* GetDefinition() const { return m_Definition.Get(); }
    const std::string& GetTitle() const { return m_Title; }

private:
    SmartPtr<CDataDefObject> m_Definition;
    std::string m_Title;
};
