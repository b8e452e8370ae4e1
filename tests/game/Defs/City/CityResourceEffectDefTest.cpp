/*
 * Checks the rules that turn one city resource into another, first as single definitions and then
 * as a loaded set. Single objects are filled through SetField and sent through a byte image. The
 * list test loads resource types and effects together, because whether an effect feeds a global
 * resource depends on the Global flag of its output type. The questions asked there walk the
 * loaded effects and match resources by name.
 */
#include "game/Defs/City/CityResourceEffectDef.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(CityResourceEffectDef, EffectTypesIgnoreCaseAndUnknownOnesWarn)
{
    CTestLog log;
    struct SCase
    {
        const char* text;
        int32_t type;
    };
    // The texts vary in letter case on purpose. The two long names are close to each other, so a
    // comparison of just the first letters could mix them up.
    const SCase cases[] = {
        {"harvest", RESOURCE_EFFECT_HARVEST},
        {"TotalPenaltyAsPercentage", RESOURCE_EFFECT_TOTAL_PENALTY_AS_PERCENTAGE},
        {"TOTALTAKEAWAYHARVESTASPERCENTAGE", RESOURCE_EFFECT_TOTAL_TAKE_AWAY_HARVEST_AS_PERCENTAGE},
        {"Plunder", RESOURCE_EFFECT_NONE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        CCityResourceEffectDef effect;
        // Even the unknown "Plunder" returns 1: the tag was handled, and the bad value shows up as
        // type none plus a warning in the log.
        EXPECT_EQ(effect.SetField("EffectType", c.text), 1);
        EXPECT_EQ(effect.GetEffectType(), c.type);
    }
    EXPECT_EQ(log.Count("WARNING: Read invalid city resource effect def Plunder"), 1u);

    CCityResourceEffectDef effect;
    // An empty text and a tag in the wrong case are both refused with 0, so the input stays empty.
    // Only the effect type's text ignores case, not the tags.
    EXPECT_EQ(effect.SetField("InputResource", ""), 0);
    EXPECT_EQ(effect.SetField("inputresource", "Food"), 0);
    EXPECT_TRUE(effect.GetInputResource().empty());

    effect.SetField("InputResource", "Food");
    effect.SetField("OutputResource", "Population");
    effect.SetField("ResourceForMultiplierOnInput", "Prestige");
    effect.SetField("EffectType", "Harvest");
    CCityResourceEffectDef loaded;
    // Four different values, so that fields read back in the wrong order would be seen.
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(effect, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(loaded.GetInputResource(), "Food");
    EXPECT_EQ(loaded.GetOutputResource(), "Population");
    EXPECT_EQ(loaded.GetResourceForMultiplierOnInput(), "Prestige");
    EXPECT_EQ(loaded.GetEffectType(), RESOURCE_EFFECT_HARVEST);
}

class CityResourceEffectDefList : public CDefinitionsTest
{
};

TEST_F(CityResourceEffectDefList, AnswersTheCitysQuestions)
{
    // Effect_Tax turns Ore into Food, which is not global, and Effect_Trade turns Ore into Gold,
    // which is, with Prestige as its multiplier. Stone appears in neither.
    ReadXml("<Defs>"
            "<ResourceType InternalName='Gold'><Type>Gold</Type><Global>true</Global></ResourceType>"
            "<ResourceType InternalName='Food'><Type>Food</Type><Global>false</Global></ResourceType>"
            "<ResourceType InternalName='Ore'><Type>Ore</Type></ResourceType>"
            "<ResourceType InternalName='Prestige'><Type>Prestige</Type></ResourceType>"
            "<ResourceType InternalName='Stone'><Type>Stone</Type></ResourceType>"
            "<CityResourceEffectDef InternalName='Effect_Tax'><InputResource>Ore</InputResource>"
            "<OutputResource>Food</OutputResource></CityResourceEffectDef>"
            "<CityResourceEffectDef InternalName='Effect_Trade'><InputResource>Ore</InputResource>"
            "<OutputResource>Gold</OutputResource><ResourceForMultiplierOnInput>Prestige</ResourceForMultiplierOnInput>"
            "</CityResourceEffectDef>"
            "</Defs>");
    ASSERT_EQ(GetCityResourceEffectDefCount(), 2);
    // Two effects give the valid indices 0 and 1. The count itself and a negative index answer
    // nullptr.
    EXPECT_EQ(GetCityResourceEffectDefByIndex(2), nullptr);
    EXPECT_EQ(GetCityResourceEffectDefByIndex(-1), nullptr);
    EXPECT_EQ(FindCityResourceEffectDef("effect_trade"), nullptr);

    // Asks about the multiplier role alone: Ore is an input of both effects and still gets false.
    // Names are compared with case.
    EXPECT_TRUE(IsMultiplierInputResource("Prestige"));
    EXPECT_FALSE(IsMultiplierInputResource("prestige"));
    EXPECT_FALSE(IsMultiplierInputResource("Ore"));

    struct SCase
    {
        const char* resource;
        bool feeds;
    };
    // Ore feeds Food (not global) first, then Gold (global); Stone feeds nothing.
    const SCase cases[] = {{"Ore", true}, {"Prestige", true}, {"Stone", false}, {"Gold", false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.resource);
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceTypeTimed(c.resource));
        ASSERT_NE(type.Get(), nullptr);
        // A multiplier counts as feeding: Prestige is true because Effect_Trade puts out Gold.
        // Gold itself is just an output and gives false. Ore needs the search to go on past its
        // first match, since that one leads to Food.
        EXPECT_EQ(FeedsGlobalResourceEffect(type.Get()), c.feeds);
    }
    EXPECT_FALSE(FeedsGlobalResourceEffect(nullptr));

    // Outputs are gathered whether global or not. Inputs such as Ore and the multiplier Prestige
    // stay out.
    std::set<std::string> outputs;
    CollectCityResourceEffectOutputs(outputs);
    EXPECT_EQ(outputs, (std::set<std::string>{"Food", "Gold"}));
}
