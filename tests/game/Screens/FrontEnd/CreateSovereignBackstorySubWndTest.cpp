// The sovereign creator's backstory page: the placeholder stands in for a
// missing backstory and is never stored (in any letter case); the field
// follows the creator's backstory until the player types, then keeps his
// text; leaving the page stores what he typed and nothing else.
#include "game/Screens/FrontEnd/CreateSovereignBackstorySubWnd.h"

#include "engine/GUI/EntryField.h"
#include "tests/game/Screens/FrontEnd/CreateSovereignPageFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr const char* BACKSTORY_PLACEHOLDER = "Write the story of your sovereign here.";

class CreateSovereignBackstorySubWndTest : public CCreateSovereignPageTest
{
protected:
    void SetUp() override
    {
        CCreateSovereignPageTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Page = Prepare(g_pCreateSovereignBackstorySubWnd);
        ASSERT_NE(m_Page, nullptr);
        m_Field = dynamic_cast<EntryField*>(m_Page->GetControl(CCreateSovereignBackstorySubWnd::CONTROL_TEXT));
        ASSERT_NE(m_Field, nullptr);
    }

    std::string FieldText() const { return m_Field->GetBuffer(); }

    // What the player types replaces the field's text, as after select-all.
    void Type(const char* text)
    {
        m_Field->SetText("");
        m_Field->InsertText(text, false);
    }

    CCreateSovereignBackstorySubWnd* m_Page = nullptr;
    EntryField* m_Field = nullptr;   // a control of m_Page
};
} // namespace

TEST_F(CreateSovereignBackstorySubWndTest, ThePlaceholderIsNeverStoredInAnyCase)
{
    EXPECT_EQ(FieldText(), BACKSTORY_PLACEHOLDER);
    EXPECT_EQ(m_Page->IsEdited(), 0);
    const char* placeholders[] = {BACKSTORY_PLACEHOLDER, "WRITE THE STORY OF YOUR SOVEREIGN HERE.",
                                  "DefaultBackstoryText", "defaultbackstorytext"};
    for (const char* text : placeholders) {
        SCOPED_TRACE(text);
        Type(text);
        EXPECT_EQ(m_Page->IsEdited(), 1);
        EXPECT_EQ(m_Page->CommitText(), 0);
        m_Page->Hide();
        EXPECT_EQ(m_Type->GetBackstory(), "");
    }
    Type("Born under a comet.");
    EXPECT_EQ(m_Page->CommitText(), 1);
    EXPECT_EQ(m_Type->GetBackstory(), "Born under a comet.");
}

TEST_F(CreateSovereignBackstorySubWndTest, TheFieldFollowsTheCreatorUntilThePlayerTypes)
{
    m_Type->SetField("Backstory", "Aldra rose from the marsh.");
    m_Page->Refresh();
    EXPECT_EQ(FieldText(), "Aldra rose from the marsh.");
    // Untouched, the creator's text is not the player's: leaving the page
    // keeps nothing, and the creator writes the next default.
    EXPECT_EQ(m_Page->CommitText(), 0);
    m_Type->SetField("Backstory", "Bren rose from the marsh.");
    m_Page->Refresh();
    EXPECT_EQ(FieldText(), "Bren rose from the marsh.");

    Type("Bren was a miller.");
    m_Type->SetField("Backstory", "Cato rose from the marsh.");
    m_Page->Refresh();
    EXPECT_EQ(FieldText(), "Bren was a miller.");

    // Leaving the page stores the player's text.
    m_Page->Hide();
    EXPECT_EQ(m_Type->GetBackstory(), "Bren was a miller.");

    // A new sovereign clears the mark: the field follows again.
    m_Page->SetEdited(0);
    m_Type->SetField("Backstory", "");
    m_Page->Refresh();
    EXPECT_EQ(FieldText(), BACKSTORY_PLACEHOLDER);
}

TEST_F(CreateSovereignBackstorySubWndTest, WithoutUnitTypeNothingIsShownOrStored)
{
    m_Page->SetUnitType(nullptr);
    m_Type->SetField("Backstory", "Kept.");
    m_Page->Refresh();
    EXPECT_EQ(FieldText(), BACKSTORY_PLACEHOLDER);
    Type("Lost words.");
    EXPECT_EQ(m_Page->CommitText(), 0);
    m_Page->Hide();
    EXPECT_EQ(m_Type->GetBackstory(), "Kept.");
}

TEST_F(CreateSovereignBackstorySubWndTest, TheFirstShowLetsTheTypeGo)
{
    m_Page->SetFirstShowPending(1);
    m_Page->OnFirstShow();
    EXPECT_EQ(m_Page->GetUnitType(), nullptr);
    m_Page->SetUnitType(m_Type.Get());
    m_Page->OnFirstShow();
    EXPECT_EQ(m_Page->GetUnitType(), m_Type.Get());
}
