// The stat rows of the value lists over the install's layouts: where the
// label and the value go, the value's colour against the base or as the
// caller gives it, and the tooltip the row's back and icon share.
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Screens/InfoCards/InfoCardStatTitleLongEntryWnd.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Builds stat rows against one list box under the base fixture's root window, reads back what
// their controls show, and takes everything down in a fixed order. The list box does not own the
// rows: the plain row comes from Row(), which makes it on demand, and the long row is made by the
// one test that needs it. The colour checks share m_Row, so a test has to go through Row() before
// it asks for a colour.
class InfoCardStatTitleEntryWndTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        m_List = new CCustomListBox(&m_Root, 1);
        // The rows live in the unique_ptrs below, so the list must not treat them as its own to
        // delete.
        m_List->SetOwnsEntries(false);
    }

    void TearDown() override
    {
        // The rows go first, while the list they were constructed with still exists. The root's
        // children follow, then the deletions put off until now, and the base fixture's teardown
        // comes last.
        m_Row.reset();
        m_Long.reset();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ResourceRowTest::TearDown();
    }

    // Later calls return the same row, so the base and colour it holds carry over from one step to
    // the next until m_Row is reset.
    CInfoCardStatTitleEntryWnd& Row()
    {
        if (!m_Row) {
            m_Row = std::make_unique<CInfoCardStatTitleEntryWnd>(m_List);
        }
        return *m_Row;
    }

    // Dereferences m_Row unchecked, so Row() must have run first.
    uint32_t ValueColour() const
    {
        return m_Row->GetControl(CInfoCardStatTitleEntryWnd::CONTROL_VALUE)->GetTextColor();
    }

    CCustomListBox* m_List = nullptr;
    std::unique_ptr<CInfoCardStatTitleEntryWnd> m_Row;
    std::unique_ptr<CInfoCardStatTitleLongEntryWnd> m_Long;
};

constexpr uint32_t HIGHER = CInfoCardStatTitleEntryWnd::HIGHER_COLOUR;
constexpr uint32_t LOWER = CInfoCardStatTitleEntryWnd::LOWER_COLOUR;
constexpr uint32_t EQUAL = 0;   // stands for the layout's colour
} // namespace

TEST_F(InfoCardStatTitleEntryWndTest, RowTakesItsBackAndPutsLabelAndValueInTheirControls)
{
    CInfoCardStatTitleEntryWnd& row = Row();
    ASSERT_TRUE(row.IsLayoutLoaded());
    const MWin* back = row.GetControl(CInfoCardStatTitleEntryWnd::CONTROL_BACK);
    ASSERT_NE(back, nullptr);
    // Compared with the back control and not with fixed numbers, so the check holds whatever size
    // the layout gives the back.
    EXPECT_EQ(row.GetWidth(), back->GetWidth());
    EXPECT_EQ(row.GetHeight(), back->GetHeight());
    row.SetStat("Icon_Gold.png", "Gold", "12", -1);
    // The layout's names are swapped against their roles: the label sits in
    // "..._Value" (control 2), the value in "..._Title" (control 3).
    EXPECT_STREQ(row.GetStaticText(CInfoCardStatTitleEntryWnd::CONTROL_LABEL), "Gold");
    EXPECT_STREQ(row.GetStaticText(CInfoCardStatTitleEntryWnd::CONTROL_VALUE), "12");
    // Ties the label's constant to the control's name, so exchanging the two constants to suit the
    // names fails here.
    EXPECT_EQ(row.GetControl(CInfoCardStatTitleEntryWnd::CONTROL_LABEL)->GetName(),
              std::string("InfoCard_Stat_Entry_Value"));
}

