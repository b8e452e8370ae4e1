// The help window over a live headless game on the null device and the
// install's data: opening on the factions tab, a request by display name in
// another letter case, a name that matches nothing, a tab asked for before
// the window is initialised, the tutorial requests (a missing tutorial, a
// movie that does not open), every tab filled without a fault, a
// technology row opening its article, and the main screen hidden and shown
// again around the window.
#include "game/Screens/LoreBook/HelpWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MovieWindow.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/LoreBook/HelpAbilityEntryWnd.h"
#include "game/Screens/LoreBook/HelpListEntryWnd.h"
#include "game/Screens/LoreBook/HelpStatEntryWnd.h"
#include "game/Spells/SpellDef.h"
#include "game/Triggers/TutorialDef.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/Screens/MainGameWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

namespace
{
class HelpWndTest : public CMainScreenPanelTest
{
protected:
    // Ends with the window loaded but not yet shown, so each test picks what opens it: Show, a
    // request or an article.
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Root.SetSize(1024, 768);
        m_Window = new CHelpWnd(&m_Root);
        m_Window->LoadResources();
        // PollResources returns 0 while loading goes on, and the queued events have to be
        // delivered between polls for it to get ahead. The limit of 50 passes turns a load that
        // never ends into a failed assertion instead of a hang.
        for (int32_t pass = 0; pass < 50 && m_Window->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Window->PollResources(), 0);
        m_Root.Show();
    }

    void TearDown() override
    {
        // The window is null when SetUp stopped before making it. Otherwise it is hidden and
        // emptied before it is deleted, and the base fixture takes the game down only after that.
        if (m_Window != nullptr) {
            m_Window->Hide();
            m_Window->ReleaseResources();
            m_Window->DeleteAllChildren();
            delete m_Window;
            m_Window = nullptr;
        }
        CMainScreenPanelTest::TearDown();
    }

    // Takes over a freshly made request and holds it only for the length of the call, so a caller
    // must not keep the pointer for later use.
    void Request(CMessageData* data)
    {
        SmartPtr<CMessageData> held(data);
        m_Window->SetMessageData(held.Get());
    }

    // Returns null when nothing is selected and also when the selected row is of another type. The
    // article list itself must exist.
    const CHelpListEntryWnd* Selected() const
    {
        return dynamic_cast<const CHelpListEntryWnd*>(m_Window->GetArticleList()->GetSelectedEntry());
    }

    CHelpWnd* m_Window = nullptr;
};

TEST_F(HelpWndTest, ShowingWithAnEmptyListOpensTheFactionsTabOnItsFirstRow)
{
    ASSERT_NE(m_Window->GetArticleList(), nullptr);
    EXPECT_EQ(m_Window->GetArticleList()->GetEntryCount(), 0u);
    m_Window->Show();
    EXPECT_EQ(m_Window->GetCurrentTab(), int32_t(CHelpWnd::TAB_FACTIONS));
    ASSERT_GT(m_Window->GetArticleList()->GetEntryCount(), 0u);
    EXPECT_EQ(m_Window->GetArticleList()->GetEntry(0), m_Window->GetArticleList()->GetSelectedEntry());
    // Sorted byte-wise by name.
    for (uint32_t index = 1; index < m_Window->GetArticleList()->GetEntryCount(); ++index) {
        const auto* before = dynamic_cast<const CHelpListEntryWnd*>(m_Window->GetArticleList()->GetEntry(index - 1));
        const auto* after = dynamic_cast<const CHelpListEntryWnd*>(m_Window->GetArticleList()->GetEntry(index));
        ASSERT_TRUE(before != nullptr && after != nullptr);
        // The later row must not sort before the earlier one. Asking it this way round lets two
        // equal names stand side by side, which a strict "before" would refuse.
        EXPECT_FALSE(CompareHelpListEntriesByName(after, before));
    }
}

