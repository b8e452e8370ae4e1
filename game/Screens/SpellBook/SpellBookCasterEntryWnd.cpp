/*
 * Builds one list row for a unit entirely inside the constructor: control names first, then the
 * layout, the row's size, the portrait and the tooltip. Construction stops early when the layout
 * fails to load or no unit is given. The unit is read only here and is not kept afterwards.
 */
#include "game/Screens/SpellBook/SpellBookCasterEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MedallionBox.h"

#include <string>

namespace
{
constexpr const char* CASTER_ENTRY_NAMES[CSpellBookCasterEntryWnd::CONTROL_COUNT] = {
    "Spellbook_Caster_Back", "Spellbook_Caster_Image"};
} // namespace

CSpellBookCasterEntryWnd::CSpellBookCasterEntryWnd(CCustomListBox* list, CUnit* unit)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    // A name's place in the table is its control id, so the table must keep the order of the
    // CONTROL_ constants.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CASTER_ENTRY_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CSpellBookCasterEntryWnd", CASTER_ENTRY_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (unit == nullptr) {
        return;
    }
    // The cast gives null for a missing control as well as for one of another class. The else
    // branch therefore looks the control up again and warns only in the second case.
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_PORTRAIT))) {
        medallion->Initialize();
        std::string portrait;
        unit->GetPortraitImage(portrait);
        medallion->SetImageAndFrame(portrait.c_str(), PORTRAIT_FRAME);
    } else if (GetControl(CONTROL_PORTRAIT) != nullptr) {
        EchoDebugMessage("WARNING: CSpellBookCasterEntryWnd: 'Spellbook_Caster_Image' is no medallion, "
                         "no portrait");
    }
    const char* name = unit->GetDisplayName();
    // This needs the control but not a medallion, so the name still shows when the portrait could
    // not.
    if (name != nullptr && GetControl(CONTROL_PORTRAIT) != nullptr) {
        SetControlToolTipText(CONTROL_PORTRAIT, name, TOOLTIP_WINDOW_BASIC);
    }
}
