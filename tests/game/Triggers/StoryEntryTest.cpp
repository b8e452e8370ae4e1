/*
 * Checks that story entries can be found by name, followed from page to page, saved and loaded,
 * and created from their tag. The fixture builds three linked pages, and the tests hand that list
 * to the free lookup functions. A found entry comes back with a reference, which the tests take
 * over with Attach.
 */
#include "game/Triggers/StoryEntry.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "tests/engine/Core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Joins six fields in a fixed order, so one string comparison covers them all and a swapped pair
// shows up.
std::string DescribeStory(const CStoryEntry& entry)
{
    return std::string(entry.GetInternalName()) + "|" + entry.GetTitle() + "|" + entry.GetParagraph() + "|" +
           entry.GetMovie() + "|" + entry.GetImage() + "|" + entry.GetNextStory();
}

// Three pages of one story, owned by the fixture as a campaign owns them.
class StoryEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterDataDefTypes();
        // The second page names its successor "story_crown" while the entry is "Story_Crown", so
        // the walk reaches the third page only if letter case is ignored.
        const char* const pages[][3] = {
            {"Story_Exile", "The Exile", "Story_Return"},
            {"Story_Return", "The Return", "story_crown"},
            {"Story_Crown", "The Crown", ""},
        };
        for (const auto& page : pages) {
            CStoryEntry* entry = new CStoryEntry();
            entry->AddRef();
            EXPECT_EQ(entry->SetField("InternalName", page[0]), 1);
            EXPECT_EQ(entry->SetField("TITLE", page[1]), 1);
            EXPECT_EQ(entry->SetField("NextStory", page[2]), 1);
            m_Entries.push_back(entry);
        }
    }

    void TearDown() override
    {
        for (CStoryEntry* entry : m_Entries) {
            // Must come before Release, which gives up the fixture's reference; the pointer is not
            // used after that.
            entry->SetKeepAlive(0);
            entry->Release();
        }
    }

    std::vector<CStoryEntry*> m_Entries;
};
} // namespace

TEST_F(StoryEntryTest, EntriesAreFoundByNameAndFollowEachOther)
{
    SmartPtr<CStoryEntry> page;
    page.Attach(FindStoryEntry(m_Entries, "STORY_EXILE"));
    ASSERT_NE(page.Get(), nullptr);
    std::vector<std::string> titles;
    while (page.Get() != nullptr) {
        titles.push_back(page->GetTitle());
        SmartPtr<CStoryEntry> next;
        // The lookup reads the current page, so page is replaced only after the call. The loop
        // ends when no successor is found; links that form a circle would keep it running.
        next.Attach(FindNextStoryEntry(m_Entries, *page.Get()));
        page = next;
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"The Exile", "The Return", "The Crown"}));

    EXPECT_EQ(FindStoryEntry(m_Entries, "Story_Missing"), nullptr);
    EXPECT_EQ(FindStoryEntry(m_Entries, nullptr), nullptr);
    EXPECT_EQ(FindStoryEntry({}, "Story_Exile"), nullptr);
    // A next page the campaign does not hold ends the story.
    EXPECT_EQ(m_Entries[0]->SetField("NextStory", "Story_Elsewhere"), 1);
    EXPECT_EQ(FindNextStoryEntry(m_Entries, *m_Entries[0]), nullptr);
}

TEST_F(StoryEntryTest, FieldsRoundTripAndShortRecordsFail)
{
    CStoryEntry& entry = *m_Entries[0];
    EXPECT_EQ(entry.SetField("paragraph", "Driven out."), 1);
    EXPECT_EQ(entry.SetField("Movie", "Exile.mkv"), 1);
    EXPECT_EQ(entry.SetField("Image", "Exile.png"), 1);
    // An unknown field and a null name are both refused with 0.
    EXPECT_EQ(entry.SetField("Chapter", "1"), 0);
    EXPECT_EQ(entry.SetField(nullptr, "1"), 0);

    const std::vector<uint8_t> bytes = SaveToBytes(entry, TEST_ARCHIVE_VERSION);
    CStoryEntry loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    EXPECT_EQ(DescribeStory(loaded), "Story_Exile|The Exile|Driven out.|Exile.mkv|Exile.png|Story_Return");

    CStoryEntry cut;
    EXPECT_EQ(LoadFromBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 3)), 0);
}

TEST_F(StoryEntryTest, TheTagMakesStoryEntries)
{
    CDataDefObject* made = CreateUnlistedDataDef(CStoryEntry::TAG, "Story_Made");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CStoryEntry*>(made), nullptr);
    EXPECT_EQ(made->GetTypeID(), CStoryEntry::TYPE_ID);
    EXPECT_FALSE(IsGenericDataDefTag(CStoryEntry::TAG));
    // The created entry belongs to the caller, who has to release it.
    made->Release();
}
