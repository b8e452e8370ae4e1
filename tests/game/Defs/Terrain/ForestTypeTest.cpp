/*
 * Checks trees, forests, mountains and mountain ranges: reading, value limits, random picks, and
 * saving and loading. A forest stores the names of its trees and sorts them into full-tile and
 * corner lists at the moment they are added, so a tree type has to be known before the forest
 * names it. The picks draw from the shared C random generator; the tests seed it, replay the
 * expected draws and compare the next number to prove how many were used. Block tests save one
 * kind of definition, empty the lists and load the bytes whole or cut short.
 */
#include "game/Defs/Terrain/ForestType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/Terrain/MountainRangeType.h"
#include "game/Defs/Terrain/MountainType.h"
#include "game/Defs/Terrain/TreeType.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using ForestType = CDefinitionsTest;

// Two trees a forest sorts, one it cannot, the forest, and a tree defined
// after the forest that names it.
const char* const FOREST_XML =
    "<?xml version='1.0' encoding='ISO-8859-1'?>"
    "<Defs>"
    "<TreeType InternalName='Oak'><Type>FullTile</Type><Likelihood>250</Likelihood>"
    "  <TileDesign>oak_design</TileDesign></TreeType>"
    "<TreeType InternalName='Shrub'><Type>corner</Type><Frequency>0</Frequency></TreeType>"
    "<TreeType InternalName='Log'><Type>Fallen</Type></TreeType>"
    "<ForestType InternalName='Wildwood'>"
    "  <Tree>Oak</Tree><Tree>Shrub</Tree><Tree>Oak</Tree><Tree>Log</Tree><Tree>Birch</Tree>"
    "  <MinTreeScale>75</MinTreeScale><MaxTreeScale>120</MaxTreeScale>"
    "  <MaxTreesPerTile>150</MaxTreesPerTile><MinTreesPerTile>-3</MinTreesPerTile>"
    "  <AmbientSFX>Birds</AmbientSFX><AmbientSFX>Birds</AmbientSFX>"
    "</ForestType>"
    "<TreeType InternalName='Birch'><Type>FullTile</Type></TreeType>"
    "</Defs>";

// A tree of that name and type, made as the reader makes it; the list keeps it.
void AddTree(const char* name, const char* type, const char* likelihood)
{
    CTreeType* tree = FindOrCreateTreeType(name);
    // The type has to be set before a forest adds this tree, because the forest looks at it then
    // to choose a list.
    tree->SetField("Type", type);
    tree->SetField("Likelihood", likelihood);
    tree->Release();
}

std::vector<uint8_t> CaptureBlock(void (*save)(CSaveArchive*), int32_t version = DEFINITION_STREAM_VERSION)
{
    CSaveArchive archive("block", version, DEFINITION_STREAM_BUILD_NUMBER, 1);
    save(&archive);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    // The bytes are copied out because the archive and its buffer end with this function.
    return std::vector<uint8_t>(bytes, bytes + length);
}

// The length is passed apart from the bytes so that a test can offer a block that ends too early.
std::unique_ptr<CSaveArchive> OpenBlock(const std::vector<uint8_t>& bytes, size_t length)
{
    auto reader = std::make_unique<CSaveArchive>("block", DEFINITION_STREAM_VERSION,
                                                 DEFINITION_STREAM_BUILD_NUMBER, 0);
    EXPECT_EQ(reader->OpenFromMemory(bytes.data(), length, 0, 1), 1);
    return reader;
}
} // namespace

