// Where a city's per-turn amount of a resource comes from: the same
// sources and combination as the city's own resource values, taken one by
// one so that each can be shown on its own line.
#include "game/City/CityResourceBreakdown.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityWorldAccess.h"
#include "game/Defs/City/CityResourceEffectDef.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
// The text table in which this code looks up the wording of its lines. The keys passed to
// AddKeyLine are keys of this table.
constexpr const char* BREAKDOWN_TABLE = "LoreBookWnd";
// The three effect types that AddEffectLines handles; they are compared with GetEffectType(), so
// the numbers have to agree with the effect definitions.
constexpr int32_t BREAKDOWN_EFFECT_HARVEST = 0;
constexpr int32_t BREAKDOWN_EFFECT_PENALTY = 1;
constexpr int32_t BREAKDOWN_EFFECT_TAKE_AWAY = 2;

// The accumulators of one breakdown.
struct SBreakdownSums
{
    // Gains and losses are kept apart because they are scaled differently: boost, effect act on
    // the positive sum alone, usage on the negative one. Merging them early would change the
    // total.
    float positive = 0.0f;   // B+
    float negative = 0.0f;   // B-
    // Boost and usage are sums of shares with 0 as neutral, so two boosts of 0.25 give 0.5 and are
    // not compounded.
    float boost = 0.0f;      // M
    float usage = 0.0f;      // U
    // Effect and gate are factors and start at 1. Effect collects products; a gate of 0 makes the
    // whole total 0.
    float effect = 1.0f;     // F
    float gate = 1.0f;       // G
};

// The table text with each conversion ("%s", "%ld", "%.1f" ...) replaced by
// the next argument in turn; "%%" is a percent sign. The texts come from
// data, so they are never handed to printf.
std::string FillTableText(const char* text, std::initializer_list<std::string> args)
{
    // Each conversion takes the next argument as ready-made text, whatever its letter or precision
    // says. "%.1f x %s" with "2.0" and "Iron" gives "2.0 x Iron".
    std::string out;
    auto next = args.begin();
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '%') {
            out += *c;
            continue;
        }
        if (c[1] == '%') {
            out += '%';
            ++c;
            continue;
        }
        const char* end = c + 1;
        // The end is tested first because strchr also finds the terminating zero of its set. A
        // space counts as part of a conversion, so a plain percent sign in a text must be written
        // "%%".
        while (*end != '\0' && std::strchr("0123456789.+-#lhz ", *end) != nullptr) {
            ++end;
        }
        // A conversion cut off by the end of the text is dropped along with its percent sign.
        if (*end == '\0') {
            break;
        }
        // With more conversions than arguments the surplus ones vanish; surplus arguments are
        // ignored.
        if (next != args.end()) {
            out += *next++;
        }
        c = end;
    }
    return out;
}

std::string NumberText(float value, int decimals)
{
    std::string text;
    FormatNumber(text, value, decimals, false);
    return text;
}

void AddLine(std::vector<SCityResourceLine>* lines, const char* key, std::string label, const std::string& icon,
             float SCityResourceLine::*field, float number)
{
    // Null lines means that just the total is wanted. The helpers below still update the sums in
    // that case, so the total does not depend on whether lines are collected.
    if (lines == nullptr) {
        return;
    }
    SCityResourceLine line;
    line.key = key != nullptr ? key : "";
    line.label = std::move(label);
    line.icon = icon;
    // One field of the line gets the number and the others keep their defaults. A null field makes
    // a line of text without an amount, as for "GrowthFoodCap".
    if (field != nullptr) {
        line.*field = number;
    }
    lines->push_back(std::move(line));
}

void AddKeyLine(std::vector<SCityResourceLine>* lines, const char* key, const std::string& icon,
                float SCityResourceLine::*field, float number)
{
    // Checked here as well as in AddLine, so that no text is looked up when no lines are wanted.
    if (lines != nullptr) {
        AddLine(lines, key, GetGameText(BREAKDOWN_TABLE, key), icon, field, number);
    }
}

// An amount to the positive or the negative base by its sign.
void AddSigned(SBreakdownSums& sums, float amount)
{
    (amount >= 0.0f ? sums.positive : sums.negative) += amount;
}

