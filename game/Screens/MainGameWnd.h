#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CAnimatedSlider;
class CBasicGameObject;
class CCity;
class CImprovementType;
class CCustomListBox;
class CCustomListBoxEntry;
class CDepthStencilSurfaceWrapper;
class CEmpireTreeBaseEntryWnd;
class CEmpireTreeCategoryHeaderEntryWnd;
class CEmpireTreeLargeEntryWnd;
class CQuestData;
class CWildlandsInstance;
class CGlobalResourceStatEntry;
class CImprovement;
class CMainGameCategoryEntryWnd;
class CMainGameEventEntryWnd;
class CMainMapViewWindow;
class CMedallionBox;
class CReportItem;
class CSceneNode;
class CSlideShowFrame;
class CSpinner;
class CSurfaceWrapper;
class CTerrainType;
class CUnit;

// The main game screen: the world map view (control 24) with the HUD
// around it: the resource bar and shard list, the research and tax docks,
// the notice list, the terrain window, the unit list and selection panels,
// the turn button with its timer and glow, the tutorial and turn-limit
// notice. One window for the whole run, made hidden by the shell's
// initialisation and shown as popup kind 59 once a game is ready.
//
// The operations live in one file per concern: MainGameWnd.cpp (the
// window, readiness, showing, HUD, right column), MainGameWndCommands.cpp
// (its messages and commands), MainGameWndSelection.cpp (selection and
// context panels), MainGameWndResources.cpp (resource bar, research and tax
// docks), MainGameWndNotices.cpp (notice list) and MainGameWndTerrain.cpp
// (terrain window and edge scrolling).
//
// Ownership: the controls are children (the tree deletes them). The
// pooled resource rows and the notice rows are owned here (the lists borrow
// them). The selected object and each notice hold one reference.
//
// Threads: main (game) thread, except AddNotice and NoteTileChanged, which
// any thread may call: notices from other threads wait in an inbox under
// m_NoticeInboxLock that the game thread drains, and a changed tile only
// raises an atomic mark the next update tick acts on.
class CMainGameWnd : public classEditFieldWin
{
public:
    enum EControl : uint32_t
    {
        CONTROL_MINI_MAP_SHOW_BACK = 0,
        CONTROL_TURN_DATE = 1,
        CONTROL_MENU_BUTTON = 2,
        CONTROL_RESOURCE_POOL_BACK = 3,
        CONTROL_RESOURCE_LIST = 4,
        CONTROL_RESOURCE_POOL_BACK2 = 5,
        CONTROL_RESOURCE_POOL_BACK3 = 6,
        CONTROL_SHARD_BACK = 7,
        CONTROL_SHARD_LIST = 8,
        CONTROL_HELP_BUTTON = 9,
        CONTROL_RESEARCH_DOCK = 10,
        CONTROL_RESEARCH_TITLE = 11,
        CONTROL_TECH_BUTTON = 12,
        CONTROL_TECH_STATUS = 13,
        CONTROL_TECH_STATUS_TITLE = 14,
        CONTROL_TAX_TITLE = 15,
        CONTROL_TAX_SPINNER = 16,
        CONTROL_TAX_DOWN = 17,
        CONTROL_TAX_UP = 18,
        CONTROL_TERRAIN_WND = 19,
        CONTROL_TERRAIN_TITLE = 20,
        CONTROL_TERRAIN_STATS = 21,
        CONTROL_TERRAIN_NOTES = 22,
        CONTROL_EMPIRE_TREE = 23,
        CONTROL_MAIN_MAP = 24,
        CONTROL_NOTICE_LIST = 25,
        CONTROL_LEFT_CONTAINER = 26,
        CONTROL_LEFT_TINT = 27,
        CONTROL_LEFT_TINT2 = 28,
        CONTROL_CONTAINER_BACK = 29,
        CONTROL_MEDALLION = 30,
        CONTROL_MEDALLION_BUTTON = 31,
        CONTROL_CONTEXT_RIGHT = 32,
        CONTROL_CONTEXT_LEFT = 33,
        CONTROL_UNITS_BACK = 34,
        CONTROL_UNITS_BACK_SMALL = 35,
        CONTROL_UNITS_BACK_LARGE = 36,
        CONTROL_UNIT_LIST = 37,
        CONTROL_UNITS_PREVIOUS = 38,
        CONTROL_UNITS_NEXT = 39,
        CONTROL_UNIT_SLOT_1 = 40,
        CONTROL_UNIT_SLOT_9 = 48,
        CONTROL_STACK_SPINNER = 49,
        CONTROL_MINI_MAP_CONTAINER = 50,
        CONTROL_WORLD_CONTROLS = 51,
        CONTROL_SPELL_BUTTON = 52,
        CONTROL_SPELL_BUTTON_TITLE = 53,
        CONTROL_KINGDOM_BUTTON = 54,
        CONTROL_KINGDOM_BUTTON_TITLE = 55,
        CONTROL_TURN_BUTTON = 56,
        CONTROL_TURN_BUTTON_TITLE = 57,
        CONTROL_TURN_GLOW = 58,
        CONTROL_TURN_TIMER = 59,
        CONTROL_DEBUG_TEXT = 60,
        CONTROL_LOGO = 61,
        CONTROL_TUTORIAL_NOTICE = 62,
        CONTROL_TUTORIAL_NOTICE_TITLE = 63,
        CONTROL_TOP_TRAY = 64,
        CONTROL_BOTTOM_CONTAINER = 65,
        CONTROL_COUNT = 66
    };

