// The main game window's selection: what the medallion, the actions, the
// context panel on the right and the unit list show for the object chosen
// on the map, and the orders the unit list gives to its selected units.
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/BuildListWnd.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/Spinner.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/LogoType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MainActionsContextWnd.h"
#include "game/Screens/MainImageScrollSubWnd.h"
#include "game/Screens/MainResourcesSubWnd.h"
#include "game/Screens/MainUnitVitalsSubWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MainWndUnitEntry.h"
#include "game/Screens/MainWndUnitListWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/TrainUnitWnd.h"
#include "game/Shell/MapSelection.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <deque>
#include <new>
#include <string>
#include <vector>

namespace
{
// The unit list's scroll buttons step this many rows.
constexpr uint32_t SELECTION_LIST_SCROLL_STEP = 3;
// Takes two whole numbers, the place in the stack and the size of the stack, as in "2 of 5".
constexpr const char* SELECTION_SPINNER_FALLBACK = "%d of %d";
// The model's refresh kind of the image strip: never a selection's context
// kind, it refreshes the strip while the strip is the current kind.
constexpr int32_t SELECTION_REFRESH_IMAGE_STRIP = 1;

// The unit a row shows, borrowed (the row holds it); null for none.
CUnit* SelectionRowUnit(CCustomListBoxEntry* row)
{
    // A null row, a row of another type and a row whose object is not a unit all come out as null,
    // so callers can pass whatever the list returns.
    auto* entry = dynamic_cast<CMainWndUnitEntry*>(row);
    return entry != nullptr ? dynamic_cast<CUnit*>(entry->PeekObject()) : nullptr;
}

// The city whose hub the object is, with a reference; null.
CCity* SelectionCityOfHub(CBasicGameObject* object)
{
    auto* hub = dynamic_cast<CImprovement*>(object);
    return hub != nullptr ? hub->GetOwnerCity() : nullptr;
}

// Busy objects (held by the game, such as a unit in the middle of a task)
// have no row among a city's units.
bool IsSelectionObjectBusy(const CBasicGameObject* object)
{
    // Only mobile objects can be held. Anything else stationed in a city counts as idle.
    const auto* mobile = dynamic_cast<const CMobileGameObject*>(object);
    return mobile != nullptr && mobile->GetHoldFlag();
}

// Walks the city's stationed objects by index until the first null, which marks the end. If the
// first two are busy and the third is idle, it answers true at index 2; a city with only busy
// objects gives false, just like an empty one. ShowCityUnits applies the same test, so true here
// means the list will have a row to show.
bool HasIdleStationedObjects(const CCity& city)
{
    for (int32_t i = 0;; ++i) {
        SmartPtr<CBasicGameObject> object;
        object.Attach(city.GetStationedObject(i));
        if (!object) {
            return false;
        }
        if (!IsSelectionObjectBusy(object.Get())) {
            return true;
        }
    }
}

bool IsContextKindOffered(const std::vector<int32_t>& kinds, int32_t kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}
} // namespace

// ---- Selecting ----

void CMainGameWnd::SelectUnit(CUnit* unit, int32_t kind, int32_t armyFlag, int32_t keepList)
{
    // A unit without a type is refused before anything is hidden, so the selection on show stays
    // as it was.
    if (unit == nullptr || unit->GetUnitType() == nullptr) {
        return;
    }
    // This must run before the new selection is stored. When a besieged city was on show,
    // HideContextPanels resets m_SelectionKind and rebuilds the resource bar, which would wipe the
    // kind set below. A nonzero keepList leaves the unit list's rows alone.
    HideContextPanels(keepList == 0);
    HideControl(CONTROL_CONTAINER_BACK, false, false);
    // The object, kind and flag are set before the panels are shown, because ShowUnitPanels
    // returns at once unless the unit is the held selection and the kind is a unit's.
    HoldSelected(unit);
    m_SelectionKind = SELECTION_UNIT;
    m_ArmyFlag = armyFlag;
    ShowUnitPanels(unit, armyFlag, keepList);
    m_ContextKinds = {CONTEXT_UNIT};

    // The first match; the first kind when none matches.
    size_t index = 0;
    for (size_t i = 0; i < m_ContextKinds.size(); ++i) {
        const int32_t offered = m_ContextKinds[i];
        // Three rules in order of strength: a selection made from the image strip asks for the
        // strip, otherwise a nonzero kind asks for itself, otherwise the kind on show now or the
        // one last used for a unit will do. A wish that is not among the offered kinds ends at the
        // first of them.
        bool matches = offered == m_CurrentContextKind || offered == m_LastUnitContextKind;
        if (m_StripReselection) {
            matches = offered == CONTEXT_IMAGE_STRIP;
        } else if (kind != 0) {
            matches = offered == kind;
        }
        if (matches) {
            index = i;
            break;
        }
    }
    m_CurrentContextKind = m_ContextKinds[index];
    ShowContextKind(m_CurrentContextKind);
    // A unit is no city to train in, so the null city closes a train unit window that is still
    // open.
    UpdateTrainUnitWindowForCity(nullptr);
}

// The flag of 1 makes the actions, the vitals and the unit list treat the unit as a whole army.
// SelectUnit with a flag of 0 shows the same unit on its own.
void CMainGameWnd::SelectUnitAsArmy(CUnit* unit, int32_t kind, int32_t keepList)
{
    SelectUnit(unit, kind, 1, keepList);
}

// What gets selected is the city's hub, since the selection holds a map object and a city is not
// one. A city without a hub is therefore refused, and the earlier selection stays untouched.
void CMainGameWnd::SelectCity(CCity* city, int32_t kind, int32_t keepList)
{
    if (city == nullptr) {
        return;
    }
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    if (!hub) {
        return;
    }
    // As with a unit, the old panels go before the new selection is stored, because this call may
    // reset the selection kind.
    HideContextPanels(keepList == 0);
    HideControl(CONTROL_CONTAINER_BACK, false, false);
    HoldSelected(hub.Get());
    m_SelectionKind = SELECTION_CITY;
    if (CBuildListWnd* buildList = GetBuildListWnd()) {
        buildList->SetCity(city);
    }
    // This can only follow HoldSelected, as ShowSiegeResources ignores a city whose hub is not
    // selected. For a besieged city of another player it clears the flag again and shows the
    // kingdom's resources.
    if (city->IsUnderSiege()) {
        m_SiegeView = true;
        ShowSiegeResources(city);
    }
    ShowCityPanels(city, keepList);
    m_ContextKinds = {CONTEXT_CITY};

    // The last match, where a unit's selection takes the first.
    const int32_t wanted = kind != 0 ? kind : m_CurrentContextKind;
    // A kind of 0 means keeping the kind on show. If the wanted kind is not offered, the index
    // stays 0 and the first offered kind is taken.
    size_t index = 0;
    for (size_t i = 0; i < m_ContextKinds.size(); ++i) {
        if (m_ContextKinds[i] == wanted) {
            index = i;
        }
    }
    m_CurrentContextKind = m_ContextKinds[index];
    ShowContextKind(m_CurrentContextKind);
    // A shown train unit window follows: the local player's city, else it closes.
    UpdateTrainUnitWindowForCity(city);
    // With a nonzero keepList, ShowCityPanels leaves the list alone. Rows of the earlier selection
    // must still go when this city has no idle unit to list.
    if (!HasIdleStationedObjects(*city)) {
        ClearUnitList();
    }
}

