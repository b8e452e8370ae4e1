// A battle unit's hit points outside the attack rolls: the mana shield, the
// kill with its death ward and kill bonuses, the turn-start healing and the
// escape from the battle.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IntegerConversion.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleReportText.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/World.h"

#include <algorithm>
#include <string>

namespace
{
// The mana shield and the mana from kills share this name, so both work on the same resource of
// the owner.
constexpr const char* MANA_RESOURCE = "Mana";

// Gives null when there is no world, so callers test the result before they touch a resource.
CPlayer* BattleUnitOwnerPlayer(const CTacticalUnit& unit)
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayer(unit.CBasicGameObject::GetOwner()) : nullptr;
}
}   // namespace

// A shielded unit pays for a loss in mana, one point for one, and takes only what the mana cannot
// cover. From 10 down to 4 with 4 mana, the loss is 6, the mana goes to 0 and the unit ends at 4 +
// 4 = 8; with 6 mana it stays at 10. A value below 0 counts in full: from 10 to -5 the shield has
// 15 to pay.
void CTacticalUnit::SetHitPoints(int32_t value)
{
    const int32_t current = GetHitPoints();
    if (value == current) {
        return;
    }
    // Worked out in 64 bits, since the loss between two 32-bit values may not fit in 32; the clamp
    // at the end brings it back into range.
    int64_t next = value;
    if (value < current && m_WorldUnit && m_WorldUnit->HasManaShield() != 0) {
        // Without an owner player there is no mana to pay from: the unit
        // takes the loss like any other.
        if (CPlayer* player = BattleUnitOwnerPlayer(*this)) {
            const int64_t mana = TruncateToInt32(player->GetResourceAmount(MANA_RESOURCE));
            const int64_t loss = int64_t(current) - value;
            if (mana >= loss) {
                player->SetResourceAmount(MANA_RESOURCE, float(mana - loss), 0);
                next = current;
            } else {
                player->SetResourceAmount(MANA_RESOURCE, 0.0f, 0);
                // Mana below 0 adds nothing, so a player in debt cannot deepen the wound.
                next = int64_t(value) + std::max<int64_t>(mana, 0);
            }
        }
    }
    if (value > current) {
        // A heal floats what it can still restore; a unit at 0 is being set
        // up, not healed.
        const int64_t room = int64_t(GetMaxHitPoints()) - current;
        if (room != 0 && current != 0) {
            const float green[3] = {0.0f, 1.0f, 0.0f};
            // The text shows the smaller of the room left and the rise asked for: at 15 of 20, a
            // call with 30 floats "+5".
            const int64_t shown = std::min<int64_t>(room, int64_t(value) - current);
            SpawnCombatText("+" + std::to_string(shown), green, COMBAT_TEXT_WHITE, SCombatTextRecord::STYLE_PLAIN);
        }
    }
    // The hit points are stored before the troop count is worked out from them.
    CBasicGameObject::SetHitPoints(int32_t(std::clamp<int64_t>(next, 0, INT32_MAX)));
    UpdateTroopCountFromHitPoints();
    m_HPDisplayDirty = 1;
}

// The mark set by SetHitPoints is cleared only once the presentation reports success, so a refused
// update is tried again on the next call.
void CTacticalUnit::RefreshHPDisplay()
{
    if (m_HPDisplayDirty != 0 && GetGamePresentation().UpdateHPHUDTextureForUnit(GetObjectID()) != 0) {
        m_HPDisplayDirty = 0;
    }
}

// The death ward is asked first: a victim it brings back is not marked dead and earns the killer
// nothing. Otherwise the bonuses follow in turn, hit points, mana and then one troop. The result
// is 0 on each path, so callers learn the outcome from the victim's state.
int32_t CTacticalUnit::OnKill(CTacticalUnit* victim)
{
    if (victim == nullptr) {
        return 0;
    }
    if (victim->ReviveWithDeathWard(*this) != 0 || !m_WorldUnit) {
        return 0;
    }
    const char* killerName = GetBattleReportName(this);
    const char* victimName = GetBattleReportName(victim);
    // The struck unit's own report may have told of its death already.
    if (victim->m_DeathReported == 0) {
        AppendCombatLog(FormatBattleReportLine("BattleReport", "DeathLine", "%s has fallen.",
                                               {SFormatArg::Text(victimName)}));
    }
    victim->m_Dead = 1;

    const float hitPointsFromKills = m_WorldUnit->GetUnitStat("UnitStat_HPFromKills");
    const int32_t missing = GetMaxHitPoints() - GetHitPoints();
    // The gain is the smaller of the bonus and the missing hit points: a bonus of 30 with 12
    // missing heals 12, and an unhurt killer skips the step with its report.
    const float gain = float(missing) > hitPointsFromKills ? hitPointsFromKills : float(missing);
    if (gain > 0.0f) {
        SetHitPoints(TruncateToInt32(double(gain) + double(GetHitPoints())));
        AppendCombatLog(FormatBattleReportLine("DamageResult", "HPFromKill",
                                               "%s drinks %.0f hit points from the death of %s.",
                                               {SFormatArg::Text(killerName), SFormatArg::Float(double(gain)),
                                                SFormatArg::Text(victimName)}));
    }

    const float manaFromKills = m_WorldUnit->GetUnitStat("UnitStat_ManaFromKills");
    if (manaFromKills > 0.0f && GetWorld() != nullptr) {
        if (CPlayer* player = BattleUnitOwnerPlayer(*this)) {
            player->AdjustResource(MANA_RESOURCE, manaFromKills, 0, 0.0f, 1);
        }
        AppendCombatLog(FormatBattleReportLine("DamageResult", "ManaFromKill",
                                               "%s draws %.0f mana from the death of %s.",
                                               {SFormatArg::Text(killerName), SFormatArg::Float(double(manaFromKills)),
                                                SFormatArg::Text(victimName)}));
    }

    const int32_t maxTroops = TruncateToInt32(m_WorldUnit->GetUnitStat("UnitStat_MaxTroopsFromKills"));
    if (maxTroops <= 0) {
        return 0;
    }
    const CUnitGroupingType* grouping = m_WorldUnit->GetGroupingType();
    // A unit without a grouping counts as one troop. With a limit of 4, a group of 3 grows to 4,
    // and its next kill asks for 5 and stops.
    const int32_t nextSize = (grouping != nullptr ? grouping->GetTroopCount() : 1) + 1;
    if (nextSize > maxTroops) {
        return 0;
    }
    SmartPtr<CUnitGroupingType> larger;
    larger.Attach(FindUnitGroupingTypeByTroopCount(nextSize));
    if (!larger) {
        EchoDebugMessage("WARNING: Unit %s wants to increase troop count from a kill, but can't find a grouping "
                         "type of size %ld",
                         killerName, long(nextSize));
        return 0;
    }
    // The new grouping is set before the world unit is asked for its maximum and its hit points
    // per troop. The battle unit's maximum is then raised ahead of the hit points that need the
    // room.
    m_WorldUnit->SetGroupingType(larger.Get());
    SetMaxHitPoints(m_WorldUnit->GetMaxHitPoints());
    ChangeHitPoints(m_WorldUnit->GetHitPointsPerTroop());
    AppendCombatLog(FormatBattleReportLine("DamageResult", "TroopsFromKill",
                                           "%s takes fresh troops from the ranks of %s.",
                                           {SFormatArg::Text(killerName), SFormatArg::Text(victimName)}));
    return 0;
}

