// The city's resource values: harvest, upkeep and value per turn of each
// resource, from the gathered records, the owner's abilities, the tax rate,
// occupation, the city resource effects and the harvest multipliers.
#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityWorldAccess.h"
#include "game/Defs/City/CityResourceEffectDef.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "game/World/BatchWorkerThread.h"
#include "platform/os/AsciiText.h"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// The city resource effect kinds (CCityResourceEffectDef::GetEffectType).
constexpr int32_t VALUES_EFFECT_HARVEST = 0;
// The share input x scale / 100 is lost: an input of 20 with a scale of 1 leaves a factor of 0.8.
constexpr int32_t VALUES_EFFECT_PENALTY = 1;
// The share itself becomes the factor: the same input of 20 with a scale of 1 leaves 0.2.
constexpr int32_t VALUES_EFFECT_TAKE_AWAY = 2;

// Ignores case, unlike the effect lookup by output resource, which needs the exact spelling.
bool IsCityValueOf(const char* name, const char* resource)
{
    return name != nullptr && platform::EqualsNoCase(name, resource);
}

// The values being worked out on this thread, innermost last: a value that
// needs itself (city resource effects feeding each other in a circle) would
// otherwise recurse without end.
thread_local std::vector<std::pair<const CCity*, std::string>> t_ValuesInProgress;

// Marks a value as being worked out for as long as the object lives, early returns included. The
// destructor removes whatever is last on the list, so guards must end in reverse order of their
// creation; that is why they cannot be copied and belong in local variables.
class CValueInProgress
{
public:
    CValueInProgress(const CCity* city, const char* name) { t_ValuesInProgress.emplace_back(city, name); }
    ~CValueInProgress() { t_ValuesInProgress.pop_back(); }
    CValueInProgress(const CValueInProgress&) = delete;
    CValueInProgress& operator=(const CValueInProgress&) = delete;
};

// The city is part of the match, so one city's Gold may need another city's Gold without counting
// as a circle. Another thread working out the same value is not seen either, as the list is per
// thread.
bool IsValueInProgress(const CCity* city, const char* name)
{
    for (const auto& [inProgress, inProgressName] : t_ValuesInProgress) {
        if (inProgress == city && platform::EqualsNoCase(inProgressName, name)) {
            return true;
        }
    }
    return false;
}

// One line per resource for the whole run: the data does not change while
// the game runs, so every later read would only repeat it.
void ReportCityResourceCycle(const char* name)
{
    // Shared by all threads, unlike the list of values in progress, so a circle met on several
    // threads is still reported once.
    static std::mutex s_Lock;
    static std::set<std::string> s_Reported;
    std::lock_guard<std::mutex> hold(s_Lock);
    if (s_Reported.insert(name).second) {
        DebugMessage("ERROR: city resource effects feed %s back into itself; it counts 0 inside its own value", name);
    }
}

// The city resource effect definitions by their output resource (exact
// name), as one batch worker keeps them: the players' turn threads read a
// city's values over and over, and a walk of the list for each read had them
// queue on the list's lock and on the definitions' reference counts. The
// list holds its definitions for as long as they are loaded, which outlasts
// the worker.
using CityEffectIndex = std::unordered_map<std::string, std::vector<const CCityResourceEffectDef*>>;

// Built whole on the thread's first call and not refreshed afterwards. It keeps plain pointers
// without references, so it relies on the definitions staying loaded while the worker runs.
const CityEffectIndex& WorkerCityEffectIndex()
{
    thread_local std::unique_ptr<CityEffectIndex> t_Index;
    if (t_Index == nullptr) {
        t_Index = std::make_unique<CityEffectIndex>();
        const int32_t count = GetCityResourceEffectDefCount();
        for (int32_t i = 0; i < count; ++i) {
            SmartPtr<CCityResourceEffectDef> effect;
            effect.Attach(GetCityResourceEffectDefByIndex(i));
            if (effect.Get() != nullptr) {
                (*t_Index)[effect->GetOutputResource()].push_back(effect.Get());
            }
        }
    }
    return *t_Index;
}

