/*
 * Turns the current selection into a grid of action rows and carries out the clicked one. A Set
 * method closes the popup, releases the old selection, holds the new one, if any, and calls Fill.
 * Fill collects the mode's actions under sort keys, puts those that fit into pooled rows and hands
 * the rest to the popup behind a More row. Clicks go from HandleMessage through OnRowClicked to
 * PerformAction, which calls the held object. The grid only borrows its rows; DeleteEntries frees
 * them.
 */
#include "game/Screens/MainActionsContextWnd.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeAvailability.h"
#include "game/Defs/KingdomActions.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechData.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Screens/BuildListWnd.h"
#include "game/Screens/TrainUnitWnd.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/MainActionInfo.h"
#include "game/Screens/MainActionLongEntryWnd.h"
#include "game/Screens/MainActionTables.h"
#include "game/Screens/MainActionsMoreEntryWnd.h"
#include "game/Screens/MainActionsPopupWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/MainActionsPopupOpeners.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"

#include <limits>
#include <new>
#include <string>

namespace
{
constexpr const char* SHORT_ENTRY_LAYOUT = "screens/MainActionShortEntry.zudedo";
constexpr const char* LONG_ENTRY_LAYOUT = "screens/MainActionLongEntry.zudedo";
constexpr const char* CONTROL_NAMES[CMainActionsContextWnd::CONTROL_COUNT] = {
    "Main_Actions_Context_Back",
    "Main_Actions_Gridlist",
};

// A message carries its code in the upper 16 bits and a control or row id in the lower ones:
// 0x8405 for row 3 arrives as 0x84050003. HandleMessage therefore compares with the codes shifted
// left by 16.
constexpr uint32_t MSG_MOUSE_LEAVE = 0x8002;
constexpr uint32_t MSG_MOUSE_MOVE = 0x8004;
constexpr uint32_t MSG_LEFT_CLICK = 0x8006;
constexpr uint32_t MSG_RIGHT_CLICK = 0x800A;
constexpr uint32_t MSG_BUTTON = 0x8020;
constexpr uint32_t MSG_ROW_DOUBLE_CLICKED = 0x8401;
constexpr uint32_t MSG_ROW_SELECTED = 0x8405;

constexpr int32_t UNIT_ACTION_COUNT = 28;
constexpr int32_t CITY_ACTION_COUNT = 10;
constexpr int32_t IMPROVEMENT_ACTION_COUNT = 4;
constexpr int32_t FIRST_KINGDOM_ACTION = 1;
constexpr int32_t LAST_KINGDOM_ACTION = 7;
constexpr int32_t KINGDOM_ACTION_RELATIONS = 4;
// The sort keys: the always-first actions by their number, the others
// after every one of them, the disabled after the enabled.
constexpr int32_t SORT_GROUP = UNIT_ACTION_COUNT;
constexpr int32_t CITY_ACTION_BUILD = 1;
constexpr int32_t CITY_ACTION_TRAIN = 2;
constexpr int32_t CITY_ACTION_RUSH = 3;
constexpr int32_t CITY_ACTION_RAZE = 9;
// Relation levels 0 (never met) and 1 (permanent war) leave nothing to
// negotiate.
constexpr int32_t RELATION_LEVEL_PERMANENT_WAR = 1;

constexpr const char* HOARD_TABLE = "MainGameWnd";

CMainActionsContextWnd* g_MainActionsContextWnd = nullptr;

// These keep their place at the front even while disabled, since BuildUnitActions uses their bare
// number as the key.
bool IsAlwaysFirstUnitAction(int32_t action)
{
    return action == CUnit::ACTION_BUILD_TOWN || action == CUnit::ACTION_FOUND_KINGDOM ||
           action == CUnit::ACTION_BUILD_ROAD || action == CUnit::ACTION_BUILD_IMPROVEMENT ||
           action == CUnit::ACTION_EQUIPMENT_WINDOW;
}

// The toggling actions show whether the unit is in that state.
bool IsToggleUnitAction(int32_t action)
{
    return action == CUnit::ACTION_AUTO_EXPLORE || action == CUnit::ACTION_LAY_SIEGE ||
           action == CUnit::ACTION_FORTIFY || action == CUnit::ACTION_GUARD;
}

int32_t LocalPlayerIndex()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->LocalPlayerIndex : -1;
}