TEST_F(InfoCardStatTitleEntryWndTest, ComparedValueIsColouredAgainstTheBase)
{
    // The steps of a case run in order on one row, and makeBase turns the step's value into the
    // base for those after it. With 7 and then 3 as bases, 5 counts as higher: it is measured
    // against 3, no longer against 7.
    struct SStep { int32_t value; bool makeBase; const char* text; uint32_t colour; };
    struct SCase { const char* name; std::vector<SStep> steps; };
    const SCase cases[] = {
        {"a base alone is equal", {{7, true, "7", EQUAL}}},
        {"above the base", {{7, true, "7", EQUAL}, {9, false, "9", HIGHER}}},
        {"below the base", {{7, true, "7", EQUAL}, {5, false, "5", LOWER}}},
        {"back at the base", {{7, true, "7", EQUAL}, {9, false, "9", HIGHER}, {7, false, "7", EQUAL}}},
        {"a new base resets the colour", {{7, true, "7", EQUAL}, {3, true, "3", EQUAL}, {5, false, "5", HIGHER}}},
        {"negative values keep their sign", {{-3, true, "-3", EQUAL}, {-4, false, "-4", LOWER}}},
        {"without a base, 0 is the base", {{2, false, "2", HIGHER}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh row has no base yet. Without the reset the base of one case would leak into the
        // next, and the last case could not show that 0 is the starting base.
        m_Row.reset();
        CInfoCardStatTitleEntryWnd& row = Row();
        const uint32_t equal = row.GetEqualColour();
        // If the layout's own colour matched one of the other two, the expectations below could
        // not tell the outcomes apart.
        ASSERT_NE(equal, HIGHER);
        ASSERT_NE(equal, LOWER);
        for (const SStep& step : c.steps) {
            row.SetStatValue("", "Attack", step.value, step.makeBase);
            EXPECT_STREQ(row.GetStaticText(CInfoCardStatTitleEntryWnd::CONTROL_VALUE), step.text);
            // EQUAL is only a marker in the table; the colour compared is the one this row reports
            // as its layout's.
            EXPECT_EQ(ValueColour(), step.colour == EQUAL ? equal : step.colour) << step.text;
        }
    }
}

TEST_F(InfoCardStatTitleEntryWndTest, DefaultColourRestoresTheLayoutsAfterAnother)
{
    CInfoCardStatTitleEntryWnd& row = Row();
    const uint32_t equal = row.GetEqualColour();
    // A foreign colour has to be set first, or the default would have nothing to undo and the last
    // check would prove little.
    row.SetStat("", "Unrest", "4", 0xFF112233);
    EXPECT_EQ(ValueColour(), 0xFF112233u);
    row.SetStat("", "Unrest", "5", CInfoCardStatTitleEntryWnd::DEFAULT_COLOUR);
    EXPECT_EQ(ValueColour(), equal);
}

TEST_F(InfoCardStatTitleEntryWndTest, BackAndIconShareOneTooltipUntilItIsRemoved)
{
    CInfoCardStatTitleEntryWnd& row = Row();
    SmartPtr<CToolTipData> tip(CToolTipData::CToolTipDataWithText("Where it comes from", 0));
    row.SetToolTipData(tip.Get());
    for (uint32_t control : {CInfoCardStatTitleEntryWnd::CONTROL_BACK, CInfoCardStatTitleEntryWnd::CONTROL_ICON}) {
        SmartPtr<CToolTipData> shown;
        // Attach takes over the reference the getter hands out, so it is given back when shown
        // leaves scope at the end of each pass.
        shown.Attach(row.GetControl(control)->GetToolTipData());
        EXPECT_EQ(shown.Get(), tip.Get()) << control;
    }
    // One call with null has to clear both controls, as one call had set both.
    row.SetToolTipData(nullptr);
    for (uint32_t control : {CInfoCardStatTitleEntryWnd::CONTROL_BACK, CInfoCardStatTitleEntryWnd::CONTROL_ICON}) {
        SmartPtr<CToolTipData> shown;
        shown.Attach(row.GetControl(control)->GetToolTipData());
        EXPECT_EQ(shown.Get(), nullptr) << control;
    }
}

TEST_F(InfoCardStatTitleEntryWndTest, LongRowShowsItsTextsAndCarriesTheTooltipOnItsBack)
{
    m_Long = std::make_unique<CInfoCardStatTitleLongEntryWnd>(m_List);
    CInfoCardStatTitleLongEntryWnd& row = *m_Long;
    ASSERT_TRUE(row.IsLayoutLoaded());
    const MWin* back = row.GetControl(CInfoCardStatTitleLongEntryWnd::CONTROL_BACK);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(row.GetWidth(), back->GetWidth());
    row.SetStat("", "Population", "7");
    EXPECT_STREQ(row.GetStaticText(CInfoCardStatTitleLongEntryWnd::CONTROL_LABEL), "Population");
    EXPECT_STREQ(row.GetStaticText(CInfoCardStatTitleLongEntryWnd::CONTROL_VALUE), "7");
    row.SetToolTipText("Population: +7");
    // Read through the back control, so this also shows that the text set on the row reaches that
    // control.
    EXPECT_STREQ(back->GetToolTipText(), "Population: +7");
    row.SetToolTipText("");
    // An empty text removes the tooltip: the getter then answers null and not "", which is why
    // this is no string comparison.
    EXPECT_EQ(back->GetToolTipText(), nullptr);
}
