// The new-trigger and new-restriction dialogs: every kind they offer made,
// named as typed and given its placeholders; nothing without a world; the
// dialogs opened only when they exist; the messages they answer.

#include "game/Editors/MapEditor/MapEditorNewRestrictionWnd.h"
#include "game/Editors/MapEditor/MapEditorNewTriggerWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "engine/GUI/Spinner.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"
#include "tests/game/Editors/MapEditor/MapEditorNewItemDialogFixture.h"

namespace
{
// Both dialogs are filled in with SetChosenEntry and SetNameText, and Create then puts the new
// object into the trigger manager and returns its id, or -1 when there is no manager. Most checks
// use that id to fetch the object back and compare kind, name and placeholder. Opening is a
// separate path: it needs the dialog's global pointer and the popup manager, and ends in a queued
// request. A second fixture builds the whole editor, which makes the dialogs itself, and checks
// that a new item becomes the selected one in the editor's list.
class MapEditorNewTriggerWndTest : public MapEditorNewItemDialogTest
{
protected:
    MapEditorNewTriggerWndTest()
    {
        // Both dialogs hang on one root and are initialized here, so the tests can press and
        // create at once. Their global pointers stay unset, which the queueing test depends on.
        m_Trigger = new CMapEditorNewTriggerWnd(&m_Root);
        m_Trigger->Initialize();
        m_Restriction = new CMapEditorNewRestrictionWnd(&m_Root);
        m_Restriction->Initialize();
    }

