/*
 * Exercises the A* node pool in its two roles: handing out a limited number of search nodes from
 * blocks, and keeping the open ones in cost order. A node's round is AllocNode, InsertSorted,
 * PopFront and FreeNode; popping only takes it off the open list, and the caller gives it back.
 * The two longest tests run the pool beside a plain sorted vector and compare the fronts at every
 * pop. Their costs come from CrtRand after a fixed seed, so a failing run can be repeated.
 */
#include "engine/AStarNodePool.h"

#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AStarNodePool, HandsOutNoMoreThanTheLimitAndReusesFreedNodes)
{
    CAStarNodePool pool;
    std::vector<SAStarNode*> nodes;
    while (SAStarNode* node = pool.AllocNode()) {
        nodes.push_back(node);
        // Checked inside the loop so that a pool that never answers null fails here instead of
        // looping on.
        ASSERT_LE(nodes.size(), CAStarNodePool::NODE_LIMIT);
    }
    EXPECT_EQ(nodes.size(), CAStarNodePool::NODE_LIMIT);
    // The count comes out whole only while NODE_LIMIT is a multiple of NODES_PER_BLOCK, since the
    // division drops a remainder.
    EXPECT_EQ(pool.GetBlockCount(), CAStarNodePool::NODE_LIMIT / CAStarNodePool::NODES_PER_BLOCK);

    SAStarNode* freed = nodes.back();
    nodes.pop_back();
    pool.FreeNode(freed);
    EXPECT_EQ(pool.AllocNode(), freed);   // from the free list, no new block
    EXPECT_EQ(pool.GetBlockCount(), CAStarNodePool::NODE_LIMIT / CAStarNodePool::NODES_PER_BLOCK);
    // Taking the freed node back put the pool at its limit again.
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
    // Cost 10 went to nodes 1 and 4, cost 20 to 0 and 2, cost 30 to 3; with the newer of each pair
    // first that reads 4, 1, 2, 0, 3.
    EXPECT_EQ(order, (std::vector<int32_t>{4, 1, 2, 0, 3}));
    EXPECT_EQ(pool.GetNodesInUse(), 0u);
}

TEST(AStarNodePool, ClearOpenListReturnsEveryOpenNode)
{
    CAStarNodePool pool;
    for (int32_t i = 0; i < 120; ++i) {
        pool.InsertSorted(pool.AllocNode());
    }
    EXPECT_EQ(pool.GetNodesInUse(), 120u);
    pool.ClearOpenList();
    EXPECT_TRUE(pool.IsOpenListEmpty());
    EXPECT_EQ(pool.GetNodesInUse(), 0u);
    // Comes after the in-use count reached zero, as no node pointer may be used once its block is
    // gone.
    pool.FreeBlocks();
    EXPECT_EQ(pool.GetBlockCount(), 0u);
    // The open list's array comes back with the first new block.
    SAStarNode* node = pool.AllocNode();
    ASSERT_NE(node, nullptr);
    pool.InsertSorted(node);
    EXPECT_EQ(pool.PopFront(), node);
}

