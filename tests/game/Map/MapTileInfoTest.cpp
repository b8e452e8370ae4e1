/*
 * Checks a map tile through its public calls: the binary form, the XML form, copying, and the
 * rules for terrain, roads, rivers and modifiers. FillTile gives a tile values away from the
 * defaults, so a field that a save or load passes over shows up as a wrong value. TileSaveForm
 * turns a tile into plain bytes, which a test can cut or patch before a second tile loads them
 * through ArchiveOf. Terrain is saved as a name and a category and looked up again on loading, so
 * the terrain types must be set up before a tile is loaded.
 */
#include "game/Map/MapTileInfo.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "MapTestTerrain.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace
{
// The terrain types are held as a member, so they outlive the tiles made in a test body. Tests
// reach them through the static CScopedTerrainTypes::Get and not through the member.
class MapTileInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tiles make their modifiers through the registry.
        RegisterDataDefTypes();
        m_Types.AddOnePerCategory();
        // Two features join the plain types: Pines has the category Forest, while Reeds has the
        // category Water and the super category Land. The pair lets the feature test tell a match
        // by category from one by super category.
        m_Types.Add("Pines", {{"Category", "Forest"}, {"IsTerrainFeature", "1"}});
        m_Types.Add("Reeds", {{"Category", "Water"}, {"SuperCategory", "Land"}, {"IsTerrainFeature", "1"}});
        m_Types.Finish();
    }

    CScopedTerrainTypes m_Types;
};

// A tile with every value of its binary form set away from its default.
void FillTile(CMapTileInfo& tile)
{
    tile.SetInternalName("Tile 7", 1);
    tile.SetLocalX(3);
    tile.SetLocalY(4);
    tile.SetDistanceFromSpawnPoint(2.5f);
    tile.SetDirectionToSpawnPoint(6);
    tile.SetNameIndex(12);
    tile.SetMark();
    tile.SetExtraData(99);
    tile.SetHeight(61.25f);
    // The road record has to exist first, because SetRoadType and SetAdjacentRoadBit do nothing on
    // a tile without a road.
    tile.CreateRoad();
    tile.SetRoadType(2);
    tile.SetAdjacentRoadBit(3, 1);
    // Setting the ID creates the river record, so it comes before the sides.
    tile.SetRiverID(5);
    tile.SetRiverSide(1, 1);
    tile.SetRiverSide(3, 2);
    tile.SetContinentID(40);
    tile.SetWaterBodyID(41);
    tile.SetGeographicalID(42);
    tile.SetGroupFlag(7);
    tile.SetPossibleChokePointStatus(2);
    tile.SetEnvironment(2);
    tile.SetBlocked(1);
    tile.SetTerrainType(CScopedTerrainTypes::Get("Forest"));
    tile.SetTerrainSubType(CScopedTerrainTypes::Get("Land"));
}

// The tile's binary form without the archive header.
std::vector<uint8_t> TileSaveForm(CMapTileInfo& tile)
{
    // The last argument opens the archive for writing. Version 230 is late enough to hold the
    // choke point status, which version 174 still lacks.
    CSaveArchive scratch("scratch", 230, 1983, 1);
    tile.Save(&scratch);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    scratch.GetBuffer(&bytes, &length);
    // The header takes the first 8 bytes, so the tile's own data starts at offset 8. The bytes are
    // copied out because the scratch archive is gone once the function returns.
    return std::vector<uint8_t>(bytes + 8, bytes + length);
}
} // namespace

