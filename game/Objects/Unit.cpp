#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/ISceneSink.h"
#include "game/AI/AIUnitBehavior.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/SoundPack.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/City/City.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/TreasureDef.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Events/GameObjectRef.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <strings.h>

namespace
{
// The actions every unit has by itself.
constexpr int32_t OWN_ACTIONS[] = {6, 16, 18, 19, 27, 25};
// Graphic-state bits that the dying look and flag B touch.
constexpr uint32_t GRAPHIC_STATE_BIT_4 = 0x4;
constexpr uint32_t GRAPHIC_STATE_BIT_8 = 0x8;
constexpr uint32_t GRAPHIC_STATE_BIT_16 = 0x10;
constexpr uint32_t GRAPHIC_STATE_BIT_32 = 0x20;

// The stat's counter-attacks: truncated to 64 bits, the low 32 kept.
int32_t TruncateToLow32(double value)
{
    if (!(value == value)) {
        return 0;
    }
    if (value >= 9.2e18 || value <= -9.2e18) {
        // Out of the 64-bit range the conversion would be undefined.
        return value > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    }
    return int32_t(uint32_t(uint64_t(int64_t(value))));
}

// A treasure's share of the draw: its likelihood, never below 0; a
// definition that is not a treasure is never drawn.
int64_t TreasureWeight(const CDataDefObject* treasure)
{
    const auto* typed = dynamic_cast<const CTreasureDef*>(treasure);
    return typed != nullptr ? std::max<int64_t>(0, typed->GetLikelihood()) : 0;
}

// The goodie hut the unit guarded, on the world map or the tactical one,
// re-checks whether any guardian is left.
void RecheckHutGuardians(const CWorld& world, int32_t hutId)
{
    SmartPtr<CGoodieHut> hut;
    hut.Attach(world.GetGoodieHutByID(hutId, false));
    if (!hut) {
        hut.Attach(world.GetGoodieHutByID(hutId, true));
    }
    if (hut) {
        hut->CheckGuardiansGone();
    }
}

bool IsHeldByOwnersDynasty(const CPlayer& owner, const CUnit& unit)
{
    // A member without a unit keeps id -1, as does a unit never listed.
    const CDynasty* dynasty = owner.GetDynasty();
    if (dynasty == nullptr || unit.GetObjectID() == -1) {
        return false;
    }
    for (const CDynastyMember* member : dynasty->GetMembers()) {
        if (member != nullptr && member->GetUnitID() == unit.GetObjectID()) {
            return true;
        }
    }
    return false;
}

// The owner's bookkeeping for a unit it lost: its resources are counted
// again when the unit cost or produced any, the dynasty forgets it, and the
// owner's strength is rated again.
void TellOwnerOfLostUnit(CPlayer& owner, CUnit& unit, bool hasUpkeep, bool local)
{
    if (hasUpkeep) {
        owner.MarkResourcesDirty(0);
    }
    // Losing any member of its dynasty makes the owner forget the dynasty
    // champion it remembers, whichever member that was.
    if (IsHeldByOwnersDynasty(owner, unit)) {
        owner.SetDynastyChampion(nullptr);
    }
    // The owner's champion records (the dynasty screen's) are not kept
    // yet: the champion stays on its owner's list, marked destroyed.
    owner.SetMilitaryPowerStale(1);
    owner.SetPowerRatingStale(1);
    if (local) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
}
} // namespace