// The line field that shows an amount of that sign.
float SCityResourceLine::*SignedField(float amount)
{
    // Zero counts as positive, the same split as in AddSigned, so a line shows its amount on the
    // side where it was summed.
    return amount >= 0.0f ? &SCityResourceLine::value : &SCityResourceLine::negativeValue;
}

bool Named(const std::string& text, const char* name)
{
    return platform::EqualsNoCase(text, name);
}

// What the improvement gives of the resource towards a city value.
float ImprovementValueOf(const CImprovement* improvement, const char* name)
{
    return improvement != nullptr ? improvement->GetResourceYield(name, 1) : 0.0f;
}

// The improvements counted for the city: its own and the owner's wild ones
// of the city, the hub, the waiting ones; the candidate in place of the one
// upgrading into its type. A reference each.
std::vector<SmartPtr<CImprovement>> CollectCountedImprovements(const CCity& city, const CImprovement* candidate,
                                                               SmartPtr<CImprovement>& replaced)
{
    std::vector<CImprovement*> raw;
    city.GetImprovements(raw, 1);
    if (CImprovement* hub = city.GetCityHub()) {
        raw.push_back(hub);
    }
    city.GetQueuedImprovements(raw, 1);
    std::vector<SmartPtr<CImprovement>> counted;
    for (CImprovement* improvement : raw) {
        SmartPtr<CImprovement> held;
        // The getters above hand over a reference with each pointer, and Attach takes it on. All
        // of them are wrapped before the first return, so none is leaked.
        held.Attach(improvement);
        counted.push_back(held);
    }
    if (candidate == nullptr) {
        return counted;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(candidate->GetImprovementType(true));
    if (type.Get() != nullptr) {
        // The replaced improvement leaves the counted list but stays held through the out
        // parameter, because AddEffectLines still needs its yield afterwards.
        replaced.Attach(city.FindImprovementOfType(type.Get(), 0));
    }
    if (replaced.Get() != nullptr) {
        counted.erase(std::remove_if(counted.begin(), counted.end(),
                                     [&](const SmartPtr<CImprovement>& entry) { return entry.Get() == replaced.Get(); }),
                      counted.end());
    }
    // The candidate belongs to the caller and brings no reference to take over, so it goes in
    // through the constructor and not through Attach. The cast is needed because the list holds
    // non-const pointers.
    counted.emplace_back(const_cast<CImprovement*>(candidate));
    return counted;
}

void AddGrowthLines(const CCity& city, const CResourceType& type, SBreakdownSums& sums,
                    std::vector<SCityResourceLine>* lines)
{
    // Starvation closes the gate instead of returning, so the other sources are still summed and
    // listed while the total comes out as 0.
    if (city.IsStarving()) {
        AddKeyLine(lines, "GrowthFoodCap", "", nullptr, 0.0f);
        sums.gate = 0.0f;
    }
    const float share = city.GetFactionPrestigeShare();
    sums.positive += share;
    if (share != 0.0f) {
        AddKeyLine(lines, "FactionPrestige", type.GetIcon(), &SCityResourceLine::value, share);
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    if (city.IsCapital() && defs != nullptr) {
        sums.positive += defs->CityGrowthCalcCapitalBonus;
        if (defs->CityGrowthCalcCapitalBonus != 0.0f) {
            AddKeyLine(lines, "CapitalBonus", "", &SCityResourceLine::value, defs->CityGrowthCalcCapitalBonus);
        }
    }
    const float penalty = city.GetPrestigeGrowthFactor();
    if (penalty != 0.0f) {
        // This assigns and does not add, so it would wipe out boosts gathered earlier.
        // AddGrowthLines therefore has to run before the helpers that add to boost.
        sums.boost = penalty;
        // The line stores the share; its amount is filled in once the positive sum is complete. A
        // factor of -0.2 on a positive sum of 10 then shows as -2.
        AddKeyLine(lines, "MultiCityPenalty", "", &SCityResourceLine::positiveShare, penalty);
    }
}

void AddUnrestLines(const CCity& city, const CPlayer& owner, SBreakdownSums& sums,
                    std::vector<SCityResourceLine>* lines)
{
    SmartPtr<CTaxRateDef> rate;
    rate.Attach(owner.GetTaxRate());
    // An owner without a tax rate adds 0. The tax and occupation lines are listed even at 0,
    // unlike most amounts in this breakdown.
    const float taxes = rate.Get() != nullptr ? rate->GetUnrest() : 0.0f;
    sums.positive += taxes;
    AddKeyLine(lines, "Taxes", "Taxes_Icon.png", &SCityResourceLine::value, taxes);
    const float occupation = city.GetOccupationUnrest();
    sums.positive += occupation;
    AddKeyLine(lines, "OccupationUnrest", "", &SCityResourceLine::value, occupation);
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs != nullptr && !city.IsCapital() && !city.IsContiguousWithCapitalZOC()) {
        const float penalty = float(defs->NonZOCContiguousCityUnrestPenalty);
        sums.positive += penalty;
        AddKeyLine(lines, "NonContigZOCUnrest", "", &SCityResourceLine::value, penalty);
    }
}

void AddEffectLines(const CCity& city, const char* name, const CImprovement* replaced, const CImprovement* candidate,
                    SBreakdownSums& sums, std::vector<SCityResourceLine>* lines)
{
    // The city's own value does not know the candidate yet, so its yield is added and that of the
    // improvement it replaces is taken off. With 6 in the city, 5 from the candidate and 2 from
    // the replaced one, the result is 9. A null replaced improvement counts as 0.
    auto corrected = [&](const std::string& input) {
        float value = city.GetResourceValueByTypeName(input.c_str(), nullptr);
        if (candidate != nullptr) {
            value += ImprovementValueOf(candidate, input.c_str()) - ImprovementValueOf(replaced, input.c_str());
        }
        return value;
    };
    const int32_t count = GetCityResourceEffectDefCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CCityResourceEffectDef> effect;
        effect.Attach(GetCityResourceEffectDefByIndex(i));
        if (effect.Get() == nullptr || effect->GetOutputResource() != name) {
            continue;
        }
        const float scale = corrected(effect->GetResourceForMultiplierOnInput());
        // A scale of 0 means the effect does not apply. Without this check a take-away effect
        // would multiply by 0 and wipe out the whole positive side.
        if (scale == 0.0f) {
            continue;
        }
        const float input = corrected(effect->GetInputResource());
        const CResourceType* inputType = PeekCityResourceType(effect->GetInputResource().c_str());
        const std::string inputName = inputType != nullptr ? inputType->GetDisplayName() : effect->GetInputResource();
        const std::string icon = inputType != nullptr ? inputType->GetIcon() : "";
        const float product = input * scale;
        switch (effect->GetEffectType()) {
        // Harvest turns the input into a flat gain: an input of 8 at a scale of 0.5 adds 4 to the
        // positive sum, which later boosts then enlarge.
        case BREAKDOWN_EFFECT_HARVEST:
            sums.positive += product;
            if (lines != nullptr) {
                AddLine(lines, "InputHarvestEffect",
                        FillTableText(GetGameText(BREAKDOWN_TABLE, "InputHarvestEffect"),
                                      {NumberText(scale, 1), inputName, NumberText(input, 1)}),
                        icon, &SCityResourceLine::value, product);
            }
            break;
        case BREAKDOWN_EFFECT_PENALTY: {
            // The product is a percentage to lose: an input of 5 at a scale of 4 gives 20, so the
            // effect is multiplied by 0.8. Penalties compound, and two of 20 leave 0.64. The label
            // shows the percentage cut to a whole number.
            sums.effect *= 1.0f - product / 100.0f;
            std::string label;
            FormatString(label, "%s(-%ld%%)", inputName.c_str(), static_cast<long>(int32_t(product)));
            AddLine(lines, nullptr, label, icon, &SCityResourceLine::factor, 1.0f - product / 100.0f);
            break;
        }
        case BREAKDOWN_EFFECT_TAKE_AWAY:
            // Here the product is the percentage that stays, not the one lost: 30 multiplies the
            // effect by 0.3.
            sums.effect *= product / 100.0f;
            AddLine(lines, nullptr, inputName, icon, &SCityResourceLine::factor2, product / 100.0f);
            break;
        default:
            break;
        }
    }
}

