/*
 * Checks how tile designs and their objects cache scene nodes under a key built from colours,
 * lighting and an optional node. A typical test makes a few nodes and a fresh design, registers a
 * node under one key, looks it up under the same or another key, then reads the node's parent, its
 * reference count or the calls the recording scene sink noted. Sink and nodes are declared before
 * the design, so the design is destroyed first and lets go of its graphics while both still exist.
 * The last test runs the same calls from two threads at once.
 */
#include "game/TileDesigns/TileDesign.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/EffectTriggerDef.h"
#include "game/TileDesigns/TileDesignGraphicKey.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingSceneSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A design held by the test alone, emptied before its last release.
struct SCacheDesign
{
    CTileDesign* design = new CTileDesign();
    SCacheDesign()
    {
        design->SetKeepAlive(0);
        design->AddRef();
        design->SetInternalName("TD_Cache", 1);
    }
    ~SCacheDesign()
    {
        // Elements of a design refer back to it, so they have to go first; otherwise the Release
        // below would not be the last one and the design would outlive the test.
        design->Clear();
        design->Release();
    }
    // A copy would release the same single reference a second time.
    SCacheDesign(const SCacheDesign&) = delete;
    SCacheDesign& operator=(const SCacheDesign&) = delete;
    CTileDesign* operator->() const { return design; }
};

// A node kept alive by the test; the caches take their own references.
class CNodes
{
public:
    explicit CNodes(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* node = new CSinkTestNode(("Graphic" + std::to_string(i)).c_str(), m_Live);
            // The test's own reference, given back in the destructor. With it a node can still be
            // examined after a cache or a parent has dropped it.
            node->AddRef();
            m_Nodes.push_back(node);
        }
    }
    ~CNodes()
    {
        for (CSinkTestNode* node : m_Nodes) {
            node->Release();
        }
    }
    CNodes(const CNodes&) = delete;
    CNodes& operator=(const CNodes&) = delete;
    CSinkTestNode* operator[](size_t index) const { return m_Nodes[index]; }
    int32_t Live() const { return m_Live; }

private:
    // Handed to the constructor of each node. The nodes are released in the destructor's body,
    // before the members themselves are destroyed.
    int32_t m_Live = 0;
    std::vector<CSinkTestNode*> m_Nodes;
};

// One colour in all slots, so two lookups differ by exactly the colour a test picks.
std::vector<SDefColor> Colours(const SDefColor& colour)
{
    return std::vector<SDefColor>(CTileDesign::COLOR_SLOT_COUNT, colour);
}

const STileDesignLighting LIGHT = {{0.2f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f, 0.9f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f},
                                   {0.5f, 0.5f, 0.5f, 1.0f}};

// A failed ASSERT returns from this helper alone; the calling test carries on.
void AddObject(CTileDesign& design, const char* name, int32_t lod)
{
    CTileDesignObject source;
    source.SetInternalName(name, 1);
    source.SetLOD(lod);
    ASSERT_EQ(design.AddObjectCopy(&source), 1);
}
} // namespace

TEST(TileDesignGraphicKey, PacksChannelsRoundedAndPrintsColoursSigned)
{
    struct SCase { float value; uint32_t packed; };
    // Channels are clamped to 0..1 and scaled to 255 with rounding: 0.5 gives 127.5 and so 128,
    // 1.2 is cut to 255 and -0.1 to 0. NaN counts as 0.
    const SCase cases[] = {{0.5f, 128u}, {1.2f, 255u}, {-0.1f, 0u}, {1.0f, 255u}, {0.0f, 0u}, {NAN, 0u}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PackTileDesignKeyChannel(c.value), c.packed);
    }
    const SDefColor opaque = {0.0f, 0.5f, 1.0f, 1.0f};
    // Alpha sits in the top byte, then red, green and blue: 1.0, 0.0, 0.5, 1.0 become FF, 00, 80,
    // FF.
    EXPECT_EQ(PackTileDesignKeyColor(opaque), 0xFF0080FFu);
    const std::string key = MakeTileDesignGraphicKey(nullptr, &opaque, 1, nullptr, LIGHT);
    // Searching backwards from position 0 makes this a prefix test. With its top bit set the
    // packed colour reads as a negative number, here -16744193, hence the leading minus sign.
    EXPECT_EQ(key.rfind(std::to_string(int32_t(0xFF0080FFu)) + "_", 0), 0u) << key;
    EXPECT_EQ(key[0], '-');
    // The first colour of LIGHT: its four channels follow each other with six decimals and no
    // separator between them.
    EXPECT_NE(key.find("_0.200000" "0.200000" "0.200000" "1.000000_"), std::string::npos) << key;
}

