// The credits screen over the install's layout and strings with fake fonts
// (10 pixels a character, lines 16 high): the credits file as it is read,
// the crawl starting again at every show, and the two buttons.

#include "game/Screens/FrontEnd/CreditsWnd.h"

#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/FakeFontObject.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Screens/FrontEnd/RoutedClicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The engine shell, global for the test, its data folder a scratch folder
// of its own with an English and a German language folder.
class CCreditsShell : public CEmptyGameShell
{
public:
    // While one of these is alive it is the global shell. The fixture holds it as a member, so it
    // is registered before the constructor body sets its folders, and it is cleared only after the
    // members declared below it are gone.
    CCreditsShell() { SetBasicGameShell(this); }
    ~CCreditsShell() override { SetBasicGameShell(nullptr); }
};

// count em dashes (three bytes each in UTF-8).
std::string Dashes(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The bytes are written as escapes so the text does not depend on how a compiler reads the
        // source file's encoding.
        text += "\xE2\x80\x94";
    }
    return text;
}

// Each test gets a folder, a window tree and a popup manager of its own. The credits window exists
// from the start but has read nothing yet, so a test writes its Credits.txt first and then calls
// ShowThroughPopup.
class CreditsWndTest : public ::testing::Test
{
protected:
    // m_Manager is given the address of m_Root, so m_Root has to stay declared before it.
    CreditsWndTest() : m_Manager(&m_Root)
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::error_code error;
        // The test's name and the fixture's address together keep tests that run at the same time
        // in separate folders. Anything left there by an earlier run is removed before the
        // language folders are made.
        m_Folder = std::filesystem::temp_directory_path(error) /
                   (std::string("sundermoor_credits_") + info->name() + "_" +
                    std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(m_Folder, error);
        std::filesystem::create_directories(m_Folder / "English", error);
        std::filesystem::create_directories(m_Folder / "German", error);
        m_Shell.SetText(CBasicGameShell::TEXT_DATA_DIR, (m_Folder.string() + "/").c_str());
        UseLanguage("English");

        SetDrawManager(&m_DrawManager);
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((data + "/Data/English/CreditsWnd.str").c_str());
        SetOrvanePopupManager(&m_Manager);
        m_Root.SetSize(1024, 768);
        m_Root.RecalculateRects();
        m_Credits = new CCreditsWnd(&m_Root);
    }
    ~CreditsWndTest() override
    {
        // The global manager goes first, so nothing that runs while the windows close can reach
        // it. The deferred list is run before the layout caches and the draw manager are taken
        // away, because windows may wait there for their deletion.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
        std::error_code error;
        // The error code overload reports a failed removal in the variable instead of throwing,
        // which a destructor must not do.
        std::filesystem::remove_all(m_Folder, error);
    }

    // This changes only the path the shell answers. It creates no folder, so only English and
    // German work here, and a window that has its text already is not told.
    void UseLanguage(const char* language)
    {
        m_Shell.SetText(CBasicGameShell::TEXT_LANGUAGE_DIR, (m_Folder.string() + "/" + language + "/").c_str());
    }

    // Binary mode keeps "\r\n" exactly as the test wrote it. An existing file is replaced, and the
    // stream closes on return, so the caller can read the file at once.
    std::string WriteCredits(const char* language, const std::string& text) const
    {
        const std::filesystem::path path = m_Folder / language / "Credits.txt";
        std::ofstream file(path, std::ios::binary);
        file << text;
        return path.string();
    }

    // Popup kind 4 as the title menu queues it: the first update loads the
    // layout, the next shows the screen.
    void ShowThroughPopup()
    {
        QueueGamePopup(POPUP_KIND_CREDITS, nullptr, false);
        m_Manager.Update();
        m_Manager.Update();
        // An ASSERT leaves only this helper and not the test that called it, so tests that need
        // the text control check it themselves.
        ASSERT_FALSE(m_Credits->IsHidden(false)) << "the layout is the install's";
    }

    // The elapsed time travels in the message, so no clock is involved: Tick(100) is a tenth of a
    // second of crawling.
    void Tick(uint32_t ms) { m_Credits->HandleMessage(m_Credits, MakeMWinMessage(MWIN_TICK, 0), ms, 0); }

    FormattedTextWin* Text() const { return m_Credits->GetTextControl(); }

