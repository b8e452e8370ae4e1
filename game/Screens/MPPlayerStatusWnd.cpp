/*
 * Keeps a draggable panel with one row per player and fits its height to the number of rows. Rows
 * live in m_Rows, which owns them, while the list control only displays them; so a row is taken
 * out of the list before it is deleted. Players may be added before Initialize has found the list,
 * and their rows are attached then. Adding or removing a player ends in Resize, which also has the
 * main window lay out its right column again.
 */
#include "game/Screens/MPPlayerStatusWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/MPPlayerStatusEntryWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/SidePanelDocking.h"

#include <algorithm>
#include <new>

namespace
{
CMPPlayerStatusWnd* g_MPPlayerStatusWnd = nullptr;

constexpr const char* PLAYER_STATUS_CONTROL_NAMES[CMPPlayerStatusWnd::CONTROL_COUNT] = {
    "Player_List_Back",
    "Player_List_Title",
    "Player_List",
};
} // namespace

CMPPlayerStatusWnd* GetMPPlayerStatusWnd()
{
    return g_MPPlayerStatusWnd;
}

CMPPlayerStatusWnd::CMPPlayerStatusWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MPPlayerStatusWnd");
    SetLayoutFile(LAYOUT_FILE);
    // Only the first panel registers itself; a second one made meanwhile leaves the pointer alone,
    // and the destructor clears it only for the registered panel.
    if (g_MPPlayerStatusWnd == nullptr) {
        g_MPPlayerStatusWnd = this;
    }
}

CMPPlayerStatusWnd::~CMPPlayerStatusWnd()
{
    // The cast gives null when the handle has no list, which skips the detaching; the rows are
    // deleted below in either case.
    if (auto* list = dynamic_cast<CCustomListBox*>(m_ListHandle.Get())) {
        for (CMPPlayerStatusEntryWnd* row : m_Rows) {
            list->RemoveEntry(row);
        }
    }
    for (CMPPlayerStatusEntryWnd* row : m_Rows) {
        delete row;
    }
    m_Rows.clear();
    if (g_MPPlayerStatusWnd == this) {
        g_MPPlayerStatusWnd = nullptr;
    }
}

void CMPPlayerStatusWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(PLAYER_STATUS_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CMPPlayerStatusWnd", PLAYER_STATUS_CONTROL_NAMES, CONTROL_COUNT);
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetDraggable(true);
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    m_ListHandle.Reset(m_List);
    if (m_List != nullptr) {
        // The panel deletes its rows itself: the list only lets go of them.
        m_List->SetOwnsEntries(false);
        // The height the panel needs around the list, taken while both still have their layout
        // sizes. With a panel of 200 and a list of 150 it is 50, which Resize adds to the height
        // of the rows. It has to be set before the first Resize.
        m_ListMargin = int16_t(int32_t(GetHeight()) - int32_t(m_List->GetHeight()));
        // Rows added before this point were built with a null list, so they get their owner here
        // and are then added in the order they came.
        for (CMPPlayerStatusEntryWnd* row : m_Rows) {
            row->SetOwnerList(m_List);
            m_List->AddEntry(row, 0, false);
        }
        m_List->LayoutRows();
    }
    Resize();
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, TITLE_TEXT);
    }
    classEditFieldWin::Initialize();
}

void CMPPlayerStatusWnd::PopOutToRoot()
{
    MWin::PopOutToRoot();
}

void CMPPlayerStatusWnd::ReturnToOwner(bool /*keepPosition*/)
{
    UpdatePanelDocking(*this, m_Docked);
    MWin::ReturnToOwner(true);
}

