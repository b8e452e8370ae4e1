/*
 * Keeps the record of one battle from the joining of its units to the payout. Building it from two
 * units lists the participants and works out what each side would earn; loot, spell casts and
 * escapes are noted on the way. Once the outcome is set, CaptureFinalState reads the units and
 * fixes the awards, and ApplyFinalState writes hit points back and pays the winners. That order is
 * needed, because the awards depend on the outcome and the escapes, and the payout uses the awards
 * as they stand. Entries are found by unit pointer, and a unit's side by comparing its owner with
 * the attacking player.
 */
#include "game/Battle/BattleResults.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IntegerConversion.h"
#include "game/Battle/BattleExperience.h"
#include "game/Battle/BattleUnitFinalData.h"
#include "game/City/City.h"
#include "game/Defs/TreasureDef.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <new>

namespace
{
float PlayerMana(int32_t player)
{
    const CPlayer* owner = PeekWorldPlayer(player);
    return owner != nullptr ? owner->GetResourceAmount("Mana") : 0.0f;
}

// The name is copied into the map key, so the tally does not depend on the definition staying
// alive. A new name starts at 0 and becomes 1 with its first cast; definitions that share an
// internal name share one count.
void CountSpellCast(std::map<std::string, int32_t>& tally, const CSpellDef* spell)
{
    if (spell != nullptr) {
        ++tally[spell->GetInternalName()];
    }
}
}   // namespace

CBattleResults::CBattleResults() = default;

CBattleResults::CBattleResults(CUnit* attacker, CUnit* defender, int32_t attackerAlone)
{
    if (attacker != nullptr && defender != nullptr) {
        m_AttackerUnitId = attacker->GetObjectID();
        m_AttackerPlayer = attacker->GetOwner();
        JoinBattle(attacker);
        if (attackerAlone == 0) {
            for (uint32_t i = 0; i < attacker->GetArmyMemberCount(); ++i) {
                SmartPtr<CUnit> member;
                // Attach takes over the reference GetArmyMember hands out, and the smart pointer
                // gives it back at the end of each pass. A further Release here would drop it
                // twice.
                member.Attach(attacker->GetArmyMember(i));
                JoinBattle(member.Get());
            }
        }
        m_DefenderUnitId = defender->GetObjectID();
        m_DefenderPlayer = defender->GetOwner();
        JoinBattle(defender);
        for (uint32_t i = 0; i < defender->GetArmyMemberCount(); ++i) {
            SmartPtr<CUnit> member;
            member.Attach(defender->GetArmyMember(i));
            JoinBattle(member.Get());
        }
        ReadPlayersMana();
        m_City.Reset(defender->GetCity());
    }
    // Worked out after the participants have joined, so the values are read from units whose stats
    // were refreshed for the fight. It also runs when a side is null, where it logs and yields 0.
    m_AttackerVictoryExperience = CalcUnitExperienceForVictory(attacker, defender);
    m_DefenderVictoryExperience = CalcUnitExperienceForVictory(defender, attacker);
}

CBattleResults::~CBattleResults() = default;

int32_t CBattleResults::Create(CBattleResults** out, CUnit* attacker, CUnit* defender)
{
    if (out == nullptr) {
        EchoDebugMessage("ERROR: CBattleResults::Create: the out pointer is NULL");
        return 0;
    }
    *out = new (std::nothrow) CBattleResults(attacker, defender, 0);
    // This reference belongs to the caller, who must release it. The answer is 1 even when the
    // allocation failed, so callers have to test the pointer.
    if (*out != nullptr) {
        (*out)->AddRef();
    }
    return 1;
}

// Both bases declare AddRef and Release. Sending them to the one counter lets a holder through the
// event interface and a holder through the class keep the same object alive.
int32_t CBattleResults::AddRef()
{
    return CCoreRefCount::AddRef();
}

int32_t CBattleResults::Release()
{
    return CCoreRefCount::Release();
}

int CBattleResults::SaveToArchive(CSaveArchive* archive) const
{
    return Save(archive);
}

int CBattleResults::LoadFromArchive(CSaveArchive* archive)
{
    return Load(archive);
}

IEventEmbeddedObject* CBattleResults::MakeForEvent()
{
    CBattleResults* made = new (std::nothrow) CBattleResults();
    if (made == nullptr) {
        return nullptr;
    }
    made->AddRef();
    return made;
}