// Lines for a run of equal names: the summed amount, then the summed
// boost and usage shares, each only when not 0.
void AddRunLines(std::vector<SCityResourceLine>* lines, const std::string& label, const std::string& icon,
                 float amount, float boost, float usage)
{
    // The sums of a run can cancel out: +2 and -2 give no amount line, although both were already
    // added to their own side of the totals.
    if (amount != 0.0f) {
        AddLine(lines, nullptr, label, icon, SignedField(amount), amount);
    }
    if (boost != 0.0f) {
        AddLine(lines, nullptr, label, icon, &SCityResourceLine::positiveShare, boost);
    }
    if (usage != 0.0f) {
        AddLine(lines, nullptr, label, icon, &SCityResourceLine::negativeShare, usage);
    }
}

void AddImprovementLines(const CCity& city, const char* name, std::vector<SmartPtr<CImprovement>> counted,
                         const CImprovement* candidate, SBreakdownSums& sums, std::vector<SCityResourceLine>* lines)
{
    auto displayName = [](const SmartPtr<CImprovement>& improvement) {
        const char* text = improvement->GetTypeDisplayName();
        return std::string(text != nullptr ? text : "");
    };
    // The run loop below merges neighbours alone, so equal display names have to stand next to
    // each other. The list is taken by value because it is reordered here.
    std::stable_sort(counted.begin(), counted.end(),
                     [&](const SmartPtr<CImprovement>& a, const SmartPtr<CImprovement>& b) {
                         return displayName(a) < displayName(b);
                     });
    const bool population = Named(name, "Population");
    size_t i = 0;
    while (i < counted.size()) {
        const std::string runName = displayName(counted[i]);
        std::string icon;
        float amount = 0.0f;
        float boost = 0.0f;
        float usage = 0.0f;
        unsigned long run = 0;
        // The inner loop alone moves i on. Its first entry always matches runName, so each round
        // of the outer loop makes progress.
        for (; i < counted.size() && displayName(counted[i]) == runName; ++i) {
            // The candidate is recognised by its pointer and let through without the ownership
            // test, since it is counted as if it already stood in the city.
            const CImprovement* improvement = counted[i].Get();
            // A wild improvement of the owner counts only for its own city.
            if (improvement != candidate && !improvement->IsOwnedByCity(&city)) {
                continue;
            }
            // Population is taken from what an improvement stores, other resources from what it
            // yields per turn.
            const float yield = population ? improvement->GetResourceStorageBonus(name)
                                           : improvement->GetResourceYield(name, 1);
            const float multiplier = improvement->GetResourceMultiplierTotal(name);
            const float usageBonus = improvement->GetUsageMultiplierTotal(name);
            // Improvements that give nothing are left out of the run count, so "x3" in a label
            // means three that contribute.
            if (yield == 0.0f && multiplier == 0.0f && usageBonus == 0.0f) {
                continue;
            }
            AddSigned(sums, yield);
            sums.boost += multiplier;
            sums.usage += usageBonus;
            amount += yield;
            boost += multiplier;
            usage += usageBonus;
            ++run;
            if (icon.empty()) {
                SmartPtr<CImprovementType> type;
                type.Attach(improvement->GetImprovementType(true));
                icon = type.Get() != nullptr ? type->GetArtDef() : "";
            }
        }
        // The sums were updated inside the loop, so skipping here leaves out just the text.
        if (run == 0 || lines == nullptr) {
            continue;
        }
        std::string label = runName;
        if (run > 1) {
            FormatString(label, "%s x%lu", runName.c_str(), run);
        }
        AddRunLines(lines, label, icon, amount, boost, usage);
    }
}

