/*
 * Checks what a world prop takes from the tile design it is set to: its display name, its
 * modifiers, the totals they give for a unit stat, and a counted reference on the design object.
 * The fixture reads three designs from XML before each test, and the tests reach them by name
 * through SetTileDesign. One test reads raw totals straight off the prop, the next sends the same
 * design through UnitStatCalcHelpers and then destroys the prop, and the last follows the design's
 * reference count while the prop changes names.
 */
#include "game/Objects/WorldProp.h"

#include "engine/Core/SmartPtr.h"
#include "game/Objects/UnitLocationStatBonus.h"
#include "game/Objects/UnitStatEffect.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Props on designs read from XML: one that fortifies its tile, one whose
// only modifier is for another stat, and a plain one.
class WorldPropDesignTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        // Returns a std::string, which lets the bare literals around the calls below be joined
        // with +.
        auto modifier = [](const char* modType, const char* attribute, const char* stat, const char* op,
                           const char* value) {
            return std::string("<GameModifier><ModType>") + modType + "</ModType><Attribute>" + attribute +
                   "</Attribute><StrVal>" + stat + "</StrVal><Operator>" + op + "</Operator><Value>" + value +
                   "</Value></GameModifier>";
        };
        // P_Rampart's five modifiers share two stats and three groups. The Player one is part of
        // the modifier count of 5, yet its 100 must show up in no total; a Defense total of 102
        // would mean the group was ignored.
        ReadXml("<TileDesigns>"
                "<TileDesign InternalName='P_Rampart'><DisplayName>Rampart</DisplayName>" +
                modifier("City", "AdjustDefendingUnit", "UnitStat_Defense", "", "2") +
                modifier("Unit", "AdjustUnitStat", "UnitStat_Defense", "*", "1.5") +
                modifier("Unit", "AdjustUnitStat", "UnitStat_Defense", "%", "10") +
                modifier("Unit", "AdjustUnitStat", "UnitStat_Attack", "", "4") +
                // Neither group: never counted.
                modifier("Player", "AdjustUnitStat", "UnitStat_Defense", "", "100") +
                "</TileDesign>"
                "<TileDesign InternalName='P_Totem'><DisplayName>Totem</DisplayName>" +
                modifier("Unit", "AdjustUnitStat", "UnitStat_Morale", "", "1") +
                "</TileDesign>"
                "<TileDesign InternalName='P_Stump'><DisplayName>Stump</DisplayName></TileDesign>"
                "</TileDesigns>");
    }
};
} // namespace

TEST_F(WorldPropDesignTest, TheDesignsModifiersGiveTheTotalsOfTheStat)
{
    struct SCase
    {
        const char* name;
        const char* design;
        const char* stat;
        const char* displayName;   // null: none
        int32_t modifierCount;
        // The return value, 1 or 0, and not a number of modifiers: P_Rampart has three that fit
        // UnitStat_Defense and still gives 1.
        int32_t matched;
        float added;
        float multiplied;
        // In percent points as written in the XML, so 10 and not 0.1.
        float percent;
    };
    // Differs from the neutral results 0, 1 and 0, so a call that writes defaults can be told from
    // one that writes nothing. Without a design the totals must stay untouched; with a design but
    // no match they are overwritten with the neutral values.
    const float kept = -7.0f;   // the caller's values, left as they were
    // With no stat named the totals run over both groups and all stats: 2 for Defense plus 4 for
    // Attack gives 6 added, while 1.5 and 10 come from Defense alone.
    const SCase cases[] = {
        {"both groups of the stat", "P_Rampart", "UnitStat_Defense", "Rampart", 5, 1, 2.0f, 1.5f, 10.0f},
        {"any letter case of the stat", "P_Rampart", "unitstat_defense", "Rampart", 5, 1, 2.0f, 1.5f, 10.0f},
        {"another stat of the design", "P_Rampart", "UnitStat_Attack", "Rampart", 5, 1, 4.0f, 1.0f, 0.0f},
        {"a stat the design leaves alone", "P_Rampart", "UnitStat_Dodge", "Rampart", 5, 0, 0.0f, 1.0f, 0.0f},
        {"every stat for none named", "P_Rampart", nullptr, "Rampart", 5, 1, 6.0f, 1.5f, 10.0f},
        {"only another stat's modifier", "P_Totem", "UnitStat_Defense", "Totem", 1, 0, 0.0f, 1.0f, 0.0f},
        {"a design without modifiers", "P_Stump", "UnitStat_Defense", "Stump", 0, 0, 0.0f, 1.0f, 0.0f},
        {"any letter case of the name", "p_rampart", "UnitStat_Defense", "Rampart", 5, 1, 2.0f, 1.5f, 10.0f},
        {"a name no design has", "P_Nowhere", "UnitStat_Defense", nullptr, 0, 0, kept, kept, kept},
        {"no name", nullptr, "UnitStat_Defense", nullptr, 0, 0, kept, kept, kept},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CWorldProp> prop(new CWorldProp());
        prop->SetTileDesign(c.design);
        EXPECT_EQ(prop->HasTileDesign(), c.displayName != nullptr);
        if (c.displayName == nullptr) {
            EXPECT_EQ(prop->GetTileDesignDisplayName(), nullptr);
        } else {
            ASSERT_NE(prop->GetTileDesignDisplayName(), nullptr);
            EXPECT_STREQ(prop->GetTileDesignDisplayName(), c.displayName);
        }
        EXPECT_EQ(prop->GetTileDesignModifierCount(), c.modifierCount);
        EXPECT_EQ(prop->HasTileDesignEffects(), c.modifierCount > 0);
        float added = kept;
        float multiplied = kept;
        float percent = kept;
        EXPECT_EQ(prop->GetTileDesignModifierTotals(c.stat, &added, &multiplied, &percent), c.matched);
        EXPECT_FLOAT_EQ(added, c.added);
        EXPECT_FLOAT_EQ(multiplied, c.multiplied);
        EXPECT_FLOAT_EQ(percent, c.percent);
        prop->SetKeepAlive(0);
    }
}