    // What is selected (GetSelectionKind).
    enum ESelectionKind : int32_t
    {
        SELECTION_NONE = 0,
        SELECTION_UNIT = 1,
        SELECTION_CITY = 2,
        SELECTION_IMPROVEMENT = 3,
        SELECTION_GOODIE_HUT = 4,
        SELECTION_QUEST_LOCATION = 5,
        SELECTION_RESOURCE_HOARD = 6
    };

    // The context panels a selection offers (GetContextKinds).
    static constexpr int32_t CONTEXT_UNIT = 4;
    static constexpr int32_t CONTEXT_IMAGE_STRIP = 5;
    static constexpr int32_t CONTEXT_CITY = 7;
    static constexpr int32_t CONTEXT_IMPROVEMENT = 11;
    static constexpr int32_t CONTEXT_GOODIE_HUT = 12;
    static constexpr int32_t CONTEXT_QUEST_LOCATION = 13;
    static constexpr int32_t CONTEXT_RESOURCE_HOARD = 14;

    static constexpr uint32_t NOTICE_CATEGORIES = 8;

    // Hidden, under parent (the shell's root); the popup window of kind 59.
    explicit CMainGameWnd(MWin* parent);
    ~CMainGameWnd() override;

    // ---- The window (MainGameWnd.cpp) ----