CUnit::CUnit(CUnitType* unitType, CUnitGroupingType* groupingType, CUnitFormation* formation)
{
    m_UnitType = unitType;
    if (m_UnitType != nullptr) {
        m_UnitType->AddRef();
    }
    ChooseGroupingAndFormation(groupingType, formation);

    SetUnitType(nullptr);

    const CPlayer* owner = GetOwnerPlayer();
    if (owner == nullptr || owner->GetFactionKind() != FACTION_KIND_CREATURE) {
        CalculateMaxMoves();
    }
    RefreshHitPointsFromStats();
    ResetMovesForTurn();
    InstallPathStepCost();
    InstallPathStepCostSimple();

    m_CounterAttacksLeft = TruncateToLow32(GetUnitStat("UnitStat_MaxCounterAttack"));
    m_SpareFloat = 0.0f;
    SetKind(OBJECT_KIND_UNIT);
    m_Experience = 0;
    m_NextLevelExperience = INITIAL_NEXT_LEVEL_EXPERIENCE;
    m_DungeonRoomIndex = -1;
    for (int32_t& flag : m_OrderFlags) {
        flag = 0;
    }

    for (int32_t action : OWN_ACTIONS) {
        m_AvailableActions.insert(action);
    }
    if (!GetGameContext().IsCampaign()) {
        m_AvailableActions.insert(ACTION_OUTSIDE_CAMPAIGN);
    }

    if (m_UnitType != nullptr) {
        m_HasWages = m_UnitType->HasWages() != 0 ? 1 : 0;
        m_SoundPack = FindSoundPackByName(m_UnitType->GetSoundPack().c_str());
        m_HasEssence = m_UnitType->HasEssence() != 0 ? 1 : 0;
    }

    SetKeepAlive(1);
}

CUnit::~CUnit()
{
    // A listener left registered would reach this unit after it is gone.
    DropListener();
    GetSceneSink().ReleaseNode(m_FortifyNode);
    ReleaseHeldReferences();
}

void CUnit::ReleaseHeldReferences()
{
    {
        CRecursiveLockGuard hold(m_Lock);
        ReleaseAllAndClear(m_AbilityOptions);
    }
    // The items go with the unit, out of the world's list too; a dying
    // unit posts no drop requests, whose handling would reach a unit no
    // longer there.
    ReleaseAllItems();
    if (m_UnitType != nullptr) {
        CUnitType* type = m_UnitType;
        m_UnitType = nullptr;
        type->Release();
    }
    if (m_GroupingType != nullptr) {
        CUnitGroupingType* grouping = m_GroupingType;
        m_GroupingType = nullptr;
        grouping->Release();
    }
    m_TroopCount = 1;
    if (m_Formation != nullptr) {
        CUnitFormation* held = m_Formation;
        m_Formation = nullptr;
        held->Release();
    }
    if (m_Formation3 != nullptr) {
        CUnitFormation* held = m_Formation3;
        m_Formation3 = nullptr;
        held->Release();
    }
    ReleaseAllAndClear(m_Equipment);
    ReleaseAndNull(m_Dungeon);
    ReleaseAndNull(m_PendingEncounter);
    ReleaseAndNull(m_AIUnitBehavior);
    ReleaseAllAndClear(m_Treasures);
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        ReleaseAllAndClear(m_ModifierInstances);
        ReleaseAllAndClear(m_TemporaryModifierInstances);
    }
    ReleaseAllAndClear(m_GameModifiers);
    ReleaseAndNull(m_SoundPack);
    ReleaseAndNull(m_AIOverride);
    m_PendingCastSpell.reset();
    ReleaseAndNull(m_PendingUseItem);
    ReleaseAndNull(m_FactionConfig);
    ReleaseAndNull(m_City);
    ReleaseAndNull(m_Army);
    ReleaseAndNull(m_SiegeTarget);
    ReleaseAndNull(m_CombatTarget);
}

void CUnit::ChooseGroupingAndFormation(CUnitGroupingType* groupingType, CUnitFormation* formation)
{
    if (groupingType != nullptr) {
        m_GroupingType = groupingType;
        m_GroupingType->AddRef();
    } else {
        const char* name = m_UnitType != nullptr ? m_UnitType->GetGroupingType().c_str() : "";
        if (name[0] != '\0') {
            // A name that names nothing leaves the unit ungrouped, one troop.
            m_GroupingType = FindUnitGroupingType(name);
        } else {
            // No name: the default grouping, the single troop.
            m_GroupingType = FindUnitGroupingTypeByTroopCount(1);
        }
    }
    if (m_GroupingType != nullptr) {
        m_TroopCount = m_GroupingType->GetTroopCount();
    }

    if (formation != nullptr) {
        m_Formation = formation;
        m_Formation->AddRef();
    } else if (m_GroupingType != nullptr) {
        m_Formation = FindUnitFormationForTroopCount(m_TroopCount, 1);
    }
    m_Formation3 = FindUnitFormationForTroopCount(3, 0);
}