TEST(TileDesignGraphicCache, DefaultColoursFillOnlyTheSlotsWithoutOverride)
{
    CNodes nodes(2);
    SCacheDesign plain;
    const std::vector<SDefColor> blue = Colours({0, 0, 1, 1});
    const std::vector<SDefColor> green = Colours({0, 1, 0, 1});
    plain->RegisterGraphic(nodes[0], nullptr, blue.data(), 18, nullptr, LIGHT);
    SmartPtr<CSceneNode> found;
    // The getters hand back a reference the caller owns. Attach takes it over without adding
    // another, so the smart pointer's release balances it.
    found.Attach(plain->GetGraphicWithDefaults(nullptr, blue.data(), 18, nullptr, LIGHT));
    EXPECT_EQ(found.Get(), nodes[0]);
    found.Attach(plain->GetGraphicWithDefaults(nullptr, green.data(), 18, nullptr, LIGHT));
    EXPECT_EQ(found.Get(), nullptr);
    // The colours match but the lighting does not, so this is a different key.
    EXPECT_FALSE(plain->HasGraphic(nullptr, blue.data(), 18, nullptr, STileDesignLighting{}));

    // Every slot overridden: the caller's colours make no difference.
    SCacheDesign painted;
    const float red[4] = {1, 0, 0, 1};
    for (int32_t slot = 0; slot < CTileDesign::COLOR_SLOT_COUNT; ++slot) {
        painted->SetOverrideColor(slot, red);
    }
    // Registered with blue, yet the overrides replace all the caller's colours in the key. The
    // lookups and the removal below can therefore pass green and still reach this entry.
    painted->RegisterGraphic(nodes[1], nullptr, blue.data(), 18, nullptr, LIGHT);
    EXPECT_TRUE(painted->HasGraphic(nullptr, green.data(), 18, nullptr, LIGHT));
    found.Attach(painted->GetGraphicWithDefaults(nullptr, green.data(), 18, nullptr, LIGHT));
    EXPECT_EQ(found.Get(), nodes[1]);
    found = SmartPtr<CSceneNode>();

    painted->RemoveGraphic(nullptr, green.data(), 18, nullptr, LIGHT);
    EXPECT_EQ(painted->GetGraphicCount(), 0u);
}

