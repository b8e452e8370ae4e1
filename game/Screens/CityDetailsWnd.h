#pragma once

#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CCity;
class CCustomListBox;
class CCustomListGrid;
class CImprovement;
class CPlayer;
class CUnitSceneViewWindow;
class ICamera;

// The full-screen page of one city (popup kind 41): name, owner, level and
// specialisation, the population and growth bars, a 3D close-up of the city
// on the world map, the statistics list, the buildings, the garrison, the
// enchantments with their free slots and the production queue. From it the
// player steps to the owner's next or previous city, asks to demolish a
// building of the own city and cancels an enchantment.
//
// Made hidden by the shell's window factory; the popup manager opens it
// with a CCityDetailsWndMessageData. While it is shown the world map's scene
// renders through the screen's own camera, the tile-yield icons are off and
// the characters flagged to hide behind screens are not drawn
// (IsCityDetailsHidingCharacters). Hide gives the map its camera and the
// tile-yield option back.
//
// Layout "screens/CityDetailsWnd.zudedo", window name and string table
// "CityDetailsWnd"; the row layouts are loaded with it (LoadResources). A
// layout without a control loads with the GUI's warning and the screen
// leaves out what that control shows.
//
// The fills live in three files: CityDetailsWnd.cpp (controls, messages,
// show and hide), CityDetailsView.cpp (the close-up), CityDetailsLists.cpp
// (buildings, garrison, enchantments, queue); the statistics sections in
// CityDetailsStatistics.cpp.
//
// Ownership: one reference on the shown city (null while hidden); the lists
// (controls) own their rows; the map camera saved is borrowed from the map
// view's scene, which keeps it alive.
//
// Threads: main (game) thread.
class CCityDetailsWnd : public COrvaneFullscreenBackgroundWnd, public IGenericInfoCardSubject
{
public:
    static constexpr const char* WINDOW_NAME = "CityDetailsWnd";
    static constexpr const char* LAYOUT_FILE = "screens/CityDetailsWnd.zudedo";
    static constexpr const char* BACKGROUND_CONTROL = "City_Details_Background_Pictureframe";
    static constexpr int32_t POPUP_KIND = 41;
    // The message a building row's demolish button sends the building
    // list's owner, the screen (the list passes no such message on); the
    // low word is the row's window id, the parameter its building's id.
    static constexpr uint32_t ROW_CLICK_MESSAGE = 0x8407;

    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_BACKGROUND = 1,
        CONTROL_TITLE = 2,
        CONTROL_DONE = 3,
        CONTROL_NAME = 4,
        CONTROL_FACTION_TITLE = 5,
        CONTROL_FACTION = 6,
        CONTROL_SPECIALISATION = 7,
        CONTROL_LEVEL = 8,
        CONTROL_POPULATION_BAR = 9,
        CONTROL_GROWTH_BAR = 10,
        CONTROL_STATISTICS_LIST = 11,
        CONTROL_BUILDING_LIST = 12,
        CONTROL_ENCHANTMENT_LIST = 13,
        CONTROL_GARRISON_LIST = 14,
        CONTROL_QUEUE_LIST = 15,
        CONTROL_QUEUE_BACK = 16,
        CONTROL_QUEUE_NEXT = 17,
        CONTROL_QUEUE_EMPTY = 18,
        CONTROL_IMPROVEMENTS_HEADER = 19,
        CONTROL_SCENE = 20,
        CONTROL_NEXT_CITY = 21,
        CONTROL_PREVIOUS_CITY = 22,
        CONTROL_CAPITAL_FRAME = 23,
        CONTROL_CAPITAL_ICON = 24,
        CONTROL_COUNT = 25
    };

    // Hidden, named "CityDetailsWnd", a child of parent; the global below
    // points at it until it goes.
    explicit CCityDetailsWnd(MWin* parent);
    ~CCityDetailsWnd() override;

    // Once: the controls made (CreateControls), registered for updates,
    // then the base.
    void Initialize() override;
    // Drops the city, empties the lists, gives the map its camera and the
    // tile-yield option back, clears the shown flag, then the base (which lowers the
    // full-screen count: every Show is matched by exactly one lowering).
    void Hide(bool notifyParent = false) override;
    // Music, the base (counted once), the main game window hidden, the
    // close-up set up, the tile-yield icons off and the shown flag set.
    void Show() override;
    // Once: the seven row layouts queued, then the base.
    void LoadResources() override;
    // 0 until the row layouts are loaded, then the base's answer.
    int PollResources() override;
    // A CCityDetailsWndMessageData: shows its city (RefreshAll) and the
    // next/previous buttons for a local player with several cities;
    // another record drops the city; null is ignored.
    void SetMessageData(CMessageData* data) override;
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The population bar's card: the city context panel's population rows.
    void SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid) override;

    // Every value and list rebuilt from the city; nothing without one.
    void RefreshAll();
    // The owner's next (previous) city, when there is one other than the
    // shown city.
    void ShowNextCity();
    void ShowPreviousCity();

    // The close-up: the world map's scene in the scene control, seen
    // through the own camera aimed at the city's hub. Nothing without the
    // scene control, the map view or its scene.
    void SetUpCityView();
    // The map's scene gets the camera it had before SetUpCityView back and
    // the scene control lets the scene go. Nothing when no camera is saved.
    void RestoreMapCamera();

    // Sets the refresh-pending flag when the screen is shown with that
    // very city; the next update tick refreshes. Any thread: it only reads
    // and sets atomics (the city model calls it as it recalculates).
    void NotifyCityChanged(const CCity* city);
    // The same for whatever city is shown (the presentation's city view
    // refresh, which names none). Any thread.
    void MarkRefreshPending();

    // The four lists of the rows (CityDetailsLists.cpp).
    void FillBuildingList();
    void FillGarrisonList();
    void FillEnchantmentList();
    void FillQueueList();

    // The statistics list's sections, in RefreshAll's order
    // (CityDetailsStatistics.cpp).
    void FillOverviewSection();
    void FillOutputSection();
    void FillResourcesSection();
    void FillAdditionalStatsSection();
    void FillDefenderBonusesSection();
    void FillTrainedUnitBonusesSection();
    void FillTradeRoutesSection();

    // Opens the demolish confirmation for the shown city's building of
    // that id, only for the local player's own city. 1 when asked.
    int32_t AskDemolishBuilding(uint32_t improvementId);

    // Borrowed; null while hidden.
    CCity* GetCity() const { return m_City.Get(); }
    // The owner of the shown city (borrowed from the world); null without
    // a world or a city.
    CPlayer* GetOwner() const;
    // True when the shown city's owner is the local player.
    bool IsLocalCity() const;
    // Null before the controls are made or when the layout lacks them.
    CCustomListBox* GetStatisticsList() const { return m_StatisticsList; }
    CCustomListBox* GetBuildingList() const { return m_BuildingList; }
    CCustomListBox* GetEnchantmentList() const { return m_EnchantmentList; }
    CCustomListBox* GetGarrisonList() const { return m_GarrisonList; }
    CCustomListBox* GetQueueList() const { return m_QueueList; }
    CUnitSceneViewWindow* GetSceneControl() const { return m_SceneControl; }
    // HashName of "Population", "Unrest", "Prestige", "TileYieldGrain",
    // "TileYieldMaterials", "TileYieldEssence", in this order.
    const std::vector<uint32_t>& GetCityStatHashes() const { return m_CityStatHashes; }
    // HashName of "Gold", "Research", "Mana", "Food", "Production".
    const std::vector<uint32_t>& GetMainResourceHashes() const { return m_MainResourceHashes; }
    // The close-up's camera.
    const CCamera& GetCamera() const { return m_Camera; }
    // The map camera saved by SetUpCityView (borrowed); null when none.
    ICamera* GetSavedMapCamera() const { return m_SavedMapCamera; }
    bool IsRefreshPending() const { return m_RefreshPending.load(); }

