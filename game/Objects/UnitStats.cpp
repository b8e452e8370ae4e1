// A unit's stats by name: computed on demand from the stored base values
// through the unit's stat subject; the stored values adjusted; and the
// derived state that follows the stats.
#include "game/Objects/Unit.h"

#include "engine/Core/IntegerConversion.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Objects/UnitStatDisplayIcons.h"
#include "game/Objects/UnitStatEffect.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <cmath>
#include <limits>
#include <strings.h>

namespace
{
using UnitStatGroupGetter = void (*)(UnitStatTypeList&);

// The sum of the group's stats in list order through the subject.
float SumUnitStatGroup(UnitStatGroupGetter group, UnitStatCalcHelpers::CUnitStatCalcInfo& subject)
{
    UnitStatTypeList statTypes;
    group(statTypes);
    float total = 0.0f;
    // Every name is calculated on the same subject, so whatever that subject carries, such as a
    // preview item, counts in each term. An empty group gives 0.
    for (const SmartPtr<CUnitStatType>& statType : statTypes) {
        total += UnitStatCalcHelpers::CalculateStat(statType->GetInternalName(), &subject);
    }
    return total;
}

// A subject handed in is used as it stands and previewItem is then ignored. Without one, a subject
// for this unit and item is built on the stack and lives only for this sum.
float SumUnitStatGroupFor(const CUnit& unit, UnitStatGroupGetter group, CGameItemType* previewItem,
                          UnitStatCalcHelpers::CUnitStatCalcInfo* subject)
{
    if (subject != nullptr) {
        return SumUnitStatGroup(group, *subject);
    }
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit own(&unit, previewItem);
    return SumUnitStatGroup(group, own);
}

// The ability flags the unit's modifiers grant.
struct SUnitAbilityFlags
{
    int32_t preventSpellcasting = 0;
    int32_t protectFromSpells = 0;
    int32_t doesNotCounterAttack = 0;
    int32_t cannotBeCounterattacked = 0;
    int32_t cloakOfFear = 0;
    int32_t graveseal = 0;
    int32_t canCastSovSpells = 0;
    int32_t canCastSpells = 0;
    int32_t immobilize = 0;
};

// Sets flags and never clears them, so calls for several modifiers add up in one
// SUnitAbilityFlags, in any order.
void NoteUnitAbilityFlags(const COrvaneGameModifier& modifier, SUnitAbilityFlags& flags)
{
    // Any modifier that immobilises holds the unit, whatever its type
    // (as IsImmobilized judges it).
    if (platform::EqualsNoCase(modifier.Attribute, "Immobilize")) {
        flags.immobilize = 1;
    }
    if (!platform::EqualsNoCase(modifier.ModType, "Unit")) {
        return;
    }
    const std::string& attribute = modifier.Attribute;
    // Pairs an attribute name with the field it sets. A new flag needs a field, a row here and a
    // copy in RefreshAbilityFlags; without the copy it never reaches the unit.
    const struct
    {
        const char* name;
        int32_t SUnitAbilityFlags::*flag;
    } table[] = {
        {"PreventSpellcasting", &SUnitAbilityFlags::preventSpellcasting},
        {"ProtectFromSpells", &SUnitAbilityFlags::protectFromSpells},
        {"DoesNotCounterAttack", &SUnitAbilityFlags::doesNotCounterAttack},
        {"CannotBeCounterattacked", &SUnitAbilityFlags::cannotBeCounterattacked},
        {"CloakOfFear", &SUnitAbilityFlags::cloakOfFear},
        {"Graveseal", &SUnitAbilityFlags::graveseal},
        {"CanCastSovSpells", &SUnitAbilityFlags::canCastSovSpells},
        {"CanCastSpells", &SUnitAbilityFlags::canCastSpells},
    };
    for (const auto& entry : table) {
        if (platform::EqualsNoCase(attribute, entry.name)) {
            flags.*entry.flag = 1;
        }
    }
}
} // namespace

// Reads the stored value with nothing applied to it: first by exact key, then by a scan that
// ignores case. A stat not stored reads 0 here, whereas GetStoredStatValue falls back to the
// stat's default.
float CUnit::GetStoredStat(const char* statName) const
{
    if (statName == nullptr) {
        return 0.0f;
    }
    auto exact = m_StatValues.find(statName);
    if (exact != m_StatValues.end()) {
        return exact->second;
    }
    for (const auto& entry : m_StatValues) {
        if (strcasecmp(entry.first.c_str(), statName) == 0) {
            return entry.second;
        }
    }
    return 0.0f;
}

