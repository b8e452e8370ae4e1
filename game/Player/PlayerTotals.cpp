// The player's summary figures, summed afresh from its cities, units,
// improvements and enchantments: population, gold, mana, production,
// upkeep, income, expenses, research and the power rating.
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/PlayerCityRefs.h"
#include "game/Player/TechManager.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
constexpr double CITY_POPULATION_DIVISOR = 25.0;
constexpr double CITY_LEVEL_EXPONENT = 1.5;
constexpr uint32_t UNIT_RATING_DIVISOR = 50;
constexpr uint32_t RESEARCH_DIVISOR = 5;
constexpr uint32_t INCOME_DIVISOR = 10;
constexpr float TUTORIAL_RESEARCH_MULTIPLIER = 3.6f;

// A non-negative figure truncated toward zero; a negative one counts 0.
uint32_t NonNegativeWhole(float value)
{
    return value > 0.0f ? uint32_t(value) : 0u;
}

// The world's wild creatures play under that index; none without a world.
bool IsWorldWildCreatures(int32_t playerIndex)
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->IsWildCreaturesPlayer(playerIndex) != 0;
}

// An enchantment without a spell counts as no summoning, so its upkeep lands in
// GetEnchantmentManaUpkeep and not in GetSummonManaUpkeep.
bool IsSummoning(const CActiveEnchantment& enchantment)
{
    const CSpellDef* spell = enchantment.GetSpell();
    return spell != nullptr && spell->HasSummonUnitModifier() != 0;
}
} // namespace

// Each city visited by index, the count read again after every city, each
// held for the visit.
static float SumOverCities(const CPlayer& player, const std::function<float(const CCity&)>& value)
{
    float sum = 0.0f;
    for (uint32_t index = 0; index < player.GetNumCities(); ++index) {
        CCity* city = player.GetCityByIndex(index);
        // An index may yield no city; there is then no reference to give back either.
        if (city == nullptr) {
            continue;
        }
        // The callback has the city only while the reference is held, so it must not keep the
        // address.
        sum += value(*city);
        ReleaseCityRef(city);
    }
    return sum;
}

// More than a query: it also raises m_MaxPopulation, the highest total met so far, which is why it
// is not const. For the wild creatures both the result and the peak are set to 1 and no city is
// asked.
uint32_t CPlayer::GetTotalPopulation()
{
    if (IsWorldWildCreatures(m_PlayerIndex)) {
        m_MaxPopulation = 1;
        return 1;
    }
    const uint32_t count = GetNumCities();
    uint32_t total = 0;
    for (uint32_t index = 0; index < count; ++index) {
        CCity* city = GetCityByIndex(index);
        if (city == nullptr) {
            continue;
        }
        // The running sum is truncated after each city.
        const float sum = float(total) + city->GetResourceValueByTypeName("Population");
        // Two cities of 10.6 each give 10, then 20.6 cut to 20, where a single cut at the end
        // would give 21. A sum below zero goes on from 0 at the next city.
        total = NonNegativeWhole(sum);
        ReleaseCityRef(city);
    }
    if (total > m_MaxPopulation) {
        m_MaxPopulation = total;
    }
    return total;
}

// A besieged city adds nothing, here as in the other resource sums over cities; GetTotalPopulation
// and RecalculatePowerRating do count besieged cities. GetIncome builds on this sum and not on the
// cached one below.
float CPlayer::GetCityGoldHarvest() const
{
    return SumOverCities(*this, [](const CCity& city) {
        return city.IsUnderSiege() ? 0.0f : city.GetResourceHarvest("Gold");
    });
}

float CPlayer::GetCachedCityGoldHarvest() const
{
    return SumOverCities(*this, [](const CCity& city) {
        return city.IsUnderSiege() ? 0.0f : city.GetCachedGoldHarvest();
    });
}

float CPlayer::GetTradeIncome() const
{
    return SumOverCities(*this, [](const CCity& city) { return city.IsUnderSiege() ? 0.0f : city.GetTradeIncome(); });
}

float CPlayer::GetCityManaPerTurn() const
{
    // City by city outside the city lock: a city's figures ask its trade
    // partners' owners' relations.
    return SumOverCities(*this, [](const CCity& city) {
        return city.IsUnderSiege() ? 0.0f : city.GetResourceValue("Mana", nullptr);
    });
}

// The rate is handed to every city as it came, null included.
float CPlayer::GetProductionPerTurn(const CTaxRateDef* rate) const
{
    return SumOverCities(*this, [rate](const CCity& city) {
        return city.IsUnderSiege() ? 0.0f : city.GetResourceValue("Production", rate);
    });
}

