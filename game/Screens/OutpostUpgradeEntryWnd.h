#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CImprovementType;
class CPlayer;

// One upgrade the outpost upgrade window offers: the type's picture in the
// player's building style and its name. A row the player cannot build is
// marked unavailable: greyed, and the window builds nothing from it.
//
// Ownership: one reference on the improvement type; the player is only
// read while the row is made. The upgrade list owns the row once added.
//
// Threads: game thread.
class COutpostUpgradeEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_BUTTON = 1;
    static constexpr uint32_t CONTROL_FRAME = 2;
    static constexpr uint32_t CONTROL_IMAGE = 3;
    static constexpr uint32_t CONTROL_NAME = 4;
    static constexpr const char* LAYOUT_FILE = "screens/OutpostUpgradeEntryWnd.zudedo";

    // The row layout loaded at once; the row takes the size of its back.
    // player may be null (the type's default art).
    COutpostUpgradeEntryWnd(CCustomListBox* list, CImprovementType* type, const CPlayer* player);
    ~COutpostUpgradeEntryWnd() override;

    // The row's button shows the state.
    void SetImageState(int32_t state) override;
    // Stores the flag and greys (or ungreys) the row and its children.
    void SetUnavailable(bool unavailable);
    bool IsUnavailable() const { return m_Unavailable; }

    // Borrowed; valid while the row lives.
    CImprovementType* GetImprovementType() const { return m_Type.Get(); }

private:
    SmartPtr<CImprovementType> m_Type;
    bool m_Unavailable = false;
};

// The type's art in a building style (null: its default), as the outpost
// rows show it: its thumbnail, else its icon, resolved for a picture
// control; "" for none. what names the asking row in a warning.
std::string OutpostUpgradePicture(const CImprovementType& type, const char* style, const char* what);