// A null hub, or one that belongs to no city, becomes a null city, which SelectCity ignores.
void CMainGameWnd::SelectCityByHub(CImprovement* hub, int32_t kind, int32_t keepList)
{
    SmartPtr<CCity> city;
    city.Attach(SelectionCityOfHub(hub));
    SelectCity(city.Get(), kind, keepList);
}

void CMainGameWnd::SelectImprovement(CBasicGameObject* improvement)
{
    SelectMapObject(improvement, SELECTION_IMPROVEMENT, CONTEXT_IMPROVEMENT, true);
}

void CMainGameWnd::SelectGoodieHut(CBasicGameObject* hut)
{
    SelectMapObject(hut, SELECTION_GOODIE_HUT, CONTEXT_GOODIE_HUT, true);
}

void CMainGameWnd::SelectQuestLocation(CBasicGameObject* location)
{
    SelectMapObject(location, SELECTION_QUEST_LOCATION, CONTEXT_QUEST_LOCATION, true);
}

// The false makes this the one map object selection that leaves a train unit window as it is; the
// other three close it.
void CMainGameWnd::SelectResourceHoard(CBasicGameObject* hoard)
{
    SelectMapObject(hoard, SELECTION_RESOURCE_HOARD, CONTEXT_RESOURCE_HOARD, false);
}

void CMainGameWnd::ClearSelection()
{
    // The image strip selects again what it shows: the selection stays.
    if (m_StripReselection) {
        return;
    }
    // The panels go first and the held object after them, for HideContextPanels may still rebuild
    // the resource bar while m_Selected is set.
    HideContextPanels(true);
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (m_Medallion != nullptr && local != nullptr) {
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(local->GetSovereign());
        m_Medallion->SetUnit(sovereign.Get());
    }
    // Gives up the window's reference, so the object may be destroyed here if nothing else holds
    // it. It must not be used after this call.
    HoldSelected(nullptr);
    // Nothing is selected from here on, with or without a local player.
    m_SelectionKind = SELECTION_NONE;
    m_ContextKinds.clear();
    // What follows shows the kingdom of the local player. Without one the selection is already
    // cleared and the panels simply stay hidden.
    if (local == nullptr) {
        return;
    }
    DeselectCities();
    if (CMainMapViewWindow* view = GetMapView()) {
        view->SetCityKeysTarget(nullptr);
    }
    UpdateTrainUnitWindowForCity(nullptr);
    if (m_Medallion != nullptr) {
        SmartPtr<CLogoType> crest;
        crest.Attach(local->GetLogoType());
        m_Medallion->SetMedallion(crest.Get());
    }
    // With nothing selected the actions panel is not empty: it offers the kingdom's own actions.
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
        actions->SetKingdom();
        actions->Show();
    }
    HideControl(CONTROL_CONTAINER_BACK, true, false);
}

// Lets a caller drop an object without knowing whether it is the selected one. The null test
// matters: with nothing selected, a null object would otherwise match and run the whole clearing.
void CMainGameWnd::ClearSelectionIf(CBasicGameObject* object)
{
    if (object != nullptr && object == m_Selected) {
        ClearSelection();
    }
}

// The caller gets a reference of its own and must release it. Null means nothing is selected.
CBasicGameObject* CMainGameWnd::GetSelectedObject()
{
    if (m_Selected != nullptr) {
        m_Selected->AddRef();
    }
    return m_Selected;
}

bool CMainGameWnd::IsArmySelected() const
{
    const CUnit* unit = m_SelectionKind == SELECTION_UNIT ? dynamic_cast<const CUnit*>(m_Selected) : nullptr;
    return unit != nullptr && unit->IsArmy();
}

// Both tests are needed. An army can be selected but shown as a single unit, with the flag at 0,
// and the flag keeps its last value after a city or another object has been selected.
bool CMainGameWnd::IsArmyPanelShown() const
{
    return m_ArmyFlag != 0 && IsArmySelected();
}

CBasicGameObject* CMainGameWnd::GetUnitListSelectedObject()
{
    CCustomListBox* list = GetList(CONTROL_UNIT_LIST);
    auto* row = list != nullptr ? dynamic_cast<CMainWndUnitEntry*>(list->GetFirstSelectedEntry()) : nullptr;
    CBasicGameObject* object = row != nullptr ? row->PeekObject() : nullptr;
    if (object != nullptr) {
        // As with GetSelectedObject, the caller must release what it gets. The row's own reference
        // may end as soon as the list is built again.
        object->AddRef();
    }
    return object;
}

int32_t CMainGameWnd::SelectUnitListRow(CBasicGameObject* object)
{
    CCustomListBox* list = GetList(CONTROL_UNIT_LIST);
    if (list == nullptr || object == nullptr) {
        return 0;
    }
    // Returns 1 when a row shows the object and has been selected, and 0 when there is none. In
    // the second case the list's present selection is left alone.
    for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
        auto* row = dynamic_cast<CMainWndUnitEntry*>(list->GetEntry(i));
        if (row != nullptr && row->PeekObject() == object) {
            list->SetSelectedEntry(row, true, false);
            return 1;
        }
    }
    return 0;
}

// ---- Refreshing ----

