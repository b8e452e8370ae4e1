/*
 * Checks layered music groups built from XML, driven through the manager's own calls, and carried
 * through the binary definition image. The fixture brings up the definitions and then the global
 * group manager. Several tests turn a whole group into one line of text, so a single string
 * comparison covers layer order, intro or main placement, file and volume. The last test runs
 * without the fixture, because it needs the manager slot empty at its start and shuts the manager
 * down itself.
 */
#include "game/platform/MusicLayer.h"
#include "game/platform/MusicLayerGroup.h"
#include "game/platform/MusicLayerGroupManager.h"

#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
class MusicLayerDefs : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        InitializeMusicLayerGroupManager();
    }
    void TearDown() override
    {
        // The base goes first, so the manager still exists while the definitions are being torn
        // down.
        CDefinitionsTest::TearDown();
        ShutDownMusicLayerGroupManager();
    }

    static SmartPtr<CMusicLayerGroup> Find(const char* name)
    {
        SmartPtr<CMusicLayerGroup> group;
        group.Attach(GetMusicLayerGroupManager()->FindGroup(name));
        return group;
    }

    // "name:file@volume" for each layer, intros then "|" then mains.
    static std::string DescribeGroup(const char* name)
    {
        SmartPtr<CMusicLayerGroup> group = Find(name);
        if (!group) {
            return "<none>";
        }
        std::string text;
        auto describe = [&text](CMusicLayer* layer) {
            SmartPtr<CMusicLayer> held;
            // Held for this one call only: the text copies the name, file and volume before the
            // pointer goes out of scope.
            held.Attach(layer);
            // Adding 0.5 before the cast rounds to the nearest percent. A stored 0.55 that
            // multiplies out slightly below 55 still prints 55 instead of being cut to 54.
            text += std::string(held->GetInternalName()) + ":" + held->GetFileName() + "@" +
                    std::to_string(int(held->GetVolume() * 100.0f + 0.5f)) + " ";
        };
        for (int32_t i = 0; i < group->GetIntroLayerCount(); ++i) {
            describe(group->GetIntroLayer(i));
        }
        // Written even without intros, so the text of a group with main layers only starts with
        // the bar, as "Map" does below.
        text += "|";
        for (int32_t i = 0; i < group->GetMainLayerCount(); ++i) {
            describe(group->GetMainLayer(i));
        }
        return text;
    }
};

// Volumes are percentages here and fractions in the layer: 55 becomes 0.55. "Shop" has an intro,
// an ordinary volume and a missing one; "Map" has the two values at or past the ends of the range.
const char* const LAYERED_SAMPLE =
    "<LayeredMusicGroups>"
    "<LayeredMusicGroup InternalName='Shop'>"
    "<MusicIntroLayer InternalName='Shop_Intro'><FileName>Intro</FileName><Volume>100</Volume></MusicIntroLayer>"
    "<MusicLayer InternalName='Shop_Low'><FileName>Low</FileName><Volume>55</Volume></MusicLayer>"
    "<MusicLayer InternalName='Shop_Quiet'><FileName>High</FileName></MusicLayer>"
    "</LayeredMusicGroup>"
    "<LayeredMusicGroup InternalName='Map'>"
    "<MusicLayer InternalName='Map_Low'><FileName>Low</FileName><Volume>0</Volume></MusicLayer>"
    "<MusicLayer InternalName='Map_Loud'><FileName>High</FileName><Volume>150</Volume></MusicLayer>"
    "</LayeredMusicGroup>"
    // A layer outside any group has no group to join.
    "<MusicLayer InternalName='Stray'><FileName>Low</FileName></MusicLayer>"
    "</LayeredMusicGroups>";
} // namespace

