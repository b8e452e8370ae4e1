/*
 * Checks which sovereign type a computer player's faction leads with, depending on the type the
 * local player has chosen. The fixture reads factions and unit types from inline XML and puts new
 * game settings into the shell's context. Each test sets the local choice there first and then
 * asks for a faction's type by name, so the context is the state that links the two steps.
 */
#include "game/Shell/ComputerSovereignType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/PlayerSettings.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Two factions led by the same sovereign type and one led by a type that
// does not exist.
class ComputerSovereignTypeTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml("<RaceConfigs>"
                "<RaceConfig InternalName='Faction_North'><SovereignUnitType>Lord</SovereignUnitType>"
                "<MaleUnitType>Lord</MaleUnitType><FemaleUnitType>Lady</FemaleUnitType></RaceConfig>"
                "<RaceConfig InternalName='Faction_Coast'><SovereignUnitType>Lord</SovereignUnitType>"
                "<MaleUnitType>Lord</MaleUnitType><FemaleUnitType>Lady</FemaleUnitType></RaceConfig>"
                "<RaceConfig InternalName='Faction_Lost'><SovereignUnitType>Ghost</SovereignUnitType>"
                "</RaceConfig></RaceConfigs>");
        // Lord is the only male type, so the gender read back in the last test shows that a new
        // design follows Lord and not Lady.
        ReadXml("<UnitTypes>"
                "<UnitType InternalName='Lord'><DisplayName>Lord</DisplayName><Gender>Male</Gender>"
                "<IsSovereign>1</IsSovereign></UnitType>"
                "<UnitType InternalName='Lady'><DisplayName>Lady</DisplayName><Gender>Female</Gender>"
                "<IsSovereign>1</IsSovereign></UnitType>"
                "</UnitTypes>");
        // Comes after both documents, since the factions name unit types that are read after them.
        FinishLoadingAllDefinitions();
        SmartPtr<CGameSettings> settings(new CGameSettings());
        GetShellGameContext().SetGameSettings(settings.Get());
    }

    void TearDown() override
    {
        // The context outlives the fixture, so settings left in it would reach the next test.
        GetShellGameContext().ClearCurrentGame();
        CDefinitionsTest::TearDown();
    }

    static void ChooseLocalSovereign(const char* name)
    {
        SmartPtr<CPlayerSettings> local;
        local.Attach(GetShellGameContext().GetGameSettings()->GetLocalPlayerSettings());
        local->SetSovereign(name);
    }

    static std::string TypeFor(const char* factionName)
    {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindFactionByName(factionName));
        // An ASSERT would not compile in a function that returns a value, so a missing faction is
        // reported here and answered with an empty name.
        EXPECT_TRUE(faction);
        return faction ? GetComputerPlayerSovereignType(*faction.Get()) : std::string();
    }
};
} // namespace

TEST_F(ComputerSovereignTypeTest, TheFactionsOwnUnlessItIsThePlayersChoice)
{
    struct SCase
    {
        const char* name;
        const char* localChoice;
        const char* faction;
    };
    // With Lady chosen, Faction_North keeps Lord because the two do not clash. Ghost does clash
    // with Faction_Lost's own type, but no such unit type exists, so the name comes back
    // unchanged.
    const SCase cases[] = {
        {"nothing chosen", "", "Faction_North"},
        {"another sovereign chosen", "Lady", "Faction_North"},
        {"the chosen type does not exist", "Ghost", "Faction_Lost"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseLocalSovereign(c.localChoice);
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindFactionByName(c.faction));
        ASSERT_TRUE(faction);
        EXPECT_EQ(TypeFor(c.faction), faction->GetSovereignUnitType());
    }
    // Takes the settings away, and the local choice with them; the faction's own type must still
    // come back.
    GetShellGameContext().ClearCurrentGame();
    EXPECT_EQ(TypeFor("Faction_North"), "Lord") << "no game settings";
}

// The player picked the sovereign two computer factions would lead with (in
// another letter case): each gets a design of its own, registered, of the
// same gender and still a sovereign.
TEST_F(ComputerSovereignTypeTest, ThePlayersChoiceGivesEachFactionANewDesign)
{
    // Only a comparison that ignores case finds the clash with Lord; an exact one would return
    // Lord for both factions.
    ChooseLocalSovereign("LORD");
    const std::string north = TypeFor("Faction_North");
    const std::string coast = TypeFor("Faction_Coast");
    EXPECT_NE(north, "Lord");
    EXPECT_NE(coast, "Lord");
    EXPECT_NE(north, coast);
    for (const std::string& name : {north, coast}) {
        SCOPED_TRACE(name);
        SmartPtr<CUnitType> design;
        design.Attach(FindUnitTypeByName(name.c_str()));
        // Stops the test here on a null pointer, before the lines below use it.
        ASSERT_TRUE(design) << "registered under its internal name";
        EXPECT_EQ(design->IsSovereign(), 1);
        EXPECT_EQ(design->GetGender(), 0);
    }
}