// The helper works on running totals and does not overwrite them: 1 + 2 gives 3, 1 * 1.5 gives
// 1.5. It also turns percent points into a fraction, so 10 arrives as 0.1. The result 3 equals the
// number of breakdown entries, one for each modifier that fits the stat.
TEST_F(WorldPropDesignTest, AUnitOnThePropsTileGetsTheBonusesUnderTheDesignsName)
{
    SmartPtr<CWorldProp> prop(new CWorldProp());
    prop->SetTileDesign("P_Rampart");
    float additive = 1.0f;
    float multiplier = 1.0f;
    float percent = 0.0f;
    std::vector<SUnitStatEffect> breakdown;
    EXPECT_EQ(UnitStatCalcHelpers::ApplyWorldPropStatBonus(prop.Get(), "UnitStat_Defense", additive, multiplier,
                                                           percent, &breakdown),
              3);
    EXPECT_FLOAT_EQ(additive, 3.0f);
    EXPECT_FLOAT_EQ(multiplier, 1.5f);
    EXPECT_FLOAT_EQ(percent, 0.1f);
    ASSERT_EQ(breakdown.size(), 3u);
    for (const SUnitStatEffect& entry : breakdown) {
        EXPECT_EQ(entry.description, "Rampart");
    }

    // The design goes with the destruction: the tile gives nothing more.
    prop->SetDestroyed(true, false);
    EXPECT_FALSE(prop->HasTileDesign());
    EXPECT_FALSE(prop->HasTileDesignEffects());
    // Emptied first, since the three entries of the earlier call would otherwise hide whether this
    // one adds any.
    breakdown.clear();
    EXPECT_EQ(UnitStatCalcHelpers::ApplyWorldPropStatBonus(prop.Get(), "UnitStat_Defense", additive, multiplier,
                                                           percent, &breakdown),
              0);
    EXPECT_TRUE(breakdown.empty());
    // The name stays, and a new one brings its design.
    EXPECT_EQ(prop->GetTileDesignName(), "P_Rampart");
    prop->SetTileDesign("P_Totem");
    EXPECT_EQ(prop->GetTileDesignModifierCount(), 1);
    prop->SetKeepAlive(0);
}

// Counts are compared with held, taken while the prop is on P_Stump, so it does not matter how
// many others hold the design. The count goes held, held - 1 on P_Totem, held again, and held - 1
// once the prop is gone. The test's own pointer keeps the design readable after the prop lets go.
TEST_F(WorldPropDesignTest, ThePropKeepsItsDesignWhenTheRegistryDropsIt)
{
    SmartPtr<CWorldProp> prop(new CWorldProp());
    prop->SetTileDesign("P_Stump");
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign("P_Stump"));
    ASSERT_TRUE(design);
    const int32_t held = design->GetRefCount();
    prop->SetTileDesign("P_Totem");
    EXPECT_EQ(design->GetRefCount(), held - 1) << "the old design's reference goes with the new name";
    prop->SetTileDesign("P_Stump");
    EXPECT_EQ(design->GetRefCount(), held);
    prop->SetKeepAlive(0);
    prop = nullptr;
    EXPECT_EQ(design->GetRefCount(), held - 1) << "the last reference of the prop goes with it";
}