// 1 without a main game window: the grid then offers what a whole army may.
int32_t WholeArmyFlag()
{
    const CMainGameWnd* main = GetMainGameWnd();
    return main != nullptr ? main->GetArmyFlag() : 1;
}

// Table texts end in their own line break where they want one; otherwise
// the next text follows after a space.
std::string JoinTexts(const std::string& first, const std::string& second)
{
    // The empty test has to come first, as back() on an empty string is undefined. "Cannot build."
    // and "Requires Mining." join with one space; an empty first text adds none.
    if (first.empty() || first.back() == '\n') {
        return first + second;
    }
    return first + " " + second;
}

std::string HoardText(const char* key)
{
    const char* text = classEditFieldWin::GetTableString(HOARD_TABLE, key, 0, 0);
    return text != nullptr ? text : "";
}

// Allowed by unlock or technology, and unlocked where the type asks for it.
bool MayBuildOnHoard(const CPlayer& player, const CImprovementType& type)
{
    const bool unlocked = player.IsImprovementUnlocked(&type) != 0;
    return (unlocked || type.ArePrerequisitesSatisfied(&player)) && (type.GetRequiresForceUnlock() == 0 || unlocked);
}

// Takes the pointer by reference to clear it, so a second call does nothing. Pointers to derived
// types cannot bind to this parameter, so ReleaseContext writes the same steps out for them.
void ReleaseHeld(CBasicGameObject*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}
} // namespace

CMainActionsContextWnd* GetMainActionsContextWnd()
{
    return g_MainActionsContextWnd;
}

CMainActionsContextWnd::CMainActionsContextWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    // The first window made stays the one GetMainActionsContextWnd returns; a second does not
    // replace it, and its destructor leaves the pointer alone.
    if (g_MainActionsContextWnd == nullptr) {
        g_MainActionsContextWnd = this;
    }
}

CMainActionsContextWnd::~CMainActionsContextWnd()
{
    // The tree deletes the children first: a grid gone holds no rows.
    if (m_GridLife.Get() == nullptr) {
        m_Grid = nullptr;
    }
    // Both calls use m_Grid when it is set, so the pointer to a deleted grid must be cleared
    // before them. The rows are deleted last, once nothing shows them.
    ReleaseContext();
    DeleteEntries();
    if (g_MainActionsContextWnd == this) {
        g_MainActionsContextWnd = nullptr;
    }
}

void CMainActionsContextWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
    if (CMainActionsPopupWnd* popup = GetMainActionsPopup(); popup != nullptr && !popup->IsInitialized()) {
        popup->Initialize();
    }
}

void CMainActionsContextWnd::Hide(bool notifyParent)
{
    CloseMainActionsPopup();
    classEditFieldWin::Hide(notifyParent);
}

void CMainActionsContextWnd::LoadResources()
{
    QueueExtraLayouts(m_EntryLayoutsQueued, {SHORT_ENTRY_LAYOUT, LONG_ENTRY_LAYOUT});
    classEditFieldWin::LoadResources();
}