    // The root's tree deletes them.
    CMapEditorNewTriggerWnd* m_Trigger = nullptr;
    CMapEditorNewRestrictionWnd* m_Restriction = nullptr;
};

TEST_F(MapEditorNewTriggerWndTest, TheLayoutGivesEveryControlAndTheTablesTheirTexts)
{
    // Initialize has already run for both dialogs, so a missing control or text would have been
    // logged by now.
    EXPECT_EQ(m_Log.Count("WARNING"), 0u) << m_Log.Read();
    // The casts give the list one element type, as the two dialogs share only this base.
    for (classEditFieldWin* dialog : {static_cast<classEditFieldWin*>(m_Trigger),
                                      static_cast<classEditFieldWin*>(m_Restriction)}) {
        // Control ids run without gaps from 0 to CONTROL_CREATE. The trigger dialog's constant
        // serves for both, so the two must keep the same numbering.
        for (uint32_t control = 0; control <= CMapEditorNewTriggerWnd::CONTROL_CREATE; ++control) {
            EXPECT_NE(dialog->GetControl(control), nullptr) << dialog->GetName() << " control " << control;
        }
    }
    EXPECT_STREQ(m_Trigger->GetStaticText(CMapEditorNewTriggerWnd::CONTROL_TITLE), "New Trigger");
    EXPECT_STREQ(m_Restriction->GetStaticText(CMapEditorNewRestrictionWnd::CONTROL_TITLE), "New Restriction");
    EXPECT_EQ(m_Trigger->GetNameText(), "New Trigger");
    EXPECT_EQ(m_Restriction->GetNameText(), "New Restriction");

    auto* kinds = dynamic_cast<CSpinner*>(m_Trigger->GetControl(CMapEditorNewTriggerWnd::CONTROL_TYPE));
    ASSERT_NE(kinds, nullptr);
    // The count constant is signed and the spinner's is not; the cast keeps the comparison between
    // equal types.
    ASSERT_EQ(kinds->GetValueCount(), uint32_t(CMapEditorNewTriggerWnd::KIND_ENTRY_COUNT));
    // The start-turn entry is a format filled with the general word.
    kinds->SetSelectedIndex(3);
    EXPECT_STREQ(kinds->GetSelectedText(), "Start of Turn");
    EXPECT_STREQ(kinds->GetSelectedValueName(), "TriggerType_StartTurn");
    // Position 9 is the resource level entry, and other tests below choose it by that number.
    kinds->SetSelectedIndex(9);
    EXPECT_STREQ(kinds->GetSelectedText(), "Resource Level");
}

// Every entry is created in turn into the same manager, so the test also shows that earlier
// triggers do not disturb later ones and that no id is given out twice.
TEST_F(MapEditorNewTriggerWndTest, EveryEntryMakesItsKindNamedAsTypedWithItsPlaceholder)
{
    struct SCase
    {
        int32_t kind;          // GetTriggerType of what is made
        const char* subject;   // the kind's own first field
    };
    // By spinner position; research and conversation are world-tile triggers.
    const SCase cases[CMapEditorNewTriggerWnd::KIND_ENTRY_COUNT] = {
        {CGameTrigger::KIND_WORLD_TILE, ""},        {CGameTrigger::KIND_WORLD_TILE, ""},
        {CGameTrigger::KIND_WORLD_TILE, ""},        {CGameTrigger::KIND_START_TURN, ""},
        {CGameTrigger::KIND_RECRUIT_NPC, "Name"},   {CGameTrigger::KIND_NEW_CITY, ""},
        {CGameTrigger::KIND_FACTION_DESTROYED, "Faction"}, {CGameTrigger::KIND_START_OF_GAME, ""},
        {CGameTrigger::KIND_UNIT_KILLED, "TypeName"}, {CGameTrigger::KIND_RESOURCE_LEVEL, "Resource"},
        {CGameTrigger::KIND_SPELL_CAST, "Spell"},
    };
    std::vector<int32_t> ids;
    for (int32_t position = 0; position < CMapEditorNewTriggerWnd::KIND_ENTRY_COUNT; ++position) {
        SCOPED_TRACE(CMapEditorNewTriggerWnd::GetEntryTextName(position));
        m_Trigger->SetChosenEntry(position);
        const std::string name = "Trigger " + std::to_string(position);
        m_Trigger->SetNameText(name.c_str());
        m_Trigger->Show();
        const int32_t id = m_Trigger->Create();
        // Zero is a valid id, so failure is any negative value and not a zero.
        ASSERT_GE(id, 0);
        EXPECT_TRUE(m_Trigger->IsHidden(false));
        // Compared with all the ids so far, not just the previous one, so a reused id is caught
        // wherever it first appeared.
        for (int32_t earlier : ids) {
            EXPECT_NE(earlier, id);
        }
        ids.push_back(id);

        SmartPtr<CGameTrigger> trigger;
        // ANY_KIND keeps the lookup from filtering by kind, which leaves a wrong kind to be
        // reported by the comparison below. Attach adopts the returned pointer without adding a
        // reference.
        trigger.Attach(GetTriggerManager()->GetTrigger(id, CTriggerManager::ANY_KIND));
        ASSERT_TRUE(trigger);
        EXPECT_EQ(trigger->GetTriggerType(), cases[position].kind);
        EXPECT_EQ(trigger->GetName(), name);
        EXPECT_STREQ(trigger->GetInternalName(), name.c_str());
        EXPECT_EQ(trigger->GetSubjectName(), cases[position].subject);
    }
    // The spinner keeps its choice and the field its text between openings.
    EXPECT_EQ(m_Trigger->GetChosenEntry(), CMapEditorNewTriggerWnd::KIND_ENTRY_COUNT - 1);
    EXPECT_EQ(m_Trigger->GetNameText(), "Trigger 10");
}

TEST_F(MapEditorNewTriggerWndTest, AResourceLevelTriggerWatchesAPlaceholderResource)
{
    m_Trigger->SetChosenEntry(9);
    m_Trigger->SetNameText("Gold rush");
    // Through the Create button, as the designer presses it.
    EXPECT_EQ(m_Trigger->HandleMessage(nullptr, ButtonMessage(CMapEditorNewTriggerWnd::CONTROL_CREATE), 0, 0), 0);
    SmartPtr<CGameTrigger> trigger;
    // HandleMessage answers 0 for the click and not the new id, so the trigger has to be looked up
    // by its name.
    trigger.Attach(GetTriggerManager()->FindTriggerByName("Gold rush"));
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->GetTriggerType(), CGameTrigger::KIND_RESOURCE_LEVEL);
    EXPECT_EQ(trigger->GetSubjectName(), "Resource");
}

TEST_F(MapEditorNewTriggerWndTest, AnEmptyNameIsUsedAsTyped)
{
    m_Trigger->SetChosenEntry(0);
    // The field starts out as "New Trigger", so it has to be emptied explicitly. The empty text
    // must not bring that default back.
    m_Trigger->SetNameText("");
    const int32_t trigger = m_Trigger->Create();
    m_Restriction->SetChosenEntry(0);
    m_Restriction->SetNameText("");
    const int32_t restriction = m_Restriction->Create();

    // Each id is looked up through its own call, GetTrigger or GetRestriction, so the two must not
    // be swapped.
    SmartPtr<CGameTrigger> made;
    made.Attach(GetTriggerManager()->GetTrigger(trigger, CTriggerManager::ANY_KIND));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), "");
    EXPECT_STREQ(made->GetInternalName(), "");
    SmartPtr<CGameRestriction> limit;
    limit.Attach(GetTriggerManager()->GetRestriction(restriction));
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->GetName(), "");
}