TEST(TileDesignGraphicCache, ASecondGraphicOfAKeyReplacesTheFirstWhichLeavesItsScene)
{
    CScopedRecordingSceneSink scene;
    CNodes nodes(3);
    // Gives the first node a parent, so that being replaced in the cache shows as losing it.
    nodes[2]->AddChild(nodes[0]);
    SCacheDesign design;
    const std::vector<SDefColor> white = Colours({1, 1, 1, 1});
    design->RegisterGraphic(nodes[0], nullptr, white.data(), 18, nullptr, LIGHT);
    design->RegisterGraphic(nodes[1], nullptr, white.data(), 18, nullptr, LIGHT);
    EXPECT_EQ(nodes[0]->GetParent(), nullptr);
    EXPECT_EQ(design->GetGraphicCount(), 1u);
    // The one reference left is the test's; those of the cache and of the parent are gone.
    EXPECT_EQ(nodes[0]->GetRefCount(), 1);

    // The same for an object's own cache, whose last key names the graphic.
    CTileDesignObject object;
    EXPECT_EQ(object.GetLastGraphic(), nullptr);
    // Removing from a cache that holds nothing must do no harm, also with null colours and a count
    // of 0.
    object.RemoveGraphic(nullptr, nullptr, 0, nullptr, LIGHT);
    nodes[2]->AddChild(nodes[0]);
    object.RegisterGraphic(nodes[0], nullptr, nullptr, 0, nullptr, LIGHT);
    object.RegisterGraphic(nodes[1], nullptr, nullptr, 0, nullptr, LIGHT);
    EXPECT_EQ(nodes[0]->GetParent(), nullptr);
    SmartPtr<CSceneNode> last;
    last.Attach(object.GetLastGraphic());
    EXPECT_EQ(last.Get(), nodes[1]);
    // White in every slot when no colours are given.
    last.Attach(object.FindGraphic(nullptr, white.data(), 18, nullptr, LIGHT));
    EXPECT_EQ(last.Get(), nodes[1]);
    last = SmartPtr<CSceneNode>();
    object.ReleaseGraphics();
    EXPECT_EQ(object.GetLastGraphic(), nullptr);

    // Cleared graphics are reset through the sink and leave their scene.
    nodes[2]->AddChild(nodes[1]);
    // The object's ReleaseGraphics emptied its own cache alone; the design still holds Graphic1
    // from its second registration.
    design->ClearGraphics();
    EXPECT_EQ(nodes[1]->GetParent(), nullptr);
    EXPECT_EQ(scene.m_Sink.CallsStartingWith("DesignReset Graphic1").size(), 1u);
}

TEST(TileDesignGraphicCache, ObjectEditsReachTheCachedGraphics)
{
    CScopedRecordingSceneSink scene;
    CNodes nodes(2);
    SCacheDesign design;
    const std::vector<SDefColor> white = Colours({1, 1, 1, 1});
    // The adds below pass the same node, colours and lighting. That is how they find this cached
    // graphic and put their object into it as well.
    design->RegisterGraphic(nodes[0], nodes[1], white.data(), 18, nullptr, LIGHT);
    CTileDesignObject source;
    for (const char* name : {"Rock", "Bush", "Log"}) {
        source.SetInternalName(name, 1);
        ASSERT_EQ(design->AddObjectCopy(&source, white.data(), 18, nullptr, &LIGHT, nodes[1]), 1);
    }
    EXPECT_EQ(scene.m_Sink.GetDesignObjectCount(nodes[0]), 3u);

    design->RemoveObject(2);
    // Past the end of the list: ignored, so two of the three objects are left.
    design->RemoveObject(7);
    ASSERT_EQ(design->GetObjectCount(), 2u);
    SmartPtr<CTileDesignObject> kept;
    kept.Attach(design->GetObject(1));
    EXPECT_STREQ(kept->GetInternalName(), "Bush");
    EXPECT_EQ(scene.m_Sink.GetDesignObjectCount(nodes[0]), 2u);
    EXPECT_EQ(scene.m_Sink.CallsStartingWith("DesignRemove Graphic0|Log").size(), 1u);
    // Names are compared without regard to case, so this takes out Rock and leaves Bush.
    design->RemoveObjectByName("ROCK");
    EXPECT_EQ(design->GetObjectCount(), 1u);

    // Freed only while the scene shows no instance of the design.
    scene.m_Sink.m_InstanceCounts[design.design] = 2;
    design->FreeGraphicsIfUnused();
    EXPECT_EQ(design->GetGraphicCount(), 1u);
    scene.m_Sink.m_InstanceCounts[design.design] = 0;
    design->FreeGraphicsIfUnused();
    EXPECT_EQ(design->GetGraphicCount(), 0u);
}