// Destroys the participant entries and lets go of the loot and the city, so pointers borrowed from
// the record earlier must not be used afterwards. The reference count is untouched.
void CBattleResults::Reset()
{
    m_Outcome = OUTCOME_UNDECIDED;
    m_AttackerDamageTaken = 0;
    m_DefenderDamageTaken = 0;
    m_AttackerMana = 0.0f;
    m_DefenderMana = 0.0f;
    m_AttackerVictoryExperience = 0;
    m_DefenderVictoryExperience = 0;
    m_AttackerAward = 0;
    m_DefenderAward = 0;
    m_AttackerSovereignAward = 0;
    m_DefenderSovereignAward = 0;
    m_AttackerUnitId = -1;
    m_DefenderUnitId = -1;
    m_AttackerPlayer = -1;
    m_DefenderPlayer = -1;
    m_Participants.clear();
    m_AttackerSpells.clear();
    m_DefenderSpells.clear();
    m_Loot.clear();
    m_Description.clear();
    m_City = nullptr;
    m_CityCaptured = 0;
    m_TacticalMark = 0;
    m_BattleId = -1;
    m_BattleIdentifiers.clear();
}

void CBattleResults::AddParticipant(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    // There is no check for a unit that is already listed. A second entry would count again in the
    // tallies, while lookups by unit reach only the first, so add each unit once.
    m_Participants.push_back(std::make_unique<CBattleUnitFinalData>(unit));
    NoteBattleIdentifier(unit);
}

CUnit* CBattleResults::GetParticipantUnit(int32_t index) const
{
    if (index < 0 || index >= GetParticipantCount()) {
        return nullptr;
    }
    CUnit* unit = m_Participants[size_t(index)]->GetUnit();
    if (unit != nullptr) {
        unit->AddRef();
    }
    return unit;
}

const CBattleUnitFinalData* CBattleResults::GetParticipant(int32_t index) const
{
    return index >= 0 && index < GetParticipantCount() ? m_Participants[size_t(index)].get() : nullptr;
}

int32_t CBattleResults::GetStartingHitPoints(const CUnit* unit) const
{
    const CBattleUnitFinalData* entry = FindParticipant(unit);
    return entry != nullptr ? entry->m_StartingHitPoints : 0;
}

// A participant left without hit points can also answer 0, so 0 does not prove that the unit took
// no part.
int32_t CBattleResults::GetFinalHitPoints(const CUnit* unit) const
{
    const CBattleUnitFinalData* entry = FindParticipant(unit);
    return entry != nullptr ? entry->m_FinalHitPoints : 0;
}

void CBattleResults::SetFinalHitPoints(const CUnit* unit, int32_t value)
{
    if (CBattleUnitFinalData* entry = FindParticipant(unit)) {
        entry->m_FinalHitPoints = value;
    }
}

void CBattleResults::SetDamageDealt(const CUnit* unit, int32_t value)
{
    if (CBattleUnitFinalData* entry = FindParticipant(unit)) {
        entry->m_DamageDealt = value;
    }
}

void CBattleResults::SetEscaped(const CUnit* unit, int32_t escaped)
{
    if (CBattleUnitFinalData* entry = FindParticipant(unit)) {
        entry->m_Escaped = escaped != 0 ? 1 : 0;
    }
}

CUnit* CBattleResults::GetAttackerLeader() const
{
    return FindLeader(true);
}

CUnit* CBattleResults::GetDefenderLeader() const
{
    return FindLeader(false);
}

int32_t CBattleResults::CountDefenderDead() const
{
    // Goes by the recorded final hit points, not the unit's current ones, so the count is
    // meaningful only once those have been recorded. An entry whose unit is gone has no side to
    // compare and is left out.
    int32_t dead = 0;
    for (const auto& entry : m_Participants) {
        if (entry->GetUnit() != nullptr && !IsAttackingSide(entry->GetUnit()) && entry->m_FinalHitPoints < 1) {
            ++dead;
        }
    }
    return dead;
}

int32_t CBattleResults::CountAttackerEscaped() const
{
    return CountEscaped(true);
}

int32_t CBattleResults::CountDefenderEscaped() const
{
    return CountEscaped(false);
}

void CBattleResults::AddLoot(CTreasureDef* treasure, const std::string& lootName, const std::string& lootText)
{
    if (treasure == nullptr) {
        return;
    }
    m_Loot.push_back({SmartPtr<CTreasureDef>(treasure), lootName, lootText});
}

