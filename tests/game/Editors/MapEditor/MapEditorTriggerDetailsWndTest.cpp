// The trigger details on the install's layouts: the trigger found by id
// and kind (an unknown one said and nothing shown), Done writing the typed
// name and player back, a player id below -1 kept as -1, a result made by
// the new-result dialog listed once the dialog is gone, and Remove taking
// the chosen results off the trigger itself.

#include "game/Editors/MapEditor/MapEditorTriggerDetailsWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EntryField.h"
#include "game/Editors/MapEditor/MapEditorNewResultWnd.h"
#include "game/Editors/MapEditor/MapEditorTriggerDetailsInfoSubWnd.h"
#include "game/Editors/MapEditor/MapEditorTriggerDetailsMessageData.h"
#include "game/Editors/MapEditor/MapEditorTriggerDetailsResultsSubWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSetsEntryWnd.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/GameTriggerResult.h"
#include "tests/game/Editors/MapEditor/MapEditorNewItemDialogFixture.h"

#include <climits>
#include <string>
#include <vector>

namespace
{
// Both numbers are compared with the popup ids in the manager's queue, by CountQueued and by the
// search for the new-result request, so they have to equal the ids the windows queue under.
constexpr int32_t TRIGGER_DETAILS_TEST_POPUP = 29;
constexpr int32_t NEW_RESULT_TEST_POPUP = 27;

// The details and the new-result dialog made as the editor window makes
// them; one ResourceLevel trigger in the world's trigger manager.
class MapEditorTriggerDetailsWndTest : public MapEditorNewItemDialogTest
{
protected:
    MapEditorTriggerDetailsWndTest()
    {
        GetStringTableManager().LoadFile(
            (std::string(GetTestDataDir()) + "/Data/English/MapEditorTriggerDetailsWnd.str").c_str());
        m_Details = new CMapEditorTriggerDetailsWnd(&m_Root);
        // OpenTriggerDetails refuses to queue when there is no details window, and this global is
        // null once the window is deleted. It is set by hand here, so the opening tests depend on
        // it.
        g_pMapEditorTriggerDetailsWnd = m_Details;
        g_pMapEditorNewResultWnd = new CMapEditorNewResultWnd(&m_Root);
        m_Details->Initialize();

        CTriggerManager* manager = GetTriggerManager();
        m_Trigger.Attach(manager->CreateTrigger(CGameTrigger::KIND_RESOURCE_LEVEL, 1));
        m_Trigger->SetName("Gold Rush");
        m_Trigger->SetPlayerID(2);
        manager->AddTrigger(m_Trigger.Get());
    }

    // Hands the request straight to the window, past the popup queue. SetMessageData already looks
    // the trigger up, before the window is shown, so a wrong id or kind is known by the time Show
    // runs.
    void Open(int32_t id, int32_t kind)
    {
        SmartPtr<CMapEditorTriggerDetailsMessageData> request(new CMapEditorTriggerDetailsMessageData(id, kind));
        m_Details->SetMessageData(request.Get());
        m_Details->Show();
    }
    void OpenTheTrigger() { Open(m_Trigger->GetTriggerID(), CGameTrigger::KIND_RESOURCE_LEVEL); }

    CMapEditorTriggerDetailsInfoSubWnd* Info() const { return m_Details->GetInfoPage(); }
    CMapEditorTriggerDetailsResultsSubWnd* Results() const { return m_Details->GetResultsPage(); }

    // The ASSERT returns from this helper only, not from the test that called it. If no result is
    // made, the test runs on with a trigger that lacks it, and the name comparisons fail later.
    void AddResult(int32_t kind, const char* name)
    {
        SmartPtr<CGameTriggerResult> result;
        result.Attach(CreateTriggerResult(kind));
        ASSERT_TRUE(result);
        result->SetInternalName(name, 1);
        m_Trigger->AddResult(result.Get());
    }

    // The list's rows as the player reads them, in order.
    std::vector<std::string> RowTexts() const
    {
        // Each row becomes "index:text", such as "0:FirstLight". A row of another class or a
        // hidden one becomes "?" rather than being skipped, so the number of texts still equals
        // the number of rows. A missing list gives no texts.
        std::vector<std::string> texts;
        const CCustomListBox* list = Results()->GetList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            const auto* row = dynamic_cast<const CParticleEditorKeyframesSetsEntryWnd*>(list->GetEntry(i));
            // A row the list has not placed and shown is none the player sees.
            texts.push_back(row != nullptr && !row->IsHidden(false)
                                ? std::to_string(row->GetSetIndex()) + ":" + row->GetRowText()
                                : "?");
        }
        return texts;
    }
    // Reads the trigger itself where RowTexts reads the list. The two differ while a new result
    // waits to be listed, which is how the tests tell a change to the trigger from a refresh of
    // the page.
    std::vector<std::string> ResultNames() const
    {
        std::vector<std::string> names;
        for (const CGameTriggerResult* result : m_Trigger->GetResults()) {
            names.emplace_back(result->GetInternalName());
        }
        return names;
    }