void CMainGameWnd::ShowContextKindOf(CBasicGameObject* object, int32_t kind)
{
    // A request for an object that is not selected comes too late or is meant for another
    // selection. One for the kind already on show would only build the same panel again.
    if (object == nullptr || object != m_Selected || kind == m_CurrentContextKind) {
        return;
    }
    if (m_SelectionKind == SELECTION_UNIT) {
        // Goes through the full selection with keepList at 1, so the panels change but the rows of
        // the unit list and their marks stay.
        SelectUnit(dynamic_cast<CUnit*>(object), kind, m_ArmyFlag, 1);
    } else if (m_SelectionKind == SELECTION_CITY) {
        // Only units and cities are handled. The other map objects have a single context kind
        // each, so there is nothing to switch to.
        SmartPtr<CCity> city;
        city.Attach(SelectionCityOfHub(object));
        SelectCity(city.Get(), kind, 1);
    }
}

void CMainGameWnd::RefreshSelectionFor(CBasicGameObject* object, int32_t kind)
{
    RefreshSelection(object, {kind});
}

void CMainGameWnd::RefreshSelectedKind(int32_t kind)
{
    RefreshSelectionFor(m_Selected, kind);
}

// Rebuilds the panels of the selection after the object changed, without selecting it again. The
// kinds say which context panels are affected: one that is not on show is skipped, and an empty
// list shows the first offered kind again. Changes to objects that are not part of the selection
// are ignored.
void CMainGameWnd::RefreshSelection(CBasicGameObject* object, const std::vector<int32_t>& kinds)
{
    if (object == nullptr || m_Selected == nullptr) {
        return;
    }
    if (object != m_Selected) {
        // A member of the army shown as an army changes what the panels show.
        const CUnit* member = dynamic_cast<const CUnit*>(object);
        // The one exception is a member of the selected army while the army panel is open. Its
        // loss of health, for instance, changes the army's figures although the member itself is
        // not selected.
        if (!IsArmyPanelShown() || member == nullptr || member->GetArmy() != m_Selected) {
            return;
        }
    }
    // The panels of the selection, held: a panel may change the selection.
    SmartPtr<CBasicGameObject> selected(m_Selected);
    switch (m_SelectionKind) {
    case SELECTION_UNIT:
        // The keepList of 0 builds the unit list again, so units that came or left show up
        // correctly.
        ShowUnitPanels(dynamic_cast<CUnit*>(selected.Get()), m_ArmyFlag, 0);
        m_ContextKinds = {CONTEXT_UNIT};
        break;
    case SELECTION_CITY: {
        SmartPtr<CCity> city;
        city.Attach(SelectionCityOfHub(selected.Get()));
        if (city) {
            ShowCityPanels(city.Get(), 0);
        }
        m_ContextKinds = {CONTEXT_CITY};
        break;
    }
    case SELECTION_IMPROVEMENT:
    case SELECTION_GOODIE_HUT:
    case SELECTION_QUEST_LOCATION:
    case SELECTION_RESOURCE_HOARD:
        ShowObjectPanels();
        break;
    default:
        break;
    }
    // Worked out once, after the kinds above were set, and used both for the loop and for the
    // fallback after it.
    const bool currentOffered = IsContextKindOffered(m_ContextKinds, m_CurrentContextKind);
    for (int32_t kind : kinds) {
        if (kind != m_CurrentContextKind || !currentOffered) {
            continue;
        }
        if (kind == SELECTION_REFRESH_IMAGE_STRIP) {
            if (CMainImageScrollSubWnd* strip = GetMainImageScrollSubWnd()) {
                strip->RefreshInventory();
            }
        } else if (kind == CONTEXT_UNIT) {
            // The vitals panel is refreshed in place. ShowContextKind would first hide all the
            // panels that share the place and then fill it again.
            if (CMainUnitVitalsSubWnd* vitals = GetMainUnitVitalsSubWnd()) {
                vitals->RefreshSelection();
            }
        } else {
            ShowContextKind(kind);
        }
    }
    // Reached when the kind on show does not belong to this selection, or when the caller named no
    // kind. The first offered kind then becomes the current one and is shown anew.
    if ((!currentOffered || kinds.empty()) && !m_ContextKinds.empty()) {
        m_CurrentContextKind = m_ContextKinds.front();
        ShowContextKind(m_CurrentContextKind);
    }
}

// ---- The unit list ----

void CMainGameWnd::ShowCityUnits(CCity* city, CUnit* unitToSelect)
{
    CCustomListBox* list = GetList(CONTROL_UNIT_LIST);
    if (list == nullptr || city == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    // ShowArmyUnits may have greyed some of the nine markers for an army's limit. That limit does
    // not apply to the units in a city, so all of them are enabled again.
    for (uint32_t marker = CONTROL_UNIT_SLOT_1; marker <= CONTROL_UNIT_SLOT_9; ++marker) {
        SetControlDisabled(marker, false, false);
    }
    HideControl(CONTROL_UNITS_BACK, false, false);
    HideControl(CONTROL_UNITS_BACK_SMALL, false, false);
    HideControl(CONTROL_UNITS_BACK_LARGE, true, false);
    // A city's units have no stack: the spinner names the units of a tile.
    HideControl(CONTROL_STACK_SPINNER, true, false);
    // The city hands out its stationed objects by index, each with a reference, and null after the
    // last one.
    for (int32_t i = 0;; ++i) {
        SmartPtr<CBasicGameObject> object;
        object.Attach(city->GetStationedObject(i));
        if (!object) {
            break;
        }
        if (!IsSelectionObjectBusy(object.Get())) {
            AddUnitListRow(list, CMainWndUnitEntry::LIST_KIND_CITY, object.Get(), true);
        }
    }
    // A null unitToSelect fills the list with no row marked, which is what the city's own panel
    // asks for.
    FinishUnitList(list, unitToSelect);
}

void CMainGameWnd::ClearUnitList()
{
    if (CCustomListBox* list = GetList(CONTROL_UNIT_LIST)) {
        // The closed rows are deleted at the next frame: their units go now,
        // before a load can take their game's definitions away.
        for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
            if (auto* row = dynamic_cast<CMainWndUnitEntry*>(list->GetEntry(index))) {
                row->SetUnit(nullptr);
            }
        }
        list->RemoveAllEntries();
    }
    HideControl(CONTROL_UNITS_BACK, true, false);
    HideControl(CONTROL_STACK_SPINNER, true, false);
}

// Builds the rows again for a selected unit or city; other selections have no unit list. The
// selection is held for the whole call, because the panels shown here may change it and release
// the object.
void CMainGameWnd::RefreshUnitList()
{
    SmartPtr<CBasicGameObject> selected(m_Selected);
    if (m_SelectionKind == SELECTION_UNIT) {
        ShowUnitPanels(dynamic_cast<CUnit*>(selected.Get()), m_ArmyFlag, 0);
    } else if (m_SelectionKind == SELECTION_CITY) {
        SmartPtr<CCity> city;
        city.Attach(SelectionCityOfHub(selected.Get()));
        if (city) {
            ShowCityPanels(city.Get(), 0);
        }
    }
}