TEST_F(MapEditorNewTriggerWndTest, EachRestrictionKindIsMadeOnForPlayerZero)
{
    // Here the entry's position is the restriction type itself, unlike the trigger dialog, where
    // several positions share a kind. Reordering the entries would break the comparison below.
    for (int32_t kind = 0; kind < CMapEditorNewRestrictionWnd::KIND_ENTRY_COUNT; ++kind) {
        SCOPED_TRACE(CMapEditorNewRestrictionWnd::GetEntryTextName(kind));
        m_Restriction->SetChosenEntry(kind);
        const std::string name = "Limit " + std::to_string(kind);
        m_Restriction->SetNameText(name.c_str());
        const int32_t id = m_Restriction->Create();
        ASSERT_GE(id, 0);
        SmartPtr<CGameRestriction> restriction;
        restriction.Attach(GetTriggerManager()->GetRestriction(id));
        ASSERT_TRUE(restriction);
        EXPECT_EQ(restriction->GetRestrictionType(), kind);
        EXPECT_EQ(restriction->GetName(), name);
        EXPECT_STREQ(restriction->GetInternalName(), name.c_str());
        EXPECT_EQ(restriction->GetPlayerID(), 0);
        EXPECT_EQ(restriction->IsActive(), 1);
        // Only the screen-element kind names a screen and an element.
        const auto* element = dynamic_cast<const CGameRestriction_DisableUIElement*>(restriction.Get());
        // The equality works both ways: the screen-element kind must have this class, and no other
        // kind may have it.
        EXPECT_EQ(element != nullptr, kind == CGameRestriction::KIND_DISABLE_UI_ELEMENT);
        if (element != nullptr) {
            EXPECT_EQ(element->GetScreenName(), "MainGameWnd");
            EXPECT_EQ(element->GetElementName(), "SpellsTab");
        }
    }
}

TEST_F(MapEditorNewTriggerWndTest, WithoutAWorldCreateOnlyCloses)
{
    // The trigger manager stands for the world. It is destroyed after the dialogs were made, so
    // they must look it up when Create runs and cope with finding none.
    DestroyTriggerManager();
    m_Trigger->Show();
    m_Restriction->Show();
    // The answer is -1, since 0 could be taken for a real id.
    EXPECT_EQ(m_Trigger->Create(), -1);
    EXPECT_EQ(m_Restriction->Create(), -1);
    EXPECT_TRUE(m_Trigger->IsHidden(false));
    EXPECT_TRUE(m_Restriction->IsHidden(false));
}

TEST_F(MapEditorNewTriggerWndTest, CancelClosesAndMakesNothing)
{
    m_Trigger->Show();
    EXPECT_EQ(m_Trigger->HandleMessage(nullptr, ButtonMessage(CMapEditorNewTriggerWnd::CONTROL_CANCEL), 0, 0), 0);
    EXPECT_TRUE(m_Trigger->IsHidden(false));
    // The manager itself is asked, as a trigger made by mistake would not show in the dialog's
    // return value.
    std::vector<CGameTrigger*> all;
    EXPECT_EQ(GetTriggerManager()->GetAllTriggers(all), 0);
}

TEST_F(MapEditorNewTriggerWndTest, QuietMessagesAreHandledAndOthersNot)
{
    // These codes are answered with 1 and button clicks with 0, whether or not the button does
    // anything.
    for (uint32_t code : {0x8023u, 0x8045u, 0x8056u, 0x8057u, 0x8301u}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(m_Trigger->HandleMessage(nullptr, MakeMWinMessage(code, 2), 0, 0), 1);
        EXPECT_EQ(m_Restriction->HandleMessage(nullptr, MakeMWinMessage(code, 2), 0, 0), 1);
    }
    // A button that is neither Create nor Cancel does nothing.
    EXPECT_EQ(m_Trigger->HandleMessage(nullptr, ButtonMessage(CMapEditorNewTriggerWnd::CONTROL_TITLE), 0, 0), 0);
    // Neither the quiet messages nor the stray click may have created a trigger along the way.
    std::vector<CGameTrigger*> all;
    EXPECT_EQ(GetTriggerManager()->GetAllTriggers(all), 0);
}

