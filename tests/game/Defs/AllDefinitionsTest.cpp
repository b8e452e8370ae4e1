/*
 * Tests saving, loading and unloading the whole set of definitions, first as a bare binary stream
 * and then as the Data.zip image. Most tests read a sample from XML, describe it with
 * DescribeAllDefinitions, save it, load it and compare. The failure tests damage the stream or the
 * image in one way at a time and expect the load to answer 0, log an error and leave the loaded
 * set as it was. The definitions are reached through free functions and not through an object, so
 * a test calls ResetDefinitions where a load must start from nothing.
 */
#include "game/Defs/AllDefinitions.h"

#include "engine/Core/SmartPtr.h"

#include "game/AI/AITraitType.h"
#include "game/Defs/FlavorText.h"

#include "game/Defs/DefinitionImage.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using AllDefinitions = CGenericListedDefinitionsTest;

// Fields in attributes and leaves, repeated names, nested and nameless
// children, an ignored empty element and the global record.
const char* const SAMPLE_XML =
    "<?xml version='1.0' encoding='ISO-8859-1'?>"
    "<Defs>"
    "<AnimationPack InternalName='Improvement_Meadow' Flavour='green'>"
    "  <Category>Land</Category>"
    "  <TerrainName>Meadow</TerrainName>"
    "  <TerrainName>Lea</TerrainName>"
    "  <TerrainTypeEnvData InternalName='Meadow_Grass'><Environment>Grassland</Environment>"
    "    <Texture>meadow.dds</Texture></TerrainTypeEnvData>"
    "  <GameModifier><Attribute>Food</Attribute><Value>1</Value></GameModifier>"
    "  <TerrainMovementNote Lang='en'>Soft ground</TerrainMovementNote>"
    "</AnimationPack>"
    "<EnvironmentType InternalName='GrasslandEnvironment'>"
    "  <EnvironmentDecal InternalName='Decal_Daisies'><Texture>daisies.dds</Texture></EnvironmentDecal>"
    "</EnvironmentType>"
    "<MapType InternalName='SmallMaps'><MapSectorWidth>5</MapSectorWidth>"
    "  <MapStyle InternalName='SmallMaps_Isles'><NumRiversMin>2</NumRiversMin></MapStyle></MapType>"
    "<TechDef InternalName='Tech_Ignored'/>"
    "<TechDef InternalName='Tech_Forge'><Cost>40</Cost></TechDef>"
    "<TechDef><Cost>2</Cost></TechDef>"
    "<WildlandsType InternalName='Wild_Fen'><Size>3</Size></WildlandsType>"
    "<FlavorText InternalName='Flavor_Rain'><Text>Rain &amp; wind</Text></FlavorText>"
    "<OrvaneDefs><PlayerStartingMoney>1500</PlayerStartingMoney></OrvaneDefs>"
    "</Defs>";

// For streams of the current version and build; the tests for other contents use
// MakeReadableStream. The callers keep the byte vector alive for as long as the reader. The check
// is an EXPECT because the fatal ASSERT macros work only in functions that return void.
std::unique_ptr<CSaveArchive> OpenStream(const std::vector<uint8_t>& stream)
{
    auto reader = std::make_unique<CSaveArchive>("test stream", DEFINITION_STREAM_VERSION,
                                                 DEFINITION_STREAM_BUILD_NUMBER, 0);
    EXPECT_EQ(reader->OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
    return reader;
}

// A definition of the tag with one field, in its binary form.
void WriteGenericDefinition(CSaveArchive& archive, const char* tag, const char* name)
{
    CGenericDataDef definition;
    definition.SetTagName(tag);
    // The type id follows from the tag, so the record agrees with itself even where a test puts it
    // into the block of another tag.
    definition.SetTypeID(GetDataDefTypeIDByTag(tag));
    definition.SetInternalName(name, 1);
    definition.SetField("Size", "7");
    definition.Save(&archive);
}
} // namespace