void CMainGameWnd::DropUnitListRow(const CBasicGameObject* object)
{
    CCustomListBox* list = GetList(CONTROL_UNIT_LIST);
    if (list == nullptr || object == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
        auto* row = dynamic_cast<CMainWndUnitEntry*>(list->GetEntry(i));
        if (row != nullptr && row->PeekObject() == object) {
            // Takes out one row without building the list again, so the other rows keep their
            // marks. The loop ends right after the removal because the remaining rows have moved
            // up by one.
            list->RemoveEntry(row);
            list->LayoutRows();
            return;
        }
    }
}

// Sends the units marked in the list to a tile as one group, or towards a target. It collects the
// local player's marked units, drops those that cannot go, makes the first one left the leader and
// adds the others as companions up to the army limit. The leader then gets a single order for all.
// Returns 1 if any unit was given an order, otherwise 0.
int32_t CMainGameWnd::EjectSelectedUnits(int32_t x, int32_t y, CUnit* target)
{
    CCustomListBox* list = GetList(CONTROL_UNIT_LIST);
    CWorld* world = GetWorld();
    if (list == nullptr || world == nullptr ||
        (m_SelectionKind != SELECTION_UNIT && m_SelectionKind != SELECTION_CITY)) {
        return 0;
    }
    const int32_t local = world->LocalPlayerIndex;
    // The units are held here because the order and the new selection at the end can empty the
    // list, and with it the references of the rows.
    std::vector<SmartPtr<CUnit>> chosen;
    for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
        CCustomListBoxEntry* row = list->GetEntry(i);
        CUnit* unit = row != nullptr && row->IsSelected() ? SelectionRowUnit(row) : nullptr;
        if (unit != nullptr && unit->GetOwner() == local) {
            chosen.emplace_back(unit);
        }
    }

    // Both coordinates at -1 mean that no tile was given. A unit in a city then skips the test
    // whether it can leave for the tile.
    const bool tileGiven = x != -1 || y != -1;
    bool leavesArmy = false;
    bool sent = false;
    CUnit* reselect = nullptr;
    std::vector<SmartPtr<CUnit>> going;
    for (const SmartPtr<CUnit>& unit : chosen) {
        if (!unit->IsInCity()) {
            // A unit outside a city must be able to move to the tile, or it stays behind. The
            // others still go.
            if (!unit->CanMoveToTile(x, y)) {
                continue;
            }
            // A single unit that is not in a city is enough to make the whole group's order a
            // leave army order at the end.
            leavesArmy = true;
        } else if (tileGiven && !unit->CanLeaveCityTo(x, y)) {
            continue;
        } else if (unit->IsWaterObject()) {
            // A boat takes no army along: it leaves on its own at once.
            unit->RequestLeaveCitySetDestination(x, y, target, 0, std::deque<CGridPoint>());
            // The boat counts as sent, so the method returns 1 even when no other unit is left to
            // form a group.
            sent = true;
            continue;
        }
        if (reselect == nullptr && unit.Get() == m_Selected) {
            // The order takes the selected unit out of its city or army, so it is remembered here
            // and selected afresh once the order has been given.
            reselect = unit.Get();
        }
        going.push_back(unit);
    }
    if (going.empty()) {
        return sent ? 1 : 0;
    }

    // The army size counts the companions; in a campaign that binds its
    // champions to the sovereign, champions travel beside that limit.
    const bool bound = GetGameContext().AreChampionsBound();
    // The first unit in list order leads and always goes. The limit is therefore compared with the
    // companions plus one: without bound champions and with a limit of 4, three companions join
    // and any further marked units stay.
    CUnit* leader = going.front().Get();
    int32_t maxSize = world->GetPlayerMaxArmySize(local);
    int32_t extra = 0;
    // championFlag tells whether a champion has already been settled against the limit. It starts
    // true only under a leader who is both champion and sovereign. championSeen merely notes that
    // some champion was among those going.
    bool championFlag = bound && leader->IsChampion() && leader->IsSovereign();
    bool championSeen = bound && leader->IsChampion();
    std::vector<int32_t> companions;
    for (size_t i = 1; i < going.size(); ++i) {
        CUnit* unit = going[i].Get();
        const bool champion = bound && unit->IsChampion();
        championSeen = championSeen || champion;
        // A unit joins while there is room. With the flag set, a champion who is not the sovereign
        // joins even a full army, because such champions travel beside the limit.
        const bool joins = int32_t(companions.size()) < extra + maxSize - 1 ||
                           (champion && !unit->IsSovereign() && championFlag) || maxSize == 0;
        if (!joins) {
            continue;
        }
        if (champion) {
            if (unit->IsSovereign()) {
                maxSize += championFlag ? 1 : 0;
            } else {
                // The first champion under an ordinary leader changes nothing in total: a limit of
                // 4 becomes 3 and extra becomes 1, which still leaves room for three companions.
                // Each later one only raises extra, so a second makes the room 2 + 3 - 1 = 4.
                maxSize -= championFlag ? 0 : 1;
                ++extra;
            }
            championFlag = true;
        }
        companions.push_back(unit->GetObjectID());
    }
    if (bound && championSeen) {
        // Where champions are bound, one champion on the move takes along the rest of the local
        // player's champions in the list, marked or not and without regard to the limit. The
        // search by object ID keeps those who already joined from being added twice.
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            CUnit* unit = SelectionRowUnit(list->GetEntry(i));
            if (unit != nullptr && unit != leader && unit->IsChampion() && unit->GetOwner() == local &&
                std::find(companions.begin(), companions.end(), unit->GetObjectID()) == companions.end()) {
                companions.push_back(unit->GetObjectID());
            }
        }
    }
    // The leader carries the order for the whole group; the companions are passed by their IDs.
    if (leavesArmy) {
        leader->RequestLeaveArmySetDestination(x, y, target, std::deque<CGridPoint>(), companions);
    } else {
        leader->RequestLeaveCitySetDestination(x, y, target, 0, std::deque<CGridPoint>(), companions);
    }
    if (reselect != nullptr) {
        // The unit is held while the selection lets go of it. Clearing first and then selecting
        // through the map builds the panels for the unit's new situation.
        SmartPtr<CUnit> hold(reselect);
        SetSelectedObject(nullptr);
        SelectObjectOnMap(hold.Get(), 0, 0, 0);
    }
    return 1;
}