int CMainActionsContextWnd::PollResources()
{
    // 0 means not ready. Both entry layouts have to be there before the window's own state counts,
    // so that rows can be built as soon as it is ready.
    if (!AreExtraLayoutsReady({SHORT_ENTRY_LAYOUT, LONG_ENTRY_LAYOUT})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

int CMainActionsContextWnd::AreResourcesReady()
{
    if (classEditFieldWin::AreResourcesReady() == 0) {
        return 0;
    }
    // The popup's loading starts here, once, on the first call that finds the window's own
    // resources ready. From then on the popup's state is the answer; without a popup the window is
    // ready by itself.
    CMainActionsPopupWnd* popup = GetMainActionsPopup();
    if (popup == nullptr) {
        return 1;
    }
    if (!m_PopupLoadStarted) {
        m_PopupLoadStarted = true;
        popup->LoadResources();
    }
    return popup->PollResources();
}

void CMainActionsContextWnd::Refresh()
{
}

void CMainActionsContextWnd::OnFirstShow()
{
    SetFirstShowPending(0);
}

void CMainActionsContextWnd::ReleaseResources()
{
    ReleaseContext();
    classEditFieldWin::ReleaseResources();
}

intptr_t CMainActionsContextWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    switch (message & 0xFFFF0000u) {
    case MSG_MOUSE_LEAVE << 16:
        // The city sites a founding row's hover showed; the player's own
        // tile-yield option stays as it is.
        SetForceTileYieldIcons(0);
        return 0;
    case MSG_MOUSE_MOVE << 16:
    case MSG_RIGHT_CLICK << 16:
    case MSG_ROW_DOUBLE_CLICKED << 16: return 1;
    case MSG_LEFT_CLICK << 16:
    case MSG_BUTTON << 16: CloseMainActionsPopup(); return 1;
    case MSG_ROW_SELECTED << 16: {
        // The row counts only if it belongs to this grid. Otherwise OnRowClicked gets null and
        // searches by the row id from the low half of the message.
        auto* row = reinterpret_cast<CCustomListBoxEntry*>(data);
        OnRowClicked(row != nullptr && row->GetOwnerList() == m_Grid ? row : nullptr, message & 0xFFFFu);
        return 1;
    }
    default: return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

// Army and unit mode hold the same pointer and list the same actions. Whether the whole army is
// meant is decided by the main window's flag in BuildUnitActions, not by the mode.
void CMainActionsContextWnd::SetArmy(CUnit* unit)
{
    Select(ContextMode_Army, unit);
}

void CMainActionsContextWnd::SetUnit(CUnit* unit)
{
    Select(ContextMode_Unit, unit);
}

// Follows the steps of Select, which has no case for a city and would release it again.
void CMainActionsContextWnd::SetCity(CCity* city)
{
    CloseMainActionsPopup();
    ReleaseContext();
    m_Mode = ContextMode_City;
    m_City = city;
    if (m_City != nullptr) {
        m_City->AddRef();
    }
    Fill();
}

void CMainActionsContextWnd::SetKingdom()
{
    Select(ContextMode_Kingdom, nullptr);
}

void CMainActionsContextWnd::SetObject(CBasicGameObject* object)
{
    Select(ContextMode_Object, object);
}

void CMainActionsContextWnd::SetResourceHoard(CResourceHoard* hoard)
{
    Select(ContextMode_ResourceHoard, hoard);
}

void CMainActionsContextWnd::SetImprovement(CImprovement* improvement)
{
    Select(ContextMode_Improvement, improvement);
}

// Refills for the selection already held and always reports 1. A hidden grid is skipped, and
// object and resource hoard selections keep the rows they have until they are set again.
int32_t CMainActionsContextWnd::RefreshActions()
{
    if (IsHidden(true)) {
        return 1;
    }
    switch (m_Mode) {
    case ContextMode_Army:
    case ContextMode_Unit:
        if (m_Unit != nullptr) {
            Fill();
        }
        break;
    case ContextMode_City:
        if (m_City != nullptr) {
            Fill();
        }
        break;
    case ContextMode_Kingdom: Fill(); break;
    case ContextMode_Improvement:
        if (m_Improvement != nullptr) {
            Fill();
        }
        break;
    default: break;
    }
    return 1;
}

void CMainActionsContextWnd::HighlightAction(int32_t actionId)
{
    SetEntriesHighlight(actionId, true);
}

void CMainActionsContextWnd::UnhighlightAction(int32_t actionId)
{
    SetEntriesHighlight(actionId, false);
}

// Returns 1 when the action was passed on and 0 when nothing was done: no row, a kind the grid
// does not offer, an unknown number or no held object for the kind.
int32_t CMainActionsContextWnd::PerformAction(CMainActionEntryWnd* entry)
{
    if (entry == nullptr) {
        return 0;
    }
    const int32_t kind = entry->GetKind();
    const int32_t action = entry->GetActionId();
    if (kind == MAIN_ACTION_SPELL || kind == MAIN_ACTION_SPELL_WITH_CARD || kind == MAIN_ACTION_ITEM) {
        // The grid offers none of these; what another panel put here is its
        // own to carry out.
        return 0;
    }
    if (PeekMainActionRow(kind, action) == nullptr) {
        EchoDebugMessage("WARNING: CMainActionsContextWnd: action %d of kind %d is not one the grid knows; "
                         "nothing is done",
                         int(action), int(kind));
        return 0;
    }
    const int32_t local = LocalPlayerIndex();
    switch (kind) {
    case MAIN_ACTION_UNIT:
        if (m_Unit == nullptr) {
            return 0;
        }
        {
            // A second reference for the length of the call: the action can change the selection,
            // and ReleaseContext would then drop the one held in m_Unit while the unit is still
            // working.
            SmartPtr<CUnit> hold(m_Unit);
            m_Unit->PerformUnitAction(action, 1, local);
        }
        return 1;
    case MAIN_ACTION_CITY:
        if (m_City == nullptr) {
            return 0;
        }
        {
            SmartPtr<CCity> hold(m_City);
            m_City->PerformUIAction(action);
        }
        return 1;
    case MAIN_ACTION_RESOURCE_SITE:
        if (m_ResourceHoard == nullptr) {
            return 0;
        }
        m_ResourceHoard->PerformAction(action, local);
        return 1;
    case MAIN_ACTION_KINGDOM: OpenKingdomAction(action, local); return 1;
    case MAIN_ACTION_OBJECT:
        if (m_GeneralObject == nullptr) {
            return 0;
        }
        m_GeneralObject->PerformAction(action);
        return 1;
    case MAIN_ACTION_IMPROVEMENT:
        if (m_Improvement == nullptr) {
            return 0;
        }
        m_Improvement->PerformAction(uint32_t(action), local);
        return 1;
    default: return 0;
    }
}

// Rows leave the grid and return to the pool, then every reference is given up and its pointer
// cleared, so a second call finds nothing to release. m_Mode stays: a later RefreshActions finds
// no object to list, but in kingdom mode it fills the grid again.
void CMainActionsContextWnd::ReleaseContext()
{
    if (m_Grid != nullptr) {
        m_Grid->RemoveAllEntries();
    }
    if (m_Unit != nullptr) {
        m_Unit->Release();
        m_Unit = nullptr;
    }
    if (m_City != nullptr) {
        m_City->Release();
        m_City = nullptr;
    }
    ReleaseHeld(m_GeneralObject);
    if (m_ResourceHoard != nullptr) {
        m_ResourceHoard->Release();
        m_ResourceHoard = nullptr;
    }
    if (m_Improvement != nullptr) {
        m_Improvement->Release();
        m_Improvement = nullptr;
    }
    m_UsedEntries = 0;
}

// The map's keys set the order in which Fill places the actions. A mode without a case leaves the
// map empty, and so does a missing object in the modes that need one.
void CMainActionsContextWnd::BuildActionMap(SActionMap& out)
{
    out.clear();
    switch (m_Mode) {
    case ContextMode_Army:
    case ContextMode_Unit: BuildUnitActions(out); break;
    case ContextMode_City: BuildCityActions(out); break;
    case ContextMode_Kingdom: BuildKingdomActions(out); break;
    case ContextMode_Object: BuildObjectActions(out); break;
    case ContextMode_ResourceHoard: BuildResourceHoardActions(out); break;
    case ContextMode_Improvement: BuildImprovementActions(out); break;
    default: break;
    }
}

// ---- Private ----

void CMainActionsContextWnd::SetupControls()
{
    // The names come first: each gets the index under which GetControl finds the control that
    // CreateControlsFromLayout makes. The layout is loaded only if none is there yet.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CMainActionsContextWnd", CONTROL_NAMES, CONTROL_COUNT, "the grid shows no actions");
    // A control that is missing or is no list box gives null, which Fill, ReleaseContext and
    // OnRowClicked check for. m_GridLife lets the destructor see whether the grid is already gone.
    m_Grid = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_GRID));
    m_GridLife = CMWinHandle(m_Grid);
    if (m_Grid != nullptr) {
        m_Grid->SetForwardMouseLeave(true);
        // The pool and the More entry stay ours: clearing the grid only
        // detaches them.
        m_Grid->SetOwnsEntries(false);
    }
}

void CMainActionsContextWnd::Select(EContextMode mode, CBasicGameObject* object)
{
    CloseMainActionsPopup();
    ReleaseContext();
    m_Mode = mode;
    if (object != nullptr) {
        object->AddRef();
    }
    switch (mode) {
    case ContextMode_Army:
    case ContextMode_Unit: m_Unit = static_cast<CUnit*>(object); break;
    case ContextMode_ResourceHoard: m_ResourceHoard = static_cast<CResourceHoard*>(object); break;
    case ContextMode_Improvement: m_Improvement = static_cast<CImprovement*>(object); break;
    case ContextMode_Object: m_GeneralObject = object; break;
    default:
        if (object != nullptr) {
            object->Release();
        }
        break;
    }
    Fill();
}

void CMainActionsContextWnd::Fill()
{
    CMainActionsPopupWnd* popup = GetMainActionsPopup();
    if (m_Grid == nullptr) {
        return;
    }
    // Only detaches the rows, since the grid does not own them. The popup is emptied too, or its
    // old actions would stand beside the new ones.
    m_Grid->RemoveAllEntries();
    if (popup != nullptr) {
        popup->ClearList();
    }
    m_Grid->SetHoverTracking(true);
    // The layout decides the direction: a grid with room for two buttons
    // side by side lays them out so, a narrower one stacks them (the budget
    // follows).
    const CMainActionsMoreEntryWnd* sample = AcquireMoreEntry();
    // With a More entry 100 wide, a grid of 200 runs sideways and one of 199 stacks. The direction
    // has to be set before the budget, which counts widths or heights by it.
    m_Grid->SetHorizontal(sample == nullptr || m_Grid->GetWidth() >= 2 * sample->GetWidth());
    SActionMap actions;
    BuildActionMap(actions);

    m_UsedEntries = 0;
    bool overflow = false;
    const bool sideBySide = m_Grid->IsHorizontal();
    auto extent = [sideBySide](const MWin* window) {
        return int32_t(sideBySide ? window->GetWidth() : window->GetHeight());
    };
    // Room along the grid's direction, less the More row's share, which is set aside even if
    // everything turns out to fit. With a grid of 500, a More row of 60 and rows of 100, 440 is
    // left: four rows go in, and the fifth and all later actions go to the popup.
    int32_t budget = extent(m_Grid);
    if (!actions.empty()) {
        if (CMainActionsMoreEntryWnd* more = AcquireMoreEntry()) {
            budget -= extent(more);
        }
    }
    for (const auto& [key, info] : actions) {
        (void)key;
        // After the first action that did not fit, the others follow it even if a smaller one
        // would, which keeps the order unbroken from grid to popup.
        if (overflow) {
            if (popup != nullptr) {
                popup->AddPopupAction(info);
            }
            continue;
        }
        // A row is filled and measured before it is known to fit. One that does not is handed back
        // by lowering m_UsedEntries again.
        CMainActionLongEntryWnd* entry = AcquireEntry();
        if (entry == nullptr) {
            break;
        }
        ++m_UsedEntries;
        entry->SetActionInfo(info);
        const int32_t size = extent(entry);
        if (budget >= size) {
            m_Grid->AddEntry(entry, 0, false);
            budget -= size;
            continue;
        }
        if (m_MoreEntry != nullptr) {
            m_Grid->AddEntry(m_MoreEntry, 0, false);
        }
        overflow = true;
        --m_UsedEntries;
        if (popup != nullptr) {
            popup->AddPopupAction(info);
        }
    }
    m_Grid->LayoutRows();
    // The rows have just been given new actions, so the highlight for an open window is set again.
    // Action 1 is CITY_ACTION_BUILD; the build list comes before the training window if both are
    // shown.
    if (const CBuildListWnd* buildList = GetBuildListWnd(); buildList != nullptr && !buildList->IsHidden(true)) {
        HighlightAction(1);
    } else if (const CTrainUnitWnd* train = GetTrainUnitWnd(); train != nullptr && !train->IsHidden(true)) {
        HighlightAction(CTrainUnitWnd::CITY_ACTION);
    }
}

// CanPerformAction decides whether an action appears at all; ValidateActionAtOwnTile then decides
// whether it is enabled and is given the tooltip and extra text to fill.
void CMainActionsContextWnd::BuildUnitActions(SActionMap& out)
{
    CUnit* unit = m_Unit;
    if (unit == nullptr) {
        return;
    }
    const int32_t wholeArmy = WholeArmyFlag();
    const int32_t local = LocalPlayerIndex();
    const CPlayer* owner = PeekWorldPlayer(unit->GetOwner());
    const int32_t kingdom = owner != nullptr ? owner->IsKingdom() : 1;
    for (int32_t action = 0; action < UNIT_ACTION_COUNT; ++action) {
        if (action == CUnit::ACTION_INFO || !unit->CanPerformAction(action, 1, wholeArmy)) {
            continue;
        }
        if (wholeArmy == 0 && (action == CUnit::ACTION_ATTACK || action == CUnit::ACTION_FORTIFY)) {
            continue;
        }
        SMainActionInfo info;
        info.actionId = action;
        info.kind = MAIN_ACTION_UNIT;
        info.showAntiOverlay = IsToggleUnitAction(action) && unit->GetOrderFlag(action) != 0 ? 1 : 0;
        info.enabled =
            unit->ValidateActionAtOwnTile(action, 1, 1, &info.toolTipText, local, wholeArmy, &info.extraText) != 0
                ? 1
                : 0;
        // Unlike the others, this one is left out when it cannot be given, not shown disabled.
        if (action == CUnit::ACTION_CANCEL_CHANNELING && info.enabled == 0) {
            continue;
        }
        info.altTitle = kingdom != 0 ? 1 : 0;
        // Three key ranges that cannot meet: 0 to 27 for the leading actions, 28 to 55 for the
        // other enabled ones, 56 to 83 for the disabled. An action 9 outside the leading group
        // gets 37 or, disabled, 65.
        int32_t key = action;
        if (!IsAlwaysFirstUnitAction(action)) {
            key += SORT_GROUP;
            if (info.enabled == 0) {
                key += SORT_GROUP;
            }
        }
        out[key] = info;
    }
}

void CMainActionsContextWnd::BuildCityActions(SActionMap& out)
{
    CCity* city = m_City;
    if (city == nullptr) {
        return;
    }
    const bool foreign = city->GetOwnerPlayerId() != LocalPlayerIndex();
    for (int32_t action = 0; action < CITY_ACTION_COUNT; ++action) {
        std::string reason;
        const int32_t enabled = city->CanPerformUIAction(action, 1, &reason) != 0 ? 1 : 0;
        if (enabled == 0) {
            // Build, train and raze stay as disabled rows; rush stays only when there is a reason
            // to show. Any other disabled action is dropped.
            const bool kept = action == CITY_ACTION_BUILD || action == CITY_ACTION_TRAIN ||
                              action == CITY_ACTION_RAZE || (action == CITY_ACTION_RUSH && !reason.empty());
            if (!kept) {
                continue;
            }
        }
        // Another player's city takes no production orders from here.
        if (foreign && (action == CITY_ACTION_BUILD || action == CITY_ACTION_TRAIN || action == CITY_ACTION_RUSH ||
                        action == CITY_ACTION_RAZE)) {
            continue;
        }
        SMainActionInfo info;
        info.actionId = action;
        info.kind = MAIN_ACTION_CITY;
        info.enabled = enabled;
        info.altTitle = 1;
        info.toolTipText = reason;
        out[action] = info;
    }
}

void CMainActionsContextWnd::BuildKingdomActions(SActionMap& out)
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    // Relations are offered once one other living player, not a champion NPC, has a level other
    // than 0 or 1 with the local player; the loop stops at the first. Without a world or local
    // player the other six actions are still listed.
    bool relations = false;
    if (world != nullptr && local != nullptr) {
        for (int32_t index = 0; index < world->GetNumPlayers() && !relations; ++index) {
            const CPlayer* other = world->GetPlayer(index);
            if (other == nullptr || index == world->LocalPlayerIndex || other->IsDead() != 0 ||
                world->IsChampNPCPlayer(index) != 0) {
                continue;
            }
            const int32_t level = int32_t(local->GetRelationLevelWith(index));
            relations = level != 0 && level != RELATION_LEVEL_PERMANENT_WAR;
        }
    }
    for (int32_t action = FIRST_KINGDOM_ACTION; action <= LAST_KINGDOM_ACTION; ++action) {
        if (action == KINGDOM_ACTION_RELATIONS && !relations) {
            continue;
        }
        SMainActionInfo info;
        info.actionId = action;
        info.kind = MAIN_ACTION_KINGDOM;
        info.enabled = 1;
        const char* title = GetKingdomActionTitle(uint32_t(action));
        info.toolTipText = title != nullptr ? title : "";
        out[action] = info;
    }
}