// Calls visit(const CCityResourceEffectDef&) for every city resource effect
// definition whose output is the resource (exact name), in list order.
template <class Visit>
void ForEachCityEffectFor(const char* name, Visit visit)
{
    if (IsBatchWorkerThread()) {
        // The visitor may work out another resource and come back here for it. That is sound
        // because the index is complete before the first visit and nested calls only look things
        // up in it.
        const CityEffectIndex& index = WorkerCityEffectIndex();
        const auto found = index.find(name);
        if (found != index.end()) {
            for (const CCityResourceEffectDef* effect : found->second) {
                visit(*effect);
            }
        }
        return;
    }
    // Elsewhere the list may be loaded again between two reads: each walk
    // takes the definitions afresh, with a reference each.
    std::vector<SmartPtr<CCityResourceEffectDef>> effects;
    const int32_t count = GetCityResourceEffectDefCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CCityResourceEffectDef> effect;
        effect.Attach(GetCityResourceEffectDefByIndex(i));
        if (effect.Get() != nullptr && effect->GetOutputResource() == name) {
            effects.push_back(effect);
        }
    }
    // Visits start only after the walk has ended, and the vector's references keep each definition
    // alive while a visitor works out further values, which can walk the list again.
    for (const SmartPtr<CCityResourceEffectDef>& effect : effects) {
        visit(*effect);
    }
}
} // namespace

float CCity::GetResourceValue(const char* name, const CTaxRateDef* taxRate) const
{
    if (name == nullptr) {
        return 0.0f;
    }
    // The records must be up to date before the harvest and upkeep below read them.
    RecalculateResourcesIfDirty();
    if (IsValueInProgress(this, name)) {
        ReportCityResourceCycle(name);
        return 0.0f;
    }
    CValueInProgress guard(this, name);
    // A starving city has no prestige, and so adds no growth to its Population value either. The
    // state lock is released at the end of this block, before the longer calculation.
    if (IsCityValueOf(name, "Prestige")) {
        CRecursiveLockGuard hold(m_StateLock);
        if (m_IsStarving != 0) {
            return 0.0f;
        }
    }
    const float harvest = GetResourceHarvest(name, taxRate);
    float value = harvest + GetResourceUpkeep(name, 0);
    if (IsCityValueOf(name, "Population")) {
        // Growth uses the owner's current tax rate even when the caller passed another one.
        value += GetResourceValue("Prestige", nullptr);
    }
    if (IsCityValueOf(name, "Unrest")) {
        // Only this final value is held to 0 to 100; GetResourceHarvest can still return unrest
        // outside that range.
        value = value < 0.0f ? 0.0f : (value > 100.0f ? 100.0f : value);
    }
    // Only a read at the current rate is remembered, so trying out another tax rate does not
    // disturb it. The amount kept is the harvest before upkeep.
    if (taxRate == nullptr && IsCityValueOf(name, "Gold")) {
        m_LastGoldHarvest = harvest;
    }
    return value;
}

// Adds up the positive side, then multiplies it: 4 from improvements and a base of 6, with a
// multiplier sum of 0.5, give 15, and a harvest factor of 2.5 makes that 37.5. Tax unrest,
// prestige and the owner's flat bonus are inside the bracket, so they are multiplied too.
float CCity::GetResourceHarvest(const char* name, const CTaxRateDef* taxRate) const
{
    if (name == nullptr) {
        return 0.0f;
    }
    float base = ReadResourceRecord(name, &CityResourceData::GetBase);
    const float multiplier = GetResourceMultiplierSum(name, taxRate);
    const float owned = SumPositiveImprovementYields(name);
    const float effects = GetResourceEffectsAdditive(name, taxRate);
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    const COrvaneDefs* defs = GetGlobalDefs();

    // Without a rate of the caller's the owner's current one applies.
    SmartPtr<CTaxRateDef> ownerRate;
    const bool needsRate = IsCityValueOf(name, "Unrest") || IsCityValueOf(name, "TaxPercentage");
    // The effects above were given the caller's null rate; an Unrest or TaxPercentage value inside
    // them fetches the owner's rate here in its own call. ownerRate outlives this block because
    // taxRate points into it until the end of the method.
    if (taxRate == nullptr && needsRate && owner != nullptr) {
        ownerRate.Attach(owner->GetTaxRate());
        taxRate = ownerRate.Get();
    }

    float taxUnrest = 0.0f;
    float prestige = 0.0f;
    if (IsCityValueOf(name, "Unrest")) {
        taxUnrest = taxRate != nullptr ? taxRate->GetUnrest() : 0.0f;
        base += GetOccupationUnrest();
        // The capital is exempt, as is a city whose zone of control connects to the capital's.
        if (defs != nullptr && m_IsCapital == 0 && m_IsContiguousWithCapitalZOC == 0) {
            base += float(defs->NonZOCContiguousCityUnrestPenalty);
        }
    }
    if (IsCityValueOf(name, "TaxPercentage") && taxRate != nullptr) {
        // The rate is a fraction and this value a percentage: 0.25 adds 25.
        base += 100.0f * taxRate->GetTaxRate();
    }
    if (IsCityValueOf(name, "Prestige")) {
        prestige = GetFactionPrestigeShare();
        if (m_IsCapital != 0 && defs != nullptr) {
            prestige += defs->CityGrowthCalcCapitalBonus;
        }
    }
    float additive = 0.0f;
    if (owner != nullptr) {
        const float ability = owner->GetAbilityValue(("A_Additive_" + std::string(name)).c_str());
        // A negative ability value is left to GetResourceUpkeep, so each value counts on one side
        // only.
        additive = ability > 0.0f ? ability : 0.0f;
    }
    float harvest = (owned + base + effects + prestige + taxUnrest + additive) * (multiplier + 1.0f);
    // A sum of 0 means no harvest multiplier applies, and the harvest stays as it is instead of
    // dropping to 0.
    const float factor = GetTotalHarvestMultiplier(name);
    if (factor != 0.0f) {
        // The factor itself, not 1 + factor: two of 1.25 make 2.5.
        harvest *= factor;
    }
    return harvest;
}

