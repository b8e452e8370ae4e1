/*
 * Checks the design manager from start to end: XML is read into staged elements, linking moves
 * those into registered designs, and the registry then finds, clones, saves and deletes them. The
 * fixture gives each test its own user and core folders on disk, so saving and deleting work on
 * real files. The manager's folders, its permission to delete core designs and its registry are
 * shared static state, so the fixture resets the folders and the permission after each test.
 * Pointers returned by lookups carry a reference, which SmartPtr::Attach takes over, while designs
 * made by Register are left to the registry alone.
 */
#include "game/TileDesigns/TileDesignManager.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/TimeStamp.h"
#include "engine/EffectTriggerDef.h"
#include "game/Defs/AllDefinitions.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/TileDesigns/TileDesignTestSupport.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{
// One design with two objects (LOD 2 and 6), one path with three waypoints and one effect trigger.
// The tests below count on these numbers, and the first one changes the LOD of _obj1 from 6 to 7
// through a second file.
const char* const TWO_OBJECT_DESIGN =
    "<TileDesigns><TileDesign InternalName='TD_Well'><DisplayName>Old Well</DisplayName>"
    "<TileDesignObject InternalName='_obj0'><ObjectType>PropModelType</ObjectType>"
    "<ObjectDefName>Prop_Boulder</ObjectDefName><ObjectLOD>2</ObjectLOD></TileDesignObject>"
    "<TileDesignObject InternalName='_obj1'><ObjectType>PropModelType</ObjectType>"
    "<ObjectDefName>Prop_Lantern</ObjectDefName><ObjectLOD>6</ObjectLOD></TileDesignObject>"
    "<TileDesignPath InternalName='_path0'>"
    "<TileDesignPathWaypoint InternalName='_path0_waypoint0'><TimeToWaypoint>0</TimeToWaypoint>"
    "</TileDesignPathWaypoint>"
    "<TileDesignPathWaypoint InternalName='_path0_waypoint1'><TimeToWaypoint>1</TimeToWaypoint>"
    "</TileDesignPathWaypoint>"
    "<TileDesignPathWaypoint InternalName='_path0_waypoint2'><TimeToWaypoint>2</TimeToWaypoint>"
    "</TileDesignPathWaypoint></TileDesignPath>"
    "<EffectTrigger InternalName='Fx_Mist0'><EffectName>Fx_Mist</EffectName></EffectTrigger>"
    "</TileDesign></TileDesigns>";

// Two folders of their own for the design files, set as the manager's
// core and user folders for the test.
class CTileDesignManagerTest : public CTileDesignTest
{
protected:
    // Runs the base set-up first, then builds the folders. The process id and the test name are
    // both in the folder name, so test processes running side by side don't share files.
    void SetUp() override
    {
        CTileDesignTest::SetUp();
        m_Root = std::filesystem::temp_directory_path() / ("tiles_" + std::to_string(::getpid()) + "_" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::error_code error;
        // Leftovers of an earlier run with the same process id would make the tests on existing
        // files fail. The error_code overloads report a failure through the variable instead of
        // throwing.
        std::filesystem::remove_all(m_Root, error);
        std::filesystem::create_directories(m_Root / "user", error);
        std::filesystem::create_directories(m_Root / "core", error);
        // The folder strings end in a slash, as do the others handed to the manager in these
        // tests.
        CTileDesignManager::SetUserTilesFolder((m_Root / "user").string() + "/");
        CTileDesignManager::SetCoreTilesFolder((m_Root / "core").string() + "/");
        LoadSampleProps();
    }

    // Undoes the static settings of the manager, which outlive the fixture object. A core deletion
    // permission left at true would reach later tests in the same process.
    void TearDown() override
    {
        CTileDesignManager::SetUserTilesFolder(std::string());
        CTileDesignManager::SetCoreTilesFolder(std::string());
        CTileDesignManager::SetCoreDeletionAllowed(false);
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
        CTileDesignTest::TearDown();
    }

    // Path of the file that a design saved under this name gets in the user folder; designs marked
    // as core go to the core folder instead.
    std::filesystem::path UserFile(const std::string& name) const { return m_Root / "user" / (name + ".xml"); }

    // A registered design of that name; the registry keeps it.
    static CTileDesign* Register(const char* name)
    {
        // The last argument of 1 registers the design as it is made; with 0 it stays unregistered.
        // The caller gets a reference in both cases, and it is given back here, so the returned
        // pointer is good only while the registry keeps the design.
        CTileDesign* design = CTileDesignManager::CreateTileDesign(name, name, 1);
        design->Release();
        return design;
    }

    // Parent of the "user" and "core" folders. It lies outside both, so a name that climbs out of
    // the user folder would show up here.
    std::filesystem::path m_Root;
};
} // namespace

