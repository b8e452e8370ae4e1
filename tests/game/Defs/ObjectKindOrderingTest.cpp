/*
 * Checks the comparison that sorts objects to be created by the weight of their kind. A table
 * filled by InitObjectKindWeights gives each kind a weight, and lower weights go first. Ties are
 * settled by a name on an improvement, then by x, then by y, and null entries go last. The first
 * test pins single comparisons; the second runs a mixed set through every pair and triple, then
 * through std::sort.
 */
#include "game/Defs/ObjectKindOrdering.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameObjectCreationParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Makes an object with the fields the comparison looks at. Attach takes over the reference that
// the create function hands out instead of adding a second one, which would never be released.
SmartPtr<CGameObjectCreationParams> MakeCreationParams(const char* kind, float x, float y,
                                                       const char* displayName = "")
{
    SmartPtr<CGameObjectCreationParams> params;
    params.Attach(CreateGameObjectCreationParams());
    params->SetObjectType(kind);
    params->SetDisplayName(displayName);
    params->SetPosition(SDefVector3{x, y, 0.0f});
    return params;
}
}

TEST(ObjectKindOrdering, DefaultWeightsPutLighterKindsFirst)
{
    ObjectKindWeights table;
    InitObjectKindWeights(table);
    EXPECT_EQ(table[GAME_OBJECT_KIND_WORLD_PROP], 1u);
    EXPECT_EQ(table[GAME_OBJECT_KIND_QUEST_LOCATION], 2u);
    EXPECT_EQ(table[GAME_OBJECT_KIND_RESOURCE_HOARD], 3u);
    EXPECT_EQ(table[GAME_OBJECT_KIND_IMPROVEMENT], 4u);
    EXPECT_EQ(table[GAME_OBJECT_KIND_TACTICAL_UNIT], 5u);
    EXPECT_EQ(table[GAME_OBJECT_KIND_CHASM_EDGE], 22u);

    // The x values run against the weights, 9 for the prop, 1 for the hut and 0 for the
    // improvement, so a comparison by position alone would give the opposite order.
    const auto prop = MakeCreationParams("WorldProp", 9, 0);
    const auto hut = MakeCreationParams("GoodieHut", 1, 0);
    const auto improvement = MakeCreationParams("Improvement", 0, 0);
    const auto unitAt5 = MakeCreationParams("Unit", 5, 0);
    const auto unitAt7 = MakeCreationParams("unit", 7, 0);
    EXPECT_TRUE(CompareObjectsByKindWeight(table, prop.Get(), hut.Get()));
    EXPECT_TRUE(CompareObjectsByKindWeight(table, hut.Get(), improvement.Get()));
    EXPECT_TRUE(CompareObjectsByKindWeight(table, improvement.Get(), unitAt5.Get()));
    EXPECT_TRUE(CompareObjectsByKindWeight(table, unitAt5.Get(), unitAt7.Get()));
    EXPECT_FALSE(CompareObjectsByKindWeight(table, unitAt7.Get(), unitAt5.Get()));

    // On equal weights a named improvement goes first, whichever side it is on.
    const auto namedFar = MakeCreationParams("Improvement", 50, 0, "Old Mill");
    // The unnamed one is far nearer, at x 1 against 50, so the name must be looked at before the
    // position.
    const auto unnamedNear = MakeCreationParams("Improvement", 1, 0);
    EXPECT_TRUE(CompareObjectsByKindWeight(table, namedFar.Get(), unnamedNear.Get()));
    EXPECT_FALSE(CompareObjectsByKindWeight(table, unnamedNear.Get(), namedFar.Get()));

    // Equal x: y decides; a null entry goes last.
    const auto low = MakeCreationParams("Unit", 5, 1);
    const auto high = MakeCreationParams("Unit", 5, 2);
    EXPECT_TRUE(CompareObjectsByKindWeight(table, low.Get(), high.Get()));
    EXPECT_FALSE(CompareObjectsByKindWeight(table, high.Get(), low.Get()));
    EXPECT_TRUE(CompareObjectsByKindWeight(table, low.Get(), nullptr));
    EXPECT_FALSE(CompareObjectsByKindWeight(table, nullptr, low.Get()));
    // Two nulls are equivalent. A true here would break the rule that no entry goes before itself.
    EXPECT_FALSE(CompareObjectsByKindWeight(table, nullptr, nullptr));
}

TEST(ObjectKindOrdering, IsAStrictWeakOrderingThatSortCanUse)
{
    ObjectKindWeights table;
    InitObjectKindWeights(table);
    const char* kinds[] = {"Unit", "Improvement", "WorldProp", "TacticalUnit", "Mountain", "NoSuchKind"};
    // The awkward values matter most. A comparison with a tolerance could take 0 and 0.00005 as
    // equal and lose transitivity. With a plain less-than, NaN would be equivalent to both 0 and
    // 1, although 0 goes before 1.
    const float coordinates[] = {0.0f, 0.00005f, 1.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()};
    std::vector<SmartPtr<CGameObjectCreationParams>> objects;
    for (const char* kind : kinds) {
        for (size_t ix = 0; ix < std::size(coordinates); ++ix) {
            const float x = coordinates[ix];
            // Runs through the same five values in another order: indexes 0 to 4 take y from 1, 4,
            // 2, 0 and 3, so NaN appears as an x and as a y.
            const float y = coordinates[(ix * 3 + 1) % std::size(coordinates)];
            // Even indexes give a named and an unnamed object at one place, odd ones two equal
            // objects, so there are real ties to test.
            objects.push_back(MakeCreationParams(kind, x, y, ix % 2 == 0 ? "Named" : ""));
            objects.push_back(MakeCreationParams(kind, x, y));
        }
    }
    std::vector<const CGameObjectCreationParams*> items;
    for (const auto& object : objects) {
        items.push_back(object.Get());
    }
    items.push_back(nullptr);
    auto less = [&](const CGameObjectCreationParams* a, const CGameObjectCreationParams* b) {
        return CompareObjectsByKindWeight(table, a, b);
    };
    // Equivalent means that neither goes before the other. Sorting needs this relation to be
    // transitive too, not just the order itself.
    auto equivalent = [&](const CGameObjectCreationParams* a, const CGameObjectCreationParams* b) {
        return !less(a, b) && !less(b, a);
    };
    for (const auto* a : items) {
        EXPECT_FALSE(less(a, a));
        for (const auto* b : items) {
            if (less(a, b)) {
                EXPECT_FALSE(less(b, a));
            }
            // Six kinds, five places and two objects each, plus the null, make 61 items and about
            // 227,000 triples. The ASSERTs stop at the first broken triple instead of reporting
            // thousands.
            for (const auto* c : items) {
                if (less(a, b) && less(b, c)) {
                    ASSERT_TRUE(less(a, c));
                }
                if (equivalent(a, b) && equivalent(b, c)) {
                    ASSERT_TRUE(equivalent(a, c));
                }
            }
        }
    }

    std::vector<const CGameObjectCreationParams*> sorted = items;
    // Puts the null at the front and the heavier kinds ahead of the lighter ones, so the sort has
    // real work to do.
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(), less);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less));
    EXPECT_EQ(sorted.back(), nullptr);
    EXPECT_STREQ(sorted.front()->GetObjectType(), "WorldProp");
}