TEST_F(ForestType, TreeFieldsAreReadAsTheDataWritesThem)
{
    struct SCase
    {
        const char* tag;
        const char* value;
        int taken;
        int32_t likelihood;
    };
    // Values are held within 1 to 100: 0 and -5 become 1, and 250 becomes 100. Frequency is
    // another tag for the same field, and tags match in any letter case. An unknown tag such as
    // Rarity returns 0 and leaves the default of 100.
    const SCase cases[] = {
        {"Likelihood", "40", 1, 40},  {"likelihood", "0", 1, 1},   {"Likelihood", "-5", 1, 1},
        {"Likelihood", "250", 1, 100}, {"FREQUENCY", "30", 1, 30}, {"Rarity", "30", 0, 100},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + "=" + c.value);
        // A new tree for each case keeps one case's value from hiding the default that the next
        // one may expect.
        CTreeType tree;
        EXPECT_EQ(tree.SetField(c.tag, c.value), c.taken);
        EXPECT_EQ(tree.GetLikelihood(), c.likelihood);
    }
    CTreeType tree;
    EXPECT_EQ(tree.GetType(), "unknown");
    tree.SetField("InternalName", "Pine");
    // The InternalName field fills the name that the tree itself keeps, so code that looks for a
    // tree's name must use GetName.
    EXPECT_EQ(tree.GetName(), "Pine");
    EXPECT_STREQ(tree.GetInternalName(), "");   // the tree's own name only
}

TEST_F(ForestType, SortsItsTreesByTheirTreeTypeAsTheyAreAdded)
{
    ReadXml(FOREST_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    CForestType* forest = FindForestType("Wildwood");
    ASSERT_NE(forest, nullptr);
    // The full list holds each name once, so the second Oak is dropped. It also keeps names that
    // cannot be sorted: Log, whose type fits neither list, and Birch, which was not yet defined.
    EXPECT_EQ(forest->GetTrees(), (std::vector<std::string>{"Oak", "Shrub", "Log", "Birch"}));
    EXPECT_EQ(forest->GetFullTileTrees(), std::vector<std::string>{"Oak"});   // Birch came later
    EXPECT_EQ(forest->GetCornerTrees(), std::vector<std::string>{"Shrub"});
    EXPECT_EQ(forest->GetAmbientSFX(), std::vector<std::string>{"Birds"});
    // Scales are given in percent, so 75 becomes 0.75 and 120 becomes 1.2.
    EXPECT_FLOAT_EQ(forest->GetMinTreeScale(), 0.75f);
    EXPECT_FLOAT_EQ(forest->GetMaxTreeScale(), 1.2f);
    // Tree counts are limited to 0 at the low end and 99 at the high end: 150 is cut to 99 and -3
    // raised to 0.
    EXPECT_EQ(forest->GetMaxTreesPerTile(), 99);
    EXPECT_EQ(forest->GetMinTreesPerTile(), 0);
    forest->Release();

    CTreeType* oak = FindTreeType("Oak");
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->GetLikelihood(), 100);
    EXPECT_EQ(oak->GetTileDesign(), "oak_design");
    oak->Release();
    CTreeType* shrub = FindTreeType("Shrub");
    ASSERT_NE(shrub, nullptr);
    EXPECT_EQ(shrub->GetLikelihood(), 1);
    shrub->Release();
    EXPECT_EQ(FindTreeType("oak"), nullptr);   // exact compare
}

TEST_F(ForestType, ReadingTheDataAgainReplacesTreesInsteadOfAddingThem)
{
    ReadXml(FOREST_XML);
    ReadXml(FOREST_XML);
    // The sample defines four trees and one forest. Reading it twice must find those by name
    // again, not append new ones.
    EXPECT_EQ(GetTreeTypeCount(), 4);
    EXPECT_EQ(GetForestTypeCount(), 1);
    // A reset empties the tree's fields; the next read names it again.
    ResetTreeTypes();
    // The emptied tree has lost its name as well, so a search by name cannot find it until the
    // data is read again.
    EXPECT_EQ(FindTreeType("Oak"), nullptr);
    ReadXml(FOREST_XML);
    EXPECT_EQ(GetTreeTypeCount(), 4);
    // Find-or-create must return the existing Oak here; the tile design shows it is the one that
    // was read, and the unchanged count shows nothing was added.
    CTreeType* oak = FindOrCreateTreeType("Oak");
    EXPECT_EQ(oak->GetTileDesign(), "oak_design");
    oak->Release();
    EXPECT_EQ(GetTreeTypeCount(), 4);
}