// The names tested first are answered from other values: a group's sum, another stat, or the hit
// points lost. Any other name is calculated on a fresh subject for this unit and previewItem.
float CUnit::GetUnitStat(const char* statName, CGameItemType* previewItem, CBasicGameObject* /*other*/) const
{
    if (statName == nullptr) {
        return 0.0f;
    }
    if (platform::EqualsNoCase(statName, "UnitStat_CombinedAttack")) {
        return GetCombinedAttack(previewItem, nullptr);
    }
    if (platform::EqualsNoCase(statName, "UnitStat_CombinedPhysicalAttack")) {
        return GetCombinedPhysicalAttack(previewItem, nullptr);
    }
    if (platform::EqualsNoCase(statName, "UnitStat_CombinedPhysicalDefense")) {
        return GetCombinedPhysicalDefense(previewItem, nullptr);
    }
    if (platform::EqualsNoCase(statName, "UnitStat_DefenseDisplay")) {
        return GetUnitStat("UnitStat_Defense_Pierce", previewItem);
    }
    if (platform::EqualsNoCase(statName, "UnitStat_Damage")) {
        // A calculated maximum of 20 with 14 points left gives 6. The preview item plays no part.
        // GetHitPointsStat calls back into this method, which ends because UnitStat_HitPoints is
        // not among the names answered above.
        return float(GetHitPointsStat() - GetHitPoints());
    }
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(this, previewItem);
    return UnitStatCalcHelpers::CalculateStat(statName, &subject);
}

float CUnit::GetCombinedAttack(CGameItemType* previewItem, UnitStatCalcHelpers::CUnitStatCalcInfo* subject) const
{
    return SumUnitStatGroupFor(*this, &GetAttackStatTypes, previewItem, subject);
}

float CUnit::GetCombinedPhysicalAttack(CGameItemType* previewItem,
                                       UnitStatCalcHelpers::CUnitStatCalcInfo* subject) const
{
    return SumUnitStatGroupFor(*this, &GetPhysicalAttackStatTypes, previewItem, subject);
}

float CUnit::GetCombinedPhysicalDefense(CGameItemType* previewItem,
                                        UnitStatCalcHelpers::CUnitStatCalcInfo* subject) const
{
    return SumUnitStatGroupFor(*this, &GetPhysicalDefenseStatTypes, previewItem, subject);
}

int32_t CUnit::GetHitPointsStat() const
{
    return TruncateToInt32(GetUnitStat("UnitStat_HitPoints"));
}

// Adds amount to the stored value and lets no result fall below zero: a held 3 with -5 becomes 0,
// while -5 for a stat not held is refused with no refresh. Unknown names are ignored. The closing
// RefreshStats can destroy the unit, so a caller must not assume it is still alive.
void CUnit::AdjustUnitStat(const char* statName, float amount)
{
    if (statName == nullptr || !UnitStatTypeExists(statName)) {
        return;
    }
    auto held = m_StatValues.end();
    // A plain find would miss a key held in another letter case and lead to a second entry for the
    // same stat.
    for (auto entry = m_StatValues.begin(); entry != m_StatValues.end(); ++entry) {
        if (strcasecmp(entry->first.c_str(), statName) == 0) {
            held = entry;
            break;
        }
    }
    if (held == m_StatValues.end()) {
        if (amount < 0.0f) {
            EchoDebugMessage("CUnit::AdjustUnitStat - Attempted to set unit stat %s to %f (negative stat values are "
                             "not allowed).",
                             statName, double(amount));
            return;
        }
        // Stored under the stat type's own name, which the base value is
        // read by.
        SmartPtr<CUnitStatType> statType;
        statType.Attach(FindUnitStatType(statName));
        m_StatValues[statType ? statType->GetInternalName() : statName] = amount;
    } else {
        float value = held->second + amount;
        if (value < 0.0f) {
            EchoDebugMessage("CUnit::AdjustUnitStat - Attempted to set unit stat %s to a negative value of %.2f. "
                             "This has been changed to 0.0f.",
                             statName, double(value));
            value = 0.0f;
        }
        held->second = value;
    }
    // Marked before the refresh as well, because RefreshStats returns ahead of its own mark when
    // the unit dies.
    m_PowerRatingDirty = 1;
    RefreshStats();
}

