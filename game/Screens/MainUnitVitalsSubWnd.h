#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>
#include <string>
#include <vector>

class CBasicGameObject;
class CCaravan;
class CCustomListBox;
class CCustomListBoxEntry;
class CGameItem;
class CGoodieHut;
class CImprovement;
class CMainImageScrollEntryWnd;
class CMainImageScrollItemEntry;
class CInfoCardThreatLevelEntryWnd;
class CMainUnitVitalsEntryWnd;
class CMedallionBox;
class CPlayer;
class CQuestLocation;
class CResourceHoard;
class CToolTipData;
class CUnit;

// The right-hand context panel of the main game screen that describes the
// selected object: a unit or army (name, owner crest, power rating, moves,
// level, attack, defence, hit points, usable items and abilities), a
// caravan (moves, trade road progress, home and partner city, the route's
// gold bonus), an improvement (construction or spawning progress, linked
// city, yields, attached improvements), or a goodie hut, quest location or
// resource hoard (name and description). The main game window calls one
// show operation per selection tab; the panel reads the model and changes
// it only through the unit's item requests.
//
// The info cards are text tooltips for now; the threat row is the shield
// of the unit's (and its army's) power rating, its level named in its
// tooltip.
//
// Ownership: the rows come from pools owned here (the lists borrow them);
// one reference each to the unit, the caravan and the map object shown.
//
// Threads: main thread.
class CMainUnitVitalsSubWnd : public classEditFieldWin
{
public:
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_CONTEXT_CONTAINER = 1,
        CONTROL_NAME = 2,
        CONTROL_NAME_TINT = 3,
        CONTROL_CREST = 4,
        CONTROL_THREAT_LIST = 5,
        CONTROL_ROWS_LIST = 6,
        CONTROL_ITEMS_BACK = 7,
        CONTROL_ITEMS_LIST = 8,
        CONTROL_ITEMS_BACK_BUTTON = 9,
        CONTROL_ITEMS_NEXT_BUTTON = 10,
        CONTROL_ITEMS_TITLE = 11,
        CONTROL_STATUS = 12,
        CONTROL_STATUS_VALUE = 13,
        CONTROL_GENERIC_BACK = 14,
        CONTROL_DESCRIPTION = 15,
        CONTROL_COUNT = 16
    };

    enum EMode : int32_t
    {
        MODE_ARMY = 0,
        MODE_UNIT = 1,
        MODE_CARAVAN = 2,
        MODE_IMPROVEMENT = 3,
        MODE_GOODIE_HUT = 4,
        MODE_QUEST_LOCATION = 5,
        MODE_RESOURCE_HOARD = 6,
        MODE_CONSTRUCTION = 7
    };

    // Hidden, attached to parent (the main game window's right container).
    explicit CMainUnitVitalsSubWnd(MWin* parent);
    ~CMainUnitVitalsSubWnd() override;

    void Initialize() override;
    // The base hide, then the map's tile-yield icons for city placement off.
    void Hide(bool notifyParent = false) override;
    void LoadResources() override;
    int PollResources() override;
    // Nothing: the panel refreshes only through its own operations.
    void Refresh() override;
    // Clear, then the base release.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // Lets go of all the game's objects it holds (the unit, caravan and map
    // object shown, the pooled rows): the game ends or starts afresh.
    void Clear();

    // ---- Show operations (each replaces what was shown) ----
    void ShowArmy(CUnit* unit);
    void ShowUnit(CUnit* unit);
    void ShowCaravan(CCaravan* caravan);
    void ShowImprovement(CImprovement* improvement);
    void ShowGoodieHut(CGoodieHut* hut);
    void ShowQuestLocation(CQuestLocation* location);
    void ShowResourceHoard(CResourceHoard* hoard);
    // While shown: the unit filled again keeping the items strip's first
    // shown row, else the caravan.
    void RefreshSelection();
    // While shown: the unit's stats without the items strip, else the
    // caravan.
    void RefreshSelectionStats();

    // Hands the dragged item row's item to target (the unit rows and the
    // world map view call it on a drop). Refused with "Click_Button4_1"
    // unless target is another unit of the same owner at most one tile away
    // on each axis. A client's hand-over is a request: the counts change
    // when the host's event comes back. 1 when the request went out.
    int32_t TradeDraggedItem(CMainImageScrollItemEntry* row, CUnit* target);

    // Uses an inventory item as the panel or the unit details window asks
    // (fromPanel: the question popup for a plain item).
    static void ActivateInventoryItem(CGameItem* item, CUnit* unit, int32_t fromPanel);

    int32_t GetMode() const { return m_Mode; }
    CUnit* PeekUnit() const { return m_Unit; }
    CCustomListBox* GetRowsList() const { return m_RowsList; }
    CCustomListBox* GetItemsList() const { return m_ItemsList; }
    CCustomListBox* GetThreatList() const { return m_ThreatList; }