TEST_F(ForestType, PicksTreesByLikelihoodWithTheDrawsOfASeededMap)
{
    AddTree("Always1", "FullTile", "100");
    AddTree("Always2", "FullTile", "100");
    AddTree("Rare", "Corner", "1");
    CForestType* forest = FindOrCreateForestType("Grove");
    // With an empty list there is nothing to pick, and the result is null.
    EXPECT_EQ(forest->PickFullTileTree(), nullptr);   // no full-tile trees yet

    // One entry: that tree, without a draw.
    forest->AddTree("Rare");
    platform::CrtSrand(7);
    CTreeType* only = forest->PickCornerTree();
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->GetName(), "Rare");
    only->Release();
    // The seed was set before the pick, so if the pick used no number, this is the first one of
    // seed 7. Seeding again and drawing once confirms it.
    const int firstDraw = platform::CrtRand();
    platform::CrtSrand(7);
    EXPECT_EQ(platform::CrtRand(), firstDraw);

    // Trees of likelihood 100 are kept at the first draw: one draw only.
    forest->AddTree("Always1");
    forest->AddTree("Always2");
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        platform::CrtSrand(seed);
        // The first number modulo 2 chooses between the two names. The second is remembered so
        // that it can be compared with the one that comes after the pick.
        const int entry = platform::CrtRand() % 2;
        const int next = platform::CrtRand();
        platform::CrtSrand(seed);
        CTreeType* picked = forest->PickFullTileTree();
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->GetName(), entry == 0 ? "Always1" : "Always2");
        picked->Release();
        // The generator must stand right after the first draw. A further draw for the likelihood,
        // needless at 100, would shift every later random choice on a map made from the same seed.
        EXPECT_EQ(platform::CrtRand(), next);
    }

    // Names whose tree type is gone: 100 draws, then null.
    forest->ClearData();
    // The types must exist while the forest adds the names, or they would not reach the corner
    // list. They are deleted afterwards, which leaves two names with nothing behind them.
    AddTree("Gone1", "Corner", "100");
    AddTree("Gone2", "Corner", "100");
    forest->AddTree("Gone1");
    forest->AddTree("Gone2");
    DeleteAllTreeTypes();
    platform::CrtSrand(5);
    // Each failed try uses one number to choose a name and none for a likelihood, so 100 tries
    // skip 100 numbers and the next one is the 101st.
    for (int i = 0; i < 100; ++i) {
        platform::CrtRand();
    }
    const int after = platform::CrtRand();
    platform::CrtSrand(5);
    EXPECT_EQ(forest->PickCornerTree(), nullptr);
    EXPECT_EQ(platform::CrtRand(), after);
    forest->Release();
}

TEST_F(ForestType, RareTreesStillGiveATreeAfterTheLastDraw)
{
    // A likelihood of 1 lets most tries reject the tree. The pick must still end with one for each
    // of the twenty seeds, unlike the names without a tree type, which end in null.
    AddTree("Rare1", "Corner", "1");
    AddTree("Rare2", "Corner", "1");
    CForestType* forest = FindOrCreateForestType("Thicket");
    forest->AddTree("Rare1");
    forest->AddTree("Rare2");
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        platform::CrtSrand(seed);
        CTreeType* picked = forest->PickCornerTree();
        ASSERT_NE(picked, nullptr);
        picked->Release();
    }
    forest->Release();
}

TEST_F(ForestType, AmbientSoundAndForestIndexDraws)
{
    CForestType* forest = FindOrCreateForestType("Marsh");
    EXPECT_EQ(forest->GetRandomAmbientSFX(), "");
    forest->AddAmbientSFX("Frogs");
    platform::CrtSrand(3);
    EXPECT_EQ(forest->GetRandomAmbientSFX(), "Frogs");
    const int untouched = platform::CrtRand();
    platform::CrtSrand(3);
    EXPECT_EQ(platform::CrtRand(), untouched);   // one sound: no draw
    forest->AddAmbientSFX("Crickets");
    forest->AddAmbientSFX("Wind");
    platform::CrtSrand(11);
    // One number modulo 3 chooses among the three sounds. The test makes the same draw first and
    // then seeds again, so both sides start from the same number.
    const std::string expected = forest->GetAmbientSFX()[size_t(platform::CrtRand()) % 3];
    platform::CrtSrand(11);
    EXPECT_EQ(forest->GetRandomAmbientSFX(), expected);
    forest->Release();

    // A second forest is needed for the index to be drawn from more than one; with two, the
    // expected value is the first number modulo 2.
    CForestType* second = FindOrCreateForestType("Pines");
    second->Release();
    platform::CrtSrand(4);
    const int32_t expectedIndex = platform::CrtRand() % 2;
    platform::CrtSrand(4);
    EXPECT_EQ(GetRandomForestTypeIndex(), expectedIndex);
    DeleteAllForestTypes();
    // Without forests the index is still 0, so 0 alone does not tell a caller that a forest
    // exists.
    EXPECT_EQ(GetRandomForestTypeIndex(), 0);
}

