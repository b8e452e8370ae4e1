// A unit carries out its numbered actions: mostly a request event to its
// own listener, or a screen the presentation opens for the acting player.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationList.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Events/BuildRoadEventRecord.h"
#include "game/Events/GameEventCenter.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>
#include <vector>

namespace
{
constexpr const char* BUILD_ROAD_EVENT = "Event_BuildRoad";
constexpr const char* BUILD_IMPROVEMENT_ACTION = "BuildImprovement";
// Order flag of auto-exploring.
constexpr int32_t ORDER_FLAG_EXPLORING = 6;

// The command numbers of the action bar and its hotkeys.
enum EUnitCommand : int32_t
{
    // Command numbers are not action codes: command 14 proposes, while in the action texts 14 is
    // the siege and 17 the proposal. HandleUnitCommand translates between the two.
    COMMAND_AUTO_EXPLORE = 8,
    COMMAND_FOUND = 9,
    COMMAND_SHOP = 10,
    COMMAND_DETAILS = 11,
    COMMAND_EQUIPMENT = 12,
    COMMAND_RECRUIT = 13,
    COMMAND_PROPOSE = 14,
    COMMAND_TRADE = 15,
    COMMAND_SIEGE = 16,
    COMMAND_FORTIFY = 17,
    COMMAND_ATTACK = 18,
    COMMAND_DISBAND = 19,
    COMMAND_PASS_TURN = 20,
    COMMAND_GUARD = 21,
};

// A networked game's orders travel to the host and come back as its
// events: a client's centre sends, a host's (multiplayer context) forwards.
bool IsOrderSentToHost()
{
    const CGameEventCenter* centre = GetGameEventCenter();
    // Either sign is enough, and without an event centre the game context alone decides.
    return GetGameContext().IsMultiplayer() || (centre != nullptr && centre->GetMode() == GAME_EVENTS_CLIENT);
}
} // namespace

std::string CUnit::GetUnlockedImprovementName() const
{
    std::vector<COrvaneGameModifier*> modifiers;
    GetTypeAndAbilityModifiers(modifiers);
    std::string name;
    // The first unlock with a nonempty improvement name wins. The loop does not stop there,
    // because every modifier in the list holds a reference that has to be released; a break would
    // leak the rest.
    for (COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr && name.empty() && modifier->IsUnlockAction() &&
            platform::EqualsNoCase(modifier->StrVal.c_str(), BUILD_IMPROVEMENT_ACTION)) {
            name = modifier->StrVal2;
        }
        if (modifier != nullptr) {
            modifier->Release();
        }
    }
    return name;
}