void AddStationedUnitLines(const CCity& city, const char* name, SBreakdownSums& sums,
                           std::vector<SCityResourceLine>* lines)
{
    SmartPtr<CImprovement> hub;
    hub.Attach(city.GetCityHub());
    if (hub.Get() == nullptr) {
        return;
    }
    const int32_t grouped = hub->GetGroupedCount();
    for (int32_t i = 0; i < grouped; ++i) {
        const CUnit* unit = AsCityUnit(hub->GetGroupedObject(i));
        if (unit == nullptr) {
            continue;
        }
        std::vector<COrvaneGameModifier*> modifiers;
        // Each modifier comes with a reference that is released by hand at the end of its round. A
        // return or continue added in between would leak it.
        unit->GetTypeAndAbilityModifiers(modifiers);
        for (COrvaneGameModifier* modifier : modifiers) {
            if (modifier == nullptr) {
                continue;
            }
            if (Named(modifier->Attribute, name)) {
                const CResourceType* type = PeekCityResourceType(modifier->Attribute.c_str());
                // A resource type that cannot be found is treated as not global. Plain "Resource"
                // modifiers of a global resource are passed over here, while "ResourceStorage"
                // ones count either way.
                const bool global = type != nullptr && type->IsGlobal() != 0;
                if ((Named(modifier->ModType, "Resource") && !global) || Named(modifier->ModType, "ResourceStorage")) {
                    AddSigned(sums, modifier->Value);
                    AddLine(lines, nullptr, unit->GetName(), "", SignedField(modifier->Value), modifier->Value);
                } else if (Named(modifier->ModType, "ResourceMultiplier")) {
                    // Multipliers are written with 1 as neutral, so 1.25 becomes a share of 0.25
                    // before it is added to the boost.
                    sums.boost += modifier->Value - 1.0f;
                    AddLine(lines, nullptr, unit->GetName(), "", &SCityResourceLine::positiveShare,
                            modifier->Value - 1.0f);
                } else if (Named(modifier->ModType, "UsageMultiplier")) {
                    sums.usage += modifier->Value - 1.0f;
                    AddLine(lines, nullptr, unit->GetName(), "", &SCityResourceLine::negativeShare,
                            modifier->Value - 1.0f);
                }
            }
            modifier->Release();
        }
    }
}