void CMainActionsContextWnd::BuildObjectActions(SActionMap& out)
{
    if (m_GeneralObject == nullptr) {
        return;
    }
    SMainActionInfo info;
    info.actionId = 1;
    info.kind = MAIN_ACTION_OBJECT;
    info.enabled = 1;
    out[1] = info;
}

void CMainActionsContextWnd::BuildResourceHoardActions(SActionMap& out)
{
    CResourceHoard* hoard = m_ResourceHoard;
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (hoard == nullptr || local == nullptr) {
        return;
    }
    const bool ownTile = world->GetTileOwner(hoard->GetTileX(), hoard->GetTileY()) == world->LocalPlayerIndex;
    const int32_t altTitle = local->IsKingdom() != 0 ? 1 : 0;

    // Build: the first type the player may build; of the others, the
    // cheapest technology that would open one is named.
    SMainActionInfo build;
    build.actionId = CResourceHoard::ACTION_BUILD_IMPROVEMENT;
    build.kind = MAIN_ACTION_RESOURCE_SITE;
    build.altTitle = altTitle;
    std::vector<CImprovementType*> types;
    const char* resource = hoard->GetResourceName();
    CollectAvailableImprovementTypes(resource != nullptr ? resource : "", types, local);
    CImprovementType* chosen = nullptr;
    std::string cheapestTech;
    float cheapestCost = std::numeric_limits<float>::max();
    const CTechManager* techs = local->GetTechManager();
    for (CImprovementType* type : types) {
        if (type == nullptr) {
            continue;
        }
        if (chosen == nullptr && MayBuildOnHoard(*local, *type)) {
            chosen = type;
            continue;
        }
        const CPrereqType* prereq = type->GetFirstTechPrereq();
        SmartPtr<CTechData> tech;
        if (prereq != nullptr && techs != nullptr) {
            tech.Attach(techs->FindTechByName(prereq->GetAttribute().c_str()));
        }
        if (tech) {
            const float cost = float(tech->GetResearchCostFor(techs));
            // Of equal costs the first stays: with 40, 25 and 25 the second technology is named.
            if (cost < cheapestCost) {
                cheapestCost = cost;
                cheapestTech = tech->GetDisplayName();
            }
        }
    }
    // The reasons go from the type to the place: a tile outside the territory is mentioned only
    // when some type could be built. enabled stays 0 in both cases, so the row still appears with
    // its explanation.
    if (chosen == nullptr) {
        const std::string why =
            !cheapestTech.empty()
                ? FormatScreenText("CMainActionsContextWnd: ResourceHoardNotSupported",
                                   classEditFieldWin::GetTableString(HOARD_TABLE, "ResourceHoardNotSupported", 0, 0),
                                   "Requires %s.", {SFormatArg::Text(cheapestTech.c_str())})
                : std::string(classEditFieldWin::GetTableString("LoreBookWnd", "CannotBuildRes", 0, 0));
        build.toolTipText = JoinTexts(HoardText("ResourceHoardCannotBuild"), why);
    } else if (!ownTile) {
        build.toolTipText = JoinTexts(HoardText("ResourceHoardCannotBuild"), HoardText("ResourceHoardOutOfTerritory"));
    } else {
        // The player's own build check writes the cost text.
        build.enabled = local->CheckResourceHoardBuild(chosen, &build.toolTipText) != 0 ? 1 : 0;
    }
    // chosen points into this list, so the release waits until the build check is done with it.
    ReleaseAllAndClear(types);
    out[build.actionId] = build;

    const CResourceType* type = hoard->PeekResourceType();
    // The row is left out for resources that cannot be razed; outside the player's territory it is
    // shown disabled with another text.
    if (type != nullptr && type->CanBeRazed() != 0) {
        SMainActionInfo raze;
        raze.actionId = CResourceHoard::ACTION_RAZE;
        raze.kind = MAIN_ACTION_RESOURCE_SITE;
        raze.altTitle = altTitle;
        raze.enabled = ownTile ? 1 : 0;
        raze.toolTipText = HoardText(ownTile ? "RazeResource" : "RazeResource_OutOfTerritory");
        out[raze.actionId] = raze;
    }
}

