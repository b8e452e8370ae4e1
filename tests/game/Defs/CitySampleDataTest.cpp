/*
 * Checks that the sample data files fit together well enough to run a city. Setup loads six files
 * into the definition lists, finishes loading and then installs the link between improvement types
 * and their art. The tests afterwards only look things up by name and follow references: from hub
 * to next hub, from building to tile design and icon, from perk to the improvement it grants. A
 * failure here usually points to the data, not to the code that reads it. Lookups are attached to
 * smart pointers, which release their references at the end of the scope.
 */
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeArtDef.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/TestPaths.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// The sample data a city's life needs: the hub chain and its barriers, the
// lots and buildings with their tile quarters, the site yields, the city
// terrain, the company and the city perks.
class CitySampleDataTest : public CDefinitionsTest
{
protected:
    // The base setup runs first, before any file is read. Finishing comes after the last file,
    // when definitions in one file can find those in another, such as types and their art.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        // The file name goes along with the text as the source name that the reader is given.
        for (const char* file : {"TerrainTypes.xml", "ResourceTypes.xml", "ImprovementTypes.xml", "WorldArt.xml",
                                 "UnitGroupings.xml", "AbilityBonuses.xml"}) {
            ReadXml(ReadDataFile(file), file);
        }
        FinishLoadingAllDefinitions();
        InstallImprovementTypeArtSeam();
    }

    // Undoes the setup in reverse: the art link goes before the base class clears up the
    // definitions.
    void TearDown() override
    {
        UninstallImprovementTypeArtSeam();
        CDefinitionsTest::TearDown();
    }

    // The "Population" level barrier of the hub type: its value and the hub
    // it upgrades to; 0 and "" without one.
    static float Barrier(const char* hub, std::string& upgrade)
    {
        // Cleared on entry because the caller passes the same string for one hub after another. A
        // hub without a barrier would otherwise seem to keep the previous upgrade.
        upgrade.clear();
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(hub));
        EXPECT_NE(type.Get(), nullptr) << hub;
        float value = 0.0f;
        // A failed EXPECT does not leave the function, so a missing hub has to walk an empty list
        // here instead of a null pointer. The result is then 0 and an empty upgrade.
        for (const COrvaneGameModifier* modifier : type.Get() != nullptr ? type->GetGameModifiers()
                                                                         : std::vector<COrvaneGameModifier*>()) {
            if (modifier->ModType == "LevelBarrier" && modifier->Attribute == "Population") {
                // There is no break: with several matching barriers the last one would win.
                value = modifier->Value;
                upgrade = modifier->CityUpgrade;
            }
        }
        return value;
    }
};
} // namespace

// Follows the chain by name: the upgrade found on each of the first two hubs is the hub asked
// about next. The last one answers 0, which means no barrier and not a barrier at zero.
TEST_F(CitySampleDataTest, TheHubChainLevelsAtFourAndEight)
{
    std::string upgrade;
    EXPECT_FLOAT_EQ(Barrier("CityHub1", upgrade), 4.0f);
    EXPECT_EQ(upgrade, "CityHub2");
    EXPECT_FLOAT_EQ(Barrier("CityHub2", upgrade), 8.0f);
    EXPECT_EQ(upgrade, "CityHub3");
    EXPECT_FLOAT_EQ(Barrier("CityHub3", upgrade), 0.0f) << "the last hub has no barrier";
}

TEST_F(CitySampleDataTest, BuildingsCoverTheirQuartersAndCarryTheirRules)
{
    const struct
    {
        const char* type;
        uint32_t quarters;
    } cases[] = {
        {"SmallEmptyLot", 1}, {"LargeEmptyLot", 15}, {"Croft", 1}, {"Barracks", 15}, {"CityHub1", 15},
    };
    // 15 has the four lowest bits set and 1 just the first. The type name is streamed so that a
    // failure says which row it was.
    for (const auto& c : cases) {
        EXPECT_EQ(GetImprovementTypeQuarters(c.type), c.quarters) << c.type;
    }
    SmartPtr<CImprovementType> guildhall;
    guildhall.Attach(FindImprovementTypeByName("Guildhall"));
    ASSERT_NE(guildhall.Get(), nullptr);
    EXPECT_EQ(guildhall->GetRequiresCityImprovement(), 2);
    // Counts the entries only. Which improvements they are is not checked.
    EXPECT_EQ(guildhall->GetRequiredImprovements().size(), 3u);
    SmartPtr<CImprovementType> shrine;
    shrine.Attach(FindImprovementTypeByName("Shrine"));
    ASSERT_NE(shrine.Get(), nullptr);
    EXPECT_EQ(shrine->GetAllowedPerCity(), 1);
}