void AddModifierInstanceLines(const CCity& city, const char* name, SBreakdownSums& sums,
                              std::vector<SCityResourceLine>* lines)
{
    std::vector<COrvaneGameModifierInstance*> raw;
    city.GetAllModifierInstances(raw, 0);
    std::vector<SmartPtr<COrvaneGameModifierInstance>> instances;
    for (COrvaneGameModifierInstance* instance : raw) {
        SmartPtr<COrvaneGameModifierInstance> held;
        held.Attach(instance);
        instances.push_back(held);
    }
    std::stable_sort(instances.begin(), instances.end(),
                     [](const SmartPtr<COrvaneGameModifierInstance>& a, const SmartPtr<COrvaneGameModifierInstance>& b) {
                         if (a->GetName() != b->GetName()) {
                             return a->GetName() < b->GetName();
                         }
                         // The source type merely orders instances of the same name. Runs are
                         // formed by name alone, so instances from different sources share one
                         // line.
                         return a->GetSourceType() < b->GetSourceType();
                     });
    size_t i = 0;
    while (i < instances.size()) {
        const std::string runName = instances[i]->GetName();
        float amount = 0.0f;
        float boost = 0.0f;
        float usage = 0.0f;
        long run = 0;
        for (; i < instances.size() && instances[i]->GetName() == runName; ++i) {
            const COrvaneGameModifier* modifier = instances[i]->PeekModifier();
            // The attribute must match the name in exact case here, unlike the comparison for
            // stationed units.
            if (modifier == nullptr || modifier->Attribute != name) {
                continue;
            }
            float a = 0.0f;
            float m = 0.0f;
            float v = 0.0f;
            if (Named(modifier->ModType, "Resource") || Named(modifier->ModType, "ResourceStorage")) {
                a = modifier->Value;
                if (Named(modifier->StrVal, "ImprovementResourceBooster")) {
                    // A booster counts once per improvement that carries such a modifier: a value
                    // of 2 with 3 improvements gives 6. With none it becomes 0 and is skipped
                    // below.
                    a *= float(city.CountImprovementsWithModifier(modifier->ModType.c_str(), name));
                }
            } else if (Named(modifier->ModType, "ResourceMultiplier")) {
                m = modifier->Value - 1.0f;
            } else if (Named(modifier->ModType, "UsageMultiplier")) {
                v = modifier->Value - 1.0f;
            }
            if (a == 0.0f && m == 0.0f && v == 0.0f) {
                continue;
            }
            AddSigned(sums, a);
            sums.boost += m;
            sums.usage += v;
            amount += a;
            boost += m;
            usage += v;
            ++run;
        }
        if (run == 0 || lines == nullptr) {
            continue;
        }
        std::string label = runName;
        if (run > 1) {
            FormatString(label, "%s x %ld", runName.c_str(), run);
        }
        AddRunLines(lines, label, "", amount, boost, usage);
    }
}

