/*
 * Builds the three improvement rows, which differ in layout and in the texts they carry. Each
 * constructor gives BuildRow its control names and takes its size from the same named back
 * element; the row is then filled, and emptied by Reset for reuse. The difference row also
 * remembers its layout's text colour, since its setter may paint the new value in another.
 */
#include "game/Screens/InfoCards/InfoCardImprovementRows.h"

namespace
{
constexpr const char* TITLE_WITH_VALUE_CONTROLS[] = {
    "Improvement_Tip_Title",
    "Improvement_Tip_Value",
};
// Entry n is control n: the arrow sits at 2 and the new value at 3, so reordering this list means
// changing the CONTROL_ constants too.
constexpr const char* UPGRADE_DIFFERENCE_CONTROLS[] = {
    "Improvement_Tip_Title",
    "Improvement_Tip_Value",
    "Improvement_Tip_Arrow",
    "Improvement_Tip_Value2",
};
constexpr const char* IMPROVEMENT_ROW_BACK = "Improvement_Tip_Title_Back";

// An index without a control is skipped, so a row whose layout failed to load can still be reset.
void ImprovementRowEmptyText(classEditFieldWin& row, uint32_t index)
{
    if (row.GetControl(index) != nullptr) {
        row.SetStaticText(index, "");
    }
}

void ImprovementRowSetText(classEditFieldWin& row, uint32_t index, const char* text)
{
    if (row.GetControl(index) != nullptr) {
        row.SetStaticText(index, text != nullptr ? text : "");
    }
}
} // namespace

// ---- CInfoCardTitleWithValueEntryWnd ----

CInfoCardTitleWithValueEntryWnd::CInfoCardTitleWithValueEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, TitleWithValue)
{
    BuildRow("InfoCardTitleWithValueEntryWnd", "screens/InfoCardTitleWithValueEntryWnd.zudedo",
             TITLE_WITH_VALUE_CONTROLS, 2, IMPROVEMENT_ROW_BACK, 0);
}

CInfoCardTitleWithValueEntryWnd::~CInfoCardTitleWithValueEntryWnd() = default;

void CInfoCardTitleWithValueEntryWnd::Reset()
{
    ImprovementRowEmptyText(*this, CONTROL_TITLE);
    ImprovementRowEmptyText(*this, CONTROL_VALUE);
}

// ---- CInfoCardImprovementUpgradeDifferencesEntryWnd ----

CInfoCardImprovementUpgradeDifferencesEntryWnd::CInfoCardImprovementUpgradeDifferencesEntryWnd(
    CCustomListBox* list)
    : CInfoCardEntryWnd(list, ImprovementUpgradeDifferences)
{
    BuildRow("InfoCardImprovementUpgradeDifferencesEntryWnd",
             "screens/InfoCardImprovementUpgradeDifferencesEntryWnd.zudedo", UPGRADE_DIFFERENCE_CONTROLS, 4,
             IMPROVEMENT_ROW_BACK, 0);
    // Read after BuildRow, as the control comes from the layout; without it the field keeps its
    // opaque white.
    if (const MWin* value = GetControl(CONTROL_VALUE2)) {
        m_NewValueColour = value->GetTextColor();
    }
}

CInfoCardImprovementUpgradeDifferencesEntryWnd::~CInfoCardImprovementUpgradeDifferencesEntryWnd() = default;

void CInfoCardImprovementUpgradeDifferencesEntryWnd::SetDifference(const char* title, const char* value,
                                                                  const char* newValue, int64_t colour,
                                                                  bool hideValue)
{
    ImprovementRowSetText(*this, CONTROL_TITLE, title);
    ImprovementRowSetText(*this, CONTROL_VALUE, value);
    ImprovementRowSetText(*this, CONTROL_VALUE2, newValue);
    // The sentinel is a 64-bit -1, so opaque white passed as unsigned 0xFFFFFFFF (4294967295)
    // still counts as a real colour.
    SetControlTextColor(CONTROL_VALUE2, colour == INFO_CARD_DEFAULT_COLOUR ? m_NewValueColour : uint32_t(colour));
    // A new building has no old value: the old value and the arrow go.
    for (uint32_t index : {CONTROL_VALUE, CONTROL_ARROW}) {
        // hideValue is passed on whether true or false, so a reused row that hid these for a new
        // building shows them again for an upgrade.
        if (GetControl(index) != nullptr) {
            HideControl(index, hideValue, false);
        }
    }
}

// Only the texts are emptied; the new value's colour and the visibility of the old value and arrow
// last until the next SetDifference sets them.
void CInfoCardImprovementUpgradeDifferencesEntryWnd::Reset()
{
    ImprovementRowEmptyText(*this, CONTROL_TITLE);
    ImprovementRowEmptyText(*this, CONTROL_VALUE);
    ImprovementRowEmptyText(*this, CONTROL_VALUE2);
}

// ---- CInfoCardImprovementTextAndValueEntryWnd ----

CInfoCardImprovementTextAndValueEntryWnd::CInfoCardImprovementTextAndValueEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, ImprovementTextAndValue)
{
    BuildRow("InfoCardImprovementTextAndValueEntryWnd", "screens/InfoCardImprovementTextAndValueEntryWnd.zudedo",
             TITLE_WITH_VALUE_CONTROLS, 2, IMPROVEMENT_ROW_BACK, 0);
}

CInfoCardImprovementTextAndValueEntryWnd::~CInfoCardImprovementTextAndValueEntryWnd() = default;

void CInfoCardImprovementTextAndValueEntryWnd::Reset()
{
    ImprovementRowEmptyText(*this, CONTROL_TITLE);
    ImprovementRowEmptyText(*this, CONTROL_VALUE);
}
