// The sovereign creator's talents page: weaknesses raise the points and
// cannot be dropped once their points are spent, a talent replacing
// another of its bonus costs the difference and is disabled when the points
// cannot pay it, a free talent is always affordable, a disabled row ignores
// its click.
#include "game/Screens/FrontEnd/CreateSovereignTalentsSubWnd.h"

#include "tests/game/Screens/FrontEnd/CreateSovereignPageFixture.h"

#include <gtest/gtest.h>

namespace
{
class CreateSovereignTalentsSubWndTest : public CCreateSovereignPageTest
{
protected:
    void SetUp() override
    {
        CCreateSovereignPageTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Page = Prepare(g_pCreateSovereignTalentsSubWnd);
        ASSERT_NE(m_Page, nullptr);
        ASSERT_NE(m_Page->GetTalentsList(), nullptr);
        ASSERT_NE(m_Page->GetWeaknessesList(), nullptr);
    }

    void Refill(int32_t points)
    {
        m_Creator->SetPointsRemaining(points);
        m_Page->Refresh();
    }

    CCreateSovereignCheckboxEntryWnd* Talent(const char* name) const { return TickRow(m_Page->GetTalentsList(), name); }
    CCreateSovereignCheckboxEntryWnd* Weakness(const char* name) const
    {
        return TickRow(m_Page->GetWeaknessesList(), name);
    }

    CCreateSovereignTalentsSubWnd* m_Page = nullptr;
};
} // namespace

TEST_F(CreateSovereignTalentsSubWndTest, OptionsAreSplitByTheSignOfTheirCost)
{
    Refill(0);
    EXPECT_NE(Weakness("Test_Frail"), nullptr);
    EXPECT_EQ(Talent("Test_Frail"), nullptr);
    for (const char* talent : {"Test_Might_1", "Test_Might_2", "Test_Lucky"}) {
        SCOPED_TRACE(talent);
        EXPECT_NE(Talent(talent), nullptr);
        EXPECT_EQ(Weakness(talent), nullptr);
    }
}

TEST_F(CreateSovereignTalentsSubWndTest, AWeaknessGivesPointsAndStaysWhileTheyAreSpent)
{
    Refill(1);
    Click(Weakness("Test_Frail"));
    EXPECT_TRUE(Holds("Test_Frail"));
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 4);
    EXPECT_EQ(Weakness("Test_Frail")->IsTicked(), 1);
    EXPECT_EQ(m_Page->GetWeaknessesList()->GetSelectedEntry(), nullptr);

    // Two of its three points spent elsewhere: dropping it is refused.
    Refill(2);
    EXPECT_EQ(Weakness("Test_Frail")->IsMarkedDisabled(), 1);
    Click(Weakness("Test_Frail"));
    EXPECT_TRUE(Holds("Test_Frail"));
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 2);

    Refill(3);
    EXPECT_EQ(Weakness("Test_Frail")->IsMarkedDisabled(), 0);
    Click(Weakness("Test_Frail"));
    EXPECT_FALSE(Holds("Test_Frail"));
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 0);
}

TEST_F(CreateSovereignTalentsSubWndTest, ATalentOfTheSameBonusCostsTheDifference)
{
    Take("Test_Might_1");
    struct SCase { const char* name; int32_t points; int32_t disabled; };
    // Mighty (5) in place of Strong (2) costs 3.
    const SCase cases[] = {{"one short", 2, 1}, {"just enough", 3, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Refill(c.points);
        EXPECT_EQ(Talent("Test_Might_2")->IsMarkedDisabled(), c.disabled);
        // Dropping a talent is always possible.
        EXPECT_EQ(Talent("Test_Might_1")->IsMarkedDisabled(), 0);
    }
    Click(Talent("Test_Might_2"));
    EXPECT_TRUE(Holds("Test_Might_2"));
    EXPECT_FALSE(Holds("Test_Might_1"));
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 0);
    EXPECT_EQ(Talent("Test_Might_1")->IsTicked(), 0);

    Click(Talent("Test_Might_2"));
    EXPECT_FALSE(Holds("Test_Might_2"));
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 5);
}

TEST_F(CreateSovereignTalentsSubWndTest, AFreeTalentIsAlwaysAffordable)
{
    Refill(0);
    ASSERT_NE(Talent("Test_Lucky"), nullptr);
    EXPECT_EQ(Talent("Test_Lucky")->IsMarkedDisabled(), 0);
    EXPECT_EQ(Talent("Test_Might_1")->IsMarkedDisabled(), 1);
    Click(Talent("Test_Lucky"));
    EXPECT_TRUE(Holds("Test_Lucky"));
    EXPECT_EQ(m_Creator->GetPointsRemaining(), 0);
    // A disabled row's click is ignored.
    Click(Talent("Test_Might_1"));
    EXPECT_FALSE(Holds("Test_Might_1"));
    EXPECT_EQ(m_Page->ApplyRow(*Talent("Test_Might_1")), 0);
}

TEST_F(CreateSovereignTalentsSubWndTest, TheHotRowShowsItsDescriptionUnderItsList)
{
    Refill(0);
    m_Page->ShowRowDetails(Weakness("Test_Frail"));
    const MWin* details = m_Page->GetControl(CCreateSovereignTalentsSubWnd::CONTROL_WEAKNESSES_DETAILS);
    ASSERT_NE(details, nullptr);
    EXPECT_STREQ(details->GetText(), "Falls over.");
}
