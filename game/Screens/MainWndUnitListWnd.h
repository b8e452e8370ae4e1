#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CMainWndUnitListEntryWnd;
class CSpellDef;
class CUnit;

// The caster selection's payload: a strategic spell and the units that may
// cast it, in the order the popup lists them.
//
// Ownership: one reference to the spell and one to every unit.
//
// Threads: main thread.
class CMainWndUnitListWnd_MessageData_CasterSelection : public CMessageData
{
public:
    CMainWndUnitListWnd_MessageData_CasterSelection(CSpellDef* spell, const std::vector<CUnit*>& casters);
    ~CMainWndUnitListWnd_MessageData_CasterSelection() override;

    // With a reference for the caller; null past the end.
    CUnit* GetCaster(size_t index) const;
    size_t GetCasterCount() const { return m_Casters.size(); }
    // Borrowed.
    CSpellDef* PeekSpell() const { return m_Spell.Get(); }
    // The world map view begins the cast with the caster; nothing without
    // the view, the spell or the caster.
    void BeginCast(CUnit* caster) const;

private:
    SmartPtr<CSpellDef> m_Spell;
    std::vector<SmartPtr<CUnit>> m_Casters;
};

// The popup in which the player picks the caster of a strategic spell
// (popup kind 60): one row per candidate, the first selected; the cast
// button begins the cast with the selected row's unit, close and cancel
// only hide. The map centres on the unit of each row picked.
//
// Layout "screens/MainWndUnitListWnd.zudedo", string table
// "MainWndUnitListWnd"; the rows' layout is loaded with the popup's
// resources. Made once by the shell's window factory, hidden, and reached
// through GetMainWndUnitListWnd.
//
// Ownership: the list (a control) owns its rows; the payload is held with
// one reference while shown.
//
// Threads: main thread.
class CMainWndUnitListWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CMainWndUnitListWnd";
    static constexpr const char* WINDOW_NAME = "MainWndUnitListWnd";
    static constexpr const char* LAYOUT_FILE = "screens/MainWndUnitListWnd.zudedo";
    static constexpr int32_t POPUP_KIND = 60;

    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_CLOSE = 1;
    static constexpr uint32_t CONTROL_ACTION = 2;   // "CastBtn"; disabled until a row is picked
    static constexpr uint32_t CONTROL_CANCEL = 3;
    static constexpr uint32_t CONTROL_LIST = 4;
    static constexpr uint32_t CONTROL_CONTAINER = 5;

    static constexpr int32_t MODE_NONE = 2;
    static constexpr int32_t MODE_CASTER_SELECTION = 1;

    // Hidden, a child of the parent; registered as the kind's window and
    // as the global.
    explicit CMainWndUnitListWnd(MWin* parent);
    ~CMainWndUnitListWnd() override;

    // The controls made once.
    void Initialize() override;
    // Empties the list, lets the payload go, disables the cast button.
    void Hide(bool notifyParent = false) override;
    // Its own layout, then the rows' layout once.
    void LoadResources() override;
    // 0 until the rows' layout is loaded too.
    int PollResources() override;
    // A caster selection fills the list; any other payload leaves it empty
    // (mode none); null does nothing.
    void SetMessageData(CMessageData* data) override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    int32_t GetMode() const { return m_Mode; }
    CCustomListBox* GetList() const { return m_List; }
    // Borrowed; null past the end.
    CMainWndUnitListEntryWnd* GetRow(uint32_t index) const;
    bool IsActionEnabled() const;

private:
    void SetupControls();
    void EmptyList();
    void FitToList();

    CCustomListBox* m_List = nullptr;   // control 4
    MWin* m_Container = nullptr;        // control 5
    int32_t m_HeightDifference = 0;     // container's height minus the list's, in pixels
    int32_t m_Mode = MODE_NONE;
    bool m_RowsLayoutQueued = false;
};

// The popup, or null before the shell made it (or after it went).
CMainWndUnitListWnd* GetMainWndUnitListWnd();