TEST_F(ForestType, MountainsAndRangesReadTheirFields)
{
    struct SCase
    {
        const char* value;
        int32_t waterfall;
    };
    // Only true in any letter case and 1 switch the waterfall on. Other text, even yes or nothing,
    // switches it off, yet SetField still returns 1 because the tag is known.
    for (const SCase& c : {SCase{"true", 1}, SCase{"TRUE", 1}, SCase{"1", 1}, SCase{"yes", 0}, SCase{"", 0}}) {
        SCOPED_TRACE(c.value);
        CMountainType mountain;
        EXPECT_EQ(mountain.SetField("IsWaterfall", c.value), 1);
        EXPECT_EQ(mountain.IsWaterfall(), c.waterfall);
    }
    CMountainType mountain;
    EXPECT_EQ(mountain.GetFrequency(), 100);
    mountain.SetField("Frequency", "0");
    // As with trees, the lowest frequency is 1, so 0 is raised to it.
    EXPECT_EQ(mountain.GetFrequency(), 1);
    EXPECT_EQ(mountain.SetField("Height", "3"), 0);

    // No mountain called Peak, Knoll or Crag is defined here. The range stores plain names and
    // reads without them, and the repeated Peak is kept once.
    ReadXml("<Defs><MountainRangeType InternalName='Spine'>"
            "<Primary>Peak</Primary><Primary>Peak</Primary><Secondary>Knoll</Secondary>"
            "<Tertiary>Crag</Tertiary><AmbientSFX>Wind</AmbientSFX></MountainRangeType></Defs>");
    CMountainRangeType* range = FindMountainRangeType("Spine");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->GetPrimaryMountains(), std::vector<std::string>{"Peak"});
    EXPECT_EQ(range->GetSecondaryMountains(), std::vector<std::string>{"Knoll"});
    EXPECT_EQ(range->GetTertiaryMountains(), std::vector<std::string>{"Crag"});
    EXPECT_EQ(range->GetAmbientSFX(), std::vector<std::string>{"Wind"});
    // The find lends the range; find-or-create hands a reference.
    CMountainRangeType* again = FindOrCreateMountainRangeType("Spine");
    EXPECT_EQ(again, range);
    again->Release();
    EXPECT_EQ(GetMountainRangeTypeCount(), 1);
    // One range exists, so index 1 is past the end and gives null.
    EXPECT_EQ(GetMountainRangeTypeByIndex(1), nullptr);
}

TEST_F(ForestType, DefinitionImageKeepsEveryField)
{
    ReadXml(FOREST_XML);
    ReadXml("<Defs><MountainType InternalName='Peak'><Model>peak.nif</Model><IsWaterfall>1</IsWaterfall>"
            "<Frequency>40</Frequency></MountainType>"
            "<MountainRangeType InternalName='Spine'><Primary>Peak</Primary></MountainRangeType></Defs>");
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    const std::vector<uint8_t> stream = CaptureAllDefinitions();
    // The lists are emptied first, so what is found below was restored from the image.
    ResetDefinitions();
    auto reader = OpenBlock(stream, stream.size());
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);
    EXPECT_EQ(GetTreeTypeCount(), 4);

    CForestType* forest = FindForestType("Wildwood");
    ASSERT_NE(forest, nullptr);
    // The sorted lists survive the round trip, so a loaded forest can pick a corner tree without
    // its names being added again.
    EXPECT_EQ(forest->GetCornerTrees(), std::vector<std::string>{"Shrub"});
    EXPECT_FLOAT_EQ(forest->GetMinTreeScale(), 0.75f);
    forest->Release();
    CTreeType* oak = FindTreeType("Oak");
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->GetType(), "FullTile");
    oak->Release();
    CMountainType* peak = FindMountainType("Peak");
    ASSERT_NE(peak, nullptr);
    EXPECT_EQ(peak->GetModel(), "peak.nif");
    EXPECT_EQ(peak->IsWaterfall(), 1);
    EXPECT_EQ(peak->GetFrequency(), 40);
    peak->Release();
    // This find lends the range, so there is no Release, in contrast to the forest, tree and
    // mountain above.
    CMountainRangeType* range = FindMountainRangeType("Spine");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->GetPrimaryMountains(), std::vector<std::string>{"Peak"});
}