TEST_F(MusicLayerDefs, XmlBuildsGroupsWithLevelsKeptInRange)
{
    ReadXml(LAYERED_SAMPLE);
    // The stray layer makes no group of its own, so the count stays at the two declared.
    EXPECT_EQ(CountOf("LayeredMusicGroup"), 2u);
    // No Volume and Volume 0 both give the floor 0.01; 150 gives 1.
    EXPECT_EQ(DescribeGroup("Shop"), "Shop_Intro:Intro@100 |Shop_Low:Low@55 Shop_Quiet:High@1 ");
    EXPECT_EQ(DescribeGroup("Map"), "|Map_Low:Low@1 Map_Loud:High@100 ");
    EXPECT_EQ(DescribeGroup("map"), "<none>") << "names compare with their letter case";

    SmartPtr<CMusicLayerGroup> shop = Find("Shop");
    SmartPtr<CMusicLayer> intro;
    intro.Attach(shop->GetIntroLayer(0));
    // Intro and main layers share the class CMusicLayer; the tag name still tells which kind this
    // one is.
    EXPECT_STREQ(intro->GetTagName(), "MusicIntroLayer");
    EXPECT_EQ(intro->GetTypeID(), 82);
    // "Shop" has one intro, so index 1 is just past the end. Indexes outside the list, negative
    // ones included, give null.
    EXPECT_EQ(shop->GetIntroLayer(1), nullptr);
    EXPECT_EQ(shop->GetMainLayer(-1), nullptr);
    EXPECT_FALSE(IsGenericDataDefTag("MusicLayer"));
}

TEST_F(MusicLayerDefs, LayerFieldsAndVolumeRange)
{
    CMusicLayer layer;
    struct SCase { const char* field; const char* value; int taken; float volume; };
    // Names match in any letter case, and SetField returns 1 for a field it knows and 0 otherwise.
    // The rows share one layer and depend on their order: "1000" leaves the volume at 1, and the
    // two refused rows after it must find that 1 unchanged.
    const SCase cases[] = {
        {"volume", "40", 1, 0.40f},
        {"Volume", "-20", 1, 0.01f},
        {"Volume", "loud", 1, 0.01f},
        {"VOLUME", "1000", 1, 1.0f},
        {"Level", "50", 0, 1.0f},
        {nullptr, "50", 0, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.field != nullptr ? c.field : "null");
        EXPECT_EQ(layer.SetField(c.field, c.value), c.taken);
        EXPECT_FLOAT_EQ(layer.GetVolume(), c.volume);
    }
    EXPECT_EQ(layer.SetField("filename", "Theme3_Low"), 1);
    EXPECT_EQ(layer.GetFileName(), "Theme3_Low");
    // SetVolume takes a fraction, not a percentage, and keeps to the same range of 0.01 to 1.
    layer.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(layer.GetVolume(), 1.0f);
    layer.SetVolume(-0.2f);
    EXPECT_FLOAT_EQ(layer.GetVolume(), 0.01f);
}

TEST_F(MusicLayerDefs, ManagerRefusesWhatItCannotPlace)
{
    CMusicLayerGroupManager& manager = *GetMusicLayerGroupManager();
    EXPECT_EQ(manager.CreateGroup(""), nullptr);
    EXPECT_EQ(manager.CreateGroup(nullptr), nullptr);
    // Adding a layer does not create a missing group: the group has to exist first.
    EXPECT_EQ(manager.AddMainLayer("Nowhere", "Layer"), nullptr);
    SmartPtr<CMusicLayerGroup> first;
    first.Attach(manager.CreateGroup("Theme"));
    EXPECT_EQ(manager.AddIntroLayer("Theme", nullptr), nullptr);
    EXPECT_EQ(manager.AddIntroLayer(nullptr, "Layer"), nullptr);

    // A later group of the name takes over the entry; the first stays valid
    // for whoever holds it.
    SmartPtr<CMusicLayer> layer;
    layer.Attach(manager.AddMainLayer("Theme", "Old"));
    SmartPtr<CMusicLayerGroup> second;
    second.Attach(manager.CreateGroup("Theme"));
    // Compares the objects, not their names: both groups are called "Theme", and only the second
    // may be found.
    EXPECT_EQ(Find("Theme").Get(), second.Get());
    EXPECT_EQ(first->GetMainLayerCount(), 1);
    // The second group replaced the entry instead of adding one, so two calls to CreateGroup still
    // count as one group.
    EXPECT_EQ(manager.GetGroupCount(), 1u);

    manager.ClearAllLayers();
    // Clearing the layers is seen through the pointer held here, because the manager and the test
    // share the same group object.
    EXPECT_EQ(second->GetMainLayerCount(), 0);
    manager.RemoveAllGroups();
    EXPECT_EQ(Find("Theme"), nullptr);
}