TEST_F(AllDefinitions, SavedAndLoadedIntoAnEmptySystemGiveTheSameDefinitions)
{
    ReadXml(SAMPLE_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    const std::vector<std::string> before = DescribeAllDefinitions();
    const std::vector<uint8_t> stream = CaptureAllDefinitions();
    // One each of AnimationPack, EnvironmentType, MapType, WildlandsType, FlavorText and
    // OrvaneDefs, and two TechDefs. Nested elements such as the MapStyle are part of their parent
    // and are not counted.
    ASSERT_EQ(before.size(), 8u);   // the empty TechDef made none
    const CGenericDataDef* meadow = FindGeneric("AnimationPack", "Improvement_Meadow");
    ASSERT_NE(meadow, nullptr);
    const std::string described = DescribeDefinition(*meadow);
    // The parts pin down the order and the naming: attributes come before child elements, the
    // repeated TerrainName is kept twice, the nameless GameModifier gets a name with a number, and
    // the Lang attribute of a leaf becomes a field after its text.
    for (const char* part : {"{InternalName=Improvement_Meadow;Flavour=green;Category=Land;TerrainName=Meadow;"
                             "TerrainName=Lea;TerrainTypeEnvData|19|0|Meadow_Grass|",
                             "GameModifier|3|0|GameModifier 0|", "TerrainMovementNote=Soft ground;Lang=en;}"}) {
        EXPECT_NE(described.find(part), std::string::npos) << described;
    }

    // With the lists emptied first, whatever the comparison finds below can only have come from
    // the stream. The meadow pointer must not be used past this point; its description was copied
    // into a string.
    ResetDefinitions();
    ASSERT_TRUE(DescribeAllDefinitions().empty());
    std::unique_ptr<CSaveArchive> reader = OpenStream(stream);
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);

    EXPECT_EQ(DescribeAllDefinitions(), before);
    // Saving the loaded set gives the same bytes, which also covers what the descriptions might
    // leave out.
    EXPECT_EQ(CaptureAllDefinitions(), stream);
    ASSERT_NE(GetGlobalDefs(), nullptr);
    EXPECT_FLOAT_EQ(GetGlobalDefs()->PlayerStartingMoney, 1500.0f);
    std::vector<CDataDefObject*> texts;
    GetDataDefTypeListByTag("FlavorText")->CollectDefinitions(texts);
    ASSERT_EQ(texts.size(), 1u);
    // The cast shows that the loader rebuilt the class that belongs to the tag and not a generic
    // definition.
    const CFlavorText* rain = dynamic_cast<const CFlavorText*>(texts[0]);
    ASSERT_NE(rain, nullptr);
    EXPECT_STREQ(rain->GetInternalName(), "Flavor_Rain");
    EXPECT_EQ(rain->GetTexts(), std::vector<std::string>{"Rain & wind"});

    // Numbers read from the stream are never handed out again.
    CDataDefObject* next = CreateDataDefByTag("TechDef", "Tech_Next", nullptr);
    ASSERT_NE(next, nullptr);
    // The stream brought two TechDefs, the named and the nameless one. If loading did not move the
    // counter on, the new definition would repeat one of their numbers.
    EXPECT_EQ(next->GetSequenceNumber(), 2);
    next->Release();
}

TEST_F(AllDefinitions, ReadAgainAfterAnUnloadTheyNumberAsAtAFreshStart)
{
    // Tables indexed by sequence number (resource needs per player, item
    // serials) line up with the lists only when a second read numbers its
    // definitions as the first did.
    const auto numbers = [] {
        std::vector<int32_t> found;
        for (const char* tag : {"TechDef", "AnimationPack", "FlavorText"}) {
            for (const CDataDefObject* definition : ListOf(tag)) {
                found.push_back(definition->GetSequenceNumber());
            }
        }
        return found;
    };
    ReadXml(SAMPLE_XML);
    const std::vector<int32_t> first = numbers();
    // Two TechDefs, one AnimationPack and one FlavorText.
    ASSERT_EQ(first.size(), 4u);
    // The unload has to set the counters back. Otherwise the second read would number its first
    // TechDef 2, after the two of the first read.
    UnloadAllDefinitions();
    ReadXml(SAMPLE_XML);
    EXPECT_EQ(numbers(), first);
}

