/*
 * Checks the order in which a city builds things, kept as a list of entries that each hold a kind
 * and an index. Kind 0 is an improvement and kind 1 a unit, and each kind is numbered on its own
 * from 0. Helpers turn a queue into pairs for comparison and turn plain numbers into save records,
 * so that damaged records can be written by hand. The queues are made without a city, which is
 * enough for the order, the counts and the saved form.
 */
#include "game/City/CityBuildingManager.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// Writing and reading use the same version, so both sides agree on the layout of the record.
constexpr int32_t QUEUE_TEST_VERSION = 230;

using SEntryList = std::vector<std::pair<int32_t, int32_t>>;

SEntryList QueueEntries(const CCityBuildingManager& queue)
{
    SEntryList out;
    for (int32_t i = 0; i < queue.GetQueueEntryCount(); ++i) {
        out.emplace_back(queue.GetQueueEntryKind(i), queue.GetQueueEntryIndex(i));
    }
    return out;
}

void AppendEntries(CCityBuildingManager& queue, const SEntryList& entries)
{
    for (const auto& [kind, index] : entries) {
        if (kind == 0) {
            queue.AppendImprovementEntry(index);
        } else {
            queue.AppendUnitEntry(index);
        }
    }
}

// Writes the numbers as they are, with no check, which is what lets the tests build records that
// Save would not produce.
std::vector<uint8_t> QueueRecordBytes(const std::vector<int32_t>& words)
{
    CSaveArchive archive("queue record", QUEUE_TEST_VERSION, 1983, 1);
    for (int32_t word : words) {
        archive.WriteInt32(word);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    // The bytes are copied out because the buffer belongs to the archive, which ends with this
    // function.
    return std::vector<uint8_t>(bytes, bytes + length);
}

int LoadQueueRecord(CCityBuildingManager& queue, const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive("queue record", QUEUE_TEST_VERSION, 1983, 0);
    if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
        // Kept apart from the 0 that Load gives for a refused record, so a test expecting 0 cannot
        // pass because the archive failed to open.
        return -1;
    }
    return queue.Load(&archive);
}
} // namespace