// Adds up the negative side and scales it by usage: -2 from improvements and -8 of food with a
// usage multiplier of -0.25 give -7.5. A nonzero withoutPopulationFood leaves out what the
// citizens eat, which GetFoodSupportedPopulation needs.
float CCity::GetResourceUpkeep(const char* name, int32_t withoutPopulationFood) const
{
    if (name == nullptr) {
        return 0.0f;
    }
    const float upkeep = ReadResourceRecord(name, &CityResourceData::GetUpkeep);
    const float usage = GetResourceUsageMultiplier(name);
    const float owned = SumNegativeImprovementYields(name);
    const float food = IsCityValueOf(name, "Food") && withoutPopulationFood == 0 ? -GetFoodRequired() : 0.0f;
    float additive = 0.0f;
    if (const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId())) {
        const float ability = owner->GetAbilityValue(("A_Additive_" + std::string(name)).c_str());
        additive = ability < 0.0f ? ability : 0.0f;
    }
    return (owned + upkeep + food + additive) * (usage + 1.0f);
}

// Returns a bonus on top of 1, as GetResourceHarvest adds the 1 itself. Bonuses add up first and
// the effects then scale the whole: a sum of 0.5 and an effects factor of 0.8 give 0.8 x 1.5 - 1 =
// 0.2.
float CCity::GetResourceMultiplierSum(const char* name, const CTaxRateDef* taxRate) const
{
    if (name == nullptr) {
        return 0.0f;
    }
    float sum = ReadResourceRecord(name, &CityResourceData::GetMultiplier);
    sum += GetTradeRouteMultiplierBonus(name);
    if (const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId())) {
        // The ability is in percent, so 25 adds 0.25.
        sum += owner->GetAbilityValue(("A_" + std::string(name)).c_str()) / 100.0f;
    }
    if (IsCityValueOf(name, "Prestige")) {
        sum += GetPrestigeGrowthFactor();
    }
    // Must follow the other bonuses, because it is worked out from the sum gathered so far.
    sum += GetDifficultyResourceBonus(name, sum);
    const float effects = GetResourceEffectsMultiplier(name, taxRate);
    return effects * (sum + 1.0f) - 1.0f;
}

float CCity::GetResourceEffectsAdditive(const char* name, const CTaxRateDef* taxRate) const
{
    if (name == nullptr) {
        return 0.0f;
    }
    float sum = 0.0f;
    ForEachCityEffectFor(name, [&](const CCityResourceEffectDef& effect) {
        if (effect.GetEffectType() != VALUES_EFFECT_HARVEST) {
            return;
        }
        // The amount added is the product of two of the city's own values: an input of 3 with a
        // multiplier of 2 adds 6. A multiplier of 0 skips working out the input.
        const float multiplier = GetResourceValueByTypeName(effect.GetResourceForMultiplierOnInput().c_str(), taxRate);
        if (multiplier != 0.0f) {
            sum += GetResourceValueByTypeName(effect.GetInputResource().c_str(), taxRate) * multiplier;
        }
    });
    return sum;
}

