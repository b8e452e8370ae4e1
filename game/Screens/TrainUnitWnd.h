#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CBuildListEntryWnd;
class CCity;
class CCustomListBox;
class CUnitGroupingType;
class CUnitType;

// The train unit window (popup kind 74): the unit designs a city may
// train as a list of unit rows (CBuildListEntryWnd), the stats and costs
// of the chosen one, up to four unit groupings as buttons, and the Train
// button that asks the city to train the design in the chosen grouping
// (CCity::RequestTrainUnit, "Event_TrainUnit"). A child of the main game
// window, made hidden by its constructor; the popup manager opens it with
// a CTrainUnitWndMessageData naming the city.
//
// The rows' preview units are display-only (CUnitInTraining's preview
// form): filling the window never touches the world's object lists, the
// city's troop reserve or a save.
//
// Layout "screens/TrainUnitWnd.zudedo", window name and string table
// "TrainUnitWnd"; the rows' layout "screens/BuildListEntry.zudedo" is
// loaded with it. A layout without a control loads with one warning and
// the window leaves out what that control shows.
//
// Ownership: the unit list (a control) owns its rows; one reference on
// the city; the shown row is borrowed from the list.
//
// Threads: main (game) thread.
class CTrainUnitWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CTrainUnitWnd";
    static constexpr const char* WINDOW_NAME = "TrainUnitWnd";
    static constexpr const char* LAYOUT_FILE = "screens/TrainUnitWnd.zudedo";
    static constexpr const char* ROW_LAYOUT_FILE = "screens/BuildListEntry.zudedo";
    static constexpr int32_t POPUP_KIND = 74;
    // The city's UI action that shows this window (CCity::PerformUIAction).
    static constexpr int32_t CITY_ACTION = 2;
    static constexpr uint32_t MAX_GROUPING_BUTTONS = 4;
    // The number of stats shown (controls 24..41, three each).
    static constexpr uint32_t STAT_COUNT = 6;

    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_TITLE = 1,
        CONTROL_GROUPING_BACK = 2,
        CONTROL_POPULATION = 3,
        CONTROL_POPULATION_ICON = 4,
        CONTROL_GROUPING_TITLE = 5,
        CONTROL_GROUPING_BUTTON_1 = 6,    // .. 9
        CONTROL_GROUPING_IMAGE_1 = 10,    // .. 13
        CONTROL_GROUPING_NAME_1 = 14,     // .. 17
        CONTROL_LIST_TITLE = 18,
        CONTROL_LIST = 19,
        CONTROL_LIST_SCROLL = 20,
        CONTROL_UNIT_NAME = 21,
        CONTROL_UNIT_TURNS = 22,
        CONTROL_PORTRAIT = 23,
        CONTROL_STAT_LABEL_1 = 24,        // stat n: 21 + 3n label, 22 + 3n icon, 23 + 3n value
        CONTROL_COST_GRID = 42,
        CONTROL_COST_TITLE = 43,
        CONTROL_DESIGN = 44,
        CONTROL_TRAIN = 45,
        CONTROL_DONE = 46,
        CONTROL_STATS_FRAME = 47,
        CONTROL_PORTRAIT_BACK = 48,
        CONTROL_NEXT_CITY = 49,
        CONTROL_PREVIOUS_CITY = 50,
        CONTROL_CITY_ARROW_A = 51,
        CONTROL_CITY_ARROW_B = 52,
        CONTROL_COUNT = 53
    };

    // Hidden, named "TrainUnitWnd", a child of parent; the global below
    // points at it until it goes.
    explicit CTrainUnitWnd(MWin* parent);
    ~CTrainUnitWnd() override;

    // Once: the controls made (grouping buttons disabled and greyed, the
    // stat labels set), the default key map, then the base.
    void Initialize() override;
    // Hides, hides the main game window's left container, releases the
    // Train action's look and empties the list.
    void Hide(bool notifyParent = false) override;
    // Leaves city build mode, shows the window and the main game window's
    // left container, and keeps the Train action pressed.
    void Show() override;
    // Once: the row layout into the layout cache with its pack, then the
    // base.
    void LoadResources() override;
    // 0 until the row layout's pack is loaded, then the base's answer.
    int PollResources() override;
    // A CTrainUnitWndMessageData: the window shows its city (only the list
    // and the population are refreshed when that city is shown already);
    // anything else is ignored.
    void SetMessageData(CMessageData* data) override;
    // The fixed stat icons and the grouping back's tint (the local
    // player's colour).
    void OnFirstShow() override;
    // The stat tooltips removed, the city dropped, the list emptied.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Asks the shown city to train the row's design: the design's fixed
    // grouping, else for a groupable design the selected button's
    // grouping, else none; the troop count asked is the grouping's (1
    // without one). 1 when the request was posted; 0 (nothing asked)
    // without a city, for a null or untrainable row.
    int32_t TrainUnit(CBuildListEntryWnd* row);
    // Clears the list's selection and hides.
    void Close();
    // The list and the population text refilled from the model.
    void RefreshList();
    // Lets go of everything of the game shown (the rows, their preview
    // units, the city) without hiding: a game's end, before its
    // definitions go.
    void Clear();

    // The offered groupings rebuilt from the definitions (at most four;
    // the last one available to the owner and the city selected).
    void BuildGroupingButtons();
    // The list refilled; the chosen design kept chosen when it is still
    // listed.
    void FillList();
    // The window's height fitted to the list's rows, its bottom on the
    // main game window's left container (the screen's bottom without it).
    void FitToList();
    // The grouping buttons enabled, tinted and pressed for the row's
    // design (all disabled for a null row).
    void UpdateGroupingButtons(CBuildListEntryWnd* row);
    // The row's unit, stats and costs shown; a null row clears them.
    void ShowUnitDetails(CBuildListEntryWnd* row);
    // forward: the owner's next city, else the previous one; the new city
    // reopens the window through its UI action.
    void SwitchCity(bool forward);
    // Selects grouping button index (0..3) and refills the list; an index
    // past the offered buttons changes nothing.
    void SelectGroupingButton(uint32_t index);

    // The grouping a design trains in with the current selection, with a
    // reference for the caller; null for none (a design that cannot be
    // grouped, or no grouping offered).
    CUnitGroupingType* GetTrainingGroupingFor(const CUnitType* unitType) const;

    // Borrowed; null before a payload.
    CCity* GetCity() const { return m_City.Get(); }
    // Null before the controls are made.
    CCustomListBox* GetList() const { return m_List; }
    CCustomListBox* GetCostGrid() const { return m_CostGrid; }
    // Unit grouping type indices (GetUnitGroupingTypeByIndex), one per
    // button shown.
    const std::vector<int32_t>& GetOfferedGroupings() const { return m_Groupings; }
    uint32_t GetSelectedGroupingButton() const { return m_SelectedGrouping; }
    // Borrowed from the list; null when no row is shown.
    CBuildListEntryWnd* GetShownRow() const { return m_ShownRow; }

