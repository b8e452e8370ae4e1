// Whether a unit may take one of its numbered actions now: the yes or no
// the actions panel, the hotkeys and the validation ask first.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"


namespace
{
constexpr int32_t ACTION_NONE = 0;
// The relation levels of war; siege is laid only at war.
constexpr float RELATIONS_PERMANENT_WAR = 1.0f;
constexpr float RELATIONS_WAR = 2.0f;

bool IsWarLevel(float level)
{
    return level == RELATIONS_PERMANENT_WAR || level == RELATIONS_WAR;
}

// Siege: the first city on the four tiles beside the unit (left, above,
// below, right), at war with the unit's owner. A corner does not count.
bool MayLaySiege(const CUnit& unit)
{
    SmartPtr<CCity> city;
    city.Attach(unit.FindAdjacentCity(0, 0, 1));
    if (!city) {
        return false;
    }
    return IsWarLevel(unit.GetOwnerRelationLevelWith(city->GetOwnerPlayerId()));
}

// A proposal to the local player's sovereign: single, and of the other
// gender than the unit.
bool MayProposeToLocalSovereign(const CUnit& unit, int32_t command)
{
    if (command == 0) {
        return true;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return true;
    }
    const CPlayer* local = world->GetLocalPlayer();
    if (local == nullptr) {
        return true;
    }
    const CDynasty* dynasty = local->GetDynasty();
    const CDynastyMember* head = dynasty != nullptr ? dynasty->GetHead() : nullptr;
    if (head != nullptr && head->GetSpouseID() != -1) {
        return false;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(local->GetSovereign());
    const CUnitType* ownType = unit.GetUnitType();
    const CUnitType* sovereignType = sovereign ? sovereign->GetUnitType() : nullptr;
    if (ownType != nullptr && sovereignType != nullptr && ownType->GetGender() == sovereignType->GetGender()) {
        return false;
    }
    return true;
}

// The rule of an equipment or group upgrade the unit has: never for a
// champion nor for an army leader asked for its army.
bool MayUpgradeAsUnit(const CUnit& unit, int32_t army)
{
    return !unit.IsChampion() && !(army != 0 && unit.IsArmy());
}
} // namespace

bool CUnit::CanPerformAction(int32_t action, int32_t command, int32_t army) const
{
    if (action == ACTION_CANCEL_CHANNELING) {
        return true;
    }
    if (command != 0) {
        if (action == ACTION_INFO) {
            return true;
        }
        if (action == ACTION_AI_INFO) {
            return false;
        }
    }
    const CWorld* world = GetWorld();
    const bool local = world != nullptr && world->LocalPlayerIndex == GetOwner();
    const CPlayer* owner = PeekWorldPlayer(GetOwner());

    if (action == ACTION_NONE || action == ACTION_HARVEST_RESOURCE) {
        return false;
    }
    if (action == ACTION_NEGOTIATE) {
        const CPlayer* localPlayer = world != nullptr ? world->GetLocalPlayer() : nullptr;
        if (localPlayer != nullptr && localPlayer->CanHoldDiplomacyWith(GetOwner()) != 0) {
            return true;
        }
    } else if (action == ACTION_CAST_SPELL) {
        return false;
    } else if (action == ACTION_EQUIPMENT_WINDOW) {
        return local && IsChampion();
    } else if (action == ACTION_RENAME) {
        return !GetGameContext().IsCampaign();
    }
    // Orders for another player's unit: only recruiting and proposing.
    if (command != 0 && !local && action != ACTION_RECRUIT_CHAMPION && action != ACTION_PROPOSE) {
        return false;
    }

    bool available = HasUnlockedAction(action);
    if (available && (action == ACTION_LAY_SIEGE || action == ACTION_FORTIFY)) {
        available = owner != nullptr && owner->IsUnitActionUnlocked(action) != 0;
    }
    if (available) {
        switch (action) {
        case ACTION_FOUND_KINGDOM: return MayFoundKingdom();
        case ACTION_AUTO_EXPLORE:
        case ACTION_RECRUIT_CHAMPION: return !IsInArmy();
        case ACTION_ATTACK: return false;
        case ACTION_LAY_SIEGE: return MayLaySiege(*this);
        case ACTION_FORTIFY: return !IsInArmy() && !IsInCity();
        case ACTION_PROPOSE: return !(command != 0 && !local) && MayProposeToLocalSovereign(*this, command);
        case ACTION_UPGRADE_WEAPONS:
        case ACTION_UPGRADE_ARMOR: return MayUpgradeAsUnit(*this, army) && HasEquipmentUpgrade(action) != 0;
        case ACTION_UPGRADE_GROUP: {
            const COrvaneDefs* defs = GetGlobalDefs();
            const CUnitType* type = GetUnitType();
            if (defs == nullptr || defs->EnableUpgradeGroup == 0 || !MayUpgradeAsUnit(*this, army) ||
                type == nullptr || type->GetAllowGrouping() == 0 || !type->GetGroupingType().empty()) {
                return false;
            }
            return CanUpgradeGroup() != 0;
        }
        default: return true;
        }
    }

    // Army fallback: a member may take the action for its army.
    if (army == 0 || action == ACTION_PROPOSE || (action == ACTION_DISBAND && IsArmy())) {
        return false;
    }
    for (uint32_t index = 0; index < GetArmyMemberCount(); ++index) {
        SmartPtr<CUnit> member;
        member.Attach(GetArmyMember(index));
        if (member && member->CanPerformAction(action, command, 0)) {
            return true;
        }
    }
    return false;
}
