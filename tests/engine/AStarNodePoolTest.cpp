#include "engine/AStarNodePool.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AStarNodePool, HandsOutNoMoreThanTheLimitAndReusesFreedNodes)
{
    CAStarNodePool pool;
    std::vector<SAStarNode*> nodes;
    while (SAStarNode* node = pool.AllocNode()) {
        nodes.push_back(node);
        ASSERT_LE(nodes.size(), CAStarNodePool::NODE_LIMIT);
    }
    EXPECT_EQ(nodes.size(), CAStarNodePool::NODE_LIMIT);
    EXPECT_EQ(pool.GetBlockCount(), CAStarNodePool::NODE_LIMIT / CAStarNodePool::NODES_PER_BLOCK);

    SAStarNode* freed = nodes.back();
    nodes.pop_back();
    pool.FreeNode(freed);
    EXPECT_EQ(pool.AllocNode(), freed);   // from the free list, no new block
    EXPECT_EQ(pool.GetBlockCount(), CAStarNodePool::NODE_LIMIT / CAStarNodePool::NODES_PER_BLOCK);
    EXPECT_EQ(pool.AllocNode(), nullptr);
}

TEST(AStarNodePool, OpenListIsSortedWithTheNewestFirstAmongEqualCosts)
{
    CAStarNodePool pool;
    const uint32_t costs[] = {20, 10, 20, 30, 10};
    std::vector<SAStarNode*> nodes;
    for (uint32_t i = 0; i < 5; ++i) {
        SAStarNode* node = pool.AllocNode();
        ASSERT_NE(node, nullptr);
        node->x = int32_t(i);
        node->f = costs[i];
        pool.InsertSorted(node);
    }
    std::vector<int32_t> order;
    while (SAStarNode* node = pool.PopFront()) {
        order.push_back(node->x);
        pool.FreeNode(node);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{4, 1, 2, 0, 3}));
    EXPECT_EQ(pool.GetNodesInUse(), 0u);
}

TEST(AStarNodePool, ClearOpenListReturnsEveryOpenNode)
{
    CAStarNodePool pool;
    for (int32_t i = 0; i < 120; ++i) {
        pool.PushFront(pool.AllocNode());
    }
    EXPECT_EQ(pool.GetNodesInUse(), 120u);
    pool.ClearOpenList();
    EXPECT_TRUE(pool.IsOpenListEmpty());
    EXPECT_EQ(pool.GetNodesInUse(), 0u);
    pool.FreeBlocks();
    EXPECT_EQ(pool.GetBlockCount(), 0u);
    EXPECT_NE(pool.AllocNode(), nullptr);
}