    // Once: SetupControls, then the base.
    void Initialize() override;
    void Show() override;
    // Once: the layout and the three row archives' texture packs.
    void LoadResources() override;
    // 1 when the world is built and initialised, the row archives are
    // loaded and AreResourcesReady answers 1.
    int PollResources() override;
    // One step of readiness a call, a pumped message between steps: the
    // controls, then the map view and its graphics; 1 when both are ready.
    int AreResourcesReady() override;
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    // MainGameWndCommands.cpp.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // From the shell's game update while shown (seconds since the last).
    void PerFrameUpdate(float seconds);
    // The local player's end of turn: its units move on, the turn button
    // glows no more. Nothing when its end of turn is already asked for.
    // 1 when the request was made.
    int32_t EndTurn();
    // EndTurn on the game thread through a process (any thread may call).
    void QueueEndTurn(int32_t force);
    // The turn timer's remaining milliseconds (shown as whole seconds, 1 for
    // anything under one; the next timer tick shows the change).
    void SetTurnTimer(uint32_t ms);
    void SetTurnButtonDisabled(bool disabled);
    // Hides or shows the HUD over the map.
    void SetHUDHidden(int32_t hidden);
    bool IsHUDHidden() const { return m_HUDHidden != 0; }
    // The final output (colour, depth) of the map view's post effects, for
    // a capture of the screen; null: the device's back and depth buffers
    // again. Graphics thread (the immediate forms); nothing without a view
    // or its effect engine.
    void SetMapRenderTarget(CSurfaceWrapper* surface);
    void SetMapDepthSurface(CDepthStencilSurfaceWrapper* surface);
    // The docks and panels the display options choose, then the right column.
    void ApplyPanelVisibility(int32_t hidden);
    // The mini-map shown in the world controls' well (painted when it was
    // hidden) or hidden.
    void ApplyMiniMapVisibility(bool shown);
    // Lays the notice list (and the faction power and player status panels)
    // out below the top tray and the research dock.
    void LayoutRightColumn();
    int16_t GetTopTrayOffset() const { return m_TopTrayOffset; }
    // The top of the left container's layout rectangle; 0 without it.
    int32_t GetLeftContainerTop() const;
    // The bottom of the left container's layout rectangle; 0 without it.
    int32_t GetLeftContainerBottom() const;
    // The band a left-side panel (the build list, the train window) fits
    // in: its foot on the left container's bottom, its head no higher than
    // the container's top nor the top tray. False (nothing set) without a
    // left container.
    bool GetLeftPanelBand(int32_t& top, int32_t& bottom) const;
    // The height the HUD takes at the bottom right: the world controls, or
    // up to the terrain window's top (gap above the controls included) when
    // that window is shown.
    int16_t GetBottomRightOffset() const;
    void ShowLeftContainer();
    void HideLeftContainer();
    void ShowTutorialNotice(const char* text);
    void HideTutorialNotice();
    // Control 1: the game date of the current turn, its tooltip the turn.
    void UpdateTurnDate();
    void SetDebugText(const char* text);
    void ShowLogo();
    void HideLogo();
    // The turn-start refresh after the computer players' turns are done:
    // the turn button enabled, Refresh, the date, the threat decided anew.
    void RefreshForTurnStart();
    // Multiplayer: the turn button waits for the other players' turns.
    void NoteEndTurnRequested();
    // Empties every list, the notices and the selection.
    void ClearPanels();
    // Control 24; null before the controls are made.
    CMainMapViewWindow* GetMapView() const;
    // The world map's scene node of the sector (column, row): the terrain
    // graphic the world map view keeps for it (control 24, else the view
    // made over the root), with a reference for the caller; null off the
    // map, without a view or before its graphics are built.
    CSceneNode* FindSectorNode(int32_t column, int32_t row) const;

    // ---- Commands (MainGameWndCommands.cpp) ----

    void OpenSelectedDetails();
    void CentreOnSelection(int32_t flag);
    void OpenSpellBook();
    void CentreMapOnTile(int32_t x, int32_t y, int32_t flag);
    // The sovereign of player (-1: the local one) selected; its tile.
    void FocusSovereign(int32_t player, int32_t& x, int32_t& y);
    void FocusPlayerSovereign(int32_t player, int32_t flag);
    void EnterCityEditMode();
    // The unit list emptied, the world map in the city's build mode and the
    // build list shown for the city.
    void EnterCityBuildMode(CCity* city);
    // The build list's chosen tile action (0 demolish, 1 clear forest) to
    // the world map; the map takes it only in city build mode. entry: the
    // build list's row that asked (borrowed).
    void SetPlacementObject(int32_t tileAction, const MWin* entry);
    // The improvement type (null: none) to the world map's placement
    // preview; nothing without a map view.
    void PreviewImprovement(CImprovementType* type);
    void TogglePause();
    bool IsPaused() const;
    // Debug commands: only with -CHEAT and never in a multiplayer game.
    void TeleportToCursor();
    void CheatCityTraining();
    void CheatCityMessage();
    void EjectCityUnits();
    void DeleteSelectedCity();
    void DestroySelection();
    // The tax rate the user chose on the spinner (data 1: the program's own
    // change, which sets nothing).
    void OnTaxSpinnerChanged(uintptr_t data);

