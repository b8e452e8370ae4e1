/*
 * Checks a tagged object's list of names: adding, matching, and the round trip through a save
 * archive. WrittenStream lets a test write into an archive and hands back a reader over the same
 * bytes, so stored tags can come from WriteTags or be laid down by hand as a count followed by
 * texts. Reading either appends all stored tags or changes nothing.
 */
#include "engine/Tagged.h"

#include "engine/Core/SaveArchive.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The bytes the writer puts in, opened for reading.
template <class Writer>
std::unique_ptr<CSaveArchive> WrittenStream(Writer write)
{
    CSaveArchive writer("tags", 1, -1, 1);
    write(writer);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns one.
    EXPECT_EQ(writer.GetBuffer(&bytes, &length), 1);
    auto reader = std::make_unique<CSaveArchive>("tags", 1, -1, 0);
    EXPECT_EQ(reader->OpenFromMemory(bytes, length, 0, 1), 1);
    return reader;
}
} // namespace

TEST(Tagged, TagsMatchWithoutLetterCaseAndAreAddedOnce)
{
    CTagged tagged;
    tagged.AddTag("Rock");
    // Dropped as a duplicate of "Rock"; the spelling added first is the one kept.
    tagged.AddTag("ROCK");
    tagged.AddTag("Tree");
    tagged.AddTag(nullptr);
    EXPECT_EQ(tagged.GetTags(), (std::vector<std::string>{"Rock", "Tree"}));
    EXPECT_TRUE(tagged.HasTag("rock"));
    EXPECT_FALSE(tagged.HasTag("Roc"));
    EXPECT_FALSE(tagged.HasTag(nullptr));
    // An empty list demands nothing, so it is met.
    EXPECT_TRUE(tagged.HasAllTags({}));
    EXPECT_TRUE(tagged.HasAllTags({"tree", "rOCK"}));
    EXPECT_FALSE(tagged.HasAllTags({"Tree", "Plant"}));
    EXPECT_FALSE(CTagged().HasAllTags({"Plant"}));
}

TEST(Tagged, ReadingAppendsTheStoredTagsAfterThoseHeld)
{
    CTagged written;
    written.AddTag("Plant");
    written.AddTag("Landscape");
    auto stream = WrittenStream([&](CSaveArchive& archive) { EXPECT_EQ(written.WriteTags(&archive), 1); });

    CTagged read;
    read.AddTag("Structure");
    ASSERT_EQ(read.ReadTags(stream.get()), 1);
    EXPECT_EQ(read.GetTags(), (std::vector<std::string>{"Structure", "Plant", "Landscape"}));
    EXPECT_EQ(read.ReadTags(nullptr), 0);
    EXPECT_EQ(read.WriteTags(nullptr), 0);
}

TEST(Tagged, AShortOrHostileStreamLeavesTheTagsAsTheyWere)
{
    struct SCase { const char* name; int32_t count; std::vector<std::string> texts; };
    const SCase cases[] = {
        {"count beyond the bytes", 0x7FFFFFFF, {"Rock"}},
        {"negative count", -1, {}},
        {"text cut short", 2, {"Rock"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so the error counted below belongs to that row.
        CTestLog log;
        auto stream = WrittenStream([&](CSaveArchive& archive) {
            archive.WriteInt32(c.count);
            for (const std::string& text : c.texts) {
                archive.WriteString(text);
            }
        });
        CTagged tagged;
        tagged.AddTag("Tree");
        EXPECT_EQ(tagged.ReadTags(stream.get()), 0);
        EXPECT_TRUE(stream->HasError());
        // In the last row "Rock" can be read before the second text is found missing, yet it must
        // not be added: the tags change only when the whole list has been read.
        EXPECT_EQ(tagged.GetTags(), std::vector<std::string>{"Tree"});
        EXPECT_GE(log.Count("ERROR: "), 1u);
    }
}