CTreasureDef* CBattleResults::GetLoot(int32_t index) const
{
    if (index < 0 || index >= GetLootCount()) {
        return nullptr;
    }
    CTreasureDef* treasure = m_Loot[size_t(index)].treasure.Get();
    if (treasure != nullptr) {
        treasure->AddRef();
    }
    return treasure;
}

// The text is borrowed from the stored entry. AddLoot may move the entries and Reset drops them,
// so copy it before calling either.
const char* CBattleResults::GetLootName(int32_t index) const
{
    return index >= 0 && index < GetLootCount() ? m_Loot[size_t(index)].name.c_str() : "";
}

const char* CBattleResults::GetLootText(int32_t index) const
{
    return index >= 0 && index < GetLootCount() ? m_Loot[size_t(index)].text.c_str() : "";
}

void CBattleResults::SetLootText(int32_t index, const std::string& text)
{
    if (index >= 0 && index < GetLootCount()) {
        m_Loot[size_t(index)].text = text;
    }
}

void CBattleResults::RecordAttackerSpellCast(const CSpellDef* spell)
{
    CountSpellCast(m_AttackerSpells, spell);
}

void CBattleResults::RecordDefenderSpellCast(const CSpellDef* spell)
{
    CountSpellCast(m_DefenderSpells, spell);
}

// Set the outcome and note the escapes first, since the awards are worked out from both. With an
// undecided outcome the hit points, damage and mana are still recorded, but the awards and the
// city mark stay as they were. Final hit points set by hand are overwritten for each entry that
// still has its unit.
void CBattleResults::CaptureFinalState()
{
    // Until units fight on a tactical map of their own, the world units
    // carry the hit points the battle left them.
    for (const auto& entry : m_Participants) {
        if (CUnit* unit = entry->GetUnit()) {
            entry->m_FinalHitPoints = unit->GetHitPoints();
            entry->m_DamageDealt = unit->GetBattleDamageDealt();
        }
    }
    if (m_Outcome == OUTCOME_ATTACKER_WON) {
        AwardSide(true);
        // Clears what a setter or an earlier capture may have left, so that the record shows no
        // award for the losing side.
        m_DefenderAward = 0;
        m_DefenderSovereignAward = 0;
        if (m_City) {
            m_CityCaptured = 1;
        }
    } else if (m_Outcome == OUTCOME_DEFENDER_WON) {
        AwardSide(false);
        m_AttackerAward = 0;
        m_AttackerSovereignAward = 0;
    }
    ReadPlayersMana();
}

// Call this once per battle: the hit points and damage are assigned and could be repeated, but
// experience is added, so a second call would pay the winners again.
void CBattleResults::ApplyFinalState()
{
    for (const auto& entry : m_Participants) {
        CUnit* unit = entry->GetUnit();
        if (unit == nullptr) {
            continue;
        }
        unit->SetHitPoints(entry->m_FinalHitPoints);
        unit->SetBattleDamageDealt(entry->m_DamageDealt);
        unit->ResetCounterAttacks();
        unit->SetMovementPaused(false);
        // The dead take their final values above but earn nothing. A winner that escaped with hit
        // points left is still paid.
        if (entry->m_FinalHitPoints <= 0) {
            continue;
        }
        const bool attacking = IsAttackingSide(unit);
        if ((attacking && m_Outcome == OUTCOME_ATTACKER_WON) || (!attacking && m_Outcome == OUTCOME_DEFENDER_WON)) {
            const int32_t award = unit->IsSovereign() ? (attacking ? m_AttackerSovereignAward : m_DefenderSovereignAward)
                                                      : (attacking ? m_AttackerAward : m_DefenderAward);
            // Army members are participants with entries of their own, so the army flag stays 0;
            // passing 1 would pay them once through their leader and once more for themselves.
            AddExperienceToUnit(unit, award, 0);
        }
    }
}

int32_t CBattleResults::InvolvesLocalPlayer() const
{
    const CWorld* world = GetWorld();
    // A negative local index must be refused here, because an empty record holds -1 for both
    // players and would otherwise match an index of -1.
    if (world == nullptr || world->LocalPlayerIndex < 0) {
        return 0;
    }
    return world->LocalPlayerIndex == m_AttackerPlayer || world->LocalPlayerIndex == m_DefenderPlayer ? 1 : 0;
}