float CCity::GetResourceEffectsMultiplier(const char* name, const CTaxRateDef* taxRate) const
{
    if (name == nullptr) {
        return 0.0f;
    }
    float factor = 1.0f;
    ForEachCityEffectFor(name, [&](const CCityResourceEffectDef& effect) {
        const int32_t kind = effect.GetEffectType();
        if (kind != VALUES_EFFECT_PENALTY && kind != VALUES_EFFECT_TAKE_AWAY) {
            return;
        }
        const float scale = GetResourceValueOfType(effect.GetResourceForMultiplierOnInput().c_str(), taxRate);
        // A scale of 0 switches the effect off. Without this check a take-away effect would
        // multiply the factor by 0 and wipe out the harvest.
        if (scale == 0.0f) {
            return;
        }
        const float part = GetResourceValueOfType(effect.GetInputResource().c_str(), taxRate) * scale / 100.0f;
        factor *= kind == VALUES_EFFECT_PENALTY ? 1.0f - part : part;
    });
    // A penalty part above 1 turns the factor negative. Held at 0, it makes the multiplier sum -1,
    // which brings the harvest to 0.
    return factor < 0.0f ? 0.0f : factor;
}

float CCity::GetResourceValueOfType(const char* resourceName, const CTaxRateDef* taxRate) const
{
    RecalculateResourcesIfDirty();
    const CResourceType* type = PeekCityResourceType(resourceName);
    if (type == nullptr) {
        return 0.0f;
    }
    // A stored resource counts with the amount in store, any other with its value per turn, so the
    // tax rate matters only for the latter.
    if (type->IsStored() != 0) {
        return GetStoredResourceOfType(type->GetInternalName());
    }
    return GetResourceValue(type->GetInternalName(), taxRate);
}

float CCity::GetResourceValueByTypeName(const char* name, const CTaxRateDef* taxRate) const
{
    return PeekCityResourceType(name) != nullptr ? GetResourceValueOfType(name, taxRate) : 0.0f;
}

// Each improvement is sorted by the sign of its own yield before summing: yields of 5, -2 and 3
// give 8 here and -2 in SumNegativeImprovementYields. Netting them first would apply the harvest
// bonuses to costs.
float CCity::SumPositiveImprovementYields(const char* name) const
{
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    if (owner == nullptr || name == nullptr) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (const SmartPtr<CImprovement>& improvement : owner->HoldImprovements()) {
        if (improvement->IsOwnedByCity(this)) {
            const float yield = improvement->GetResourceYield(name, 1);
            sum += yield > 0.0f ? yield : 0.0f;
        }
    }
    return sum;
}

float CCity::SumNegativeImprovementYields(const char* name) const
{
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    if (owner == nullptr || name == nullptr) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (const SmartPtr<CImprovement>& improvement : owner->HoldImprovements()) {
        // The list covers all the owner's improvements, so those of other cities are passed over.
        if (improvement->IsOwnedByCity(this)) {
            const float yield = improvement->GetResourceYield(name, 1);
            sum += yield < 0.0f ? yield : 0.0f;
        }
    }
    return sum;
}

// Unrest falls by 1 for each turn counted, down to the defined minimum; -1 in m_TurnsOccupied
// means no occupation unrest.
float CCity::GetOccupationUnrest() const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (m_TurnsOccupied == -1 || defs == nullptr) {
        return 0.0f;
    }
    int32_t reduction = m_TurnsOccupied;
    if (defs->OccupationTurnsBeforeReduction != -1) {
        // The + 1 makes the fall start on the named turn itself: with 3 turns before reduction,
        // turn 2 takes off 0, turn 3 takes off 1 and turn 5 takes off 3. A setting of -1 takes off
        // one for every turn occupied.
        reduction = m_TurnsOccupied - defs->OccupationTurnsBeforeReduction + 1;
        reduction = reduction < 0 ? 0 : reduction;
    }
    const float unrest = defs->OccupationInitialUnrest - float(reduction);
    return unrest > defs->OccupationMinimumUnrest ? unrest : defs->OccupationMinimumUnrest;
}

