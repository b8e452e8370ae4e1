#pragma once

#include "game/Screens/FrontEnd/CreateSovereignOptionPage.h"

#include <cstdint>
#include <vector>

class CCreateSovereignCheckboxEntryWnd;
class CCustomListBox;
class CUnitType;

// Page 2 of the sovereign creator: talents, which cost customisation
// points, and weaknesses, which give points back; both are the options of
// the "Champion_Talent" bonuses, split by the sign of their cost. Within one
// bonus one option at most is taken, so taking one replaces the other and
// only the difference is charged. A row the points cannot pay for, and a
// weakness whose points are already spent, is disabled and ignores clicks.
//
// Made by the creator and attached to its page container; the one page is
// kept in g_pCreateSovereignTalentsSubWnd.
//
// Ownership: the rows are made on the first fill and owned here (the lists
// do not own them).
//
// Threads: main thread.
class CCreateSovereignTalentsSubWnd : public CCreateSovereignOptionPageWnd
{
public:
    static constexpr uint32_t CONTROL_TALENTS_TITLE = CONTROL_FIRST_TITLE;
    static constexpr uint32_t CONTROL_TALENTS_DETAILS = CONTROL_FIRST_DETAILS;
    static constexpr uint32_t CONTROL_TALENTS_LIST = CONTROL_FIRST_LIST;
    static constexpr uint32_t CONTROL_WEAKNESSES_TITLE = CONTROL_SECOND_TITLE;
    static constexpr uint32_t CONTROL_WEAKNESSES_DETAILS = CONTROL_SECOND_DETAILS;
    static constexpr uint32_t CONTROL_WEAKNESSES_LIST = CONTROL_SECOND_LIST;

    static constexpr const char* LAYOUT = "CreateSovereignTalentsSubWnd";
    static constexpr const char* TEXT_TABLE = "CreateSovereignTalentsSubWnd";
    // The tint of a disabled row's tick box.
    static constexpr uint32_t DISABLED_TINT = 0x33FFFFFF;

    explicit CCreateSovereignTalentsSubWnd(MWin* parent = nullptr);
    ~CCreateSovereignTalentsSubWnd() override;

    // Once: the controls from the layout, the titles, the lists' settings.
    void Initialize() override;
    // The tick rows' layout queued once, then the base.
    void LoadResources() override;
    // 0 until the row layout is ready; initializes once the layout is in.
    int PollResources() override;
    // FillLists.
    void Refresh() override;

    // Both lists filled, ticked as the type has the options, each row
    // enabled or disabled by what the points remaining allow. Nothing
    // without lists or type.
    void FillLists();
    // The row's option taken or dropped and the points corrected. 0 for a
    // disabled row or without type, else 1.
    int ApplyRow(CCreateSovereignCheckboxEntryWnd& row);
    // Control 1 or 4 shows the description of the row's option.
    void ShowRowDetails(MWin* row) override;

    // Null before the controls are made.
    CCustomListBox* GetTalentsList() const;
    CCustomListBox* GetWeaknessesList() const;
    const std::vector<CCreateSovereignCheckboxEntryWnd*>& GetRows() const { return m_Rows; }

private:
    int ApplyTickRow(CCreateSovereignCheckboxEntryWnd& row) override { return ApplyRow(row); }
    void DeleteRows();

    std::vector<CCreateSovereignCheckboxEntryWnd*> m_Rows;   // owned
};

// The one page; null before the creator made it and once it is deleted.
extern CCreateSovereignTalentsSubWnd* g_pCreateSovereignTalentsSubWnd;
