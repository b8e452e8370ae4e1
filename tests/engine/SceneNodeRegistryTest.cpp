/*
 * Drives the scene node registry and its keyed batch map with test doubles that answer to chosen
 * kind ids and record the calls made on them. Expected results are read back through reference
 * counts, keep-alive counts, call traces and log lines. The registry is shared by the whole
 * process, so the fixture initializes it before each of its tests and shuts it down after. Kind
 * naming needs no registration and is tested without the fixture. The last test puts two threads
 * on one key to check that both end up with the same batch.
 */
#include "engine/SceneNodeRegistry.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "engine/SceneNodeKindNames.h"
#include "tests/engine/Batching/RecordingBatch.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A node answering the given kind ids, writing its device walks to a trace
// and its deletion to a flag.
class CRegistryKindNode : public CSceneNode
{
public:
    // The trace and the flag are borrowed raw pointers and either may be null, so whatever they
    // point to has to outlive the node, including any time the registry alone keeps it.
    CRegistryKindNode(std::vector<std::string>* trace, const char* tag, std::set<uint32_t> ids = {},
              bool* deleted = nullptr)
        : m_Trace(trace), m_Tag(tag), m_Ids(std::move(ids)), m_Deleted(deleted)
    {
    }
    ~CRegistryKindNode() override
    {
        if (m_Deleted != nullptr) {
            *m_Deleted = true;
        }
    }
    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        // The given ids are tried before the base class, so a test decides which kinds a node
        // claims. As in COM, a successful query hands the caller a reference that it must release.
        if (out != nullptr && m_Ids.count(interfaceId) != 0) {
            AddRef();
            *out = static_cast<ICoreUnknown*>(this);
            return true;
        }
        return CSceneNode::QueryInterface(interfaceId, out);
    }
    HRESULT Invalidate() override { return Note("invalidate", m_InvalidateResult); }
    HRESULT Restore() override { return Note("restore", m_RestoreResult); }
    void ReleaseResources() override { Note("resources", S_OK); }

    HRESULT m_InvalidateResult = S_OK;
    HRESULT m_RestoreResult = S_OK;

private:
    // Writes one entry such as "restore failing" and passes the result through, so an override can
    // log and return in one statement. The call is logged even when the result is a failure.
    HRESULT Note(const char* what, HRESULT result)
    {
        if (m_Trace != nullptr) {
            m_Trace->push_back(std::string(what) + " " + m_Tag);
        }
        return result;
    }

    std::vector<std::string>* m_Trace;
    std::string m_Tag;
    std::set<uint32_t> m_Ids;
    bool* m_Deleted;
};

// A batch answering further kind ids, with a restore that can fail.
class CRegistryKindBatch : public CRecordingBatch
{
public:
    // The trace and tag go to the base and are also kept here, because this class writes its own
    // restore entries.
    CRegistryKindBatch(std::vector<std::string>* trace, const char* tag, std::set<uint32_t> ids = {})
        : CRecordingBatch(trace, tag), m_Trace(trace), m_Tag(tag), m_Ids(std::move(ids))
    {
    }
    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        if (out != nullptr && m_Ids.count(interfaceId) != 0) {
            // The cast goes through ISceneNodeBatch to name which base path leads to ICoreUnknown,
            // and the reference added here belongs to the caller.
            AddRef();
            *out = static_cast<ICoreUnknown*>(static_cast<ISceneNodeBatch*>(this));
            return true;
        }
        return CRecordingBatch::QueryInterface(interfaceId, out);
    }
    // Replaces the base restore entirely: the entry is written first, then the preset result is
    // returned, so a failing batch still shows up in the trace.
    HRESULT Restore() override
    {
        if (m_Trace != nullptr) {
            m_Trace->push_back("restore " + m_Tag);
        }
        return m_RestoreResult;
    }

    HRESULT m_RestoreResult = S_OK;

private:
    std::vector<std::string>* m_Trace;
    std::string m_Tag;
    std::set<uint32_t> m_Ids;
};

// Each test starts and ends with an empty registry and its locks made.
class SceneNodeRegistryTest : public ::testing::Test
{
protected:
    SceneNodeRegistryTest() { InitializeSceneNodeRegistry(); }
    // Runs after the locals of the test body are destroyed. A node still registered by then must
    // not point to a trace or flag that lived in that body.
    ~SceneNodeRegistryTest() override { ShutdownSceneNodeRegistry(); }
};
} // namespace

