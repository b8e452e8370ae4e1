/*
 * Works out the value of one unit stat from what a CUnitStatCalcInfo subject reports. Two sums
 * grow side by side, an additive part and a percent part held as a fraction, while difficulty,
 * troops and prone state form a factor; the result is (percent + 1) * additive * factor unless the
 * subject has a location, which then combines the parts itself. CalculateStat does this for plain
 * reads and uses the subject's cache, while CalculateStatWithBreakdown walks the sources one at a
 * time to record labelled entries. Attribute shares ask the subject for further stats, so one
 * request can lead to others.
 */
#include "game/Objects/UnitStatCalculation.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Objects/UnitStatCalcInfo.h"
#include "game/Objects/UnitStatDisplayIcons.h"
#include "game/Objects/UnitStatEffect.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace UnitStatCalcHelpers
{
namespace
{
constexpr const char* UNIT_STAT_CALC_TEXT_TABLE = "UnitStats";

// A text of the string table, or our own when the tables lack it (tools and
// tests run without them).
std::string UnitStatCalcText(const char* key, const char* fallback)
{
    const char* text = FindGameText(UNIT_STAT_CALC_TEXT_TABLE, key);
    return text != nullptr ? text : fallback;
}

std::string UnitStatCalcFormat(const char* key, const char* fallback, std::initializer_list<SFormatArg> args)
{
    const char* text = FindGameText(UNIT_STAT_CALC_TEXT_TABLE, key);
    return FormatCheckedText("unit stat text", text != nullptr ? text : fallback, fallback, args);
}

// "StatEffect_StatBonus" with the display name of the attribute stat.
std::string UnitStatCalcBonusText(const char* statName)
{
    return UnitStatCalcFormat("StatEffect_StatBonus", "%s bonus", {SFormatArg::Text(GetUnitStatDisplayName(statName))});
}

bool IsUnitStatCalcName(const char* statName, const char* name)
{
    return platform::EqualsNoCase(statName, name);
}

bool IsPhysicalAttackStatName(const char* statName)
{
    return IsPhysicalUnitStat(statName) != 0 && IsAttackUnitStat(statName) != 0;
}

bool IsPhysicalDefenseStatName(const char* statName)
{
    return IsPhysicalUnitStat(statName) != 0 && IsDefenseUnitStat(statName) != 0;
}

// A rule constant of the global record; 0 without the record.
float UnitStatCalcConstant(float SOrvaneRuleValues::*member)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->*member : 0.0f;
}

// The owner player in the running world, borrowed; null without either.
CPlayer* FindUnitStatCalcOwner(CUnitStatCalcInfo& subject)
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayer(subject.GetOwnerIndex()) : nullptr;
}

void AppendUnitStatEffect(std::vector<SUnitStatEffect>* breakdown, float value, float percent, float multiplier,
                          std::string description, const char* icon)
{
    // Plain reads pass null and get no entry. The arguments are already built by then, so a caller
    // on a busy path must test the breakdown itself before it formats a text.
    if (breakdown == nullptr) {
        return;
    }
    SUnitStatEffect entry;
    entry.value = value;
    entry.percent = percent;
    entry.multiplier = multiplier;
    entry.description = std::move(description);
    entry.icon = icon != nullptr ? icon : "";
    breakdown->push_back(std::move(entry));
}

void LabelLastUnitStatEffects(std::vector<SUnitStatEffect>& breakdown, int32_t count, const std::string& description,
                              const char* icon)
{
    // Names the entries ApplyModifierValues has just appended without a description. The count
    // must be the number it returned, with nothing appended in between, or the labels land on
    // entries of another source; a count of 0 changes nothing.
    for (size_t i = breakdown.size() - size_t(count); i < breakdown.size(); ++i) {
        breakdown[i].description = description;
        breakdown[i].icon = icon != nullptr ? icon : "";
    }
}

// The value of a "SetUnitStat" instance of the subject for the stat; false
// when none fixes it. Its entry goes to the breakdown when given.
bool FindFixedUnitStatValue(const char* statName, CUnitStatCalcInfo& subject, float& value,
                            std::vector<SUnitStatEffect>* breakdown)
{
    std::vector<COrvaneGameModifierInstance*> instances;
    subject.GetModifierInstances(instances);
    bool found = false;
    for (COrvaneGameModifierInstance* instance : instances) {
        const COrvaneGameModifier* peeked = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (peeked == nullptr || !peeked->IsSetUnitStatFor(statName)) {
            continue;
        }
        SmartPtr<COrvaneGameModifier> modifier;
        modifier.Attach(instance->GetModifier());
        if (!modifier) {
            continue;
        }
        value = modifier->Value;
        AppendUnitStatEffect(breakdown, value, 0.0f, 1.0f, instance->GetSourceName(),
                             instance->GetSourceImage().c_str());
        // The first match decides and later ones are not looked at. The loop is left with break,
        // not return, because the instances still have to be released below.
        found = true;
        break;
    }
    ReleaseAndClearRefVector(instances, 1);
    return found;
}