// With excludeSummons set, this leaves out exactly what GetSummonManaUpkeep adds up, so the two
// together make the whole upkeep. With 0 the summonings are already in this sum, and adding the
// other one would count them twice.
float CPlayer::GetEnchantmentManaUpkeep(int32_t excludeSummons) const
{
    // The enchantments change on the game thread while the economy step
    // reads them on the player's thread.
    CRecursiveLockGuard hold(m_PlayerLock);
    float sum = 0.0f;
    for (const CActiveEnchantment* enchantment : m_ActiveEnchantments) {
        if (enchantment != nullptr && (excludeSummons == 0 || !IsSummoning(*enchantment))) {
            sum += enchantment->GetMaintenanceCost("Mana");
        }
    }
    return sum;
}

float CPlayer::GetSummonManaUpkeep() const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    float sum = 0.0f;
    for (const CActiveEnchantment* enchantment : m_ActiveEnchantments) {
        if (enchantment != nullptr && IsSummoning(*enchantment)) {
            sum += enchantment->GetMaintenanceCost("Mana");
        }
    }
    return sum;
}

float CPlayer::GetUnitGoldUpkeep() const
{
    float sum = 0.0f;
    // A destroyed unit can still stand in the held list; it costs nothing.
    for (const SmartPtr<CUnit>& unit : HoldUnits()) {
        if (!unit->IsDestroyed()) {
            sum += unit->GetGoldUpkeep();
        }
    }
    return sum;
}

// Adds four whole-number parts: cities, units, last turn's research and gross income. A city of
// level 4 with 50 people gives 8 + 2 = 10; unit ratings of 120 give 2, research of 12 gives 2 and
// income of 95 gives 9, so the rating is 23.
uint32_t CPlayer::RecalculatePowerRating()
{
    uint32_t cityPart = 0;
    for (uint32_t index = 0; index < GetNumCities(); ++index) {
        CCity* city = GetCityByIndex(index);
        if (city == nullptr) {
            continue;
        }
        // A level below zero has to become 0 first: pow of a negative base with exponent 1.5 is
        // not a number, and converting that to an integer is undefined.
        const double level = double(city->GetLevel() > 0 ? uint32_t(city->GetLevel()) : 0u);
        const double sum = double(cityPart) + std::pow(level, CITY_LEVEL_EXPONENT) +
                           double(city->GetCachedPopulation()) / CITY_POPULATION_DIVISOR;
        // The fraction is dropped after every city. Two level 2 cities without people give 2.83
        // cut to 2, then 4.83 cut to 4, not the 5 that one cut at the end would leave.
        cityPart = uint32_t(sum);
        ReleaseCityRef(city);
    }
    uint32_t unitPart = 0;
    // A held copy: the list may change on the game thread meanwhile, and a
    // unit's rating asks the relations and the cities it stands in, whose
    // locks come before the unit lock.
    for (const SmartPtr<CUnit>& unit : HoldUnits()) {
        unitPart += uint32_t(unit->GetPowerRating());
    }
    // Income is taken with bonuses and tribute but before upkeep. Both figures are cut to whole
    // numbers here, with negative ones counting 0, since the parts are unsigned.
    const uint32_t incomePart = NonNegativeWhole(GetIncome(1));
    const uint32_t researchPart = NonNegativeWhole(m_LastTurnResearch);
    m_PowerRatingStale = 0;
    // Each integer division drops its own remainder, so small figures add nothing: 49 points of
    // unit rating or an income of 9 leave the rating as it was. The new value is stored before the
    // request below goes out.
    m_PowerRating =
        cityPart + unitPart / UNIT_RATING_DIVISOR + researchPart / RESEARCH_DIVISOR + incomePart / INCOME_DIVISOR;
    // Every machine's main screen hears of it through the player's listener.
    RequestPowerRatingChanged();
    return m_PowerRating;
}

// Gross gold: no upkeep is taken off, as units, cities and improvements have their own expense
// sums. The two bonus fields are the ones UpdateTreaties sets to zero before it steps the
// treaties, so they follow the treaties in force.
float CPlayer::GetIncome(int32_t includeBonuses) const
{
    float income = GetCityGoldHarvest();
    income += GetTradeIncome();
    income += GetUnitGoldProduction();
    if (includeBonuses != 0) {
        income += m_IncomeBonus;
        income += m_TributeFromOthers;
    }
    return income;
}

float CPlayer::GetUnitGoldProduction() const
{
    float sum = 0.0f;
    for (const SmartPtr<CUnit>& unit : HoldUnits()) {
        sum += unit->GetResourceProduction("Gold");
    }
    return sum;
}