TEST_F(SceneNodeRegistryTest, ARegisteredNodeIsKeptAliveAndNamedAfterItsKind)
{
    SmartPtr<CRegistryKindNode> terrain(new CRegistryKindNode(nullptr, "terrain", {5}));
    terrain->SetName("TerrainNode 0-0");
    RegisterSceneNode(terrain.Get());
    RegisterSceneNode(nullptr);
    // Registration overwrites the name set above with the kind name that id 5 gives.
    EXPECT_STREQ(terrain->GetName(), "Terrain Graphic");
    EXPECT_EQ(terrain->GetKeepAlive(), 1);
    // One reference is the smart pointer's and one the registry's. The null registration added no
    // entry, which is why the count below is 1.
    EXPECT_EQ(terrain->GetRefCount(), 2);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 1u);
}

TEST_F(SceneNodeRegistryTest, CollectionLetsGoOfWhatOnlyTheRegistryHolds)
{
    bool orphanGone = false;
    bool twiceGone = false;
    SmartPtr<CRegistryKindNode> held(new CRegistryKindNode(nullptr, "held"));
    RegisterSceneNode(held.Get());
    // Handed over as a bare pointer, so the registry's reference is the only one and collection
    // will delete the node.
    RegisterSceneNode(new CRegistryKindNode(nullptr, "orphan", {}, &orphanGone));
    // Twice: two entries, two references, so neither entry is ever alone.
    CRegistryKindNode* twice = new CRegistryKindNode(nullptr, "twice", {}, &twiceGone);
    RegisterSceneNode(twice);
    RegisterSceneNode(twice);
    ASSERT_EQ(GetRegisteredSceneNodeCount(), 4u);

    // With 0, only an entry holding the sole reference is dropped. Here held has 2, orphan 1 and
    // twice 2, so one of the four entries goes and three stay.
    EXPECT_EQ(CollectUnusedSceneNodes(0), 1u);
    EXPECT_TRUE(orphanGone);
    EXPECT_FALSE(twiceGone);
    // The bare pointer is still valid here because both of its entries remain.
    EXPECT_EQ(twice->GetRefCount(), 2);
    EXPECT_EQ(held->GetRefCount(), 2);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 3u);

    // Forced: every entry goes; what others hold lives on, unregistered.
    EXPECT_EQ(CollectUnusedSceneNodes(1), 3u);
    // Dropping the two entries takes the count from 2 to 1 to 0, so the node is deleted during the
    // forced pass.
    EXPECT_TRUE(twiceGone);
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_EQ(held->GetKeepAlive(), 0);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 0u);
}

TEST_F(SceneNodeRegistryTest, BatchesAreCollectedOnlyOnceTheMapAloneHoldsThem)
{
    SmartPtr<CRegistryKindBatch> shared(new CRegistryKindBatch(nullptr, "shared"));
    RegisterSceneNodeBatch("shared", shared.Get());
    RegisterSceneNodeBatch("alone", new CRegistryKindBatch(nullptr, "alone"));
    RegisterSceneNodeBatch(nullptr, shared.Get());
    RegisterSceneNodeBatch("null", nullptr);
    // The null key and the null batch are both ignored, leaving two entries from four calls.
    ASSERT_EQ(GetRegisteredSceneNodeBatchCount(), 2u);
    EXPECT_EQ(shared->GetKeepAlive(), 1);

    // Force reaches the nodes only.
    CollectUnusedSceneNodes(1);
    EXPECT_EQ(GetRegisteredSceneNodeBatchCount(), 1u);
    SmartPtr<ISceneNodeBatch> found;
    // The lookup returns a reference that the caller owns. Attach takes it over without adding
    // another, which would leave the count too high at the end of the test.
    found.Attach(FindSceneNodeBatch("shared"));
    EXPECT_EQ(found.Get(), static_cast<ISceneNodeBatch*>(shared.Get()));
    EXPECT_EQ(FindSceneNodeBatch("alone"), nullptr);
    // Gives up the looked-up reference so that the final count of 1 is the reference held by
    // shared alone.
    found = SmartPtr<ISceneNodeBatch>();

    // Unlike collection, this empties the map even of batches that are still held elsewhere.
    ReleaseAllSceneNodeBatches();
    EXPECT_EQ(GetRegisteredSceneNodeBatchCount(), 0u);
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(shared->GetKeepAlive(), 0);
}

