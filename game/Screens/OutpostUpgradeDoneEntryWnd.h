#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CImprovementType;

// One upgrade an outpost already carries (or is building), in the outpost
// upgrade window's built list: the type's picture in a building style.
//
// Ownership: one reference on the improvement type. The built list owns
// the row once added.
//
// Threads: game thread.
class COutpostUpgradeDoneEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_FRAME = 1;
    static constexpr uint32_t CONTROL_IMAGE = 2;
    static constexpr const char* LAYOUT_FILE = "screens/OutpostUpgradeDoneEntryWnd.zudedo";

    // The row layout loaded at once; the row takes the size of its back.
    // buildingStyle may be null (the type's default art).
    COutpostUpgradeDoneEntryWnd(CCustomListBox* list, CImprovementType* type, const char* buildingStyle);
    ~COutpostUpgradeDoneEntryWnd() override;

    // Borrowed; valid while the row lives.
    CImprovementType* GetImprovementType() const { return m_Type.Get(); }

private:
    SmartPtr<CImprovementType> m_Type;
};
