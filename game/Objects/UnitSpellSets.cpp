// The cooldowns by spell id that the automatic battle resolution keeps for
// a unit.
#include "game/Objects/Unit.h"

#include <algorithm>

void CUnit::SetBattleSpellCooldown(int32_t spellId, int32_t turns)
{
    // An entry never holds a 0: 0 turns is no cooldown, 0 no spell.
    if (spellId == 0 || turns == 0) {
        return;
    }
    const auto found = std::find_if(m_BattleSpellCooldowns.begin(), m_BattleSpellCooldowns.end(),
                                    [spellId](const std::pair<int32_t, int32_t>& entry) { return entry.first == spellId; });
    if (found != m_BattleSpellCooldowns.end()) {
        found->second = turns;
        return;
    }
    m_BattleSpellCooldowns.emplace_back(spellId, turns);
}

int32_t CUnit::GetBattleSpellCooldown(int32_t spellId) const
{
    if (spellId == 0) {
        return 0;
    }
    for (const std::pair<int32_t, int32_t>& entry : m_BattleSpellCooldowns) {
        if (entry.first == spellId) {
            return entry.second;
        }
    }
    return 0;
}
