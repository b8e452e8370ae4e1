// The lore book's section placement over plain rows of known sizes: a
// section that fits, one that runs on to the overflow list, the moving page
// and the split; the detail and header rows over the install's layouts; the
// number formats.
#include "game/Screens/LoreBook/LoreBookSections.h"

#include "engine/Core/CoreRefCount.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "game/Screens/SpellBook/SpellBookLongDetailEntry.h"
#include "tests/game/hud/HUDWindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A row that counts the rows alive, so a test sees deleted ones go.
class CSizedRow : public CCustomListBoxEntry
{
public:
    CSizedRow(int32_t width, int32_t height, std::string name) : CCustomListBoxEntry(nullptr), label(std::move(name))
    {
        SetSize(uint16_t(width), uint16_t(height));
        ++s_Alive;
    }
    ~CSizedRow() override { --s_Alive; }

    std::string label;
    static int32_t s_Alive;
};
int32_t CSizedRow::s_Alive = 0;

class CLinkTarget : public CCoreRefCount
{
};

class LoreBookSectionsTest : public HUDWindowTest
{
protected:
    void SetUp() override
    {
        HUDWindowTest::SetUp();
        CSizedRow::s_Alive = 0;
        for (auto* list : {&m_List, &m_Overflow, &m_Third}) {
            *list = new CCustomListBox(&m_Top, 1);
            (*list)->SetSize(100, 100);
            (*list)->SetOwnsEntries(true);
        }
    }

    void TearDown() override
    {
        for (CCustomListBox* list : {m_List, m_Overflow, m_Third}) {
            list->RemoveAllEntries();
        }
        m_Top.DeleteAllChildren();
        RunDeferredDeletion(1);
        EXPECT_EQ(CSizedRow::s_Alive, 0) << "every row is deleted with its list or by the routine";
        HUDWindowTest::TearDown();
    }

    // Rows of the heights, as wide as the list unless given.
    static std::vector<CCustomListBoxEntry*> Rows(const std::vector<int32_t>& heights, const char* prefix,
                                                  int32_t width = 100)
    {
        std::vector<CCustomListBoxEntry*> rows;
        for (size_t index = 0; index < heights.size(); ++index) {
            rows.push_back(new CSizedRow(width, heights[index], prefix + std::to_string(index)));
        }
        return rows;
    }

    static std::string Labels(const CCustomListBox* list)
    {
        std::string text;
        for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
            text += (index > 0 ? " " : "") + static_cast<CSizedRow*>(list->GetEntry(index))->label;
        }
        return text;
    }

    CCustomListBox* m_List = nullptr;
    CCustomListBox* m_Overflow = nullptr;
    CCustomListBox* m_Third = nullptr;
};
} // namespace

// Rows fill lines of the list's width; a row wider than the list counts
// its height twice.
TEST_F(LoreBookSectionsTest, RowsHeightFollowsTheLines)
{
    struct SCase { const char* name; std::vector<std::pair<int32_t, int32_t>> rows; int32_t height; };
    const SCase cases[] = {
        {"none", {}, 0},
        {"one", {{100, 30}}, 30},
        {"two side by side, the taller counts", {{50, 20}, {50, 30}}, 30},
        {"third wraps", {{50, 20}, {50, 30}, {60, 10}}, 40},
        {"wider than the list counts twice", {{150, 25}}, 50},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<CSizedRow>> owned;
        std::vector<CCustomListBoxEntry*> rows;
        for (const auto& size : c.rows) {
            owned.push_back(std::make_unique<CSizedRow>(size.first, size.second, "r"));
            rows.push_back(owned.back().get());
        }
        rows.push_back(nullptr);
        EXPECT_EQ(CalcSectionRowsHeight(rows, 100), c.height);
    }
}

// A section that fits stays in the list; the next that does not goes whole
// to the overflow list; once there, a small one follows even though it would
// fit the list.
TEST_F(LoreBookSectionsTest, PlaceSectionRowsKeepsSectionsWholeAndInOrder)
{
    PlaceSectionRows(Rows({40, 40}, "a"), m_List, m_Overflow);
    EXPECT_EQ(Labels(m_List), "a0 a1");
    PlaceSectionRows(Rows({30}, "b"), m_List, m_Overflow);
    EXPECT_EQ(Labels(m_List), "a0 a1") << "30 more do not fit in the 20 left";
    EXPECT_EQ(Labels(m_Overflow), "b0");
    PlaceSectionRows(Rows({10}, "c"), m_List, m_Overflow);
    EXPECT_EQ(Labels(m_List), "a0 a1");
    EXPECT_EQ(Labels(m_Overflow), "b0 c0") << "once overflowed, always overflow";
    PlaceSectionRows({}, m_List, m_Overflow);
    EXPECT_EQ(m_Overflow->GetEntryCount(), 2u);
}

// Exactly the room left fits; rows that fit nowhere are deleted.
TEST_F(LoreBookSectionsTest, PlaceSectionRowsExactFitAndNowhere)
{
    PlaceSectionRows(Rows({60, 40}, "a"), m_List, nullptr);
    EXPECT_EQ(Labels(m_List), "a0 a1");
    PlaceSectionRows(Rows({1}, "b"), m_List, nullptr);
    EXPECT_EQ(Labels(m_List), "a0 a1");
    PlaceSectionRows(Rows({5}, "c"), nullptr, nullptr);
    EXPECT_EQ(CSizedRow::s_Alive, 2) << "the rows with no place went";
}

