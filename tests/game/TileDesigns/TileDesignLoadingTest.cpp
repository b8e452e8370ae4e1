/*
 * Loads tile designs from XML and from binary records and checks that nothing is lost on the way
 * back out. Reading XML only stages designs, objects, paths and waypoints in lists by type;
 * LinkStaged then hands the objects and paths to their designs. The sample props are loaded before
 * the shipped designs, because objects find their models by name. The later tests save a linked
 * design or the whole set of definitions and read that back, once completely and once cut short.
 */
#include "game/TileDesigns/TileDesign.h"

#include "engine/Core/SmartPtr.h"
#include "engine/EffectTriggerDef.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "tests/game/TileDesigns/TileDesignTestSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// The core designs shipped with the data; the design manager loads that
// folder, so the files are read here directly.
std::string CoreTilesFile(const char* name)
{
    return std::string(GetTestDataDir()) + "/Data/English/Core Tiles/" + name;
}

std::filesystem::path TempDesignFile(const char* name)
{
    // The process ID keeps test runs going on at the same time from writing to one another's file.
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
}
} // namespace

TEST_F(CTileDesignTest, SampleDesignsLoadLinkAndWriteBackByteForByte)
{
    LoadSampleProps();
    for (const char* file : {"TD_Wayside_Shrine.xml", "TD_Supply_Cache.xml"}) {
        ASSERT_EQ(GenericLoadXMLFile(CoreTilesFile(file).c_str(), nullptr, nullptr, 0), S_OK) << file;
    }
    // Both files name their elements _obj0 and _path0: staged apart under
    // their designs' names.
    EXPECT_EQ(CountOf(CTileDesignObject::TAG), 3u);
    // Totals over both files: two of these paths, and two of the three objects, belong to the
    // shrine.
    EXPECT_EQ(CountOf(CTileDesignPath::TAG), 4u);
    EXPECT_EQ(CountOf(CTileDesignPathWaypoint::TAG), 28u);
    LinkStaged();

    CTileDesign* shrine = FindDesign("TD_Wayside_Shrine");
    ASSERT_NE(shrine, nullptr);
    ASSERT_EQ(shrine->GetObjectCount(), 2u);
    SmartPtr<CTileDesignObject> boulder;
    // GetObject returns a reference of the caller's own, which Attach takes over without adding
    // one.
    boulder.Attach(shrine->GetObject(0));
    SmartPtr<CTileDesignObject> lantern;
    lantern.Attach(shrine->GetObject(1));
    EXPECT_EQ(boulder->GetLOD(), 2);
    EXPECT_EQ(lantern->GetLOD(), 6);
    EXPECT_EQ(boulder->PeekDesignParent(), shrine);
    SmartPtr<CDataDefObject> model;
    model.Attach(lantern->GetObjectDef());
    ASSERT_NE(model.Get(), nullptr);
    EXPECT_STREQ(model->GetInternalName(), "Prop_Shrine_Lantern");
    EXPECT_EQ(shrine->IsAnimated(), 1);
    ASSERT_EQ(shrine->GetPathCount(), 2u);
    SmartPtr<CTileDesignPath> path;
    path.Attach(shrine->GetPath(0));
    EXPECT_EQ(path->GetWaypointCount(), 8u);
    EXPECT_EQ(path->PeekDesignParent(), shrine);
    ASSERT_EQ(shrine->GetEffectTriggers().size(), 1u);
    EXPECT_EQ(shrine->GetEffectTriggers()[0]->GetData().effectName, "Fx_IncenseSmoke");
    EXPECT_EQ(shrine->GetGameModifiers().size(), 1u);
    float roof[4] = {};
    EXPECT_EQ(shrine->GetOverrideColor(8, roof), 1);
    // The colour comes from a byte per channel: 128 of 255 is about 0.50196, not exactly one half.
    EXPECT_NEAR(roof[1], 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(shrine->GetSubTileFlags(), 3u);
    EXPECT_FLOAT_EQ(shrine->GetFootprintWidth(), 100.0f);
    EXPECT_FLOAT_EQ(shrine->GetFootprintDepth(), 50.0f);

    for (const char* name : {"TD_Wayside_Shrine", "TD_Supply_Cache"}) {
        SCOPED_TRACE(name);
        CTileDesign* design = FindDesign(name);
        ASSERT_NE(design, nullptr);
        const std::filesystem::path written = TempDesignFile("design.xml");
        ASSERT_EQ(design->WriteXML(written.c_str(), 1), S_OK);
        // A design that has just been written no longer counts as changed.
        EXPECT_EQ(design->IsModified(), 0);
        EXPECT_EQ(ReadWholeFile(written.string()), ReadWholeFile(CoreTilesFile((std::string(name) + ".xml").c_str())));
        // Both designs are written to the same name, so the file is cleared away before the next
        // round.
        std::filesystem::remove(written);
    }
}

TEST_F(CTileDesignTest, ReadingADesignAgainFillsTheSameStagedElements)
{
    const std::string text = "<TileDesign InternalName='TD_Twice'>"
                             "<TileDesignObject InternalName='_obj0'><ObjectLOD>3</ObjectLOD></TileDesignObject>"
                             "<TileDesignPath InternalName='_path0'>"
                             "<TileDesignPathWaypoint InternalName='_path0_waypoint0'>"
                             "<TimeToWaypoint>1</TimeToWaypoint></TileDesignPathWaypoint>"
                             "</TileDesignPath></TileDesign>";
    ReadXml(text);
    // The same text under another file name. Elements are matched by their names, so the counts
    // below stay at 1 instead of doubling.
    ReadXml(text, "again.xml");
    EXPECT_EQ(CountOf(CTileDesign::TAG), 1u);
    EXPECT_EQ(CountOf(CTileDesignObject::TAG), 1u);
    EXPECT_EQ(CountOf(CTileDesignPath::TAG), 1u);
    EXPECT_EQ(CountOf(CTileDesignPathWaypoint::TAG), 1u);
    auto* waypoint = dynamic_cast<CTileDesignPathWaypoint*>(ListOf(CTileDesignPathWaypoint::TAG)[0]);
    ASSERT_NE(waypoint, nullptr);
    // A waypoint knows its path as soon as it is read, before anything is linked.
    EXPECT_EQ(waypoint->PeekDesignParent(), ListOf(CTileDesignPath::TAG)[0]);
    CTileDesign* design = FindDesign("TD_Twice");
    ASSERT_NE(design, nullptr);
    // Staged, not yet the design's own.
    EXPECT_EQ(design->GetObjectCount(), 0u);
    EXPECT_EQ(ListOf(CTileDesignObject::TAG)[0]->GetTypeID(), CTileDesignObject::TYPE_ID);
    LinkStaged();
    EXPECT_EQ(design->GetObjectCount(), 1u);
    ASSERT_EQ(design->GetPathCount(), 1u);
    SmartPtr<CTileDesignPath> path;
    // The lookup ignores case: the path is called _path0 in the text.
    path.Attach(design->FindPath("_PATH0"));
    ASSERT_NE(path.Get(), nullptr);
    EXPECT_EQ(path->GetWaypointCount(), 1u);
}

TEST_F(CTileDesignTest, ALoadedDesignRoundTripsThroughItsImageRecord)
{
    LoadSampleProps();
    ASSERT_EQ(GenericLoadXMLFile(CoreTilesFile("TD_Wayside_Shrine.xml").c_str(), nullptr, nullptr, 0), S_OK);
    LinkStaged();
    CTileDesign* shrine = FindDesign("TD_Wayside_Shrine");
    ASSERT_NE(shrine, nullptr);
    const std::vector<uint8_t> bytes = SaveRecord(*shrine);

    CTileDesign* read = new CTileDesign();
    // This second design of the same name is made directly and held by the test's one reference,
    // so it stands beside the linked one for comparison.
    read->SetKeepAlive(0);
    read->AddRef();
    ASSERT_EQ(read->Load(OpenRecord(bytes).get()), 1);
    EXPECT_EQ(SaveRecord(*read), bytes);
    // Equal records alone would not show a field the record leaves out, since both saves would
    // lack it. The XML text is compared as well to catch that.
    EXPECT_EQ(WriteElement(*read), WriteElement(*shrine));
    // The objects find their models again by name, and every element
    // knows its holder.
    SmartPtr<CTileDesignObject> boulder;
    boulder.Attach(read->GetObject(0));
    SmartPtr<CDataDefObject> model;
    model.Attach(boulder->GetObjectDef());
    ASSERT_NE(model.Get(), nullptr);
    EXPECT_STREQ(model->GetInternalName(), "Prop_Boulder");
    EXPECT_STREQ(boulder->GetThumbnail(), "boulder.png");
    EXPECT_EQ(boulder->PeekDesignParent(), read);
    SmartPtr<CTileDesignPath> path;
    path.Attach(read->GetPath(0));
    EXPECT_EQ(path->PeekDesignParent(), read);
    SmartPtr<CTileDesignPathWaypoint> last;
    last.Attach(path->GetWaypoint(7));
    EXPECT_EQ(last->PeekDesignParent(), path.Get());
    // The path has eight waypoints, 0 to 7; the index after the last gives null.
    EXPECT_EQ(path->GetWaypoint(8), nullptr);
    // Its elements hold it: emptied before its last reference goes.
    read->Clear();
    read->Release();
}

TEST_F(CTileDesignTest, AFailedImageLoadKeepsTheLinkedDesignsAndFreesWhatItRead)
{
    LoadSampleProps();
    ASSERT_EQ(GenericLoadXMLFile(CoreTilesFile("TD_Wayside_Shrine.xml").c_str(), nullptr, nullptr, 0), S_OK);
    LinkStaged();
    // Taken after linking, so the image holds the shrine together with its objects and paths.
    const std::vector<uint8_t> image = CaptureAllDefinitions();
    // Cut inside the blocks after the designs': the designs read (with
    // their elements, which hold them) are rolled back and must be freed.
    std::unique_ptr<CSaveArchive> reader = MakeReadableStream(
        [&image](CSaveArchive& archive) { archive.Write(image.data() + 8, image.size() - 8 - 6); });
    // The stream skips the image's first 8 bytes and lacks its last 6: an image of 100 bytes would
    // give 86. The load runs out of data near the end and reports 0.
    EXPECT_EQ(LoadAllDefinitions(reader.get(), 1), 0);
    CTileDesign* shrine = FindDesign("TD_Wayside_Shrine");
    ASSERT_NE(shrine, nullptr);
    // The counts from before the load: the failed attempt has neither replaced the linked design
    // nor added elements to it.
    EXPECT_EQ(shrine->GetObjectCount(), 2u);
    EXPECT_EQ(shrine->GetPathCount(), 2u);
}