TEST_F(AllDefinitions, LoadingTwiceLeavesOneSet)
{
    ReadXml(SAMPLE_XML);
    const std::vector<uint8_t> stream = CaptureAllDefinitions();
    const std::vector<std::string> before = DescribeAllDefinitions();
    // Nothing is reset between the passes, so both load over a full set.
    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<CSaveArchive> reader = OpenStream(stream);
        ASSERT_EQ(LoadAllDefinitions(reader.get(), 1), 1);
    }
    EXPECT_EQ(DescribeAllDefinitions(), before);
    // Asked for by itself because unloading leaves the wildlands in place: a load that merely
    // added to the list would show more than one here.
    EXPECT_EQ(CountOf("WildlandsType"), 1u);
}

TEST_F(AllDefinitions, ABadStreamFailsTheLoadAndKeepsWhatWasLoaded)
{
    ReadXml(SAMPLE_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    const std::vector<std::string> before = DescribeAllDefinitions();
    // A failed load must not use up sequence numbers either, so the counters are compared along
    // with the definitions.
    const std::vector<int32_t> counters = GetDataDefCreationCounters();
    // The record set aside comes back itself, its end-of-load step done.
    const COrvaneDefs* const record = GetGlobalDefs();
    std::vector<uint8_t> truncated = CaptureAllDefinitions();
    // Three fifths are kept, so 1000 bytes become 600: enough for a good start, with the end
    // missing.
    truncated.resize(truncated.size() * 3 / 5);

    struct SCase { const char* what; std::function<void(CSaveArchive&)> write; };
    const SCase cases[] = {
        {"unregistered tag after a good block",
         [](CSaveArchive& archive) {
             // Three blocks are announced. The first is sound and holds one definition, so the
             // loader has already read Env_Intruder when it meets the bad tag; the comparison
             // below shows whether it was taken back out.
             archive.WriteInt32(3);
             archive.WriteString("EnvironmentType");
             archive.WriteInt32(1);
             WriteGenericDefinition(archive, "EnvironmentType", "Env_Intruder");
             archive.WriteString("NotATag");
             archive.WriteString("TerrainType");
             archive.WriteInt32(0);
         }},
        {"hostile definition count",
         [](CSaveArchive& archive) {
             archive.WriteInt32(1);
             archive.WriteString("TerrainType");
             // The largest count an int32 can hold, with not a single definition behind it.
             archive.WriteInt32(0x7FFFFFFF);
         }},
        {"hostile tag count",
         [](CSaveArchive& archive) { archive.WriteInt32(-5); }},
        {"definition of another tag in a block",
         [](CSaveArchive& archive) {
             // The unit record is well formed in itself; it is only in the wrong block.
             archive.WriteInt32(1);
             archive.WriteString("TerrainType");
             archive.WriteInt32(1);
             WriteGenericDefinition(archive, "UnitType", "Unit_Astray");
         }},
        {"listed definition nested as a child",
         [](CSaveArchive& archive) {
             archive.WriteInt32(1);
             archive.WriteString("RaceType");
             archive.WriteInt32(1);
             CGenericDataDef race;
             race.SetTagName("RaceType");
             race.SetTypeID(35);
             race.SetInternalName("Race_Host", 1);
             // Only the common part is written by the base class. The list of entries follows by
             // hand: a count of 1, the mark of a child, the child's tag and name, and then the
             // child's own record. TerrainType has a list of its own, so the loader must refuse it
             // as a child.
             race.CDataDefObject::Save(&archive);
             archive.WriteInt32(1);   // one entry
             archive.WriteInt32(1);   // a child
             archive.WriteString("TerrainType");
             archive.WriteString("Terrain_Nested");
             WriteGenericDefinition(archive, "TerrainType", "Terrain_Nested");
         }},
        {"stream cut short",
         [&truncated](CSaveArchive& archive) {
             // The captured bytes hold a header of their own: pass over it.
             archive.Write(truncated.data() + 8, truncated.size() - 8);
         }},
    };
    // The cases run one after another over the same loaded set, so a later one also fails if an
    // earlier one left something behind.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTestLog log;
        std::unique_ptr<CSaveArchive> reader = MakeReadableStream(c.write);
        EXPECT_EQ(LoadAllDefinitions(reader.get(), 0), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_EQ(DescribeAllDefinitions(), before);
        EXPECT_EQ(GetDataDefCreationCounters(), counters);
        ASSERT_NE(GetGlobalDefs(), nullptr);
        // Compares the pointers: the same record must be back in place, not an equal copy.
        EXPECT_EQ(GetGlobalDefs(), record);
        EXPECT_FLOAT_EQ(GetGlobalDefs()->PlayerStartingMoney, 1500.0f);
    }
}

TEST_F(AllDefinitions, OlderStreamsHoldNoBlocksForTheLaterTypes)
{
    // Version 50 knows the trait types but neither strategies nor historical figures.
    std::unique_ptr<CSaveArchive> reader = MakeReadableStream(
        [](CSaveArchive& archive) {
            // Three tags are announced but only AITraitType has a count and definitions after it.
            // A loader that expected a count after AIMilitaryStrategyType at this version would
            // take the length of the next string, 11 for AITraitType, as that count and read on
            // out of step.
            archive.WriteInt32(3);
            archive.WriteString("AIMilitaryStrategyType");
            archive.WriteString("AITraitType");
            archive.WriteInt32(1);
            // A trait as a stream of that version holds it: no icon yet.
            CAITraitType bold;
            bold.SetTagName(CAITraitType::TAG);
            bold.SetTypeID(CAITraitType::TYPE_ID);
            bold.SetInternalName("Trait_Bold", 1);
            // As in the other handwritten records, only the common part comes from Save, because
            // the class's own Save would write today's fields.
            bold.CDataDefObject::Save(&archive);
            archive.WriteString("Bold");
            archive.WriteString("");
            archive.WriteString("HistoricalFigure");
        },
        50);
    ASSERT_EQ(reader->GetVersion(), 50);
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 1), 1);
    // The one trait arriving whole shows that the reader was still in step after the tag without a
    // block.
    EXPECT_EQ(CountOf("AITraitType"), 1u);
    EXPECT_EQ(CountOf("AIMilitaryStrategyType"), 0u);
    EXPECT_EQ(CountOf("HistoricalFigure"), 0u);
}