// Turns a point in the map view into a tile and passes the order on. A hidden view has no ground
// under the point, so no order is given and 0 is returned.
int32_t CMainGameWnd::EjectSelectedUnitsToPoint(int32_t x, int32_t y, CUnit* target)
{
    CMainMapViewWindow* view = GetMapView();
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (view == nullptr || mapper == nullptr || view->IsHidden(true)) {
        return 0;
    }
    float point[3] = {0.0f, 0.0f, 0.0f};
    view->GetGroundPoint(point, int16_t(x), int16_t(y));
    // The world coordinates lose their fraction before the mapper turns them into a tile. The
    // height in point[2] is not needed.
    const int32_t tileX = mapper->WorldToTileX(int32_t(point[0]));
    const int32_t tileY = mapper->WorldToTileY(int32_t(point[1]));
    return EjectSelectedUnits(tileX, tileY, target);
}

void CMainGameWnd::OnStackSpinnerChanged()
{
    auto* spinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_STACK_SPINNER));
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (spinner == nullptr || mapper == nullptr || m_Selected == nullptr) {
        return;
    }
    std::vector<CBasicGameObject*> units;
    // The spinner's index is used as an index into this list. That works because SetupStackSpinner
    // adds one value per unit from the same query in the same order. The references that come with
    // the objects must be released on both ways out.
    mapper->CollectObjectsAtTile(m_Selected->GetTileX(), m_Selected->GetTileY(), GAME_OBJECT_KIND_UNIT, units);
    const uint32_t index = spinner->GetSelectedIndex();
    if (index < units.size()) {
        // Takes its own reference before the line below releases those of the list.
        SmartPtr<CBasicGameObject> chosen(units[index]);
        ReleaseAllAndClear(units);
        SetSelectedObject(nullptr);
        SelectObjectOnMap(chosen.Get(), 0, 0, 0);
        return;
    }
    // Units may have left the tile since the spinner was filled. An index past the end then
    // selects nothing.
    ReleaseAllAndClear(units);
}

void CMainGameWnd::OnUnitListClick(uintptr_t data)
{
    CCustomListBox* list = GetList(CONTROL_UNIT_LIST);
    auto* row = reinterpret_cast<CCustomListBoxEntry*>(data);
    // The pointer arrives as a plain number from the click. It is looked up in the list before it
    // is used as a row, so one that has left the list since then is not touched.
    if (list == nullptr || row == nullptr || list->IndexOfEntry(row) < 0 ||
        (m_SelectionKind != SELECTION_UNIT && m_SelectionKind != SELECTION_CITY)) {
        return;
    }
    // Held: the selection below empties the list (and deletes the row) when
    // it builds it again.
    SmartPtr<CUnit> clicked(SelectionRowUnit(row));
    CMainMapViewWindow* view = GetMapView();
    // Four cases decide what is shown. A row that the click marked shows its own unit. If the
    // click removed a mark and another row is still marked, that row's unit is shown. If no mark
    // is left, a unit of an army brings up the whole army. Failing that, a unit in a city brings
    // up the city.
    SmartPtr<CUnit> chosen;
    bool wholeArmy = false;
    if (row->IsSelected()) {
        chosen = clicked;
    } else if (CCustomListBoxEntry* other = list->GetFirstSelectedEntry()) {
        chosen = SmartPtr<CUnit>(SelectionRowUnit(other));
    } else if (clicked && (clicked->IsArmy() || clicked->IsInArmy())) {
        // A member leads to its army, while the army's own unit stands for itself.
        chosen = SmartPtr<CUnit>(clicked->IsInArmy() ? clicked->GetArmy() : clicked.Get());
        wholeArmy = true;
    }
    if (chosen) {
        if (wholeArmy) {
            SelectUnit(chosen.Get(), 0, 1, 1);
        } else {
            // The keepList of 1 keeps the rows and their marks, so several units can be marked one
            // after the other. The context kind on show is passed on, so the panel does not switch
            // with each click.
            SelectUnit(chosen.Get(), m_CurrentContextKind, 0, 1);
        }
        if (view != nullptr) {
            // The map's keys go to either a unit or a city. Setting one target always clears the
            // other.
            view->SetUnitKeysTarget(chosen.Get());
            view->SetCityKeysTarget(nullptr);
        }
    } else if (clicked && clicked->GetCity() != nullptr) {
        // The city is held before anything is selected, as it is still needed for the map's keys
        // after SelectCityByHub.
        SmartPtr<CCity> city(clicked->GetCity());
        SmartPtr<CImprovement> hub;
        hub.Attach(city->GetCityHub());
        SelectCityByHub(hub.Get(), 0, 1);
        if (view != nullptr) {
            view->SetUnitKeysTarget(nullptr);
            view->SetCityKeysTarget(city.Get());
        }
    }
    // An order mode that was started for the earlier selection ends with the click, so the next
    // click on the map does not give an order to the new one.
    if (view != nullptr && view->GetMode() == CMainMapViewWindow::MODE_ORDER) {
        view->SetDefaultMode();
    }
}

// ---- The world map view's main screen ----

bool CMainGameWnd::OrderSelectedUnitsAt(int32_t x, int32_t y, CUnit* target)
{
    // The answer tells the caller whether an order was given. With no marked row it is false at
    // once, before the point is turned into a tile.
    CCustomListBox* list = GetList(CONTROL_UNIT_LIST);
    if (list == nullptr || list->GetFirstSelectedEntry() == nullptr) {
        return false;
    }
    return EjectSelectedUnitsToPoint(x, y, target) != 0;
}

void CMainGameWnd::ShowUnitPanel(CUnit* unit)
{
    // An army's unit opens as an army, any other as a single unit. Both pass a keepList of 0, so
    // the unit list is built for the new selection.
    if (unit != nullptr && unit->IsArmy()) {
        SelectUnitAsArmy(unit, 0, 0);
    } else {
        SelectUnit(unit, 0, 0, 0);
    }
}

void CMainGameWnd::ShowCityPanel(CCity* city)
{
    SelectCity(city, 0, 0);
}

void CMainGameWnd::ShowObjectPanel(CBasicGameObject* object)
{
    if (object == nullptr) {
        return;
    }
    switch (object->GetKind()) {
    case GAME_OBJECT_KIND_IMPROVEMENT:
        SelectImprovement(object);
        break;
    case GAME_OBJECT_KIND_GOODIE_HUT:
        SelectGoodieHut(object);
        break;
    case GAME_OBJECT_KIND_QUEST_LOCATION:
        SelectQuestLocation(object);
        break;
    // A shard is a hoard of the land's power: its panel is a hoard's.
    case GAME_OBJECT_KIND_ORVANE_SHARD:
    case GAME_OBJECT_KIND_RESOURCE_HOARD:
        SelectResourceHoard(object);
        break;
    default:
        break;
    }
}

