/*
 * Checks which perks a city is offered on levelling up, and that the draw can be repeated. The
 * fixture loads one small City_Level pool from XML, and its helper reduces each offer to option
 * names in drawn order, so that the tests can compare whole draws.
 */
#include "game/City/City.h"

#include "game/Defs/AbilityBonusOption.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The name goes into a single-quoted attribute unescaped, so it must hold no quote or markup
// characters.
std::string PerkOptionXml(const char* name, int32_t likelihood, int32_t level)
{
    return std::string("<AbilityBonusOption InternalName='") + name + "'><Likelihood>" + std::to_string(likelihood) +
           "</Likelihood><RequiredLevel>" + std::to_string(level) + "</RequiredLevel></AbilityBonusOption>";
}

// Three level-1 perks of weights 1, 2 and 3; the only level-2 perk weighs 0.
const std::string CITY_PERKS_XML = "<AbilityBonuses><AbilityBonus InternalName='GrowthPerks'>"
                                   "<AbilityBonusType>City_Level</AbilityBonusType>" +
                                   PerkOptionXml("P_A", 1, 1) + PerkOptionXml("P_B", 2, 1) +
                                   PerkOptionXml("P_C", 3, 1) + PerkOptionXml("P_Zero", 0, 2) +
                                   "</AbilityBonus></AbilityBonuses>";

class CityLevelUpPerksTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml(CITY_PERKS_XML);
        FinishLoadingAllDefinitions();
    }

    static std::vector<std::string> Offer(const CCity& city)
    {
        std::vector<CAbilityBonusOption*> offered;
        city.OfferLevelUpPerks(offered);
        std::vector<std::string> names;
        for (CAbilityBonusOption* option : offered) {
            names.push_back(option->GetInternalName());
            // Each offered option arrives with a reference that the caller must give back.
            option->Release();
        }
        return names;
    }
};
} // namespace

// Five offers from three candidates give each once; the draw follows the
// seeded generator, so the deciding machine's draw repeats from its seed.
TEST_F(CityLevelUpPerksTest, EveryCandidateIsOfferedOnceInASeededOrder)
{
    CCity city(4);
    ASSERT_EQ(city.GetLevel(), 1);
    platform::CrtSrand(7);
    const std::vector<std::string> first = Offer(city);
    // Sorting a copy checks which perks came, while the untouched order is kept for the repeat
    // below.
    std::vector<std::string> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"P_A", "P_B", "P_C"}));
    // Without the same seed again, the second draw would go on from the generator's advanced
    // state.
    platform::CrtSrand(7);
    EXPECT_EQ(Offer(city), first);
}

// At level 2 the perks requiring level 1 drop out too, so a required level is matched exactly, not
// as a minimum; that leaves P_Zero, whose weight 0 can never be drawn.
TEST_F(CityLevelUpPerksTest, APoolWithoutWeightOffersNothing)
{
    CCity city(4);
    city.SetLevel(2);
    EXPECT_TRUE(Offer(city).empty());
}