// The percentage entry of a player ability: "Tooltip_PlayerAbilityStatBonus_New"
// with the ability type's name, and its icon; both empty when no ability type
// has the name.
void AppendPlayerAbilityEffect(std::vector<SUnitStatEffect>* breakdown, const char* abilityName, float percent)
{
    // The entry's value stays 0 for now; CalculateStatWithBreakdown fills it in from the percent
    // once the additive sum is complete.
    SmartPtr<CPlayerAbilityType> ability;
    ability.Attach(FindPlayerAbilityTypeByName(abilityName));
    if (!ability) {
        AppendUnitStatEffect(breakdown, 0.0f, percent, 1.0f, std::string(), nullptr);
        return;
    }
    AppendUnitStatEffect(breakdown, 0.0f, percent, 1.0f,
                         UnitStatCalcFormat("Tooltip_PlayerAbilityStatBonus_New", "%s",
                                            {SFormatArg::Text(ability->GetDisplayName().c_str())}),
                         ability->GetIcon().c_str());
}

// The owner's ability "A_<stat>" as a fraction; 0 when not above 0.
float GetOwnerStatAbility(CPlayer* owner, const char* statName)
{
    if (owner == nullptr) {
        return 0.0f;
    }
    // Asked for every stat read: the name is put together without the heap
    // unless it is unusually long.
    char ability[128];
    // snprintf returns the full length even when it cuts the text, so a result of 128 or more
    // means the name did not fit. Stat names of up to 125 characters use the buffer, which leaves
    // room for the prefix and the closing zero; longer ones, or a formatting error, take the
    // string.
    const int length = std::snprintf(ability, sizeof(ability), "A_%s", statName);
    const float value = length >= 0 && size_t(length) < sizeof(ability)
                            ? owner->GetAbilityValue(ability)
                            : owner->GetAbilityValue((std::string("A_") + statName).c_str());
    // An ability of 15 gives 0.15, which the caller adds to the percent sum. A negative ability
    // gives 0, so this share does not lower that sum.
    return value > 0.0f ? value / 100.0f : 0.0f;
}

// The factor of the troops: the living troops for an attack stat, the
// grouping's troop count for hit points, when the grouping fields more than
// one troop.
float GetUnitStatTroopFactor(const char* statName, CUnitStatCalcInfo& subject, std::vector<SUnitStatEffect>* breakdown)
{
    SmartPtr<CUnitGroupingType> grouping;
    grouping.Attach(subject.GetGroupingType());
    // No grouping counts as a single troop. With a grouping of four troops of which three live, an
    // attack stat gets factor 3, while hit points get 4 whatever number still lives.
    const int32_t groupTroops = grouping ? grouping->GetTroopCount() : 1;
    if (groupTroops <= 1) {
        return 1.0f;
    }
    float factor = 1.0f;
    if (IsAttackUnitStat(statName) != 0) {
        factor = float(subject.GetTroopCount());
    } else if (std::string_view(statName) == "UnitStat_HitPoints") {
        factor = float(groupTroops);
    }
    if (factor >= 2.0f) {
        AppendUnitStatEffect(breakdown, 0.0f, 0.0f, factor, grouping->GetDisplayName(),
                             grouping->GetIconFile().c_str());
    }
    return factor;
}

// A computer owner's hit points scaled by its difficulty level: the
// sovereign by "AISovereignHPRatio", every other unit by "AIHPRatio".
float GetUnitStatDifficultyFactor(const char* statName, CUnitStatCalcInfo& subject, const CPlayer* owner,
                                  std::vector<SUnitStatEffect>* breakdown)
{
    // A missing owner or difficulty level gives the neutral factor 1, so callers can multiply
    // without a test. A ratio of 1.5 turns 40 hit points into 60 and gets an entry; a ratio of
    // exactly 1 gets none.
    if (owner == nullptr || !owner->IsAI() || !IsUnitStatCalcName(statName, "UnitStat_HitPoints")) {
        return 1.0f;
    }
    SmartPtr<CAIDifficultyLevel> level;
    level.Attach(owner->GetDifficultyLevel());
    if (!level) {
        return 1.0f;
    }
    const float ratio = subject.IsSovereign() ? level->GetSovereignHPRatio() : level->GetHPRatio();
    if (ratio != 1.0f) {
        AppendUnitStatEffect(breakdown, 0.0f, 0.0f, ratio,
                             UnitStatCalcFormat("StatEffect_AIDifficultyRatio", "%s difficulty",
                                                {SFormatArg::Text(level->GetDisplayName().c_str())}),
                             nullptr);
    }
    return ratio;
}

// A prone subject has no dodge and half its physical defences.
float GetUnitStatProneFactor(const char* statName, CUnitStatCalcInfo& subject, std::vector<SUnitStatEffect>* breakdown)
{
    if (!subject.IsProne()) {
        return 1.0f;
    }
    // A factor of 0 wipes out the dodge gathered so far, attribute share included; a physical
    // defence of 12 becomes 6. Other stats leave early so that no entry names a state that did not
    // affect them.
    float factor = 1.0f;
    if (IsUnitStatCalcName(statName, "UnitStat_Dodge")) {
        factor = 0.0f;
    } else if (IsPhysicalDefenseStatName(statName)) {
        factor = 0.5f;
    } else {
        return 1.0f;
    }
    AppendUnitStatEffect(breakdown, 0.0f, 0.0f, factor, UnitStatCalcText("StatEffect_Prone", "Prone"), nullptr);
    return factor;
}