private:
    void CreateControls();
    void FillHeader(CPlayer* owner);
    void UpdateCityButtons();
    void ShowCity(CCity* city);
    // The five lists emptied (their rows closed).
    void EmptyLists();

    CCamera m_Camera;
    SmartPtr<CCity> m_City;
    CCustomListBox* m_StatisticsList = nullptr;    // control 11
    CCustomListBox* m_BuildingList = nullptr;      // control 12
    CCustomListBox* m_EnchantmentList = nullptr;   // control 13
    CCustomListBox* m_GarrisonList = nullptr;      // control 14
    CCustomListBox* m_QueueList = nullptr;         // control 15
    CUnitSceneViewWindow* m_SceneControl = nullptr;   // control 20
    SmartPtr<CGenericInfoCard> m_PopulationCard;       // the population bar's
    ICamera* m_SavedMapCamera = nullptr;
    std::vector<uint32_t> m_CityStatHashes;
    std::vector<uint32_t> m_MainResourceHashes;
    bool m_SavedShowTileYields = true;
    bool m_TileYieldsSaved = false;
    // Read by NotifyCityChanged on any thread: the city shown (compared
    // only, never used through) and the pending flag.
    std::atomic<const CCity*> m_ShownCity{nullptr};
    std::atomic<bool> m_RefreshPending{false};
    bool m_ControlsMade = false;
    bool m_RowLayoutsQueued = false;
};

// The screen, or null before the shell's window factory made it (or after
// it went).
CCityDetailsWnd* GetCityDetailsWnd();