// City build mode shows the croft under the pointer: its design must hold
// something to draw, and its cloth-map icon must be a picture of the install
// (looked up by file name, as the textures are).
TEST_F(CitySampleDataTest, TheCroftHasABuildingToShowAndAnIcon)
{
    SmartPtr<CImprovementType> croft;
    croft.Attach(FindImprovementTypeByName("Croft"));
    ASSERT_NE(croft.Get(), nullptr);
    SmartPtr<CTileDesign> design;
    // The temporary string behind c_str lives until the end of this statement, long enough for the
    // lookup to read it.
    design.Attach(FindTileDesign(croft->GetTileDesignName(nullptr).c_str()));
    ASSERT_NE(design.Get(), nullptr);
    EXPECT_GT(design->GetObjectCount(), 0u) << "an empty design draws nothing";
    const std::string icon = croft->GetDrawnIcon(nullptr);
    // Must come before the search: an empty name could match nothing useful, and the failure would
    // look like a missing picture.
    ASSERT_FALSE(icon.empty());
    bool found = false;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(GetTestDataDir()) + "/Gfx")) {
        // Compares the last part of each path, so the icon may lie in any folder below Gfx. The
        // walk goes on after a hit, and the flag keeps it.
        found = found || entry.path().filename() == icon;
    }
    EXPECT_TRUE(found) << icon;
}

TEST_F(CitySampleDataTest, SitesYieldTheirResourcesAndCitiesHaveTheirTerrain)
{
    for (const char* name : {"TileYieldGrain", "TileYieldMaterials", "TileYieldEssence", "Production"}) {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceTypeTimed(name));
        EXPECT_NE(type.Get(), nullptr) << name;
    }
    SmartPtr<CTerrainType> city;
    city.Attach(FindTerrainType("City"));
    ASSERT_NE(city.Get(), nullptr);
    EXPECT_EQ(city->GetCategory(), TERRAIN_CATEGORY_CITY);
    SmartPtr<CTerrainType> pasture;
    pasture.Attach(FindTerrainType("Terrain_Pasture"));
    ASSERT_NE(pasture.Get(), nullptr);
    bool grain = false;
    for (const COrvaneGameModifier* modifier : pasture->GetModifiers()) {
        // One modifier has to match in both type and attribute. Two different modifiers that each
        // match one half do not count.
        grain = grain || (modifier->ModType == "Resource" && modifier->Attribute == "TileYieldGrain");
    }
    EXPECT_TRUE(grain);

    SmartPtr<CUnitGroupingType> company;
    company.Attach(FindUnitGroupingType("Grouping_Company"));
    ASSERT_NE(company.Get(), nullptr);
    EXPECT_EQ(company->GetTroopCount(), 8);

    SmartPtr<CAbilityBonus> perks;
    perks.Attach(FindAbilityBonus("CityLevelPerks"));
    ASSERT_NE(perks.Get(), nullptr);
    EXPECT_EQ(perks->HasAbilityBonusType(4), 1);
    EXPECT_EQ(perks->GetOptionCount(), 5);
    // The charter that grants the shrine, which the city may then build.
    // The option hands out a reference with its modifier.
    SmartPtr<CDataDefObject> held;
    // Each option is released at the end of its turn, while the modifier is kept in a pointer
    // declared outside the loop, so it can still be examined afterwards.
    for (int32_t i = 0; i < perks->GetOptionCount(); ++i) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(perks->GetOption(i));
        if (option && std::string(option->GetInternalName()) == "CityPerk_Shrine") {
            held.Attach(option->GetModifier(0));
        }
    }
    // The cast gives nullptr both when no such option was found and when its first modifier is of
    // another class, so the one check below covers both cases.
    const auto* grant = dynamic_cast<const COrvaneGameModifier*>(held.Get());
    ASSERT_NE(grant, nullptr);
    EXPECT_TRUE(grant->IsCityUnlockImprovement());
    EXPECT_EQ(grant->StrVal, "Shrine");
    EXPECT_EQ(grant->BoolVal1, 1);
}