// Physical attacks and defences never below 0; hit points whole, rounded up.
float ClampUnitStatValue(const char* statName, float value)
{
    if ((IsPhysicalAttackStatName(statName) || IsPhysicalDefenseStatName(statName)) && value < 0.0f) {
        value = 0.0f;
    }
    if (IsUnitStatCalcName(statName, "UnitStat_HitPoints")) {
        // Hit points of 20.1 become 21, so a fraction does not cost a point.
        value = float(TruncateToInt32(std::ceil(double(value))));
    }
    return value;
}
} // namespace

// Folds a list of modifiers into the two running sums. The result counts appended breakdown
// entries, not modifiers: one modifier with both a value and a multiplier gives two, and without a
// breakdown the result is 0. Callers hand that number to LabelLastUnitStatEffects, since the
// entries are appended without a description.
int32_t ApplyModifierValues(float& additive, float& percent, const std::vector<COrvaneGameModifier*>& modifiers,
                            const char* statName, CUnitStatCalcInfo& subject, bool includeConditional,
                            std::vector<SUnitStatEffect>* breakdown)
{
    int32_t appended = 0;
    const bool isHitPoints = IsUnitStatCalcName(statName, "UnitStat_HitPoints");
    for (const COrvaneGameModifier* modifier : modifiers) {
        // Conditional modifiers are counted only from the subject's modifier instances, for which
        // the callers here pass true; item, ability, leader and unit type lists pass false.
        if (modifier == nullptr || (!includeConditional && modifier->IsConditionalUnitModifier())) {
            continue;
        }
        // The modifier counts while the hit points are at or below the
        // threshold; hit points themselves never wait for it.
        const float threshold = modifier->WhenUnderPercentHitPoints;
        // A threshold of 0 or less, or of 100 and more, means no condition. With 50, a unit at 30
        // of 60 hit points gets the modifier, since 50 is not below 50, and one at 31 of 60 does
        // not. Zero current or maximum hit points skip the modifier, which also keeps the division
        // from a zero divisor.
        if (!isHitPoints && threshold > 0.0f && threshold < 100.0f) {
            const int32_t current = subject.GetCurrentHitPoints();
            const int32_t maximum = subject.GetMaxHitPoints();
            if (current == 0 || maximum == 0 || threshold < float(current) / float(maximum) * 100.0f) {
                continue;
            }
        }
        const int32_t armySize = subject.GetArmySize();
        // Both limits are inclusive in spite of their names, and 0 switches a limit off. An under
        // limit of 3 accepts armies of 1 to 3 units, an over limit of 3 accepts 3 and more, and
        // with both set the size must satisfy both.
        if ((modifier->WhenUnderArmySize != 0 && armySize > modifier->WhenUnderArmySize) ||
            (modifier->WhenOverArmySize != 0 && armySize < modifier->WhenOverArmySize)) {
            continue;
        }
        const float times = modifier->PerLevel != 0 ? float(subject.GetLevel()) : 1.0f;
        const float perLevelValue = modifier->PerLevel != 0 ? modifier->Value : 0.0f;
        // A per level value of 2 at level 5 adds 10. The entry's perLevelValue keeps the
        // unmultiplied 2, and is 0 for a modifier that does not grow with the level.
        const float value = modifier->Value * times;
        additive += value;
        if (breakdown != nullptr && value != 0.0f) {
            AppendUnitStatEffect(breakdown, value, 0.0f, 1.0f, std::string(), nullptr);
            breakdown->back().perLevelValue = perLevelValue;
            ++appended;
        }
        // The multiplier becomes a share to be added, so several multipliers sum up rather than
        // compound: 1.2 and 1.3 give a total of 1.5, not 1.56. Per level, 1.1 at level 5 gives a
        // share of 0.5.
        const float part = (modifier->Multiplier - 1.0f) * times;
        percent += part;
        if (breakdown != nullptr && part != 0.0f) {
            AppendUnitStatEffect(breakdown, 0.0f, part, 1.0f, std::string(), nullptr);
            breakdown->back().perLevelValue = perLevelValue;
            ++appended;
        }
    }
    return appended;
}

void ApplyEncumbrance(const char* statName, CUnitStatCalcInfo& subject, float& percentOut, float& additiveOut,
                      std::vector<SUnitStatEffect>* breakdown)
{
    percentOut = 0.0f;
    additiveOut = 0.0f;
    const COrvaneDefs* defs = GetGlobalDefs();
    // This test comes before the load is asked for, because a live unit may have to compute two
    // more stats to answer that. Stats without an encumbrance effect avoid the cost.
    if (defs == nullptr || defs->HasEncumbranceEffectFor(statName) == 0) {
        return;
    }
    const int32_t load = subject.GetLoadPercent();
    defs->GetEncumbranceValues(load, statName, percentOut, additiveOut);
    if (percentOut != 0.0f || additiveOut != 0.0f) {
        AppendUnitStatEffect(breakdown, additiveOut, percentOut, 1.0f,
                             UnitStatCalcFormat("StatEffect_Encumbrance", "Encumbrance (%d%% load)",
                                                {SFormatArg::Int(load)}),
                             GetUnitStatIcon("UnitStat_CurrentWeight"));
    }
}

