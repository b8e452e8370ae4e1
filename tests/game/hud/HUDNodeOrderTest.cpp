/*
 * Checks the order in which HUD nodes are sorted, first pair by pair and then over a long mixed
 * list. The pair test fixes what counts as "before" for quads, plain scene nodes and nulls. The
 * list test needs more than that: a plain node ties with quads that differ among themselves, so
 * pairwise answers alone would not put it behind them.
 */
#include "game/hud/HUDNodeOrder.h"

#include "engine/Core/SmartPtr.h"
#include "game/hud/HUDGraphic.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
SmartPtr<CSceneNode> MakeQuad(uint32_t sortValue)
{
    return SmartPtr<CSceneNode>(new CHUDGraphic(nullptr, -1, sortValue));
}

// The cast is unchecked, so callers may pass quads only; the sort test keeps to the first 1000
// entries for that reason.
uint32_t SortValueOf(CSceneNode* node)
{
    return static_cast<CHUDGraphic*>(node)->GetSortValue();
}
} // namespace

TEST(HUDNodeOrder, ComparesSortValuesUnsignedWithNullsLast)
{
    SmartPtr<CSceneNode> low = MakeQuad(1);
    SmartPtr<CSceneNode> high = MakeQuad(0x80000000u);
    SmartPtr<CSceneNode> plain(new CSceneNode());
    struct SCase { const char* name; CSceneNode* a; CSceneNode* b; bool before; };
    const SCase cases[] = {
        {"lower first", low.Get(), high.Get(), true},
        {"unsigned: the top bit is large", high.Get(), low.Get(), false},
        {"equal is not before", low.Get(), low.Get(), false},
        {"a null a never", nullptr, low.Get(), false},
        {"before a null b", low.Get(), nullptr, true},
        {"even a plain node before null", plain.Get(), nullptr, true},
        {"two nulls", nullptr, nullptr, false},
        {"a plain node is not ordered", plain.Get(), high.Get(), false},
        {"nor against it", low.Get(), plain.Get(), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CHUDManager::CompareHUDSortValue(c.a, c.b), c.before);
    }
}

TEST(HUDNodeOrder, SortsAThousandQuadsAscendingWithNullsAndPlainNodesBehind)
{
    // The smart pointers keep the nodes alive while the raw list is reordered.
    std::vector<SmartPtr<CSceneNode>> held;
    std::vector<CSceneNode*> nodes;
    // 7919 leaves 2 when divided by 7, so the values run 1, 3, 5, 7, 2, 4, 6 and repeat, which is
    // far from sorted.
    for (uint32_t i = 0; i < 1000; ++i) {
        // Values 1..7 as the badges use them, many equal.
        held.push_back(MakeQuad(1 + (i * 7919u) % 7));
        nodes.push_back(held.back().Get());
        if (i % 100 == 0) {
            nodes.push_back(nullptr);
        }
        if (i % 250 == 0) {
            held.push_back(SmartPtr<CSceneNode>(new CSceneNode()));
            nodes.push_back(held.back().Get());
        }
    }
    CHUDManager::SortHUDNodes(nodes);
    // Nulls enter at i = 0, 100 to 900 and plain nodes at 0, 250, 500 and 750; the fixed indices
    // below rely on this size.
    ASSERT_EQ(nodes.size(), 1000u + 10u + 4u);
    for (size_t i = 1; i < 1000; ++i) {
        EXPECT_LE(SortValueOf(nodes[i - 1]), SortValueOf(nodes[i])) << i;
    }
    for (size_t i = 1000; i < 1004; ++i) {
        EXPECT_FALSE(nodes[i]->QueryInterface(IID_HUD_GRAPHIC, nullptr));
    }
    for (size_t i = 1004; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i], nullptr);
    }
}