    // The answer is -1 without a text control or before any line has a position. A check for a top
    // above 0 then fails cleanly instead of indexing an empty list.
    float FirstLineTop() const
    {
        const FormattedTextWin* text = Text();
        return text != nullptr && !text->GetCrawlPositions().empty() ? text->GetCrawlPositions()[0].top : -1.0f;
    }

    std::filesystem::path m_Folder;
    CCreditsShell m_Shell;
    CFakeFontDrawManager m_DrawManager;
    CScopedRecordingPresentation m_Presentation;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CCreditsWnd* m_Credits = nullptr;   // the root's tree deletes it
};
} // namespace

TEST_F(CreditsWndTest, TheFileIsReadLineByLineAndTheLastReadCountsToo)
{
    const std::string longLine(10 * 1024, 'x');
    struct SCase
    {
        const char* name;
        std::optional<std::string> file;   // none: no file at all
        std::string credits;
        size_t warnings;
    };
    // The expected text has a break after each read, the last one included. "Sundermoor\nThe
    // team\n" is read as "Sundermoor", "The team" and an empty line, so it ends in two breaks.
    const SCase cases[] = {
        {"missing file", std::nullopt, "", 0},
        {"empty file: one empty read", "", "\n", 0},
        {"a break at the end gives one more empty line", "Sundermoor\nThe team\n", "Sundermoor\nThe team\n\n", 0},
        {"no break at the end", "Sundermoor\nThe team", "Sundermoor\nThe team\n", 0},
        {"carriage returns go", "One\r\nTwo\r\n", "One\nTwo\n\n", 0},
        {"a format is only text", "Made by %s and %d%%\n", "Made by %s and %d%%\n\n", 0},
        {"a 10 kB line is cut", longLine + "\nEnd\n",
         std::string(CCreditsWnd::MAX_LINE_BYTES, 'x') + "\nEnd\n\n", 1},
        // Three-byte characters: byte 1024 falls inside the 342nd, which goes whole.
        {"a cut keeps whole characters", Dashes(700), Dashes(341) + "\n", 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = m_Folder / "English" / "Credits.txt";
        std::error_code error;
        // The previous case's file has to go, or a case without a file would read that one. The
        // error code covers the first pass, where there is nothing to remove.
        std::filesystem::remove(path, error);
        if (c.file) {
            WriteCredits("English", *c.file);
        }
        // A new log for each case keeps one case's warning out of the next one's count.
        CTestLog log;
        EXPECT_EQ(CCreditsWnd::ReadCreditsFile(CCreditsWnd::FindCreditsFile()), c.credits);
        EXPECT_EQ(log.Count("WARNING: CCreditsWnd: line 1 of "), c.warnings);
    }
}

TEST_F(CreditsWndTest, TheScreenShowsTheCreditsAsPlainTextInACrawl)
{
    WriteCredits("English", "SUNDERMOOR\nMade by %s\n");
    ShowThroughPopup();
    FormattedTextWin* text = Text();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "SUNDERMOOR\nMade by %s\n\n");
    EXPECT_TRUE(text->IsCrawling());
    EXPECT_EQ(text->GetCrawlSpeed(), CCreditsWnd::CRAWL_SPEED);
    // From the first line on: nothing is put in front of a short text.
    ASSERT_GE(text->GetCrawlLines().size(), 2u);
    EXPECT_EQ(text->GetCrawlLines()[0], "SUNDERMOOR\n");
    EXPECT_EQ(text->GetCrawlLines()[1], "Made by %s\n");
    EXPECT_TRUE(m_Credits->IsRegisteredForUpdates());
    EXPECT_STREQ(m_Credits->GetControl(CCreditsWnd::CONTROL_DONE)->GetText(), "Done");
    EXPECT_STREQ(m_Credits->GetControl(CCreditsWnd::CONTROL_BUY_BOOK)->GetText(), "Buy the Book");

    // A language folder without credits shows the English ones; the file
    // is read once, when the screen is first made ready.
    UseLanguage("German");
    // The German folder is still empty at this point, which is what makes the finder fall back to
    // English. Writing the German file first would hide that path.
    EXPECT_EQ(CCreditsWnd::ReadCreditsFile(CCreditsWnd::FindCreditsFile()), "SUNDERMOOR\nMade by %s\n\n");
    WriteCredits("German", "Mitwirkende\n");
    EXPECT_EQ(CCreditsWnd::ReadCreditsFile(CCreditsWnd::FindCreditsFile()), "Mitwirkende\n\n");
    // The finder now answers the German file, yet the window keeps the text it read when it was
    // first shown.
    EXPECT_EQ(m_Credits->GetCreditsText(), "SUNDERMOOR\nMade by %s\n\n");
}