void CUnit::RefreshHitPointsFromStats()
{
    const bool wasFull = GetHitPoints() == GetMaxHitPoints();
    const int32_t maximum = TruncateToInt32(GetUnitStat("UnitStat_HitPoints"));
    SetMaxHitPoints(maximum);
    if (wasFull || GetHitPoints() > maximum) {
        SetHitPoints(maximum);
    }
}

void CUnit::SetOwner(int32_t player)
{
    const int32_t oldOwner = GetOwner();
    CMobileGameObject::SetOwner(player);
    m_LearnedSpells.clear();
    RecalculateResourceProduction();
    // The same owner again (an owner-less group taking its first member's)
    // changes nothing more.
    if (player == oldOwner) {
        return;
    }
    CWorld* world = GetWorld();
    if (CPlayer* owner = world != nullptr ? world->GetPlayer(player) : nullptr) {
        // The new owner lists every resource the unit yields, even at 0.
        // The names are copied first: the player's lock is never taken
        // under the unit's.
        std::vector<std::string> names;
        {
            CRecursiveLockGuard hold(m_Lock);
            for (const auto& entry : m_ResourceProduction) {
                names.push_back(entry.first);
            }
        }
        for (const std::string& name : names) {
            owner->AdjustResource(name.c_str(), 0.0f, 0, 0.0f, 1);
        }
    }
    if (auto* tactical = dynamic_cast<CBasicGameObject*>(m_TacticalUnit)) {
        // A unit fighting a battle changes sides alone.
        tactical->SetOwner(player);
        if (IsInArmy() || IsArmy()) {
            LeaveArmy();
        }
    } else {
        for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
            SmartPtr<CUnit> member;
            member.Attach(GetArmyMember(i));
            if (member && member->GetOwner() != player) {
                member->SetOwner(player);
            }
        }
    }
    // A unit being made has no hit points yet: its set-up refreshes it, and
    // a refresh now would destroy it.
    if (GetHitPoints() > 0 && !IsDestroyed()) {
        RefreshStats();
    }
    // A creature taken from the wildlands no longer guards its area; the
    // area sees whether its new owner has cleared it.
    if (world != nullptr && m_WildlandsKey != -1 && oldOwner != -1 && world->IsWildlandsPlayer(oldOwner) != 0) {
        world->NotifyWildlandsByID(m_WildlandsKey, player);
        m_WildlandsKey = -1;
    }
}

void CUnit::SetGraphicStateFlagB(bool flag)
{
    if (flag) {
        m_GraphicStateWord |= GRAPHIC_STATE_BIT_8;
        m_GraphicStateWord &= ~GRAPHIC_STATE_BIT_4;
    } else {
        m_GraphicStateWord &= ~GRAPHIC_STATE_BIT_8;
    }
}

void CUnit::SetNeedsUpdate(int32_t flag)
{
    m_NeedsUpdate = flag;
    if (CWorld* world = GetWorld()) {
        world->UnitListRefreshFlag.store(1);
    }
}

void CUnit::SetGraphicStateFlagA(bool flag)
{
    if (flag) {
        m_GraphicStateWord |= GRAPHIC_STATE_BIT_4;
    } else {
        m_GraphicStateWord &= ~GRAPHIC_STATE_BIT_4;
    }
}

void CUnit::SetGraphicStateFlagC(bool flag)
{
    m_GraphicStateWord &= ~GRAPHIC_STATE_BIT_32;
    if (flag) {
        m_GraphicStateWord |= GRAPHIC_STATE_BIT_16;
    } else {
        m_GraphicStateWord &= ~GRAPHIC_STATE_BIT_16;
    }
    m_GraphicStateValue = 0;
}

void CUnit::SetGraphicStateFlagD(bool flag)
{
    m_GraphicStateWord &= ~GRAPHIC_STATE_BIT_16;
    if ((m_GraphicStateWord & GRAPHIC_STATE_BIT_8) != 0) {
        m_GraphicStateWord &= ~GRAPHIC_STATE_BIT_8;
        m_GraphicStateWord |= GRAPHIC_STATE_BIT_4;
    } else if (flag) {
        m_GraphicStateWord |= GRAPHIC_STATE_BIT_32;
    } else {
        m_GraphicStateWord &= ~GRAPHIC_STATE_BIT_32;
    }
}