// Validates the action at the unit's own tile, then carries it out or hands it on. It returns 1
// when the action counts as taken, which for many cases means that a request was sent or a screen
// opened, not that the effect has happened yet. When the unit itself is refused, its army members
// are tried in turn until one reports 1.
int32_t CUnit::PerformUnitAction(int32_t action, int32_t argument, int32_t playerIndex)
{
    // A playerIndex of -1 means the unit's owner. Validation still receives the raw playerIndex,
    // so recruiting and proposing need a real index from the caller.
    const int32_t acting = playerIndex != -1 ? playerIndex : GetOwner();
    const int32_t notLocal = acting != -1 && IsLocalPlayer(acting) ? 0 : 1;
    std::string text;
    std::string text2;
    if (ValidateAction(action, GetTileX(), GetTileY(), notLocal, argument, &text, playerIndex, 0, &text2) == 0) {
        // A refused disband stops here; passed on to the members, it could be carried out on one
        // of them instead.
        if (action == ACTION_DISBAND) {
            return 0;
        }
        for (uint32_t index = 0; index < GetArmyMemberCount(); ++index) {
            SmartPtr<CUnit> member;
            member.Attach(GetArmyMember(index));
            if (member && member->PerformUnitAction(action, argument, playerIndex) != 0) {
                return 1;
            }
        }
        return 0;
    }

    IGamePresentation& presentation = GetGamePresentation();
    CPlayer* owner = PeekWorldPlayer(GetOwner());
    switch (action) {
    case ACTION_BUILD_TOWN: RequestBuildTownHall(); return 1;
    case ACTION_FOUND_KINGDOM: RequestFoundKingdom(); return 1;
    case ACTION_BUILD_ROAD: {
        CGameEventCenter* centre = GetGameEventCenter();
        // A listener id of 0 means that there is nobody to post to; the order then does nothing
        // but still counts as taken.
        if (centre != nullptr && GetListenerId() != 0) {
            // A blank record (no end city): the unit's own road work. The
            // event carries a record wherever it is heard.
            centre->PostTo(GetListenerId(), CEvent(BUILD_ROAD_EVENT, new (std::nothrow) CEventData_BuildRoad()));
        }
        return 1;
    }
    case ACTION_VISIT_SHOP:
    case ACTION_TRADE_ITEMS:
        if (GetWorldSectorMapper() == nullptr) {
            return 0;
        }
        // An army answers the two through its champions: the first member
        // that is one opens the window (the army itself carries no items).
        if (!IsChampion()) {
            for (uint32_t index = 0; index < GetArmyMemberCount(); ++index) {
                SmartPtr<CUnit> member;
                member.Attach(GetArmyMember(index));
                // The test against this keeps the unit from calling itself without end. The
                // recursion stays one level deep, since a champion skips this branch and opens the
                // window itself.
                if (member && member.Get() != this && member->IsChampion() &&
                    member->PerformUnitAction(action, argument, playerIndex) != 0) {
                    return 1;
                }
            }
            return 0;
        }
        presentation.OpenUnitActionScreen(this, action, acting);
        return 1;
    case ACTION_AUTO_EXPLORE: ToggleAutoExplore(); return 1;
    case ACTION_RECRUIT_CHAMPION: {
        auto* wanderer = dynamic_cast<CNPCChamp*>(this);
        if (wanderer == nullptr) {
            return 0;
        }
        // The local player chooses in the recruit popup; anyone else (a
        // computer player) recruits at once.
        if (notLocal == 0) {
            presentation.OpenUnitActionScreen(this, action, acting);
        } else {
            wanderer->RequestRecruit(acting);
        }
        return 1;
    }
    case ACTION_ATTACK:
    case ACTION_INFO:
    case ACTION_AI_INFO:
    case ACTION_EQUIPMENT_WINDOW:
    case ACTION_RENAME:
    case ACTION_DISBAND: presentation.OpenUnitActionScreen(this, action, acting); return 1;
    case ACTION_NEGOTIATE: {
        const CWorld* world = GetWorld();
        CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
        // The talks are between the local player and the unit's owner, so the screen opens for the
        // local player whatever playerIndex was given. A player who cannot be contacted now gets a
        // message box, and the action still counts as taken.
        if (local != nullptr && local->CanContactDiplomatically(GetOwner(), 0)) {
            presentation.OpenUnitActionScreen(this, action, local->GetPlayerIndex());
        } else {
            presentation.ShowMessageBox(GetGameText("Warnings", "Warning"), GetGameText("Warnings", "PlayerIsBusy"),
                                        nullptr, 0);
        }
        return 1;
    }
    case ACTION_HARVEST_RESOURCE: {
        const CWorld* world = GetWorld();
        SmartPtr<CResourceHoard> hoard;
        if (world != nullptr) {
            hoard.Attach(world->FindResourceHoardAtTile(GetTileX(), GetTileY(), false));
        }
        SmartPtr<CResourceType> resource;
        if (hoard) {
            resource.Attach(hoard->GetResourceType());
        }
        if (!resource || owner == nullptr) {
            return 0;
        }
        SmartPtr<CImprovementType> harvester;
        harvester.Attach(owner->FindBuildableImprovementForResource(resource.Get()));
        RequestBuildImprovement(harvester.Get());
        return 1;
    }
    case ACTION_BUILD_IMPROVEMENT: {
        if (owner == nullptr) {
            return 0;
        }
        const std::string name = GetUnlockedImprovementName();
        SmartPtr<CImprovementType> type;
        // Resolves the type by the same steps as CheckImprovementSite, which has already refused
        // an empty or unknown name.
        type.Attach(name.empty() ? nullptr : FindImprovementTypeByName(name.c_str()));
        RequestBuildImprovement(type.Get());
        return 1;
    }
    case ACTION_LAY_SIEGE: {
        SmartPtr<CCity> city;
        // Searches with the same arguments as MayLaySiege, so the city besieged is the one the
        // permission looked at.
        city.Attach(FindAdjacentCity(0, 0, 1));
        RequestLaySiege(city.Get());
        return 1;
    }
    case ACTION_FORTIFY:
        // A networked game's stance travels as a request: every machine
        // applies it with the host's event, none before it.
        if (IsOrderSentToHost()) {
            // Sends the state wanted, not a flip: 0 to leave the stance when the unit is already
            // in it, 1 to take it. A request that arrives late therefore still means what the
            // player saw. Guard below works the same way.
            RequestStandingOrder(ACTION_FORTIFY, IsInOrderState3Chain() ? 0 : 1);
        } else {
            ToggleFortify();
        }
        return 1;
    case ACTION_PROPOSE:
        if (notLocal == 0) {
            presentation.OpenUnitActionScreen(this, action, acting);
            return 1;
        }
        {
            // Any other player's proposal is answered at once: its dynasty
            // head, while single, marries the unit, which embodies the spouse.
            CWorld* world = GetWorld();
            CPlayer* suitor = world != nullptr ? world->GetPlayer(acting) : nullptr;
            CDynasty* dynasty = suitor != nullptr ? suitor->GetDynasty() : nullptr;
            CDynastyMember* head = dynasty != nullptr ? dynasty->GetHead() : nullptr;
            // The head was reached through world, so world cannot be null once head is set. The
            // spouse test is repeated right before the marriage because CreateSpouse changes the
            // dynasty.
            if (head != nullptr && head->GetSpouseID() == -1) {
                head->CreateSpouse(*world, this, nullptr, nullptr);
            }
        }
        return 1;
    case ACTION_GUARD:
        if (IsOrderSentToHost()) {
            RequestStandingOrder(ACTION_GUARD, IsInOrderState2Chain() ? 0 : 1);
        } else {
            ToggleGuard();
        }
        return 1;
    case ACTION_PASS_TURN: SetMovesLeft(0); return 1;
    // Reports 0 although the request was sent. An army whose own validation failed therefore goes
    // on to its next member, and each one that is channeling gets the request.
    case ACTION_CANCEL_CHANNELING: RequestCancelChannelingSpell(); return 0;
    case ACTION_CAST_SPELL: return 1;   // the spell book casts
    case ACTION_UPGRADE_WEAPONS:
    case ACTION_UPGRADE_ARMOR: RequestUpgradeEquipment(action); return 1;
    case ACTION_UPGRADE_GROUP: RequestUpgradeGroup(); return 1;
    default: return 0;
    }
}