TEST_F(HelpWndTest, ARequestByNameIgnoresLetterCaseAndANameMatchingNothingSelectsNothing)
{
    m_Window->Show();
    SmartPtr<CTechData> tech;
    // Attach takes over the reference that comes with the returned pointer, so the smart pointer
    // gives it back at the end.
    tech.Attach(GetTechDataByIndex(GetTechDataCount() - 1));
    ASSERT_TRUE(tech);
    std::string shouted = tech->GetDisplayName();
    for (char& letter : shouted) {
        // toupper is undefined for negative values, which a plain char may hold for letters
        // outside ASCII, hence the cast.
        letter = char(std::toupper(static_cast<unsigned char>(letter)));
    }
    m_Window->ShowTechnologyTab(shouted.c_str());
    EXPECT_EQ(m_Window->GetCurrentTab(), int32_t(CHelpWnd::TAB_TECHNOLOGY));
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->GetInternalName(), tech->GetInternalName());
    // By internal name too.
    m_Window->ShowTechnologyTab(tech->GetInternalName());
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->GetInternalName(), tech->GetInternalName());

    m_Window->ShowTechnologyTab("No Such Technology");
    // The request before this one left a row selected, so a null here shows that a failed search
    // clears the old choice and does not fall back to the first row.
    EXPECT_EQ(m_Window->GetArticleList()->GetSelectedEntry(), nullptr);
    EXPECT_EQ(m_Window->GetArticleList()->GetScrollIndex(), 0u);
}

TEST_F(HelpWndTest, ATabAskedForBeforeInitialisingWaitsAndOpensWithTheWindow)
{
    // This window gets neither resources nor a first initialisation, so a tab request can only be
    // noted down.
    auto* fresh = new CHelpWnd(&m_Root);
    EXPECT_EQ(GetHelpWnd(), m_Window);   // the first window stays the global one
    SmartPtr<CTechData> tech;
    tech.Attach(GetTechDataByIndex(0));
    ASSERT_TRUE(tech);
    fresh->ShowTechnologyTab(tech->GetInternalName());
    // The waiting tab is kept as the id of its container control, not as the tab's index, so
    // TabContainer converts it for the comparison.
    EXPECT_EQ(fresh->GetPendingTab(), int32_t(CHelpWnd::TabContainer(CHelpWnd::TAB_TECHNOLOGY)));
    EXPECT_EQ(fresh->GetPendingName(), tech->GetInternalName());
    fresh->Initialize();
    // -1 means that no tab is waiting; Initialize uses the request up.
    EXPECT_EQ(fresh->GetPendingTab(), -1);
    EXPECT_EQ(fresh->GetCurrentTab(), int32_t(CHelpWnd::TAB_TECHNOLOGY));
    // TearDown looks after m_Window only, so the second window is taken down by hand in the same
    // order.
    fresh->ReleaseResources();
    fresh->DeleteAllChildren();
    delete fresh;
}

TEST_F(HelpWndTest, SubjectRequestsOpenTheirTabOnTheSubject)
{
    SmartPtr<CTechData> tech;
    tech.Attach(GetTechDataByIndex(GetTechDataCount() / 2));
    ASSERT_TRUE(tech);
    // A technology asked for before the first initialisation.
    auto* fresh = new CHelpWnd(&m_Root);
    auto* byName = new CLoreBookWndMessageData_TechData();
    byName->SetName(tech->GetInternalName());
    {
        SmartPtr<CMessageData> held(byName);
        // The name is set before the request is handed over, because the window acts on it at
        // once.
        fresh->SetMessageData(held.Get());
    }
    // A request message initialises the window by itself, whereas ShowTechnologyTab only leaves
    // the tab waiting.
    EXPECT_TRUE(fresh->IsInitialized());
    EXPECT_EQ(fresh->GetCurrentTab(), int32_t(CHelpWnd::TAB_TECHNOLOGY));
    const auto* chosen = dynamic_cast<const CHelpListEntryWnd*>(fresh->GetArticleList()->GetSelectedEntry());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetInternalName(), tech->GetInternalName());
    fresh->ReleaseResources();
    fresh->DeleteAllChildren();
    delete fresh;

    // A definition: its tab opened on it and its article shown.
    Request(new CLoreBookWndMessageData_DataDefObject(tech.Get()));
    EXPECT_EQ(m_Window->GetCurrentTab(), int32_t(CHelpWnd::TAB_TECHNOLOGY));
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->GetInternalName(), tech->GetInternalName());
    // A selected row alone would not prove that the article was built; rows in the stat grid do.
    EXPECT_GT(m_Window->GetStatGrid()->GetEntryCount(), 0u);
    // An index request changes nothing.
    Request(new CLoreBookWndMessageData_IndexMode(0));
    EXPECT_EQ(m_Window->GetCurrentTab(), int32_t(CHelpWnd::TAB_TECHNOLOGY));
}