// Staged elements are keyed by design and element name, so a later file adds to or overrides what
// an earlier one staged, and linking hands each element to its own design.
TEST_F(CTileDesignManagerTest, TwoFilesFillTheSameStagedElementsAndLinkingEmptiesTheStaging)
{
    ReadXml(TWO_OBJECT_DESIGN, "first.xml");
    // The second file names the same design and elements again, and has a
    // waypoint outside any path.
    ReadXml("<TileDesigns><TileDesign InternalName='TD_Well'>"
            "<TileDesignObject InternalName='_obj1'><ObjectLOD>7</ObjectLOD></TileDesignObject>"
            "</TileDesign>"
            "<TileDesign InternalName='TD_Other'><TileDesignObject InternalName='_obj0'>"
            "<ObjectType>PropModelType</ObjectType><ObjectDefName>Prop_Crate</ObjectDefName></TileDesignObject>"
            "<TileDesignPath InternalName='_path0'><TileDesignPathWaypoint InternalName='_path0_waypoint0'>"
            "<TimeToWaypoint>5</TimeToWaypoint></TileDesignPathWaypoint></TileDesignPath>"
            "</TileDesign></TileDesigns>",
            "second.xml");
    // TD_Well has _obj0 and _obj1, and the second file's _obj1 is the same staged element, so with
    // _obj0 of TD_Other there are 3 objects. Each design has one path, and the waypoints are 3 + 1
    // = 4.
    EXPECT_EQ(CTileDesignManager::GetStagedObjectCount(), 3u);
    EXPECT_EQ(CTileDesignManager::GetStagedPathCount(), 2u);
    EXPECT_EQ(CTileDesignManager::GetStagedWaypointCount(), 4u);
    SmartPtr<CTileDesignPathWaypoint> orphan;
    orphan.Attach(CreateStagedTileDesignPathWaypoint("Stray"));
    orphan->SetDesignElementName("Stray");
    // The test lets go of its reference before linking, so the stray waypoint is left to the
    // staging alone.
    orphan = SmartPtr<CTileDesignPathWaypoint>();

    CTestLog log;
    // A waypoint without a parent is logged as an error, but loading still reports success and the
    // staging is emptied all the same.
    EXPECT_EQ(FinishLoadingMapDefinitions(), 1);
    EXPECT_NE(log.Read().find("ERROR: (CTileDesignManager) TDPathWaypoint-Stray not given a parent during loading."),
              std::string::npos);
    EXPECT_EQ(CTileDesignManager::GetStagedObjectCount(), 0u);
    EXPECT_EQ(CTileDesignManager::GetStagedPathCount(), 0u);
    EXPECT_EQ(CTileDesignManager::GetStagedWaypointCount(), 0u);

    SmartPtr<CTileDesign> well;
    // The lookup ignores case, so this finds TD_Well.
    well.Attach(FindTileDesign("td_WELL"));
    ASSERT_NE(well.Get(), nullptr);
    ASSERT_EQ(well->GetObjectCount(), 2u);
    SmartPtr<CTileDesignObject> lantern;
    lantern.Attach(well->GetObject(1));
    // The second file gave only the LOD. The 7 replaces the 6, while the object type and model
    // name from the first file stay, as the model check below shows.
    EXPECT_EQ(lantern->GetLOD(), 7);
    SmartPtr<CDataDefObject> model;
    model.Attach(lantern->GetObjectDef());
    ASSERT_NE(model.Get(), nullptr);
    EXPECT_STREQ(model->GetInternalName(), "Prop_Lantern");
    ASSERT_EQ(well->GetPathCount(), 1u);
    SmartPtr<CTileDesignPath> path;
    path.Attach(well->GetPath(0));
    EXPECT_EQ(path->GetWaypointCount(), 3u);
    ASSERT_EQ(well->GetEffectTriggers().size(), 1u);
    SmartPtr<CTileDesign> other;
    other.Attach(FindTileDesign("TD_Other"));
    ASSERT_NE(other.Get(), nullptr);
    EXPECT_EQ(other->GetObjectCount(), 1u);
    SmartPtr<CTileDesignPath> otherPath;
    otherPath.Attach(other->GetPath(0));
    ASSERT_NE(otherPath.Get(), nullptr);
    // Equal path names of two designs stage apart.
    EXPECT_EQ(otherPath->GetWaypointCount(), 1u);

    // The image carries the linked designs whole.
    const std::vector<uint8_t> image = CaptureAllDefinitions();
    // The first 8 bytes of the image are left out of the stream that is handed to
    // LoadAllDefinitions.
    std::unique_ptr<CSaveArchive> reader =
        MakeReadableStream([&image](CSaveArchive& archive) { archive.Write(image.data() + 8, image.size() - 8); });
    // The handles on the linked designs and their children are dropped before loading, so nothing
    // found afterwards is there only because the test held it.
    well = SmartPtr<CTileDesign>();
    other = SmartPtr<CTileDesign>();
    lantern = SmartPtr<CTileDesignObject>();
    path = SmartPtr<CTileDesignPath>();
    otherPath = SmartPtr<CTileDesignPath>();
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 1), 1);
    well.Attach(FindTileDesign("TD_Well"));
    ASSERT_NE(well.Get(), nullptr);
    EXPECT_EQ(well->GetObjectCount(), 2u);
    // Loading an image with two designs while the same two are registered leaves 2, not 4.
    EXPECT_EQ(CTileDesignManager::GetTileDesignCount(), 2u);
}

