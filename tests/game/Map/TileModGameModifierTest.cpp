/*
 * Checks the game modifier built for each of several tile mod kinds, against a small set of unit
 * stats loaded from XML in memory. The stats must be loaded first, because the expected modifiers
 * name them.
 */
#include "game/Map/TileModGameModifier.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/OrvaneGameModifier.h"

#include <gtest/gtest.h>


TEST(TileModGameModifier, EachKindGrantsItsModifier)
{
    RegisterDataDefTypes();
    // The stat list is reached by tag and outlives the test, so it is cleared before the load and
    // again at the end to keep these stats apart from those of other tests.
    GetDataDefTypeListByTag("UnitStatType")->DestroyPass();
    // Armor and Ward are both defence stats, but only Armor is physical. The cases expect Armor
    // and never Ward, so a choice made on the defence flag alone would be noticed.
    const std::string stats =
        "<UnitStatTypes>\n"
        "\t<UnitStatType InternalName=\"UnitStat_Armor\">\n\t\t<IsPhysicalStat>1</IsPhysicalStat>\n"
        "\t\t<IsDefenseStat>1</IsDefenseStat>\n\t</UnitStatType>\n"
        "\t<UnitStatType InternalName=\"UnitStat_Ward\">\n\t\t<IsPhysicalStat>0</IsPhysicalStat>\n"
        "\t\t<IsDefenseStat>1</IsDefenseStat>\n\t</UnitStatType>\n"
        "\t<UnitStatType InternalName=\"UnitStat_Strike\">\n\t\t<IsPhysicalStat>1</IsPhysicalStat>\n"
        "\t\t<IsAttackStat>1</IsAttackStat>\n\t</UnitStatType>\n"
        "</UnitStatTypes>\n";
    GenericLoadXMLBuffer(stats.data(), stats.size(), "UnitStatTypes.xml", nullptr, nullptr, 0);

    struct SCase
    {
        int32_t kind;
        const char* modType;
        const char* strVal;
        float value;
    };
    // Kinds below 8 give a percentage on a unit stat. From 8 on the value is a flat yield, and the
    // rows fit kind minus 7: 8 gives 1 and 16 gives 9.
    const SCase cases[] = {
        {0, "City", "UnitStat_Armor", 25.0f},    {3, "City", "UnitStat_Armor", -50.0f},
        {5, "City", "UnitStat_Strike", 50.0f},   {6, "City", "UnitStat_Strike", -25.0f},
        {8, "Resource", "", 1.0f},               {9, "Resource", "", 2.0f},
        {16, "Resource", "", 9.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        SmartPtr<COrvaneGameModifier> modifier;
        modifier.Attach(CreateTileModGameModifier(c.kind));
        ASSERT_TRUE(modifier);
        EXPECT_STREQ(modifier->GetTagName(), "GameModifier");
        EXPECT_EQ(modifier->ModType, c.modType);
        EXPECT_EQ(modifier->StrVal, c.strVal);
        EXPECT_FLOAT_EQ(modifier->Value, c.value);
        EXPECT_EQ(modifier->PerTurn, 1);
        EXPECT_EQ(modifier->Percent, c.kind < 8 ? 1 : 0);
        EXPECT_EQ(modifier->Attribute, c.kind < 8 ? "AdjustDefendingUnit" : "TileYieldEssence");
    }
    // One past the highest kind tested above, and one below the lowest: both give null.
    EXPECT_EQ(CreateTileModGameModifier(17), nullptr);
    EXPECT_EQ(CreateTileModGameModifier(-1), nullptr);
    GetDataDefTypeListByTag("UnitStatType")->DestroyPass();
}