void AddTradeLines(const CCity& city, const char* name, SBreakdownSums& sums, std::vector<SCityResourceLine>* lines)
{
    // A besieged city gets no trade boost at all, and its partners are not even looked up.
    if (city.IsUnderSiege()) {
        return;
    }
    std::vector<int32_t> partners;
    city.GetTradePartnerIds(partners);
    CWorld* world = GetWorld();
    for (int32_t partnerId : partners) {
        SmartPtr<CCity> partner;
        if (world != nullptr) {
            partner.Attach(world->GetCityByID(partnerId));
        }
        // Routes are kept by city id, so an id for which the world returns no city is skipped.
        if (partner.Get() == nullptr) {
            continue;
        }
        const float factor = city.GetTradeMultiplierWith(partner.Get(), name);
        if (factor == 1.0f) {
            continue;
        }
        // A factor of 1.1 adds 0.1 to the boost, and with a positive sum of 20 the partner's line
        // shows 2. Several partners add up and do not multiply.
        sums.boost += factor - 1.0f;
        if (lines != nullptr) {
            std::string label;
            FormatString(label, "%s: %s", GetGameText(BREAKDOWN_TABLE, "Trade"), partner->GetCityName().c_str());
            AddLine(lines, "Trade", label, "Caravan_Icon.png", &SCityResourceLine::positiveShare, factor - 1.0f);
        }
    }
}

void AddAbilityLines(const CPlayer& owner, const char* name, SBreakdownSums& sums,
                     std::vector<SCityResourceLine>* lines)
{
    // Abilities are found by name: "A_Food" is a percentage on Food, so 15 becomes a boost of
    // 0.15, while "A_Additive_Food" is a flat amount. The percentage counts only if its ability
    // type exists.
    const std::string boostName = std::string("A_") + name;
    SmartPtr<CPlayerAbilityType> boostType;
    boostType.Attach(FindPlayerAbilityTypeByName(boostName.c_str()));
    if (boostType.Get() != nullptr) {
        const float a = owner.GetAbilityValue(boostName.c_str());
        if (a != 0.0f) {
            sums.boost += a / 100.0f;
            AddLine(lines, nullptr, boostType->GetDisplayName(), boostType->GetIcon(),
                    &SCityResourceLine::positiveShare, a / 100.0f);
        }
    }
    const std::string additiveName = std::string("A_Additive_") + name;
    const float a = owner.GetAbilityValue(additiveName.c_str());
    if (a != 0.0f) {
        AddSigned(sums, a);
        SmartPtr<CPlayerAbilityType> additiveType;
        additiveType.Attach(FindPlayerAbilityTypeByName(additiveName.c_str()));
        // The flat amount counts even without an ability type; the line then shows the ability's
        // raw name and no icon.
        const std::string label = additiveType.Get() != nullptr ? additiveType->GetDisplayName() : additiveName;
        const std::string icon = additiveType.Get() != nullptr ? additiveType->GetIcon() : "";
        AddLine(lines, nullptr, label, icon, SignedField(a), a);
    }
}
} // namespace

void CCity::CollectResourceNames(std::set<std::string>& out) const
{
    {
        // The lock covers just the city's own records and is let go before the effect definitions
        // are asked. The set removes names found in both, and what the caller already had in it is
        // kept.
        CRecursiveLockGuard hold(m_StateLock);
        for (const std::unique_ptr<CityResourceData>& record : m_ResourceData) {
            out.insert(record->GetName());
        }
    }
    CollectCityResourceEffectOutputs(out);
}

void CCity::GetTradePartnerIds(std::vector<int32_t>& out) const
{
    // Ids are copied out under the trade lock, so AddTradeLines can look up the partner cities
    // without holding it. They are appended to what out already holds.
    CRecursiveLockGuard hold(m_TradeLock);
    for (const auto& entry : m_TradeRoutes) {
        out.push_back(entry.first);
    }
}