void CMainActionsContextWnd::BuildImprovementActions(SActionMap& out)
{
    CImprovement* improvement = m_Improvement;
    if (improvement == nullptr) {
        return;
    }
    const int32_t local = LocalPlayerIndex();
    for (int32_t action = 0; action < IMPROVEMENT_ACTION_COUNT; ++action) {
        if (!improvement->IsActionAvailable(uint32_t(action), local)) {
            continue;
        }
        SMainActionInfo info;
        info.actionId = action;
        info.kind = MAIN_ACTION_IMPROVEMENT;
        info.enabled = improvement->CanPerformAction(uint32_t(action), local, &info.toolTipText) ? 1 : 0;
        out[action] = info;
    }
}

// Hands out the row at m_UsedEntries without counting it; Fill counts it, and until then a second
// call returns the same row. The pool grows by one when it is used up and keeps its rows until
// DeleteEntries.
CMainActionLongEntryWnd* CMainActionsContextWnd::AcquireEntry()
{
    if (m_UsedEntries < m_EntryPool.size()) {
        return m_EntryPool[m_UsedEntries];
    }
    auto* entry = new (std::nothrow) CMainActionLongEntryWnd(m_Grid);
    if (entry == nullptr) {
        return nullptr;
    }
    m_EntryPool.push_back(entry);
    return entry;
}