void CUnit::SetGraphicStateWithValue(bool flag, int32_t value)
{
    SetGraphicStateFlagC(flag);
    m_GraphicStateValue = value;
}

int CUnit::AddToGroup(CBasicGameObject* object)
{
    if (m_IsTransport == 0) {
        return CMobileGameObject::AddToGroup(object);
    }
    // A boat carries its passengers without taking their pace.
    if (CSelectableObject::AddToGroup(object) == 0) {
        return 0;
    }
    CMobileGameObject* mobile = dynamic_cast<CMobileGameObject*>(object);
    if (mobile != nullptr) {
        mobile->CancelMove();
    }
    return 1;
}

void CUnit::Destroy(int32_t destroyed, int32_t ignored)
{
    (void)ignored;
    if (destroyed == 0 || IsDestroyed()) {
        return;
    }
    CWorld* world = GetWorld();
    m_LearnedSpells.clear();
    // A unit gone from the world fights on in no battle.
    if (auto* tactical = dynamic_cast<CBasicGameObject*>(m_TacticalUnit)) {
        tactical->SetDestroyed(true, true);
    }

    const bool localUnit = GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner());
    const bool selected = IsSelected();
    if (localUnit) {
        GetGamePresentation().OnLocalUnitGoing(this, selected ? 1 : 0);
    }
    if (selected) {
        EchoDebugMessage("Warning: Destroyed Unit %s is about to be deselected.", GetName().c_str());
        SetSelectedLook(false);
    }

    const bool armyBound = IsArmy() || IsInArmy();
    CMobileGameObject::SetDestroyed(true, !armyBound);

    // Only a creature of the wildlands player reports to its area, with its
    // owner: it cannot tell who defeated it, so the area checks its
    // condition for that owner, as a cleared area does for a player it
    // cannot find.
    if (m_WildlandsKey != -1 && GetObjectID() != -1 && world != nullptr && world->IsWildlandsPlayer(GetOwner()) != 0) {
        world->NotifyWildlandsByID(m_WildlandsKey, GetOwner());
    }
    if (IsArmy()) {
        // The members go their own way; their army reference goes with it.
        while (GetGroupedObjectCount() > 0) {
            CBasicGameObject* object = GetGroupedObject(0);
            RemoveGroupedObject(0);
            CUnit* member = dynamic_cast<CUnit*>(object);
            if (member != nullptr && member->m_Army == this) {
                member->m_ArmyId = -1;
                ReleaseAndNull(member->m_Army);
            }
            if (object != nullptr) {
                object->Release();
            }
        }
    }
    if (m_City != nullptr) {
        SmartPtr<CCity> city(m_City);
        city->UnstationUnit(this);
        ReleaseAndNull(m_City);
    }
    if (m_Army != nullptr) {
        LeaveArmy();
    }
    // A follow order ends with its unit: the followed unit's link to it holds
    // no reference and would outlive the turn's purge.
    ClearFollowTarget();
    if (m_SummonSourceId != -1 && world != nullptr) {
        SmartPtr<CUnit> summoner;
        summoner.Attach(world->GetUnitByID(m_SummonSourceId));
        if (summoner && !summoner->IsDestroyed()) {
            summoner->RemoveSummonInstancesFor(this);
        }
    }

    EndModifierInstances();

    if (world != nullptr) {
        if (m_GuardedObjectId != -1) {
            RecheckHutGuardians(*world, m_GuardedObjectId);
        }
        TellOwnerOfDestroyedUnit(*world);
    }

    SetHitPoints(0);
    StopSound();
    DropListener();
    m_DestroyedTurn = world != nullptr ? world->TurnNumber : 0;

    if (IsOnScreen() && m_DeathAnimationQueued == 0) {
        if (m_AnimationStatus != ANIMATION_DYING) {
            m_AnimationStatus = ANIMATION_DYING;
            m_GraphicsDirty = 1;
        }
        m_GraphicStateWord &= ~(GRAPHIC_STATE_BIT_8 | GRAPHIC_STATE_BIT_16);
    }
}