void CMainGameWnd::RefreshSelectionPortrait()
{
    UpdateMedallionForSelection();
}

void CMainGameWnd::RefreshSelectionPortraitFor(CBasicGameObject* object)
{
    if (object == nullptr || object != m_Selected) {
        return;
    }
    // The object is still held by this window but no longer marked as selected itself. The window
    // follows and clears its selection instead of refreshing the portrait.
    if (!object->IsSelected()) {
        ClearSelection();
        return;
    }
    UpdateMedallionForSelection();
}

// ---- Private ----

void CMainGameWnd::HideContextPanels(bool clearList)
{
    // The caster list belongs to the selection it was opened from.
    if (CMainWndUnitListWnd* casters = GetMainWndUnitListWnd(); casters != nullptr && !casters->IsHidden(false)) {
        casters->Hide(false);
    }
    HideControl(CONTROL_MEDALLION_BUTTON, true, false);
    {
        // The new selection shows its panels in the same places before a
        // frame is drawn: the pointer's hover stays on what it is over.
        const MWin::CHoverRefreshHold hover;
        if (CMainImageScrollSubWnd* strip = GetMainImageScrollSubWnd()) {
            strip->Hide();
        }
        if (CMainResourcesSubWnd* cityPanel = GetMainResourcesSubWnd()) {
            cityPanel->Hide();
        }
        if (CMainUnitVitalsSubWnd* vitals = GetMainUnitVitalsSubWnd()) {
            vitals->Hide();
        }
        if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
            actions->Hide();
        }
    }
    // Callers that change only the panel of the same selection pass false, which leaves the rows
    // and their marks in place.
    if (clearList) {
        ClearUnitList();
    }
    if (m_SiegeView) {
        // The bar follows the selection, and the one going is no longer
        // shown: the kingdom's resources come back.
        m_SiegeView = false;
        // RefreshResourceBar would otherwise still find the besieged city in m_Selected and show
        // its resources once more. Because the kind is lost here, the selecting methods set theirs
        // only after this call.
        m_SelectionKind = SELECTION_NONE;
        RefreshResourceBar();
    }
}