void CMPPlayerStatusWnd::LoadResources()
{
    QueueExtraLayouts(m_RowPackQueued, {CMPPlayerStatusEntryWnd::LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CMPPlayerStatusWnd::PollResources()
{
    // The row layout has to be ready as well, because a row loads it in its constructor.
    if (!AreExtraLayoutsReady({CMPPlayerStatusEntryWnd::LAYOUT_FILE})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CMPPlayerStatusWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        SetFirstShowPending(0);
    }
}

intptr_t CMPPlayerStatusWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                           uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_DRAG_START:
        SetDragging(true, true);
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_BUTTON_CLICKED:
        return 1;
    default:
        return 0;
    }
}

void CMPPlayerStatusWnd::AddStatusPlayer(int32_t playerId)
{
    // One row per player: a repeated add changes nothing, so lookups by player id are unambiguous.
    if (FindRow(playerId) != nullptr) {
        return;
    }
    auto* row = new (std::nothrow) CMPPlayerStatusEntryWnd(m_List, playerId);
    if (row == nullptr) {
        return;
    }
    m_Rows.push_back(row);
    if (m_List != nullptr) {
        m_List->AddEntry(row, 0, false);
        m_List->LayoutRows();
        Resize();
    }
}

void CMPPlayerStatusWnd::RemoveStatusPlayer(int32_t playerId)
{
    const auto found = std::find_if(m_Rows.begin(), m_Rows.end(), [&](const CMPPlayerStatusEntryWnd* row) {
        return row->GetPlayerId() == playerId;
    });
    if (found == m_Rows.end()) {
        return;
    }
    // The pointer is copied out first, since erasing from the vector invalidates the iterator and
    // the row still has to be deleted.
    CMPPlayerStatusEntryWnd* row = *found;
    if (m_List != nullptr) {
        m_List->RemoveEntry(row);
        m_List->LayoutRows();
    }
    m_Rows.erase(found);
    delete row;
    if (m_List != nullptr) {
        // Runs after the erase because Resize counts m_Rows and may read the height of its first
        // row.
        Resize();
    }
}

void CMPPlayerStatusWnd::SetStatusPlayerTurnDone(int32_t playerId, int32_t done)
{
    if (CMPPlayerStatusEntryWnd* row = FindRow(playerId)) {
        row->SetTurnDone(done);
    }
}

void CMPPlayerStatusWnd::ClearStatusPlayers()
{
    // The list lets go of the rows first, so it holds no pointers to them once they are deleted.
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    for (CMPPlayerStatusEntryWnd* row : m_Rows) {
        delete row;
    }
    m_Rows.clear();
}

void CMPPlayerStatusWnd::Resize()
{
    if (m_List == nullptr) {
        return;
    }
    int32_t perLine = 1;
    if (const auto* grid = dynamic_cast<const CCustomListGrid*>(m_List)) {
        perLine = std::max<int32_t>(1, int32_t(grid->GetColumns()));
    }
    const int32_t count = int32_t(m_Rows.size());
    // Rounds up, so a partly filled line counts as a whole one: 7 rows in 2 columns give (7 + 1) /
    // 2 = 4 lines. No rows give 0 lines, leaving only the margin as height. Beyond MAX_SHOWN_LINES
    // the panel stops growing.
    const int32_t lines = std::min(MAX_SHOWN_LINES, (count + perLine - 1) / perLine);
    int32_t rowHeight = m_List->GetRowHeight();
    // While the list reports no row height, the first row's own height stands in, which comes from
    // its layout.
    if (rowHeight <= 0 && !m_Rows.empty()) {
        rowHeight = m_Rows.front()->GetHeight();
    }
    SetRectAndRelayout(GetWidth(), lines * rowHeight + m_ListMargin, GetX(), GetY());
    if (CMainGameWnd* main = GetMainGameWnd()) {
        main->LayoutRightColumn();
    }
}

CMPPlayerStatusEntryWnd* CMPPlayerStatusWnd::FindRow(int32_t playerId) const
{
    for (CMPPlayerStatusEntryWnd* row : m_Rows) {
        if (row->GetPlayerId() == playerId) {
            return row;
        }
    }
    return nullptr;
}