TEST_F(MapTileInfoTest, BinaryFormRoundTrips)
{
    CMapTileInfo source;
    FillTile(source);
    auto archive = ArchiveOf(TileSaveForm(source));

    CMapTileInfo loaded;
    ASSERT_EQ(loaded.Load(archive.get()), 1);
    // Nothing may be left over. A field that is written but not read, or read with another width,
    // would leave bytes here or shift the values checked below.
    EXPECT_EQ(archive->GetRemaining(), 0u);
    EXPECT_STREQ(loaded.GetInternalName(), "Tile 7");
    EXPECT_EQ(loaded.GetLocalX(), 3);
    EXPECT_EQ(loaded.GetLocalY(), 4);
    EXPECT_FLOAT_EQ(loaded.GetDistanceFromSpawnPoint(), 2.5f);
    EXPECT_EQ(loaded.GetDirectionToSpawnPoint(), 6);
    EXPECT_EQ(loaded.GetNameIndex(), 12);
    EXPECT_EQ(loaded.IsMarked(), 1);
    EXPECT_EQ(loaded.GetExtraData(), 99);
    EXPECT_FLOAT_EQ(loaded.GetHeight(), 61.25f);
    EXPECT_EQ(loaded.GetRoadType(), 2);
    EXPECT_EQ(loaded.IsAdjacentRoadBitSet(3), 0u);   // the mask is not part of the form
    EXPECT_EQ(loaded.GetRiverID(), 5);
    EXPECT_EQ(loaded.GetRiverSide(1), 1);
    EXPECT_EQ(loaded.GetRiverSide(3), 2);
    EXPECT_EQ(loaded.GetContinentID(), 40);
    EXPECT_EQ(loaded.GetWaterBodyID(), 41);
    EXPECT_EQ(loaded.GetGeographicalID(), 42);
    EXPECT_EQ(loaded.GetGroupFlag(), 7);
    EXPECT_EQ(loaded.GetPossibleChokePointStatus(), 2);
    EXPECT_EQ(loaded.GetEnvironment(), 2);
    EXPECT_EQ(loaded.IsBlocked(), 1);
    EXPECT_EQ(loaded.PeekTerrainType(), CScopedTerrainTypes::Get("Forest"));
    EXPECT_EQ(loaded.PeekTerrainSubType(), CScopedTerrainTypes::Get("Land"));
}

TEST_F(MapTileInfoTest, ArchivesBefore175CarryNoChokePointStatus)
{
    CMapTileInfo source;
    FillTile(source);
    source.RemoveRoad();
    source.RemoveRiver();
    std::vector<uint8_t> form = TileSaveForm(source);
    // Cut the status word out: it follows GroupFlag, which ends 5 words and
    // three texts before the end (Environment, "Forest", category, "Land",
    // Blocked, modifier count come after it).
    const size_t tail = 4 * 5 + (4 + 6) + (4 + 4);
    const size_t statusAt = form.size() - tail - 4;
    form.erase(form.begin() + ptrdiff_t(statusAt), form.begin() + ptrdiff_t(statusAt + 4));

    CMapTileInfo loaded;
    // The starting value 1 differs from the 2 that FillTile stores, so finding 1 after the load
    // shows that the status was left alone and not read.
    loaded.SetPossibleChokePointStatus(1);
    auto archive = ArchiveOf(form, 174);
    ASSERT_EQ(loaded.Load(archive.get()), 1);
    EXPECT_EQ(archive->GetRemaining(), 0u);
    EXPECT_EQ(loaded.GetGroupFlag(), -1);
    EXPECT_EQ(loaded.GetPossibleChokePointStatus(), 1);
    EXPECT_EQ(loaded.GetEnvironment(), 2);
    EXPECT_EQ(loaded.PeekTerrainType(), CScopedTerrainTypes::Get("Forest"));
}