TEST_F(HelpWndTest, TutorialRequestsOpenGameConceptsAndBadOnesWarn)
{
    CTestLog log;
    Request(new CLoreBookWndMessageData_Tutorial("Tutorial_NoSuchLesson"));
    EXPECT_EQ(log.Count("WARNING: CHelpWnd: no tutorial 'Tutorial_NoSuchLesson'"), 1u);
    // The tab opens even when the lesson is unknown, so a bad name costs a warning and not the
    // page.
    EXPECT_EQ(m_Window->GetCurrentTab(), int32_t(CHelpWnd::TAB_GAME_CONCEPTS));
    EXPECT_EQ(m_Window->IsVideoEnlarged(), 0);

    // A lesson with a picture and no movie: not enlarged.
    Request(new CLoreBookWndMessageData_Tutorial("tutorial_firstcity"));
    EXPECT_EQ(m_Window->IsVideoEnlarged(), 0);
    ASSERT_NE(Selected(), nullptr);
    // The request was all in small letters. The row's own spelling comes back, so the search by
    // internal name ignores letter case.
    EXPECT_EQ(Selected()->GetInternalName(), "Tutorial_FirstCity");

    // A lesson whose movie the null device cannot play: a warning, the
    // music left as it was, the page still shown.
    Request(new CLoreBookWndMessageData_Tutorial("Tutorial_BuildMode"));
    // The flag follows from the lesson naming a movie, whether or not that movie can be played.
    EXPECT_EQ(m_Window->IsVideoEnlarged(), 1);
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->GetInternalName(), "Tutorial_BuildMode");
    m_Window->Show();
    m_Window->Hide();
    // Hide drops the enlarged state, so the next opening starts at the normal size.
    EXPECT_EQ(m_Window->IsVideoEnlarged(), 0);
    EXPECT_FALSE(m_Window->IsMusicSuspended());
}

TEST_F(HelpWndTest, EveryTabFillsWithoutFaultAndAnEmptyOneWarns)
{
    m_Window->Show();
    for (uint32_t tab = 0; tab < CHelpWnd::TAB_COUNT; ++tab) {
        SCOPED_TRACE(tab);
        // A log for each tab, so that an empty tab's warning is not counted again for the tabs
        // after it.
        CTestLog log;
        // Goes through the click handler with the container's id, the way a click on the tab
        // arrives, not through a direct call for the tab.
        m_Window->OnControlClicked(CHelpWnd::TabContainer(tab));
        EXPECT_EQ(m_Window->GetCurrentTab(), int32_t(tab));
        const uint32_t count = m_Window->GetArticleList()->GetEntryCount();
        EXPECT_EQ(log.Count("WARNING: CHelpWnd: the tab"), count == 0 ? 1u : 0u);
        // Each subject's article builds.
        for (uint32_t index = 0; index < count; ++index) {
            // Selecting a row builds its article. Nothing is compared here; a fault while building
            // is what would end the test.
            m_Window->GetArticleList()->SelectEntryAt(index, true);
        }
    }
}