// One More row is made on first use and kept. Fill also needs it just to measure, before it knows
// of any overflow.
CMainActionsMoreEntryWnd* CMainActionsContextWnd::AcquireMoreEntry()
{
    if (m_MoreEntry == nullptr) {
        m_MoreEntry = new (std::nothrow) CMainActionsMoreEntryWnd(m_Grid);
    }
    return m_MoreEntry;
}

void CMainActionsContextWnd::DeleteEntries()
{
    // Detached first, or the grid would keep pointers to deleted rows.
    if (m_Grid != nullptr) {
        m_Grid->RemoveAllEntries();
    }
    for (CMainActionLongEntryWnd* entry : m_EntryPool) {
        delete entry;
    }
    m_EntryPool.clear();
    delete m_MoreEntry;
    m_MoreEntry = nullptr;
    m_UsedEntries = 0;
}

void CMainActionsContextWnd::SetEntriesHighlight(int32_t actionId, bool on)
{
    // Goes through the whole pool, rows not in the grid included, and compares the number but not
    // the kind: 1 matches a kingdom row as well as a city row.
    for (CMainActionLongEntryWnd* entry : m_EntryPool) {
        if (entry == nullptr || entry->GetActionId() != actionId) {
            continue;
        }
        entry->SetPressLocked(on);
        entry->SetImageState(on ? 2 : 1);
    }
}