TEST_F(MapEditorNewTriggerWndTest, TheDialogsAreQueuedOnlyWhenTheyExist)
{
    // Not yet made known to the program: nothing is asked for.
    EXPECT_EQ(OpenNewTriggerDialog(), 0);
    EXPECT_EQ(OpenNewRestrictionDialog(), 0);
    EXPECT_EQ(CountQueued(26), 0u);
    EXPECT_EQ(CountQueued(28), 0u);
    EXPECT_EQ(m_Log.Count("WARNING: CMapEditorNewTriggerWnd was never made"), 1u) << m_Log.Read();
    EXPECT_EQ(m_Log.Count("WARNING: CMapEditorNewRestrictionWnd was never made"), 1u);

    g_pMapEditorNewTriggerWnd = m_Trigger;
    g_pMapEditorNewRestrictionWnd = m_Restriction;
    // With the dialog known but no popup manager there is nowhere to queue the request, so the
    // call must return 0. The manager is put back before the queue is counted.
    SetOrvanePopupManager(nullptr);
    EXPECT_EQ(OpenNewTriggerDialog(), 0);
    SetOrvanePopupManager(&m_Manager);
    EXPECT_EQ(CountQueued(26), 0u);

    EXPECT_EQ(OpenNewTriggerDialog(), 1);
    EXPECT_EQ(OpenNewRestrictionDialog(), 1);
    ASSERT_EQ(CountQueued(26), 1u);
    ASSERT_EQ(CountQueued(28), 1u);
    // The whole queue is walked, so the order of the two requests does not matter. Popup 26 must
    // have the flag at 0 and popup 28 at 1.
    for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
        const CPopupRequest& request = m_Manager.GetRequestAt(i);
        // The restriction dialog may open over another popup.
        EXPECT_EQ(request.m_MayOpenOver, request.m_PopupId == 28 ? 1 : 0);
        EXPECT_NE(request.GetMessageData(), nullptr);
    }
    // Cleared because the root deletes both dialogs after the test.
    g_pMapEditorNewTriggerWnd = nullptr;
    g_pMapEditorNewRestrictionWnd = nullptr;
}

// The dialogs as the editor makes them: what they create is chosen in the
// editor's list.
class MapEditorNewTriggerInEditorTest : public MapEditorNewItemDialogTest
{
protected:
    MapEditorNewTriggerInEditorTest()
    {
        // Loaded before the editor is made, so that its texts are there when Initialize asks for
        // them.
        GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/MapEditorWnd.str").c_str());
        m_Editor = new CMapEditorWnd(&m_Root);
        m_Editor->Initialize();
    }

    int32_t SelectedListValue() const
    {
        const auto* list = dynamic_cast<const CCustomListBox*>(m_Editor->GetControl(CMapEditorWnd::CONTROL_LIST_BOX));
        const CCustomListBoxEntry* entry = list != nullptr ? list->GetSelectedEntry() : nullptr;
        // Nothing selected, or no list at all, gives -2. Create fails with -1, so a failed
        // creation can never look equal to an empty selection.
        return entry != nullptr ? entry->GetEntryId() : -2;
    }

    CMapEditorWnd* m_Editor = nullptr;   // the root's tree deletes it
};

TEST_F(MapEditorNewTriggerInEditorTest, WhatIsCreatedIsSelectedInTheEditorsList)
{
    ASSERT_NE(m_Editor->GetView(), nullptr) << m_Log.Read();
    // The test made no dialogs of its own: the editor has created them and set their globals.
    ASSERT_NE(g_pMapEditorNewTriggerWnd, nullptr);
    ASSERT_NE(g_pMapEditorNewRestrictionWnd, nullptr);
    // As the popup manager opens them.
    g_pMapEditorNewTriggerWnd->PollResources();
    g_pMapEditorNewRestrictionWnd->PollResources();
    // Two triggers, so that the new one is not merely the first entry.
    m_Editor->SelectToolKind(MapEditorToolKind::TRIGGERS);
    g_pMapEditorNewTriggerWnd->SetChosenEntry(0);
    const int32_t first = g_pMapEditorNewTriggerWnd->Create();
    g_pMapEditorNewTriggerWnd->SetChosenEntry(9);
    g_pMapEditorNewTriggerWnd->SetNameText("Gold rush");
    const int32_t second = g_pMapEditorNewTriggerWnd->Create();
    ASSERT_GE(first, 0);
    // Two different ids are needed for the next check to prove anything: a selection stuck on the
    // first entry would then give the wrong one.
    ASSERT_NE(second, first);
    EXPECT_EQ(SelectedListValue(), second);

    // The same check for restrictions, once the list has been switched over to them.
    m_Editor->SelectToolKind(MapEditorToolKind::RESTRICTIONS);
    g_pMapEditorNewRestrictionWnd->SetChosenEntry(0);
    // The id is not needed. This restriction only fills the first place in the list, so that the
    // next one has to be selected on purpose.
    g_pMapEditorNewRestrictionWnd->Create();
    g_pMapEditorNewRestrictionWnd->SetChosenEntry(2);
    const int32_t wall = g_pMapEditorNewRestrictionWnd->Create();
    ASSERT_GE(wall, 0);
    EXPECT_EQ(SelectedListValue(), wall);
}
} // namespace
