// The sovereign creator's backstory page: the placeholder stands in for a
// missing backstory and is never stored (in any letter case); the field
// follows the creator's backstory until the player types, then keeps his
// text; leaving the page stores what he typed and nothing else.
#include "game/Screens/FrontEnd/CreateSovereignBackstorySubWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/MWinMessages.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Screens/FrontEnd/CreateSovereignPageFixture.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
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
    // The one-line field's text reads whole, wrapped, under it.
    const MWin* preview = m_Page->GetControl(CCreateSovereignBackstorySubWnd::CONTROL_PREVIEW);
    ASSERT_NE(preview, nullptr);
    EXPECT_STREQ(preview->GetText(), "Bren was a miller.");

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

namespace
{
// The whole creator opened through its popup kind, as the choose-sovereign
// screen opens it, with the card editor beside it.
class CreateSovereignBackstoryInCreatorTest : public CFrontEndScreenTest
{
protected:
    CreateSovereignBackstoryInCreatorTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        SetPrefs(std::make_unique<CPrefs>(m_User.Write("Prefs.ini", ""), 0));
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetGamePresentation(&m_Presentation);
        SetOrvanePopupManager(&m_Manager);
        new CInfoCardSaveWnd(&m_Root);
        m_Creator = new CCreateSovereignWnd(&m_Root);
        m_Creator->SetRandomGenerator([]() { return 0; });
        m_Root.Show();
        OpenSovereignCreator("");
        for (int32_t pass = 0; pass < 20 && m_Creator->IsHidden(false); ++pass) {
            m_Manager.Update();
        }
        ASSERT_FALSE(m_Creator->IsHidden(false));
        m_Page = g_pCreateSovereignBackstorySubWnd;
        ASSERT_NE(m_Page, nullptr);
        m_Field = dynamic_cast<EntryField*>(m_Page->GetControl(CCreateSovereignBackstorySubWnd::CONTROL_TEXT));
        ASSERT_NE(m_Field, nullptr);
    }

    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        SetGamePresentation(nullptr);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetPrefs(nullptr);
    }

    // The player renames the sovereign in the creator's name field.
    void Rename(const char* name)
    {
        m_Creator->SetNameText(name);
        m_Creator->HandleMessage(m_Creator,
                                 MakeMWinMessage(EntryField::MSG_TEXT_CHANGED, CCreateSovereignWnd::CONTROL_NAME), 0,
                                 0);
    }

    std::string Backstory() const
    {
        SmartPtr<CUnitType> type;
        type.Attach(m_Creator->GetUnitType());
        return type ? type->GetBackstory() : std::string("(no type)");
    }

    CScratchFolder m_User;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CRecordingPresentation m_Presentation;
    CCreateSovereignWnd* m_Creator = nullptr;   // a child of m_Root
    CCreateSovereignBackstorySubWnd* m_Page = nullptr;
    EntryField* m_Field = nullptr;   // a control of m_Page
};
} // namespace

TEST_F(CreateSovereignBackstoryInCreatorTest, TheNameFollowsUntilTheFirstKeystrokeAndLeavingStoresTheText)
{
    m_Creator->ShowPage(CCreateSovereignWnd::PAGE_BACKSTORY);
    ASSERT_FALSE(m_Page->IsHidden(false));
    Rename("Aldra Vey");
    EXPECT_NE(Backstory().find("Aldra Vey"), std::string::npos) << Backstory();
    EXPECT_NE(std::string(m_Field->GetBuffer()).find("Aldra Vey"), std::string::npos) << m_Field->GetBuffer();
    // Leaving the untouched page keeps the creator's default following.
    m_Creator->ShowPage(CCreateSovereignWnd::PAGE_ATTRIBUTES);
    Rename("Bren Hale");
    EXPECT_NE(Backstory().find("Bren Hale"), std::string::npos) << Backstory();

    m_Creator->ShowPage(CCreateSovereignWnd::PAGE_BACKSTORY);
    EXPECT_NE(std::string(m_Field->GetBuffer()).find("Bren Hale"), std::string::npos) << m_Field->GetBuffer();
    m_Field->InsertText(" And then the floods came.", false);
    const std::string typed = m_Field->GetBuffer();
    Rename("Cato Marr");
    EXPECT_EQ(m_Field->GetBuffer(), typed);
    EXPECT_EQ(Backstory().find("Cato Marr"), std::string::npos) << Backstory();

    m_Creator->ShowPage(CCreateSovereignWnd::PAGE_TALENTS);
    EXPECT_EQ(Backstory(), typed);
}