    // ---- Selection and context panels (MainGameWndSelection.cpp) ----

    // kind: the context kind wanted (0 keeps the current one); keepList
    // leaves the unit list as it is.
    void SelectUnit(CUnit* unit, int32_t kind, int32_t armyFlag, int32_t keepList);
    void SelectUnitAsArmy(CUnit* unit, int32_t kind, int32_t keepList);
    void SelectCity(CCity* city, int32_t kind, int32_t keepList);
    void SelectCityByHub(CImprovement* hub, int32_t kind, int32_t keepList);
    void SelectImprovement(CBasicGameObject* improvement);
    void SelectGoodieHut(CBasicGameObject* hut);
    void SelectQuestLocation(CBasicGameObject* location);
    void SelectResourceHoard(CBasicGameObject* hoard);
    void ClearSelection();
    void ClearSelectionIf(CBasicGameObject* object);
    // With a reference for the caller, or null.
    CBasicGameObject* GetSelectedObject();
    bool IsSelectedObject(const CBasicGameObject* object) const { return object != nullptr && object == m_Selected; }
    bool IsUnitSelected() const { return m_SelectionKind == SELECTION_UNIT; }
    bool IsArmySelected() const;
    bool IsArmyPanelShown() const;
    // The whole-army flag of the selection (the actions offered for the
    // army as a whole).
    int32_t GetArmyFlag() const { return m_ArmyFlag; }
    int32_t GetSelectionKind() const { return m_SelectionKind; }
    const std::vector<int32_t>& GetContextKinds() const { return m_ContextKinds; }
    int32_t GetCurrentContextKind() const { return m_CurrentContextKind; }
    // The first selected row's object with a reference, or null.
    CBasicGameObject* GetUnitListSelectedObject();
    // 1 when the object has a row, which is then selected.
    int32_t SelectUnitListRow(CBasicGameObject* object);
    void ShowContextKindOf(CBasicGameObject* object, int32_t kind);
    void RefreshSelectionFor(CBasicGameObject* object, int32_t kind);
    void RefreshSelectedKind(int32_t kind);
    // The model's collected panel refreshes of one object (kinds empty: the
    // object's panels as they are).
    void RefreshSelection(CBasicGameObject* object, const std::vector<int32_t>& kinds);
    void ShowCityUnits(CCity* city, CUnit* unitToSelect);
    // Empties the unit list; hides its back (control 34) and the stack
    // spinner, whose entries name the units of the list gone.
    void ClearUnitList();
    // The unit list built again for the selected unit or city (a unit
    // joined the local player).
    void RefreshUnitList();
    // The row showing the object leaves the unit list; nothing without one.
    void DropUnitListRow(const CBasicGameObject* object);
    // The unit list's selected units ordered to the tile (-1, -1: none);
    // 1 when an order went out.
    int32_t EjectSelectedUnits(int32_t x, int32_t y, CUnit* target);
    // The same for a point of the map view (window pixels).
    int32_t EjectSelectedUnitsToPoint(int32_t x, int32_t y, CUnit* target);
    // The unit on the stack spinner's entry selected on the map; the user's
    // choice only (the caller drops the program's own, data 1).
    void OnStackSpinnerChanged();
    // A click on a row of the unit list (data: the row, which the list has
    // toggled already); a row of another list is ignored.
    void OnUnitListClick(uintptr_t data);
    void SetStripReselection(bool on) { m_StripReselection = on; }

    // For the world map view: its orders, hover and selections.
    bool OrderSelectedUnitsAt(int32_t x, int32_t y, CUnit* target);
    void SetHoveredTile(int32_t x, int32_t y);
    void ShowUnitPanel(CUnit* unit);
    void ShowCityPanel(CCity* city);
    void ShowObjectPanel(CBasicGameObject* object);
    void RefreshSelectionPortrait();
    void RefreshSelectionPortraitFor(CBasicGameObject* object);

