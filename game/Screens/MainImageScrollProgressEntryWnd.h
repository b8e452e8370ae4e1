#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CMedallionBox;
class CPieGraph;

// One entry of a city's production queue as a row: its picture, a pie of
// the production put in (a ring round the picture), the turns until it is
// done and a remove button. The training and construction rows fill it;
// both can be dragged for reordering (the screens that must not reorder
// clear the row's drag flag).
//
// Layout "screens/MainTrainUnitEntryWnd.zudedo", texts the table
// "MainImageScrollProgressEntryWnd"; the row takes the size of its
// "Main_Unit_Training_Entry". A layout without one of the controls loads
// with a warning, and the row leaves out what the control shows.
//
// Ownership: the controls are the row's children.
//
// Threads: main thread.
class CMainImageScrollProgressEntryWnd : public CCustomListBoxEntry
{
public:
    enum EControl : uint32_t
    {
        CONTROL_IMAGE = 0,
        CONTROL_PIE = 1,
        CONTROL_TURNS = 2,
        CONTROL_TURNS_BACK = 3,
        CONTROL_REMOVE = 4,
        CONTROL_COUNT = 5
    };
    static constexpr const char* LAYOUT_FILE = "screens/MainTrainUnitEntryWnd.zudedo";
    static constexpr const char* ENTRY_NAME = "Main_Unit_Training_Entry";
    // The first slice begins at a quarter turn, so the pie fills clockwise
    // from the top.
    static constexpr float PIE_START_ANGLE = 1.5707964f;

    explicit CMainImageScrollProgressEntryWnd(CCustomListBox* list);
    ~CMainImageScrollProgressEntryWnd() override;

    // done of total as a two-slice pie: ceil(done / total x 100) percent
    // red to yellow, the rest black. Nothing when total is below done; a
    // total of 0 counts as 1.
    virtual void SetProgress(float done, float total);
    // hide 1 hides the remove button, 0 shows it.
    void ShowRemoveButton(int32_t hide);
    // The pie's highlight of the slice under the pointer.
    void SetHoverHighlight(bool on);

    // Null when the layout lacks the control.
    CMedallionBox* GetImage() const { return m_Image; }
    CPieGraph* GetPie() const { return m_Pie; }
    // The turns text as last set ("" when hidden).
    const char* GetTurnsText() const;
    bool IsRemoveButtonShown() const;

protected:
    // A non-empty text shows the turns' back and goes to the turns; an
    // empty one hides the back.
    void SetTurnsText(const char* text);
    // "NoProductionTurnsSmall" of table "BuildListWnd" for turns below 0,
    // else the number.
    static const char* FormatTurns(int32_t turns, char* buffer, size_t size);
    // The remove button (control 4) was clicked (a 0x8020 of the row's).
    bool IsRemoveClick(uint32_t message) const;

private:
    CMedallionBox* m_Image = nullptr;   // control 0, a child
    CPieGraph* m_Pie = nullptr;         // control 1, a child
};
