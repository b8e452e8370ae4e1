#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CAbilityBonusOption;
class CCity;
class CCustomListBox;

// The trophy window (popup kind 75, "TrophyWnd"): a trophy the local
// player won from a slain monster or a finished quest, with its picture,
// description and origin, and the player's cities, each with its current
// values of the resources the trophy changes. Assign puts the trophy's
// game modifiers on the chosen city with one "Event_ApplyCityLevelUpBonuses"
// (every bonus's source name "Trophy") and closes the window. A player
// without cities never sees it: it hides at once.
//
// Made hidden by the shell's window factory, registered as the kind's
// window and kept in the program-wide GetTrophyWnd.
//
// Ownership: the trophy and the chosen city are held with one reference
// each while shown; the lists own their rows.
//
// Threads: game thread.
class CTrophyWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_IMAGE = 2;
    static constexpr uint32_t CONTROL_SOURCE = 3;
    static constexpr uint32_t CONTROL_DESCRIPTION = 4;
    static constexpr uint32_t CONTROL_CITY_LIST_TITLE = 5;
    static constexpr uint32_t CONTROL_ASSIGN = 6;
    static constexpr uint32_t CONTROL_STAT_LIST = 7;
    static constexpr uint32_t CONTROL_CITY_LIST = 8;
    static constexpr uint32_t CONTROL_COUNT = 9;
    static constexpr const char* CLASS_NAME = "CTrophyWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\TrophyWnd.zudedo";
    static constexpr const char* STRING_TABLE = "TrophyWnd";
    // The source name of every bonus a trophy puts on a city.
    static constexpr const char* BONUS_SOURCE_NAME = "Trophy";

    // Hidden, a child of the parent; registers as the kind's window and the
    // global.
    explicit CTrophyWnd(MWin* parent);
    // Unregisters, clears the global when it is this window, releases the
    // trophy and the city.
    ~CTrophyWnd() override;

    // Once: the controls from the layout, the two lists kept, the Assign
    // caption; then the base.
    void Initialize() override;
    // ClearTrophy, then the base.
    void Hide(bool notifyParent = false) override;
    // The base, then hidden at once when the city list has no row.
    void Show() override;
    // The row layout loaded and its texture pack queued once, then the base.
    void LoadResources() override;
    // 0 until the row layout's textures are in, then the base.
    int PollResources() override;
    // Initialises when needed, ClearTrophy; a CTrophyWndMessageData fills
    // the texts and the city list; without a world the window hides.
    void SetMessageData(CMessageData* data) override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The player's cities, in order, each with the trophy's resources once;
    // selects the first row. Nothing without the list, a world or a trophy.
    void FillCityList(int32_t playerIndex);
    // One "Event_ApplyCityLevelUpBonuses" to the chosen city with every
    // modifier of the trophy, then hidden; without a city or a trophy a
    // warning and only hidden.
    void ApplyAbilityBonusAndClose();
    // The trophy and the chosen city released, both lists emptied.
    void ClearTrophy();

    // Borrowed; null while none.
    CAbilityBonusOption* GetTrophy() const { return m_Trophy.Get(); }
    CCity* GetChosenCity() const { return m_ChosenCity.Get(); }
    // Borrowed; null before Initialize or with a layout without them.
    CCustomListBox* GetStatList() const { return m_StatList; }
    CCustomListBox* GetCityList() const { return m_CityList; }

private:
    SmartPtr<CAbilityBonusOption> m_Trophy;
    SmartPtr<CCity> m_ChosenCity;
    CCustomListBox* m_StatList = nullptr;   // control 7
    CCustomListBox* m_CityList = nullptr;   // control 8
    bool m_RowPackQueued = false;
};

// The registered window, or null.
CTrophyWnd* GetTrophyWnd();
