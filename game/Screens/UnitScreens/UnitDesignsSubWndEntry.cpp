/*
 * Builds one card of the designs list: the type's name, its medallion and a tooltip card that adds
 * the production cost. The constructor loads the layout, takes the size of the back control and
 * ends in SetUnitType, which fills the parts and keeps the type so that the page can find and
 * select the row by it.
 */
#include "game/Screens/UnitScreens/UnitDesignsSubWndEntry.h"

#include "game/City/UnitTrainingCosts.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenTexts.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

namespace
{
// Indexed by EControl, as the constructor names control i from entry i.
constexpr const char* DESIGNS_ENTRY_CONTROL_NAMES[CUnitDesignsSubWndEntry::CONTROL_COUNT] = {
    "Unit_Designs_Entry_Back", "Unit_Designs_Entry_Name_Title", "Unit_Designs_Entry_Image"};

// Whole production points, any fraction counting as one more; a cost
// beyond an int (or not a number) is held at the int's bounds.
int64_t DesignsEntryProductionCost(float cost)
{
    // NaN gives 0. It would fail both comparisons below and reach the integer cast, which is
    // undefined for it.
    if (std::isnan(cost)) {
        return 0;
    }
    // Works in double because a float can't hold the largest int exactly. A cost of 12.1 becomes
    // 13, -0.5 becomes 0 and 3e9 is held at 2147483647.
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

const char* const* CUnitDesignsSubWndEntry::GetControlNames()
{
    return DESIGNS_ENTRY_CONTROL_NAMES;
}

CUnitDesignsSubWndEntry::CUnitDesignsSubWndEntry(CCustomListBox* list, CUnitType* type, int32_t playerIndex)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(DESIGNS_ENTRY_CONTROL_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: the row loader has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        // Leaving here also skips SetUnitType, so m_UnitType is never set by the constructor of
        // such a row.
        return;
    }
    WarnMissingControls("CUnitDesignsSubWndEntry", DESIGNS_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (MWin* image = GetControl(CONTROL_IMAGE)) {
        image->Initialize();
    }
    // Comes last, when the medallion is initialised and the controls that SetUnitType fills are in
    // place.
    SetUnitType(type, playerIndex);
}

CUnitDesignsSubWndEntry::~CUnitDesignsSubWndEntry() = default;

void CUnitDesignsSubWndEntry::SetUnitType(CUnitType* type, int32_t playerIndex)
{
    // A null type changes nothing: a card filled earlier keeps its type, name and tooltip.
    if (type == nullptr) {
        return;
    }
    m_UnitType = type;
    SetText(type->GetDisplayName().c_str());
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_IMAGE))) {
        medallion->SetUnitType(type, playerIndex);
    }
    const int64_t cost = DesignsEntryProductionCost(GetUnitTypeTrainingCost(type, playerIndex, nullptr, nullptr));
    const std::string text = FormatScreenTextOrBare(
        "CUnitDesignsSubWndEntry: ProductionCost",
        classEditFieldWin::GetTableString("UnitTypeInfoCard", "ProductionCost", 1, 0), {SFormatArg::Int(cost)});
    SmartPtr<CUnitTypeInfoCard> card(new (std::nothrow) CUnitTypeInfoCard(type, playerIndex, nullptr));
    // If the card can't be allocated, the name and medallion are already set and only the tooltip
    // card is missing.
    if (card) {
        card->SetExtraText(text.c_str());
    }
    SetControlToolTip(CONTROL_BACK, card.Get());
}

void CUnitDesignsSubWndEntry::SetText(const char* text)
{
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, text != nullptr ? text : "");
    }
}

CUnitType* CUnitDesignsSubWndEntry::GetUnitType() const
{
    // The caller receives a reference of its own and must release it; null comes back without one
    // when no type was set.
    if (m_UnitType) {
        m_UnitType->AddRef();
    }
    return m_UnitType.Get();
}