    // The results page lists new results on a tick, so a test has to send one before it looks for
    // the new row.
    static void Tick(classEditFieldWin* page) { page->HandleMessage(page, MakeMWinMessage(MWIN_TICK, 0), 20, 0); }
    static void Enter(classEditFieldWin* page, uint32_t control)
    {
        page->HandleMessage(page, MakeMWinMessage(EntryField::MSG_ENTER, uint16_t(control)), 0, 0);
    }

    CMapEditorTriggerDetailsWnd* m_Details = nullptr;   // the root's tree deletes it
    // The tests' own reference: the trigger can still be read after Done has made the window and
    // its pages let go of it.
    SmartPtr<CGameTrigger> m_Trigger;
};

TEST_F(MapEditorTriggerDetailsWndTest, TheLayoutMakesBothPagesAndTheInfoPageShowsFirst)
{
    // The pages are null when the layout lacks their controls, so these stop the test before the
    // lines below call through them.
    ASSERT_NE(Info(), nullptr);
    ASSERT_NE(Results(), nullptr);
    ASSERT_NE(Results()->GetList(), nullptr);
    EXPECT_EQ(m_Log.Count("WARNING: "), 0u) << m_Log.Read();
    OpenTheTrigger();
    EXPECT_FALSE(Info()->IsHidden(false));
    EXPECT_TRUE(Results()->IsHidden(false));
    // Each tab has to show its own page and hide the other, so both pages are checked after every
    // click.
    m_Details->HandleMessage(m_Details, ButtonMessage(CMapEditorTriggerDetailsWnd::CONTROL_RESULTS_TAB), 0, 0);
    EXPECT_TRUE(Info()->IsHidden(false));
    EXPECT_FALSE(Results()->IsHidden(false));
    m_Details->HandleMessage(m_Details, ButtonMessage(CMapEditorTriggerDetailsWnd::CONTROL_TRIGGER_TAB), 0, 0);
    EXPECT_FALSE(Info()->IsHidden(false));
    EXPECT_TRUE(Results()->IsHidden(false));
}

