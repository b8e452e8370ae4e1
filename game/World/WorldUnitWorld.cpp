#include "game/World/WorldUnitWorld.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/FactionConfig.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

namespace
{
// Shard kinds as the unit names them: 0 air, 1 earth, 2 fire, 3 water,
// 4 life, 5 death.
using ManaGetter = uint32_t (CPlayer::*)() const;
constexpr ManaGetter SHARD_MANA[] = {&CPlayer::GetAirMana,   &CPlayer::GetEarthMana, &CPlayer::GetFireMana,
                                     &CPlayer::GetWaterMana, &CPlayer::GetLifeMana,  &CPlayer::GetDeathMana};
constexpr int32_t SHARD_KIND_COUNT = int32_t(sizeof(SHARD_MANA) / sizeof(SHARD_MANA[0]));
} // namespace

bool CWorldUnitWorld::IsCampaignGame() const
{
    return GetGameContext().IsCampaign();
}

int32_t CWorldUnitWorld::GetCurrentTurn() const
{
    return m_World.TurnNumber;
}

bool CWorldUnitWorld::PlayerExists(int32_t player) const
{
    return m_World.GetPlayer(player) != nullptr;
}

int32_t CWorldUnitWorld::GetPlayerFactionKind(int32_t player) const
{
    const CPlayer* found = m_World.GetPlayer(player);
    if (found == nullptr) {
        return -1;
    }
    SmartPtr<CFactionConfig> faction;
    faction.Attach(found->GetFaction());
    return faction ? faction->GetFactionKind() : CPlayer::FACTION_KIND_STANDARD;
}

float CWorldUnitWorld::GetPlayerResource(int32_t player, const char* resourceName) const
{
    const CPlayer* found = m_World.GetPlayer(player);
    return found != nullptr && resourceName != nullptr ? found->GetResourceAmount(resourceName) : 0.0f;
}

int32_t CWorldUnitWorld::GetPlayerShardCount(int32_t player, int32_t shardKind) const
{
    const CPlayer* found = m_World.GetPlayer(player);
    if (found == nullptr || shardKind < 0 || shardKind >= SHARD_KIND_COUNT) {
        return 0;
    }
    return int32_t((found->*SHARD_MANA[shardKind])());
}

void CWorldUnitWorld::AdjustLimitedUnitCount(int32_t player, const char* typeName, int32_t delta)
{
    if (CPlayer* found = m_World.GetPlayer(player)) {
        found->AdjustUnitTypeCount(typeName, delta);
    }
}

void CWorldUnitWorld::OnLocalUnitGoing(CUnit* unit, bool selected)
{
    GetGamePresentation().OnLocalUnitGoing(unit, selected ? 1 : 0);
}

void CWorldUnitWorld::OnWildlandUnitGone(int32_t wildlandsKey, CUnit* unit)
{
    if (unit == nullptr || m_World.IsWildlandsPlayer(unit->GetOwner()) == 0) {
        return;
    }
    // The creature cannot tell who defeated it: the area checks its
    // condition for the creature's owner, as a cleared area does for a
    // player it cannot find.
    m_World.NotifyWildlandsByID(wildlandsKey, unit->GetOwner());
}

CUnit* CWorldUnitWorld::FindUnitByID(int32_t objectId) const
{
    return m_World.GetUnitByID(objectId);
}

void CWorldUnitWorld::RecheckGoodieHutGuardians(int32_t hutId)
{
    SmartPtr<CGoodieHut> hut;
    hut.Attach(m_World.GetGoodieHutByID(hutId, false));
    if (!hut) {
        hut.Attach(m_World.GetGoodieHutByID(hutId, true));
    }
    if (hut) {
        hut->CheckGuardiansGone();
    }
}

void CWorldUnitWorld::OnOwnedUnitDestroyed(int32_t player, CUnit* unit, bool hasUpkeep)
{
    CPlayer* owner = m_World.GetPlayer(player);
    if (owner == nullptr || unit == nullptr) {
        return;
    }
    const bool local = player == m_World.LocalPlayerIndex;
    if (hasUpkeep) {
        owner->MarkResourcesDirty(0);
    }
    // The dynasty keeps no members of its own yet: the champion it
    // remembers is the one it holds.
    SmartPtr<CBasicGameObject> remembered;
    remembered.Attach(owner->GetDynastyChampion());
    if (remembered.Get() == unit) {
        owner->SetDynastyChampion(nullptr);
    }
    // The owner's champion records (the dynasty screen's) are not kept
    // yet: the champion stays on its owner's list, marked destroyed.
    owner->SetMilitaryPowerStale(1);
    owner->SetPowerRatingStale(1);
    if (local) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
}
