/*
 * Checks the lookups a player uses for a resource type, the default tax rate and a faction's
 * crest. Each returns null when nothing fits and otherwise a reference for the caller, which the
 * tests take with Attach. At the end of each test DescribeHeld must be empty, which shows that no
 * reference is left over.
 */
#include "game/Player/PlayerDefinitionLookups.h"

#include "engine/Core/SmartPtr.h"
#include "tests/game/Player/PlayerTestDefinitions.h"

#include <gtest/gtest.h>

namespace
{
TEST(PlayerDefinitionLookups, ResourceByInternalNameThenByEconomicKey)
{
    CTestPlayerDefinitions definitions;
    CResourceType* gold = definitions.AddResource("Gold", {});
    CResourceType* coin = definitions.AddResource("Res_Coin", {});
    coin->SetType("Coinage");
    struct SCase
    {
        const char* name;
        const CResourceType* expected;
    };
    // The internal name matches in any case; Coinage is no internal name and finds the coin by its
    // type instead.
    const SCase cases[] = {
        {"Gold", gold}, {"gOLD", gold}, {"Res_Coin", coin}, {"Coinage", coin},
        {"Silver", nullptr}, {"", nullptr}, {nullptr, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        SmartPtr<CResourceType> found;
        found.Attach(FindPlayerResourceType(c.name));
        EXPECT_EQ(found.Get(), c.expected);
        if (c.expected != nullptr) {
            EXPECT_EQ(definitions.ExtraReferences(c.expected), 1) << "the caller's reference";
        }
    }
    EXPECT_EQ(definitions.DescribeHeld(), "");
}

TEST(PlayerDefinitionLookups, DefaultTaxRateNeedsTheGlobalRecordAndAListedRate)
{
    CTestPlayerDefinitions definitions;
    CTaxRateDef* normal = definitions.AddTaxRate("TaxRate_Normal", 0.2f, 1.0f);
    EXPECT_EQ(FindDefaultTaxRateDef(), nullptr) << "no global record";

    // A record that names a rate not in the list gives null, like no record at all.
    definitions.SetDefaultTaxRate("TaxRate_Missing");
    EXPECT_EQ(FindDefaultTaxRateDef(), nullptr);

    definitions.SetDefaultTaxRate("TaxRate_Normal");
    SmartPtr<CTaxRateDef> rate;
    rate.Attach(FindDefaultTaxRateDef());
    EXPECT_EQ(rate.Get(), normal);
    // Releases the reference before the final check, which would otherwise still find it held.
    rate.Attach(nullptr);
    EXPECT_EQ(definitions.DescribeHeld(), "");
}

TEST(PlayerDefinitionLookups, CrestByTheFactionsExactName)
{
    CTestPlayerDefinitions definitions;
    CDataDefObject* lion = definitions.AddLogo("Logo_Lion");
    struct SCase
    {
        const char* logo;
        const CDataDefObject* expected;
    };
    // Unlike resource names, the logo must match in case too.
    const SCase cases[] = {{"Logo_Lion", lion}, {"logo_lion", nullptr}, {"Logo_Wolf", nullptr}, {"", nullptr}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.logo);
        CFactionConfig* faction = definitions.AddFaction("Faction_A", {"A", 0, c.logo, ""});
        SmartPtr<CLogoType> crest;
        crest.Attach(FindFactionLogoType(*faction));
        EXPECT_EQ(crest.Get(), c.expected);
    }
    EXPECT_EQ(definitions.DescribeHeld(), "");
}
} // namespace