TEST_F(MapTileInfoTest, LoadedTerrainFallsBackByCategoryThenToTheFirstType)
{
    struct SCase
    {
        const char* name;
        int32_t category;
        const char* expected;   // null: no terrain type
    };
    // Water is found by its name. For the unknown name Gone the category picks the type, 2 giving
    // Mountain and 6 giving City, while 42 matches no category and ends at Land, the first type.
    // An empty name with category -1 leaves the tile without terrain.
    const SCase cases[] = {
        {"Water", 1, "Water"},
        {"Gone", 2, "Mountain"},
        {"Gone", 6, "City"},
        {"Gone", 42, "Land"},
        {"", -1, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMapTileInfo source;
        // Setting the name alone lets a name with no type behind it reach the saved form. The
        // category is patched in afterwards.
        source.SetTerrainTypeName(c.name);
        // Counted from the end, the category, the length of the empty sub-terrain name, Blocked
        // and the modifier count take 4 bytes each, which puts the category at size - 16. A
        // sub-terrain name that is not empty would move it.
        std::vector<uint8_t> form = TileSaveForm(source);
        // The category is followed by the empty sub-terrain name, Blocked and
        // the modifier count.
        PutInt32(form, form.size() - 16, c.category);
        CMapTileInfo loaded;
        auto archive = ArchiveOf(form);
        ASSERT_EQ(loaded.Load(archive.get()), 1);
        if (c.expected == nullptr) {
            EXPECT_EQ(loaded.PeekTerrainType(), nullptr);
        } else {
            ASSERT_NE(loaded.PeekTerrainType(), nullptr);
            EXPECT_STREQ(loaded.PeekTerrainType()->GetInternalName(), c.expected);
        }
    }
}

TEST_F(MapTileInfoTest, BrokenFormsFailTheLoad)
{
    CMapTileInfo source;
    FillTile(source);
    const std::vector<uint8_t> form = TileSaveForm(source);
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Without modifiers the form ends in a count of 0. The count is raised to 1 and followed by
    // the little-endian word 1, so the load goes on to read an instance and meets the end of the
    // archive.
    std::vector<uint8_t> withModifier = form;
    PutInt32(withModifier, withModifier.size() - 4, 1);
    for (uint8_t byte : {1, 0, 0, 0}) {
        withModifier.push_back(byte);   // one present entry whose record is missing
    }
    // Cutting 6 bytes takes away the modifier count and half of the Blocked word, so this load
    // fails late, after the terrain names. The empty form fails at its first read.
    const SCase cases[] = {
        {"truncated", std::vector<uint8_t>(form.begin(), form.end() - 6)},
        {"modifier instance", withModifier},
        {"empty", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMapTileInfo loaded;
        auto archive = ArchiveOf(c.bytes);
        // A failed load has to show in both places, as the result 0 and as the archive's error
        // state.
        EXPECT_EQ(loaded.Load(archive.get()), 0);
        EXPECT_TRUE(archive->HasError());
    }
    EXPECT_EQ(CMapTileInfo().Load(nullptr), 0);
}

TEST_F(MapTileInfoTest, CopyKeepsAnalysisIdsButNotPlaceOrRoadMask)
{
    CMapTileInfo source;
    FillTile(source);
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    source.AddModifierDef(modifier.Get());

    CMapTileInfo copy(source);
    EXPECT_STRNE(copy.GetInternalName(), "Tile 7");
    EXPECT_EQ(copy.GetWaterBodyID(), 41);
    EXPECT_EQ(copy.GetPossibleChokePointStatus(), 2);
    EXPECT_EQ(copy.GetGroupFlag(), 7);
    EXPECT_FLOAT_EQ(copy.GetHeight(), 61.25f);
    // A copy has no place on the map yet, so its local coordinates are -1 and it has no owner.
    EXPECT_EQ(copy.GetLocalX(), -1);
    EXPECT_EQ(copy.GetLocalY(), -1);
    EXPECT_EQ(copy.GetOwnerStamp(), nullptr);
    EXPECT_EQ(copy.GetRoadType(), 2);
    EXPECT_EQ(copy.IsAdjacentRoadBitSet(3), 0u);
    // The copy has a river but not the river's ID. An ID of -1 therefore does not mean that there
    // is no river, and HasRiver has to be asked for that.
    EXPECT_EQ(copy.HasRiver(), 1);
    EXPECT_EQ(copy.GetRiverID(), -1);
    EXPECT_EQ(copy.PeekTerrainType(), source.PeekTerrainType());
    EXPECT_EQ(copy.GetNumModifierDefs(), 1);
    // The local SmartPtr, the source and the copy hold one reference each, which makes 3. The copy
    // shares the definition and does not clone it.
    EXPECT_EQ(modifier->GetRefCount(), 3);
}

TEST_F(MapTileInfoTest, FeatureTerrainKeepsTheBaseBelowOnlyWhenItBelongs)
{
    struct SCase
    {
        const char* name;
        const char* base;
        const char* feature;
        const char* subAfter;   // null: none
    };
    // A base stays below a feature when its category is the feature's category or super category.
    // Reeds therefore keeps Land below it through its super category, while Pines, a Forest
    // feature, drops Land.
    const SCase cases[] = {
        {"forest feature over forest base", "Forest", "Pines", "Forest"},
        {"feature of another category", "Land", "Pines", nullptr},
        {"feature whose super category is the base's", "Land", "Reeds", "Land"},
        {"feature over a feature", "Pines", "Reeds", nullptr},
        {"base over base", "Land", "Water", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMapTileInfo tile;
        // The first call lays the base on an empty tile; the second one puts the rule to the test.
        tile.SetTerrainType(CScopedTerrainTypes::Get(c.base));
        tile.SetTerrainType(CScopedTerrainTypes::Get(c.feature));
        EXPECT_EQ(tile.PeekTerrainType(), CScopedTerrainTypes::Get(c.feature));
        EXPECT_EQ(tile.PeekTerrainSubType(), c.subAfter ? CScopedTerrainTypes::Get(c.subAfter) : nullptr);
    }
    CMapTileInfo tile;
    tile.SetTerrainSubType(CScopedTerrainTypes::Get("Pines"));   // a feature is never a sub-terrain
    EXPECT_EQ(tile.PeekTerrainSubType(), nullptr);
    tile.SetTerrainType(CScopedTerrainTypes::Get("Land"));
    tile.SetTerrainType(nullptr);   // clears the reference, keeps the name
    EXPECT_EQ(tile.PeekTerrainType(), nullptr);
    // The name outlives the reference, so code that needs the type has to test the pointer and not
    // the name.
    EXPECT_EQ(tile.GetTerrainTypeName(), "Land");
    EXPECT_EQ(tile.GetTerrainCategory(), -1);
    EXPECT_EQ(tile.GetTerrainTypeIndex(), -1);
}

TEST_F(MapTileInfoTest, RoadAndRiverAccessorsWithoutRecords)
{
    CMapTileInfo tile;
    // While a record is missing, its getters answer -1 or 0 and its setters change nothing. A
    // river ID of -1 does not create a river either.
    EXPECT_EQ(tile.GetRoadType(), -1);
    tile.SetRoadType(4);
    tile.SetAdjacentRoadBit(2, 1);
    EXPECT_EQ(tile.HasRoad(), 0);
    EXPECT_EQ(tile.IsAdjacentRoadBitSet(2), 0u);
    tile.SetRiverID(-1);
    EXPECT_EQ(tile.HasRiver(), 0);
    EXPECT_EQ(tile.GetRiverID(), -1);
    EXPECT_EQ(tile.GetRiverSide(0), -1);

    tile.CreateRoad();
    // Neighbour bits run from 0 to 7, so 8 and -1 leave the mask at 0. IsAdjacentRoadBitSet
    // returns the masked value and not 1: bit 7 gives 0x80.
    tile.SetAdjacentRoadBit(8, 1);
    tile.SetAdjacentRoadBit(-1, 1);
    EXPECT_EQ(tile.GetRoad()->m_AdjacentRoadMask, 0u);
    tile.SetAdjacentRoadBit(7, 1);
    EXPECT_EQ(tile.IsAdjacentRoadBitSet(7), 0x80u);
    EXPECT_EQ(tile.IsAdjacentRoadBitSet(8), 0u);
    tile.SetRiverID(3);
    EXPECT_EQ(tile.GetRiverID(), 3);
    // A side keeps the low byte of what it is given, so 0x102 comes back as 2. Side 4 lies past
    // the last side, 3, and reads as -1.
    tile.SetRiverSide(2, 0x102);
    EXPECT_EQ(tile.GetRiverSide(2), 2);
    EXPECT_EQ(tile.GetRiverSide(4), -1);
}

TEST_F(MapTileInfoTest, XmlElementReadsBack)
{
    CMapTileInfo source;
    FillTile(source);
    // CreateChild returns a reference that belongs to the caller, and AddChild takes one of its
    // own. The Release below therefore leaves the definition alive in the tile.
    CDataDefObject* modifier = source.CreateChild("GameModifier", "Bounty");
    ASSERT_NE(modifier, nullptr);
    modifier->SetField("ModType", "Resource");
    EXPECT_EQ(source.AddChild(modifier), 1);
    modifier->Release();
    EXPECT_EQ(source.CreateChild("UnitType", "Nope"), nullptr);

    CXMLFileCreator writer("MapTiles");
    // The element is a handle into the writer's document, so the writer has to outlast the loops
    // that read it.
    pugi::xml_node element = writer.AddElement(pugi::xml_node(), "MapTile");
    EXPECT_EQ(source.WriteXMLElement(&writer, element), 0);

    CMapTileInfo loaded;
    for (pugi::xml_attribute attribute : element.attributes()) {
        loaded.SetField(attribute.name(), attribute.value());
    }
    int modifiers = 0;
    for (pugi::xml_node child : element.children()) {
        // A modifier is a nested record and not a plain value, so it is counted here and kept away
        // from SetField.
        if (std::string(child.name()) == "GameModifier") {
            ++modifiers;
            continue;
        }
        EXPECT_EQ(loaded.SetField(child.name(), child.child_value()), 1) << child.name();
    }
    EXPECT_EQ(modifiers, 1);
    EXPECT_EQ(loaded.OnEndLoadData(), 1);
    EXPECT_STREQ(loaded.GetInternalName(), "Tile 7");
    EXPECT_EQ(loaded.GetLocalX(), 3);
    EXPECT_FLOAT_EQ(loaded.GetHeight(), 61.25f);
    EXPECT_EQ(loaded.PeekTerrainType(), CScopedTerrainTypes::Get("Forest"));
    EXPECT_EQ(loaded.PeekTerrainSubType(), CScopedTerrainTypes::Get("Land"));
    EXPECT_EQ(loaded.GetPossibleChokePointStatus(), 2);
    EXPECT_EQ(loaded.IsBlocked(), 1);
    // "AdjacentRoadTile" carries the "HasRoad" value: the mask's bit 1.
    EXPECT_EQ(loaded.HasRoad(), 1);
    EXPECT_EQ(loaded.IsAdjacentRoadBitSet(1), 2u);
    EXPECT_EQ(loaded.GetWaterBodyID(), -1);   // not part of the XML form
    EXPECT_EQ(loaded.SetField("WaterBodyID", "3"), 0);
    // Letter case is not treated alike for all names: "localx" is taken in lower case, while
    // "height" is refused.
    EXPECT_EQ(loaded.SetField("localx", "9"), 1);
    EXPECT_EQ(loaded.SetField("height", "9"), 0);
}

TEST_F(MapTileInfoTest, UnknownTerrainNamesStayUnresolved)
{
    CMapTileInfo tile;
    tile.SetField("TerrainType", "Marsh");
    tile.SetField("TerrainSubType", "Water");
    // A name without a type is no load error: the call still returns 1, the name is kept and the
    // pointer stays null. The sub-terrain is resolved even though the main terrain is not.
    EXPECT_EQ(tile.OnEndLoadData(), 1);
    EXPECT_EQ(tile.PeekTerrainType(), nullptr);
    EXPECT_EQ(tile.PeekTerrainSubType(), CScopedTerrainTypes::Get("Water"));
    EXPECT_EQ(tile.GetTerrainTypeName(), "Marsh");
}

TEST_F(MapTileInfoTest, ModifiersBecomeInstancesAndTravelWithTheTile)
{
    CMapTileInfo source;
    FillTile(source);
    CDataDefObject* definition = source.CreateChild("GameModifier", "Ore");
    ASSERT_NE(definition, nullptr);
    definition->SetField("ModType", "Resource");
    definition->SetField("DurationOnTile", "2");
    definition->SetField("ApplyToTile", "1");
    EXPECT_EQ(source.AddChild(definition), 1);
    definition->Release();
    EXPECT_EQ(source.OnEndLoadData(), 1);
    EXPECT_EQ(source.GetNumModifierDefs(), 0) << "pending definitions become instances";
    ASSERT_EQ(source.GetNumModifiers(), 1);
    // One turn is counted before saving, so the loaded instance has to bring the count along: of a
    // duration of 2, one turn remains. If the count were lost, 2 would remain.
    source.GetModifierInstances()[0]->IncrementTurnCount();

    auto archive = ArchiveOf(TileSaveForm(source));
    CMapTileInfo loaded;
    ASSERT_EQ(loaded.Load(archive.get()), 1);
    ASSERT_EQ(loaded.GetNumModifiers(), 1);
    // GetModifier returns a reference that the caller must release. RemoveModifier gives up the
    // tile's own, which leaves a count of 1, so the pointer stays valid until the Release below.
    COrvaneGameModifierInstance* instance = loaded.GetModifier(0);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetName(), source.GetModifierInstances()[0]->GetName());
    EXPECT_EQ(instance->PeekModifier()->ModType, "Resource");
    EXPECT_EQ(instance->GetRemainingTurns(), 1);
    loaded.RemoveModifier(instance);
    EXPECT_EQ(loaded.GetNumModifiers(), 0);
    EXPECT_EQ(instance->GetRefCount(), 1);
    instance->Release();
    EXPECT_EQ(loaded.GetModifier(0), nullptr);
}

TEST_F(MapTileInfoTest, CollectKind6ModifierDefsTakesTheResourceModifiersInOrder)
{
    CMapTileInfo tile;
    FillTile(tile);
    const char* const modTypes[] = {"Resource", "unit", "Resource", "player"};
    for (const char* modType : modTypes) {
        CDataDefObject* definition = tile.CreateChild("GameModifier", modType);
        ASSERT_NE(definition, nullptr);
        definition->SetField("ModType", modType);
        ASSERT_EQ(tile.AddChild(definition), 1);
        definition->Release();
    }
    ASSERT_EQ(tile.OnEndLoadData(), 1);
    // Two of the definitions share the name Resource and both are kept, which makes 4 instances.
    ASSERT_EQ(tile.GetNumModifiers(), 4);
    tile.GetModifierInstances().push_back(nullptr);   // an empty slot is passed over

    std::vector<COrvaneGameModifier*> collected;
    tile.CollectKind6ModifierDefs(collected);
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[0], tile.GetModifierInstances()[0]->PeekModifier());
    EXPECT_EQ(collected[1], tile.GetModifierInstances()[2]->PeekModifier());
    // The collected pointers come with a reference added for the caller. Releasing it brings the
    // count back to 1.
    for (COrvaneGameModifier* modifier : collected) {
        EXPECT_EQ(modifier->GetCategory(), COrvaneGameModifier::CATEGORY_RESOURCE);
        EXPECT_EQ(modifier->Release(), 1) << "the instance keeps its own reference";
    }
    // The null slot is taken off again, so the tile is destroyed with just the instances it made
    // itself.
    tile.GetModifierInstances().pop_back();
}
