// The lore book over the install's layouts and tables, shown through the
// popup queue: the history and its arrows, the sub-page a request keeps,
// the text chapters that take their index request's place, the monster
// list, the pagination of running text and the page of a subject that left
// the map.
#include "game/Screens/LoreBook/LoreBookWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestManager.h"
#include "game/Screens/LoreBook/LoreBookIndexEntryWnd.h"
#include "game/Screens/LoreBook/LoreBookPopupWnd.h"
#include "game/Screens/LoreBook/LoreBookTextEntryWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The popup whose textures count as loaded: no device loads them here.
class CReadyLoreBookPopup : public CLoreBookPopupWnd
{
public:
    using CLoreBookPopupWnd::CLoreBookPopupWnd;
    int PollResources() override
    {
        Initialize();
        return 1;
    }
};

class LoreBookWndTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        for (const char* table : {"LoreBookWnd.str", "KingdomWnd.str", "LoreBookPopupWnd.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        m_Popup = new CReadyLoreBookPopup(&m_Root);
        ASSERT_EQ(GetLoreBookPopupWnd(), m_Popup);
    }

    void TearDown() override
    {
        for (SmartPtr<CUnit>& unit : m_Units) {
            Player(2).RemoveUnit(unit.Get());
        }
        m_Units.clear();
        m_Popup->DeleteAllChildren();
        delete m_Popup;
        RunDeferredDeletion(1);
        ResourceRowTest::TearDown();
    }

    // The request queued for the popup and shown, as the game shows it.
    CLoreBookWnd* Open(CLoreBookMessages* request)
    {
        SmartPtr<CLoreBookMessages> held(request);
        QueueGamePopup(53, request, false);
        for (int frame = 0; frame < 4 && m_Popup->IsHidden(false); ++frame) {
            m_Manager.Update();
        }
        EXPECT_FALSE(m_Popup->IsHidden(false)) << "the popup's layouts are the install's";
        return m_Popup->GetBook();
    }

    static SmartPtr<CLoreBookMessages> Index(int32_t chapter)
    {
        return SmartPtr<CLoreBookMessages>(new CLoreBookWndMessageData_IndexMode(chapter));
    }

    static SmartPtr<CLoreBookMessages> Text(const std::string& text)
    {
        auto* page = new CLoreBookWndMessageData_StringMode();
        page->SetName(text.c_str());
        return SmartPtr<CLoreBookMessages>(page);
    }

    static void Press(CLoreBookWnd& book, uint32_t control)
    {
        book.HandleMessage(&book, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    static std::string Arrows(const CLoreBookWnd& book)
    {
        return std::string(book.IsControlHidden(CLoreBookWnd::CONTROL_LEFT_BUTTON) ? "-" : "<") +
               (book.IsControlHidden(CLoreBookWnd::CONTROL_RIGHT_BUTTON) ? "-" : ">");
    }

    static int32_t Chapter(const CLoreBookWnd& book, size_t index)
    {
        const auto* request = dynamic_cast<const CLoreBookWndMessageData_IndexMode*>(book.GetHistoryEntry(index));
        return request != nullptr ? request->GetChapter() : -1;
    }

    static std::vector<std::string> Titles(const CCustomListBox* grid)
    {
        std::vector<std::string> titles;
        for (uint32_t index = 0; grid != nullptr && index < grid->GetEntryCount(); ++index) {
            const auto* row = dynamic_cast<const classEditFieldWin*>(grid->GetEntry(index));
            const char* text = nullptr;
            if (dynamic_cast<const CLoreBookIndexEntryWnd*>(row) != nullptr) {
                text = row->GetStaticText(CLoreBookIndexEntryWnd::CONTROL_TITLE);
            } else if (const auto* paragraph = dynamic_cast<const CLoreBookTextEntryWnd*>(row)) {
                text = paragraph->GetText();
            }
            titles.push_back(text != nullptr ? text : "?");
        }
        return titles;
    }

    // A paragraph's height in the grid: what one line of text takes.
    static int32_t LineHeight(CCustomListBox* grid)
    {
        CLoreBookTextEntryWnd row(grid);
        row.SetText("x");
        return row.GetHeight();
    }

    void AddMonster(const char* name)
    {
        SmartPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetKeepAlive(0);
        unit->SetName(name);
        Player(2).AddUnit(unit.Get(), 1);
        m_Units.push_back(unit);
    }

    CLoreBookPopupWnd* m_Popup = nullptr;   // child of m_Root
    std::vector<SmartPtr<CUnit>> m_Units;
};
} // namespace

// Back and forward walk the history; a link from an older entry drops the
// newer ones; a lone page without sub-pages shows neither arrow.
TEST_F(LoreBookWndTest, TheHistoryWalksBackAndForwardAndALinkDropsTheNewerEntries)
{
    CLoreBookWnd* book = Open(Index(5).Get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetHistorySize(), 1u);
    EXPECT_EQ(Arrows(*book), "--") << "page count 0 and nothing else in the history";

    book->ShowRequest(Index(4).Get(), false);
    book->ShowRequest(Index(2).Get(), false);
    EXPECT_EQ(book->GetHistorySize(), 3u);
    EXPECT_EQ(Arrows(*book), "<-");
    Press(*book, CLoreBookWnd::CONTROL_LEFT_BUTTON);
    EXPECT_EQ(book->GetHistoryPosition(), 1);
    EXPECT_EQ(Arrows(*book), "<>");
    Press(*book, CLoreBookWnd::CONTROL_LEFT_BUTTON);
    EXPECT_EQ(book->GetHistoryPosition(), 0);
    EXPECT_EQ(Arrows(*book), "->");
    Press(*book, CLoreBookWnd::CONTROL_RIGHT_BUTTON);
    EXPECT_EQ(book->GetHistoryPosition(), 1);

    book->ShowRequest(Index(12).Get(), false);
    ASSERT_EQ(book->GetHistorySize(), 3u) << "the entry after the one shown went";
    EXPECT_EQ(Chapter(*book, 0), 5);
    EXPECT_EQ(Chapter(*book, 1), 4);
    EXPECT_EQ(Chapter(*book, 2), 12);
    EXPECT_EQ(book->GetPageMode(), CLoreBookWnd::PAGE_MODE_INDEX);
}

// A long text turned to its second double page, then a link, then back:
// the text comes back at that page.
TEST_F(LoreBookWndTest, ARequestKeepsTheSubPageLastShown)
{
    std::string text;
    for (int line = 0; line < 120; ++line) {
        text += "Paragraph " + std::to_string(line) + (line < 119 ? "\n" : "");
    }
    SmartPtr<CLoreBookMessages> long_text = Text(text);
    CLoreBookWnd* book = Open(long_text.Get());
    ASSERT_NE(book, nullptr);
    ASSERT_GT(long_text->GetPageCount(), 2);
    EXPECT_EQ(Arrows(*book), "->");
    Press(*book, CLoreBookWnd::CONTROL_RIGHT_BUTTON);
    EXPECT_EQ(book->GetCurrentPage(), 1);
    const std::vector<std::string> second = Titles(book->GetLeftGrid());
    ASSERT_FALSE(second.empty());

    book->ShowRequest(Index(5).Get(), false);
    EXPECT_EQ(Arrows(*book), "<-");
    Press(*book, CLoreBookWnd::CONTROL_LEFT_BUTTON);
    EXPECT_EQ(book->GetHistoryPosition(), 0);
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_EQ(Titles(book->GetLeftGrid()), second);
    EXPECT_EQ(Arrows(*book), "<>");
}

// A text chapter takes its index request's place: the left arrow goes back
// to the chapter index. An empty chapter keeps its index request.
TEST_F(LoreBookWndTest, ATextChapterReplacesItsIndexRequest)
{
    CLoreBookWnd* book = Open(Index(0).Get());
    ASSERT_NE(book, nullptr);
    const std::vector<std::string> chapters = Titles(book->GetLeftGrid());
    ASSERT_EQ(chapters.size(), 8u);
    EXPECT_EQ(chapters.front(), "1. Basic concepts");
    EXPECT_EQ(chapters.back(), "8. Combat");

    book->ShowRequest(Index(1).Get(), false);
    ASSERT_EQ(book->GetHistorySize(), 2u);
    EXPECT_NE(dynamic_cast<CLoreBookWndMessageData_StringMode*>(book->GetHistoryEntry(1)), nullptr);
    EXPECT_STREQ(book->GetStaticText(CLoreBookWnd::CONTROL_OBJECT_TITLE), "Basic concepts");
    Press(*book, CLoreBookWnd::CONTROL_LEFT_BUTTON);
    EXPECT_EQ(Titles(book->GetLeftGrid()), chapters);

    book->ShowRequest(Index(5).Get(), false);
    EXPECT_EQ(Chapter(*book, 1), 5);
    EXPECT_EQ(book->GetLeftGrid()->GetEntryCount(), 0u);
}

// Two requests for the popup are shown one after the other; the second
// starts a history of its own.
TEST_F(LoreBookWndTest, EachQueuedRequestStartsANewHistory)
{
    SmartPtr<CLoreBookMessages> first = Index(0);
    QueueGamePopup(53, first.Get(), false);
    CLoreBookWnd* book = Open(Index(4).Get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Chapter(*book, 0), 0);
    book->ShowRequest(Index(5).Get(), false);
    EXPECT_EQ(book->GetHistorySize(), 2u);
    // A click on the frame around the book closes it; the queue moves on.
    EXPECT_EQ(m_Popup->HandleMessage(m_Popup, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 1);
    EXPECT_TRUE(m_Popup->IsHidden(false));
    for (int frame = 0; frame < 4 && m_Popup->IsHidden(false); ++frame) {
        m_Manager.Update();
    }
    EXPECT_FALSE(m_Popup->IsHidden(false));
    ASSERT_EQ(book->GetHistorySize(), 1u);
    EXPECT_EQ(Chapter(*book, 0), 4);
}

// The monsters sorted, a name twice listed once; past the last page the
// left page says there are none. Grids with no room give one empty page.
TEST_F(LoreBookWndTest, TheMonsterListSortsDropsTwinsAndSaysWhenPastTheEnd)
{
    m_World->WildCreaturesPlayerIndex = 2;
    for (const char* name : {"Wolf", "Bat", "Wolf", "Ogre"}) {
        AddMonster(name);
    }
    SmartPtr<CLoreBookMessages> list = Index(10);
    CLoreBookWnd* book = Open(list.Get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Titles(book->GetLeftGrid()), (std::vector<std::string>{"Bat", "Ogre", "Wolf"}));
    EXPECT_EQ(list->GetPageCount(), 1);
    EXPECT_FALSE(book->GetOverflowGrid()->IsHidden(false)) << "the list's right page";

    list->SetCurrentPage(1);
    book->ShowRequest(list.Get(), true);
    EXPECT_EQ(Titles(book->GetLeftGrid()), (std::vector<std::string>{"No monsters roam the land that you know of."}));

    list->SetCurrentPage(0);
    book->GetLeftGrid()->SetSize(book->GetLeftGrid()->GetWidth(), 0);
    book->GetOverflowGrid()->SetSize(book->GetOverflowGrid()->GetWidth(), 0);
    book->ShowRequest(list.Get(), true);
    EXPECT_EQ(list->GetPageCount(), 1) << "no row fits: one page, never a division by zero";
    EXPECT_EQ(book->GetOverflowGrid()->GetEntryCount(), 0u);
}

// Paragraphs fill the left page, then the right, then the next double
// page; grids too small for any row still give each paragraph a side.
TEST_F(LoreBookWndTest, PaginationFillsSidesInOrderAndAlwaysEnds)
{
    CLoreBookWnd* book = Open(Index(5).Get());
    ASSERT_NE(book, nullptr);
    CCustomListBox* left = book->GetLeftGrid();
    CCustomListBox* right = book->GetRightGrid();
    const int32_t line = LineHeight(left);
    ASSERT_GT(line, 0);
    struct SCase { const char* name; int32_t leftLines, rightLines, paragraphs; std::vector<size_t> lefts, rights; };
    const SCase cases[] = {
        {"one paragraph", 3, 3, 1, {1}, {0}},
        {"left filled exactly, the next goes right", 3, 3, 4, {3}, {1}},
        {"two double pages", 3, 3, 8, {3, 2}, {3, 0}},
        {"grids too small for a row: one a side", 0, 0, 5, {1, 1, 1}, {1, 1, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A grid a pixel high stands for one too small for any row.
        left->SetSize(left->GetWidth(), int16_t(std::max(line * c.leftLines, 1)));
        right->SetSize(right->GetWidth(), int16_t(std::max(line * c.rightLines, 1)));
        std::vector<std::string> paragraphs;
        for (int32_t index = 0; index < c.paragraphs; ++index) {
            paragraphs.push_back("p" + std::to_string(index));
        }
        std::vector<std::vector<std::string>> lefts;
        std::vector<std::vector<std::string>> rights;
        book->Paginate(paragraphs, lefts, rights);
        ASSERT_EQ(lefts.size(), c.lefts.size());
        ASSERT_EQ(rights.size(), c.rights.size());
        std::vector<std::string> order;
        for (size_t page = 0; page < lefts.size(); ++page) {
            EXPECT_EQ(lefts[page].size(), c.lefts[page]) << page;
            EXPECT_EQ(rights[page].size(), c.rights[page]) << page;
            order.insert(order.end(), lefts[page].begin(), lefts[page].end());
            order.insert(order.end(), rights[page].begin(), rights[page].end());
        }
        EXPECT_EQ(order, paragraphs) << "every paragraph once, in order";
    }
    // A thousand log lines: all kept, every page used.
    left->SetSize(left->GetWidth(), int16_t(line * 10));
    right->SetSize(right->GetWidth(), int16_t(line * 10));
    std::vector<std::string> lines(1000, "A line of the log\n");
    std::vector<std::vector<std::string>> lefts;
    std::vector<std::vector<std::string>> rights;
    book->Paginate(lines, lefts, rights);
    size_t total = 0;
    for (size_t page = 0; page < lefts.size(); ++page) {
        EXPECT_FALSE(lefts[page].empty()) << page;
        total += lefts[page].size() + rights[page].size();
    }
    EXPECT_EQ(total, lines.size());
    EXPECT_EQ(lefts.size(), 100u) << "a log line ends in a line feed: two lines of text, five a side";
}

// A map object that went while its request waited: a warning and an empty
// page, the mode still set.
TEST_F(LoreBookWndTest, ASubjectGoneFromTheMapLeavesAnEmptyPage)
{
    SmartPtr<CTestHub> hut(new CTestHub());
    hut->SetName("Old Hut");
    SmartPtr<CLoreBookMessages> request(new CLoreBookWndMessageData_BasicGameObject(hut.Get()));
    hut->SetDestroyed(true, false);
    CTestLog log;
    CLoreBookWnd* book = Open(request.Get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetPageMode(), CLoreBookWnd::PAGE_MODE_GAME_OBJECT);
    EXPECT_EQ(book->GetShownGameObject(), nullptr);
    EXPECT_EQ(book->GetLeftGrid()->GetEntryCount(), 0u);
    EXPECT_EQ(log.Count("WARNING: CLoreBookWnd: 'Old Hut' is no longer on the map"), 1u) << log.Read();
}

// The improvement list leaves out city hubs and what the build list hides;
// what is left is sorted by name, capitals first.
TEST_F(LoreBookWndTest, TheImprovementListLeavesOutHubsAndHiddenTypes)
{
    struct SType { const char* name; const char* display; const char* field; const char* value; };
    // Names that sort before any other type a test may have registered.
    const SType types[] = {
        {"LoreTest_Well", "!well", nullptr, nullptr},
        {"LoreTest_Hub", "!Hub", "IsCityHub", "1"},
        {"LoreTest_Hidden", "!Hidden", "HideInBuildList", "1"},
        {"LoreTest_Mill", "!Mill", nullptr, nullptr},
    };
    for (const SType& t : types) {
        SmartPtr<CImprovementType> type;
        type.Attach(FindOrCreateImprovementType(t.name));
        ASSERT_TRUE(type);
        type->SetField("DisplayName", t.display);
        if (t.field != nullptr) {
            type->SetField(t.field, t.value);
        }
    }
    CLoreBookWnd* book = Open(Index(7).Get());
    ASSERT_NE(book, nullptr);
    const std::vector<std::string> titles = Titles(book->GetLeftGrid());
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0], "!Mill");
    EXPECT_EQ(titles[1], "!well");
    for (const std::string& title : titles) {
        EXPECT_NE(title, "!Hub");
        EXPECT_NE(title, "!Hidden");
    }
    DestroyImprovementTypes();
}

// As the game shuts down the book lets go of every definition it holds
// (history, shown subject, rows), before the definitions are unloaded.
TEST_F(LoreBookWndTest, ReleasingSubjectsLetsGoOfEveryDefinition)
{
    SmartPtr<CImprovementType> type(new CImprovementType());
    type->SetKeepAlive(0);
    type->SetInternalName("LoreTest_Tower", 1);
    type->SetField("DisplayName", "Tower");
    const int32_t before = type->GetRefCount();
    CLoreBookWnd* book = Open(SmartPtr<CLoreBookMessages>(new CLoreBookWndMessageData_DataDefObject(type.Get())).Get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetShownDefinition(), type.Get());
    EXPECT_GT(type->GetRefCount(), before);
    // Closed: the queue lets go of its request; the book keeps its history.
    m_Popup->Hide(true);
    m_Manager.Update();
    EXPECT_EQ(book->GetHistorySize(), 1u);
    m_Popup->ReleaseSubjects();
    RunDeferredDeletion(1);
    EXPECT_EQ(book->GetHistorySize(), 0u);
    EXPECT_EQ(type->GetRefCount(), before);
}

// The quest pages hold a reference of their own to each of the player's
// quests, which the manager only lends: showing the pages again and again
// and letting them go leaves the manager's quest as it was (the book let go
// of one reference too many, and the quest's memory went while the manager
// still listed it).
TEST_F(LoreBookWndTest, TheQuestPagesHoldTheirOwnReferences)
{
    ReadXml("<QuestDefs><QuestDef InternalName='Test_BookQuest'><DisplayName>Book Quest</DisplayName>"
            "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID></QuestObjectiveDef></QuestDef>"
            "</QuestDefs>",
            "quests.xml");
    FinalizeQuestDefs();
    m_World->LocalPlayerIndex = 0;
    CPlayer& player = Player(0);
    player.SetPlayerIndex(0);
    player.Initialize();
    CQuestManager* quests = player.GetQuestManager();
    ASSERT_NE(quests, nullptr);
    SmartPtr<CQuestDef> def;
    def.Attach(FindQuestDef("Test_BookQuest"));
    ASSERT_TRUE(def);
    const int32_t instance = quests->OfferQuest(def.Get(), &player, 0, 0, 9, -1, -1);
    ASSERT_GE(instance, 0);
    quests->RespondToOffer(instance, 1);
    // Without conditions to wait for, the quest taken up is done at once.
    ASSERT_EQ(quests->GetNumActiveQuests() + quests->GetNumCompletedQuests(), 1);
    CQuestData* quest = quests->GetNumActiveQuests() == 1 ? quests->GetActiveQuest(0) : quests->GetCompletedQuest(0);
    const int32_t lent = quest->GetRefCount();

    CLoreBookWnd* book = Open(Index(0).Get());
    ASSERT_NE(book, nullptr);
    for (int shown = 0; shown < 3; ++shown) {
        book->OpenQuests(&player);
    }
    EXPECT_EQ(book->GetQuestCount(), 1u);
    EXPECT_EQ(quest->GetRefCount(), lent + 1);
    book->ReleaseSubjects();
    EXPECT_EQ(quest->GetRefCount(), lent);
    quests->Clear();
}
