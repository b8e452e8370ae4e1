// The campaign screens over the install's layouts and texts with fake fonts
// (10 pixels a character, lines 16 high), opened through the popup queue:
// the campaign screen (its list, its one-campaign page, Continue and the
// automatic saves), the campaign details and scroll (page turns, the
// summary, books without pages) and the objectives popup (its row, its
// height, the map centred).

#include "game/Screens/Popups/CampaignBookEntryWnd.h"
#include "game/Screens/Popups/CampaignBookRows.h"
#include "game/Screens/Popups/CampaignDetailsWnd.h"
#include "game/Screens/Popups/CampaignManagementWnd.h"
#include "game/Screens/Popups/CampaignObjectivesPopupWnd.h"
#include "game/Screens/Popups/CampaignScrollPopupWnd.h"
#include "game/Screens/Popups/QuestConditionMessageData.h"
#include "game/Screens/Popups/StoryBookWndMessageData.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupEvents.h"
#include "game/PopupWindows.h"
#include "game/Quests/ObjectiveDef.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/Shell/ShellPresentation.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/CampaignDefList.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/FakeFontObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// These numbers must agree with the popup manager's own: QueueGamePopup takes one and the event
// hook hands it back. With a wrong number, Open would use up its updates while the window it waits
// for stays hidden.
constexpr int32_t CAMPAIGN_SCREEN_KIND = 20;
constexpr int32_t CAMPAIGN_SCROLL_KIND = 79;
constexpr int32_t CAMPAIGN_OBJECTIVES_KIND = 80;
constexpr int32_t CAMPAIGN_DETAILS_KIND = 81;
// No window of this kind is made here. It is only compared with the last queued kind after Back.
constexpr int32_t TITLE_KIND = 3;

// A global because the hook is a plain function with no fixture to write to. The fixture clears it
// before installing the hook, so each test starts from an empty record.
std::vector<int32_t> g_CampaignScreensQueued;

// Events other than Queued are dropped, so back() names the popup asked for last, whether or not a
// window has shown for it.
void RecordCampaignScreensQueued(EPopupEvent event, int32_t kind, const char* /*windowName*/)
{
    if (event == EPopupEvent::Queued) {
        g_CampaignScreensQueued.push_back(kind);
    }
}

// Everything is text because it goes through SetField as a definition file's values would; the two
// flags are "1" or "0".
struct SCampaignFields
{
    const char* name;
    const char* displayName;
    const char* starting;   // "IsStartingCampaignScenario"
    const char* tutorial;   // "IsTutorial"
    const char* autoSaveName;
};

// A row's text: its window name and its text control's text.
std::string CampaignRowText(const CCustomListBoxEntry* row)
{
    // A null row becomes a readable text, so it turns up as a mismatch in the compared list
    // instead of ending the run.
    if (row == nullptr) {
        return "(null)";
    }
    // Control 0 serves the header and scroll rows. The two row types tested below name their text
    // control by a constant, so a change in their control order does not reach this helper.
    const MWin* text = row->GetControl(0);
    if (dynamic_cast<const CCampaignObjectivesTextEntry*>(row) != nullptr) {
        text = row->GetControl(CCampaignObjectivesTextEntry::CONTROL_TEXT);
    } else if (dynamic_cast<const CCampaignBookEntryWnd*>(row) != nullptr) {
        text = row->GetControl(CCampaignBookEntryWnd::CONTROL_NAME);
    }
    // A row the list did not lay out is never drawn.
    return row->GetName() + ":" + (text != nullptr && text->GetText() != nullptr ? text->GetText() : "(none)") +
           (row->IsHidden(false) ? " (not shown)" : "");
}

// Turns a list into plain strings, so one comparison checks the rows' type, text, order and
// number, and that each is shown. A null list gives no rows, just as an empty one does.
std::vector<std::string> CampaignRows(const CCustomListBox* list)
{
    std::vector<std::string> rows;
    for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
        rows.push_back(CampaignRowText(list->GetEntry(i)));
    }
    return rows;
}

// "(none)" stands for a null window, a missing control or a null text. It is kept apart from "",
// which the campaign screen is expected to show when it has no campaign.
std::string CampaignControlText(const classEditFieldWin* window, uint32_t index)
{
    const MWin* control = window != nullptr ? window->GetControl(index) : nullptr;
    return control != nullptr && control->GetText() != nullptr ? control->GetText() : "(none)";
}

// Used as an aggregate in the order header, body, sound, objectives: {"", "Two", "", {}} is a page
// with a body and nothing else.
struct SCampaignPage
{
    std::string large;
    std::string body;
    std::string sound;
    std::vector<std::string> objectives;   // "!" first: optional
};

// A book of the pages, as a trigger file would give it.
SmartPtr<CGameTriggerResult_OpenCampaignBook> MakeCampaignBook(const std::vector<SCampaignPage>& pages)
{
    SmartPtr<CGameTriggerResult_OpenCampaignBook> book(new CGameTriggerResult_OpenCampaignBook());
    // Every book made here has this name, the one without pages too; the warnings counted further
    // down quote it.
    book->SetInternalName("Book_Test", 1);
    for (const SCampaignPage& made : pages) {
        SmartPtr<COpenCampaignBookPage> page(new COpenCampaignBookPage());
        page->SetField("LargeHeaderText", made.large.c_str());
        page->SetField("BodyText", made.body.c_str());
        page->SetField("Sound", made.sound.c_str());
        page->SetField("ImagePath", "Page.png");
        for (const std::string& text : made.objectives) {
            SmartPtr<CDataDefObject> objective;
            objective.Attach(page->CreateChild(CObjectiveDef::TAG, ""));
            // The mark is cut off before the text is stored: "!Find the herd" becomes Text "Find
            // the herd" with IsOptional "1", while "Hold the ford" is stored whole with "0".
            const bool optional = !text.empty() && text[0] == '!';
            objective->SetField("Text", (optional ? text.substr(1) : text).c_str());
            // The summary test looks for exactly this icon on a details row, so it must differ
            // from the fixed one the objectives popup shows.
            objective->SetField("Icon", "Own.png");
            objective->SetField("IsOptional", optional ? "1" : "0");
            page->AddChild(objective.Get());
        }
        // Ends the page's loading, so it comes after the page's fields and objectives are set and
        // before the book receives the page.
        page->OnEndLoadData();
        book->AddPage(page.Get());
    }
    return book;
}