TEST(AStarNodePool, OpenListHandsOutWhatASortedListWouldUnderMixedInsertsAndPops)
{
    // The reference is the sorted list the search's tie-breaking was defined
    // on. Inserts outnumber removals until the node limit holds them back.
    struct SCase
    {
        const char* name;
        uint32_t (*makeF)();
    };
    const SCase cases[] = {
        {"few costs, most nodes tie", [] { return uint32_t(platform::CrtRand() % 12); }},
        {"many costs, each often again", [] { return uint32_t(platform::CrtRand() % 3000) * 7u; }},
        {"costs at the top of the range", [] { return UINT32_MAX - uint32_t(platform::CrtRand() % 300); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAStarNodePool pool;
        std::vector<SAStarNode*> reference;
        // Before the first node of equal f: the newest of equals comes out first.
        auto insertBoth = [&](SAStarNode* node) {
            auto at = reference.begin();
            while (at != reference.end() && (*at)->f < node->f) {
                ++at;
            }
            reference.insert(at, node);
            pool.InsertSorted(node);
        };
        platform::CrtSrand(7);
        int32_t next = 0;
        for (int32_t round = 0; round < 8000; ++round) {
            // Three draws in five insert, a gain of about one node per five rounds. Popped nodes
            // are freed at once, so the reference's size is also the number in use, and staying
            // below the limit means AllocNode must succeed.
            const bool insert = reference.empty() || (reference.size() < CAStarNodePool::NODE_LIMIT &&
                                                      platform::CrtRand() % 5 < 3);
            if (insert) {
                SAStarNode* node = pool.AllocNode();
                ASSERT_NE(node, nullptr);
                node->x = next++;
                node->f = c.makeF();
                insertBoth(node);
            } else {
                SAStarNode* node = pool.PopFront();
                ASSERT_NE(node, nullptr);
                // x is a serial number not repeated within the rounds, so equal x means the same
                // node; it is read before FreeNode gives the node up.
                ASSERT_EQ(node->x, reference.front()->x) << "round " << round;
                reference.erase(reference.begin());
                pool.FreeNode(node);
            }
            ASSERT_EQ(pool.GetOpenCount(), reference.size());
        }
        // What is left comes out in order too, after a clearing of the
        // list and a new filling.
        pool.ClearOpenList();
        EXPECT_EQ(pool.GetNodesInUse(), 0u);
        // Its pointers went back to the pool with ClearOpenList, and insertBoth would otherwise
        // read their costs.
        reference.clear();
        for (int32_t i = 0; i < 500; ++i) {
            SAStarNode* node = pool.AllocNode();
            node->x = i;
            node->f = c.makeF();
            insertBoth(node);
        }
        for (SAStarNode* expected : reference) {
            SAStarNode* node = pool.PopFront();
            ASSERT_EQ(node, expected);
            pool.FreeNode(node);
        }
        EXPECT_TRUE(pool.IsOpenListEmpty());
    }
}

TEST(AStarNodePool, ANodeJoinsTheOpenNodesOfItsCostAfterOtherCostsLeft)
{
    // Hundreds of scattered costs, half of them taken out again, then a
    // second node for each cost still open: each must come out before the
    // first of its cost, however the costs left before shared the table.
    CAStarNodePool pool;
    std::vector<SAStarNode*> reference;
    int32_t next = 0;
    auto insert = [&](uint32_t f) {
        SAStarNode* node = pool.AllocNode();
        ASSERT_NE(node, nullptr);
        node->x = next++;
        node->f = f;
        auto at = reference.begin();
        while (at != reference.end() && (*at)->f < node->f) {
            ++at;
        }
        reference.insert(at, node);
        pool.InsertSorted(node);
    };
    auto popAndCheck = [&]() {
        SAStarNode* node = pool.PopFront();
        ASSERT_EQ(node, reference.front()) << "cost " << reference.front()->f;
        reference.erase(reference.begin());
        pool.FreeNode(node);
    };
    platform::CrtSrand(11);
    for (int32_t i = 0; i < 600; ++i) {
        // Two draws form one wide cost, for example 2 and 5 give 65541, which makes chance repeats
        // among the 600 rare.
        insert(uint32_t(platform::CrtRand()) * 32768u + uint32_t(platform::CrtRand()));
    }
    for (int32_t i = 0; i < 300; ++i) {
        popAndCheck();
    }
    // The costs are copied out first because insert changes the reference, which would invalidate
    // a loop running over it.
    std::vector<uint32_t> open;
    for (const SAStarNode* node : reference) {
        open.push_back(node->f);
    }
    for (uint32_t f : open) {
        insert(f);
    }
    while (!reference.empty()) {
        popAndCheck();
    }
    EXPECT_TRUE(pool.IsOpenListEmpty());
}
