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
// portrait, with its name as the portrait's tooltip, and keeps whether the
// player may send the unit out of its city or army from the row.
//
// The row is built by code, a portrait over the whole row; the frames by
// rank, the troop count and the eject and immobilised buttons come with the
// row's own layout.
//
// Ownership: the row holds one reference to its object; the portrait is a
// child (deleted with the row).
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

private:
    void RefreshUnit();

    CBasicGameObject* m_Object = nullptr;   // one reference
    CMedallionBox* m_Portrait = nullptr;    // a child
    std::string m_Name;
    int32_t m_ListKind = LIST_KIND_CITY;
    bool m_Ejectable = false;
};
