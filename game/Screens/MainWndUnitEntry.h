#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CBasicGameObject;
class CCustomListBox;
class CMedallionBox;
class CUnit;

// One slot of the main game screen's unit list: a unit stationed in the
// selected city, or the leader or a member of the selected army (the main
// game window builds and orders the rows). The row shows the unit's
// portrait with its tooltip, its troop count and a frame by rank; while
// selected, an own unit's row offers the eject button (or, for a unit that
// may not move, the immobilized button that explains why), and an item row
// of the vitals panel dropped on it hands one item to the unit.
//
// Layout "screens/MainWndUnitEntry.zudedo" (string table
// "MainWndUnitEntry"); without it the row is a portrait over a square made
// by code, with one "WARNING: " line.
//
// Ownership: the row holds one reference to its object; the portrait and
// the controls are children (deleted with the row).
//
// Threads: main thread.
class CMainWndUnitEntry : public CCustomListBoxEntry
{
public:
    // The list kinds: the units stationed in a city, or an army's.
    static constexpr int32_t LIST_KIND_CITY = 0;
    static constexpr int32_t LIST_KIND_ARMY = 1;
    // Width and height of the row made by code, in pixels.
    static constexpr uint16_t ROW_SIZE = 54;
    static constexpr const char* LAYOUT_FILE = "screens/MainWndUnitEntry.zudedo";
    static constexpr const char* TEXT_TABLE = "MainWndUnitEntry";
    static constexpr const char* IMMOBILIZED_PICTURE = "Imobleized.png";

    // Control indices of the layout.
    static constexpr uint32_t CONTROL_FRAME_WOOD = 0;     // a single-troop unit
    static constexpr uint32_t CONTROL_FRAME_MARBLE = 1;   // a unit of several troops
    static constexpr uint32_t CONTROL_FRAME_SILVER = 2;   // a champion
    static constexpr uint32_t CONTROL_FRAME_GOLD = 3;     // the sovereign
    static constexpr uint32_t CONTROL_BUTTON = 4;         // takes the row's image state
    static constexpr uint32_t CONTROL_PORTRAIT = 5;
    static constexpr uint32_t CONTROL_COUNT_TEXT = 6;
    static constexpr uint32_t CONTROL_COUNT_BACK = 7;
    static constexpr uint32_t CONTROL_EJECT = 8;
    static constexpr uint32_t CONTROL_IMMOBILIZED = 9;
    static constexpr uint32_t CONTROL_TOTAL = 10;

    // A list kind of 2 or more is taken as a city row. The row is ejectable
    // when its unit belongs to the local player and is not a city's
    // guardian.
    CMainWndUnitEntry(CCustomListBox* list, int32_t listKind, CBasicGameObject* unit);
    ~CMainWndUnitEntry() override;

    // Replaces the object (null allowed) and shows it.
    void SetUnit(CBasicGameObject* unit);
    // With a reference for the caller; null when the row's object is no
    // unit.
    CUnit* GetUnit() const;
    // Borrowed: the row keeps it alive.
    CBasicGameObject* PeekObject() const { return m_Object; }
    // The unit's shown name; empty without one.
    const std::string& GetUnitName() const { return m_Name; }
    int32_t GetListKind() const { return m_ListKind; }
    // The main game window clears it for an army leader that leads no
    // members.
    bool IsEjectable() const { return m_Ejectable; }
    void SetEjectable(bool ejectable) { m_Ejectable = ejectable; }
    CMedallionBox* GetPortrait() const { return m_Portrait; }
    // The troop count the row shows: summed over the army's members for a
    // city row, the unit's own for an army row; 0 without a unit.
    int32_t GetShownTroopCount() const;
    // The unit may not move: immobilized by itself or fixed in place (a
    // city's guardian), except a champion travelling in an army while the
    // campaign binds champions to their armies.
    bool IsShownImmobilized() const;

    // The state reaches control 4; a selected (2) ejectable row shows the
    // eject or the immobilized button, every other state neither.
    void SetImageState(int32_t state) override;
    // 0x8020 from the eject button ejects, from the immobilized button
    // explains the state in a message box; an item row of the vitals panel
    // dropped on the row (0x8102) hands one item over. Those are consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // A unit in a city leaves it with the selected rows' units (no
    // destination); a unit in or leading an army leaves with them towards
    // the free tile nearest to it; anything else: nothing.
    void EjectUnit();
    // The box of the immobilized button ("ImmobilizedTitle", and
    // "ImmobilizedMsgCity" or "ImmobilizedMsgArmy").
    void ShowImmobilizedMessage();

private:
    void RefreshUnit();
    bool BuildFromLayout();

    CBasicGameObject* m_Object = nullptr;   // one reference
    CMedallionBox* m_Portrait = nullptr;    // a child
    std::string m_Name;
    int32_t m_ListKind = LIST_KIND_CITY;
    bool m_Ejectable = false;
    bool m_FromLayout = false;   // the layout's controls exist
};
