/*
 * Builds the rows of the research details list one at a time and reads back what their controls
 * hold: text, size, colour and the tooltip card. Before a test runs, the fixture starts the live
 * game and hangs an empty list box under its root window. The tests then construct rows directly
 * with that list as parent instead of filling the whole page, so a row's state comes from its
 * constructor arguments, its layout and the list's width. Expected sizes are mostly read from the
 * layout's own controls, not written as numbers.
 */
#include "game/Screens/Research/BreakthroughUnlockedHeaderEntry.h"
#include "game/Screens/Research/ResearchTextEntryWnd.h"
#include "game/Screens/Research/ResearchWndCategoryEntry.h"
#include "game/Screens/Research/ResearchWndDataEntry.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/TechData.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The details rows of the research tab, from the install's layouts, over
// the live game on City_Test.
class ResearchDetailsRowsTest : public CMainGameWndTest
{
protected:
    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the list would be built over a game that failed to start.
        ASSERT_FALSE(HasFatalFailure());
        m_List = new CCustomListBox(&m_Root, 900);
        m_List->SetSize(328, 324);
    }

    static std::string Text(const classEditFieldWin& row, uint32_t control)
    {
        // A null text becomes an empty string here, because building a std::string from a null
        // pointer is undefined.
        const char* text = row.GetStaticText(control);
        return text != nullptr ? text : "";
    }

    CCustomListBox* m_List = nullptr;   // a child of m_Root
};