// Finds what the level and the attributes give to a stat, as a chain of cases in which the first
// match returns. True means the outputs are to be added, false that the subject gets no such
// share. The percent output stays 0 in all cases, as the shares go into the additive part.
bool ApplyLevelAndAttributeBonus(const char* statName, CUnitStatCalcInfo& subject, bool hasValue,
                                 float& percentOut, float& additiveOut, std::vector<SUnitStatEffect>* breakdown)
{
    percentOut = 0.0f;
    additiveOut = 0.0f;
    const int32_t level = subject.GetLevel();
    // The texts go to the breakdown only: a plain read makes none.
    const std::string levelText =
        breakdown != nullptr ? UnitStatCalcFormat("StatEffect_LevelBonus", "Level %d", {SFormatArg::Int(level)})
                             : std::string();
    const char* levelIcon = breakdown != nullptr ? GetUnitStatIcon("UnitStat_Level") : "";

    if (IsUnitStatCalcName(statName, "UnitStat_Accuracy")) {
        additiveOut = float(level) * UnitStatCalcConstant(&SOrvaneRuleValues::AccuracyPerLevel) +
                      UnitStatCalcConstant(&SOrvaneRuleValues::AccuracyBase);
        if (breakdown != nullptr) {
            AppendUnitStatEffect(breakdown, additiveOut, 0.0f, 1.0f, levelText, levelIcon);
        }
        return true;
    }
    if (IsPhysicalAttackStatName(statName)) {
        // A unit without an attack of this kind gets none from strength. The physical attack stats
        // are asked for one by one, and without this test a strong unit would gain each of them.
        if (!hasValue) {
            return false;
        }
        // Strength counts from 10 upwards, and less than 10 takes away. Strength 14 with a
        // constant of 0.5 gives 2, and a strength modifier of 50 percent raises that to 3. The
        // modifier is cut to a whole number first, so 12.9 counts as 12.
        const float strength = (subject.GetStatValue("UnitStat_Strength") - 10.0f) *
                               UnitStatCalcConstant(&SOrvaneRuleValues::StrengthMultOnAttack);
        const int32_t strengthMod = TruncateToInt32(double(subject.GetStatValue("UnitStat_StrengthMod")));
        additiveOut = strength * (float(strengthMod) / 100.0f + 1.0f);
        if (breakdown != nullptr) {
            AppendUnitStatEffect(breakdown, additiveOut, 0.0f, 1.0f,
                                 strengthMod != 0 ? UnitStatCalcFormat("StatEffect_StrengthAttackBonus",
                                                                       "Strength bonus (%d%%)",
                                                                       {SFormatArg::Int(strengthMod)})
                                                  : UnitStatCalcBonusText("UnitStat_Strength"),
                                 GetUnitStatIcon("UnitStat_Strength"));
        }
        const float boost = subject.GetStatValue("UnitStat_Attack_Boost");
        additiveOut += boost;
        if (breakdown != nullptr) {
            AppendUnitStatEffect(breakdown, boost, 0.0f, 1.0f, GetUnitStatDisplayName("UnitStat_Attack_Boost"),
                                 GetUnitStatIcon("UnitStat_Attack_Boost"));
        }
        return true;
    }
    if (IsUnitStatCalcName(statName, "UnitStat_ExpBonus")) {
        additiveOut = subject.GetStatValue("UnitStat_Intelligence") *
                      UnitStatCalcConstant(&SOrvaneRuleValues::IntelligenceMultOnExperience);
        if (breakdown != nullptr) {
            AppendUnitStatEffect(breakdown, additiveOut, 0.0f, 1.0f, UnitStatCalcBonusText("UnitStat_Intelligence"),
                                 GetUnitStatIcon("UnitStat_Intelligence"));
        }
        return true;
    }
    if (IsUnitStatCalcName(statName, "UnitStat_ChanceToCrit")) {
        // Ordinary units have no part in this rule. CalcAttributeStatBonus makes the same test, so
        // the two must change together.
        if (!subject.IsSovereign() && !subject.IsChampion()) {
            return false;
        }
        additiveOut = subject.GetStatValue("UnitStat_Dexterity") *
                      UnitStatCalcConstant(&SOrvaneRuleValues::DexterityMultOnCritChance);
        if (additiveOut != 0.0f && breakdown != nullptr) {
            AppendUnitStatEffect(breakdown, additiveOut, 0.0f, 1.0f, UnitStatCalcBonusText("UnitStat_Dexterity"),
                                 GetUnitStatIcon("UnitStat_Dexterity"));
        }
        return true;
    }
    if (IsPhysicalDefenseStatName(statName)) {
        return false;
    }
    if (IsUnitStatCalcName(statName, "UnitStat_Dodge")) {
        additiveOut = subject.GetStatValue("UnitStat_Dexterity") *
                      UnitStatCalcConstant(&SOrvaneRuleValues::DexterityMultOnDodge);
        if (additiveOut != 0.0f && breakdown != nullptr) {
            AppendUnitStatEffect(breakdown, additiveOut, 0.0f, 1.0f, UnitStatCalcBonusText("UnitStat_Dexterity"),
                                 GetUnitStatIcon("UnitStat_Dexterity"));
        }
        return true;
    }
    if (IsUnitStatCalcName(statName, "UnitStat_HealthRegen")) {
        // The whole level share doubles in a city: level 6 gives 6 in the field and 12 when
        // stationed.
        const int32_t rate = subject.IsInCity() ? 2 : 1;
        additiveOut = float(level * rate);
        if (breakdown != nullptr) {
            std::string text = levelText;
            if (rate != 1) {
                char rateText[32];
                std::snprintf(rateText, sizeof(rateText), "%.1f", double(rate));
                text = UnitStatCalcFormat("StatEffect_HealthRegenStationed", "%s, stationed x%s",
                                          {SFormatArg::Text(levelText.c_str()), SFormatArg::Text(rateText)});
            }
            AppendUnitStatEffect(breakdown, additiveOut, 0.0f, 1.0f, text, levelIcon);
        }
        return true;
    }
    if (IsUnitStatCalcName(statName, "UnitStat_HitPoints")) {
        // Two points per level plus the global bonus: level 5 with a bonus of 10 adds 20. The
        // entry below carries the level share alone.
        additiveOut = float(level * 2) + UnitStatCalcConstant(&SOrvaneRuleValues::GlobalHitPointsBonus);
        if (breakdown != nullptr) {
            AppendUnitStatEffect(breakdown, float(level * 2), 0.0f, 1.0f, UnitStatCalcBonusText("UnitStat_Level"),
                                 levelIcon);
        }
        return true;
    }
    const bool magicPower = IsUnitStatCalcName(statName, "UnitStat_MagicPower");
    if (magicPower || IsUnitStatCalcName(statName, "UnitStat_MagicResist")) {
        const float intelligence =
            subject.GetStatValue("UnitStat_Intelligence") *
            UnitStatCalcConstant(magicPower ? &SOrvaneRuleValues::IntelligenceMultOnMagicPower
                                            : &SOrvaneRuleValues::IntelligenceMultOnMagicResist);
        // Level counts one to one, and intelligence is weighted by a separate constant for power
        // and for resistance. Level 3 and intelligence 12 at 0.5 add 9. In a breakdown the level
        // entry is written in any case, the intelligence entry only when it is not 0.
        additiveOut = float(level) + intelligence;
        if (breakdown != nullptr) {
            if (intelligence != 0.0f) {
                AppendUnitStatEffect(breakdown, intelligence, 0.0f, 1.0f,
                                     UnitStatCalcBonusText("UnitStat_Intelligence"),
                                     GetUnitStatIcon("UnitStat_Intelligence"));
            }
            AppendUnitStatEffect(breakdown, float(level), 0.0f, 1.0f, UnitStatCalcBonusText("UnitStat_Level"),
                                 levelIcon);
        }
        return true;
    }
    if (IsUnitStatCalcName(statName, "UnitStat_StationedCityGrowthBoost")) {
        additiveOut = subject.GetStatValue("UnitStat_Charisma") *
                      UnitStatCalcConstant(&SOrvaneRuleValues::CharismaMultOnGrowth);
        if (breakdown != nullptr) {
            AppendUnitStatEffect(breakdown, additiveOut, 0.0f, 1.0f, UnitStatCalcBonusText("UnitStat_Charisma"),
                                 GetUnitStatIcon("UnitStat_Charisma"));
        }
        return true;
    }
    if (IsUnitStatCalcName(statName, "UnitStat_WeightCapacity")) {
        additiveOut = subject.GetStatValue("UnitStat_Strength") *
                      UnitStatCalcConstant(&SOrvaneRuleValues::StrengthMultOnWeight);
        if (breakdown != nullptr) {
            AppendUnitStatEffect(breakdown, additiveOut, 0.0f, 1.0f, UnitStatCalcBonusText("UnitStat_Strength"),
                                 GetUnitStatIcon("UnitStat_Strength"));
        }
        return true;
    }
    return false;
}