void CBattleResults::JoinBattle(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    AddParticipant(unit);
    // Zeroed at the start so that the total CaptureFinalState reads back covers this battle only.
    unit->SetBattleDamageDealt(0);
    unit->RefreshStats();
}

void CBattleResults::NoteBattleIdentifier(const CUnit* unit)
{
    if (unit != nullptr && !unit->GetBattleIdentifier().empty()) {
        m_BattleIdentifiers.insert(unit->GetBattleIdentifier());
    }
}

CBattleUnitFinalData* CBattleResults::FindParticipant(const CUnit* unit) const
{
    // An entry whose unit is gone holds null, so a search for null would match it and let the
    // setters change a stranger's entry.
    if (unit == nullptr) {
        return nullptr;
    }
    for (const auto& entry : m_Participants) {
        if (entry->GetUnit() == unit) {
            return entry.get();
        }
    }
    return nullptr;
}

bool CBattleResults::IsAttackingSide(const CUnit* unit) const
{
    // Reads the owner at the time of the call, so a unit that changes hands changes sides in the
    // counts and awards. A unit of any player other than the attacking one counts as defending.
    // The unit must not be null.
    return unit->GetOwner() == m_AttackerPlayer;
}

CUnit* CBattleResults::FindLeader(bool attackingSide) const
{
    for (const auto& entry : m_Participants) {
        CUnit* unit = entry->GetUnit();
        if (unit != nullptr && IsAttackingSide(unit) == attackingSide && !unit->IsInArmy()) {
            unit->AddRef();
            return unit;
        }
    }
    return nullptr;
}

int32_t CBattleResults::CountEscaped(bool attackingSide) const
{
    int32_t escaped = 0;
    for (const auto& entry : m_Participants) {
        if (entry->GetUnit() != nullptr && IsAttackingSide(entry->GetUnit()) == attackingSide &&
            entry->m_Escaped != 0) {
            ++escaped;
        }
    }
    return escaped;
}

// One pass over the participants counts the losers, those of them that escaped, and the winners'
// champions. The sovereign is tested before the champions and so is not counted among them,
// because its bonus comes from the others only.
void CBattleResults::AwardSide(bool attackingSide)
{
    int32_t escapedLosers = 0;
    int32_t losers = 0;
    int32_t champions = 0;
    const CUnit* sovereign = nullptr;
    for (const auto& entry : m_Participants) {
        const CUnit* unit = entry->GetUnit();
        if (unit == nullptr) {
            continue;
        }
        const bool winnerSide = IsAttackingSide(unit) == attackingSide;
        if (!winnerSide) {
            ++losers;
            escapedLosers += entry->m_Escaped != 0 ? 1 : 0;
        } else if (unit->IsSovereign()) {
            sovereign = unit;
        } else if (unit->IsChampion()) {
            ++champions;
        }
    }
    int32_t award = attackingSide ? m_AttackerVictoryExperience : m_DefenderVictoryExperience;
    // The division is sound because each escaped loser was also counted in losers, so losers is at
    // least 1 here. With 1 of 3 escaped, 1 / 3 is 0 and the award stays whole; with 3 of 3 the
    // factor is 1 - 1 = 0.
    if (escapedLosers > 0) {
        // Whole-number arithmetic: the award is lost only when every loser
        // escaped (kept as the game has always counted it).
        award *= 1 - escapedLosers / losers;
    }
    const float percent = sovereign != nullptr ? sovereign->GetUnitStat("UnitStat_ExperienceFromChampionsPercent") : 0.0f;
    const SVictoryAward split = SplitVictoryAward(award, sovereign != nullptr, percent, champions);
    if (attackingSide) {
        m_AttackerAward = split.ordinary;
        m_AttackerSovereignAward = split.sovereign;
    } else {
        m_DefenderAward = split.ordinary;
        m_DefenderSovereignAward = split.sovereign;
    }
}

void CBattleResults::ReadPlayersMana()
{
    // PlayerMana answers 0 for a missing player. Testing for the player first keeps the last
    // amount read instead of replacing it with that 0, which matters at the end of a battle, when
    // this runs a second time.
    if (PeekWorldPlayer(m_AttackerPlayer) != nullptr) {
        m_AttackerMana = PlayerMana(m_AttackerPlayer);
    }
    if (PeekWorldPlayer(m_DefenderPlayer) != nullptr) {
        m_DefenderMana = PlayerMana(m_DefenderPlayer);
    }
}