void CMainActionsContextWnd::OnRowClicked(CCustomListBoxEntry* row, uint32_t rowId)
{
    CMainActionsPopupWnd* popup = GetMainActionsPopup();
    // Read before the popup is closed, so that a second click on the More row closes it instead of
    // opening it again.
    const bool popupWasOpen = popup != nullptr && popup->IsShown();
    CloseMainActionsPopup();
    PlaySmallButtonSound();
    if (row == nullptr && m_Grid != nullptr) {
        for (uint32_t index = 0; index < m_Grid->GetEntryCount() && row == nullptr; ++index) {
            CCustomListBoxEntry* candidate = m_Grid->GetEntry(index);
            if (candidate != nullptr && candidate->GetId() == rowId) {
                row = candidate;
            }
        }
    }
    // The null test is needed because m_MoreEntry can be null as well. The More row opens the
    // popup at its own upper left corner; an action row goes to PerformAction.
    if (row != nullptr && row == m_MoreEntry) {
        if (!popupWasOpen) {
            const platform::RECT& rect = m_MoreEntry->GetScreenRect();
            OpenMainActionsPopup(rect.left, rect.top, 1, this, 0);
        }
    } else if (auto* entry = dynamic_cast<CMainActionEntryWnd*>(row)) {
        PerformAction(entry);
    }
    if (m_Grid != nullptr) {
        m_Grid->ClearSelection();
    }
}