private:
    void SetupControls();
    void ClearDetails();
    // The references of the unit, caravan and map object let go.
    void ReleaseShown();
    void FillUnitDetails(uint32_t scrollIndex, bool statsOnly);
    void FillUsableItems(uint32_t scrollIndex);
    void FillCaravanDetails();
    void FillImprovementDetails();
    void FillGoodieHut(CGoodieHut* hut);
    void FillQuestLocation(CQuestLocation* location);
    void FillResourceHoard(CResourceHoard* hoard);
    void ShowMapObjectLayout(int32_t mode, const std::string& name);
    void ShowOwnerHeader(int32_t ownerIndex);
    void SetLevelProgress(CUnit* unit);
    void SetRoadProgress(CCaravan* caravan);
    void SetConstructionProgress(CImprovement* improvement);
    void SetStatusBar(int32_t value, int32_t range, const std::string& text, const std::string& toolTip);
    void SetItemsTitle(const std::string& text);
    void ShowNoItemsIfEmpty();
    void AddStatRow(const char* statName, const std::string& value, const char* toolTip, CToolTipData* card,
                    const char* icon);
    void AddRow(const std::string& title, const std::string& value, const char* icon, const std::string& toolTip);
    CMainUnitVitalsEntryWnd* NextStatRow();
    CMainImageScrollEntryWnd* NextImageRow();
    CMainImageScrollItemEntry* FindOrMakeItemRow(CGameItem* item, const char* artKey);
    void AddThreatRow(CUnit* unit);
    void OnItemsListSelection(CCustomListBoxEntry* row);
    void DeletePools();

    int32_t m_Mode = MODE_CONSTRUCTION;
    CUnit* m_Unit = nullptr;                 // one reference
    CCaravan* m_Caravan = nullptr;           // one reference
    CBasicGameObject* m_MapObject = nullptr; // one reference (the improvement of mode 3)
    CCustomListBox* m_RowsList = nullptr;    // control 6
    CCustomListBox* m_ItemsList = nullptr;   // control 8
    CCustomListBox* m_ThreatList = nullptr;  // control 5
    CMedallionBox* m_Crest = nullptr;        // control 4
    // The three lists checked: the tree may delete them before this window.
    CMWinHandle m_ListHandles[3];
    float m_NameTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<CMainImageScrollItemEntry*> m_ItemRows;   // owned
    std::vector<CMainImageScrollEntryWnd*> m_ImageRows;   // owned, taken in order
    size_t m_NextImageRow = 0;
    CInfoCardThreatLevelEntryWnd* m_ThreatRow = nullptr;  // owned
    std::vector<CMainUnitVitalsEntryWnd*> m_StatRows;     // owned
    size_t m_NextStatRow = 0;
    bool m_ControlsMade = false;
    bool m_ResourcesLoaded = false;
};

// The panel the main game window made; null before it and once deleted.
CMainUnitVitalsSubWnd* GetMainUnitVitalsSubWnd();
