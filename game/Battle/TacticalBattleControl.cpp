// The controller outside the per-frame turn loop: deciding the rest of a
// battle at once, announcing its end, the play switches and the helpers the
// screens and the rules ask of it.
#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/BattleResultsProcessing.h"
#include "game/Battle/QuickBattle.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Map/MapData.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <vector>

namespace
{
// Decisions the tactical AI may take in a battle nobody watches before the
// rest of it is resolved as a quick battle. A unit's turn takes one to
// three; a fight of a few hundred unit turns stays well inside, while a
// unit that is asked again and again without its turn ever ending (or a
// fight neither side can finish) would hold the game's turn for good.
constexpr size_t MAX_UNWATCHED_BATTLE_DECISIONS = 1800;
// Decisions in a row that cost no unit a hit point: two units that only
// ever step away from each other (two founders, a ranged unit at the map's
// edge against one that holds its ground, or wounded units of both sides
// that each retreat from the other) would otherwise fight on until the
// bound above, some hundred thousand frames of walking.
constexpr size_t MAX_HARMLESS_BATTLE_DECISIONS = 300;

// The hit points of the battle's units, the dead counting none.
int64_t SumBattleHealth(const std::vector<CTacticalUnit*>& units)
{
    int64_t health = 0;
    for (const CTacticalUnit* unit : units) {
        if (unit != nullptr && unit->IsDead() == 0 && !unit->CBasicGameObject::IsDestroyed()) {
            health += unit->GetHitPoints();
        }
    }
    return health;
}
} // namespace

int32_t CTacticalBattle::ResolveIfStalled()
{
    if (m_BattleOver != 0 || m_Results.Get() == nullptr) {
        return 0;
    }
    const size_t decisions = m_AIDecisions.size();
    const int64_t health = SumBattleHealth(m_Units);
    if (health != m_StallHealth) {
        m_StallHealth = health;
        m_StallHarmSince = decisions;
    }
    if (decisions >= MAX_UNWATCHED_BATTLE_DECISIONS) {
        EchoDebugMessage("WARNING: CTacticalBattle::ResolveIfStalled: the tactical battle took %zu decisions without "
                         "an end (the last: %s); the rest is resolved as a quick battle",
                         decisions, m_AIDecisions.back().c_str());
        return AutoResolve();
    }
    if (decisions - m_StallHarmSince >= MAX_HARMLESS_BATTLE_DECISIONS) {
        EchoDebugMessage("WARNING: CTacticalBattle::ResolveIfStalled: the tactical battle took %zu decisions in which "
                         "no unit was hurt (the last: %s); the rest is resolved as a quick battle",
                         MAX_HARMLESS_BATTLE_DECISIONS, m_AIDecisions.back().c_str());
        return AutoResolve();
    }
    return 0;
}

int32_t CTacticalBattle::AutoResolve()
{
    if (m_Results.Get() == nullptr || m_BattleOver != 0) {
        EchoDebugMessage("WARNING: CTacticalBattle::AutoResolve: no battle left to resolve");
        return 0;
    }
    SmartPtr<CBattleResults> results(m_Results.Get());
    results->CaptureFinalState();
    results->SetDescription(m_BattleLog.str());
    ResolveQuickBattle(results.Get(), m_AttackerAlone);
    ProcessBattleResults(results.Get());
    results->SetTacticalMark(1);
    GetGamePresentation().OpenBattleResolution(results.Get(), 1);
    return FireBattleEnded();
}

int32_t CTacticalBattle::FireBattleEnded()
{
    // With the local player taking part the event waits for the units'
    // graphics to be idle; otherwise it goes out at once.
    PostQuickBattleFinished(m_Results.Get());
    GetGamePresentation().RefreshTacticalScreen();
    m_BattleOver = 1;
    return 1;
}

void CTacticalBattle::ToggleAutoPlay()
{
    m_AutoPlay = m_AutoPlay != 0 ? 0 : 1;
}

int32_t CTacticalBattle::ToggleHoldComputerTurns()
{
    m_HoldComputerTurns = m_HoldComputerTurns != 0 ? 0 : 1;
    return m_HoldComputerTurns;
}

int32_t CTacticalBattle::TogglePlayerCommandsAllUnits()
{
    m_PlayerCommandsAll = m_PlayerCommandsAll != 0 ? 0 : 1;
    return m_PlayerCommandsAll;
}

float CTacticalBattle::GetPlaybackSpeedModifier() const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (m_BattleOver != 0) {
        return defs != nullptr ? defs->PlaybackSpeedModifier_All : 1.0f;
    }
    float speed = 1.0f;
    if (GetGamePresentation().GetTacticalPlaybackSpeed(speed)) {
        return speed;
    }
    return defs != nullptr ? defs->PlaybackSpeedModifierTactical_All : 1.0f;
}

void CTacticalBattle::FindRandomFreeTileNear(int32_t& outX, int32_t& outY, int32_t x, int32_t y,
                                             int32_t radius) const
{
    outX = -1;
    outY = -1;
    const CWorld* world = GetWorld();
    const CMapData* map = world != nullptr ? world->TacticalMapData : nullptr;
    if (map == nullptr || radius < 0) {
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> free;
    for (int32_t ty = y - radius; ty <= y + radius; ++ty) {
        for (int32_t tx = x - radius; tx <= x + radius; ++tx) {
            if (tx < 0 || ty < 0 || uint32_t(tx) >= map->GetWidth() || uint32_t(ty) >= map->GetHeight()) {
                continue;
            }
            if (IsUnitAtTile(tx, ty) == 0 && map->IsTileBlocked(uint32_t(tx), uint32_t(ty), 0) == 0 &&
                map->GetTileTerrainCategory(tx, ty) == 0) {
                free.emplace_back(tx, ty);
            }
        }
    }
    if (free.empty()) {
        return;
    }
    const auto& chosen = free[size_t(platform::CrtRand()) % free.size()];
    outX = chosen.first;
    outY = chosen.second;
}

int32_t CTacticalBattle::HasUnitNotReady() const
{
    for (const CTacticalUnit* unit : m_Units) {
        if (unit != nullptr && unit->IsReady() == 0) {
            return 1;
        }
    }
    return 0;
}

CUnit* CTacticalBattle::GetCurrentUnitWorldUnit() const
{
    const CTacticalUnit* unit = GetCurrentUnit();
    return unit != nullptr ? unit->GetWorldUnit() : nullptr;
}

CUnit* CTacticalBattle::GetNextUnitWorldUnit() const
{
    const CTacticalUnit* unit = GetNextUnit();
    return unit != nullptr ? unit->GetWorldUnit() : nullptr;
}

void CTacticalBattle::RefreshUnitStats()
{
    for (CTacticalUnit* unit : m_Units) {
        CUnit* worldUnit = unit != nullptr ? unit->GetWorldUnit() : nullptr;
        if (worldUnit != nullptr) {
            worldUnit->RefreshStats();
        }
    }
}

void CTacticalBattle::RemoveAllUnitsFromMap()
{
    CSectorMapper* mapper = GetTacticalSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    // The battle's own references keep each unit alive past its filing.
    for (std::vector<CTacticalUnit*>* list : {&m_Units, &m_Departed}) {
        for (CTacticalUnit* unit : *list) {
            if (unit != nullptr) {
                mapper->RemoveObject(unit);
            }
        }
    }
}