// Gives the attribute share alone, without level, base value or modifiers. Physical attacks, whose
// strength share starts at 10 and has a modifier of its own, are not in the table and give 0 like
// other stats outside it.
float CalcAttributeStatBonus(const char* statName, CUnitStatCalcInfo& subject)
{
    struct SAttributeShare
    {
        const char* stat;
        const char* attribute;
        float SOrvaneRuleValues::*constant;
    };
    // The same pairs and constants stand in ApplyLevelAndAttributeBonus. A changed pair has to be
    // changed in both, or the share reported here drifts from the one in the stat.
    static const SAttributeShare SHARES[] = {
        {"UnitStat_WeightCapacity", "UnitStat_Strength", &SOrvaneRuleValues::StrengthMultOnWeight},
        {"UnitStat_ExpBonus", "UnitStat_Intelligence", &SOrvaneRuleValues::IntelligenceMultOnExperience},
        {"UnitStat_MagicPower", "UnitStat_Intelligence", &SOrvaneRuleValues::IntelligenceMultOnMagicPower},
        {"UnitStat_MagicResist", "UnitStat_Intelligence", &SOrvaneRuleValues::IntelligenceMultOnMagicResist},
        {"UnitStat_ChanceToCrit", "UnitStat_Dexterity", &SOrvaneRuleValues::DexterityMultOnCritChance},
        {"UnitStat_Dodge", "UnitStat_Dexterity", &SOrvaneRuleValues::DexterityMultOnDodge},
        {"UnitStat_StationedCityGrowthBoost", "UnitStat_Charisma", &SOrvaneRuleValues::CharismaMultOnGrowth},
    };
    for (const SAttributeShare& share : SHARES) {
        if (!IsUnitStatCalcName(statName, share.stat)) {
            continue;
        }
        // The same rule as ApplyLevelAndAttributeBonus: others have no crit share.
        if (IsUnitStatCalcName(statName, "UnitStat_ChanceToCrit") && !subject.IsSovereign() && !subject.IsChampion()) {
            return 0.0f;
        }
        return subject.GetStatValue(share.attribute) * UnitStatCalcConstant(share.constant);
    }
    return 0.0f;
}

