/*
 * Decides whether a player, and where given a unit, meets what a spell asks for. Shard costs are
 * tested in HasShardsToCast, which CanPlayerCast forwards to. Prerequisites are read from
 * m_Prereqs, through a shared helper for the full tests and in separate loops for the narrower
 * questions. Entries that are not CPrereqType are ignored, and the full tests stop at the first
 * prerequisite that fails.
 */
#include "game/Spells/SpellDef.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Defs/PrereqType.h"
#include "game/Player/Player.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

namespace
{
// Ties one shard kind to the CPlayer getter that counts it and to the text key used when it runs
// short, so HasShardsToCast can treat the kinds in one loop.
struct SSpellShardCheck
{
    CSpellDef::EShard shard;
    uint32_t (CPlayer::*mana)() const;
    const char* reasonKey;
};

// In the order the player is told of them: the last kind short is the one
// the reason names.
constexpr SSpellShardCheck SPELL_SHARD_CHECKS[] = {
    {CSpellDef::SHARD_AIR, &CPlayer::GetAirMana, "NoAirShards"},
    {CSpellDef::SHARD_EARTH, &CPlayer::GetEarthMana, "NoEarthShards"},
    {CSpellDef::SHARD_FIRE, &CPlayer::GetFireMana, "NoFireShards"},
    {CSpellDef::SHARD_WATER, &CPlayer::GetWaterMana, "NoWaterShards"},
    {CSpellDef::SHARD_LIFE, &CPlayer::GetLifeMana, "NoLifeShards"},
    {CSpellDef::SHARD_DEATH, &CPlayer::GetDeathMana, "NoDeathShards"},
};

// The player and unit test of one prerequisite, with the option forgiven
// when one is given.
bool IsSpellPrereqMet(const CPrereqType& prereq, const CPlayer* player, const CUnit* unit,
                      const CDataDefObject* forgivenOption)
{
    if (prereq.IsPlayerTarget()) {
        return prereq.IsSatisfied(player, 0) != 0;
    }
    // The forgiven option is looked at only after the unit test has failed; a player prerequisite
    // was settled above and cannot be forgiven.
    if (prereq.IsUnitTarget() && prereq.IsSatisfiedForUnit(unit, 0) == 0) {
        return forgivenOption != nullptr && prereq.IsAbilityBonusOption() &&
               platform::EqualsNoCase(prereq.GetAttribute(), forgivenOption->GetInternalName());
    }
    // Reached when the unit test passes, and also for a prerequisite aimed at neither a player nor
    // a unit.
    return true;
}

// Without a player every player prerequisite fails and every unit one
// unless it is the forgiven option.
int32_t AreSpellPrereqsMet(const std::vector<CDataDefObject*>& prereqs, const CPlayer* player, const CUnit* unit,
                           const CDataDefObject* forgivenOption)
{
    for (const CDataDefObject* entry : prereqs) {
        const auto* prereq = dynamic_cast<const CPrereqType*>(entry);
        if (prereq != nullptr && !IsSpellPrereqMet(*prereq, player, unit, forgivenOption)) {
            return 0;
        }
    }
    return 1;
}
} // namespace

int32_t CSpellDef::HasShardsToCast(const CPlayer* player, std::string* reason) const
{
    if (player == nullptr) {
        return 0;
    }
    if (player->IsShardCostWaived()) {
        return 1;
    }
    // The loop goes on after a shortage, and each later one overwrites the reason. With an air
    // cost of 2 against 1 held and a life cost of 3 against 0 held, the answer is 0 and the reason
    // ends as the life text with 3. When nothing is short, the reason is left untouched.
    int32_t answer = 1;
    for (const SSpellShardCheck& check : SPELL_SHARD_CHECKS) {
        const uint32_t cost = uint32_t(GetShardCost(check.shard));
        // Both sides are unsigned, so a cost of 0 is met even by a player who holds none.
        if ((player->*check.mana)() >= cost) {
            continue;
        }
        answer = 0;
        if (reason != nullptr) {
            *reason = FormatCheckedText("spell shard text", GetGameText("MainImageScrollSubWnd", check.reasonKey),
                                        "Not enough shards: %d", {SFormatArg::Int(int64_t(cost))});
        }
    }
    return answer;
}

int32_t CSpellDef::CanPlayerCast(const CPlayer* player, std::string* reason) const
{
    // Mana and the other resources are the casting unit's tests, which
    // spare computer players; the shards are asked of every player.
    return HasShardsToCast(player, reason);
}

int32_t CSpellDef::ArePrerequisitesMet(const CPlayer* player, const CUnit* unit) const
{
    // Without a player this fails even when the spell has no prerequisites, whereas
    // ArePrerequisitesMetForOption gives 1 for an empty list.
    if (player == nullptr) {
        return 0;
    }
    return AreSpellPrereqsMet(m_Prereqs, player, unit, nullptr);
}

int32_t CSpellDef::ArePlayerPrerequisitesMet(const CPlayer* player) const
{
    if (player == nullptr) {
        return 0;
    }
    for (const CDataDefObject* entry : m_Prereqs) {
        const auto* prereq = dynamic_cast<const CPrereqType*>(entry);
        if (prereq == nullptr) {
            continue;
        }
        // A prerequisite of any other kind is skipped and cannot make the answer 0.
        const bool counted = prereq->IsRace() || prereq->IsAllegiance() || prereq->IsAbilityBonusOption() ||
                             prereq->IsRestrictedAbilityBonusOption();
        if (counted && prereq->IsSatisfied(player, 1) == 0) {
            return 0;
        }
    }
    return 1;
}

int32_t CSpellDef::ArePrerequisitesMetForOption(const CDataDefObject* option, const CPlayer* player,
                                                const CUnit* unit) const
{
    return AreSpellPrereqsMet(m_Prereqs, player, unit, option);
}

int32_t CSpellDef::RequiresAbilityBonusOption(const CDataDefObject* definition) const
{
    if (definition == nullptr) {
        return 0;
    }
    for (const CDataDefObject* entry : m_Prereqs) {
        const auto* prereq = dynamic_cast<const CPrereqType*>(entry);
        // Asks only whether the spell names this option, not whether a player or unit has it.
        if (prereq != nullptr && prereq->IsAbilityBonusOption() &&
            platform::EqualsNoCase(prereq->GetAttribute(), definition->GetInternalName())) {
            return 1;
        }
    }
    return 0;
}

int32_t CSpellDef::HasPrerequisiteNaming(const CDataDefObject* definition) const
{
    // A definition without an internal name matches nothing. Unlike RequiresAbilityBonusOption,
    // the loop below accepts a prerequisite of any kind.
    if (definition == nullptr || !definition->HasInternalName()) {
        return 0;
    }
    for (const CDataDefObject* entry : m_Prereqs) {
        const auto* prereq = dynamic_cast<const CPrereqType*>(entry);
        if (prereq != nullptr && platform::EqualsNoCase(prereq->GetAttribute(), definition->GetInternalName())) {
            return 1;
        }
    }
    return 0;
}