    // ---- Resource bar, research and tax docks (MainGameWndResources.cpp) ----

    void RefreshResourceBar();
    void ShowSiegeResources(CCity* city);
    void UpdateResearchDock();
    void UpdateTaxTooltips();
    // The spinner showing the local player's rate (the program's change)
    // and its tooltips anew.
    void RefreshTaxDock();
    void MarkTaxTooltipsChanged();
    bool IsSiegeViewShown() const { return m_SiegeView; }

    // ---- Notice list (MainGameWndNotices.cpp) ----

    // Any thread. One reference taken; a category outside 0..7 is refused
    // with a warning. rebuild: the list shows it at once (on the game
    // thread) or at the next timer tick (elsewhere); without it at the next
    // rebuild. Notices that come before the controls are made are kept and
    // shown at the first timer tick.
    void AddNotice(CReportItem* item, int32_t rebuild);
    void RebuildNoticeList();
    void ToggleNoticeCategory(int32_t category);
    void ClearNoticeCategory(int32_t category);
    // The row's notice leaves its category; the headers' counts follow at
    // the next rebuild.
    void RemoveNotice(CMainGameEventEntryWnd* row);
    void RemoveNoticesAtTile(int32_t x, int32_t y, int32_t category, int32_t rebuild);
    // A turn older: expired notices go (one rebuild when any went).
    void AgeNotices();
    void ClearNotices();
    // Each timer tick: once the computer players' turns are settled, the
    // threat notice of the turn when enemies stand within the borders.
    void CheckThreatReport();
    void ClearThreatDecided() { m_ThreatDecided = false; }
    bool IsThreatDecided() const { return m_ThreatDecided; }
    // Follows a notice on the map (its unit, city or tile) or to the
    // kingdom window (kind 8). true when the notice stays: a threat notice
    // that found a unit still threatening.
    bool FollowNotice(CReportItem* item);
    // 0 outside 0..7.
    size_t GetNoticeCount(int32_t category);
    bool IsNoticeCategoryCollapsed(int32_t category) const;
    // Game thread: moves the notices waiting in the inbox into their
    // categories, in the order they came (nothing on another thread).
    void DrainNoticeInbox();

    // ---- Faction power and player status panels (MainGameWndSidePanels.cpp) ----
    // Each does nothing while its panel does not exist.

    // The faction power panel's rows anew.
    void RebuildFactionPower();
    // The player's row takes its rating; the rows sorted again.
    void UpdateFactionPowerEntry(int32_t player);
    // The player's row shows its relation to the local player anew.
    void UpdateFactionPowerRelations(int32_t player);
    // The rating the player's row shows; 0 without the panel or the row.
    uint32_t GetFactionPowerEntryValue(int32_t player) const;
    // The rows' casting progress and the panel's size.
    void RefreshFactionPower();
    // The player status panel: a row for the player (once), the row gone,
    // the row's turn state, every row gone.
    void AddPlayerStatusRow(int32_t player);
    void RemovePlayerStatusRow(int32_t player);
    void SetPlayerStatus(int32_t player, int32_t turnDone);
    void RefreshPlayerStatus();
    // A row for every living player of the game with its turn state (the
    // special players left out); the panel emptied first.
    void FillPlayerStatus();

    // ---- Empire tree (MainGameWndEmpireTree.cpp) ----
    // The list of control 23: category headers, cards of armies, cities,
    // quests, wildlands areas and the campaign log, member rows under the
    // cards. Every operation does nothing without the list; to relayout is
    // to apply the filter and lay the rows out again.