namespace
{
// Counts the stats CalculateStat works out: cache hits, the level and unknown stats return before
// the increment, while fixed values are counted. Relaxed order keeps the count exact but orders no
// other memory, so a reader must not draw conclusions about other data from it.
std::atomic<uint64_t> g_UnitStatCalculationCount{0};
} // namespace

uint64_t GetStatCalculationCount()
{
    return g_UnitStatCalculationCount.load(std::memory_order_relaxed);
}

int32_t GetUnitStatFixedValue(CUnitStatCalcInfo* subject, const char* statName, float& out)
{
    if (subject == nullptr || statName == nullptr) {
        return 0;
    }
    return FindFixedUnitStatValue(statName, *subject, out, nullptr) ? 1 : 0;
}

float CalculateStat(const char* statName, CUnitStatCalcInfo* subject)
{
    if (subject == nullptr || !UnitStatTypeExists(statName)) {
        return 0.0f;
    }
    if (std::string_view(statName) == "UnitStat_Level") {
        return float(subject->GetLevel());
    }
    float value = 0.0f;
    if (subject->FindCachedValue(statName, value)) {
        return value;
    }
    g_UnitStatCalculationCount.fetch_add(1, std::memory_order_relaxed);
    if (GetUnitStatFixedValue(subject, statName, value) != 0) {
        // A fixed value goes out as it is, with no modifiers, factors, rounding or lower limit,
        // and is not put in the cache here.
        return value;
    }
    float additive = subject->GetBaseValue(statName);
    float percent = 0.0f;
    std::vector<COrvaneGameModifier*> modifiers;
    // These sources can share one list because a plain read needs no label per source. The
    // instances follow in a second pass, as only they may bring conditional modifiers; the list is
    // released and emptied in between, or the first modifiers would count twice.
    subject->GetItemModifiersForStat(statName, modifiers);
    subject->GetAccessoryModifiersForStat(statName, modifiers);
    subject->GetAbilityModifiersForStat(statName, modifiers);
    subject->GetArmyLeaderModifiersForStat(statName, modifiers);
    subject->GetUnitTypeModifiersForStat(statName, modifiers);
    ApplyModifierValues(additive, percent, modifiers, statName, *subject, false, nullptr);
    ReleaseAndClearRefVector(modifiers, 1);
    subject->GetInstanceModifiersForStat(statName, modifiers);
    ApplyModifierValues(additive, percent, modifiers, statName, *subject, true, nullptr);
    ReleaseAndClearRefVector(modifiers, 1);

    CPlayer* owner = FindUnitStatCalcOwner(*subject);
    percent += GetOwnerStatAbility(owner, statName);
    float percentPart = 0.0f;
    float additivePart = 0.0f;
    ApplyEncumbrance(statName, *subject, percentPart, additivePart, nullptr);
    additive += additivePart;
    percent += percentPart;
    // Asked for after modifiers, ability and encumbrance, since the sum up to here decides whether
    // a physical attack counts as present. An additive sum of 0, or a percent sum of -1, gives no
    // strength share. Both parts are reset inside the call, so leftovers from the encumbrance are
    // not added again.
    if (ApplyLevelAndAttributeBonus(statName, *subject, (percent + 1.0f) * additive != 0.0f, percentPart,
                                    additivePart, nullptr)) {
        additive += additivePart;
        percent += percentPart;
    }
    if (owner != nullptr && IsPhysicalAttackStatName(statName) && subject->IsSummoned()) {
        percent += owner->GetAbilityValue("A_SummonAttackBoost") / 100.0f;
    }
    // Factors multiply each other and the finished sum, unlike percentages, which add up. Each
    // function returns 1 when it does not apply.
    float factor = GetUnitStatDifficultyFactor(statName, *subject, owner, nullptr);
    factor *= GetUnitStatTroopFactor(statName, *subject, nullptr);
    factor *= GetUnitStatProneFactor(statName, *subject, nullptr);
    value = subject->HasLocation() ? subject->CombineStat(statName, additive, percent, factor, nullptr, nullptr)
                                   : (percent + 1.0f) * additive * factor;
    value = ClampUnitStatValue(statName, value);
    // Combat speed and weight capacity have a floor of 5 here, applied after the location and the
    // factors: a speed of 3.2 is returned and cached as 5.
    if (!IsPhysicalAttackStatName(statName) && !IsPhysicalDefenseStatName(statName) &&
        (IsUnitStatCalcName(statName, "UnitStat_CombatSpeed") ||
         IsUnitStatCalcName(statName, "UnitStat_WeightCapacity")) &&
        value < 5.0f) {
        value = 5.0f;
    }
    subject->StoreCachedValue(statName, value);
    return value;
}