private:
    void SetupControls();
    // The stats' labels (with the controls) and fixed icons (first show).
    void SetupStatLabels();
    void SetFixedStatIcons();
    void ClearUnitDetails();
    void FillCostGrid(CBuildListEntryWnd* row);
    void RefreshPopulation();
    void SetStatValue(uint32_t stat, const std::string& text);
    void PlayUISound(const char* name) const;
    // The list's selected row, else its hover row; null for none.
    CBuildListEntryWnd* GetChosenRow() const;

    CCustomListBox* m_List = nullptr;       // control 19
    CCustomListBox* m_CostGrid = nullptr;   // control 42
    std::vector<int32_t> m_Groupings;
    SmartPtr<CCity> m_City;
    uint32_t m_SelectedGrouping = 0;
    CBuildListEntryWnd* m_ShownRow = nullptr;
    int16_t m_NonListHeight = 0;
    int32_t m_ListLayoutHeight = 0;   // the list's height in the layout
    int16_t m_Width = 320;
    bool m_ControlsMade = false;
    bool m_RowLayoutQueued = false;
};

// The window, or null before the main game window made it (or after it
// went).
CTrainUnitWnd* GetTrainUnitWnd();

// The main game window's selection moved: a shown window shows the city
// when the local player owns it, and closes for another player's city or
// none (null). Nothing while the window is hidden or not made.
void UpdateTrainUnitWindowForCity(CCity* city);