// Drops any standing order before a new move. An exploring unit first loses its exploring flag
// and, if selected, is selected again on the map.
void CUnit::BeginMove()
{
    if (GetMoveModeCode() == MOVE_MODE_EXPLORE) {
        SetOrderFlag(ORDER_FLAG_EXPLORING, 0);
        if (IsSelected()) {
            SelectObjectOnMap(this, 1, 0, 0);
        }
    }
    ClearOrder();
}

void CUnit::ToggleAutoExplore()
{
    // The move mode decides the direction of the toggle: a unit already exploring is stopped, any
    // other is started.
    if (GetMoveModeCode() == MOVE_MODE_EXPLORE) {
        BeginMove();
        CancelDestination();
        SetOrderFlag(ORDER_FLAG_EXPLORING, 0);
        // The other machines learn of the stop from the unit's new status.
        if (IsMultiplayerGame()) {
            PostUpdateMoveStatus(CObjectMoveStatus(*this), 0);
        }
        return;
    }
    // The old order is cleared before the mode and flag are set, and Explore comes last, when both
    // are in place.
    ClearOrder();
    SetMoveModeCode(MOVE_MODE_EXPLORE);
    SetOrderFlag(ORDER_FLAG_EXPLORING, 1);
    Explore();
}

// Maps a command of the action bar or a hotkey to an action. Most commands ask for a unit of the
// local player and then leave the real checks to PerformUnitAction, which validates again. A
// destroyed unit and command -1 are ignored.
void CUnit::HandleUnitCommand(int32_t command, int32_t pressed)
{
    if (IsDestroyed() || command == -1) {
        return;
    }
    const CWorld* world = GetWorld();
    const int32_t localIndex = world != nullptr ? world->LocalPlayerIndex : -1;
    const bool local = localIndex != -1 && GetOwner() == localIndex;
    // Auto-explore answers to the release (0) and the other commands to the press (1). One press
    // and release of command 8 thus toggles once: the press finds no case in the switch below.
    if (pressed == 0) {
        if (command == COMMAND_AUTO_EXPLORE && local) {
            ToggleAutoExplore();
        }
        return;
    }
    if (pressed != 1) {
        return;
    }
    switch (command) {
    case COMMAND_FOUND:
        if (!local || IsCampaignActionsTabDisabled()) {
            break;
        }
        // One command serves both foundings: a sovereign whose player has not yet seen the
        // FoundKingdom event founds the kingdom, and any other case tries a town. The town
        // permission is asked with army 1, so a member able to build is enough, and
        // PerformUnitAction then finds that member.
        if (IsSovereign() && PeekWorldPlayer(GetOwner()) != nullptr &&
            !PeekWorldPlayer(GetOwner())->HasSeenFirstTimeEvent("FoundKingdom")) {
            PerformUnitAction(ACTION_FOUND_KINGDOM, 0, -1);
        } else if (CanPerformAction(ACTION_BUILD_TOWN, 0, 1)) {
            PerformUnitAction(ACTION_BUILD_TOWN, 0, -1);
        }
        break;
    case COMMAND_SHOP:
        if (local) {
            PerformUnitAction(ACTION_VISIT_SHOP, 0, -1);
        }
        break;
    // Neither ownership nor validation is asked, so the details also open for another player's
    // unit. The equipment command below shares the screen but goes through validation.
    case COMMAND_DETAILS: GetGamePresentation().OpenUnitActionScreen(this, ACTION_EQUIPMENT_WINDOW, localIndex); break;
    case COMMAND_EQUIPMENT:
        if (ValidateActionAtOwnTile(ACTION_EQUIPMENT_WINDOW, 0, 0, nullptr, -1, 0, nullptr) != 0) {
            PerformUnitAction(ACTION_EQUIPMENT_WINDOW, 0, -1);
        }
        break;
    case COMMAND_RECRUIT:
        if (local) {
            // Names the local player outright, since the validation needs to know who is
            // recruiting and -1 would not tell it. The proposal below does the same.
            PerformUnitAction(ACTION_RECRUIT_CHAMPION, 0, localIndex);
        }
        break;
    case COMMAND_PROPOSE:
        if (local) {
            PerformUnitAction(ACTION_PROPOSE, 0, localIndex);
        }
        break;
    case COMMAND_TRADE:
        if (local) {
            PerformUnitAction(ACTION_TRADE_ITEMS, 0, -1);
        }
        break;
    case COMMAND_SIEGE:
        if (local) {
            PerformUnitAction(ACTION_LAY_SIEGE, 0, -1);
        }
        break;
    case COMMAND_FORTIFY:
        if (local) {
            PerformUnitAction(ACTION_FORTIFY, 0, -1);
        }
        break;
    case COMMAND_ATTACK:
        if (local) {
            PerformUnitAction(ACTION_ATTACK, 0, -1);
        }
        break;
    case COMMAND_DISBAND:
        // Validated with notLocal 0, so a refusal can show its warning box. The screen is then
        // opened directly, because PerformUnitAction would run the same validation a second time.
        if (local && ValidateActionAtOwnTile(ACTION_DISBAND, 0, 0, nullptr, -1, 0, nullptr) != 0) {
            GetGamePresentation().OpenUnitActionScreen(this, ACTION_DISBAND, localIndex);
        }
        break;
    case COMMAND_PASS_TURN:
        if (local) {
            SetMovesLeft(0);
        }
        break;
    case COMMAND_GUARD:
        if (local) {
            ToggleGuard();
        }
        break;
    default: break;
    }
}