float CPlayer::GetUnitManaProduction() const
{
    float sum = 0.0f;
    for (const SmartPtr<CUnit>& unit : HoldUnits()) {
        if (!unit->IsDestroyed()) {
            sum += unit->GetResourceProduction("Mana");
        }
    }
    // The figure counts what the placeholder units of the training queues
    // will produce as well.
    std::vector<SmartPtr<CCity>> cities;
    {
        // The lock covers only the copying of the list; the queues are read afterwards from held
        // cities, without it.
        CRecursiveLockGuard hold(m_CityLock);
        for (CCity* city : m_Cities) {
            if (city != nullptr) {
                cities.emplace_back(city);
            }
        }
    }
    for (const SmartPtr<CCity>& city : cities) {
        // The length is asked again on every pass, and an entry that comes back empty or without a
        // unit is skipped.
        for (int32_t i = 0; i < city->GetTrainingQueueLength(); ++i) {
            SmartPtr<CUnitInTraining> entry;
            // Attach takes over the reference that came with the entry, so the smart pointer gives
            // it back at the end of the pass.
            entry.Attach(city->GetTrainingQueueEntry(i));
            if (entry && entry->GetUnit() != nullptr) {
                sum += entry->GetUnit()->GetResourceProduction("Mana");
            }
        }
    }
    return sum;
}

// Copies both improvement lists into one, each entry held, so that callers can ask for yields
// after the lock is let go. Null entries are left out, which is why callers use the pointers
// unchecked.
std::vector<SmartPtr<CImprovement>> CPlayer::HoldImprovements() const
{
    std::vector<SmartPtr<CImprovement>> improvements;
    CRecursiveLockGuard hold(m_ImprovementLock);
    for (const std::vector<CImprovement*>* list : {&m_Improvements, &m_SecondaryImprovements}) {
        for (CImprovement* improvement : *list) {
            if (improvement != nullptr) {
                improvements.emplace_back(improvement);
            }
        }
    }
    return improvements;
}

// Destroyed units are not filtered out here; a caller that must not count them tests IsDestroyed
// itself.
std::vector<SmartPtr<CUnit>> CPlayer::HoldUnits() const
{
    std::vector<SmartPtr<CUnit>> units;
    CRecursiveLockGuard hold(m_UnitLock);
    for (CUnit* unit : m_Units) {
        if (unit != nullptr) {
            units.emplace_back(unit);
        }
    }
    return units;
}

// Adds expenses up as negative amounts and turns the sign at the end: cities at -12 and an
// improvement at -3 make -15, returned as 15.
float CPlayer::GetCityAndImprovementExpenses() const
{
    float total = SumOverCities(*this, [](const CCity& city) {
        return city.IsUnderSiege() ? 0.0f : city.GetGoldUpkeep();
    });
    const std::vector<SmartPtr<CImprovement>> improvements = HoldImprovements();
    for (const SmartPtr<CImprovement>& improvement : improvements) {
        // Only improvements that belong to no city are added here.
        if (improvement->IsOwnedByCity(nullptr)) {
            continue;
        }
        const float gold = improvement->GetResourceYield("Gold", 0);
        // A positive yield is no expense and must not offset one, so it is left out.
        if (gold < 0.0f) {
            total += gold;
        }
    }
    // Negating a plain 0.0f would return negative zero, which prints with a minus sign; the test
    // avoids that.
    return total != 0.0f ? -total : 0.0f;
}

// Sums cities, then units, then improvements outside cities, and only then applies the bonus and
// the tutorial factor. The wild creatures do no research.
float CPlayer::GetResearchPerTurn(int32_t includeBonus, const CTaxRateDef* taxRate) const
{
    if (IsWorldWildCreatures(m_PlayerIndex)) {
        return 0.0f;
    }
    float total = 0.0f;
    const uint32_t count = GetNumCities();
    for (uint32_t index = 0; index < count; ++index) {
        CCity* city = GetCityByIndex(index);
        if (city == nullptr) {
            continue;
        }
        if (!city->IsUnderSiege()) {
            total += city->GetResourceValue("Research", taxRate);
        }
        ReleaseCityRef(city);
    }
    for (const SmartPtr<CUnit>& unit : HoldUnits()) {
        if (!unit->IsDestroyed()) {
            total += unit->GetResourceProduction("Research");
        }
    }
    for (const SmartPtr<CImprovement>& improvement : HoldImprovements()) {
        if (!improvement->IsOwnedByCity(nullptr)) {
            total += improvement->GetResourceYield("Research", 0);
        }
    }
    // The bonus tops up research that exists; a player with a total of zero gets none of it.
    if (includeBonus != 0 && total > 0.0f) {
        total += m_ResearchPointsBonus;
    }
    // The factor comes last and so multiplies the bonus too: 10 from the cities and a bonus of 5
    // make 15, times 3.6 is 54.
    if (GetGameEndShell().IsTutorial()) {
        total *= TUTORIAL_RESEARCH_MULTIPLIER;
    }
    return total;
}

