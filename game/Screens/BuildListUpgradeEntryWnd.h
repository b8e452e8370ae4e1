#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCity;
class CImprovementType;

// One icon of a build-list row's upgrade strip: an improvement the offered
// one can be upgraded into, drawn as the type's icon for the local
// player's building style, tinted with the colour the strip gives it.
//
// Hovering the icon shows the type's card for the city.
//
// Ownership: one reference on the improvement type; the city is only
// passed on to the icon's card (it may be null), which holds it. The strip list owns the row
// once it is added.
//
// Threads: the game thread.
class CBuildListUpgradeEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_ICON = 0;
    static constexpr const char* LAYOUT_NAME = "screens/BuildListUpgradeEntryWnd.zudedo";

    // The row layout loaded at once; the row takes the size of its back.
    // tint: ARGB, alpha included; infoCard: the icon's card in
    // required-technology mode when nonzero.
    CBuildListUpgradeEntryWnd(CCustomListBox* list, CImprovementType* type, CCity* city, uint32_t tint,
                              int32_t infoCard);
    ~CBuildListUpgradeEntryWnd() override;

    // Borrowed; valid while the row lives.
    CImprovementType* GetImprovementType() const { return m_Type.Get(); }
    uint32_t GetIconTint() const { return m_Tint; }
    int32_t GetInfoCardFlag() const { return m_InfoCard; }

private:
    SmartPtr<CImprovementType> m_Type;
    uint32_t m_Tint = 0xFFFFFFFFu;
    int32_t m_InfoCard = 0;
};
