/*
 * Builds one details row from a definition object, an icon and a title. The constructor loads the
 * layout, sizes the row to its back, fills the icon and title, and hangs an info card on the back,
 * which MakeDetailsCard picks by the object's runtime type. The row holds its own reference on the
 * object, so the getters still work when the layout failed to load.
 */
#include "game/Screens/Research/ResearchWndDataEntry.h"

#include "engine/Data/DataDefObject.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <new>

namespace
{
// The order must follow EControl, because the constructor registers each name under its array
// index: entry 1 becomes CONTROL_ICON.
constexpr const char* DATA_ENTRY_CONTROL_NAMES[CResearchWndDataEntry::CONTROL_COUNT] = {
    "Reaserch_Details_Item_Back",
    "Reaserch_Details_Item_Icon",
    "Reaserch_Details_Item_Title",
};

// The card of the object by its kind; null for a technology or any other
// kind, and for a unit type while no world runs (its card is computed for
// the local player).
CToolTipData* MakeDetailsCard(CDataDefObject* object)
{
    // A dynamic_cast of a null pointer gives null, so a row without an object falls through every
    // test and gets no card.
    if (const auto* improvement = dynamic_cast<const CImprovementType*>(object)) {
        return new (std::nothrow) CImprovementTypeInfoCard(improvement, true, true, nullptr);
    }
    if (const auto* item = dynamic_cast<const CGameItemType*>(object)) {
        return new (std::nothrow) CItemTypeInfoCard(item, nullptr);
    }
    if (const auto* spell = dynamic_cast<const CSpellDef*>(object)) {
        // This card is made from the spell's internal name, unlike the others, which take the
        // definition pointer.
        return new (std::nothrow) CSpellDefInfoCard(spell->GetInternalName(), nullptr, nullptr);
    }
    if (auto* unitType = dynamic_cast<CUnitType*>(object)) {
        if (const CWorld* world = GetWorld()) {
            return new (std::nothrow) CUnitTypeInfoCard(unitType, world->LocalPlayerIndex, nullptr);
        }
    }
    return nullptr;
}
} // namespace

CResearchWndDataEntry::CResearchWndDataEntry(CCustomListBox* list, CDataDefObject* object, const char* icon,
                                             const char* title)
    : CCustomListBoxEntry(list), m_Object(object)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(DATA_ENTRY_CONTROL_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CResearchWndDataEntry", DATA_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // The icon and title let the mouse through, so that hovering over them still reaches the back,
    // the control that carries the tooltip.
    SetControlMouseTransparent(CONTROL_ICON, true, false);
    SetControlMouseTransparent(CONTROL_TITLE, true, false);
    if (icon != nullptr && icon[0] != '\0' && GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, icon, true);
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    if (GetControl(CONTROL_BACK) != nullptr) {
        // The local SmartPtr holds the card while it is handed to the control, and the test below
        // skips both an object without a card and a failed allocation.
        SmartPtr<CToolTipData> card(MakeDetailsCard(object));
        if (card) {
            SetControlToolTip(CONTROL_BACK, card.Get());
        }
    }
}

CResearchWndDataEntry::~CResearchWndDataEntry() = default;

CDataDefObject* CResearchWndDataEntry::GetObject() const
{
    // The added reference belongs to the caller, who must release it; PeekObject gives the same
    // pointer without one.
    if (m_Object) {
        m_Object->AddRef();
    }
    return m_Object.Get();
}

void CResearchWndDataEntry::SetTitleColor(uint32_t argb)
{
    SetControlTextColor(CONTROL_TITLE, argb);
}