// The item row's back shows the card of its object's kind; a technology
// (a required one) and a row without object show none.
TEST_F(ResearchDetailsRowsTest, ItemRowCardFollowsTheObjectsKind)
{
    SmartPtr<CImprovementType> outpost;
    outpost.Attach(FindImprovementTypeByName("Outpost"));
    SmartPtr<CGameItemType> sword;
    sword.Attach(FindGameItemType("Item_IronShortsword", 0));
    SmartPtr<CSpellDef> firebolt;
    firebolt.Attach(GetSpellRepository()->FindSpell("Spell_Firebolt"));
    SmartPtr<CUnitType> human;
    human.Attach(FindUnitTypeByName("Human_Male"));
    SmartPtr<CTechData> mining;
    mining.Attach(LocalPlayer()->GetTechManager()->FindTechByName("Mining"));
    // A lookup that failed would pass null below and its row would look like the "no object" case,
    // so a missing definition stops the test here.
    ASSERT_TRUE(outpost && sword && firebolt && human && mining);

    enum ECard { NONE, IMPROVEMENT, ITEM, SPELL, UNIT_TYPE };
    struct SCase { const char* name; CDataDefObject* object; ECard card; };
    const SCase cases[] = {
        {"improvement type", outpost.Get(), IMPROVEMENT}, {"item type", sword.Get(), ITEM},
        {"spell", firebolt.Get(), SPELL},                 {"unit type", human.Get(), UNIT_TYPE},
        {"technology", mining.Get(), NONE},               {"no object", nullptr, NONE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A window's destructor leaves its controls (and the card the back
        // holds): they go first.
        auto deleteRow = [](CResearchWndDataEntry* entry) {
            entry->DeleteAllChildren();
            delete entry;
        };
        // The deleter also runs when an ASSERT leaves the test in the middle of a pass, so the
        // controls go before the row on that path too.
        std::unique_ptr<CResearchWndDataEntry, decltype(deleteRow)> row(
            new CResearchWndDataEntry(m_List, c.object, "Tech_Icon.png", c.name), deleteRow);
        EXPECT_EQ(Text(*row, CResearchWndDataEntry::CONTROL_TITLE), c.name);
        const MWin* back = row->GetControl(CResearchWndDataEntry::CONTROL_BACK);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(row->GetWidth(), back->GetWidth());
        EXPECT_EQ(row->GetHeight(), back->GetHeight());
        // Declared after the row, so the tooltip reference is given back before the row and its
        // controls are deleted at the end of the pass.
        SmartPtr<CToolTipData> held;
        held.Attach(back->GetToolTipData());   // the window's getter adds a reference
        CToolTipData* tip = held.Get();
        switch (c.card) {
        case NONE:
            EXPECT_EQ(tip, nullptr);
            break;
        case IMPROVEMENT:
            EXPECT_NE(dynamic_cast<CImprovementTypeInfoCard*>(tip), nullptr);
            break;
        case ITEM:
            EXPECT_NE(dynamic_cast<CItemTypeInfoCard*>(tip), nullptr);
            break;
        case SPELL:
            EXPECT_NE(dynamic_cast<CSpellDefInfoCard*>(tip), nullptr);
            break;
        case UNIT_TYPE: {
            auto* card = dynamic_cast<CUnitTypeInfoCard*>(tip);
            ASSERT_NE(card, nullptr);
            // The row is given no player, so the unit card has to pick up the local player's index
            // by itself.
            EXPECT_EQ(card->GetPlayerIndex(), m_World->LocalPlayerIndex);
            break;
        }
        }
        if (c.object != nullptr) {
            // The row holds the object and hands a reference out.
            const int32_t held = c.object->GetRefCount();
            // The count is read first, with the row's own reference already in it: if it was 3, it
            // must be 4 after this call. The Release below returns the extra one, so the shared
            // definition does not gain a reference with each pass.
            CDataDefObject* object = row->GetObject();
            EXPECT_EQ(object, c.object);
            EXPECT_EQ(c.object->GetRefCount(), held + 1);
            object->Release();
        } else {
            EXPECT_EQ(row->GetObject(), nullptr);
        }
    }
}

// The colour is set after construction and must arrive at the title control itself. Neither an
// object nor an icon is needed for that.
TEST_F(ResearchDetailsRowsTest, ItemRowTitleTakesTheCategoryColour)
{
    CResearchWndDataEntry row(m_List, nullptr, nullptr, "Masonry");
    row.SetTitleColor(0xFF3366CCu);
    const MWin* title = row.GetControl(CResearchWndDataEntry::CONTROL_TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetTextColor(), 0xFF3366CCu);
}

// Headers take their text and the size of their named back; the group
// title is white whatever its layout says.
TEST_F(ResearchDetailsRowsTest, HeadersTakeTheirTextAndTheirBacksSize)
{
    CResearchWndCategoryEntry section(m_List, "Unlocks", 3, 4);
    const MWin* sectionBack = section.FindDescendantByName(CResearchWndCategoryEntry::BACK_NAME);
    ASSERT_NE(sectionBack, nullptr);
    EXPECT_EQ(Text(section, CResearchWndCategoryEntry::CONTROL_TITLE), "Unlocks");
    EXPECT_EQ(section.GetWidth(), sectionBack->GetWidth());
    EXPECT_EQ(section.GetHeight(), sectionBack->GetHeight());

    CBreakthroughUnlockedHeaderEntry group(m_List, "Weapons");
    const MWin* groupBack = group.FindDescendantByName(CBreakthroughUnlockedHeaderEntry::BACK_NAME);
    ASSERT_NE(groupBack, nullptr);
    EXPECT_EQ(Text(group, CBreakthroughUnlockedHeaderEntry::CONTROL_TITLE), "Weapons");
    // Only the height is compared with the back here; a group header's width follows its list,
    // which GroupHeadersSpanTheirList covers.
    EXPECT_EQ(group.GetHeight(), groupBack->GetHeight());
    const MWin* title = group.GetControl(CBreakthroughUnlockedHeaderEntry::CONTROL_TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetTextColor(), 0xFFFFFFFFu);
}

// A group header spans its list, less the one pixel its line's end keeps,
// narrower or wider than the layout draws it; its title keeps the layout's
// margins. A list too narrow for that keeps the layout's width.
TEST_F(ResearchDetailsRowsTest, GroupHeadersSpanTheirList)
{
    // Without a list there is nothing to span, so this header keeps the layout's width and serves
    // as the measure for the cases below.
    CBreakthroughUnlockedHeaderEntry layoutSized(nullptr, "Other");
    const MWin* layoutTitle = layoutSized.GetControl(CBreakthroughUnlockedHeaderEntry::CONTROL_TITLE);
    ASSERT_NE(layoutTitle, nullptr);
    const int32_t layoutWidth = layoutSized.GetWidth();
    const int32_t margins = layoutWidth - layoutTitle->GetWidth();
    // Lists of 258 and 254 make a header shrink only if the layout is wider than that.
    ASSERT_GT(layoutWidth, 258);

    struct SCase
    {
        uint16_t listWidth;
        int32_t headerWidth;
    };
    // The header is the list's width less one, so 258 gives 257. A list of 1 would leave 0, and
    // the layout's width stands instead.
    const SCase cases[] = {{258, 257}, {254, 253}, {400, 399}, {1, layoutWidth}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.listWidth);
        // The width is set before the header is built, as each header here is measured straight
        // after its constructor.
        m_List->SetSize(c.listWidth, 324);
        CBreakthroughUnlockedHeaderEntry header(m_List, "Weapons");
        const MWin* back = header.FindDescendantByName(CBreakthroughUnlockedHeaderEntry::BACK_NAME);
        const MWin* title = header.GetControl(CBreakthroughUnlockedHeaderEntry::CONTROL_TITLE);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(header.GetWidth(), c.headerWidth);
        EXPECT_EQ(back->GetWidth(), c.headerWidth);
        // With a layout 300 wide and a title of 280, the margins are 20, so a header of 257 must
        // have a title of 237.
        EXPECT_EQ(title->GetWidth(), c.headerWidth - margins);
    }
}

TEST_F(ResearchDetailsRowsTest, ClosingRowIsAnEmptyLine)
{
    CResearchTextEntryWnd row(m_List);
    const MWin* back = row.GetControl(CResearchTextEntryWnd::CONTROL_BACK);
    const MWin* text = row.GetControl(CResearchTextEntryWnd::CONTROL_TEXT);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(row.GetHeight(), back->GetHeight());
    // Null and an empty string both count as no text; null is tested first, so the first character
    // is read only when there is one.
    EXPECT_TRUE(text->GetText() == nullptr || text->GetText()[0] == '\0');
}
} // namespace