// Splits the owner's faction prestige evenly: 30 over 5 cities gives each 6. A negative total
// counts as 0, and having no cities returns early to avoid dividing by 0.
float CCity::GetFactionPrestigeShare() const
{
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    const uint32_t cities = owner != nullptr ? owner->GetNumCities() : 0;
    if (cities == 0) {
        return 0.0f;
    }
    const float prestige = owner->GetAbilityValue("A_FactionPrestige");
    return (prestige > 0.0f ? prestige : 0.0f) / float(cities);
}

float CCity::GetPrestigeGrowthFactor() const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return 0.0f;
    }
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    const float cities = owner != nullptr ? float(owner->GetNumCities()) : 1.0f;
    const float divisor = defs->CityGrowthCalcDivisorAdd + defs->CityGrowthCalcDivisorMultiplier * cities;
    // Shrinks as the owner gains cities when the per-city divisor is positive. With a dividend of
    // 10, an added divisor of 4 and 1 per city, one city gets 10 / 5 - 1 = 1, six get 0, and more
    // than six get a negative bonus.
    return divisor != 0.0f ? defs->CityGrowthCalcDividend / divisor - 1.0f : 0.0f;
}

float CCity::GetDifficultyResourceBonus(const char* name, float sum) const
{
    // Only the five incomes a difficulty level scales; the rest of a
    // computer player's economy runs as a human player's.
    if (name == nullptr) {
        return 0.0f;
    }
    bool scaled = false;
    for (const char* resource : {"Gold", "Production", "Prestige", "Research", "Mana"}) {
        scaled = scaled || IsCityValueOf(name, resource);
    }
    const CPlayer* owner = scaled ? PeekWorldPlayer(GetOwnerPlayerId()) : nullptr;
    if (owner == nullptr || !owner->IsAI()) {
        return 0.0f;
    }
    // Turns 1 + sum into ratio x (1 + sum).
    const float ratio = owner->GetAIEconomicRatio();
    // With a ratio of 1.5 and a sum of 0.2 this returns 0.6; the caller's sum becomes 0.8, and 1.8
    // is 1.5 x 1.2.
    return ratio != 1.0f ? (ratio - 1.0f) * (1.0f + sum) : 0.0f;
}

float CCity::GetPrestige() const
{
    return GetResourceValue("Prestige", nullptr);
}

float CCity::GetGoldUpkeep() const
{
    return GetResourceUpkeep("Gold", 0);
}

float CCity::GetFoodRequired() const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    // Only whole citizens eat: a population of 3.9 needs food for 3.
    return defs != nullptr ? float(int32_t(GetPopulation())) * defs->FoodReqPerCityPopulation : 0.0f;
}

int32_t CCity::GetFoodSupportedPopulation() const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    const float perCitizen = (GetResourceUsageMultiplier("Food") + 1.0f) *
                             (defs != nullptr ? defs->FoodReqPerCityPopulation : 0.0f);
    // Citizens who need no food set no limit that could be divided out; -1 tells the caller so.
    if (perCitizen == 0.0f) {
        return -1;
    }
    // Harvest plus the other food upkeep (0 or below), as every other value
    // of a resource is: upkeep that is not the population's own is a cost,
    // not extra food.
    const float food = GetResourceHarvest("Food", nullptr) + GetResourceUpkeep("Food", 1);
    // The usage multiplier is in the divisor because GetResourceUpkeep applies it to the citizens'
    // food too. With 13 food and 1.5 per citizen, 8.67 is cut to 8.
    return int32_t(food / perCitizen);
}

// Adds up the multipliers of the city's own modifiers and of its owner, starting from 0 so that
// GetResourceHarvest can tell when there are none.
float CCity::GetTotalHarvestMultiplier(const char* name) const
{
    float factor = 0.0f;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
            const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
            if (modifier == nullptr) {
                continue;
            }
            const bool cityKind = platform::EqualsNoCase(modifier->ModType, "city") ||
                                  platform::EqualsNoCase(modifier->ModType, "CityDefenseSummon");
            // A modifier that names no resource applies to every one.
            if (cityKind && platform::EqualsNoCase(modifier->Attribute, "TotalHarvestMultiplier") &&
                (modifier->StrVal.empty() || platform::EqualsNoCase(modifier->StrVal, name))) {
                factor += modifier->Value;
            }
        }
    }
    // Asked for after the modifier lock is released, so the city's lock is not held during the
    // call to the player.
    if (const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId())) {
        factor += owner->GetTotalHarvestMultiplier(name);
    }
    return factor;
}
