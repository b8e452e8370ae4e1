// Setting up a quick battle: the two sides from the results' participants,
// each unit's options, the first targets and the turn order.
#include "game/Battle/QuickBattle.h"
#include "game/Battle/QuickBattleState.h"

#include "game/Battle/BattleResults.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr float QUICK_BATTLE_FASTEST_SPEED = 95.0f;

float QuickBattleSideMana(int32_t player)
{
    const CPlayer* owner = PeekWorldPlayer(player);
    return owner != nullptr ? owner->GetResourceAmount("Mana") : 0.0f;
}
} // namespace

float GetQuickBattleTurnKey(const CUnit& unit)
{
    return QuickBattleTurnKey(unit.GetUnitStat("UnitStat_CombatSpeed"));
}

float QuickBattleTurnKey(float combatSpeed)
{
    const float speed = std::min(combatSpeed, QUICK_BATTLE_FASTEST_SPEED);
    // A unit without speed (or a broken negative one) waits for everyone;
    // a negative key would let it act first.
    if (!(speed > 0.0f)) {
        return std::numeric_limits<float>::infinity();
    }
    return 100.0f / speed;
}

CQuickBattle::CQuickBattle(CBattleResults& results, int32_t attackerAlone)
    : m_Results(results), m_AttackerAlone(attackerAlone)
{
}

int32_t CQuickBattle::PickTarget(const SQuickBattleSide& side)
{
    for (int32_t index = int32_t(side.units.size()) - 1; index >= 0; --index) {
        if (side.IsValid(index) && side.hitPoints[size_t(index)] > 0 &&
            side.UnitAt(index)->GetCombatRating() > 0.0f) {
            return index;
        }
    }
    for (int32_t index = int32_t(side.units.size()) - 1; index >= 0; --index) {
        if (side.IsValid(index) && side.hitPoints[size_t(index)] > 0) {
            return index;
        }
    }
    return 0;
}

void CQuickBattle::Join(SQuickBattleSide& side, CUnit* unit)
{
    unit->ResetCounterAttacks();
    side.units.emplace_back(unit);
    side.hitPoints.push_back(m_Results.GetFinalHitPoints(unit));
    side.distance.push_back(START_DISTANCE);
    side.options.emplace_back();
    side.versus.emplace_back();
    // A unit that comes to the battle without hit points takes no part.
    const bool alive = side.hitPoints.back() > 0;
    side.fallen.push_back(alive ? 0 : 1);
    side.living += alive ? 1 : 0;
}

void CQuickBattle::SetUp()
{
    const int32_t attackerPlayer = m_Results.GetAttackerPlayer();
    for (int32_t i = 0; i < m_Results.GetParticipantCount(); ++i) {
        SmartPtr<CUnit> unit;
        unit.Attach(m_Results.GetParticipantUnit(i));
        if (!unit) {
            continue;
        }
        if (unit->GetOwner() != attackerPlayer) {
            Join(m_Defenders, unit.Get());
        } else if (m_AttackerAlone == 0 || m_Attackers.units.empty()) {
            Join(m_Attackers, unit.Get());
        }
        // An attacker that fights alone leaves its army out of the battle,
        // never on the enemy's side.
    }
    m_Attackers.mana = QuickBattleSideMana(attackerPlayer);
    m_Defenders.mana = QuickBattleSideMana(m_Results.GetDefenderPlayer());
    for (SQuickBattleSide* side : {&m_Attackers, &m_Defenders}) {
        for (size_t i = 0; i < side->units.size(); ++i) {
            BuildQuickBattleOptions(*side->units[i], side->options[i]);
        }
    }

    m_Report = m_Results.GetDescription();
    m_DefendersTarget = PickTarget(m_Defenders);
    m_AttackersTarget = PickTarget(m_Attackers);

    for (const SQuickBattleSide* side : {&m_Attackers, &m_Defenders}) {
        for (size_t i = 0; i < side->units.size(); ++i) {
            InsertTurn({side == &m_Attackers, int32_t(i), GetQuickBattleTurnKey(*side->units[i])});
        }
    }
}

void CQuickBattle::InsertTurn(const STurn& turn)
{
    // Lower keys first. The ends take ties differently from the middle:
    // before the first entry on k <= its key, after the last on a tie.
    const float k = turn.key;
    if (m_TurnOrder.empty()) {
        m_TurnOrder.push_back(turn);
        return;
    }
    if (m_TurnOrder.size() == 1) {
        m_TurnOrder.insert(k <= m_TurnOrder.front().key ? m_TurnOrder.begin() : m_TurnOrder.end(), turn);
        return;
    }
    if (k <= m_TurnOrder.front().key) {
        m_TurnOrder.insert(m_TurnOrder.begin(), turn);
        return;
    }
    if (m_TurnOrder.back().key <= k) {
        m_TurnOrder.push_back(turn);
        return;
    }
    for (size_t e = 1; e < m_TurnOrder.size(); ++e) {
        if (m_TurnOrder[e - 1].key <= k && k <= m_TurnOrder[e].key) {
            m_TurnOrder.insert(m_TurnOrder.begin() + std::ptrdiff_t(e), turn);
            return;
        }
    }
    m_TurnOrder.push_back(turn);
}