float CalcCityResourceBreakdown(const CCity* city, const CResourceType* resourceType,
                                std::vector<SCityResourceLine>* lines, const CImprovement* candidate)
{
    if (city == nullptr || resourceType == nullptr) {
        return 0.0f;
    }
    const char* name = resourceType->GetInternalName();
    const CPlayer* owner = PeekWorldPlayer(city->GetOwnerPlayerId());
    // The caller's vector may already hold lines of another breakdown. Those before this index are
    // not touched when the amounts are filled in below.
    const size_t firstLine = lines != nullptr ? lines->size() : 0;
    SBreakdownSums sums;

    if (Named(name, "Prestige")) {
        AddGrowthLines(*city, *resourceType, sums, lines);
    }
    if (Named(name, "Unrest") && owner != nullptr) {
        AddUnrestLines(*city, *owner, sums, lines);
    }
    SmartPtr<CImprovement> replaced;
    std::vector<SmartPtr<CImprovement>> counted = CollectCountedImprovements(*city, candidate, replaced);
    AddEffectLines(*city, name, replaced.Get(), candidate, sums, lines);
    if (Named(name, "Food")) {
        // The food people need goes in as a loss and is scaled by usage: 12 needed at a usage of
        // -0.25 costs 9.
        const float food = -city->GetFoodRequired();
        if (food != 0.0f) {
            sums.negative += food;
            AddKeyLine(lines, "PopulationUsage", "", &SCityResourceLine::negativeValue, food);
        }
    }
    AddImprovementLines(*city, name, std::move(counted), candidate, sums, lines);
    AddStationedUnitLines(*city, name, sums, lines);
    AddModifierInstanceLines(*city, name, sums, lines);
    AddTradeLines(*city, name, sums, lines);
    if (owner != nullptr) {
        AddAbilityLines(*owner, name, sums, lines);
        if (owner->IsAI()) {
            // Asked after the other sources because it is given the boost gathered so far; moving
            // it up would change what it is based on.
            const float difficulty = city->GetDifficultyResourceBonus(name, sums.boost);
            if (difficulty != 0.0f) {
                sums.boost += difficulty;
                if (lines != nullptr) {
                    const char* level = owner->GetDifficultyName();
                    AddLine(lines, "AIDifficulty",
                            FillTableText(GetGameText(BREAKDOWN_TABLE, "AIDifficulty"), {level != nullptr ? level : ""}),
                            "Action_Scroll-AI.png", &SCityResourceLine::positiveShare, difficulty);
                }
            }
        }
    }

    const float boosted = (1.0f + sums.boost) * sums.positive;
    // With gains of 10, losses of -4, boost 0.5, usage 0.25, effect 0.8 and an open gate: 1.25 *
    // -4 + 1.5 * 10 * 0.8 = -5 + 12 = 7.
    float total = ((1.0f + sums.usage) * sums.negative + boosted * sums.effect) * sums.gate;
    if (lines != nullptr) {
        // Shares can be turned into amounts only now that both sums are final, so the helpers
        // store shares and this pass works out the numbers.
        for (size_t i = firstLine; i < lines->size(); ++i) {
            SCityResourceLine& line = (*lines)[i];
            if (line.positiveShare != 0.0f) {
                // Taken from the unboosted sum, so the boost lines together make up exactly what
                // the boost adds: 0.25 of 40 shows as 10.
                line.value = line.positiveShare * sums.positive;
            }
            if (line.negativeShare != 0.0f) {
                line.negativeValue = line.negativeShare * sums.negative;
            }
            if (line.factor != 1.0f) {
                // A penalty is shown as what it takes from the boosted gains: a factor of 0.8 on
                // 60 shows as -12.
                line.value = -(1.0f - line.factor) * boosted;
            }
            if (line.factor2 != 1.0f) {
                line.value = boosted;
            }
        }
    }
    if (Named(name, "Unrest") && (total < 0.0f || total > 100.0f)) {
        // Unrest is held between 0 and 100. The lines above keep their amounts, so they can add up
        // to 130 while the total is 100; the extra line names the limit that was applied.
        total = total < 0.0f ? 0.0f : 100.0f;
        if (lines != nullptr) {
            AddLine(lines, "UnrestCap",
                    FillTableText(GetGameText(BREAKDOWN_TABLE, "UnrestCap"), {std::to_string(int32_t(total))}), "", nullptr,
                    0.0f);
        }
    }
    return total;
}