    // The five headers (hidden) and, in a campaign, the campaign-log card.
    void CreateEmpireTreeHeaders();
    // The local player's cities, units, quests and known wildlands areas,
    // then one relayout.
    void InitializeEmpireTree();
    // An army or single unit card with its member rows, or the existing
    // card refreshed; a unit in a city goes to the city's card.
    void AddEmpireTreeUnit(CUnit* unit, int32_t relayout);
    // A member row for a unit that joined an army with a card.
    void AddEmpireTreeArmyMember(CUnit* unit, CUnit* armyLeader);
    // A member row for a unit stationed in a city with a card.
    void AddEmpireTreeCityUnit(CUnit* unit, CCity* city, int32_t relayout);
    void AddEmpireTreeCity(CCity* city, int32_t relayout);
    // Only a quest in state 1 (active).
    void AddEmpireTreeQuest(CQuestData* quest, int32_t relayout);
    // Only an area not cleared.
    void AddEmpireTreeWildlands(CWildlandsInstance* area, int32_t relayout);
    // A new card under its category's header (first with atTop, else the
    // category's last).
    void InsertEmpireTreeEntry(CEmpireTreeLargeEntryWnd* card, int32_t category, int32_t atTop);
    // The entry (a card with its rows) out of the tree; its header updated.
    void RemoveEmpireTreeEntry(CEmpireTreeBaseEntryWnd* entry);
    // The entry showing the object out of the tree; nothing without one.
    void RemoveEmpireTreeUnit(CUnit* unit);
    void RemoveEmpireTreeCity(CCity* city);
    void RemoveEmpireTreeQuest(CQuestData* quest);
    void RemoveEmpireTreeWildlands(int32_t areaKey);
    // Every valid entry refreshed, every invalid one removed, relayout; the
    // world's tree-refresh request cleared.
    void RefreshEmpireTree();
    // The header of the category shown exactly while it holds a card.
    void UpdateEmpireTreeHeader(int32_t category);
    // The city card's idle bonuses are computed again at the next tick.
    void ResetEmpireTreeCityBonus(CCity* city);
    // Every row out (the expanded categories kept); headers made again at
    // the next insertion.
    void ClearEmpireTree();
    // The rows showing an object (unit rows: a card or a member row); null.
    CEmpireTreeBaseEntryWnd* FindEmpireTreeUnit(const CUnit* unit) const;
    CEmpireTreeLargeEntryWnd* FindEmpireTreeCity(const CCity* city) const;
    CEmpireTreeLargeEntryWnd* FindEmpireTreeQuest(const CQuestData* quest) const;
    CEmpireTreeLargeEntryWnd* FindEmpireTreeQuestByInstance(int32_t instance) const;
    CEmpireTreeLargeEntryWnd* FindEmpireTreeWildlands(int32_t areaKey) const;
    // The header of the category and its row index; the row count (and
    // null) when none matches.
    uint32_t FindEmpireTreeHeader(int32_t category, CEmpireTreeCategoryHeaderEntryWnd** header) const;
    // The tree list (control 23), or null.
    CCustomListBox* GetEmpireTreeList() const;
    bool AreEmpireTreeHeadersCreated() const { return m_TreeHeadersCreated; }
    // Applies the filter and lays the rows out.
    void RelayoutEmpireTree();

    // ---- Terrain window and edge scrolling (MainGameWndTerrain.cpp) ----

    // The tile under the pointer (from the map view's mouse moves): nothing
    // while the terrain window is hidden, or for the tile it already shows
    // unless NoteTileChanged marked that tile.
    void UpdateTerrainWindow(int32_t x, int32_t y);
    // terrain null (and the tile -1, -1): the "Unknown" terrain.
    void FillTerrainWindow(CTerrainType* terrain, const std::map<std::string, float>& yields, int32_t x, int32_t y);
    // Any thread. What stands on the tile changed: when the terrain window
    // shows it, the next UpdateTerrainWindow or RefreshTerrainWindowIfStale
    // fills it anew (the caller may be mid-change).
    void NoteTileChanged(int32_t x, int32_t y);
    // From the timer tick: the refill NoteTileChanged asked for.
    void RefreshTerrainWindowIfStale();
    // The first step of the timer tick: pans the map view while the pointer
    // rests at an edge of the game window.
    void UpdateEdgeScroll(uint32_t elapsedMs);

