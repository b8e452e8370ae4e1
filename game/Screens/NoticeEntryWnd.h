#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CMainGameWnd;
class CReportItem;

// The two rows of the main game screen's notice list (control 25 of
// CMainGameWnd): a header per category and a row per notice. Both are made
// by CMainGameWnd::RebuildNoticeList for the list of the moment and closed
// (deferred) at the next rebuild; the window keeps them, the list borrows
// them. Their clicks go to the main game window that holds their list.
//
// Threads: main (game) thread.

// A category's header: its icon tinted in the category's colour, its name
// as tooltip, and while collapsed the number of its notices. A click
// collapses or expands the category, a right click dismisses all of it.
class CMainGameCategoryEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_COUNT = 1;
    static constexpr uint32_t CONTROL_COUNT_BACK = 2;
    static constexpr uint32_t CONTROL_IMAGE = 3;

    // The row layout loaded at once; the row takes the container's size.
    explicit CMainGameCategoryEntryWnd(CCustomListBox* list);

    // Categories 1..7 have a header (icon, tint, name); another category
    // leaves the icon empty and the tooltip off.
    void SetCategory(int32_t category);
    void SetCount(int32_t count);
    // The count and its back show only while collapsed.
    void SetCollapsed(int32_t collapsed);
    int32_t GetCategory() const { return m_Category; }
    int32_t GetCount() const { return m_Count; }
    int32_t IsCollapsed() const { return m_Collapsed; }

    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The header's texts and looks of a category (1..7); null for another.
    static const char* GetCategoryName(int32_t category);
    static const char* GetCategoryIcon(int32_t category);

private:
    int32_t m_Category = 1;
    int32_t m_Collapsed = 1;
    int32_t m_Count = 0;
};

// One notice: expanded, its text beside a large icon and the row as tall
// as the text; collapsed, a small icon only. The text and the picture are
// also the row's tooltip (CEventListEntryTooltipData). A click follows the
// notice (its unit, city, page or tile) and removes it, except a threat
// notice that found a unit; a right click dismisses it. An expanded notice
// of an older turn collapses once it has been shown "ExpandedEventTime"
// milliseconds (COrvaneDefs; 3000 without them).
//
// Ownership: one reference on its item.
class CMainGameEventEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_CONTAINER = 0;
    static constexpr uint32_t CONTROL_SMALL_BACK = 1;
    static constexpr uint32_t CONTROL_SMALL_IMAGE = 2;
    static constexpr uint32_t CONTROL_BACK = 3;
    static constexpr uint32_t CONTROL_TITLE = 4;
    static constexpr uint32_t CONTROL_IMAGE = 5;
    static constexpr int32_t DEFAULT_EXPANDED_TIME_MS = 3000;

    // item may be null (an empty row); the item's new flag is cleared.
    CMainGameEventEntryWnd(CCustomListBox* list, CReportItem* item, int32_t expanded);
    ~CMainGameEventEntryWnd() override;

    // The base's show, then the controls of the expanded state.
    void Show() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Tooltip, icons, tint and text from the item, and the row's height.
    void UpdateContents();
    void ApplyExpandedState();
    // While expanded: counts the item's shown time, and collapses an item
    // of an older turn once the time is past the limit.
    void UpdateExpandTimer(uint32_t elapsedMs);

    // Borrowed: the row holds its reference.
    CReportItem* GetItem() const { return m_Item; }
    // The item's reference let go now: a row closed for deletion at the
    // next frame must not keep the game's objects past the game's end.
    void DropItem();
    int32_t IsExpanded() const { return m_Expanded; }
    uint16_t GetCollapsedHeight() const { return m_CollapsedHeight; }

    // The picture of a notice: its icon, or its medallion when the icon
    // is the default one and a medallion is set.
    static std::string GetNoticePicture(const CReportItem& item);
    // A colour of four floats (0..1) as 0xAARRGGBB.
    static uint32_t ColourToARGB(const float rgba[4]);

private:
    // Control 0 and the row take the height; the back and the title grow
    // by what the row grows over its layout height.
    void SetRowHeight(int32_t height);

    uint16_t m_CollapsedHeight = 0;    // the container's layout height
    uint16_t m_BackHeight = 0;         // control 3's layout height
    uint16_t m_TitleHeight = 0;        // control 4's layout height
    CReportItem* m_Item = nullptr;     // one reference
    int32_t m_Expanded = 1;
};

// The main game window whose list holds the row; null for a row elsewhere.
CMainGameWnd* FindNoticeRowOwner(const CCustomListBoxEntry& row);