TEST_F(AllDefinitions, UnloadingEmptiesEveryListButTheWildlandsAndReleasesUnknownDefinitions)
{
    ReadXml(SAMPLE_XML);
    // Notes and Note are not among the registered tags, so they end up with the unknown
    // definitions.
    ReadXml("<Notes><Note InternalName='Note_A'><Text>x</Text></Note></Notes>");
    // Makes sure there is something to release; without it the zero at the end would prove
    // nothing.
    ASSERT_GE(GetUnknownDataDefObjectCount(), 1u);
    UnloadAllDefinitions();
    EXPECT_EQ(CountOf("TerrainType"), 0u);
    EXPECT_EQ(CountOf("TechDef"), 0u);
    EXPECT_EQ(CountOf("WildlandsType"), 1u);   // the type has no destroy pass
    EXPECT_EQ(GetUnknownDataDefObjectCount(), 0u);
}

TEST_F(AllDefinitions, TheImageRoundTripsAndAFailedImageLeavesTheXmlRoad)
{
    CScratchFolder folder;
    {
        CTestLog log;
        // A folder without an image is an ordinary case: the answer is 0, but the log gets a
        // warning and no error.
        EXPECT_EQ(LoadDefinitionImage(folder.Path()), 0);
        EXPECT_EQ(log.Count("WARNING: Data.zip file was not found."), 1u);
    }

    ReadXml(SAMPLE_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    const std::vector<std::string> before = DescribeAllDefinitions();
    ASSERT_EQ(SaveDefinitionImage(folder.File("Data.zip"), "title", "note"), 1);
    ResetDefinitions();
    // Saving takes the path of the file, loading the path of the folder, with a slash at its end
    // as here or without one as further down.
    ASSERT_EQ(LoadDefinitionImage(folder.Path() + "/"), 1);
    FinishLoadingAllDefinitions();
    EXPECT_EQ(DescribeAllDefinitions(), before);

    // An image whose stream is deflated reads the same.
    {
        // This time the test writes the file itself, through WriteDefinitionImageStream and
        // SaveFile in place of SaveDefinitionImage.
        CSaveArchive archive(folder.File("Data.zip").c_str(), DEFINITION_STREAM_VERSION,
                             DEFINITION_STREAM_BUILD_NUMBER, 1);
        ASSERT_EQ(WriteDefinitionImageStream(archive, "title", "note"), 1);
        ASSERT_EQ(archive.SaveFile(), 1);
    }
    ResetDefinitions();
    ASSERT_EQ(LoadDefinitionImage(folder.Path() + "/"), 1);
    FinishLoadingAllDefinitions();
    EXPECT_EQ(DescribeAllDefinitions(), before);

    // An image that is no ZIP, whose stream is of another version, or whose
    // stream cannot be read, is no image: the caller reads the XML folders,
    // and what was loaded stays.
    struct SCase { const char* what; std::string bytes; };
    // Builds a small image under another name and returns its bytes, so that each case can be
    // written over Data.zip in the loop. The stream holds the title, the note, a tag count of 1
    // and the tag, with no block behind it.
    const auto writeImage = [&folder](int32_t version, const char* tag) {
        CSaveArchive archive(folder.File("Bad.zip").c_str(), version, DEFINITION_STREAM_BUILD_NUMBER, 1);
        archive.WriteString("title");
        archive.WriteString("note");
        archive.WriteInt32(1);
        archive.WriteString(tag);
        EXPECT_EQ(archive.SaveFile(), 1);
        return folder.Read("Bad.zip");
    };
    const SCase cases[] = {
        {"not a ZIP file", "these bytes are no archive"},
        {"unregistered tag in the image", writeImage(DEFINITION_STREAM_VERSION, "NotATag")},
        {"an older stream version", writeImage(DEFINITION_STREAM_VERSION - 1, "TerrainType")},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("Data.zip", c.bytes);
        CTestLog log;
        // There is no reset before this load, as the point is that a refused image leaves the
        // current set alone.
        EXPECT_EQ(LoadDefinitionImage(folder.Path()), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u) << log.Read();
        EXPECT_EQ(DescribeAllDefinitions(), before);
    }
}

TEST_F(AllDefinitions, ADamagedImageIsRefusedWholeAndWhatWasLoadedStays)
{
    // The stream's CRC is checked while the definitions are read: a damaged
    // byte that still reads must not reach the lists, nor one that breaks
    // the read off.
    CScratchFolder folder;
    ReadXml(SAMPLE_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    const std::vector<std::string> before = DescribeAllDefinitions();
    ASSERT_EQ(SaveDefinitionImage(folder.File("Data.zip"), "title", "note"), 1);
    const std::string image = folder.Read("Data.zip");

    struct SCase { const char* what; std::string find; std::string replace; const char* readError; };
    // The tag is searched for together with its length, 4 bytes holding 11 and then 11 letters, 15
    // in all. The size is passed to the string because the zero bytes would otherwise end it after
    // the first character.
    const SCase cases[] = {
        {"a text that still reads", "Rain & wind", "Rain & wiNd", nullptr},
        {"a tag that breaks the read off", std::string("\x0b\0\0\0TerrainType", 15),
         std::string("\x0b\0\0\0TerrainTypf", 15), "unregistered tag"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = image;
        const size_t at = damaged.find(c.find);
        // Searching the raw file works only while SaveDefinitionImage stores the stream
        // uncompressed; if that changed, the test would stop here.
        ASSERT_NE(at, std::string::npos);
        // The replacement has the same length as what it replaces, so nothing else in the ZIP
        // moves and the stored CRC is what no longer fits.
        damaged.replace(at, c.find.size(), c.replace);
        folder.Write("Data.zip", damaged);
        CTestLog log;
        EXPECT_EQ(LoadDefinitionImage(folder.Path()), 0);
        // Expected in both cases: the CRC must still be checked and reported when the read has
        // already broken off at the bad tag.
        EXPECT_EQ(log.Count("is corrupt (the CRC of \"Save.tmp\" does not match)"), 1u) << log.Read();
        if (c.readError != nullptr) {
            EXPECT_EQ(log.Count(c.readError), 1u) << log.Read();
        }
        EXPECT_EQ(DescribeAllDefinitions(), before);
    }

    // The undamaged image still loads.
    folder.Write("Data.zip", image);
    // After the reset the comparison can succeed only if this load really brought the definitions
    // in.
    ResetDefinitions();
    ASSERT_EQ(LoadDefinitionImage(folder.Path()), 1);
    FinishLoadingAllDefinitions();
    EXPECT_EQ(DescribeAllDefinitions(), before);
}

TEST_F(AllDefinitions, AnImageWhoseBlockIndexDisagreesWithItsStreamIsRefusedWhole)
{
    // The index is inside the checked stream, so a damaged one passes the
    // CRC: the read must still find it out rather than misread the blocks.
    CScratchFolder folder;
    ReadXml(SAMPLE_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    const std::vector<std::string> before = DescribeAllDefinitions();

    // Header, "title" and "note" come before the index's offset.
    constexpr size_t INDEX_OFFSET_AT = 8 + 4 + 5 + 4 + 4;
    // A case adds change to one 4-byte word, counted from the start of the index. As the offsets
    // begin at word 3, words 3 + 5 and 3 + 40 belong to the sixth and the forty-first tag.
    struct SCase { const char* what; size_t word; int64_t change; };
    // Words of the index: 0 the stream's begin, 1 its end, 2 the count, 3 on the offsets.
    const SCase cases[] = {
        {"a tag one byte late", 3 + 5, 1},
        {"a tag one byte early", 3 + 40, -1},
        {"the first tag moved", 3, 4},
        {"a tag missing from the count", 2, -1},
        {"the stream's end moved", 1, -4},
    };
    // Each round writes a new stream, since the change is made in place and would otherwise pile
    // up on the one before.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSaveArchive archive(folder.File("Data.zip").c_str(), DEFINITION_STREAM_VERSION,
                             DEFINITION_STREAM_BUILD_NUMBER, 1);
        ASSERT_EQ(WriteDefinitionImageStream(archive, "title", "note"), 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        ASSERT_EQ(archive.GetBuffer(&bytes, &length), 1);
        // Puts four bytes together with the lowest first: 19 00 00 00 in hex gives 25.
        const auto wordAt = [bytes](size_t at) {
            return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24;
        };
        // The index's offset is stored at byte 25: 8 for the header, 4 + 5 for the title and 4 + 4
        // for the note, each text with its length in front. Word 2, the count, then lies 8 bytes
        // past the place that offset gives.
        const size_t at = wordAt(INDEX_OFFSET_AT) + 4 * c.word;
        // Another way to write at + 4 <= length: the whole word must lie inside the stream.
        ASSERT_LT(at + 4, length + 1);
        // The sum is formed in 64 bits so that a negative change works on an unsigned word. The
        // overwrite must come before SaveFile, so that the CRC is taken over the changed bytes and
        // fits them.
        ASSERT_EQ(archive.OverwriteUInt32(at, uint32_t(int64_t(wordAt(at)) + c.change)), 1);
        ASSERT_EQ(archive.SaveFile(), 1);
        CTestLog log;
        EXPECT_EQ(LoadDefinitionImage(folder.Path()), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u) << log.Read();
        EXPECT_EQ(DescribeAllDefinitions(), before);
    }
    {
        SCOPED_TRACE("the index's offset past the stream");
        CSaveArchive archive(folder.File("Data.zip").c_str(), DEFINITION_STREAM_VERSION,
                             DEFINITION_STREAM_BUILD_NUMBER, 1);
        ASSERT_EQ(WriteDefinitionImageStream(archive, "title", "note"), 1);
        // Here the loader cannot even get to the index, which is why a message of its own is
        // expected and not just some error.
        ASSERT_EQ(archive.OverwriteUInt32(INDEX_OFFSET_AT, 0x7fffffff), 1);
        ASSERT_EQ(archive.SaveFile(), 1);
        CTestLog log;
        EXPECT_EQ(LoadDefinitionImage(folder.Path()), 0);
        EXPECT_EQ(log.Count("holds no readable block index"), 1u) << log.Read();
        EXPECT_EQ(DescribeAllDefinitions(), before);
    }
}

TEST_F(AllDefinitions, BlocksThatNameAnotherTypesDefinitionsFindThemInTheImage)
{
    // Read on several threads, a block that looks another type's definitions
    // up as it is read still finds them, as the serial read does: the unit
    // types' block is the largest, so the items' block it waits for is
    // handed out first and the unit types' as soon as it is read. (Which
    // thread gets how far first is up to the machine: the order is also
    // checked by DataZip's comparison of the whole sample set.)
    std::string units = "<UnitTypes>";
    for (int i = 0; i < 40; ++i) {
        units += "<UnitType InternalName='Unit_" + std::to_string(i) + "'><Equipment>Sword</Equipment></UnitType>";
    }
    // The sword is read before the units that name it as equipment, and Tech_Forge likewise stands
    // before the tree that lists it.
    ReadXml("<GameItemTypes><GameItemType InternalName='Sword'><CanBeEquipped>1</CanBeEquipped></GameItemType>"
            "</GameItemTypes>");
    ReadXml(units + "</UnitTypes>");
    ReadXml("<Techs><TechDef InternalName='Tech_Forge'><Cost>40</Cost></TechDef>"
            "<TechTree InternalName='Tree_Smiths'><Tech>Tech_Forge</Tech></TechTree></Techs>");
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    CScratchFolder folder;
    ASSERT_EQ(SaveDefinitionImage(folder.File("Data.zip"), "title", "note"), 1);
    // One round could pass by lucky timing of the threads; five rounds give a wrong order more
    // chances to show.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ResetDefinitions();
        // FinishLoadingAllDefinitions is not called after this load, so the links checked below
        // must already stand when it returns.
        ASSERT_EQ(LoadDefinitionImage(folder.Path()), 1);
        for (int i = 0; i < 40; ++i) {
            CUnitType* unit = FindUnitTypeByName(("Unit_" + std::to_string(i)).c_str());
            ASSERT_NE(unit, nullptr);
            ASSERT_EQ(unit->GetEquipmentCount(), 1);
            SmartPtr<CGameItemType> sword;
            // The sword's reference ends with the smart pointer at each turn of the loop, while
            // the unit is a bare pointer and is released by hand.
            sword.Attach(unit->GetEquipmentByIndex(0));
            ASSERT_TRUE(sword);
            EXPECT_STREQ(sword->GetInternalName(), "Sword");
            unit->Release();
        }
        // A second link between types: the tree must have found its tech in another block, just as
        // the units found their sword.
        CTechTree* tree = FindTechTree("Tree_Smiths");
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->GetTechCount(), 1);
        SmartPtr<CTechData> forge;
        forge.Attach(tree->GetTech(0));
        ASSERT_TRUE(forge);
        EXPECT_STREQ(forge->GetInternalName(), "Tech_Forge");
        tree->Release();
    }
}