// The estimate uses the present rate with the bonus included and no tax rate given. Without a tech
// manager the answer is -1.
int32_t CPlayer::GetTurnsToResearchTech(const char* techName) const
{
    if (m_TechManager == nullptr) {
        return -1;
    }
    return m_TechManager->GetTurnsForNamedTech(GetResearchPerTurn(1, nullptr), techName);
}

int32_t CPlayer::GetTurnsToResearchPoints(float remaining) const
{
    if (m_TechManager == nullptr) {
        return -1;
    }
    // Here the remaining points come first and the rate second. Both are floats, so the compiler
    // would not notice a swap.
    return m_TechManager->GetTurnsToResearch(remaining, GetResearchPerTurn(1, nullptr));
}

float CPlayer::GetCurrentResearchFraction() const
{
    return m_TechManager != nullptr ? m_TechManager->GetCurrentResearchFraction(std::string()) : 0.0f;
}

std::string CPlayer::GetCurrentResearchName() const
{
    return m_TechManager != nullptr ? m_TechManager->GetCurrentResearchName() : std::string();
}

CTechData* CPlayer::GetCurrentResearchTech() const
{
    if (m_TechManager == nullptr) {
        return nullptr;
    }
    const std::string name = m_TechManager->GetCurrentResearchName();
    // An empty name means there is nothing to look up, and the result is null, as it is without a
    // tech manager.
    return name.empty() ? nullptr : FindTechData(name.c_str());
}

// Returns the value of the first modifier that fits; later ones are neither added nor compared, so
// the order of the list decides. No match gives 0, not 1.
float CPlayer::GetTotalHarvestMultiplier(const char* resourceName) const
{
    for (const COrvaneGameModifierInstance* instance : m_TemporaryModifiers) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier == nullptr) {
            continue;
        }
        const bool cityKind =
            platform::EqualsNoCase(modifier->ModType, "city") || platform::EqualsNoCase(modifier->ModType, "CityDefenseSummon");
        // A modifier without a resource fits every request, even one with a null name. With one
        // for "Gold" at 1.5 listed before an open one at 2, "gold" gets 1.5 and "Mana" gets 2.
        const bool resourceMatches = modifier->StrVal.empty() ||
                                     (resourceName != nullptr && platform::EqualsNoCase(modifier->StrVal, resourceName));
        if (cityKind && platform::EqualsNoCase(modifier->Attribute, "TotalHarvestMultiplier") && resourceMatches) {
            return modifier->Value;
        }
    }
    return 0.0f;
}

float CPlayer::GetBaseAbilityValue(const char* abilityName) const
{
    if (abilityName == nullptr) {
        return 0.0f;
    }
    // Looked up with find, since indexing the map would add an entry for every unknown name.
    auto found = m_BaseAbilities.find(abilityName);
    return found != m_BaseAbilities.end() ? found->second : 0.0f;
}

float CPlayer::GetTrainingAbilityValue(const char* name) const
{
    // The name "Sword" asks for "A_Training_Sword"; a null name asks for the bare prefix.
    const std::string ability = std::string("A_Training_") + (name != nullptr ? name : "");
    return GetAbilityValue(ability.c_str());
}

// The type held for the value name picks the parser, and a name of no listed type is ignored
// without a message. Null text is treated as empty, which sets a number to 0 and a text to empty.
void CPlayer::SetValueFromText(const char* valueName, const char* text)
{
    if (text == nullptr) {
        text = "";
    }
    switch (GetValueType(valueName)) {
    case VALUE_TEXT:
        SetTextValue(valueName, text);
        break;
    case VALUE_INT32:
        // Reading stops at the first character that is no digit: "12abc" gives 12, and text
        // without a leading number gives 0.
        SetIntValue(valueName, int32_t(std::strtol(text, nullptr, 10)));
        break;
    case VALUE_FLOAT:
        SetFloatValue(valueName, std::strtod(text, nullptr));
        break;
    case VALUE_INT64:
        SetInt64Value(valueName, int64_t(std::strtoll(text, nullptr, 10)));
        break;
    case VALUE_BOOL:
        // Unlike the other types, a flag keeps its value when the text is empty. Otherwise the
        // first character alone decides: "True", "t" and "10" set it, while "yes" clears it.
        if (text[0] != '\0') {
            SetBoolValue(valueName, (text[0] == 'T' || text[0] == 't' || text[0] == '1') ? 1 : 0);
        }
        break;
    default:
        break;
    }
}
