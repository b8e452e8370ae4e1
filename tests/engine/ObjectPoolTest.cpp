#include "engine/ObjectPool.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerNode.h"
#include "engine/SceneNode.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// A node that counts its resets and its destruction.
class CCountingNode : public CDrawManagerNode
{
public:
    ~CCountingNode() override { ++s_Destroyed; }
    void OnReleaseToPool() override
    {
        CDrawManagerNode::OnReleaseToPool();
        ++m_Resets;
    }

    int m_Resets = 0;
    static int s_Destroyed;
};
int CCountingNode::s_Destroyed = 0;
} // namespace

TEST(ObjectPool, TheFiftyFirstNodeOpensChunkTwoAndChunkOneStaysPreferred)
{
    CObjectPool<CCountingNode> pool(50);
    std::vector<CCountingNode*> taken;
    for (int i = 0; i < 51; ++i) {
        taken.push_back(pool.Acquire());
        ASSERT_NE(taken.back(), nullptr);
    }
    EXPECT_EQ(taken[49]->GetChunkNumber(), 1u);
    CCountingNode* fiftyFirst = taken[50];
    EXPECT_EQ(fiftyFirst->GetChunkNumber(), 2u);
    EXPECT_EQ(fiftyFirst->GetPoolIndex(), 0u);
    EXPECT_EQ(pool.GetLastChunkNumber(), 2u);

    // Chunk 2's place comes free; with room in chunk 1 too, chunk 1 serves.
    pool.Return(fiftyFirst);
    EXPECT_EQ(fiftyFirst->m_Resets, 1);
    pool.Return(taken[7]);
    EXPECT_EQ(pool.GetObjectsInUse(), 49u);
    CCountingNode* next = pool.Acquire();
    EXPECT_EQ(next, taken[7]);
    // Chunk 1 full again: chunk 2's freed place is the next.
    EXPECT_EQ(pool.Acquire(), fiftyFirst);
    EXPECT_EQ(pool.GetTakeCount(), 53u);
    EXPECT_EQ(pool.GetReturnCount(), 2u);
}

TEST(ObjectPool, ReleasesDecideOnTheirOwnDecrement)
{
    CCountingNode::s_Destroyed = 0;
    CObjectPool<CCountingNode> pool(4);
    CCountingNode* node = pool.Acquire();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetRefCount(), 1);

    // Held only by the pool: a release resets it, never destroys it, and
    // the pool's reference stays.
    EXPECT_EQ(node->Release(), 1);
    EXPECT_EQ(node->GetRefCount(), 1);
    EXPECT_EQ(CCountingNode::s_Destroyed, 0);
    EXPECT_EQ(pool.GetObjectsInUse(), 0u);

    // Two users letting go at once from three references: whichever
    // release is second returns the node, exactly once.
    for (int round = 0; round < 200; ++round) {
        node = pool.Acquire();
        ASSERT_NE(node, nullptr);
        node->AddRef();
        node->AddRef();
        const uint64_t returnsBefore = pool.GetReturnCount();
        std::thread first([node]() { node->Release(); });
        std::thread second([node]() { node->Release(); });
        first.join();
        second.join();
        ASSERT_EQ(node->GetRefCount(), 1);
        ASSERT_EQ(pool.GetReturnCount(), returnsBefore + 1);
        ASSERT_EQ(pool.GetObjectsInUse(), 0u);
    }
    EXPECT_EQ(CCountingNode::s_Destroyed, 0);
}

TEST(ObjectPool, ReleasedChunksTakeTheirNodesAndAcquireStartsANewOne)
{
    CObjectPool<CCountingNode> pool(2);
    SmartPtr<CSceneNode> scene(new CSceneNode());
    CCountingNode* node = pool.Acquire();
    ASSERT_NE(node, nullptr);
    node->SetAttachedObject(scene.Get());
    EXPECT_EQ(scene->GetRefCount(), 2);
    pool.ReleaseChunks();
    EXPECT_EQ(scene->GetRefCount(), 1);   // the node in use let go as its chunk went
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    CCountingNode* fresh = pool.Acquire();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetChunkNumber(), 2u);
}