TEST_F(MusicLayerDefs, GroupInsideItselfIsLoggedAndNeverCrashes)
{
    // Set up before the XML is read, since the warnings checked below are logged during that read.
    CTestLog log;
    ReadXml("<LayeredMusicGroup InternalName='Loop'>"
            "<MusicLayer InternalName='Before'><FileName>Low</FileName></MusicLayer>"
            "<LayeredMusicGroup InternalName='Loop'>"
            "<MusicLayer InternalName='Inner'><FileName>High</FileName></MusicLayer>"
            "</LayeredMusicGroup>"
            "<MusicLayer InternalName='After'><FileName>Intro</FileName></MusicLayer>"
            "</LayeredMusicGroup>");
    // The inner group took the name; the outer one's later layer does not
    // slip into it.
    EXPECT_EQ(DescribeGroup("Loop"), "|Inner:High@1 ");
    const std::string text = log.Read();
    EXPECT_NE(text.find("WARNING: LayeredMusicGroup 'Loop': the group 'Loop' inside it"), std::string::npos) << text;
    EXPECT_NE(text.find("layer 'After' skipped"), std::string::npos) << text;
}

TEST_F(MusicLayerDefs, ImageRoundTripsWithTheOtherDefinitions)
{
    ReadXml(LAYERED_SAMPLE);
    // A definition of another type goes into the same image, so the music block has to be read and
    // written in step with its neighbours.
    ReadXml("<RaceTypes><RaceType InternalName='Race_Test'/></RaceTypes>");
    const std::vector<uint8_t> image = CaptureAllDefinitions();
    const std::string shop = DescribeGroup("Shop");
    const std::string map = DescribeGroup("Map");

    UnloadAllDefinitions();
    // Shows that the unload emptied the manager; groups found after the load can then only come
    // from the image.
    EXPECT_EQ(DescribeGroup("Shop"), "<none>");
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(image.data(), image.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 1), 1);
    EXPECT_EQ(DescribeGroup("Shop"), shop);
    EXPECT_EQ(DescribeGroup("Map"), map);
    // Comparing bytes also catches a field that was lost but that DescribeGroup does not print.
    EXPECT_EQ(CaptureAllDefinitions(), image) << "read back, the image is written the same";
}

TEST_F(MusicLayerDefs, TruncatedBlockFailsAndKeepsTheGroupsOfBefore)
{
    ReadXml(LAYERED_SAMPLE);
    CSaveArchive writer("music", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    ASSERT_EQ(GetMusicLayerGroupManager()->Save(writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    // Copied out of the writer's buffer so that it can be cut at different lengths.
    const std::vector<uint8_t> block(bytes, bytes + length);
    const std::string before = DescribeGroup("Shop");

    CTestLog log;
    // Cuts inside the first four bytes, in the middle, and one byte before the end, where nearly
    // everything has already been read when the failure comes.
    for (size_t cut : {size_t(3), block.size() / 2, block.size() - 1}) {
        SCOPED_TRACE(cut);
        std::unique_ptr<CSaveArchive> stream =
            MakeReadableStream([&block, cut](CSaveArchive& out) { out.Write(block.data(), cut); });
        IDataDefTypeList* list = GetDataDefTypeListByTag("LayeredMusicGroup");
        ASSERT_NE(list, nullptr);
        // The load has to stand between BeginReplace and RollbackReplace: the rollback is what
        // brings the earlier groups back after a failure. Each pass starts from the state the last
        // one restored, so an incomplete rollback would also spoil the next cut.
        list->BeginReplace();
        EXPECT_EQ(list->LoadAll(*stream), 0);
        list->RollbackReplace();
        EXPECT_EQ(DescribeGroup("Shop"), before);
        EXPECT_EQ(CountOf("LayeredMusicGroup"), 2u);
    }
    EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
}

TEST(MusicLayerManagerSlot, LoadingThreadsMeetingTheFirstGroupAtOnceMakeOneManager)
{
    // An earlier test may have left a manager; the threads must race for an empty slot.
    ShutDownMusicLayerGroupManager();
    constexpr int THREADS = 8;
    std::vector<CMusicLayerGroupManager*> seen(THREADS, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i) {
        // The vector has its full size already and each thread writes only its own element, so no
        // lock is needed. The index is captured by value because the loop goes on changing it.
        threads.emplace_back([&seen, i] { seen[size_t(i)] = ObtainMusicLayerGroupManager(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Without this check, eight null pointers would pass the comparison below as equal.
    ASSERT_NE(seen[0], nullptr);
    for (CMusicLayerGroupManager* manager : seen) {
        EXPECT_EQ(manager, seen[0]);
    }
    EXPECT_EQ(GetMusicLayerGroupManager(), seen[0]);
    ShutDownMusicLayerGroupManager();
    EXPECT_EQ(GetMusicLayerGroupManager(), nullptr);
}