    // The note of what entering a tile costs a unit, cost and allowance in
    // eighths of a move: "<8 / cost><note>" ("2x speed" for 4 and the note
    // "x speed"), the "all" text when the cost exceeds the allowance, the
    // "unknown" text for a terrain the unit cannot enter (known false), a
    // cost of -1 or one below 1. Null texts count as empty.
    static std::string FormatMovementNote(int32_t cost, int32_t allowance, bool known, const char* note,
                                          const char* all, const char* unknown);
    struct SEdgeScrollStep
    {
        float x = 0.0f;   // towards the screen's right
        float y = 0.0f;   // towards the screen's top
    };
    // The pan of one tick for the pointer at (mx, my) in a width x height
    // window: the corners (two pixels) first, then the edges (the outermost
    // pixel), each step pixels a second; (0, 0) away from them.
    static SEdgeScrollStep ComputeEdgeScrollVector(int32_t mx, int32_t my, int32_t width, int32_t height, float step,
                                                   float seconds);

private:
    // The quest popup made as this window's child; null once deleted.
    CMWinHandle m_QuestPopup;
    // ---- The window (MainGameWnd.cpp) ----
    void SetupControls();
    void FillTaxSpinner();
    void RefreshTaxSpinner();
    void RefreshTurnLimitNotice();
    // A control the layout lacks was warned about once at SetupControls.
    CSpinner* GetTaxSpinner() const;
    CCustomListBox* GetList(uint32_t control) const;

    // ---- Commands ----
    intptr_t OnTimerTick(uint32_t elapsedMs);
    intptr_t OnButtonClick(uint32_t control);
    // -CHEAT given and no multiplayer game; else one warning naming what.
    bool AreCheatsAllowed(const char* what) const;

    // ---- Selection ----
    void HideContextPanels(bool clearList);
    void ShowUnitPanels(CUnit* unit, int32_t armyFlag, int32_t keepList);
    void ShowCityPanels(CCity* city, int32_t keepList);
    void ShowArmyUnits(bool selectRow);
    void SetupStackSpinner(const std::vector<CBasicGameObject*>& units, CUnit* unit);
    // The panel of the context kind (they share control 32).
    void ShowContextKind(int32_t kind);
    // One reference moves from the old selection to the object (null
    // allowed).
    void HoldSelected(CBasicGameObject* object);
    void UpdateMedallionForSelection();
    // Selection kinds 3 to 6: the object held, its panels, its one context
    // kind; the train unit window told of no city unless the kind says not.
    void SelectMapObject(CBasicGameObject* object, int32_t selectionKind, int32_t contextKind, bool trainForNoCity);
    // The medallion, control 31 and the actions of selection kinds 3 to 6.
    void ShowObjectPanels();
    // A row of the unit list for the object (its ejectable flag as given).
    void AddUnitListRow(CCustomListBox* list, int32_t listKind, CBasicGameObject* object, bool ejectable);
    // The selected rows again, control 38 hidden and control 39 by the rows.
    void FinishUnitList(CCustomListBox* list, const CBasicGameObject* selectRowOf);

    // ---- Resources ----
    CGlobalResourceStatEntry* AcquireResourceRow(std::vector<CGlobalResourceStatEntry*>& pool, size_t& used,
                                                 CCustomListBox* list);
    void RelayoutResourceList(uint32_t listControl, uint32_t backControl);
    void DeleteResourceRows();

    // ---- Notices ----
    struct SNoticeArrival
    {
        CReportItem* item;   // one reference
        int32_t category;    // 0..7, as the item had it when it came
    };
    void RebuildNoticeListNow();
    // Every row out of the list and closed (deferred: a row may be the one
    // whose click rebuilds the list).
    void DeleteNoticeRows();
    // The item out of its category (its reference released); false when
    // no category holds it.
    bool EraseNotice(CReportItem* item);