TEST_F(MapEditorTriggerDetailsWndTest, FindsTheTriggerByIdAndKindAndSaysWhenNoneIs)
{
    const int32_t id = m_Trigger->GetTriggerID();
    struct SCase
    {
        const char* name;
        int32_t id;
        int32_t kind;
        bool found;
    };
    // A kind that has a table limits the search to that table, so the right id under
    // KIND_WORLD_TILE finds nothing. Both -1 and a number past the tables, such as 99, leave the
    // kind out and the id alone decides.
    const SCase cases[] = {
        {"its own kind", id, CGameTrigger::KIND_RESOURCE_LEVEL, true},
        {"any kind", id, -1, true},
        {"a kind past the tables", id, 99, true},
        {"another kind's table", id, CGameTrigger::KIND_WORLD_TILE, false},
        {"an id no kind holds", id + 40, -1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log keeps growing through the cases, so each one compares with the count taken just
        // before it opens. The fourth case goes from 0 to 1 and the fifth from 1 to 2, while a
        // found trigger adds none.
        const size_t warnings = m_Log.Count("WARNING: CMapEditorTriggerDetailsWnd: no trigger");
        Open(c.id, c.kind);
        CGameTrigger* want = c.found ? m_Trigger.Get() : nullptr;
        EXPECT_EQ(m_Details->GetTrigger(), want);
        EXPECT_EQ(Info()->GetTrigger(), want);
        EXPECT_EQ(Results()->GetTrigger(), want);
        EXPECT_EQ(m_Log.Count("WARNING: CMapEditorTriggerDetailsWnd: no trigger"), warnings + (c.found ? 0 : 1));
        // Done empties the pages between cases. Without it a case that finds nothing would still
        // see the trigger of the case before on both pages, as the next test shows.
        m_Details->Done();
    }
}

// A miss clears the window's own trigger but does not reach the pages. Until Done, then, the
// window and its pages can disagree, and a null trigger in the window does not mean that the pages
// are empty.
TEST_F(MapEditorTriggerDetailsWndTest, UnknownIdLeavesThePagesWithWhatTheyHeld)
{
    OpenTheTrigger();
    Open(m_Trigger->GetTriggerID() + 7, -1);
    EXPECT_EQ(m_Details->GetTrigger(), nullptr);
    // Without Done in between the pages still show the trigger before.
    EXPECT_EQ(Info()->GetTrigger(), m_Trigger.Get());
    EXPECT_STREQ(Info()->GetEntryFieldText(CMapEditorTriggerDetailsInfoSubWnd::CONTROL_NAME), "Gold Rush");
}

TEST_F(MapEditorTriggerDetailsWndTest, DoneWritesTheNameAndPlayerAndLetsTheTriggerGo)
{
    OpenTheTrigger();
    CMapEditorTriggerDetailsInfoSubWnd* info = Info();
    EXPECT_STREQ(info->GetEntryFieldText(CMapEditorTriggerDetailsInfoSubWnd::CONTROL_NAME), "Gold Rush");
    EXPECT_STREQ(info->GetEntryFieldText(CMapEditorTriggerDetailsInfoSubWnd::CONTROL_PLAYER), "2");

    // Set without a key typed: only Done carries the edits.
    info->SetEntryField(CMapEditorTriggerDetailsInfoSubWnd::CONTROL_NAME, "Vale Silver", 0);
    info->SetEntryField(CMapEditorTriggerDetailsInfoSubWnd::CONTROL_PLAYER, "-5", 0);
    // The new texts stand in the fields, but the trigger has not been touched yet. This makes sure
    // that the changes seen below come from Done.
    EXPECT_EQ(m_Trigger->GetName(), "Gold Rush");
    // One click does it all: the fields are read into the trigger, with -5 raised to -1, the
    // window hides, and the window and both pages drop the trigger. The fields have to be read
    // before the trigger is let go.
    m_Details->HandleMessage(m_Details, ButtonMessage(CMapEditorTriggerDetailsWnd::CONTROL_DONE), 0, 0);

    EXPECT_EQ(m_Trigger->GetName(), "Vale Silver");
    EXPECT_STREQ(m_Trigger->GetInternalName(), "Vale Silver");
    EXPECT_EQ(m_Trigger->GetPlayerID(), -1);
    EXPECT_TRUE(m_Details->IsHidden(false));
    EXPECT_EQ(m_Details->GetTrigger(), nullptr);
    EXPECT_EQ(Info()->GetTrigger(), nullptr);
    EXPECT_EQ(Results()->GetTrigger(), nullptr);
    // The manager alone holds it again.
    SmartPtr<CGameTrigger> found;
    // Searching by the new name gives the same object, so the edit renames the trigger in place
    // and the manager's search follows it.
    found.Attach(GetTriggerManager()->FindTriggerByName("Vale Silver"));
    EXPECT_EQ(found.Get(), m_Trigger.Get());
}

TEST_F(MapEditorTriggerDetailsWndTest, EnterInThePlayerFieldKeepsNoIdBelowMinusOne)
{
    OpenTheTrigger();
    CMapEditorTriggerDetailsInfoSubWnd* info = Info();
    struct SCase
    {
        const char* typed;
        const char* shown;
        int32_t player;
    };
    // A number below -1 is replaced by -1 in the field as well as in the trigger. An empty text
    // counts as 0, yet the field stays empty instead of showing a 0. That case follows the one
    // with 3, so the 0 must really have been written and cannot be left over.
    const SCase cases[] = {
        {"-5", "-1", -1},
        {"-1", "-1", -1},
        {"3", "3", 3},
        {"", "", 0},
        // The layout's field holds six characters.
        {"-99999999", "-1", -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed);
        info->SetEntryField(CMapEditorTriggerDetailsInfoSubWnd::CONTROL_PLAYER, c.typed, 0);
        Enter(info, CMapEditorTriggerDetailsInfoSubWnd::CONTROL_PLAYER);
        EXPECT_STREQ(info->GetEntryFieldText(CMapEditorTriggerDetailsInfoSubWnd::CONTROL_PLAYER), c.shown);
        EXPECT_EQ(m_Trigger->GetPlayerID(), c.player);
    }
    // Far more digits than a number holds: the largest id, no overflow.
    EXPECT_EQ(CMapEditorTriggerDetailsInfoSubWnd::ParsePlayerId("99999999999"), INT32_MAX);
    // On the negative side the limit is -1, not the smallest number. A null text reads as 0, just
    // like an empty one.
    EXPECT_EQ(CMapEditorTriggerDetailsInfoSubWnd::ParsePlayerId("-99999999999"), -1);
    EXPECT_EQ(CMapEditorTriggerDetailsInfoSubWnd::ParsePlayerId(nullptr), 0);
    // Typed key by key: the "-" alone stays, the 5 after it turns it to -1,
    // and typing goes on after the -1.
    auto* field = dynamic_cast<EntryField*>(info->GetControl(CMapEditorTriggerDetailsInfoSubWnd::CONTROL_PLAYER));
    ASSERT_NE(field, nullptr);
    // The last case left "-1" in the field. The text and the cursor are reset so that the keys
    // below start from an empty field.
    field->SetText("");
    field->SetCursor(0);
    field->HandleKey('-');
    // A lone "-" must not be corrected at once, or no negative id could be typed at all.
    EXPECT_STREQ(field->GetBuffer(), "-");
    field->HandleKey('5');
    // "-5" is below -1, so the whole text is replaced while typing, and the trigger has the -1
    // without Enter. The cursor at 2 stands behind both characters of the new text.
    EXPECT_STREQ(field->GetBuffer(), "-1");
    EXPECT_EQ(m_Trigger->GetPlayerID(), -1);
    EXPECT_EQ(field->GetCursor(), 2);
    // The name field names the trigger as it is typed.
    info->SetEntryField(CMapEditorTriggerDetailsInfoSubWnd::CONTROL_NAME, "Iron Hills", 0);
    Enter(info, CMapEditorTriggerDetailsInfoSubWnd::CONTROL_NAME);
    EXPECT_STREQ(m_Trigger->GetInternalName(), "Iron Hills");
}

// Follows a result from the New button to its row. The button queues the dialog's popup and marks
// a refresh as pending, Create puts the result on the trigger, and the page lists it on the first
// tick after the request has left the queue.
TEST_F(MapEditorTriggerDetailsWndTest, AResultMadeByTheNewResultDialogIsListedOnceTheDialogIsGone)
{
    AddResult(0, "FirstLight");
    OpenTheTrigger();
    CMapEditorTriggerDetailsResultsSubWnd* results = Results();
    m_Details->HandleMessage(m_Details, ButtonMessage(CMapEditorTriggerDetailsWnd::CONTROL_RESULTS_TAB), 0, 0);
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"0:FirstLight"}));

    results->HandleMessage(results, ButtonMessage(CMapEditorTriggerDetailsResultsSubWnd::CONTROL_NEW), 0, 0);
    ASSERT_EQ(CountQueued(NEW_RESULT_TEST_POPUP), 1u);
    EXPECT_TRUE(results->IsRefreshPending());
    // The request is searched for rather than taken to be the first. The loop has no end check of
    // its own: the ASSERT above, that exactly one such request is queued, is what makes it stop.
    size_t position = 0;
    while (m_Manager.GetRequestAt(position).m_PopupId != NEW_RESULT_TEST_POPUP) {
        ++position;
    }
    // The dialog answers as the player would: the first kind, a name, Create.
    CMapEditorNewResultWnd* dialog = g_pMapEditorNewResultWnd;
    dialog->SetMessageData(m_Manager.GetRequestAt(position).GetMessageData());
    dialog->SetChosenEntry(0);
    dialog->SetNameText("LiftTheFog");
    dialog->Show();
    ASSERT_EQ(dialog->Create(), 1);
    // The trigger has the new result as soon as Create returns, while the list still shows one
    // row.
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"FirstLight", "LiftTheFog"}));

    // Still queued: the list waits.
    Tick(results);
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"0:FirstLight"}));
    // Taking the request out of the queue stands for the dialog having closed. The tick before it
    // changed nothing and the one after it fills the list, so the queue is what the refresh waits
    // for.
    m_Manager.RemoveRequestAt(position);
    Tick(results);
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"0:FirstLight", "1:LiftTheFog"}));
    EXPECT_FALSE(results->IsRefreshPending());
}