// Gathers the sums source by source, because each entry needs the name and icon of what caused it.
// The stat itself is not looked up in the subject's cache, as a cached number could not supply the
// entries. A new source of modifiers has to be added both here and in CalculateStat.
float CalculateStatWithBreakdown(const char* statName, CUnitStatCalcInfo* subject,
                                 std::vector<SUnitStatEffect>* breakdown, int32_t* noValueFlag)
{
    if (subject == nullptr || breakdown == nullptr || !UnitStatTypeExists(statName)) {
        return 0.0f;
    }
    if (std::string_view(statName) == "UnitStat_Level") {
        return float(subject->GetLevel());
    }
    float value = 0.0f;
    if (FindFixedUnitStatValue(statName, *subject, value, breakdown)) {
        return value;
    }
    // Entries the caller had before stay untouched by the percent pass at the end. An index still
    // holds after the list has grown, where a pointer or iterator might not.
    const size_t first = breakdown->size();
    const bool physDefense = IsPhysicalDefenseStatName(statName);
    float additive = 0.0f;
    float percent = 0.0f;

    const float base = subject->GetBaseValue(statName);
    if (base != 0.0f || physDefense) {
        AppendUnitStatEffect(breakdown, base, 0.0f, 1.0f, UnitStatCalcText("StatEffect_BaseStat", "Base"), nullptr);
        additive = base;
    }

    std::vector<COrvaneGameModifier*> modifiers;
    std::vector<CGameItemType*> items;
    subject->GetEquippedItemTypes(items);
    subject->GetAccessoryItemTypes(items);
    for (CGameItemType* item : items) {
        if (item == nullptr) {
            continue;
        }
        item->GetStatModifiers(statName, modifiers);
        // One item at a time, so that the returned count covers this item's entries only. The
        // modifiers are released and the list emptied before the next item, while the item itself
        // is still needed for the label and is held until the loop is over.
        const int32_t count = ApplyModifierValues(additive, percent, modifiers, statName, *subject, false, breakdown);
        ReleaseAndClearRefVector(modifiers, 1);
        LabelLastUnitStatEffects(*breakdown, count, item->GetDisplayName(), item->GetIconFile(nullptr));
    }
    ReleaseAndClearRefVector(items, 1);

    std::vector<CAbilityBonusOption*> options;
    subject->GetAbilityOptions(options);
    for (CAbilityBonusOption* option : options) {
        if (option == nullptr) {
            continue;
        }
        option->GetUnitStatModifiers(statName, modifiers);
        const int32_t count = ApplyModifierValues(additive, percent, modifiers, statName, *subject, false, breakdown);
        ReleaseAndClearRefVector(modifiers, 1);
        LabelLastUnitStatEffects(*breakdown, count, option->GetDisplayName(), option->GetIcon().c_str());
    }
    ReleaseAndClearRefVector(options, 1);

    std::vector<COrvaneGameModifierInstance*> instances;
    subject->GetModifierInstances(instances);
    for (COrvaneGameModifierInstance* instance : instances) {
        if (instance == nullptr || !instance->IsUnitStatModifierFor(statName)) {
            continue;
        }
        COrvaneGameModifier* modifier = instance->GetModifier();
        if (modifier == nullptr) {
            continue;
        }
        // The list takes over the reference from GetModifier, and the release below gives it back.
        modifiers.push_back(modifier);
        const int32_t count = ApplyModifierValues(additive, percent, modifiers, statName, *subject, true, breakdown);
        ReleaseAndClearRefVector(modifiers, 1);
        LabelLastUnitStatEffects(*breakdown, count, instance->GetSourceName(), instance->GetSourceImage().c_str());
    }
    ReleaseAndClearRefVector(instances, 1);

    if (subject->IsArmy() || subject->IsInArmy()) {
        subject->GetArmyLeaderModifiersForStat(statName, modifiers);
        const int32_t count = ApplyModifierValues(additive, percent, modifiers, statName, *subject, false, breakdown);
        ReleaseAndClearRefVector(modifiers, 1);
        LabelLastUnitStatEffects(*breakdown, count, UnitStatCalcText("StatEffect_ArmyLeader", "Army leader"), nullptr);
    }

    SmartPtr<CUnitType> unitType;
    unitType.Attach(subject->GetUnitType());
    if (unitType) {
        subject->GetUnitTypeModifiersForStat(statName, modifiers);
        const int32_t count = ApplyModifierValues(additive, percent, modifiers, statName, *subject, false, breakdown);
        ReleaseAndClearRefVector(modifiers, 1);
        LabelLastUnitStatEffects(*breakdown, count,
                                 UnitStatCalcFormat("StatEffect_UnitType", "%s",
                                                    {SFormatArg::Text(unitType->GetDisplayName().c_str())}),
                                 nullptr);
    }

    CPlayer* owner = FindUnitStatCalcOwner(*subject);
    const float ability = GetOwnerStatAbility(owner, statName);
    if (ability > 0.0f) {
        percent += ability;
        AppendPlayerAbilityEffect(breakdown, (std::string("A_") + statName).c_str(), ability);
    }

    float percentPart = 0.0f;
    float additivePart = 0.0f;
    ApplyEncumbrance(statName, *subject, percentPart, additivePart, breakdown);
    additive += additivePart;
    percent += percentPart;
    if (ApplyLevelAndAttributeBonus(statName, *subject, (percent + 1.0f) * additive != 0.0f, percentPart,
                                    additivePart, breakdown)) {
        additive += additivePart;
        percent += percentPart;
    }

    const bool physAttack = IsPhysicalAttackStatName(statName);
    if (owner != nullptr && physAttack && subject->IsSummoned()) {
        const float boost = owner->GetAbilityValue("A_SummonAttackBoost");
        if (boost != 0.0f) {
            percent += boost / 100.0f;
            AppendPlayerAbilityEffect(breakdown, "A_SummonAttackBoost", boost / 100.0f);
        }
    }

    float factor = GetUnitStatDifficultyFactor(statName, *subject, owner, breakdown);
    factor *= GetUnitStatTroopFactor(statName, *subject, breakdown);
    factor *= GetUnitStatProneFactor(statName, *subject, breakdown);

    // The flag is only cleared here, not set, so the caller has to give it a starting value.
    // Percentages alone do not clear it, nor does an additive sum that cancels out to 0.
    // CombineStat gets the same pointer afterwards.
    if (noValueFlag != nullptr && additive != 0.0f) {
        *noValueFlag = 0;
    }
    value = (percent + 1.0f) * additive * factor;
    if (subject->HasLocation()) {
        value = subject->CombineStat(statName, additive, percent, factor, breakdown, noValueFlag);
    }
    // Percentages show what they add to the sum before the place counts.
    for (size_t i = first; i < breakdown->size(); ++i) {
        // This waits until the additive sum is complete: with a sum of 30, an entry of 0.2 shows
        // 6. Entries without a percent, such as flat values and factors, keep what they have. The
        // pass runs to the current end of the list, so entries added by CombineStat are covered
        // too.
        SUnitStatEffect& entry = (*breakdown)[i];
        if (entry.percent != 0.0f) {
            entry.value = entry.percent * additive;
        }
    }
    return ClampUnitStatValue(statName, value);
}

