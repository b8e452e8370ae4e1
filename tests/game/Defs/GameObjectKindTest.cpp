/*
 * Checks the numbering of the object kinds: names and numbers convert both ways, and the kinds
 * split into terrain features and object kinds. The two groups share no number and together cover
 * 0 to 21. The expected lists are written out by hand, so renumbering or regrouping a kind means
 * changing them here as well.
 */
#include "game/Defs/GameObjectKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(GameObjectKind, NamesAndNumbersMatchBothWays)
{
    for (int32_t kind = 0; kind < GAME_OBJECT_KIND_COUNT; ++kind) {
        ASSERT_NE(GetGameObjectKindName(kind), nullptr) << kind;
        EXPECT_EQ(GetGameObjectKindByName(GetGameObjectKindName(kind)), kind);
    }
    EXPECT_STREQ(GetGameObjectKindName(21), "ChasmEdge");
    EXPECT_EQ(GetGameObjectKindName(22), nullptr);
    EXPECT_EQ(GetGameObjectKindName(-1), nullptr);
    EXPECT_EQ(GetGameObjectKindByName(""), GAME_OBJECT_KIND_NONE);
    EXPECT_EQ(GetGameObjectKindByName(nullptr), GAME_OBJECT_KIND_NONE);
    EXPECT_EQ(GetGameObjectKindByName("Castle"), GAME_OBJECT_KIND_NONE);
}

TEST(GameObjectKind, TerrainFeaturesAreTheTenFixedKinds)
{
    const std::vector<int32_t> features = {4, 5, 6, 7, 8, 15, 16, 18, 19, 21};
    // The range starts below zero and runs past 21, so numbers that are no kind at all must answer
    // false too.
    for (int32_t kind = -2; kind < 25; ++kind) {
        const bool listed = std::find(features.begin(), features.end(), kind) != features.end();
        EXPECT_EQ(IsTerrainFeatureKind(kind), listed) << kind;
    }
}

TEST(GameObjectKind, GroupsAppendToTheListAndAnswerItsSize)
{
    struct SCase
    {
        const char* name;
        int32_t (*collect)(std::vector<int32_t>&);
        std::vector<int32_t> appended;
    };
    const SCase cases[] = {
        {"terrain features", [](std::vector<int32_t>& list) { return CollectTerrainFeatureKinds(list); },
         {4, 5, 6, 7, 8, 15, 16, 18, 19, 21}},
        {"object kinds, full", [](std::vector<int32_t>& list) { return CollectObjectKinds(list, true); },
         {0, 1, 2, 3, 9, 10, 11, 12, 13, 14, 17, 20}},
        {"object kinds, listed", [](std::vector<int32_t>& list) { return CollectObjectKinds(list, false); },
         {0, 1, 2, 3, 9, 10, 11, 12, 13, 17}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> empty;
        EXPECT_EQ(c.collect(empty), int32_t(c.appended.size()));
        EXPECT_EQ(empty, c.appended);

        // What the list held stays in front.
        std::vector<int32_t> held = {99, -7};
        // The answer is the size of the whole list and not the number added: for the terrain
        // features it is 10 new entries plus the 2 held, 12.
        EXPECT_EQ(c.collect(held), int32_t(c.appended.size()) + 2);
        std::vector<int32_t> expected = {99, -7};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(held, expected);
    }
}