    // ---- Side panels ----
    void LoadSidePanels();
    // 1 when both panels (those that exist) are ready.
    int32_t AreSidePanelsReady();
    // Initialised and brought over the layout's controls.
    void SetupSidePanels();
    // The faction power panel by option 22, the player status panel in a
    // multiplayer game.
    void ApplySidePanelVisibility(int32_t hidden);
    // The docked panels that are shown and have rows, from y down at the
    // right edge; y and height move by each one's height.
    void LayoutSidePanels(int32_t& y, int32_t& height);
    // A panel no longer under this window (a test's lone window) goes here.
    void DeleteSidePanels();
    // The rows of the game that goes (a load, a new game) let go.
    void ClearSidePanels();
    // Panels emptied since: filled for the game shown now.
    void RefillSidePanelsIfEmpty();

    // ---- Terrain ----
    // The selected unit's note for the tile; "" without a local, living
    // unit selected.
    std::string GetSelectedUnitMovementNote(const CTerrainType* terrain, int32_t x, int32_t y);
    void FillTerrainYieldRows(CCustomListBox& list, const std::map<std::string, float>& yields);
    void SetTerrainNote(const std::string& note);

    // The window.
    CSlideShowFrame* m_TurnGlow = nullptr;     // control 58
    CMedallionBox* m_Medallion = nullptr;      // control 30
    int32_t m_HUDHidden = 0;
    bool m_TrainWndHiddenByHUD = false;   // the train unit window was up when the HUD hid
    bool m_TrainWindowWasHidden = true;
    int16_t m_WorldControlsHeight = 0;
    int16_t m_TopTrayOffset = 0;
    int32_t m_NoticeListHeight = 0;   // 0 until the first layout
    bool m_ForceTurnPending = false;
    uint32_t m_TurnTimerSeconds = 0;
    bool m_TurnTimerChanged = false;
    bool m_AwaitTurnStart = false;
    bool m_ResourcesLoaded = false;
    bool m_SubWindowsLoaded = false;
    bool m_TaxRateWarned = false;
    uint32_t m_TimerTicks = 0;   // 0..9
    uint32_t m_GlowElapsedMs = 0;   // since the turn glow last advanced

    // Selection.
    int32_t m_SelectionKind = SELECTION_NONE;
    CBasicGameObject* m_Selected = nullptr;   // one reference
    std::vector<int32_t> m_ContextKinds;
    int32_t m_CurrentContextKind = 0;
    int32_t m_LastUnitContextKind = 0;
    int32_t m_ArmyFlag = 0;
    bool m_StripReselection = false;

    // Resources.
    std::vector<CGlobalResourceStatEntry*> m_ResourceRows;   // owned, creation order
    std::vector<CGlobalResourceStatEntry*> m_ShardRows;      // owned, creation order
    bool m_SiegeView = false;

    // Notices: the category vectors on the game thread only; the inbox
    // under m_NoticeInboxLock.
    std::vector<CReportItem*> m_Notices[NOTICE_CATEGORIES];   // one reference each
    bool m_Collapsed[NOTICE_CATEGORIES] = {};
    std::vector<CCustomListBoxEntry*> m_NoticeRows;           // owned, the list's order
    std::mutex m_NoticeInboxLock;
    std::vector<SNoticeArrival> m_NoticeInbox;                // under m_NoticeInboxLock
    std::atomic<int32_t> m_RebuildNoticesLater{0};
    bool m_ThreatDecided = false;
    int32_t m_ThreatNoticeValue = 1;

    // Empire tree.
    bool m_TreeHeadersCreated = false;
    // The categories whose header waits for one update at the end of a
    // removal batch (RefreshEmpireTree); empty outside it.
    bool m_TreeBatch = false;
    bool m_TreeBatchCategories[8] = {};

    // Terrain and edge scrolling.
    uint32_t m_EdgeScrollDelay = 0;
    std::atomic<bool> m_TerrainStale{false};   // NoteTileChanged's mark for the shown tile
};

// The one window; null before the shell made it and once it is deleted.
CMainGameWnd* GetMainGameWnd();