void CUnit::EndModifierInstances()
{
    // Only the instance list is held under the lock: the world and the
    // owner are called outside it, so their own locks are never taken
    // inside a unit's. The list is taken off the unit first, so an effect
    // that reaches back into the unit (a summon ending) finds it empty.
    std::vector<COrvaneGameModifierInstance*> ending;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        ending.swap(m_ModifierInstances);
    }
    for (COrvaneGameModifierInstance* instance : ending) {
        if (instance == nullptr) {
            continue;
        }
        ApplyModifierEffect(instance, 1);
        instance->SetEnded(1);
    }
    ReleaseAllAndClear(ending);
}

void CUnit::TellOwnerOfDestroyedUnit(CWorld& world)
{
    // The production is worked out once more so the owner learns whether
    // its totals counted this unit; a destroyed unit then produces nothing,
    // as the owner's sums do not all pass over destroyed units.
    RecalculateResourceProduction();
    const bool hadUpkeep = HasUpkeepOrProduction();
    {
        CRecursiveLockGuard hold(m_Lock);
        m_ResourceProduction.clear();
    }
    CPlayer* owner = GetOwnerPlayer();
    if (owner == nullptr) {
        return;
    }
    if (m_CountedInOwnerTally != 0 && m_UnitType != nullptr) {
        owner->AdjustUnitTypeCount(m_UnitType->GetInternalName(), -1);
    }
    TellOwnerOfLostUnit(*owner, *this, hadUpkeep, GetOwner() == world.LocalPlayerIndex);
}

int CUnit::CreateListener()
{
    CGameEventCenter* centre = GetGameEventCenter();
    UnitListenerMaker maker = GetUnitListenerMaker();
    if (centre == nullptr || maker == nullptr || GetObjectID() == -1) {
        return 0;
    }
    DropListener();
    char name[64];
    MakeGameObjectListenerName(SGameObjectRef{EVENT_TARGET_UNIT, GetObjectID()}, name, sizeof(name));
    CEventListener* listener = maker(name, this);
    if (listener == nullptr) {
        EchoDebugMessage("ERROR: CUnit::CreateListener: no listener made for unit %s", GetName().c_str());
        return 0;
    }
    m_ListenerId = centre->RegisterListener(listener);
    // Channel 0: a unit is reached by its listener id, not by broadcasts.
    centre->Subscribe(0, m_ListenerId);
    m_Listener = listener;
    return 1;
}

uint32_t CUnit::GetListenerId() const
{
    return m_Listener != nullptr ? m_ListenerId : 0;
}

void CUnit::DropListener()
{
    if (m_Listener == nullptr) {
        return;
    }
    // The centre owns the listener and may have deleted it with itself: it
    // is unregistered only while the centre still files this very one.
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre != nullptr && centre->FindListener(m_ListenerId) == m_Listener) {
        centre->UnregisterListener(m_ListenerId);
    }
    m_Listener = nullptr;
    m_ListenerId = 0;
}

int32_t CUnit::GetOrderFlag(int32_t action) const
{
    if (action < 0 || action >= ORDER_FLAG_COUNT) {
        return 0;
    }
    return m_OrderFlags[action];
}

void CUnit::SetOrderFlag(int32_t action, int32_t value)
{
    if (action < 0 || action >= ORDER_FLAG_COUNT) {
        EchoDebugMessage("ERROR: CUnit::SetOrderFlag: action %d out of range", int(action));
        return;
    }
    m_OrderFlags[action] = value;
}

void CUnit::AddLearnedSpell(int32_t spellId)
{
    if (spellId != 0) {
        m_LearnedSpells.insert(spellId);
    }
}

void CUnit::AddMarkedSpell(int32_t spellId)
{
    if (spellId != 0) {
        m_MarkedSpells.insert(spellId);
    }
}

void CUnit::SetTacticalSlotEntry(int32_t key, int32_t value, const char* text)
{
    m_TacticalSlotEntries[key] = std::make_pair(value, std::string(text != nullptr ? text : ""));
}

bool CUnit::HasTacticalSlotEntry(int32_t value, const char* text) const
{
    return FindTacticalSlotEntryKey(value, text) != -1;
}