void CUnit::RefreshStats()
{
    // Must be read before the maximum changes. A full unit stays full and a hurt one keeps its
    // points up to the new maximum: 10 of 10 becomes 12 of 12 when the maximum rises to 12, 6 of
    // 10 becomes 6 of 12, and 9 of 10 becomes 8 of 8 when it falls to 8.
    const bool wasFull = GetHitPoints() == GetMaxHitPoints();
    const int32_t maximum = GetHitPointsStat();
    SetMaxHitPoints(maximum);
    if (GetHitPoints() > maximum || wasFull) {
        SetHitPoints(maximum);
    }
    // A lowered maximum can kill. Nothing below runs for a destroyed unit, so its sight, moves,
    // flags and icons keep their old values.
    if (GetHitPoints() < 1) {
        Destroy(1, 1);
        return;
    }
    const int32_t sight = TruncateToInt32(double(GetArmyStat("UnitStat_Sight", nullptr)));
    if (sight != GetSightRadius()) {
        SetSightRadius(sight);
        if (IsRegistered()) {
            UpdateSightSource(false);
        }
    }
    const int32_t moves = CalculateMaxMoves();
    // Moves left are only cut to the new maximum, never topped up: with 16 left and a maximum of
    // 12 the unit keeps 12, with 4 left it keeps 4.
    if (m_UnitType != nullptr && GetMovesLeft() > moves) {
        SetMovesLeft(moves);
    }
    RefreshAbilityFlags();

    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(this, nullptr);
    m_AttackIcon = GetPrimaryAttackIcon(subject, &m_AttackStatName);
    m_DefenseIcon = GetDefenseDisplayIcon(subject);
    m_PowerRatingDirty = 1;
    // A new combat speed re-times the unit's queued turns in the battle it
    // fights at once.
    if (auto* tactical = dynamic_cast<CTacticalUnit*>(m_TacticalUnit)) {
        if (CTacticalBattle* battle = tactical->GetBattle()) {
            battle->RescheduleUnitTurns(tactical, -1);
        }
    }
}

void CUnit::RefreshAbilityFlags()
{
    // Starts from zeros, so a flag whose modifier has gone is cleared by the copy at the end. The
    // unit's fields are written only after both sources, the type and ability modifiers and the
    // instances, have been read.
    SUnitAbilityFlags flags;
    std::vector<COrvaneGameModifier*> modifiers;
    GetTypeAndAbilityModifiers(modifiers);
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr) {
            NoteUnitAbilityFlags(*modifier, flags);
        }
    }
    ReleaseAndClearRefVector(modifiers, 1);
    for (COrvaneGameModifierInstance* instance : GetModifierInstances()) {
        if (instance->PeekModifier() != nullptr) {
            NoteUnitAbilityFlags(*instance->PeekModifier(), flags);
        }
        // Given back only after its modifier has been read, since the peeked pointer is not held
        // here.
        instance->Release();
    }
    m_PreventSpellcasting = flags.preventSpellcasting;
    m_ProtectFromSpells = flags.protectFromSpells;
    m_DoesNotCounterAttack = flags.doesNotCounterAttack;
    m_CannotBeCounterattacked = flags.cannotBeCounterattacked;
    m_CloakOfFear = flags.cloakOfFear;
    m_Graveseal = flags.graveseal;
    m_CanCastSovSpells = flags.canCastSovSpells;
    m_CanCastSpells = flags.canCastSpells;
    m_ImmobilizedByModifier = flags.immobilize;
}

// The modifier flag is as RefreshAbilityFlags last left it, so a modifier that comes or goes
// counts here only once the flags are refreshed.
bool CUnit::CanMove() const
{
    // An immobilised unit plans no path and takes no step; channelling
    // holds it too, and is read as it stands since it ends without a
    // refresh of the stats.
    return m_Channeling == 0 && m_ImmobilizedByModifier == 0 && CMobileGameObject::CanMove();
}

// A stored value other than zero wins. Otherwise it is the larger of the level and the level's
// square root times rating times factor: level 4, rating 10 and factor 1 give 2 * 10 = 20, while
// rating 1 gives 2, so the level's 4 stands.
int32_t CUnit::GetExperienceValue() const
{
    const auto stored = m_StatValues.find("UnitStat_Experience");
    if (stored != m_StatValues.end() && stored->second != 0.0f) {
        return TruncateToInt32(double(stored->second));
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const float factor = defs != nullptr ? defs->CombatRatingToExpMultiplier : 1.0f;
    const float rating = float(CalculatePowerRating(0));
    const float level = float(m_Level);
    const float value = float(std::pow(double(level), 0.5)) * (rating * factor);
    return TruncateToInt32(double(level > value ? level : value));
}

// Goes straight to the calculation, so the names GetUnitStat answers itself, such as
// UnitStat_Damage, get no special handling here.
float CUnit::GetStatBreakdown(const char* statName, std::vector<SUnitStatEffect>& breakdown) const
{
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(this, nullptr);
    return UnitStatCalcHelpers::CalculateStatWithBreakdown(statName, &subject, &breakdown, nullptr);
}