// Sums several stats into one number. The three combined names stand for a group of stats from the
// registry, so attacks of 8 and 5 give a combined 13; other names go through as a group of one, so
// ordinary stats can be asked for here as well.
float CalculateCombinedStat(const char* statName, CUnitStatCalcInfo* subject, std::string* outIcon)
{
    if (statName == nullptr || subject == nullptr || IsUnitStatCalcName(statName, "UnitStat_Damage")) {
        return 0.0f;
    }
    const bool combinedAttack = IsUnitStatCalcName(statName, "UnitStat_CombinedAttack");
    const bool defenseDisplay = IsUnitStatCalcName(statName, "UnitStat_DefenseDisplay");
    std::vector<std::string> names;
    UnitStatTypeList group;
    if (combinedAttack) {
        GetAttackStatTypes(group);
    } else if (IsUnitStatCalcName(statName, "UnitStat_CombinedPhysicalAttack")) {
        GetPhysicalAttackStatTypes(group);
    } else if (IsUnitStatCalcName(statName, "UnitStat_CombinedPhysicalDefense")) {
        GetPhysicalDefenseStatTypes(group);
    } else {
        // The display defence is read from one real stat, while its own name still picks the icon
        // further down.
        names.emplace_back(defenseDisplay ? "UnitStat_Defense_Pierce" : statName);
    }
    for (const SmartPtr<CUnitStatType>& statType : group) {
        names.emplace_back(statType->GetInternalName());
    }
    float total = 0.0f;
    for (const std::string& name : names) {
        // Unless its value is fixed, a physical attack or defence driven below 0 has already been
        // raised to 0 by CalculateStat, so it does not reduce the other parts.
        total += CalculateStat(name.c_str(), subject);
    }
    if (outIcon != nullptr) {
        if (combinedAttack) {
            *outIcon = GetPrimaryAttackIcon(*subject, nullptr);
        } else if (defenseDisplay) {
            *outIcon = GetDefenseDisplayIcon(*subject);
        } else {
            *outIcon = GetUnitStatIcon(statName);
        }
    }
    return total;
}
} // namespace UnitStatCalcHelpers