// Covers names that differ only in case: they clash when registering and match when looking up,
// but deleting asks for the exact spelling.
TEST_F(CTileDesignManagerTest, RegistryFindsAnyCaseButDeletesOnlyTheExactName)
{
    CTileDesign* first = Register("TD_Arch");
    SmartPtr<CTileDesign> second;
    second.Attach(CTileDesignManager::CreateTileDesign("TD_ARCH", "Second", 0));
    // With the overwrite argument at 0, a name that is taken in another case is refused and the
    // first design stays.
    EXPECT_EQ(CTileDesignManager::RegisterTileDesign(second.Get(), 0), 0);
    SmartPtr<CTileDesign> found;
    found.Attach(FindTileDesign("td_arch"));
    EXPECT_EQ(found.Get(), first);
    EXPECT_EQ(CTileDesignManager::GetTileDesignCount(), 1u);
    found = SmartPtr<CTileDesign>();

    first->SetClone(1);
    // The lookup above accepted this spelling, but the deletion refuses it, and the design remains
    // registered.
    EXPECT_EQ(CTileDesignManager::DeleteTileDesign("td_arch"), 0);
    EXPECT_TRUE(IsTileDesignRegistered("TD_Arch"));
    // With overwriting allowed the second design takes the place of the first. The test holds no
    // reference to the first one, so that pointer must not be used from here on.
    EXPECT_EQ(CTileDesignManager::RegisterTileDesign(second.Get(), 1), 1);
    found.Attach(FindTileDesign("TD_Arch"));
    EXPECT_EQ(found.Get(), second.Get());
    // A null name is answered with null.
    EXPECT_EQ(FindTileDesign(nullptr), nullptr);
}