TEST(TileDesignGraphicCache, PathsAndWaypointsReachThePathGraphic)
{
    CScopedRecordingSceneSink scene;
    CNodes nodes(1);
    SCacheDesign design;
    CTileDesignPath* path = design->AddPath("Walk");
    ASSERT_NE(path, nullptr);
    // A path name may occur once in a design, whatever its case. A second one gives null, or -1
    // when a copy is added, and the count stays at 1.
    EXPECT_EQ(design->AddPath("WALK"), nullptr);
    EXPECT_EQ(design->GetPathCount(), 1u);
    EXPECT_EQ(design->AddPathCopy(path), -1);
    // Set before the waypoints are added, since each is passed on to the graphic as it arrives.
    path->SetGraphic(nodes[0]);

    EXPECT_EQ(design->AddWaypointToPath(0, {10, 0, 0}, {1, 0, 0}, 0.0f, -1), 1);
    EXPECT_EQ(design->AddWaypointToPath(0, {20, 0, 0}, {1, 0, 0}, 2.5f, -1), 1);
    // With one path the valid index is 0. Both -1 and 1 are refused and send nothing to the
    // graphic.
    EXPECT_EQ(design->AddWaypointToPath(-1, {0, 0, 0}, {1, 0, 0}, 1.0f, -1), 0);
    EXPECT_EQ(design->AddWaypointToPath(1, {0, 0, 0}, {1, 0, 0}, 1.0f, -1), 0);
    // Two waypoints make three points: the first is preceded by an extra one 0.0001 short of it in
    // x, at 9.9999, with time 0.
    EXPECT_EQ(scene.m_Sink.CallsStartingWith("PathPoint Graphic0|"),
              (std::vector<std::string>{"PathPoint Graphic0|9.9999,0,0|0", "PathPoint Graphic0|10,0,0|0",
                                        "PathPoint Graphic0|20,0,0|2.5"}));
    EXPECT_EQ(path->GetWaypointCount(), 2u);

    const float at[3] = {0, 5, 0};
    // The result is the new trigger's index, which is also appended to the effect's name:
    // Fx_Smoke0, then Fx_Smoke1.
    EXPECT_EQ(design->AddEffectTrigger("Fx_Smoke", at, nullptr, 1.0f, 1, 0), 0);
    EXPECT_EQ(design->AddEffectTrigger("Fx_Smoke", at, nullptr, 1.0f, 1, 0), 1);
    EXPECT_STREQ(design->GetEffectTriggers()[1]->GetInternalName(), "Fx_Smoke1");
    // Written and read back under that name, not the effect's.
    EXPECT_EQ(design->GetEffectTriggers()[1]->GetData().name, "Fx_Smoke1");
    EXPECT_EQ(design->GetEffectTriggers()[1]->GetData().effectName, "Fx_Smoke");
    // Found in spite of its case; the second attempt has nothing left to remove.
    EXPECT_TRUE(design->RemoveEffectTrigger("fx_smoke0"));
    EXPECT_FALSE(design->RemoveEffectTrigger("Fx_Smoke0"));
    EXPECT_EQ(design->GetEffectTriggers().size(), 1u);
}

