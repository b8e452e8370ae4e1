// The computer player's sovereign: its traits and strategy, and keeping it
// safe at home.
#include "game/AI/AIFaction.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIMilitaryStrategyType.h"
#include "game/City/City.h"
#include "game/Objects/Champion.h"

namespace
{
// The strategy's weights of the weapon kinds.
constexpr int32_t CATEGORY_PIERCING = 2;
constexpr int32_t CATEGORY_CUTTING = 3;
constexpr int32_t CATEGORY_BLUNT = 4;

// Out of a city and idle.
bool IsIdleOutside(const CUnit& unit)
{
    return !unit.IsInCity() && !unit.HasDestination();
}
} // namespace

// The reference GetSovereign hands out is adopted by Attach and given back when the function
// returns. A missing sovereign, one that is not a CChampion and a null trait name all give false,
// since dynamic_cast of null is null.
bool CAIFaction::SovereignHasTrait(const char* traitName) const
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    const auto* champion = dynamic_cast<const CChampion*>(sovereign.Get());
    return champion != nullptr && traitName != nullptr && champion->HasAITrait(traitName);
}

const char* CAIFaction::GetSovereignFirstTraitName() const
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    const auto* champion = dynamic_cast<const CChampion*>(sovereign.Get());
    return champion != nullptr ? champion->GetFirstAITraitName() : nullptr;
}

const char* CAIFaction::GetSovereignLastTraitName() const
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    const auto* champion = dynamic_cast<const CChampion*>(sovereign.Get());
    return champion != nullptr ? champion->GetLastAITraitName() : nullptr;
}

// Takes two steps, from the sovereign to its military strategy and from there to the weight. A
// break in either step, such as a strategy object of another type, gives 0, so a caller can't tell
// it from a weight that is really 0.
float CAIFaction::GetSovereignPrefMult(int32_t category) const
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    const auto* champion = dynamic_cast<const CChampion*>(sovereign.Get());
    if (champion == nullptr) {
        return 0.0f;
    }
    SmartPtr<CDataDefObject> strategy;
    strategy.Attach(champion->GetMilitaryStrategy());
    const auto* type = dynamic_cast<const CAIMilitaryStrategyType*>(strategy.Get());
    return type != nullptr ? type->GetPreferenceWeight(category) : 0.0f;
}

float CAIFaction::GetSovereignPrefMultPiercing() const
{
    return GetSovereignPrefMult(CATEGORY_PIERCING);
}

float CAIFaction::GetSovereignPrefMultCutting() const
{
    return GetSovereignPrefMult(CATEGORY_CUTTING);
}

float CAIFaction::GetSovereignPrefMultBlunt() const
{
    return GetSovereignPrefMult(CATEGORY_BLUNT);
}

// A sovereign that already has an AI behavior is left alone, and the early return then also keeps
// the dynasty's champion from being sent.
void CAIFaction::SendSovereignHome()
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    if (sovereign == nullptr || sovereign->GetAIUnitBehavior() != nullptr) {
        return;
    }
    SmartPtr<CCity> capital;
    capital.Attach(GetCapitalCity());
    if (IsIdleOutside(*sovereign)) {
        // Without a capital there is nowhere to walk to, so the idle sovereign tries to found the
        // kingdom on the spot. FoundKingdom checks the city count itself and does nothing if
        // cities exist.
        if (capital == nullptr) {
            FoundKingdom();
            return;
        }
        sovereign->RequestSetDestinationToCity(capital.Get());
    }
    SmartPtr<CUnit> champion;
    champion.Attach(GetDynastyChampion());
    // The capital is tested again because a sovereign that is in a city or travelling skips the
    // founding branch and gets here even when there is none.
    if (champion != nullptr && capital != nullptr && IsIdleOutside(*champion)) {
        champion->RequestSetDestinationToCity(capital.Get());
    }
}

// Returns 0 when the player has a city or no sovereign, otherwise whatever the unit action
// returns.
int32_t CAIFaction::FoundKingdom()
{
    if (GetNumCities() != 0) {
        return 0;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    if (sovereign == nullptr) {
        return 0;
    }
    return sovereign->PerformUnitAction(CUnit::ACTION_FOUND_KINGDOM, 0, -1);
}
