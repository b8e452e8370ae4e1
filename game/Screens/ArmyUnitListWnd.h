#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CArmyMessageData;
class CCustomListBox;
class CMainWndUnitListEntryWnd;
class CUnit;

// A centred popup listing the units of one map tile (popup kind 36). Its
// use is the targeting of a unit spell on a tile that holds an army: it
// lists the units the spell may target and casts on the ones picked. A
// spell that applies to the first target lets one row be picked and
// preselects none; one that applies to all preselects the first listed
// unit's army. "Select" casts (CSpellRepository::CastSpellOnUnits) on the
// picked units in list order, then hides; close, cancel and a right click
// only hide.
//
// Layout "screens/ArmyUnitListWnd.zudedo", string table "ArmyUnitListWnd";
// the rows (CMainWndUnitListEntryWnd, their value the unit's object id)
// have their own layout, loaded once with the window's. Made once by the
// shell's window factory, hidden, and reached through GetArmyUnitListWnd.
//
// Ownership: the list (a control) owns its rows; the payload is held with
// one reference while shown.
//
// Threads: main thread.
class CArmyUnitListWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CArmyUnitListWnd";
    static constexpr const char* WINDOW_NAME = "ArmyUnitListWnd";
    static constexpr const char* LAYOUT_FILE = "screens/ArmyUnitListWnd.zudedo";
    static constexpr int32_t POPUP_KIND = 36;

    static constexpr uint32_t CONTROL_CLOSE = 0;
    static constexpr uint32_t CONTROL_ACCEPT = 1;   // "SelectBtn"
    static constexpr uint32_t CONTROL_CANCEL = 2;   // "CancelBtn"
    static constexpr uint32_t CONTROL_TITLE = 3;    // "TargetTitle"
    static constexpr uint32_t CONTROL_LIST = 4;

    // Hidden, a child of the parent; registered as the kind's window and
    // as the global.
    explicit CArmyUnitListWnd(MWin* parent);
    ~CArmyUnitListWnd() override;

    // The controls made once; the window centred on the screen.
    void Initialize() override;
    // Its own layout, then the rows' layout once.
    void LoadResources() override;
    // 0 until the rows' layout is loaded too.
    int PollResources() override;
    // The rows' layout is loaded.
    bool AreExtraResourcesReady() const;
    // Holds a CArmyMessageData (or a spell payload) and fills the list; any
    // other payload is dropped and the list stays empty.
    void SetMessageData(CMessageData* data) override;
    // Casts on the picked units when the payload is a spell payload, then
    // hides; nothing is cast without a picked row.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    // Hides; nothing is cast.
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // Fills the list from the payload.
    void Refresh() override;
    void OnHide() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    CCustomListBox* GetList() const { return m_List; }
    // Borrowed; null past the end.
    CMainWndUnitListEntryWnd* GetRow(uint32_t index) const;
    // The units of the picked rows in list order (object ids).
    std::vector<int32_t> GetPickedUnitIds() const;

private:
    void DropPayload();

    CArmyMessageData* m_Payload = nullptr;   // one reference
    CCustomListBox* m_List = nullptr;        // control 4
    bool m_RowsLayoutQueued = false;
};

// The window, or null before the shell made it (or after it went).
CArmyUnitListWnd* GetArmyUnitListWnd();

// Queues popup kind 36 at the end of the queue with the tile's units the
// spell may target; nothing for an unknown spell or without a caster.
void OpenCastSpellOnArmy(CUnit* caster, const char* spellName, int32_t tileX, int32_t tileY, int32_t castValue);