// A clone copies the source's settings, objects and paths, but points at the same effect triggers.
// It belongs to the caller until it is registered.
TEST_F(CTileDesignManagerTest, ClonesGetUniqueMarkedNamesAndShareTheSourcesTriggers)
{
    ReadXml(TWO_OBJECT_DESIGN);
    CTileDesignManager::LinkStagedElements();
    SmartPtr<CTileDesign> source;
    source.Attach(FindTileDesign("TD_Well"));
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    source->SetOverrideColor(6, red);
    source->SetSubTileFlags(3);

    CTileDesign* first = nullptr;
    CTileDesign* second = nullptr;
    // The new design comes back through the first argument, with a reference that the caller has
    // to release.
    CTileDesignManager::CloneTileDesign(first, source.Get(), nullptr, nullptr, nullptr);
    CTileDesignManager::CloneTileDesign(second, source.Get(), nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STRNE(first->GetInternalName(), second->GetInternalName());
    for (CTileDesign* clone : {first, second}) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix. What follows the prefix makes the two names differ.
        EXPECT_EQ(std::string(clone->GetInternalName()).rfind("TD_Well ^CLONE^ _", 0), 0u) << clone->GetInternalName();
        EXPECT_EQ(clone->IsClone(), 1);
        EXPECT_EQ(clone->GetDisplayName(), "Old Well");
        EXPECT_EQ(clone->GetObjectCount(), 2u);
        EXPECT_EQ(clone->GetPathCount(), 1u);
        EXPECT_EQ(clone->GetSubTileFlags(), 3u);
        // Mask 3 sets two sub-tiles that share one row, so the depth is a single 50 and not the
        // full 100.
        EXPECT_FLOAT_EQ(clone->GetFootprintDepth(), 50.0f);
        EXPECT_EQ(clone->GetOverrideColor(6, nullptr), 1);
        ASSERT_EQ(clone->GetEffectTriggers().size(), 1u);
        // The pointers themselves are equal: the trigger is shared and not copied, so a change
        // made through one design shows in the others.
        EXPECT_EQ(clone->GetEffectTriggers()[0], source->GetEffectTriggers()[0]);
    }
    EXPECT_FALSE(IsTileDesignRegistered(first->GetInternalName()));
    // The variable starts out non-null, so the check proves that a null source resets it. The
    // clone itself stays reachable through the other pointer.
    CTileDesign* none = first;
    CTileDesignManager::CloneTileDesign(none, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(none, nullptr);
    for (CTileDesign* clone : {first, second}) {
        // Children refer back to their design, so the clone is emptied before its last reference
        // is dropped; otherwise the two could keep each other alive.
        clone->Clear();
        clone->Release();
    }
}

// The registry takes any of these names, so the check has to sit where a name becomes a file path:
// in saving and in deleting.
TEST_F(CTileDesignManagerTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    // Covers a step to the parent folder, both kinds of separator, a bare parent name, a dot
    // inside the name, a leading blank and a wildcard.
    const char* const unsafe[] = {"../TD_Escape", "TD/Nested", "TD\\Back", "..", "TD.xml", " TD_Blank", "TD*"};
    for (const char* name : unsafe) {
        SCOPED_TRACE(name);
        Register(name);
        CTestLog log;
        // Overwriting is allowed here, so the refusal can come only from the name. A refused save
        // logs an error and leaves the design registered.
        EXPECT_EQ(CTileDesignManager::SaveTileDesign(name, 1, 0), 0);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
        EXPECT_TRUE(IsTileDesignRegistered(name));
        EXPECT_EQ(CTileDesignManager::DeleteTileDesign(name), 0);
        EXPECT_TRUE(IsTileDesignRegistered(name));
    }
    // From the user folder, "../TD_Escape" would land exactly here.
    EXPECT_FALSE(std::filesystem::exists(m_Root / "TD_Escape.xml"));

    // A display name made into a file name loses its blanks and case.
    CTileDesign* garden = Register("TD_Garden");
    garden->SetDisplayName("Rose Garden\tWest");
    std::string made;
    MakeNameFromDisplayName(made, garden);
    EXPECT_EQ(made, "rosegardenwest");
    // The last argument of 1 takes the file name from the display name. The design is registered
    // under the new name as well, so the file and the registry agree.
    EXPECT_EQ(CTileDesignManager::SaveTileDesign("TD_Garden", 0, 1), 1);
    EXPECT_TRUE(std::filesystem::exists(UserFile("rosegardenwest")));
    EXPECT_TRUE(IsTileDesignRegistered("rosegardenwest"));

    // A file that links out of the folder resolves elsewhere: refused.
    std::error_code error;
    std::filesystem::create_directories(m_Root / "elsewhere", error);
    const std::filesystem::path outside = m_Root / "elsewhere" / "TD_Linked.xml";
    { std::ofstream(outside) << "kept"; }
    // The link has a plain name and lies inside the user folder, so checking the name alone would
    // let it pass; only resolving the path shows that it leads out.
    std::filesystem::create_symlink(outside, UserFile("TD_Linked"), error);
    ASSERT_FALSE(error);
    Register("TD_Linked");
    EXPECT_EQ(CTileDesignManager::SaveTileDesign("TD_Linked", 1, 0), 0);
    EXPECT_EQ(CTileDesignManager::DeleteTileDesign("TD_Linked"), 0);
    // Neither the save, which was allowed to overwrite, nor the deletion reached the file behind
    // the link.
    EXPECT_EQ(ReadWholeFile(outside.string()), "kept");
}

// Saving a clone strips the clone mark from its name and so aims at the original's file and
// registry entry. The original may be given up only once the new file is in place, or a failed
// save would lose both.
TEST_F(CTileDesignManagerTest, SavingACloneOverItsOriginalKeepsTheOriginalUntilTheFileIsInPlace)
{
    CTileDesign* original = Register("TD_Tower");
    ASSERT_EQ(CTileDesignManager::SaveTileDesign("TD_Tower", 0, 0), 1);
    CTileDesign* clone = nullptr;
    CTileDesignManager::CloneTileDesign(clone, original, nullptr, nullptr, nullptr);
    clone->SetDisplayName("Tower Remade");
    ASSERT_EQ(CTileDesignManager::RegisterTileDesign(clone, 0), 1);
    // Kept as a copy, because a successful save renames the clone, and the failed ones are checked
    // against the old name.
    const std::string cloneName = clone->GetInternalName();

    // The base name is taken and overwriting was not asked for.
    EXPECT_EQ(CTileDesignManager::SaveTileDesign(cloneName.c_str(), 0, 0), 0);
    EXPECT_EQ(clone->GetInternalName(), cloneName);
    EXPECT_EQ(clone->IsClone(), 1);

    // Half-way: the clone is written, but its file cannot take the
    // original's place.
    std::error_code error;
    std::filesystem::remove(UserFile("TD_Tower"), error);
    // A folder with something in it now stands where the file should go, and a plain file can't
    // replace that. The failure therefore comes late, after the clone's data has been written.
    std::filesystem::create_directories(UserFile("TD_Tower") / "blocker", error);
    EXPECT_EQ(CTileDesignManager::SaveTileDesign(cloneName.c_str(), 1, 0), 0);
    EXPECT_EQ(clone->GetInternalName(), cloneName);
    EXPECT_EQ(clone->IsClone(), 1);
    SmartPtr<CTileDesign> found;
    found.Attach(FindTileDesign("TD_Tower"));
    EXPECT_EQ(found.Get(), original);
    // Asks the original itself, so the check covers its still being usable and not just its
    // pointer being in the registry. It never had any objects, hence 0.
    EXPECT_EQ(original->GetObjectCount(), 0u);
    found = SmartPtr<CTileDesign>();
    // The data is first written next to the target under a name ending in ".saving", and the
    // failed save must not leave that behind.
    EXPECT_FALSE(std::filesystem::exists(UserFile("TD_Tower").string() + ".saving"));

    // Once the way is clear the clone takes the name and the original goes.
    std::filesystem::remove_all(UserFile("TD_Tower"), error);
    EXPECT_EQ(CTileDesignManager::SaveTileDesign(cloneName.c_str(), 1, 0), 1);
    EXPECT_STREQ(clone->GetInternalName(), "TD_Tower");
    EXPECT_EQ(clone->IsClone(), 0);
    found.Attach(FindTileDesign("TD_Tower"));
    EXPECT_EQ(found.Get(), clone);
    // The clone moved to the base name and replaced the original, so neither the clone name nor a
    // second entry remains.
    EXPECT_EQ(CTileDesignManager::GetTileDesignCount(), 1u);
    EXPECT_NE(ReadWholeFile(UserFile("TD_Tower").string()).find("Tower Remade"), std::string::npos);
    // Gives back the reference from CloneTileDesign; the registry still has its own.
    clone->Release();
}

// Deleting removes the registry entry, the file and the links between the design and its children.
// For a core design it is refused until core deletion is allowed.
TEST_F(CTileDesignManagerTest, DeletingFreesTheChildrenAndKeepsCoreFilesOutsideTheEditor)
{
    ReadXml(TWO_OBJECT_DESIGN);
    CTileDesignManager::LinkStagedElements();
    ASSERT_EQ(CTileDesignManager::SaveTileDesign("TD_Well", 0, 0), 1);
    SmartPtr<CTileDesign> well;
    well.Attach(FindTileDesign("TD_Well"));
    SmartPtr<CTileDesignObject> object;
    // Held past the deletion on purpose, so that the object's link to its parent can be looked at
    // afterwards.
    object.Attach(well->GetObject(0));
    well = SmartPtr<CTileDesign>();
    EXPECT_EQ(CTileDesignManager::DeleteTileDesign("TD_Well"), 1);
    EXPECT_FALSE(std::filesystem::exists(UserFile("TD_Well")));
    // No cycle keeps the design: its object no longer holds it.
    EXPECT_EQ(object->PeekDesignParent(), nullptr);
    EXPECT_FALSE(IsTileDesignRegistered("TD_Well"));

    CTileDesign* core = Register("TD_Core_Gate");
    // The core mark sends the save to the core folder, as the path below shows.
    core->SetCore(1);
    ASSERT_EQ(CTileDesignManager::SaveTileDesign("TD_Core_Gate", 0, 0), 1);
    const std::filesystem::path coreFile = m_Root / "core" / "TD_Core_Gate.xml";
    ASSERT_TRUE(std::filesystem::exists(coreFile));
    {
        CTestLog log;
        // The refusal is complete: the file and the registry entry both stay, and the log names
        // the design.
        EXPECT_EQ(CTileDesignManager::DeleteTileDesign("TD_Core_Gate"), 0);
        EXPECT_NE(log.Read().find("ERROR: CTileDesignManager::DeleteTileDesign: 'TD_Core_Gate' is a core design"),
                  std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::exists(coreFile));
    EXPECT_TRUE(IsTileDesignRegistered("TD_Core_Gate"));
    CTileDesignManager::SetCoreDeletionAllowed(true);
    EXPECT_EQ(CTileDesignManager::DeleteTileDesign("TD_Core_Gate"), 1);
    EXPECT_FALSE(std::filesystem::exists(coreFile));
}

TEST_F(CTileDesignManagerTest, UserDesignsLoadAfterTheCoreOnesAndLink)
{
    const std::string fixture = std::string(GetTestSourceDir()) + "/game/TileDesigns/UserTiles/";
    CTileDesignManager::SetUserTilesFolder(fixture);
    // The result is 0 although a design was loaded, so it is not the number of designs read.
    EXPECT_EQ(CTileDesignManager::LoadUserTileDesigns(), 0u);
    SmartPtr<CTileDesign> bench;
    bench.Attach(FindTileDesign("TD_Garden_Bench"));
    ASSERT_NE(bench.Get(), nullptr);
    EXPECT_EQ(bench->GetObjectCount(), 1u);
    EXPECT_EQ(bench->GetPathCount(), 1u);
    EXPECT_EQ(bench->GetSubTileFlags(), 8u);
    // Loading the user folder also links, so no separate call is needed and nothing stays staged.
    EXPECT_EQ(CTileDesignManager::GetStagedObjectCount(), 0u);
    SDateTime time;
    // The source file's time can be had for a loaded design, while a null definition gives 0.
    EXPECT_EQ(GetDefSourceFileTime(bench.Get(), time), 1);
    EXPECT_EQ(GetDefSourceFileTime(nullptr, time), 0);
}

TEST_F(CTileDesignManagerTest, ShadowDecalsAreNamedAfterTheBaseNameAndNoFileIsClaimed)
{
    // The name is written out with a clone mark, so the base name is what stands before "
    // ^CLONE^": TD_Hut.
    CTileDesign* clone = Register("TD_Hut ^CLONE^ _12-3");
    CTileDesignManager::GenerateShadowDecal(clone);
    EXPECT_EQ(clone->GetLowResShadow(), "TD_Hut_shadow.png");
    EXPECT_EQ(clone->GetHighResShadow(), "TD_Hut_shadow.png");
    // Without a draw manager the task is tried once and dropped: no file.
    EXPECT_TRUE(std::filesystem::is_empty(m_Root / "user"));
}