TEST_F(HelpWndTest, ATechnologyRowOpensItsArticleAndClosingRestoresTheMainScreen)
{
    CMainGameWnd* main = GetMainGameWnd();
    ASSERT_NE(main, nullptr);
    main->Show();
    // Taken after the main screen is up and before the help window opens, so the checks below
    // compare with this count and need not assume that it is 0.
    const uint32_t openBefore = GetOpenFullscreenPopupCount();
    m_Window->Show();
    EXPECT_TRUE(main->IsHidden(false));
    EXPECT_EQ(GetOpenFullscreenPopupCount(), openBefore + 1);

    SmartPtr<CTechData> tech;
    tech.Attach(GetTechDataByIndex(0));
    ASSERT_TRUE(tech);
    auto* row = new CHelpTechAbilityEntryWnd(m_Window->GetDetailsGrid(), tech.Get());
    m_Window->GetDetailsGrid()->AddEntry(row, 0, false);
    // The click opens another article, which fills the grid this row sits in, so the row is not
    // used again after this call.
    EXPECT_EQ(row->HandleMessage(row, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 1);
    EXPECT_EQ(m_Window->GetCurrentTab(), int32_t(CHelpWnd::TAB_TECHNOLOGY));
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->GetInternalName(), tech->GetInternalName());

    m_Window->OnControlClicked(CHelpWnd::CONTROL_CLOSE);
    EXPECT_TRUE(m_Window->IsHidden(false));
    // Closing has to undo both effects of opening: the main screen comes back and the count of
    // open popups falls by one.
    EXPECT_FALSE(main->IsHidden(false));
    EXPECT_EQ(GetOpenFullscreenPopupCount(), openBefore);
}
TEST_F(HelpWndTest, ALessonWhoseMovieDoesNotOpenWarnsAndShowsItsText)
{
    CTestLog log;
    SmartPtr<CTutorialDef> lesson(new CTutorialDef());
    // With keep-alive off, the lesson goes when the smart pointer lets go of it.
    lesson->SetKeepAlive(0);
    lesson->SetInternalName("Test_HelpLesson", 1);
    lesson->SetField("Title", "A Lesson");
    lesson->SetField("TutorialText", "Read this.");
    lesson->SetField("Movie", "Test_NoSuchClip.mkv");
    m_Window->Show();
    ASSERT_NE(m_Window->GetMovieWindow(), nullptr);
    // Called directly, since this lesson is made here and is not a row that could be selected in
    // the list.
    m_Window->ShowTutorialArticle(lesson.Get());
    EXPECT_EQ(log.Count("WARNING: CHelpWnd: the tutorial movie 'Test_NoSuchClip.mkv' does not open"), 1u);
    EXPECT_TRUE(m_Window->GetMovieWindow()->IsHidden(false));
    EXPECT_FALSE(m_Window->IsControlHidden(CHelpWnd::CONTROL_TUTORIAL_BACK));
    // The movie window and the video button both stay hidden, while the page with the text is
    // shown.
    EXPECT_TRUE(m_Window->IsControlHidden(CHelpWnd::CONTROL_VIDEO_BUTTON));
    // A movie that did not open must not leave the music stopped.
    EXPECT_FALSE(m_Window->IsMusicSuspended());
    // Another article hides the lesson's page.
    SmartPtr<CSpellDef> spell(new CSpellDef());
    spell->SetKeepAlive(0);
    spell->SetInternalName("Test_HelpSpell", 1);
    m_Window->ShowSpellArticle(spell.Get());
    EXPECT_TRUE(m_Window->IsControlHidden(CHelpWnd::CONTROL_TUTORIAL_BACK));
}

TEST_F(HelpWndTest, ATechnologyThatUnlocksNothingSaysSoAndShowsNoEmptySections)
{
    SmartPtr<CTechData> tech(new CTechData());
    tech->SetKeepAlive(0);
    tech->SetInternalName("Test_HelpLoneTech", 1);
    tech->SetField("DisplayName", "Lone Lore");
    // The technology has only a name and a title, so whatever the article shows beyond those comes
    // from the window's own texts.
    m_Window->ShowTechArticle(tech.Get());
    CCustomListGrid* stats = m_Window->GetStatGrid();
    ASSERT_EQ(stats->GetEntryCount(), 2u);
    const auto* none = dynamic_cast<const CHelpStatEntryWnd*>(stats->GetEntry(1));
    ASSERT_NE(none, nullptr);
    // Compared with the window's string table and not with a fixed English text, so the check
    // holds for any wording in the table.
    EXPECT_STREQ(none->GetStaticText(CHelpStatEntryWnd::CONTROL_TITLE), m_Window->GetString("TechUnlocksNone", 0, 0));
    // No prerequisites, nothing it leads to and no description: no rows.
    EXPECT_EQ(m_Window->GetDetailsGrid()->GetEntryCount(), 0u);
    tech->SetField("Description", "Known to few.");
    // Setting a field does not touch the page on show; the article has to be built again to pick
    // up the description.
    m_Window->ShowTechArticle(tech.Get());
    EXPECT_EQ(m_Window->GetDetailsGrid()->GetEntryCount(), 2u);   // the header and the text
}