// Returns 1 when the unit was brought back, which tells OnKill and DieWithoutKiller to drop the
// death.
int32_t CTacticalUnit::ReviveWithDeathWard(CTacticalUnit& effectSource)
{
    if (!m_WorldUnit || m_WorldUnit->HasDeathWard() == 0) {
        return 0;
    }
    // The ward spends itself bringing the unit back once.
    SetHitPoints(TruncateToInt32(double(GetMaxHitPoints()) * 0.5));
    // The flag tested at the top is cleared along with the instances, or the next death would be
    // undone too.
    m_WorldUnit->RemoveDeathWardInstances();
    m_WorldUnit->SetDeathWard(0);
    // OnUnitTurnStart reads this to get the unit up again. The report mark is cleared so that a
    // later death gets its own line.
    m_Revived = 1;
    m_DeathReported = 0;
    if (m_ActionState != STATE_FALLING_PRONE) {
        SetActionState(STATE_FALLING_PRONE, 0);
    }
    if (const COrvaneDefs* defs = GetGlobalDefs(); defs != nullptr && !defs->DeathwardEffect.empty()) {
        effectSource.PlayEffectOnAllTroops(defs->DeathwardEffect.c_str(), 1.0f, 0.0f, 0.0f, 0.0f);
    }
    return 1;
}

// The same ward and death line as in OnKill, but with nobody to collect the bonuses. The mark set
// after the line keeps it from being written twice.
void CTacticalUnit::DieWithoutKiller()
{
    if (ReviveWithDeathWard(*this) != 0) {
        return;
    }
    if (m_DeathReported == 0) {
        AppendCombatLog(FormatBattleReportLine("BattleReport", "DeathLine", "%s has fallen.",
                                               {SFormatArg::Text(GetBattleReportName(this))}));
        m_DeathReported = 1;
    }
    m_Dead = 1;
}

void CTacticalUnit::ApplyTacticalHealthRegen()
{
    if (GetHitPoints() < 1 || !m_WorldUnit) {
        return;
    }
    // Done ahead of the regeneration tests, so a living unit without regeneration also has its
    // counter-attacks reset.
    m_WorldUnit->ResetCounterAttacks();
    const int32_t regen = TruncateToInt32(m_WorldUnit->GetUnitStat("UnitStat_TacticalHealthRegen"));
    if (regen < 1) {
        return;
    }
    const int32_t before = GetHitPoints();
    ChangeHitPoints(regen);
    // The report gives the change really made, not the stat, and a unit that gained nothing writes
    // no line.
    const int32_t healed = GetHitPoints() - before;
    if (healed < 1) {
        return;
    }
    // Emptied first, so the battle receives the healing line alone.
    ClearCombatLog();
    AppendCombatLog(FormatBattleReportLine("BattleReport", "HealLine", "%s recovers %d hit points.",
                                           {SFormatArg::Text(GetBattleReportName(this)), SFormatArg::Int(healed)}));
    // Only the line: the damage of the unit's last attack was counted when
    // that attack's log was taken.
    if (CTacticalBattle* battle = GetTacticalBattle()) {
        battle->AppendUnitCombatLog(this);
    }
}

// The fleeing unit is marked and unregistered before its log goes to the battle. The result is
// that of the deselection.
int32_t CTacticalUnit::Escape()
{
    m_Escaped = 1;
    SetRegistered(false);
    if (m_WorldUnit) {
        AppendCombatLog(FormatBattleReportLine("BattleReport", "EscapeLine", "%s has fled the field.",
                                               {SFormatArg::Text(GetBattleReportName(this))}));
    }
    if (CTacticalBattle* battle = GetTacticalBattle()) {
        battle->AppendUnitCombatLog(this);
    }
    return DeselectObject(this, 1);
}