// The moving page takes the page so far to the overflow list, in order, and
// the section after it; the list is left empty.
TEST_F(LoreBookSectionsTest, MovingPageTakesTheEarlierSectionsAlong)
{
    PlaceSectionRows(Rows({30, 30}, "a"), m_List, m_Overflow);
    PlaceSectionRowsMovingPage(Rows({20}, "b"), m_List, m_Overflow);
    EXPECT_EQ(Labels(m_List), "a0 a1 b0") << "a section that fits stays";
    PlaceSectionRowsMovingPage(Rows({50}, "c"), m_List, m_Overflow);
    EXPECT_EQ(Labels(m_List), "");
    EXPECT_EQ(Labels(m_Overflow), "a0 a1 b0 c0");
    for (uint32_t index = 0; index < m_Overflow->GetEntryCount(); ++index) {
        EXPECT_EQ(m_Overflow->GetEntry(index)->GetOwnerList(), m_Overflow);
    }
    // The plain routine moves only the new section.
    m_Overflow->RemoveAllEntries();
    RunDeferredDeletion(1);
    PlaceSectionRows(Rows({80}, "d"), m_List, m_Overflow);
    PlaceSectionRows(Rows({50}, "e"), m_List, m_Overflow);
    EXPECT_EQ(Labels(m_List), "d0");
    EXPECT_EQ(Labels(m_Overflow), "e0");
}

// The split keeps the whole lines that fit and runs the rest on: to the
// overflow list, or with a third list as a moving page.
TEST_F(LoreBookSectionsTest, SplitKeepsTheLinesThatFit)
{
    PlaceSectionRows(Rows({50}, "a"), m_List, nullptr);
    SplitSectionRows(Rows({20, 20, 20}, "b"), m_List, m_Overflow, nullptr);
    EXPECT_EQ(Labels(m_List), "a0 b0 b1");
    EXPECT_EQ(Labels(m_Overflow), "b2");

    m_List->RemoveAllEntries();
    m_Overflow->RemoveAllEntries();
    RunDeferredDeletion(1);
    // Half-width rows: a line of two counts whole or not at all.
    SplitSectionRows(Rows({40, 40, 40, 40, 40, 40}, "c", 50), m_List, m_Overflow, nullptr);
    EXPECT_EQ(Labels(m_List), "c0 c1 c2 c3");
    EXPECT_EQ(Labels(m_Overflow), "c4 c5");

    m_List->RemoveAllEntries();
    m_Overflow->RemoveAllEntries();
    RunDeferredDeletion(1);
    PlaceSectionRows(Rows({90}, "d"), m_Overflow, nullptr);
    SplitSectionRows(Rows({60, 60}, "e"), m_List, m_Overflow, m_Third);
    EXPECT_EQ(Labels(m_List), "e0");
    EXPECT_EQ(Labels(m_Overflow), "");
    EXPECT_EQ(Labels(m_Third), "d0 e1") << "the overflow list's page moved on with the rest";

    SplitSectionRows(Rows({200}, "f"), nullptr, m_Overflow, nullptr);
    SplitSectionRows(Rows({200}, "g"), m_List, nullptr, nullptr);
    EXPECT_EQ(Labels(m_List), "e0");
}

// Headers: 11 characters take the long layout even when asked short. Detail
// rows: 19 characters normal, 20 long; the amount with one decimal; a link
// of kind 6 when an object is given.
TEST_F(LoreBookSectionsTest, HeaderAndDetailRowsChooseTheirLayouts)
{
    EXPECT_STREQ(CSpellBookCategoryEntry::ChooseLayoutFile("TenLetters", false), CSpellBookCategoryEntry::LAYOUT_FILE);
    EXPECT_STREQ(CSpellBookCategoryEntry::ChooseLayoutFile("ElevenChars", false),
                 CSpellBookCategoryEntry::LONG_LAYOUT_FILE);
    std::unique_ptr<CSpellBookCategoryEntry> header(MakeLoreBookHeaderRow(m_List, "ElevenChars", false));
    ASSERT_NE(header, nullptr);
    EXPECT_STREQ(header->GetStaticText(CSpellBookCategoryEntry::CONTROL_TITLE), "ElevenChars");

    SmartPtr<CLinkTarget> target(new CLinkTarget());
    struct SCase { const char* title; float amount; CCoreRefCount* object; bool longRow; const char* value; };
    const SCase cases[] = {
        {"Nineteen characters", 2.0f, nullptr, false, "2"},
        {"Also nineteen chars", 2.5f, nullptr, false, "2.5"},
        {"Exactly twenty chars", 2.004f, target.Get(), true, "2"},
        {"Gold", -1.5f, target.Get(), false, "-1.5"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<CSpellBookEffectEntryTemplate> row(MakeLoreBookDetailRow(c.title, "Res_Gold.png", c.amount,
                                                                                 c.object));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(dynamic_cast<CSpellBookLongDetailEntry*>(row.get()) != nullptr, c.longRow);
        EXPECT_EQ(row->GetOwnerList(), nullptr);
        EXPECT_STREQ(row->GetStaticText(CSpellBookEffectEntryTemplate::CONTROL_VALUE), c.value);
        EXPECT_EQ(row->GetLinkKind(), c.object != nullptr ? CSpellBookEffectEntryTemplate::LINK_KIND_OBJECT : 0);
        EXPECT_EQ(row->IsLinkEnabled(), c.object != nullptr);
    }
}

TEST_F(LoreBookSectionsTest, PercentShowsThePlusOnlyAboveZero)
{
    struct SCase { float value; const char* text; };
    const SCase cases[] = {{0.25f, "+25%"}, {0.0f, "0%"}, {-0.5f, "-50%"}, {1.5f, "+150%"}, {0.004f, "+0%"}};
    for (const SCase& c : cases) {
        std::string text;
        FormatPercent(text, c.value);
        EXPECT_EQ(text, c.text) << c.value;
    }
}
