/*
 * Checks the lobby's planning functions, which need no window: one lays out the rows, the others
 * step an ally number or a champion id and wrap at the ends. Odd input such as zero, negative or
 * shrunken counts has a defined result here.
 */
#include "game/Screens/LobbySlots.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
constexpr ELobbySlot P = ELobbySlot::PLAYER;
constexpr ELobbySlot O = ELobbySlot::OPEN;
constexpr ELobbySlot C = ELobbySlot::CLOSED;
} // namespace

TEST(LobbySlots, RowsArePlayersThenOpenPlacesThenTheHostsClosedOne)
{
    struct SCase { const char* name; int32_t filled; int32_t slots; bool host; int32_t most; std::vector<ELobbySlot> rows; };
    // Open rows are slots less filled, and none when that is negative: 3 - 2 gives one O, 2 - 3
    // gives none. The host gets a C only while slots are below the most, so 3 of 3 adds none.
    const SCase cases[] = {
        {"host, 3 places, 2 players",      2, 3, true,  16, {P, P, O, C}},
        {"guest sees no closed place",     2, 3, false, 16, {P, P, O}},
        {"host at the most players",       2, 3, true,  3,  {P, P, O}},
        {"full game, host",                3, 3, true,  16, {P, P, P, C}},
        {"more players than places",       3, 2, false, 16, {P, P, P}},
        {"no definitions yet",             1, 2, true,  0,  {P, O}},
        {"a negative count is none",      -1, 1, false, 16, {O}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanLobbySlots(c.filled, c.slots, c.host, c.most), c.rows);
    }
}

TEST(LobbySlots, AllyNumbersWrapWithinThePlaces)
{
    // Up from 2 with four places, then down from 1.
    std::vector<int32_t> steps;
    int32_t ally = 2;
    for (int i = 0; i < 4; ++i) {
        ally = StepAllyNumber(ally, 4, true);
        steps.push_back(ally);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{3, 4, 1, 2}));
    EXPECT_EQ(StepAllyNumber(1, 4, false), 4);
    EXPECT_EQ(StepAllyNumber(3, 4, false), 2);
    // A record's ally 0 and a count that shrank below the number start over.
    EXPECT_EQ(StepAllyNumber(0, 4, true), 1);
    // 6 lies past the four places, so a step down lands on 4, not 5.
    EXPECT_EQ(StepAllyNumber(6, 4, false), 4);
    EXPECT_EQ(StepAllyNumber(1, 0, true), 1);
}

TEST(LobbySlots, ChampionsStepToTheNextUsableIdAndWrap)
{
    const std::set<uint32_t> usable = {2, 5, 7};
    const auto isUsable = [&usable](uint32_t id) { return usable.count(id) != 0; };
    // Going up from 2 skips 3 and 4; going up from 7, the top id, wraps round to 2.
    EXPECT_EQ(StepChampionId(2, 7, true, isUsable), 5u);
    EXPECT_EQ(StepChampionId(7, 7, true, isUsable), 2u);
    EXPECT_EQ(StepChampionId(2, 7, false, isUsable), 7u);
    EXPECT_EQ(StepChampionId(0, 7, false, isUsable), 7u) << "no champion yet steps back from the top";
    EXPECT_EQ(StepChampionId(3, 7, false, [](uint32_t) { return false; }), 3u) << "nothing usable keeps the id";
    EXPECT_EQ(StepChampionId(3, 0, true, isUsable), 3u) << "no unit types at all";
}