void CMainGameWnd::ShowUnitPanels(CUnit* unit, int32_t armyFlag, int32_t keepList)
{
    // The unit must already be the held selection, so the panels cannot show one unit while the
    // window holds another. This also covers a null that comes from a failed cast in a caller.
    if (unit == nullptr || unit != m_Selected || m_SelectionKind != SELECTION_UNIT) {
        return;
    }
    HideControl(CONTROL_MEDALLION_BUTTON, false, false);
    if (GetControl(CONTROL_MEDALLION_BUTTON) != nullptr) {
        SetControlToolTipText(CONTROL_MEDALLION_BUTTON, GetTableString("General", "Details", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (m_Medallion != nullptr) {
        m_Medallion->SetUnit(unit);
    }
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
        if (armyFlag != 0) {
            actions->SetArmy(unit);
        } else {
            actions->SetUnit(unit);
        }
        actions->Show();
    }
    if (CMainUnitVitalsSubWnd* vitals = GetMainUnitVitalsSubWnd()) {
        vitals->RefreshSelectionStats();
    }

    // The mapper hands out each object with a reference. The list serves the stack spinner and the
    // choice of plate and is released at the end of the method.
    std::vector<CBasicGameObject*> tileUnits;
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->CollectObjectsAtTile(unit->GetTileX(), unit->GetTileY(), GAME_OBJECT_KIND_UNIT, tileUnits);
    }
    const bool sharesTile = std::any_of(tileUnits.begin(), tileUnits.end(),
                                        [unit](const CBasicGameObject* other) { return other != unit; });
    if (unit->IsArmy() || unit->IsInArmy() || sharesTile) {
        if (keepList == 0) {
            // A unit shown on its own has its row marked. An army shown as a whole has none, so a
            // click on a row can pick out a single member.
            ShowArmyUnits(armyFlag == 0);
            SetupStackSpinner(tileUnits, unit);
        }
        // The plate depends on the number of units on the tile: with up to one the small plate
        // shows, from two on the large one, which leaves room for the stack spinner.
        HideControl(CONTROL_UNITS_BACK_SMALL, tileUnits.size() > 1, false);
        HideControl(CONTROL_UNITS_BACK_LARGE, tileUnits.size() < 2, false);
    } else if (unit->IsInCity()) {
        if (keepList == 0) {
            ShowCityUnits(unit->GetCity(), unit);
        }
        HideControl(CONTROL_UNITS_BACK_SMALL, false, false);
        HideControl(CONTROL_UNITS_BACK_LARGE, true, false);
    } else {
        // A unit that is alone on its tile, in no army and in no city, needs no list.
        ClearUnitList();
    }
    ReleaseAllAndClear(tileUnits);
}

void CMainGameWnd::ShowCityPanels(CCity* city, int32_t keepList)
{
    if (city == nullptr) {
        return;
    }
    if (m_Medallion != nullptr) {
        // Shows the hub held as the selection, so a caller must have stored it with HoldSelected
        // before.
        m_Medallion->SetUnit(m_Selected);
    }
    HideControl(CONTROL_MEDALLION_BUTTON, false, false);
    if (GetControl(CONTROL_MEDALLION_BUTTON) != nullptr) {
        SetControlToolTipText(CONTROL_MEDALLION_BUTTON, GetString("CityDetails_Tooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
        actions->SetCity(city);
        actions->Show();
    }
    // The medallion and the actions are refreshed in any case; keepList protects only the unit
    // list.
    if (keepList != 0) {
        return;
    }
    if (HasIdleStationedObjects(*city)) {
        ShowCityUnits(city, nullptr);
    } else {
        ClearUnitList();
    }
}

void CMainGameWnd::ShowArmyUnits(bool selectRow)
{
    CCustomListBox* list = GetList(CONTROL_UNIT_LIST);
    CUnit* unit = m_SelectionKind == SELECTION_UNIT ? dynamic_cast<CUnit*>(m_Selected) : nullptr;
    CWorld* world = GetWorld();
    if (list == nullptr || world == nullptr) {
        return;
    }
    // A selected member stands for its whole army, so the list is the same whichever of its units
    // is selected. A unit without an army is treated as an army of one.
    CUnit* army = unit != nullptr && unit->IsInArmy() ? unit->GetArmy() : unit;
    if (army == nullptr) {
        ClearUnitList();
        return;
    }
    HideControl(CONTROL_UNITS_BACK, false, false);
    // The markers stand for the places of an army; those past the owner's
    // limit are greyed (0: no limit).
    const int32_t places = world->GetPlayerMaxArmySize(army->GetOwner());
    for (uint32_t marker = CONTROL_UNIT_SLOT_1; marker <= CONTROL_UNIT_SLOT_9; ++marker) {
        // With a limit of 5, the markers at offsets 0 to 4 stay enabled and those at 5 to 8 are
        // greyed.
        const bool beyond = places != 0 && int32_t(marker - CONTROL_UNIT_SLOT_1) >= places;
        SetControlDisabled(marker, beyond, beyond);
    }
    list->RemoveAllEntries();
    // A boat carries its army: the boat itself has no row.
    if (!army->IsWaterObject()) {
        // A single unit gets a row that cannot be ejected, as there is no army for it to leave.
        AddUnitListRow(list, CMainWndUnitEntry::LIST_KIND_ARMY, army, army->IsArmy());
    }
    for (uint32_t i = 0; i < army->GetArmyMemberCount(); ++i) {
        // The member comes with a reference; its row takes its own.
        SmartPtr<CUnit> member;
        member.Attach(army->GetArmyMember(i));
        if (member) {
            AddUnitListRow(list, CMainWndUnitEntry::LIST_KIND_ARMY, member.Get(), true);
        }
    }
    // m_Selected can be the army's own unit or one of its members. Only the row of exactly that
    // object is marked, and none if it has no row, as with a boat.
    FinishUnitList(list, selectRow ? m_Selected : nullptr);
}

void CMainGameWnd::SetupStackSpinner(const std::vector<CBasicGameObject*>& units, CUnit* unit)
{
    auto* spinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_STACK_SPINNER));
    if (spinner == nullptr) {
        return;
    }
    spinner->RemoveAllValues();
    // A stack needs at least two units. The old values are already gone here, so a later call
    // cannot show an earlier tile's entries.
    if (units.size() < 2 || unit == nullptr) {
        HideControl(CONTROL_STACK_SPINNER, true, false);
        return;
    }
    // Checked once: a table text that does not take two numbers is said
    // once, and every entry uses the built-in text.
    const char* format = GetString("UnitStatSpinnerValue", 0, 0);
    const int32_t count = int32_t(units.size());
    int32_t place = -1;
    for (int32_t i = 0; i < count; ++i) {
        const std::string text = FormatScreenText("CMainGameWnd: UnitStatSpinnerValue", format,
                                                  SELECTION_SPINNER_FALLBACK,
                                                  {SFormatArg::Int(i + 1), SFormatArg::Int(count)});
        const SFormatArg args[] = {SFormatArg::Int(i + 1), SFormatArg::Int(count)};
        if (!IsCheckedFormatSafe(format, args, 2)) {
            // From the next entry on the built-in text is passed as the table's text too. The
            // failed check, and what FormatScreenText says about it, is therefore not repeated for
            // each unit.
            format = SELECTION_SPINNER_FALLBACK;
        }
        spinner->AddValue(text.c_str(), false, nullptr);
        // The unit itself, or the army it belongs to, stands on the tile.
        const CUnit* entry = dynamic_cast<const CUnit*>(units[size_t(i)]);
        const bool holdsUnit =
            units[size_t(i)] == unit || (entry != nullptr && entry->IsMemberOfArmy(unit->GetObjectID()));
        // The first match wins, so place is the index of the unit itself or of the army it belongs
        // to, whichever comes first on the tile.
        if (place < 0 && holdsUnit) {
            place = i;
        }
    }
    if (place < 0) {
        EchoDebugMessage("WARNING: stacked spinner set up for a unit that is not on a stack");
        HideControl(CONTROL_STACK_SPINNER, true, false);
        return;
    }
    // The values were added in the order of the units, so the unit's index is also the index of
    // its value.
    spinner->SetSelectedIndex(uint32_t(place));
    HideControl(CONTROL_STACK_SPINNER, false, false);
}

void CMainGameWnd::ShowContextKind(int32_t kind)
{
    // The image strip, the resources panel and the vitals panel share
    // control 32: showing one hides the others first.
    CMainImageScrollSubWnd* strip = GetMainImageScrollSubWnd();
    CMainResourcesSubWnd* cityPanel = GetMainResourcesSubWnd();
    CMainUnitVitalsSubWnd* vitals = GetMainUnitVitalsSubWnd();
    {
        // One of them takes the place at once: the hover stays.
        const MWin::CHoverRefreshHold hover;
        if (strip != nullptr) {
            strip->Hide();
        }
        if (cityPanel != nullptr) {
            cityPanel->Hide();
        }
        if (vitals != nullptr) {
            vitals->Hide();
        }
    }
    // Stays null for any other kind of selection, so the unit and strip cases below show nothing
    // for a city or a map object.
    CUnit* selectedUnit = m_SelectionKind == SELECTION_UNIT ? dynamic_cast<CUnit*>(m_Selected) : nullptr;
    switch (kind) {
    case CONTEXT_UNIT:
        if (vitals != nullptr && selectedUnit != nullptr) {
            // The caravan test comes first, so a caravan gets its own panel even when the
            // selection carries the army flag.
            if (auto* caravan = dynamic_cast<CCaravan*>(selectedUnit); caravan != nullptr && caravan->IsCaravan()) {
                vitals->ShowCaravan(caravan);
            } else if (m_ArmyFlag != 0) {
                vitals->ShowArmy(selectedUnit);
            } else {
                vitals->ShowUnit(selectedUnit);
            }
            vitals->Show();
        }
        // SelectUnit reads this when no kind is asked for, so the next unit opens with the kind
        // that was used last.
        m_LastUnitContextKind = kind;
        break;
    case CONTEXT_IMAGE_STRIP:
        // A selection made from the strip keeps its rows (and its click).
        if (strip != nullptr && selectedUnit != nullptr) {
            strip->SetStackUnit(selectedUnit, !m_StripReselection);
            strip->Show();
        }
        break;
    case CONTEXT_CITY:
        if (cityPanel != nullptr && m_SelectionKind == SELECTION_CITY) {
            SmartPtr<CCity> city;
            // The city is found through the held hub. If the hub has lost its city by now, the
            // panel stays hidden.
            city.Attach(SelectionCityOfHub(m_Selected));
            if (city) {
                cityPanel->ShowCity(city.Get());
                cityPanel->Show();
            }
        }
        break;
    case CONTEXT_IMPROVEMENT:
        // The cast checks the held object itself and not the selection kind. An object of another
        // type leaves the place empty, and the same holds for the three cases below.
        if (auto* object = dynamic_cast<CImprovement*>(m_Selected); vitals != nullptr && object != nullptr) {
            vitals->ShowImprovement(object);
            vitals->Show();
        }
        break;
    case CONTEXT_GOODIE_HUT:
        if (auto* object = dynamic_cast<CGoodieHut*>(m_Selected); vitals != nullptr && object != nullptr) {
            vitals->ShowGoodieHut(object);
            vitals->Show();
        }
        break;
    case CONTEXT_QUEST_LOCATION:
        if (auto* object = dynamic_cast<CQuestLocation*>(m_Selected); vitals != nullptr && object != nullptr) {
            vitals->ShowQuestLocation(object);
            vitals->Show();
        }
        break;
    case CONTEXT_RESOURCE_HOARD:
        if (auto* object = dynamic_cast<CResourceHoard*>(m_Selected); vitals != nullptr && object != nullptr) {
            vitals->ShowResourceHoard(object);
            vitals->Show();
        }
        break;
    default:
        break;
    }
}

// The one place where m_Selected changes hands here. The new reference is taken before the old one
// is released, since both may be the same object: released first, it could be destroyed while it
// is being selected again. Null drops the selection.
void CMainGameWnd::HoldSelected(CBasicGameObject* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    if (m_Selected != nullptr) {
        m_Selected->Release();
    }
    m_Selected = object;
}

// Shows the selected object, or the local player's crest when nothing is selected. With neither,
// the medallion keeps what it shows.
void CMainGameWnd::UpdateMedallionForSelection()
{
    if (m_Medallion == nullptr) {
        return;
    }
    if (m_Selected != nullptr) {
        m_Medallion->SetUnit(m_Selected);
        return;
    }
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local != nullptr) {
        SmartPtr<CLogoType> crest;
        crest.Attach(local->GetLogoType());
        m_Medallion->SetMedallion(crest.Get());
    }
}

