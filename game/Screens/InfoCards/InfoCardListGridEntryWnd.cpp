/*
 * Builds and lays out a row whose cells sit side by side in an inner grid that refers to them
 * without owning them. AddCell fills the grid and remembers which cell stretches; Relayout then
 * sizes that cell from the content widths of the others and fits the row's height to the tallest.
 * The grid pointer and the stretch index are the shared state, and EmptyGrid clears the cells and
 * the index together for Reset, SetInUse and the destructor.
 */
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"

#include "engine/GUI/CustomListGrid.h"

#include <algorithm>

CInfoCardListGridEntryWnd::CInfoCardListGridEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, InfoCardLineType::ListGrid)
{
    static constexpr const char* NAMES[] = {"InfoCard_Stat_Grid_Grid_List"};
    BuildRow("InfoCardListGridEntryWnd", LAYOUT, NAMES, 1, "InfoCard_Stat_Grid_Back", 0);
    // The cast gives null when the control is missing or is of another type, so the methods below
    // test m_Grid before they use it.
    m_Grid = dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_GRID));
    if (m_Grid != nullptr) {
        // The cells belong to the card window's row cache.
        m_Grid->SetOwnsEntries(false);
        m_Grid->SetVariableLines(true);
    }
}

CInfoCardListGridEntryWnd::~CInfoCardListGridEntryWnd()
{
    // The cells outlive the row in the cache: let them go first.
    EmptyGrid();
}

uint32_t CInfoCardListGridEntryWnd::AddCell(CCustomListBoxEntry* row, uint32_t userData, bool atTop, bool stretch)
{
    if (m_Grid == nullptr || row == nullptr) {
        return 0;
    }
    const uint32_t count = atTop ? m_Grid->AddEntryAtTop(row, userData, false) : m_Grid->AddEntry(row, userData, false);
    if (stretch) {
        // Looked up after the insertion, so the index is right for either end. A later stretch
        // cell takes over from an earlier one.
        m_StretchIndex = m_Grid->IndexOfEntry(row);
        return uint32_t(m_StretchIndex);
    }
    // A cell put at the top moves the stretch cell down by one: the same
    // cell keeps stretching.
    if (atTop && m_StretchIndex >= 0) {
        ++m_StretchIndex;
    }
    return count;
}

void CInfoCardListGridEntryWnd::RefreshGrid()
{
    if (m_Grid != nullptr) {
        m_Grid->RefreshLayout(true);
    }
}

int32_t CInfoCardListGridEntryWnd::GetFreeWidth() const
{
    if (m_Grid == nullptr) {
        return 0;
    }
    // Counts the cells' present widths, not their content widths: a grid 300 wide with a start
    // offset of 10 and cells of 100 and 150 leaves 40. The result goes negative when the cells
    // overflow.
    int32_t free = int32_t(m_Grid->GetWidth()) - m_Grid->GetStartOffsetX();
    for (uint32_t index = 0; index < m_Grid->GetEntryCount(); ++index) {
        if (const CCustomListBoxEntry* cell = m_Grid->GetEntry(index)) {
            free -= cell->GetWidth();
        }
    }
    return free;
}

void CInfoCardListGridEntryWnd::Relayout()
{
    if (m_Grid == nullptr) {
        return;
    }
    const uint32_t count = m_Grid->GetEntryCount();
    if (count != 0) {
        int32_t others = 0;
        for (uint32_t index = 0; index < count; ++index) {
            if (int32_t(index) == m_StretchIndex) {
                continue;
            }
            if (const auto* cell = dynamic_cast<const CInfoCardEntryWnd*>(m_Grid->GetEntry(index))) {
                others += cell->GetContentWidth();
            }
        }
        if (m_StretchIndex >= 0 && uint32_t(m_StretchIndex) < count) {
            CCustomListBoxEntry* stretchCell = m_Grid->GetEntry(uint32_t(m_StretchIndex));
            // The row's width less the others' content widths: 300 with others of 120 and 40 gives
            // 140.
            stretchCell->SetRectAndRelayout(int32_t(GetWidth()) - others, stretchCell->GetHeight(),
                                            stretchCell->GetX(), stretchCell->GetY());
            if (auto* cardCell = dynamic_cast<CInfoCardEntryWnd*>(stretchCell)) {
                // Runs after the new width is set, so that a cell which lays out its own content
                // works from it.
                cardCell->Relayout();
            }
        }
        m_Grid->RefreshLayout(true);
    }
    int32_t tallest = 0;
    for (uint32_t index = 0; index < count; ++index) {
        if (const CCustomListBoxEntry* cell = m_Grid->GetEntry(index)) {
            tallest = std::max<int32_t>(tallest, cell->GetHeight());
        }
    }
    // An empty grid leaves tallest at 0, and the row then keeps its height.
    if (tallest > 0 && tallest != int32_t(GetHeight())) {
        SetRectAndRelayout(GetWidth(), tallest, GetX(), GetY());
        m_Grid->RefreshLayout(true);
    }
}

int16_t CInfoCardListGridEntryWnd::GetContentWidth() const
{
    if (m_Grid == nullptr) {
        return 0;
    }
    int32_t sum = 0;
    for (uint32_t index = 0; index < m_Grid->GetEntryCount(); ++index) {
        if (const auto* cell = dynamic_cast<const CInfoCardEntryWnd*>(m_Grid->GetEntry(index))) {
            sum += cell->GetContentWidth();
        }
    }
    // Summed in 32 bits and clamped, because a plain cast could wrap: 40000 becomes 32767, not a
    // negative width.
    return int16_t(std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX));
}

void CInfoCardListGridEntryWnd::SetInUse(bool inUse)
{
    CInfoCardEntryWnd::SetInUse(inUse);
    if (!inUse) {
        EmptyGrid();
    }
}

void CInfoCardListGridEntryWnd::Reset()
{
    EmptyGrid();
}

void CInfoCardListGridEntryWnd::EmptyGrid()
{
    // An index kept from the old cells would make an unrelated cell stretch after a refill.
    m_StretchIndex = -1;
    if (m_Grid != nullptr) {
        m_Grid->RemoveAllEntries();
    }
}