TEST_F(HelpWndTest, SpellStatsTruncateSignedAndLeaveOutAnEndlessRange)
{
    struct SCase
    {
        const char* name;
        const char* range;
        const char* radius;
        const char* castTime;
        bool rangeRow;
        const char* rangeText;
        const char* radiusText;
        const char* castText;
    };
    // Numbers are cut towards zero: 0.9 shows 0, 3.7 shows 3 and -2.5 shows -2, not -3. A cast
    // time of 0.4 is cut to 0 and shows as instant. A range of -1 has no row at all, while a range
    // of 0 keeps its row.
    const SCase cases[] = {
        {"range -1, cast 0.4, radius 0.9", "-1", "0.9", "0.4", false, "", "0", "Instant"},
        {"range 3.7, cast 2, radius 1.2", "3.7", "1.2", "2", true, "3", "1", "2"},
        // A negative radius reads as a negative number, never a huge one.
        {"radius -2.5", "0", "-2.5", "1", true, "0", "-2", "1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CSpellDef> spell(new CSpellDef());
        spell->SetKeepAlive(0);
        spell->SetInternalName("Test_HelpSpell", 1);
        spell->SetField("DisplayName", "Help Spell");
        spell->SetField("Range", c.range);
        spell->SetField("Radius", c.radius);
        spell->SetField("CastTime", c.castTime);
        m_Window->ShowSpellArticle(spell.Get());
        // Values are looked up by title, so the checks do not depend on the order of the rows.
        std::map<std::string, std::string> values;
        CCustomListGrid* grid = m_Window->GetStatGrid();
        ASSERT_NE(grid, nullptr);
        for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
            // Rows of another type are passed over, so only title and value pairs get into the
            // map.
            if (const auto* row = dynamic_cast<const CHelpStatEntryWnd*>(grid->GetEntry(index))) {
                values[row->GetStaticText(CHelpStatEntryWnd::CONTROL_TITLE)] =
                    row->GetStaticText(CHelpStatEntryWnd::CONTROL_VALUE);
            }
        }
        // The titles come from the spell book's string table, not from the help window's.
        const char* rangeTitle = classEditFieldWin::GetTableString("SpellBookWnd", "Range", 0, 0);
        // The count comes before any lookup of this title, because operator[] would insert the key
        // and make a missing row look present.
        EXPECT_EQ(values.count(rangeTitle), c.rangeRow ? 1u : 0u);
        if (c.rangeRow) {
            EXPECT_EQ(values[rangeTitle], c.rangeText);
        }
        // If the row were missing, operator[] would give an empty text, which equals none of the
        // expected values, so the check would still fail.
        EXPECT_EQ(values[classEditFieldWin::GetTableString("SpellBookWnd", "Radius", 0, 0)], c.radiusText);
        // "Instant" in the table of cases is only a marker that is swapped for the localised text;
        // the other values are compared as written. Making it a std::string compares the
        // characters and not two pointers.
        const std::string cast = c.castText == std::string("Instant")
                                     ? classEditFieldWin::GetTableString("SpellBookWnd", "Instant", 0, 0)
                                     : c.castText;
        EXPECT_EQ(values[classEditFieldWin::GetTableString("SpellBookWnd", "CastTime", 0, 0)], cast);
        // No prerequisites: no header for them.
        EXPECT_EQ(m_Window->GetDetailsGrid()->GetEntryCount(), 0u);
        // The page is emptied while the spell still exists, and the next case starts without this
        // one's rows.
        m_Window->ClearArticle();
    }
}
} // namespace