int32_t CUnit::FindTacticalSlotEntryKey(int32_t value, const char* text) const
{
    const std::string wanted = text != nullptr ? text : "";
    for (const auto& [key, entry] : m_TacticalSlotEntries) {
        if (entry.first == value && entry.second == wanted) {
            return key;
        }
    }
    return -1;
}

std::pair<int32_t, std::string> CUnit::GetTacticalSlotEntry(int32_t key) const
{
    const auto found = m_TacticalSlotEntries.find(key);
    return found != m_TacticalSlotEntries.end() ? found->second : std::make_pair(0, std::string());
}

void CUnit::SetSpellCooldown(const char* spellName, int32_t turns)
{
    const std::string name = spellName != nullptr ? spellName : "";
    for (auto& entry : m_SpellCooldowns) {
        if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) {
            entry.second = turns;
            return;
        }
    }
    m_SpellCooldowns.emplace_back(name, turns);
}

int32_t CUnit::GetSpellCooldown(const char* spellName) const
{
    if (spellName == nullptr) {
        return 0;
    }
    for (const auto& entry : m_SpellCooldowns) {
        if (strcasecmp(entry.first.c_str(), spellName) == 0) {
            return entry.second;
        }
    }
    return 0;
}

void CUnit::CountDownSpellCooldowns()
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (auto entry = m_SpellCooldowns.begin(); entry != m_SpellCooldowns.end();) {
        if (entry->second != -1 && --entry->second <= 0) {
            entry = m_SpellCooldowns.erase(entry);
        } else {
            ++entry;
        }
    }
}

void CUnit::SetResourceUpkeep(const char* name, float amount)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    m_ResourceUpkeep[name] = amount;
}

bool CUnit::HasUpkeepOrProduction() const
{
    {
        CRecursiveLockGuard hold(m_Lock);
        if (!m_ResourceProduction.empty()) {
            return true;
        }
    }
    // The wages read the owner's abilities, whose lock is taken before the
    // unit's elsewhere: never under m_Lock.
    return GetWages() != 0.0f;
}

void CUnit::SetArmy(CUnit* leader)
{
    if (leader == this) {
        return;
    }
    if (leader != nullptr) {
        leader->AddRef();
    }
    ReleaseAndNull(m_Army);
    m_Army = leader;
    m_ArmyId = leader != nullptr ? leader->GetObjectID() : -1;
}

void CUnit::DropObjectLinks()
{
    SetArmy(nullptr);
    ReleaseAllItems();
    // Two units paired for a fight on the map hold each other until the
    // fight's clean-up parts them; a game ended mid-fight parts them here.
    SetCombatTarget(nullptr, 0);
    // A spell the unit cast on itself holds it as the acting unit: the
    // instances go too, without their effects undone (the game is ending).
    std::vector<COrvaneGameModifierInstance*> instances;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        instances.swap(m_ModifierInstances);
    }
    ReleaseAllAndClear(instances);
    CMobileGameObject::DropObjectLinks();
}

bool CUnit::IsArmy() const
{
    return GetGroupedObjectCount() != 0;
}

CDataDefObject* CUnit::PickTreasure() const
{
    std::vector<CDataDefObject*> candidates(m_Treasures.begin(), m_Treasures.end());
    if (m_UnitType != nullptr) {
        const std::vector<CTreasureDef*>& typeTreasures = m_UnitType->GetTreasures();
        candidates.insert(candidates.end(), typeTreasures.begin(), typeTreasures.end());
    }
    int64_t sum = 0;
    for (const CDataDefObject* treasure : candidates) {
        sum += TreasureWeight(treasure);
    }
    if (sum <= 0) {
        return nullptr;
    }
    int64_t remaining = int64_t(platform::CrtRand()) % sum + 1;
    for (CDataDefObject* treasure : candidates) {
        remaining -= TreasureWeight(treasure);
        if (remaining <= 0) {
            treasure->AddRef();
            return treasure;
        }
    }
    return nullptr;
}

void CUnit::AddTreasure(CDataDefObject* treasure)
{
    if (treasure == nullptr) {
        return;
    }
    treasure->AddRef();
    m_Treasures.push_back(treasure);
}
