#include "game/Map/TileModGameModifier.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/IDataDefTypeList.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string FieldOf(const CDataDefObject* modifier, const char* field)
{
    const CGenericDataDef* generic = dynamic_cast<const CGenericDataDef*>(modifier);
    const char* value = generic != nullptr ? generic->FindFieldValue(field) : nullptr;
    return value != nullptr ? value : "(none)";
}
} // namespace

TEST(TileModGameModifier, EachKindGrantsItsModifier)
{
    RegisterDataDefTypes();
    GetDataDefTypeListByTag("UnitStatType")->DestroyPass();
    const std::string stats =
        "<UnitStatTypes>\n"
        "\t<UnitStatType InternalName=\"UnitStat_Armor\">\n\t\t<IsPhysicalStat>1</IsPhysicalStat>\n"
        "\t\t<IsDefenseStat>true</IsDefenseStat>\n\t</UnitStatType>\n"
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
        const char* value;
    };
    const SCase cases[] = {
        {0, "City", "UnitStat_Armor", "25"},    {3, "City", "UnitStat_Armor", "-50"},
        {5, "City", "UnitStat_Strike", "50"},   {6, "City", "UnitStat_Strike", "-25"},
        {8, "Resource", "(none)", "1"},         {9, "Resource", "(none)", "2"},
        {16, "Resource", "(none)", "9"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        SmartPtr<CDataDefObject> modifier;
        modifier.Attach(CreateTileModGameModifier(c.kind));
        ASSERT_TRUE(modifier);
        EXPECT_STREQ(modifier->GetTagName(), "GameModifier");
        EXPECT_EQ(FieldOf(modifier.Get(), "ModType"), c.modType);
        EXPECT_EQ(FieldOf(modifier.Get(), "StrVal"), c.strVal);
        EXPECT_EQ(FieldOf(modifier.Get(), "Value"), c.value);
        EXPECT_EQ(FieldOf(modifier.Get(), "PerTurn"), "true");
        EXPECT_EQ(FieldOf(modifier.Get(), "Attribute"), c.kind < 8 ? "AdjustDefendingUnit" : "TileYieldEssence");
    }
    EXPECT_EQ(CreateTileModGameModifier(17), nullptr);
    EXPECT_EQ(CreateTileModGameModifier(-1), nullptr);
    GetDataDefTypeListByTag("UnitStatType")->DestroyPass();
}
