/*
 * Tests where a map object may be placed, using resource types as the carrier of the placement
 * rules. XML gives terrain names and categories as preferred or barred terms, and the end-of-load
 * step resolves them into terrain indexes, which the permission checks then use. Terrains
 * therefore have to be read before that step runs. Further tests cover the sharing of resolved
 * results between types, and binary records written field by field to imitate older versions and a
 * damaged count.
 */
#include "game/Defs/MapObjectPlacementDef.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Six terrains in list order: their terrain indexes are 0..5.
const char* const PLACEMENT_TEST_TERRAINS =
    "<TerrainTypes>"
    "<TerrainType InternalName='Grass'><Category>Land</Category></TerrainType>"
    "<TerrainType InternalName='Meadow'><Category>Land</Category></TerrainType>"
    "<TerrainType InternalName='Sea'><Category>Water</Category></TerrainType>"
    "<TerrainType InternalName='Peak'><Category>Mountain</Category></TerrainType>"
    "<TerrainType InternalName='Wood'><Category>Forest</Category></TerrainType>"
    "<TerrainType InternalName='Sand'><Category>Beach</Category></TerrainType>"
    "</TerrainTypes>";

// Supplies a single resource type, Deposit, whose placement fields each test chooses, on top of
// the six fixed terrains.
class MapObjectPlacementDefTest : public CDefinitionsTest
{
protected:
    // The placement rules of a resource type read from the fields given.
    SmartPtr<CResourceType> LoadPlaced(const std::string& fields)
    {
        // One test calls this many times, so the terrains and the Deposit of the previous call
        // must go first. Otherwise the indexes would not start at 0 again and the lookup could
        // meet an older Deposit.
        ResetDefinitions();
        ReadXml(PLACEMENT_TEST_TERRAINS);
        ReadXml("<ResourceTypes><ResourceType InternalName='Deposit'><Type>Ore</Type>" + fields +
                "</ResourceType></ResourceTypes>");
        // This resolves the terms into indexes; before it, the type holds only names.
        FinishLoadingAllDefinitions();
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceTypeTimed("Deposit"));
        return type;
    }
};

// Turns an index list into text that is easy to compare and to read in a failure: {-1, 4} becomes
// "-1,4" and an empty list becomes an empty text.
std::string JoinPlacementIndexes(const std::vector<int32_t>& indexes)
{
    std::string text;
    for (int32_t index : indexes) {
        text += (text.empty() ? "" : ",") + std::to_string(index);
    }
    return text;
}
} // namespace