TEST_F(SceneNodeRegistryTest, DeviceWalksStopAtTheFirstFailureEachOnItsOwn)
{
    std::vector<std::string> trace;
    SmartPtr<CRegistryKindNode> first(new CRegistryKindNode(&trace, "first"));
    SmartPtr<CRegistryKindNode> failing(new CRegistryKindNode(&trace, "failing"));
    SmartPtr<CRegistryKindNode> last(new CRegistryKindNode(&trace, "last"));
    // Both walks fail at the middle node, so "last" must appear in neither.
    failing->m_InvalidateResult = E_FAIL;
    failing->m_RestoreResult = E_FAIL;
    for (CRegistryKindNode* node : {first.Get(), failing.Get(), last.Get()}) {
        RegisterSceneNode(node);
    }
    SmartPtr<CRegistryKindBatch> b(new CRegistryKindBatch(&trace, "b"));
    SmartPtr<CRegistryKindBatch> a(new CRegistryKindBatch(&trace, "a"));
    SmartPtr<CRegistryKindBatch> c(new CRegistryKindBatch(&trace, "c"));
    // Batches are walked by key, not in registration order: a restores, b fails and c is never
    // reached.
    b->m_RestoreResult = E_FAIL;
    RegisterSceneNodeBatch("key b", b.Get());
    RegisterSceneNodeBatch("key a", a.Get());
    RegisterSceneNodeBatch("key c", c.Get());

    CTestLog log;
    InvalidateSceneNodes();
    RestoreSceneNodes();
    // The node failure ends only the node half of the restore, so the batches still get their
    // turn. The invalidate walk leaves no batch entries.
    const std::vector<std::string> expected = {"invalidate first", "invalidate failing", "restore first",
                                               "restore failing", "restore a", "restore b"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(log.Count("InvalidateSceneNodes FAILED to finish because at least one scene node failed to "
                        "invalidate"),
              1u);
    EXPECT_EQ(log.Count("RestoreSceneNodes FAILED to finish because at least one scene node failed to restore"), 1u);
    EXPECT_EQ(log.Count("RestoreSceneNodes FAILED to finish because at least one scene node batch failed to "
                        "restore"),
              1u);
    // The nodes' trace goes before the fixture's shutdown.
    ReleaseSceneNodeRegistry();
}

TEST_F(SceneNodeRegistryTest, DumpWritesALineANodeAndABatch)
{
    SmartPtr<CRegistryKindNode> marker(new CRegistryKindNode(nullptr, "marker", {35, 15}));
    RegisterSceneNode(marker.Get());
    SmartPtr<CRegistryKindBatch> leaves(new CRegistryKindBatch(nullptr, "leaves", {IID_BILLBOARD_BATCH, 1}));
    leaves->SetID(7);
    RegisterSceneNodeBatch("leaf key", leaves.Get());
    CTestLog log;
    DumpSceneNodes();
    // Registration has renamed the marker, so name and type read the same. The 2 references are
    // the local pointer's and the registry's; the dump shows none of its own.
    EXPECT_EQ(log.Count("SceneNode: Unit Marker Graphic   Type: Unit Marker Graphic    Refs: 2"), 1u);
    EXPECT_EQ(log.Count("Batch ID: 7  Name: leaf key Type: Animated Leaf Batch    Refs: 2   Next Batch Count: 0"),
              1u);
}

TEST_F(SceneNodeRegistryTest, VisitWalksNodesInRegistrationOrderThenBatchesByKey)
{
    SmartPtr<CRegistryKindNode> water(new CRegistryKindNode(nullptr, "water", {7}));
    SmartPtr<CRegistryKindNode> terrain(new CRegistryKindNode(nullptr, "terrain", {5}));
    RegisterSceneNode(water.Get());
    RegisterSceneNode(terrain.Get());
    // A second registration makes a second entry, so this node is visited twice and ends with 3
    // references: one local and two from the registry.
    RegisterSceneNode(water.Get());
    SmartPtr<CRegistryKindBatch> second(new CRegistryKindBatch(nullptr, "second"));
    SmartPtr<CRegistryKindBatch> first(new CRegistryKindBatch(nullptr, "first"));
    RegisterSceneNodeBatch("b key", second.Get());
    RegisterSceneNodeBatch("a key", first.Get());
    std::vector<std::string> seen;
    // The callbacks capture nothing and receive the vector through the untyped context pointer, so
    // the type they cast to must match what is passed last.
    VisitRegisteredSceneNodes(
        [](CSceneNode* node, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(node->GetName());
        },
        [](const char* key, ISceneNodeBatch*, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(key);
        },
        &seen);
    const std::vector<std::string> expected = {"Water Graphic", "Terrain Graphic", "Water Graphic", "a key",
                                               "b key"};
    EXPECT_EQ(seen, expected);
    // The walk's own references are gone again; a null callback skips its half.
    EXPECT_EQ(water->GetRefCount(), 3);
    VisitRegisteredSceneNodes(nullptr, nullptr, nullptr);
    EXPECT_EQ(GetRegisteredSceneNodeCount(), 3u);
}

// When an object answers several kind ids, the first matching row decides for nodes and the last
// for batches.
TEST(SceneNodeKindNames, TheFirstNodeRowAndTheLastBatchRowName)
{
    struct SCase { const char* name; std::set<uint32_t> ids; const char* kind; };
    const SCase nodes[] = {
        {"no kind", {}, "(Unknown Node Type)"},
        {"particle effect", {53}, "Particle Effect Node"},
        {"merged tile design", {31, 42, 125, 43, 44, 51}, "TerrainDecalGraphic"},
        {"zone of control", {12}, "(Unknown Node Type)"},
        {"unit marker over a character", {15, 35}, "Unit Marker Graphic"},
    };
    for (const SCase& c : nodes) {
        SCOPED_TRACE(c.name);
        SmartPtr<CRegistryKindNode> node(new CRegistryKindNode(nullptr, c.name, c.ids));
        EXPECT_STREQ(GetSceneNodeTypeName(node.Get()), c.kind);
    }
    EXPECT_STREQ(GetSceneNodeTypeName(nullptr), "(Invalid Node Pointer)");

    // Adding id 1 to the billboard and persistent pair changes the name from "Billboard Batch" to
    // "Animated Leaf Batch", because the later match replaces the earlier one.
    const SCase batches[] = {
        {"plain", {}, "(Unknown Batch Type)"},
        {"animated leaf", {IID_BILLBOARD_BATCH, IID_PERSISTENT_SCENE_NODE_BATCH, 1}, "Animated Leaf Batch"},
        {"path line", {IID_BILLBOARD_BATCH, IID_PERSISTENT_SCENE_NODE_BATCH}, "Billboard Batch"},
        {"game model", {IID_MODEL_BATCH, 3}, "Model Batch"},
        {"forest icon", {2, IID_PERSISTENT_SCENE_NODE_BATCH}, "Forest Icon Batch"},
    };
    for (const SCase& c : batches) {
        SCOPED_TRACE(c.name);
        SmartPtr<CRegistryKindBatch> batch(new CRegistryKindBatch(nullptr, c.name, c.ids));
        EXPECT_STREQ(GetSceneNodeBatchTypeName(batch.Get()), c.kind);
    }
    EXPECT_STREQ(GetSceneNodeBatchTypeName(nullptr), "(Invalid Node Batch Pointer)");
}

TEST_F(SceneNodeRegistryTest, TwoThreadsMissingOneKeyShareTheBatchEnteredFirst)
{
    constexpr int ROUNDS = 50;
    for (int round = 0; round < ROUNDS; ++round) {
        // A fresh key each round means both threads start with the key absent from the map.
        const std::string key = "race " + std::to_string(round);
        ISceneNodeBatch* got[2] = {nullptr, nullptr};
        // Looks the key up and, on a miss, offers a new batch. Entering returns the batch that the
        // map holds for the key, which may be the other thread's. Either way the caller receives
        // one reference, so the outcome is the same however the threads interleave.
        auto ask = [&key](ISceneNodeBatch** out) {
            *out = FindSceneNodeBatch(key.c_str());
            if (*out == nullptr) {
                // Holds the new batch while it is being entered. If the other thread got there
                // first, this is its last reference and the batch is deleted at the end of the
                // block.
                SmartPtr<CRegistryKindBatch> made(new CRegistryKindBatch(nullptr, "made"));
                *out = EnterSceneNodeBatch(key.c_str(), made.Get());
            }
        };
        std::thread first(ask, &got[0]);
        std::thread second(ask, &got[1]);
        // Each thread writes only its own slot, and the joins make both slots readable here
        // without a lock.
        first.join();
        second.join();
        ASSERT_NE(got[0], nullptr);
        EXPECT_EQ(got[0], got[1]);
        // The map's reference and the two callers'; the loser is gone.
        EXPECT_EQ(got[0]->GetRefCount(), 3);
        // Both callers' references must go, leaving only the map's, or the collection after the
        // loop would keep the batch.
        got[0]->Release();
        got[1]->Release();
    }
    // One batch for each of the 50 keys, though two threads asked for every one.
    EXPECT_EQ(GetRegisteredSceneNodeBatchCount(), size_t(ROUNDS));
    CollectUnusedSceneNodes(0);
    EXPECT_EQ(GetRegisteredSceneNodeBatchCount(), 0u);
}