TEST_F(CreditsWndTest, ASecondShowStartsTheCrawlFromTheFirstLine)
{
    WriteCredits("English", "One\nTwo\nThree\nFour\n");
    ShowThroughPopup();
    ASSERT_NE(Text(), nullptr);
    Tick(100);
    const float firstStep = FirstLineTop();
    ASSERT_GT(firstStep, 0.0f);
    // The first line starts one pixel below the text's rectangle and moves up by the speed times
    // the seconds passed, here a tenth of the speed.
    EXPECT_FLOAT_EQ(firstStep, float(Text()->GetTextRect().bottom + 1) - 0.1f * CCreditsWnd::CRAWL_SPEED);
    for (int i = 0; i < 20; ++i) {
        Tick(250);
    }
    // Twenty ticks of 250 ms are 5 seconds, so the line rises by five times CRAWL_SPEED. The
    // margin of 100 pixels holds only while the speed is above 20 pixels a second.
    EXPECT_LT(FirstLineTop(), firstStep - 100.0f);

    m_Credits->Hide();
    ShowThroughPopup();
    Tick(100);
    // The same 100 ms after the second show must give the same place. A crawl that went on from
    // where it was hidden would be far higher.
    EXPECT_FLOAT_EQ(FirstLineTop(), firstStep);
}

TEST_F(CreditsWndTest, AMissingFileShowsAnEmptyCrawlAndDoneReturnsToTheTitle)
{
    // No credits are written in either language, so the English fallback finds nothing as well.
    ShowThroughPopup();
    ASSERT_NE(Text(), nullptr);
    EXPECT_STREQ(Text()->GetText(), "");
    Tick(100);
    EXPECT_TRUE(Text()->GetCrawlPositions().empty());

    MWin* done = m_Credits->GetControl(CCreditsWnd::CONTROL_DONE);
    ASSERT_NE(done, nullptr);
    // The click enters at the root over the button's centre, so the test also covers the way from
    // the root to the button.
    RouteClickAtCentre(m_Root, *done, ERoutedClick::Left);
    EXPECT_TRUE(m_Credits->IsHidden(false));
    EXPECT_TRUE(m_Manager.IsPopupQueued(POPUP_KIND_TITLE));
    const std::vector<std::string>& calls = m_Presentation.m_Presentation.m_Calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlaySound TEMP_BTN_BIG1|1|1"), 1);
}

TEST_F(CreditsWndTest, BuyTheBookHandsTheBookPageToTheBrowserLauncher)
{
    ShowThroughPopup();
    // No opener along PATH: the launcher answers with its error and starts
    // nothing, so the test opens no browser.
    const char* oldPath = std::getenv("PATH");
    // PATH is copied before it is changed, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string keptPath = oldPath != nullptr ? oldPath : "";
    const std::filesystem::path empty = m_Folder / "no-opener";
    std::error_code error;
    // The folder exists but is empty, so the search has a real place to look in and still finds no
    // opener.
    std::filesystem::create_directories(empty, error);
    setenv("PATH", empty.c_str(), 1);
    CTestLog log;
    const intptr_t answer =
        m_Credits->HandleMessage(m_Credits, MakeMWinMessage(MWIN_BUTTON_CLICKED, CCreditsWnd::CONTROL_BUY_BOOK), 0, 0);
    // PATH is put back right after the call, before the checks, so the rest of the process has it
    // again.
    setenv("PATH", keptPath.c_str(), 1);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(log.Count("ERROR: CWebBrowserLauncher: no xdg-open along PATH"), 1u);
    EXPECT_FALSE(m_Credits->IsHidden(false)) << "the screen stays";
    EXPECT_FALSE(m_Manager.IsPopupQueued(POPUP_KIND_TITLE));
    const std::vector<std::string>& calls = m_Presentation.m_Presentation.m_Calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlaySound TEMP_BTN_BIG1|1|1"), 1);
}