// Applies the larger grouping: pays the gold, swaps grouping and formation, then brings stats, hit
// points, production and display up to date. It leaves without charging anything when the owner,
// the present grouping or a larger target is missing.
void CUnit::UpgradeGroup()
{
    CPlayer* owner = GetWorld() != nullptr ? PeekWorldPlayer(GetOwner()) : nullptr;
    if (owner == nullptr || m_GroupingType == nullptr) {
        return;
    }
    float gold = 0.0f;
    int32_t troopsAdded = 0;
    int32_t newTroopCount = 0;
    SmartPtr<CUnitGroupingType> target;
    CUnitGroupingType* found = nullptr;
    GetGroupUpgradeCost(gold, troopsAdded, newTroopCount, &found);
    // The found grouping arrives with a reference, which target takes over and releases on every
    // way out.
    target.Attach(found);
    // Only growth goes through: from 5 troops a target of 5 or fewer ends here, before any gold is
    // taken.
    if (!target || m_GroupingType->GetTroopCount() >= target->GetTroopCount()) {
        return;
    }
    owner->AddGold(-gold);
    {
        // Upkeep, grouping and formation change under one lock, so code that takes m_Lock does not
        // meet a new troop count with an old formation. The slower refreshes wait until it is
        // released.
        CRecursiveLockGuard hold(m_Lock);
        // The added troops tie up citizens as upkeep, on top of what the unit held: 2 more troops
        // raise the entry by 2.
        m_ResourceUpkeep["AvailableSpecialists"] += float(troopsAdded);
        // The member needs a reference of its own, since target gives its one back at the end.
        // Taking it before the old grouping is released keeps the new one alive throughout.
        target->AddRef();
        m_GroupingType->Release();
        m_GroupingType = target.Get();
        CUnitFormation* formation = FindUnitFormationForTroopCount(newTroopCount, 1);
        if (m_Formation != nullptr) {
            m_Formation->Release();
        }
        // The formation is stored without an AddRef: the reference from the lookup passes to the
        // member, which is why the old one is released first. It may be null if no formation fits.
        m_Formation = formation;
    }
    RefreshStats();
    // Brings the new troops in with their own health: 2 added at 10 points each give 20 more. The
    // stats are refreshed first, so the points per troop are read with the new grouping in place.
    CBasicGameObject::ChangeHitPoints(GetHitPointsPerTroop() * troopsAdded);
    RecalculateResourceProduction();
    owner->MarkResourcesDirty(IsOwnedByLocalPlayer() ? 1 : 0);
    IGamePresentation& presentation = GetGamePresentation();
    presentation.RequestObjectPanelRefresh(this, 0);
    m_GraphicsDirty = 1;
    // The army is flagged along with its member, so that its own graphics are renewed too.
    if (m_Army != nullptr) {
        m_Army->m_GraphicsDirty = 1;
    }
}