TEST_F(MapEditorTriggerDetailsWndTest, RemoveTakesTheChosenResultsOffTheTrigger)
{
    AddResult(0, "Alpha");
    AddResult(0, "Beta");
    AddResult(0, "Gamma");
    OpenTheTrigger();
    CMapEditorTriggerDetailsResultsSubWnd* results = Results();
    CCustomListBox* list = results->GetList();
    ASSERT_NE(list, nullptr);
    // The rows 0 and 2 are fetched below, so a shorter list has to end the test here.
    ASSERT_EQ(list->GetEntryCount(), 3u);

    // Nothing chosen: nothing goes.
    results->HandleMessage(results, ButtonMessage(CMapEditorTriggerDetailsResultsSubWnd::CONTROL_REMOVE), 0, 0);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));

    // The chosen rows have an unchosen one between them. Once Alpha is gone, Gamma moves from
    // index 2 to 1, so removing by the old indices from the front would miss it.
    list->SetSelectedEntry(list->GetEntry(0), false, true);
    list->SetSelectedEntry(list->GetEntry(2), false, true);
    results->HandleMessage(results, ButtonMessage(CMapEditorTriggerDetailsResultsSubWnd::CONTROL_REMOVE), 0, 0);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Beta"}));
    // Beta was row 1 and is now row 0: the rows are numbered anew after a removal.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"0:Beta"}));

    // Opened again, the trigger shows what it kept.
    m_Details->Done();
    OpenTheTrigger();
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"0:Beta"}));
}