// The common path for map objects that are neither units nor cities. It always empties the unit
// list and offers a single context kind, so there is no kind to choose. The order is the same as
// for a unit: hide, hold the object, set the kind, then show the panels that read both.
void CMainGameWnd::SelectMapObject(CBasicGameObject* object, int32_t selectionKind, int32_t contextKind,
                                   bool trainForNoCity)
{
    if (object == nullptr) {
        return;
    }
    HideContextPanels(true);
    HideControl(CONTROL_CONTAINER_BACK, false, false);
    HoldSelected(object);
    m_SelectionKind = selectionKind;
    ShowObjectPanels();
    m_ContextKinds = {contextKind};
    m_CurrentContextKind = contextKind;
    ShowContextKind(contextKind);
    if (trainForNoCity) {
        UpdateTrainUnitWindowForCity(nullptr);
    }
}

// Fills the medallion, the details button and the actions from m_Selected and m_SelectionKind, so
// both must be set before the call. The context panel is not touched here; ShowContextKind does
// that.
void CMainGameWnd::ShowObjectPanels()
{
    if (m_Medallion != nullptr) {
        m_Medallion->SetUnit(m_Selected);
    }
    const char* details = GetTableString("General", "Details", 0, 0);
    switch (m_SelectionKind) {
    case SELECTION_IMPROVEMENT: {
        // An improvement that a city owns and that cannot be upgraded gets the outpost text as its
        // tooltip. The others get the general details text.
        const auto* improvement = dynamic_cast<const CImprovement*>(m_Selected);
        const char* tip = improvement != nullptr && improvement->IsCityOwnedAndUnupgradable()
                              ? GetString("OutpostDetails_Tooltip", 0, 0)
                              : details;
        HideControl(CONTROL_MEDALLION_BUTTON, false, false);
        if (GetControl(CONTROL_MEDALLION_BUTTON) != nullptr) {
            SetControlToolTipText(CONTROL_MEDALLION_BUTTON, tip, TOOLTIP_WINDOW_BASIC);
        }
        if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
            actions->SetImprovement(dynamic_cast<CImprovement*>(m_Selected));
            actions->Show();
        }
        break;
    }
    case SELECTION_RESOURCE_HOARD:
        HideControl(CONTROL_MEDALLION_BUTTON, false, false);
        if (GetControl(CONTROL_MEDALLION_BUTTON) != nullptr) {
            SetControlToolTipText(CONTROL_MEDALLION_BUTTON, details, TOOLTIP_WINDOW_BASIC);
        }
        if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
            actions->SetResourceHoard(dynamic_cast<CResourceHoard*>(m_Selected));
            actions->Show();
        }
        break;
    default:
        // A goodie hut and a quest location keep the details button and the
        // actions as they are.
        break;
    }
}

// Adds one row without a layout, so a caller can add many and let FinishUnitList lay the list out
// once. A failed allocation leaves the object without a row and the others unaffected.
void CMainGameWnd::AddUnitListRow(CCustomListBox* list, int32_t listKind, CBasicGameObject* object, bool ejectable)
{
    auto* row = new (std::nothrow) CMainWndUnitEntry(list, listKind, object);
    if (row == nullptr) {
        return;
    }
    if (!ejectable) {
        row->SetEjectable(false);
    }
    list->AddEntry(row, 0, false);
}

// The closing step after rows were added: it marks the wanted row, lays out the list and sets the
// scroll buttons. The list must not be null, and both callers check that first.
void CMainGameWnd::FinishUnitList(CCustomListBox* list, const CBasicGameObject* selectRowOf)
{
    if (selectRowOf != nullptr) {
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CMainWndUnitEntry*>(list->GetEntry(i));
            if (row != nullptr && row->PeekObject() == selectRowOf) {
                list->SetSelectedEntry(row, false, false);
                break;
            }
        }
    }
    list->LayoutRows();
    HideControl(CONTROL_UNITS_PREVIOUS, true, false);
    // The next button shows only when there are more entries than three times the visible count.
    // With a visible count of 3, nine entries hide it and ten show it.
    HideControl(CONTROL_UNITS_NEXT, SELECTION_LIST_SCROLL_STEP * list->GetVisibleCount() >= list->GetEntryCount(),
                false);
}