TEST(TileDesignGraphicCache, TheObjectReportCountsTheNearBands)
{
    // An answer of 0 does not tell by itself whether a report was logged: ten objects in band 1
    // log one, an empty design does not. With six of ten in band 7 the answer is 6 and the log
    // stays quiet.
    struct SCase { const char* name; std::vector<int32_t> bands; int answer; bool logged; };
    const SCase cases[] = {
        {"all far", std::vector<int32_t>(10, 1), 0, true},
        {"six closest", {7, 7, 7, 7, 7, 7, 1, 1, 1, 1}, 6, false},
        {"empty", {}, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCacheDesign design;
        for (int32_t band : c.bands) {
            AddObject(*design.design, "Prop", band);
        }
        CTestLog log;
        EXPECT_EQ(design->ReportObjectDetail(), c.answer);
        EXPECT_EQ(log.Read().find("*** TD Details: TD_Cache *** \nClosest:") != std::string::npos, c.logged);
    }
}

TEST(TileDesignGraphicCache, AGraphicsThreadCachesWhileTheGameThreadEditsObjects)
{
    CDrawManager drawManager;
    drawManager.SetGraphicsThreadEnabled(true);
    SetDrawManager(&drawManager);
    {
        CScopedRecordingSceneSink scene;
        CNodes nodes(8);
        SCacheDesign design;
        const std::vector<SDefColor> white = Colours({1, 1, 1, 1});
        std::atomic<bool> done{false};
        std::atomic<int> found{0};
        std::atomic<int> passes{0};
        std::thread graphics([&] {
            // A pass is counted once it is complete, so the other thread never waits on a
            // half-finished one. The count also picks the next node, 0 to 7 and round again.
            for (int pass = 0; !done.load(); pass = ++passes) {
                CSceneNode* node = nodes[size_t(pass % 8)];
                // The key is the same in each pass, so a new node keeps replacing the one before
                // it while the other thread uses the cache.
                design->RegisterGraphic(node, nodes[0], white.data(), 18, nullptr, LIGHT);
                if (CSceneNode* graphic = design->GetGraphic(nodes[0], white.data(), 18, nullptr, LIGHT)) {
                    ++found;
                    graphic->Release();
                }
                // Walks until null instead of asking for the count, which may change between two
                // calls as the other thread edits the list.
                for (uint32_t i = 0;; ++i) {
                    CTileDesignObject* object = design->GetObject(i);
                    if (object == nullptr) {
                        break;
                    }
                    // The reference from GetObject keeps the object usable here even if the other
                    // thread has just removed it from the design.
                    object->RegisterGraphic(node, nullptr, nullptr, 0, nullptr, LIGHT);
                    if (CSceneNode* graphic = object->FindGraphic(nullptr, nullptr, 0, nullptr, LIGHT)) {
                        graphic->Release();
                    }
                    object->Release();
                }
            }
        });
        CTileDesignObject source;
        source.SetInternalName("Stone", 1);
        for (int i = 0; i < 10; ++i) {
            design->AddObjectCopy(&source, white.data(), 18, nullptr, &LIGHT, nodes[0]);
        }
        // Edits go on until the graphics thread has been through a good
        // number of passes too and an added object has found a cached graphic
        // to join, however the threads are scheduled; the list keeps its ten
        // objects. Only this thread clears graphics, so one found just before
        // an add is still there for it.
        bool joinedGraphic = false;
        // Runs at least 200 rounds and until 100 passes are done. Waiting for a joined graphic
        // stops after a million rounds, so a failure there ends the test instead of hanging it.
        for (int round = 0; round < 200 || passes.load() < 100 || (!joinedGraphic && round < 1000000); ++round) {
            // Null colours stand for white, so this is the key the graphics thread registers
            // under.
            if (CSceneNode* graphic = design->GetGraphic(nodes[0], nullptr, 18, nullptr, LIGHT)) {
                joinedGraphic = true;
                graphic->Release();
            }
            design->AddObjectCopy(&source, white.data(), 18, nullptr, &LIGHT, nodes[0]);
            design->AddObjectCopy(&source, white.data(), 18, nullptr, &LIGHT, nodes[0]);
            design->RemoveObject(0);
            // Two objects were added and one removed, so the count is 11 here and subtracting 1
            // cannot wrap.
            design->RemoveObject(design->GetObjectCount() - 1);
            if (round % 20 == 0) {
                design->ClearAllGraphics();
            }
        }
        // Has to come before the join, as the thread's loop ends on nothing else. The thread uses
        // locals of this block, so it must be finished before they are destroyed.
        done = true;
        graphics.join();
        EXPECT_EQ(design->GetObjectCount(), 10u);
        EXPECT_GT(found.load(), 0);
        EXPECT_FALSE(scene.m_Sink.CallsStartingWith("DesignAdd ").empty());
        EXPECT_FALSE(scene.m_Sink.CallsStartingWith("DesignRemove ").empty());
    }
    // Cleared after the inner block, so that design and nodes are destroyed with the draw manager
    // still in place, and before the local manager itself ends.
    SetDrawManager(nullptr);
}