TEST_F(MapEditorTriggerDetailsWndTest, OpeningQueuesTheDetailsOnlyWithAWindow)
{
    ASSERT_EQ(OpenTriggerDetails(m_Trigger->GetTriggerID(), -1), 1);
    ASSERT_EQ(CountQueued(TRIGGER_DETAILS_TEST_POPUP), 1u);
    const auto* request =
        dynamic_cast<const CMapEditorTriggerDetailsMessageData*>(m_Manager.GetRequestAt(0).GetMessageData());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetTriggerId(), m_Trigger->GetTriggerID());
    // The -1 for any kind travels unchanged in the request, and the search takes place when the
    // window gets it.
    EXPECT_EQ(request->GetTriggerKind(), -1);

    // Deletes the window that m_Details points to, so from here on the test may not use that
    // pointer. The global is null after these two calls, and that is what OpenTriggerDetails goes
    // by.
    m_Root.DeleteAllChildren();
    RunDeferredDeletion(1);
    EXPECT_EQ(g_pMapEditorTriggerDetailsWnd, nullptr);
    EXPECT_EQ(OpenTriggerDetails(m_Trigger->GetTriggerID(), -1), 0);
    // The refused call adds nothing, and the request queued earlier stays although its window is
    // gone.
    EXPECT_EQ(CountQueued(TRIGGER_DETAILS_TEST_POPUP), 1u);
    EXPECT_EQ(m_Log.Count("WARNING: OpenTriggerDetails: there is no trigger details window"), 1u);
}

// The details window exists here, so the missing manager is the one reason to refuse. The
// fixture's own m_Manager object lives on and its queue can still be read.
TEST_F(MapEditorTriggerDetailsWndTest, WithoutAPopupManagerNothingIsQueued)
{
    SetOrvanePopupManager(nullptr);
    EXPECT_EQ(OpenTriggerDetails(m_Trigger->GetTriggerID(), -1), 0);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    EXPECT_EQ(m_Log.Count("WARNING: OpenTriggerDetails: there is no popup manager"), 1u);
}

TEST_F(MapEditorTriggerDetailsWndTest, WithoutItsLayoutTheWindowSaysSoAndStillLetsTheTriggerGo)
{
    // Both the cache and the file index are emptied, so that Initialize finds no layout for the
    // new window. The fixture's m_Details was initialized before this and is not the window under
    // test.
    ClearLayoutCache();
    ClearLayoutFileIndex();
    auto* bare = new CMapEditorTriggerDetailsWnd(&m_Root);
    bare->Initialize();
    EXPECT_GE(m_Log.Count("WARNING: CMapEditorTriggerDetailsWnd: the layout has no control"), 1u);
    EXPECT_EQ(bare->GetInfoPage(), nullptr);
    EXPECT_EQ(bare->GetResultsPage(), nullptr);
    SmartPtr<CMapEditorTriggerDetailsMessageData> request(
        new CMapEditorTriggerDetailsMessageData(m_Trigger->GetTriggerID(), -1));
    bare->SetMessageData(request.Get());
    // The lookup works without pages: the window holds the trigger itself and passes it on only
    // where there is a page.
    EXPECT_EQ(bare->GetTrigger(), m_Trigger.Get());
    // Every click is safe without controls; Done still lets the trigger go.
    for (uint32_t control = 0; control <= CMapEditorTriggerDetailsWnd::CONTROL_TAB_SHEET; ++control) {
        bare->HandleMessage(bare, ButtonMessage(control), 0, 0);
    }
    EXPECT_EQ(bare->GetTrigger(), nullptr);
    // With no info page there are no fields to read, so Done has to leave the name alone instead
    // of writing an empty one.
    EXPECT_EQ(m_Trigger->GetName(), "Gold Rush");
}
} // namespace