TEST_F(ForestType, TruncatedBlocksLoadNothing)
{
    struct SCase
    {
        const char* name;
        void (*add)();
        void (*save)(CSaveArchive*);
        int (*load)(CSaveArchive*);
        int32_t (*count)();
    };
    // Each row bundles the functions for one kind of definition. The lambdas capture nothing,
    // which is what lets them convert to plain function pointers.
    const SCase cases[] = {
        {"trees", [] { AddTree("Oak", "FullTile", "50"); }, &SaveAllTreeTypes, &LoadAllTreeTypes, &GetTreeTypeCount},
        {"mountains", [] { FindOrCreateMountainType("Peak")->Release(); }, &SaveAllMountainTypes,
         &LoadAllMountainTypes, &GetMountainTypeCount},
        {"ranges", [] { FindOrCreateMountainRangeType("Spine")->Release(); }, &SaveAllMountainRangeTypes,
         &LoadAllMountainRangeTypes, &GetMountainRangeTypeCount},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.add();
        // The second call must find the first object again, which is why one entry is expected
        // after the load.
        c.add();
        const std::vector<uint8_t> bytes = CaptureBlock(c.save);
        ResetDefinitions();
        auto whole = OpenBlock(bytes, bytes.size());
        // Loading the whole block first shows that the bytes are good, so the failure further down
        // can only come from the missing end.
        EXPECT_EQ(c.load(whole.get()), 1);
        EXPECT_EQ(c.count(), 1);
        ResetDefinitions();
        // Two bytes short is enough to fail the load, and no partly read object may remain in the
        // list.
        auto cut = OpenBlock(bytes, bytes.size() - 2);
        EXPECT_EQ(c.load(cut.get()), 0);
        EXPECT_EQ(c.count(), 0);
    }
}

TEST_F(ForestType, OldImagesNameTheForestInTheRecord)
{
    // Written as an image older than the base record's name: the base, the
    // forest's name, then the fields.
    CSaveArchive writer("old forest", CForestType::VERSION_NAME_IN_BASE - 1, DEFINITION_STREAM_BUILD_NUMBER, 1);
    CForestType unnamed;
    // The base part is saved without a name, so the loader can get Oldwood only from the string
    // written next.
    unnamed.CDataDefObject::Save(&writer);
    writer.WriteString(std::string("Oldwood"));
    writer.WriteFloat(0.5f);
    writer.WriteFloat(1.5f);
    // The greatest number of trees per tile comes before the smallest, as the check for 4 below
    // confirms.
    writer.WriteInt32(4);
    writer.WriteInt32(2);
    // Each of the four lists is a count followed by that many strings, here one name each.
    for (int list = 0; list < 4; ++list) {
        writer.WriteInt32(1);
        writer.WriteString(std::string("Elm"));
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    // The reader must carry the same old version as the writer. With a newer one, the loader would
    // not expect the name at this place and would read it as the first scale.
    CSaveArchive reader("old forest", CForestType::VERSION_NAME_IN_BASE - 1, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
    CForestType forest;
    ASSERT_EQ(forest.Load(&reader), 1);
    EXPECT_STREQ(forest.GetInternalName(), "Oldwood");
    EXPECT_EQ(forest.GetMaxTreesPerTile(), 4);
    // The corner list comes straight from the record: no tree type called Elm is defined, so
    // sorting by type could not have filled it.
    EXPECT_EQ(forest.GetCornerTrees(), std::vector<std::string>{"Elm"});
}
