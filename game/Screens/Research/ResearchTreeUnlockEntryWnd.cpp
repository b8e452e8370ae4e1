/*
 * Implements one picture cell of a grid that shows what a technology unlocks, with a tooltip
 * record that is either plain text or an info card. The constructor loads the layout and takes the
 * cell's size from its container; the setters then replace the record through SetRecord, and
 * ShowToolTipAt hands the current one to the tooltip manager. The picture control may be absent,
 * so the code that touches it checks for it first. The picture's own tooltip text and tint are
 * kept apart from the record and are what GetToolTipText and GetImageColour read.
 */
#include "game/Screens/Research/ResearchTreeUnlockEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "game/City/UnitTrainingCosts.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/SpellDef.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace
{
// A name's position is the control index it is registered under, so the order must agree with
// CONTROL_CONTAINER and CONTROL_IMAGE.
constexpr const char* UNLOCK_ENTRY_CONTROL_NAMES[CResearchTreeUnlockEntryWnd::CONTROL_COUNT] = {
    "Tech_Unlock_Entry_Container",
    "Tech_Unlock_Entry_Image",
};

// Whole production points, any fraction counting as one more; a cost
// beyond an int (or not a number) is held at the int's bounds.
int64_t WholeProductionCost(float cost)
{
    // NaN would fail both comparisons below and reach the integer conversion, which is undefined
    // for it; it yields 0 instead.
    if (std::isnan(cost)) {
        return 0;
    }
    // 12.1 becomes 13 and 12.0 stays 12. The bounds are compared as double because a float cannot
    // hold 2147483647 exactly, and before the conversion because converting an out-of-range value
    // is undefined.
    const double whole = std::ceil(double(cost));
    if (whole >= double(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (whole <= double(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return int64_t(whole);
}
} // namespace

CResearchTreeUnlockEntryWnd::CResearchTreeUnlockEntryWnd(CCustomListBox* grid) : CCustomListBoxEntry(grid)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(UNLOCK_ENTRY_CONTROL_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        // The cell still exists after a failed load, but without the container's size.
        return;
    }
    WarnMissingControls("CResearchTreeUnlockEntryWnd", UNLOCK_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
    if (const MWin* container = GetControl(CONTROL_CONTAINER)) {
        SetSize(uint16_t(container->GetWidth()), uint16_t(container->GetHeight()));
    }
}

CResearchTreeUnlockEntryWnd::~CResearchTreeUnlockEntryWnd() = default;

// Replaces the current record; null leaves the cell without one. The setters below pass a pointer
// from a local SmartPtr that ends with them, so m_ToolTip has to keep its own hold on the record.
void CResearchTreeUnlockEntryWnd::SetRecord(CToolTipData* record)
{
    m_ToolTip.Reset(record);
}

// An empty or null file name keeps the picture already shown; it does not clear it.
void CResearchTreeUnlockEntryWnd::SetImage(const char* file)
{
    if (file == nullptr || file[0] == '\0' || GetControl(CONTROL_IMAGE) == nullptr) {
        return;
    }
    SetPictureFrame(CONTROL_IMAGE, file, true);
}

void CResearchTreeUnlockEntryWnd::SetToolTipText(const char* text)
{
    // The old record goes first, so it is not left in place if making the new one fails. Null text
    // still makes a record, with empty text.
    SetRecord(nullptr);
    SmartPtr<CToolTipData> tip(CToolTipData::CToolTipDataWithText(text != nullptr ? text : "",
                                                                  TOOLTIP_WINDOW_BASIC));
    if (tip) {
        tip->SetRefresh(1);
    }
    SetRecord(tip.Get());
    // The picture carries the plain text too: the tree's text look-up reads
    // it where a cell's card cannot be shown.
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetControlToolTipText(CONTROL_IMAGE, text != nullptr ? text : "", TOOLTIP_WINDOW_BASIC);
    }
}

void CResearchTreeUnlockEntryWnd::SetImageColour(float red, float green, float blue, float alpha)
{
    if (GetControl(CONTROL_IMAGE) == nullptr) {
        return;
    }
    SetControlTintColor(CONTROL_IMAGE, PackScreenColour(red, green, blue, alpha), false);
}

void CResearchTreeUnlockEntryWnd::SetHighlightColour()
{
    // The constant packs alpha, red, green and blue from the highest byte to the lowest. Each byte
    // is scaled to 0..1 as SetImageColour expects, so 0x80 becomes 128 / 255, about 0.502.
    SetImageColour(float((UNLOCK_HIGHLIGHT_COLOUR >> 16) & 0xFFu) / 255.0f,
                   float((UNLOCK_HIGHLIGHT_COLOUR >> 8) & 0xFFu) / 255.0f, float(UNLOCK_HIGHLIGHT_COLOUR & 0xFFu) / 255.0f,
                   float(UNLOCK_HIGHLIGHT_COLOUR >> 24) / 255.0f);
}

void CResearchTreeUnlockEntryWnd::SetImprovementCard(const CImprovementType* type)
{
    SetRecord(nullptr);
    if (type != nullptr) {
        // The nothrow form gives null when memory runs out; the cell then ends up with no record
        // and ShowToolTipAt returns 0. The other card setters work the same way.
        SmartPtr<CImprovementTypeInfoCard> card(new (std::nothrow)
                                                    CImprovementTypeInfoCard(type, true, true, nullptr));
        if (card) {
            card->SetExactPlacement(true);
        }
        SetRecord(card.Get());
    }
    // Outside the null check: the highlight is applied even when there is no improvement to show.
    // The item, spell and unit setters leave the tint alone.
    SetHighlightColour();
}

void CResearchTreeUnlockEntryWnd::SetItemCard(const CGameItemType* type)
{
    SetRecord(nullptr);
    if (type == nullptr) {
        return;
    }
    SmartPtr<CItemTypeInfoCard> card(new (std::nothrow) CItemTypeInfoCard(type, nullptr));
    if (card) {
        card->SetExactPlacement(true);
    }
    SetRecord(card.Get());
}

void CResearchTreeUnlockEntryWnd::SetSpellCard(const CSpellDef* spell)
{
    SetRecord(nullptr);
    if (spell == nullptr) {
        return;
    }
    SmartPtr<CSpellDefInfoCard> card(new (std::nothrow)
                                         CSpellDefInfoCard(spell->GetInternalName(), nullptr, nullptr));
    if (card) {
        card->SetExactPlacement(true);
    }
    SetRecord(card.Get());
}

void CResearchTreeUnlockEntryWnd::SetUnitTypeCard(CUnitType* type, int32_t playerIndex)
{
    SetRecord(nullptr);
    if (type == nullptr) {
        return;
    }
    // The cost is worked out for the given player once, when the card is set. A later change in
    // cost shows up after another call to this method.
    const int64_t cost = WholeProductionCost(GetUnitTypeTrainingCost(type, playerIndex, nullptr, nullptr));
    const char* format = classEditFieldWin::GetTableString("UnitTypeInfoCard", "ProductionCost", 1, 0);
    const std::string text =
        FormatScreenTextOrBare("UnitTypeInfoCard: ProductionCost", format, {SFormatArg::Int(cost)});
    SmartPtr<CUnitTypeInfoCard> card(new (std::nothrow) CUnitTypeInfoCard(type, playerIndex, nullptr));
    if (card) {
        // The formatted cost line goes in as extra text, so a cost of 47.2 is passed to the format
        // as 48.
        card->SetExtraText(text.c_str());
        card->SetExactPlacement(true);
    }
    SetRecord(card.Get());
}

// Reads the picture's text, which SetToolTipText writes and the card setters do not touch. A
// missing picture or null text gives an empty string.
std::string CResearchTreeUnlockEntryWnd::GetToolTipText() const
{
    const MWin* image = GetControl(CONTROL_IMAGE);
    const char* text = image != nullptr ? image->GetToolTipText() : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

// A missing picture gives 0, the same value as a tint with all bytes zero, so the result alone
// does not tell the two apart.
uint32_t CResearchTreeUnlockEntryWnd::GetImageColour() const
{
    const MWin* image = GetControl(CONTROL_IMAGE);
    return image != nullptr ? image->GetTintColor() : 0u;
}

// Returns 1 once the record has been passed to the manager, and 0 when there is no manager or the
// cell has no record.
int CResearchTreeUnlockEntryWnd::ShowToolTipAt(int32_t screenX, int32_t screenY)
{
    CToolTipManager* manager = GetToolTipManager();
    if (manager == nullptr || !m_ToolTip) {
        return 0;
    }
    manager->ShowToolTip(0, 0, screenX, screenY, nullptr, m_ToolTip.Get());
    return 1;
}