// The popup manager over a plain 1024 x 768 root, the install's layouts and
// texts, fake fonts on request, a recording presentation and a saved-game manager over
// a scratch folder; the campaign list empty.
class CampaignScreensTest : public ::testing::Test
{
protected:
    CampaignScreensTest() : m_Manager(&m_Root)
    {
        // The test's name and the fixture's address together make the folder name, so tests
        // running side by side do not share saves. The folder is removed before it is created in
        // case an earlier run left one with the same name. The error_code overloads report
        // failures without throwing.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::error_code error;
        m_Folder = std::filesystem::temp_directory_path(error) /
                   (std::string("sundermoor_campaign_") + info->name() + "_" +
                    std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(m_Folder, error);
        std::filesystem::create_directories(m_Folder, error);

        // Remembers whether this fixture created the global resource manager, because the
        // destructor may release only one it made itself.
        m_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        if (m_MadeResourceManager) {
            CResourceManager::CreateGlobal();
            SetResourceBaseDirectory(nullptr);
        }
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        for (const char* table : {"General", "SaveGames", "CampaignManagementWnd", "CampaignDetailsWnd",
                                  "CampaignScrollWnd"}) {
            GetStringTableManager().LoadFile((data + "/Data/English/" + table + ".str").c_str());
        }
        // With this folder and extension a campaign's automatic save is looked for at a path such
        // as Campaign/Exile_AutoSave.OrvSav under m_Folder, which is where the tests write their
        // files.
        auto saves = std::make_unique<CSaveGameFileManager>();
        saves->SetFolder(m_Folder.string().c_str());
        saves->SetExtension(".OrvSav");
        // Loading ends here: the path is noted and the file is not read, so any few words will do
        // as a saved game. The callback captures the fixture, so the destructor must take the
        // manager down while the fixture still exists.
        saves->SetLoadCallback([this](const char* path) {
            m_Loaded.emplace_back(path);
            return 1;
        });
        SetSaveGameFileManager(std::move(saves));
        // Campaign definitions are global. They are unloaded here and again in the destructor, so
        // no test sees another's campaigns.
        UnloadCampaignDefs();
        SetOrvanePopupManager(&m_Manager);
        g_CampaignScreensQueued.clear();
        SetPopupEventHook(RecordCampaignScreensQueued);
        // The root gets its size and rectangles before a derived fixture's constructor creates
        // windows under it.
        m_Root.SetSize(1024, 768);
        m_Root.RecalculateRects();
        m_Root.Show();
    }
    ~CampaignScreensTest() override
    {
        // The globals that point at this fixture's hook and manager are cleared first, so nothing
        // done during the teardown reports to them, and no pointer to m_Manager is left behind
        // once the fixture is gone.
        SetPopupEventHook(nullptr);
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        // Each window's own children go first, then the windows themselves. Deletion can be
        // deferred, so RunDeferredDeletion must empty the list while the definitions, saves and
        // layouts still exist.
        for (uint32_t i = 0; i < m_Root.GetChildCount(); ++i) {
            m_Root.GetChildAt(i)->DeleteAllChildren();
        }
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        UnloadCampaignDefs();
        SetSaveGameFileManager(nullptr);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        // Runs whether or not the test called UseFakeFonts. The global pointer must be cleared in
        // any case, as m_DrawManager dies with the fixture.
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
        if (m_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    // Fake fonts measure the texts from here on. Set after a window opened
    // through the queue: without a device the row layouts' texture packs
    // never load, and without a draw manager they count as loaded.
    void UseFakeFonts() { SetDrawManager(&m_DrawManager); }

    // The ASSERT inside needs a function returning void, and a failure leaves only this helper.
    // The local pointer may go at the end because the campaign stays in the global list, where the
    // screen finds it.
    static void AddCampaign(const SCampaignFields& fields)
    {
        SmartPtr<CCampaignDef> campaign;
        campaign.Attach(NewCampaignDef(fields.name));
        ASSERT_TRUE(campaign);
        campaign->SetField("DisplayName", fields.displayName);
        // The description is derived from the display name, so a test can work out the expected
        // page text from a row alone.
        campaign->SetField("Description", (std::string("About ") + fields.displayName).c_str());
        campaign->SetField("Image_Wide", "gfx/Campaign/Highmoor_Exile_Wide.png");
        campaign->SetField("IsStartingCampaignScenario", fields.starting);
        campaign->SetField("IsTutorial", fields.tutorial);
        campaign->SetField("AutoSaveName", fields.autoSaveName);
    }

    // Queued as its opener queues it, then the manager's updates until the
    // window shows.
    void Open(classEditFieldWin* window, int32_t kind, CMessageData* data)
    {
        // Goes through the queue as the game does, instead of calling Show. The loop is bounded,
        // so a window that does not open fails the assertion after ten updates and does not hang
        // the run.
        QueueGamePopup(kind, data, false);
        for (int i = 0; i < 10 && window->IsHidden(false); ++i) {
            m_Manager.Update();
        }
        ASSERT_FALSE(window->IsHidden(false)) << "the layouts are the install's";
    }

    static void Press(classEditFieldWin* window, uint32_t control)
    {
        // Sends the window the message of a click without going through the button. It therefore
        // arrives even when the button is disabled or hidden, and the tests use this to check that
        // the window itself refuses a Continue without a save or a Next past the last page.
        window->HandleMessage(window, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    std::vector<std::string> TakeCalls()
    {
        // The swap empties the recorder, so each call returns only what was recorded since the one
        // before.
        std::vector<std::string> calls;
        calls.swap(m_Presentation.m_Presentation.m_Calls);
        return calls;
    }

    std::filesystem::path m_Folder;
    bool m_MadeResourceManager = false;
    // Has no effect until UseFakeFonts installs it.
    CFakeFontDrawManager m_DrawManager;
    CScopedRecordingPresentation m_Presentation;
    // Must be declared before m_Manager, whose constructor takes its address; members are built in
    // this order and destroyed in reverse.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    std::vector<std::string> m_Loaded;
};

class CampaignManagementWndTest : public CampaignScreensTest
{
protected:
    // The base constructor has finished by now, so the layouts are indexed, the texts loaded and
    // the root sized before the window is created.
    CampaignManagementWndTest() { m_Screen = new CCampaignManagementWnd(&m_Root); }

    void OpenScreen() { Open(m_Screen, CAMPAIGN_SCREEN_KIND, nullptr); }

    CCampaignManagementWnd* m_Screen = nullptr;   // the root's tree deletes it
};
} // namespace

TEST_F(CampaignManagementWndTest, ListsTheStartableCampaignsAndGivesASingleOneTheWidePage)
{
    // Only Exile and Storm qualify for a row. Return is not a starting campaign, and Tutorial is a
    // starting one but is flagged as a tutorial, so each of the two is left out for a different
    // reason.
    const SCampaignFields exile = {"Exile", "The Exile", "1", "0", "Exile_"};
    const SCampaignFields storm = {"Storm", "The Storm", "1", "0", "Storm_"};
    const SCampaignFields follow = {"Return", "The Return", "0", "0", "Return_"};
    const SCampaignFields tutorial = {"Tutorial", "Tutorial", "1", "1", ""};
    struct SCase
    {
        const char* name;
        std::vector<SCampaignFields> campaigns;
        std::vector<std::string> rows;
        const char* title;
    };
    // The three cases cover one, two and no rows. Storm comes before Exile in the second to show
    // that the rows keep the definitions' order and are not sorted by name.
    const SCase cases[] = {
        {"one startable among others", {tutorial, exile, follow}, {"CampaignBookEntryWnd:The Exile"}, "The Exile"},
        {"two in list order",
         {storm, follow, exile},
         {"CampaignBookEntryWnd:The Storm", "CampaignBookEntryWnd:The Exile"},
         "Campaigns"},
        {"none", {tutorial, follow}, {}, "Campaigns"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // AddCampaign adds to the global list, so without this the second case would still hold
        // the first one's campaigns.
        UnloadCampaignDefs();
        for (const SCampaignFields& fields : c.campaigns) {
            AddCampaign(fields);
        }
        OpenScreen();
        EXPECT_EQ(CampaignRows(m_Screen->GetCampaignList()), c.rows);
        // Only exactly one row selects the page without a list. No rows at all shows the list
        // container, the same as two rows.
        const bool single = c.rows.size() == 1;
        EXPECT_EQ(m_Screen->IsControlHidden(CCampaignManagementWnd::CONTROL_CONTAINER_WITH_LIST), single);
        EXPECT_EQ(m_Screen->IsControlHidden(CCampaignManagementWnd::CONTROL_CONTAINER_NO_LIST), !single);
        EXPECT_EQ(CampaignControlText(m_Screen, CCampaignManagementWnd::CONTROL_TITLE), c.title);
        // The first campaign's page is filled without a click.
        const std::string description = c.rows.empty() ? "" : "About " + c.rows[0].substr(c.rows[0].find(':') + 1);
        // The expected text comes from the first row: "CampaignBookEntryWnd:The Exile" is cut
        // after its colon and gives "About The Exile". The texts of both containers are checked,
        // as both are filled whichever one is showing.
        EXPECT_EQ(CampaignControlText(m_Screen, CCampaignManagementWnd::CONTROL_BOOK_TEXT), description);
        EXPECT_EQ(CampaignControlText(m_Screen, CCampaignManagementWnd::CONTROL_BOOK_TEXT_2), description);
        // The update gives the manager a turn with the screen hidden before the next case queues
        // the same window again.
        m_Screen->Hide(true);
        m_Manager.Update();
        EXPECT_EQ(m_Screen->GetCampaignList()->GetEntryCount(), 0u) << "a hidden screen keeps no rows";
    }
}

// With no definitions loaded there is no selection to start, so the screen falls back on a fixed
// campaign name. That name is not in the empty list either, which gives the single log line, and
// the screen hides all the same.
TEST_F(CampaignManagementWndTest, StartNewWithoutACampaignAsksForTheMainCampaign)
{
    CTestLog log;
    OpenScreen();
    Press(m_Screen, CCampaignManagementWnd::CONTROL_START_NEW);
    EXPECT_TRUE(m_Screen->IsHidden(false));
    EXPECT_EQ(log.Count("Couldn't start campaign named MainOrvaneCampaign"), 1u);
}

TEST_F(CampaignManagementWndTest, ContinueIsEnabledOnlyForACampaignWhoseAutomaticSaveExists)
{
    AddCampaign({"Exile", "The Exile", "1", "0", "Exile_"});
    AddCampaign({"Storm", "The Storm", "1", "0", "Storm_"});
    std::error_code error;
    // An ofstream does not create missing folders, so the Campaign folder has to be there before
    // the save is written.
    std::filesystem::create_directories(m_Folder / "Campaign", error);
    // The name is the campaign's AutoSaveName, then "AutoSave", then the manager's extension:
    // "Exile_" gives Exile_AutoSave.OrvSav.
    const std::filesystem::path saved = m_Folder / "Campaign" / "Exile_AutoSave.OrvSav";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the screen looks for it.
    std::ofstream(saved) << "a saved game";

    OpenScreen();
    CCustomListBox* list = m_Screen->GetCampaignList();
    ASSERT_EQ(list->GetEntryCount(), 2u);
    // Nothing has been clicked yet: opening the screen already selects the first campaign and
    // looks for its save.
    EXPECT_FALSE(m_Screen->IsControlDisabled(CCampaignManagementWnd::CONTROL_CONTINUE));
    EXPECT_EQ(m_Screen->GetAutoSavePath(), saved.string());

    // Row 1 is The Storm, which has no save yet. The click sent below still reaches the window
    // although the button is disabled, so the window must ignore it and stay open.
    list->SelectEntryAt(1, true);
    EXPECT_TRUE(m_Screen->IsControlDisabled(CCampaignManagementWnd::CONTROL_CONTINUE));
    Press(m_Screen, CCampaignManagementWnd::CONTROL_CONTINUE);
    EXPECT_TRUE(m_Loaded.empty()) << "no save, nothing loads";
    EXPECT_FALSE(m_Screen->IsHidden(false));

    // Looked for again at every choice: a save made meanwhile counts.
    std::ofstream(m_Folder / "Campaign" / "Storm_AutoSave.OrvSav") << "a saved game";
    // Row 1 is already the selected one, so the test goes by way of row 0 to make choosing it a
    // new choice.
    list->SelectEntryAt(0, true);
    list->SelectEntryAt(1, true);
    EXPECT_FALSE(m_Screen->IsControlDisabled(CCampaignManagementWnd::CONTROL_CONTINUE));
    // Storm has a save too by now, so the one path loaded also shows that Continue follows the
    // current selection and not the save found last.
    list->SelectEntryAt(0, true);
    Press(m_Screen, CCampaignManagementWnd::CONTROL_CONTINUE);
    EXPECT_EQ(m_Loaded, std::vector<std::string>{saved.string()});
    EXPECT_TRUE(m_Screen->IsHidden(false));
}

TEST_F(CampaignManagementWndTest, AnAutoSaveNameWithSeparatorsIsWarnedAndNeverContinued)
{
    CTestLog log;
    // Joined under the Campaign folder, this name would climb two levels:
    // m_Folder/Campaign/../../Escape_AutoSave.OrvSav is a file beside m_Folder. The test puts a
    // real file there, so a disabled Continue comes from the name being refused and not from a
    // missing file.
    AddCampaign({"Escape", "The Escape", "1", "0", "../../Escape_"});
    std::error_code error;
    std::filesystem::create_directories(m_Folder / "Campaign", error);
    // What the unchecked join would have found, outside the campaign folder.
    std::ofstream(m_Folder.parent_path() / "Escape_AutoSave.OrvSav") << "not a save of ours";

    OpenScreen();
    EXPECT_EQ(log.Count("WARNING: CCampaignManagementWnd: campaign 'Escape' has no usable automatic save name"), 1u);
    EXPECT_TRUE(m_Screen->IsControlDisabled(CCampaignManagementWnd::CONTROL_CONTINUE));
    // The path stays empty, so a click that gets past the disabled button has nothing to load.
    EXPECT_EQ(m_Screen->GetAutoSavePath(), "");
    Press(m_Screen, CCampaignManagementWnd::CONTROL_CONTINUE);
    EXPECT_TRUE(m_Loaded.empty());
    // The rest of the page stands.
    EXPECT_EQ(CampaignControlText(m_Screen, CCampaignManagementWnd::CONTROL_BOOK_TEXT_2), "About The Escape");
    // This file lies outside m_Folder, so the destructor's clean-up would not remove it.
    std::filesystem::remove(m_Folder.parent_path() / "Escape_AutoSave.OrvSav", error);

    // Back hides the screen at once and queues the title screen. Only the queueing is checked, as
    // the fixture has no title window to show.
    Press(m_Screen, CCampaignManagementWnd::CONTROL_BACK);
    EXPECT_TRUE(m_Screen->IsHidden(false));
    EXPECT_EQ(g_CampaignScreensQueued.back(), TITLE_KIND);
}

namespace
{
// Adds the objectives popup to the common fixture, with helpers that build its request. The first
// tile of a request is centred on when the popup opens, the second when Done closes it.
class CampaignObjectivesPopupWndTest : public CampaignScreensTest
{
protected:
    CampaignObjectivesPopupWndTest() { m_Popup = new CCampaignObjectivesPopupWnd(&m_Root); }

    // A request of an objective (null text: none) with the tiles given.
    static SmartPtr<CQuestConditionMessageData> MakeObjectiveRequest(const char* text, const char* optional,
                                                                     int32_t firstX, int32_t firstY,
                                                                     int32_t secondX, int32_t secondY)
    {
        // Stays null when no text is given, and the request then carries no objective at all,
        // which is not the same as one with an empty text.
        SmartPtr<CObjectiveDef> objective;
        if (text != nullptr) {
            objective.Reset(new CObjectiveDef());
            objective->SetKeepAlive(0);
            objective->SetField("Text", text);
            // Must differ from the popup's fixed icon, or the icon check would prove nothing.
            objective->SetField("Icon", "Own_Icon.png");
            objective->SetField("IsOptional", optional);
        }
        SmartPtr<CQuestConditionMessageData> request(
            new CQuestConditionMessageData("The Lost Herd", objective.Get(), "Herd.png"));
        // A first x of -1 means no tiles: SetTiles is not called and the request keeps its own
        // defaults.
        if (firstX != -1) {
            request->SetTiles(firstX, firstY, secondX, secondY);
        }
        return request;
    }

    void OpenObjective(const char* text, const char* optional, int32_t firstX, int32_t firstY, int32_t secondX,
                       int32_t secondY)
    {
        // The temporary request lives until the end of this full expression, so it outlasts the
        // updates inside Open.
        Open(m_Popup, CAMPAIGN_OBJECTIVES_KIND,
             MakeObjectiveRequest(text, optional, firstX, firstY, secondX, secondY).Get());
    }

    int32_t DialogHeight() const
    {
        // A missing dialog gives -1, a height no test expects, so the comparison fails without a
        // null pointer being read.
        const MWin* dialog = m_Popup->GetControl(CCampaignObjectivesPopupWnd::CONTROL_DIALOG);
        return dialog != nullptr ? dialog->GetHeight() : -1;
    }

    CCampaignObjectivesPopupWnd* m_Popup = nullptr;   // the root's tree deletes it
};
} // namespace

TEST_F(CampaignObjectivesPopupWndTest, TheObjectiveShowsUnderItsHeaderWithTheManaIcon)
{
    struct SCase
    {
        const char* optional;
        const char* header;
    };
    // The same objective is sent twice with only IsOptional changed, so the header is the one
    // thing that may differ.
    for (const SCase& c : {SCase{"0", "Objectives"}, SCase{"1", "Optional Objectives"}}) {
        SCOPED_TRACE(c.header);
        OpenObjective("Find the herd in the hills", c.optional, -1, -1, -1, -1);
        EXPECT_EQ(CampaignControlText(m_Popup, CCampaignObjectivesPopupWnd::CONTROL_TITLE), "The Lost Herd");
        EXPECT_EQ(CampaignRows(m_Popup->GetObjectiveList()),
                  (std::vector<std::string>{std::string("CampaignObjectivesHeaderEntry:") + c.header,
                                            "CampaignObjectivesTextEntry:Find the herd in the hills"}));
        // Entry 0 is the header, so the objective's own row is entry 1.
        const auto* row = dynamic_cast<const CCampaignObjectivesTextEntry*>(m_Popup->GetObjectiveList()->GetEntry(1));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetIcon(), "Mana_32.png") << "whatever icon the objective names";
        Press(m_Popup, CCampaignObjectivesPopupWnd::CONTROL_DONE);
        m_Manager.Update();
    }
}

TEST_F(CampaignObjectivesPopupWndTest, TheDialogFollowsItsListAndShrinksToItsMarginsWithoutObjective)
{
    // The layout: a dialog 420 high around a list 132 high.
    const int32_t margins = 420 - 132;
    // Without an objective the header is left out too. The list counts as 0 high and the dialog
    // keeps just the 420 - 132 = 288 pixels around it.
    OpenObjective(nullptr, "0", -1, -1, -1, -1);
    EXPECT_TRUE(CampaignRows(m_Popup->GetObjectiveList()).empty());
    EXPECT_EQ(DialogHeight(), margins);
    EXPECT_EQ(CampaignControlText(m_Popup, CCampaignObjectivesPopupWnd::CONTROL_TITLE), "The Lost Herd");

    // Measured by the fake fonts, a long objective's request while shown.
    UseFakeFonts();
    // Given straight to the shown popup, which must then lay itself out again. 200 characters of
    // 10 pixels are 2000 pixels, more than the whole root's 1024, so the text cannot fit on one
    // line.
    m_Popup->SetMessageData(MakeObjectiveRequest(std::string(200, 'w').c_str(), "0", -1, -1, -1, -1).Get());
    const int32_t rows = m_Popup->GetObjectiveList()->GetRowsHeight();
    EXPECT_GT(rows, 28 + 36) << "a long objective grows its row";
    EXPECT_EQ(DialogHeight(), rows + margins);
    const MWin* done = m_Popup->GetControl(CCampaignObjectivesPopupWnd::CONTROL_DONE);
    ASSERT_NE(done, nullptr);
    // The distance from Done's top to the dialog's foot is 420 - 368 = 52 and must stay so at any
    // height: a dialog 500 high would have Done at 448.
    EXPECT_EQ(DialogHeight() - done->GetY(), 420 - 368) << "Done stays at the dialog's foot";
}

TEST_F(CampaignObjectivesPopupWndTest, TheMapIsCentredOnlyOnTheTilesOfTheRequestShown)
{
    // The tiles differ in all four numbers, so swapped pairs or swapped coordinates would show in
    // the recorded calls.
    OpenObjective("Reach the ford", "0", 3, 4, 7, 8);
    // The popup manager turns a page as it shows the popup.
    const std::vector<std::string> opened = TakeCalls();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "CentreMainMapView 3|4");
    // rfind with position 0 tests for a prefix; the rest of the sound's name is left open.
    EXPECT_EQ(opened[1].rfind("PlaySound TurnPage_", 0), 0u) << opened[1];
    Press(m_Popup, CCampaignObjectivesPopupWnd::CONTROL_DONE);
    EXPECT_TRUE(m_Popup->IsHidden(false));
    // The order matters here: the map is centred on the second tile before the button's sound is
    // played.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"CentreMainMapView 7|8", "PlaySound TEMP_BTN_BIG1|1|1"}));
    m_Manager.Update();

    // A later request without tiles: the earlier quest's location is not
    // centred on when it closes.
    OpenObjective("Hold the ford", "0", -1, -1, -1, -1);
    // Starting from 0 shows that the -1 below was written by the call and was not there already.
    // The same popup object served the request with tiles, so their values must have been
    // replaced.
    int32_t x = 0;
    int32_t y = 0;
    m_Popup->GetLookAtTile(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    Press(m_Popup, CCampaignObjectivesPopupWnd::CONTROL_DONE);
    // Closing may still play sounds, so each call is searched for the centring alone.
    for (const std::string& call : TakeCalls()) {
        EXPECT_EQ(call.find("CentreMainMapView"), std::string::npos) << call;
    }
}

// The shell's seam as a quest calls it: the text becomes the popup's own
// objective line, the request centring on the target tile first.
TEST_F(CampaignObjectivesPopupWndTest, TheShellSeamQueuesTheObjectiveWithItsTiles)
{
    // This object only makes the request. The recording presentation stays installed, so the
    // popup's own calls still end up in TakeCalls.
    CShellPresentation shell;
    shell.ShowQuestConditionPopup("The Lost Herd", "Bring the herd home", 9, 2, 4, 5);
    for (int i = 0; i < 10 && m_Popup->IsHidden(false); ++i) {
        m_Manager.Update();
    }
    ASSERT_FALSE(m_Popup->IsHidden(false));
    EXPECT_EQ(CampaignControlText(m_Popup, CCampaignObjectivesPopupWnd::CONTROL_TITLE), "The Lost Herd");
    EXPECT_EQ(CampaignRows(m_Popup->GetObjectiveList()),
              (std::vector<std::string>{"CampaignObjectivesHeaderEntry:Objectives",
                                        "CampaignObjectivesTextEntry:Bring the herd home"}));
    // The first pair of numbers is centred on at opening; the second, 4|5, is kept for closing.
    // at() throws if nothing was recorded, where [] would read past the end.
    EXPECT_EQ(TakeCalls().at(0), "CentreMainMapView 9|2");
    int32_t x = 0;
    int32_t y = 0;
    m_Popup->GetLookAtTile(x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 5);
}

namespace
{
// The pages have a header and a body, only a body, and only a header, so each gives different rows
// and a wrong page shows at once. The optional objective sits between two primary ones to test the
// grouping in the summary.
const std::vector<SCampaignPage> THREE_PAGES = {
    {"Chapter One", "The snow came early.", "Page_Sound", {"Hold the ford", "!Find the herd", "Raise a keep"}},
    {"", "Two", "", {}},
    {"Chapter Three", "", "", {}},
};

class CampaignBookWndsTest : public CampaignScreensTest
{
protected:
    CampaignBookWndsTest()
    {
        // Both windows exist in every test of this fixture, and a book goes to whichever one is
        // opened or handed the request.
        m_Details = new CCampaignDetailsWnd(&m_Root);
        m_Scroll = new CCampaignScrollPopupWnd(&m_Root);
    }

    void OpenBook(classEditFieldWin* window, int32_t kind, CGameTriggerResult_OpenCampaignBook* book)
    {
        // The pointer holds the request until this function returns, so it is alive for the whole
        // of Open.
        SmartPtr<CStoryBookWndMessageData> request(new CStoryBookWndMessageData(book));
        Open(window, kind, request.Get());
    }

    // "previous|next" shown, as "1" or "0".
    static std::string PageButtons(const classEditFieldWin* window, uint32_t previous, uint32_t next)
    {
        // The first of three pages gives "0|1", the middle one "1|1" and the last "1|0".
        return std::string(window->IsControlHidden(previous) ? "0" : "1") + "|" +
               (window->IsControlHidden(next) ? "0" : "1");
    }

    CCampaignDetailsWnd* m_Details = nullptr;        // the root's tree deletes it
    CCampaignScrollPopupWnd* m_Scroll = nullptr;     // the root's tree deletes it
};
} // namespace

TEST_F(CampaignBookWndsTest, BothWindowsTurnPagesAndShowOnlyTheButtonsThatLeadSomewhere)
{
    SmartPtr<CGameTriggerResult_OpenCampaignBook> book = MakeCampaignBook(THREE_PAGES);
    // One set of steps runs over both windows; this holds what differs between them.
    struct SWindow
    {
        classEditFieldWin* window;
        int32_t kind;
        uint32_t previous;
        uint32_t next;
        uint32_t done;
    };
    const SWindow windows[] = {
        {m_Details, CAMPAIGN_DETAILS_KIND, CCampaignDetailsWnd::CONTROL_PREVIOUS, CCampaignDetailsWnd::CONTROL_NEXT,
         CCampaignDetailsWnd::CONTROL_DONE},
        {m_Scroll, CAMPAIGN_SCROLL_KIND, CCampaignScrollPopupWnd::CONTROL_PREVIOUS,
         CCampaignScrollPopupWnd::CONTROL_NEXT, CCampaignScrollPopupWnd::CONTROL_DONE},
    };
    for (const SWindow& w : windows) {
        SCOPED_TRACE(w.window->GetName());
        // Drops what the previous window's round recorded, so the exact comparison below sees only
        // this opening.
        TakeCalls();
        OpenBook(w.window, w.kind, book.Get());
        // The first page's own sound as it opens.
        EXPECT_EQ(TakeCalls(), std::vector<std::string>{"PlaySound Page_Sound|0|0"});
        CCustomListBox* notes = w.window == m_Details ? m_Details->GetNoteList() : m_Scroll->GetNoteList();
        // Empty texts make no row. The page's three objectives are not among the notes either.
        EXPECT_EQ(CampaignRows(notes), (std::vector<std::string>{"CampaignScrollLargeHeaderEntry:Chapter One",
                                                                 "CampaignScrollTextEntry:The snow came early."}));
        EXPECT_EQ(PageButtons(w.window, w.previous, w.next), "0|1");
        Press(w.window, w.next);
        EXPECT_EQ(CampaignRows(notes), std::vector<std::string>{"CampaignScrollTextEntry:Two"});
        EXPECT_EQ(PageButtons(w.window, w.previous, w.next), "1|1");
        Press(w.window, w.next);
        EXPECT_EQ(CampaignRows(notes), std::vector<std::string>{"CampaignScrollLargeHeaderEntry:Chapter Three"});
        EXPECT_EQ(PageButtons(w.window, w.previous, w.next), "1|0");
        TakeCalls();
        Press(w.window, w.next);   // past the end: the last page, and the turn still heard
        EXPECT_EQ(CampaignRows(notes), std::vector<std::string>{"CampaignScrollLargeHeaderEntry:Chapter Three"});
        const std::vector<std::string> calls = TakeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].rfind("PlaySound TurnPage_", 0), 0u) << calls[0];
        // From page 3 two presses lead to page 1 and the third must change nothing. A page number
        // that went below the first would show in the buttons.
        Press(w.window, w.previous);
        Press(w.window, w.previous);
        Press(w.window, w.previous);   // before the first
        EXPECT_EQ(PageButtons(w.window, w.previous, w.next), "0|1");

        // A one-page book opens at its page with neither button, and
        // without a sound of its own to a page turn.
        Press(w.window, w.done);
        m_Manager.Update();
        SmartPtr<CGameTriggerResult_OpenCampaignBook> single = MakeCampaignBook({{"", "Alone", "", {}}});
        TakeCalls();
        OpenBook(w.window, w.kind, single.Get());
        const std::vector<std::string> opened = TakeCalls();
        ASSERT_FALSE(opened.empty());
        // The book's page names no sound, so the page turn takes its place as the first call
        // recorded.
        EXPECT_EQ(opened[0].rfind("PlaySound TurnPage_", 0), 0u) << opened[0];
        EXPECT_EQ(PageButtons(w.window, w.previous, w.next), "0|0");
        EXPECT_EQ(CampaignRows(notes), std::vector<std::string>{"CampaignScrollTextEntry:Alone"});
        Press(w.window, w.done);
        m_Manager.Update();
    }
}

TEST_F(CampaignBookWndsTest, TheSummaryShowsTwoObjectivesOfEachKindFromTheFirstPage)
{
    SmartPtr<CGameTriggerResult_OpenCampaignBook> book = MakeCampaignBook(THREE_PAGES);
    OpenBook(m_Details, CAMPAIGN_DETAILS_KIND, book.Get());
    // The page lists ford, herd, keep. The summary puts the primary ones first, so the keep moves
    // ahead of the optional herd, which gets a header of its own.
    const std::vector<std::string> summary = {
        "CampaignObjectivesHeaderEntry:Objectives", "CampaignObjectivesTextEntry:Hold the ford",
        "CampaignObjectivesTextEntry:Raise a keep", "CampaignObjectivesHeaderEntry:Optional Objectives",
        "CampaignObjectivesTextEntry:Find the herd"};
    EXPECT_EQ(CampaignRows(m_Details->GetObjectiveList()), summary);
    const auto* row = dynamic_cast<const CCampaignObjectivesTextEntry*>(m_Details->GetObjectiveList()->GetEntry(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetIcon(), "Own.png") << "the details show the objective's own icon";
    Press(m_Details, CCampaignDetailsWnd::CONTROL_NEXT);
    // Page two has no objectives, so a summary that followed the current page would be empty here.
    EXPECT_EQ(CampaignRows(m_Details->GetObjectiveList()), summary) << "turning pages leaves the summary";

    // Three primary objectives show two under one header; none optional
    // shows no second header.
    Press(m_Details, CCampaignDetailsWnd::CONTROL_DONE);
    m_Manager.Update();
    SmartPtr<CGameTriggerResult_OpenCampaignBook> plain =
        MakeCampaignBook({{"", "Body", "", {"First", "Second", "Third"}}});
    OpenBook(m_Details, CAMPAIGN_DETAILS_KIND, plain.Get());
    // "Third" is dropped by the limit of two for each kind.
    EXPECT_EQ(CampaignRows(m_Details->GetObjectiveList()),
              (std::vector<std::string>{"CampaignObjectivesHeaderEntry:Objectives",
                                        "CampaignObjectivesTextEntry:First", "CampaignObjectivesTextEntry:Second"}));
}

TEST_F(CampaignBookWndsTest, ANewBookOpensAtItsFirstPageAndABookWithoutPagesShowsAnEmptyOne)
{
    // Created before any request is handed over, because the exact counts at the end cover the
    // whole test.
    CTestLog log;
    SmartPtr<CGameTriggerResult_OpenCampaignBook> book = MakeCampaignBook(THREE_PAGES);
    SmartPtr<CGameTriggerResult_OpenCampaignBook> empty = MakeCampaignBook({});
    OpenBook(m_Details, CAMPAIGN_DETAILS_KIND, book.Get());
    Press(m_Details, CCampaignDetailsWnd::CONTROL_NEXT);
    Press(m_Details, CCampaignDetailsWnd::CONTROL_NEXT);
    // Pages count from 1, so two turns from the first page lead to 3. The value 0 is used for a
    // book without pages.
    ASSERT_EQ(m_Details->GetCurrentPage(), 3);

    // Fed straight on: a payload that replaces the book while shown.
    SmartPtr<CGameTriggerResult_OpenCampaignBook> other = MakeCampaignBook({{"", "A", "", {}}, {"", "B", "", {}}});
    SmartPtr<CStoryBookWndMessageData> next(new CStoryBookWndMessageData(other.Get()));
    m_Details->SetMessageData(next.Get());
    EXPECT_EQ(m_Details->GetCurrentPage(), 1);
    EXPECT_EQ(CampaignRows(m_Details->GetNoteList()), std::vector<std::string>{"CampaignScrollTextEntry:A"});

    SmartPtr<CStoryBookWndMessageData> none(new CStoryBookWndMessageData(empty.Get()));
    SmartPtr<CStoryBookWndMessageData> nullBook(new CStoryBookWndMessageData(nullptr));
    // Two ways of having no page: a book that is empty and no book at all. The smart pointers
    // outside the loop own the requests. The scroll was not opened in this test and must take the
    // payload while hidden.
    for (CStoryBookWndMessageData* request : {none.Get(), nullBook.Get()}) {
        m_Details->SetMessageData(request);
        m_Scroll->SetMessageData(request);
        EXPECT_EQ(m_Details->GetCurrentPage(), 0);
        EXPECT_EQ(PageButtons(m_Details, CCampaignDetailsWnd::CONTROL_PREVIOUS, CCampaignDetailsWnd::CONTROL_NEXT),
                  "0|0");
        EXPECT_EQ(PageButtons(m_Scroll, CCampaignScrollPopupWnd::CONTROL_PREVIOUS, CCampaignScrollPopupWnd::CONTROL_NEXT),
                  "0|0");
        EXPECT_TRUE(CampaignRows(m_Details->GetNoteList()).empty());
        EXPECT_TRUE(CampaignRows(m_Details->GetObjectiveList()).empty());
        EXPECT_TRUE(CampaignRows(m_Scroll->GetNoteList()).empty());
        // Neither button may move the page number away from 0 when there is nothing to turn to.
        Press(m_Details, CCampaignDetailsWnd::CONTROL_NEXT);
        Press(m_Scroll, CCampaignScrollPopupWnd::CONTROL_PREVIOUS);
        EXPECT_EQ(m_Details->GetCurrentPage(), 0);
        EXPECT_EQ(m_Scroll->GetCurrentPage(), 0);
    }
    EXPECT_EQ(log.Count("WARNING: CCampaignDetailsWnd: the campaign book 'Book_Test' has no page"), 1u);
    EXPECT_EQ(log.Count("WARNING: CCampaignScrollPopupWnd: the campaign book 'Book_Test' has no page"), 1u);
    // Two windows times two requests make four warnings. One from each window names Book_Test; the
    // other two come from the null book, which has no name to quote. The button presses add none.
    EXPECT_EQ(log.Count("has no page"), 4u);
}

TEST_F(CampaignBookWndsTest, TheScrollGrowsWithALongPageAndNeverShrinksBelowItsLayout)
{
    // 3000 characters of 10 pixels are 30000 pixels. Even across the root's full 1024 that is 30
    // lines of 16, or 480 pixels.
    const std::string body(3000, 'a');
    SmartPtr<CGameTriggerResult_OpenCampaignBook> book =
        MakeCampaignBook({{"Short", "", "", {}}, {"", body, "", {}}, {"", "", "", {}}});
    OpenBook(m_Scroll, CAMPAIGN_SCROLL_KIND, book.Get());
    // Measured by the fake fonts from here on.
    UseFakeFonts();
    // The same book in a new request makes the window measure its texts again, now with the fake
    // fonts, and start at the first page.
    SmartPtr<CStoryBookWndMessageData> measured(new CStoryBookWndMessageData(book.Get()));
    m_Scroll->SetMessageData(measured.Get());
    const MWin* back = m_Scroll->GetBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetHeight(), m_Scroll->GetBackLayoutHeight()) << "a short page keeps the layout's height";
    const MWin* done = m_Scroll->GetControl(CCampaignScrollPopupWnd::CONTROL_DONE);
    ASSERT_NE(done, nullptr);
    // Taken while the scroll is at its layout height, to be compared after it has grown.
    const int32_t doneFromFoot = back->GetHeight() - done->GetY();

    Press(m_Scroll, CCampaignScrollPopupWnd::CONTROL_NEXT);
    const CCustomListBox* notes = m_Scroll->GetNoteList();
    ASSERT_EQ(notes->GetEntryCount(), 1u);
    const MWin* text = notes->GetEntry(0)->GetControl(CCampaignScrollTextEntry::CONTROL_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->GetText()), body) << "the whole body";
    EXPECT_GT(back->GetHeight(), m_Scroll->GetBackLayoutHeight());
    // The scroll's height is its rows plus a fixed 100 pixels, so rows 1000 high would give 1100.
    EXPECT_EQ(back->GetHeight(), notes->GetRowsHeight() + (360 - 260));
    EXPECT_EQ(back->GetHeight() - done->GetY(), doneFromFoot) << "Done stays at the scroll's foot";

    Press(m_Scroll, CCampaignScrollPopupWnd::CONTROL_NEXT);
    EXPECT_TRUE(CampaignRows(notes).empty()) << "four empty texts, no row";
    // No rows plus 100 would be less than the layout's height, so the layout's height is the lower
    // limit. This also shows that the growth of the page before is undone.
    EXPECT_EQ(back->GetHeight(), m_Scroll->GetBackLayoutHeight());
}

TEST_F(CampaignBookWndsTest, TheDetailsHoldALongBodyToTheirNoteList)
{
    // Far more than the list holds: a row taller than its list would never
    // be drawn at all.
    SmartPtr<CGameTriggerResult_OpenCampaignBook> book = MakeCampaignBook({{"The Road", std::string(9000, 'r'), "", {}}});
    OpenBook(m_Details, CAMPAIGN_DETAILS_KIND, book.Get());
    // Only now, after the window has opened through the queue. The request below then has the body
    // measured: 90000 pixels of text, at least 88 lines of 16 or 1408 pixels even at the root's
    // full width, and so taller than the 768 high root.
    UseFakeFonts();
    SmartPtr<CStoryBookWndMessageData> measured(new CStoryBookWndMessageData(book.Get()));
    m_Details->SetMessageData(measured.Get());
    const CCustomListBox* notes = m_Details->GetNoteList();
    ASSERT_EQ(notes->GetEntryCount(), 2u);
    // The row keeps the whole text although its height is held back. CampaignRowText would add
    // "(not shown)" for a row left out of the layout, so the equality also proves that the body is
    // displayed.
    EXPECT_EQ(CampaignRowText(notes->GetEntry(1)), "CampaignScrollTextEntry:" + std::string(9000, 'r'));
    EXPECT_LE(notes->GetRowsHeight(), notes->GetHeight());
    // Guards against a row cut down to almost nothing, which would also pass the check on the
    // total height.
    EXPECT_GT(notes->GetEntry(1)->GetHeight(), notes->GetHeight() / 2) << "the body takes what the header leaves";
}
