#include "game/AI/AIKeyedDefs.h"

#include "game/AI/AIPriority.h"
#include "game/Defs/OwnedDefChild.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// A priority named and valued, pending in keyed; the caller keeps one
// reference to look at it afterwards.
CAIPriority* AddPendingTestPriority(CAIKeyedDefs<CAIPriority>& keyed, const char* name, const char* value)
{
    CAIPriority* priority = NewOwnedDefChild<CAIPriority>();
    priority->SetField("InternalName", name);
    priority->SetField("PriorityValue", value);
    keyed.AddPending(priority);
    return priority;
}

void FileByName(CAIKeyedDefs<CAIPriority>& keyed)
{
    keyed.FilePending([](const CAIPriority& priority) { return std::string(priority.GetInternalName()); });
}

// The keys in order, each with its child's value.
std::vector<std::pair<std::string, float>> Entries(const CAIKeyedDefs<CAIPriority>& keyed)
{
    std::vector<std::pair<std::string, float>> entries;
    for (const auto& entry : keyed.GetEntries()) {
        entries.emplace_back(entry.first, entry.second->GetPriorityValue());
    }
    return entries;
}
} // namespace

// Keys compare without regard to case; of one key the child filed last
// stays, under the key as it was first filed, and the children it replaced
// are let go. A second filing lays its children over the held ones.
TEST(AIKeyedDefs, LaterChildrenOfAKeyReplaceEarlierOnes)
{
    CAIKeyedDefs<CAIPriority> keyed;
    std::vector<CAIPriority*> mine;
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"b", "1"}, {"Alpha", "2"}, {"ALPHA", "3"}, {"c", "4"}, {"alpha", "5"}}) {
        mine.push_back(AddPendingTestPriority(keyed, name, value));
    }
    FileByName(keyed);
    using Entries_t = std::vector<std::pair<std::string, float>>;
    EXPECT_EQ(Entries(keyed), (Entries_t{{"Alpha", 5.0f}, {"b", 1.0f}, {"c", 4.0f}}));
    EXPECT_EQ(keyed.Find("aLpHa"), mine[4]);
    EXPECT_EQ(keyed.Find("d"), nullptr);
    EXPECT_EQ(keyed.Find(nullptr), nullptr);
    EXPECT_EQ(mine[1]->GetRefCount(), 1) << "a replaced child is held by nobody but the test";
    EXPECT_EQ(mine[4]->GetRefCount(), 2);

    mine.push_back(AddPendingTestPriority(keyed, "B", "6"));
    mine.push_back(AddPendingTestPriority(keyed, "", "7"));   // no key: dropped
    mine.push_back(AddPendingTestPriority(keyed, "a", "8"));
    FileByName(keyed);
    EXPECT_EQ(Entries(keyed), (Entries_t{{"a", 8.0f}, {"Alpha", 5.0f}, {"b", 6.0f}, {"c", 4.0f}}));
    EXPECT_EQ(keyed.GetPendingCount(), 0u);
    EXPECT_EQ(mine[0]->GetRefCount(), 1);
    EXPECT_EQ(mine[6]->GetRefCount(), 1);

    // The record keeps the order; a stream that repeats a key keeps the
    // last child under the first key.
    auto reader = MakeReadableStream([&](CSaveArchive& archive) { keyed.Save(&archive); });
    CAIKeyedDefs<CAIPriority> loaded;
    ASSERT_TRUE(loaded.Load(reader.get()));
    EXPECT_EQ(Entries(loaded), Entries(keyed));
    auto repeated = MakeReadableStream([&](CSaveArchive& archive) {
        archive.WriteInt32(3);
        for (const char* key : {"K", "j", "k"}) {
            archive.WriteString(key);
            keyed.Find("c")->Save(&archive);
        }
    });
    CAIKeyedDefs<CAIPriority> unordered;
    ASSERT_TRUE(unordered.Load(repeated.get()));
    EXPECT_EQ(Entries(unordered), (Entries_t{{"j", 4.0f}, {"K", 4.0f}}));

    for (CAIPriority* priority : mine) {
        priority->Release();
    }
}