TEST_F(MapObjectPlacementDefTest, TerrainAllowedOverSixTerrains)
{
    struct SCase
    {
        const char* name;
        const char* fields;
        const char* allowed;     // one letter per terrain: Grass Meadow Sea Peak Wood Sand
        const char* preferred;   // the resolved indexes, -1 for "a name matched nothing"
        const char* barred;
    };
    // With no terms at all, every terrain is allowed; once there is any term, only the terrains in
    // the resolved preferred list are. Barred terms alone thus leave nothing. Preferred and barred
    // terms for one terrain are weighed against each other: Sea preferred once and barred once
    // ends barred, while Grass, preferred by name and through Category:Land but barred once, stays
    // preferred. An unmatched preferred name leaves -1, which fits no terrain but still restricts.
    // An unmatched barred name, such as GRASS, adds nothing to the barred list.
    const SCase cases[] = {
        {"no restriction", "", "111111", "", ""},
        {"by name", "<PreferredTerrain>Sea</PreferredTerrain><PreferredTerrain>Sand</PreferredTerrain>", "001001",
         "2,5", ""},
        {"category narrowed by a barred name",
         "<PreferredTerrain>Category:Land</PreferredTerrain><BarredTerrain>Meadow</BarredTerrain>", "100000", "0",
         "1"},
        {"barred alone allows nothing", "<BarredTerrain>Sea</BarredTerrain>", "000000", "", "2"},
        {"preferred once and barred ends barred",
         "<PreferredTerrain>Sea</PreferredTerrain><BarredTerrain>Sea</BarredTerrain>", "000000", "", "2"},
        {"preferred twice and barred once stays preferred",
         "<PreferredTerrain>Grass</PreferredTerrain><PreferredTerrain>Category:Land</PreferredTerrain>"
         "<BarredTerrain>Grass</BarredTerrain>",
         "110000", "0,1", ""},
        {"an unknown name still restricts", "<PreferredTerrain>Lava</PreferredTerrain>", "000000", "-1", ""},
        {"known and unknown names", "<PreferredTerrain>Wood</PreferredTerrain><PreferredTerrain>Lava</PreferredTerrain>",
         "000010", "-1,4", ""},
        {"barred category", "<PreferredTerrain>Peak</PreferredTerrain><BarredTerrain>Category:Water</BarredTerrain>",
         "000100", "3", "2"},
        {"a barred category member cancels a preferred name",
         "<PreferredTerrain>Lava</PreferredTerrain><PreferredTerrain>Sea</PreferredTerrain>"
         "<BarredTerrain>Category:Water</BarredTerrain>",
         "000000", "-1", "2"},
        {"a barred unknown name cancels a preferred one",
         "<PreferredTerrain>Lava</PreferredTerrain><PreferredTerrain>Sand</PreferredTerrain>"
         "<BarredTerrain>Lava</BarredTerrain>",
         "000001", "5", ""},
        {"a name listed twice counts twice",
         "<PreferredTerrain>Sea</PreferredTerrain><PreferredTerrain>Sea</PreferredTerrain>", "001000", "-1,2", ""},
        {"names match in their letter case only",
         "<PreferredTerrain>sea</PreferredTerrain><PreferredTerrain>Sand</PreferredTerrain>"
         "<BarredTerrain>GRASS</BarredTerrain>",
         "000001", "-1,5", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CResourceType> type = LoadPlaced(c.fields);
        ASSERT_TRUE(type);
        std::string allowed;
        for (int32_t terrain = 0; terrain < 6; ++terrain) {
            allowed += type->IsTerrainAllowed(terrain) ? '1' : '0';
        }
        EXPECT_EQ(allowed, c.allowed);
        // The -1 that marks an unmatched name must not make terrain -1 count as allowed, and
        // neither must a type without restrictions.
        EXPECT_FALSE(type->IsTerrainAllowed(-1));
        EXPECT_EQ(JoinPlacementIndexes(type->GetPreferredTerrainIndexes()), c.preferred);
        EXPECT_EQ(JoinPlacementIndexes(type->GetBarredTerrainIndexes()), c.barred);
    }
}

TEST_F(MapObjectPlacementDefTest, FieldsTileDesignsAndRarity)
{
    SmartPtr<CResourceType> type = LoadPlaced(
        "<Rarity>-5</Rarity><Unique>true</Unique><TileDesignForTerrain>GRASS:Design_A</TileDesignForTerrain>"
        "<TileDesignForTerrain>grass:Design_B</TileDesignForTerrain><TileDesignForTerrain>NoColon</TileDesignForTerrain>"
        "<PreferredTerrain>Sand</PreferredTerrain>");
    ASSERT_TRUE(type);
    // A negative rarity reads as 0, at which the roll must fail; at 100, set further down, it must
    // succeed. Only these two ends give a random roll a certain result.
    EXPECT_FLOAT_EQ(type->GetRarity(), 0.0f);
    EXPECT_FALSE(type->RollRarity());
    EXPECT_EQ(type->IsUnique(), 1);
    // Tile designs match the terrain name in any letter case, unlike the preferred and barred
    // names, and the later entry wins: Design_B replaces Design_A for Grass. The entry without a
    // colon is ignored, and index 6, one past the last terrain, gives an empty text.
    EXPECT_STREQ(type->GetTileDesignForTerrain(0), "Design_B");
    EXPECT_STREQ(type->GetTileDesignForTerrain(1), "");
    EXPECT_STREQ(type->GetTileDesignForTerrain(6), "");
    EXPECT_TRUE(type->IsOnlyPreferredTerrain(5));
    EXPECT_FALSE(type->HasSameTerrainRestrictions(nullptr));
    EXPECT_TRUE(type->HasSameTerrainRestrictions(type.Get()));
    type->SetRarity(100.0f);
    EXPECT_TRUE(type->RollRarity());
    // The end-of-load step may run again (an image read back): same result.
    type->OnEndLoadData();
    // A second run must rebuild the list rather than append to it, which would give {5, 5}.
    EXPECT_EQ(type->GetPreferredTerrainIndexes(), std::vector<int32_t>{5});
}

// Types of equal terms share one resolution during the end-of-load steps:
// terms that differ only in where a text sits or how it is split must not
// meet, and a terrain added while the results are kept must be seen.
TEST_F(MapObjectPlacementDefTest, SharedResolutionsFollowTheTermsAndTheTerrainList)
{
    ResetDefinitions();
    ReadXml(PLACEMENT_TEST_TERRAINS);
    // A and B have equal terms and may share a result. C has the same text as a barred term, so a
    // key that ignored the side would give it A's answer. E splits Sea into "Se" and "a", so a key
    // that joined the names without a boundary would give it D's index 2. Its two unmatched names
    // leave a single -1.
    ReadXml("<ResourceTypes>"
            "<ResourceType InternalName='A'><Type>Ore</Type><PreferredTerrain>Category:Land</PreferredTerrain>"
            "</ResourceType>"
            "<ResourceType InternalName='B'><Type>Ore</Type><PreferredTerrain>Category:Land</PreferredTerrain>"
            "</ResourceType>"
            "<ResourceType InternalName='C'><Type>Ore</Type><BarredTerrain>Category:Land</BarredTerrain>"
            "</ResourceType>"
            "<ResourceType InternalName='D'><Type>Ore</Type><PreferredTerrain>Sea</PreferredTerrain></ResourceType>"
            "<ResourceType InternalName='E'><Type>Ore</Type><PreferredTerrain>Se</PreferredTerrain>"
            "<PreferredTerrain>a</PreferredTerrain></ResourceType>"
            "</ResourceTypes>");
    FinishLoadingAllDefinitions();
    struct SCase
    {
        const char* name;
        const char* preferred;
        const char* barred;
    };
    const SCase cases[] = {
        {"A", "0,1", ""}, {"B", "0,1", ""}, {"C", "", "0,1"}, {"D", "2", ""}, {"E", "-1", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceTypeTimed(c.name));
        ASSERT_TRUE(type);
        EXPECT_EQ(JoinPlacementIndexes(type->GetPreferredTerrainIndexes()), c.preferred);
        EXPECT_EQ(JoinPlacementIndexes(type->GetBarredTerrainIndexes()), c.barred);
    }
    SmartPtr<CResourceType> first;
    first.Attach(FindResourceTypeTimed("A"));
    SmartPtr<CResourceType> second;
    second.Attach(FindResourceTypeTimed("B"));
    ASSERT_TRUE(first && second);
    // The scope has to be a named variable, so that it lives through both end-of-load calls below.
    const CPlacementResolutionScope scope;
    // This resolves Category:Land to 0 and 1 while the scope is open. Moor then joins the list as
    // index 6, so B, with the same terms, must get 0,1,6 and not the result just kept for A.
    first->OnEndLoadData();
    ReadXml("<TerrainTypes><TerrainType InternalName='Moor'><Category>Land</Category></TerrainType></TerrainTypes>");
    second->OnEndLoadData();
    EXPECT_EQ(JoinPlacementIndexes(second->GetPreferredTerrainIndexes()), "0,1,6");
}

// Older images lack the newer fields, which keep their defaults.
TEST_F(MapObjectPlacementDefTest, OlderRecordsKeepDefaultsOfLaterFields)
{
    struct SCase
    {
        int32_t version;
        int32_t minDistance;
        int32_t startingPoint;
    };
    // Version 73 holds both later fields. Version 72 lacks the starting point flag, and 70 also
    // lacks the minimum distance, so the missing ones must load as 0.
    const SCase cases[] = {{73, 4, 1}, {72, 4, 0}, {70, 0, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CMapObjectPlacementDef written;
        written.SetInternalName("Old", 0);
        auto reader = MakeReadableStream(
            [&](CSaveArchive& archive) {
                // The qualified call writes the base part alone. The rest is written by hand,
                // because the class's own Save would not leave out fields for an older version.
                written.CDataDefObject::Save(&archive);
                archive.WriteInt32(1);   // Unique
                // Both optional fields sit in the middle of the record. A reader that expected one
                // in a version without it would take bytes of the next field and lose its place,
                // which the checks on the later fields would reveal.
                if (c.version >= 73) {
                    archive.WriteInt32(1);
                }
                archive.WriteFloat(2.0f);
                archive.WriteFloat(1.0f);
                archive.WriteFloat(3.0f);
                if (c.version >= 71) {
                    archive.WriteInt32(4);
                }
                archive.WriteStringVector({"Sea"});
                for (int i = 0; i < 3; ++i) {
                    archive.WriteInt32(0);
                }
                archive.WriteString("Map_Isle");
                archive.WriteInt32(1);
                archive.WriteString("Sea");
                archive.WriteString("Design_Sea");
            },
            c.version);
        CMapObjectPlacementDef loaded;
        ASSERT_EQ(loaded.Load(reader.get()), 1);
        EXPECT_EQ(loaded.GetMinDistanceFromStartingPoints(), c.minDistance);
        EXPECT_EQ(loaded.IsStartingPointObject(), c.startingPoint);
        EXPECT_FLOAT_EQ(loaded.GetMaxPerPlayer(), 3.0f);
        EXPECT_EQ(loaded.GetTacticalMap(), "Map_Isle");
        EXPECT_EQ(loaded.GetPreferredTerrainNames(), std::vector<std::string>{"Sea"});
    }
}

TEST_F(MapObjectPlacementDefTest, HostileCountsAreRefused)
{
    CMapObjectPlacementDef written;
    auto reader = MakeReadableStream([&](CSaveArchive& archive) {
        written.CDataDefObject::Save(&archive);
        archive.WriteInt32(0);
        archive.WriteInt32(0);
        archive.WriteFloat(1.0f);
        archive.WriteFloat(0.0f);
        archive.WriteFloat(0.0f);
        archive.WriteInt32(0);
        // The stream ends right after this count of 2,147,483,647, so no names follow it. Load
        // must report failure and leave the name list empty.
        archive.WriteInt32(0x7FFFFFFF);   // preferred names
    });
    CMapObjectPlacementDef loaded;
    EXPECT_EQ(loaded.Load(reader.get()), 0);
    EXPECT_TRUE(loaded.GetPreferredTerrainNames().empty());
}
