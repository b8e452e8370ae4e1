#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"

#include <cstdint>
#include <vector>

class CCity;
class CCustomListBox;
class CCustomListGrid;
class CMainConstructionEntryWnd;
class CInfoCardThreatLevelEntryWnd;
class CMainImageScrollProgressEntryWnd;
class CMainResourcesEntryWnd;
class CMainTrainUnitEntryWnd;
class CMedallionBox;

// The city context panel of the main game screen (its right context
// host): the city's name on its owner's colour, the owner's crest, the
// capital mark, the threat of its garrison, its gold, prestige, research
// and production, the population and food bars, its level, and its
// production queue as progress rows.
//
// The queue of the local player's city is reordered by dragging a row
// onto another (or onto empty space: the end). The panel only asks: the
// city's request (CCity::RequestMoveQueueEntry) goes to the deciding
// machine, and the queue shows the new order once the city's event is
// applied and the city's panel refresh comes back (ShowCity again). Rows
// of another player's city cannot be dragged.
//
// The population bar's card is a generic card the panel fills; the threat
// row is the garrison's shield, tinted by its threat level.
//
// Layout "screens/MainContextDetailsSubWnd.zudedo", window name and string
// table "MainResourcesSubWnd"; the rows' layouts are loaded with it
// (LoadResources), and the panel is ready once they are. A layout without a
// control loads with one warning; the panel leaves out what it shows.
//
// Ownership: the rows come from pools owned here (the lists borrow them)
// and go with the panel or ReleaseResources; one reference to the city.
//
// Threads: main (game) thread.
class CMainResourcesSubWnd : public classEditFieldWin, public IGenericInfoCardSubject
{
public:
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_NAME = 1,
        CONTROL_NAME_TINT = 2,
        CONTROL_CREST = 3,
        CONTROL_CAPITAL = 4,
        CONTROL_RESOURCE_LIST = 5,
        CONTROL_QUEUE_LIST = 6,
        CONTROL_QUEUE_BACK = 7,
        CONTROL_QUEUE_NEXT = 8,
        CONTROL_THREAT_LIST = 9,
        CONTROL_FOOD_BAR = 10,
        CONTROL_POPULATION_BAR = 11,
        CONTROL_LEVEL = 12,
        CONTROL_COUNT = 13
    };
    static constexpr const char* LAYOUT_FILE = "screens/MainContextDetailsSubWnd.zudedo";
    static constexpr const char* CAPITAL_PICTURE = "Capital_Icon.png";

    // Hidden, under parent (the main game window, which moves it onto its
    // right context host); the global below points at it.
    explicit CMainResourcesSubWnd(MWin* parent);
    ~CMainResourcesSubWnd() override;

    // Once: SetupControls, then the base.
    void Initialize() override;
    // Once: the row layouts into the layout cache with their packs, then
    // the base.
    void LoadResources() override;
    // 0 until the row layouts' packs are loaded, then the base's answer.
    int PollResources() override;
    // The capital picture on control 4 at the first show.
    void OnFirstShow() override;
    // Clear, the pooled rows deleted, then the base.
    void ReleaseResources() override;
    // Mouse and button codes consumed; 0x8102 a queue row dropped (the
    // reorder request); 0x8405 consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The panel shows the city (null: emptied). Called by the main game
    // window for a city selection and each refresh of it.
    void ShowCity(CCity* city);
    // The city and every pooled row's objects let go; the lists and the
    // crest emptied. The main game window's ClearPanels calls it when a
    // game ends.
    void Clear();
    // The queue list rebuilt from the city's production queue; nothing
    // without the list or a queue.
    void RebuildQueue(CCity* city);
    // The population card's rows for the panel's city.
    void SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid) override;

    // The queue position a drop at the screen point aims at: the row under
    // it, else the number of rows (the end).
    int32_t GetDropTarget(int32_t screenX, int32_t screenY);
    // The dropped row's reorder: 1 when the request went out. A row of
    // another list, a city not the local player's or a position out of
    // the queue asks nothing (the last with one warning).
    int32_t RequestQueueMove(CMainImageScrollProgressEntryWnd* row, int32_t target);

    CCity* GetCity() const { return m_City.Get(); }
    // Null without the control (or once the tree deleted it).
    CCustomListBox* GetResourceList() const;
    CCustomListBox* GetQueueList() const;
    CCustomListBox* GetThreatList() const;
    // The population card of the city: its population under the
    // resource's icon, a divider, what the next level needs and what the
    // food allows. Nothing without a window, a grid or a city.
    static void AppendPopulationRows(CInfoCardWnd* window, CCustomListGrid* listGrid, CCity* city);

private:
    void SetupControls();
    void FillHeader();
    void FillResources();
    void FillThreat();
    // One row of the pool for the resource (by its "Type"), appended to
    // the resource list; title "" keeps the resource's name.
    void AddResourceRow(const char* resourceName, const char* title);
    CMainTrainUnitEntryWnd* AcquireTrainingRow();
    CMainConstructionEntryWnd* AcquireConstructionRow();
    void DeletePooledRows();

    CMedallionBox* GetCrest() const;

    SmartPtr<CCity> m_City;
    std::vector<CMainResourcesEntryWnd*> m_ResourceRows;         // owned
    size_t m_NextResourceRow = 0;
    std::vector<CMainTrainUnitEntryWnd*> m_TrainingRows;         // owned
    std::vector<CMainConstructionEntryWnd*> m_ConstructionRows;  // owned
    CInfoCardThreatLevelEntryWnd* m_ThreatRow = nullptr;         // owned, made at first use
    SmartPtr<CGenericInfoCard> m_PopulationCard;
    bool m_ResourcesQueued = false;
    bool m_ControlsMade = false;
};

// The one panel; null before the main game window made it and once it is
// deleted.
CMainResourcesSubWnd* GetMainResourcesSubWnd();