TEST(CityBuildingManagerTest, OrderEntriesKeepEachKindNumberedFromZero)
{
    const SEntryList start = {{0, 0}, {1, 0}, {0, 1}, {0, 2}};
    struct SCase
    {
        const char* name;
        void (*change)(CCityBuildingManager&);
        SEntryList expected;
    };
    // Removing an entry closes the gap in its own kind only: without improvement 0, improvements 1
    // and 2 become 0 and 1, while the unit stays 0. Moving changes places but not numbers, as the
    // move past the end shows: the entry lands last and is still {0, 0}.
    const SCase cases[] = {
        {"remove improvement 1", [](CCityBuildingManager& q) { q.RemoveImprovementEntry(1); },
         {{0, 0}, {1, 0}, {0, 1}}},
        {"remove improvement 0", [](CCityBuildingManager& q) { q.RemoveImprovementEntry(0); },
         {{1, 0}, {0, 0}, {0, 1}}},
        {"remove the unit", [](CCityBuildingManager& q) { q.RemoveUnitEntry(0); }, {{0, 0}, {0, 1}, {0, 2}}},
        {"remove a missing entry", [](CCityBuildingManager& q) { q.RemoveUnitEntry(3); }, {{0, 0}, {1, 0}, {0, 1}, {0, 2}}},
        {"move 2 to the front and renumber",
         [](CCityBuildingManager& q) {
             // Position 2 holds improvement 1, so the move alone gives {0, 1}, {0, 0}, {1, 0}, {0,
             // 2}. Renumbering then counts each kind from the front, which puts improvement 0
             // first again.
             q.MoveQueueEntry(2, 0);
             q.RenumberQueueEntries();
         },
         {{0, 0}, {0, 1}, {1, 0}, {0, 2}}},
        {"move past the end", [](CCityBuildingManager& q) { q.MoveQueueEntry(0, 9); }, {{1, 0}, {0, 1}, {0, 2}, {0, 0}}},
        {"move from out of range", [](CCityBuildingManager& q) { q.MoveQueueEntry(7, 0); },
         {{0, 0}, {1, 0}, {0, 1}, {0, 2}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCityBuildingManager> queue(new CCityBuildingManager(nullptr));
        AppendEntries(*queue, start);
        c.change(*queue);
        EXPECT_EQ(QueueEntries(*queue), c.expected);
    }
    SmartPtr<CCityBuildingManager> queue(new CCityBuildingManager(nullptr));
    // The kind given for a missing entry is the same as for an improvement, so only the index of
    // -1 tells them apart.
    EXPECT_EQ(queue->GetQueueEntryKind(0), 0);
    EXPECT_EQ(queue->GetQueueEntryIndex(0), -1);
}

TEST(CityBuildingManagerTest, AnEmptyOrderHasNothingToRushOrPay)
{
    SmartPtr<CCityBuildingManager> queue(new CCityBuildingManager(nullptr));
    // Starts at 1 so that the 0 below must have been written by GetRushCost. The cost alone would
    // not do, as 0 could also be a price.
    int32_t valid = 1;
    EXPECT_EQ(queue->GetCurrentRemainingCost(), -1);
    EXPECT_FLOAT_EQ(queue->GetRushCost(&valid), 0.0f);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(queue->RushCurrent(), 0);
    queue->ProcessTurn();
    EXPECT_EQ(queue->GetQueueEntryCount(), 0);
}

TEST(CityBuildingManagerTest, QueuedCountsNeverGoBelowZero)
{
    SmartPtr<CCityBuildingManager> queue(new CCityBuildingManager(nullptr));
    queue->AdjustQueuedCountOfType("Farm", 2);
    // 2 - 5 is held at 0. The next step shows that the 0 is what was stored: adding 1 gives 1,
    // where a hidden -3 would still read as 0.
    queue->AdjustQueuedCountOfType("Farm", -5);
    EXPECT_EQ(queue->GetQueuedCountOfType("Farm"), 0);
    queue->AdjustQueuedCountOfType("Farm", 1);
    EXPECT_EQ(queue->GetQueuedCountOfType("Farm"), 1);
    EXPECT_EQ(queue->GetQueuedCountOfType("Mill"), 0);
}

TEST(CityBuildingManagerTest, OrderRecordRoundTripsAndRefusesCutOrOversizedCounts)
{
    SmartPtr<CCityBuildingManager> queue(new CCityBuildingManager(nullptr));
    // Mixes the kinds so that the round trip has to keep the order between them as well as the
    // numbers.
    AppendEntries(*queue, {{0, 0}, {1, 0}, {0, 1}});
    CSaveArchive archive("queue record", QUEUE_TEST_VERSION, 1983, 1);
    queue->Save(&archive);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    SmartPtr<CCityBuildingManager> loaded(new CCityBuildingManager(nullptr));
    ASSERT_EQ(LoadQueueRecord(*loaded, std::vector<uint8_t>(bytes, bytes + length)), 1);
    EXPECT_EQ(QueueEntries(*loaded), QueueEntries(*queue));

    struct SCase
    {
        const char* name;
        std::vector<int32_t> words;
    };
    // A record is the improvement count, the entry count, then a kind and an index for each entry.
    // {0, 50, 0, 0} promises 50 entries but holds one, and {0, 2, 0, 0, 1} ends before the second
    // entry's index. Counts have to be checked against what is left in the record before they are
    // used.
    const SCase refused[] = {
        {"improvement count past the end", {1000000}},
        {"negative improvement count", {-1}},
        {"entry count past the end", {0, 50, 0, 0}},
        {"entry cut short", {0, 2, 0, 0, 1}},
        {"unknown entry kind", {0, 1, 5, 0}},
        {"negative entry index", {0, 1, 0, -3}},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.name);
        // A new queue for each record, so a refused load cannot affect the next case.
        SmartPtr<CCityBuildingManager> target(new CCityBuildingManager(nullptr));
        EXPECT_EQ(LoadQueueRecord(*target, QueueRecordBytes(c.words)), 0);
    }
}
