/*
 * Drives the choice window with hand-made payloads and window messages, then checks its texts, its
 * rows and the perk request it sends. A request travels from the button press into the local event
 * centre's queue, and reaches the recording listener once DeliverRequests processes that queue.
 * The listener writes into one static list shared by the tests, so the fixture empties it before
 * each run. Set-up order matters: layouts, definitions, event centre and listener maker are in
 * place before the caster and the window are built, and TearDown takes the window down before the
 * objects it was filled with.
 */
#include "game/Screens/GenericMultiChoiceListWnd.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "engine/SectorMapper.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/LevelUpWndEntry_LargePerk.h"
#include "game/Shell/StealSpiritChoice.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The perk requests that reached the caster's listener.
std::vector<std::string>& SeenPerkRequests()
{
    // The list is created on first use and outlives each fixture, so entries would carry over into
    // the next test without the clear in SetUp.
    static std::vector<std::string> seen;
    return seen;
}

// Stores a generic unit message as command, a space and its text, for example "ApplyUnitPerk
// Spirit_Ravenmind". A payload of another type fails the cast and is skipped, so other unit events
// don't disturb the comparisons.
class CRecordingPerkListener : public CEventListener
{
public:
    using CEventListener::CEventListener;
    void OnEvent(CEvent& event) override
    {
        if (const auto* generic = dynamic_cast<const CEventData_GenericUnitMsg*>(event.GetPayload())) {
            SeenPerkRequests().push_back(generic->GetCommand() + " " + generic->GetText());
        }
    }
};

// Matches the signature SetUnitListenerMaker expects; the unit is not needed because the
// recordings go to the shared list, not to a unit.
CEventListener* MakeRecordingPerkListener(const char* name, CUnit*)
{
    return new CRecordingPerkListener(name);
}

// Two spirits of the "StolenSpirits" kind and the spell's icon, as the
// sample data has them.
const char* const STOLEN_SPIRITS_XML =
    "<Defs><AbilityBonus InternalName='StolenSpirits'>"
    "<AbilityBonusType>Unit_Spell_Rank</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Spirit_Wolfheart'><DisplayName>Wolfheart</DisplayName>"
    "<Description>The fury of a slain beast.</Description><Icon>Icon_Spirit_Wolfheart.png</Icon>"
    "</AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Spirit_Ravenmind'><DisplayName>Ravenmind</DisplayName>"
    "<Description>A slain seer's cunning.</Description><Icon>Icon_Spirit_Ravenmind.png</Icon>"
    "</AbilityBonusOption>"
    "</AbilityBonus></Defs>";

// The install's layouts and tables, the game's popup manager over a plain
// root, a local event centre and a caster whose requests are recorded.
class GenericMultiChoiceListWndTest : public CSpellDefinitionsTest
{
protected:
    // m_Root is declared before m_Manager, so it is already constructed when its address is passed
    // here. Keep that member order.
    GenericMultiChoiceListWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile(
            (std::string(GetTestDataDir()) + "/Data/English/GenericMultiChoiceListWnd.str").c_str());
        SetOrvanePopupManager(&m_Manager);
        ReadXml(STOLEN_SPIRITS_XML);
        // The icon given here is the picture the opener test later expects in the queued payload.
        LoadSpells(SpellXml("StealSpirit", "<IconFG>Icon_StealSpirit.png</IconFG>"));

        SeenPerkRequests().clear();
        ASSERT_EQ(m_Mapper.Initialize(100, 100, 8, 8, 1, 1), S_OK);
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // Must come before CreateListener below, so that the caster gets the recording listener;
        // otherwise DeliverRequests would have nothing to return.
        SetUnitListenerMaker(&MakeRecordingPerkListener);
        // A unit answers which options it has only with a type.
        m_Type = SmartPtr<CUnitType>(new CUnitType());
        m_Type->SetKeepAlive(0);   // no type list holds it
        m_Caster.reset(new CUnit(m_Type.Get(), nullptr, nullptr));
        m_Caster->SetOwner(0);
        m_Caster->SetSectorMapper(&m_Mapper);
        m_Caster->SetObjectID(7);
        ASSERT_EQ(m_Caster->CreateListener(), 1);
        // The order counts: the tests take index 0 as Wolfheart and index 1 as Ravenmind, both in
        // m_Perks and in the window's rows.
        for (const char* name : {"Spirit_Wolfheart", "Spirit_Ravenmind"}) {
            m_Perks.push_back(Perk(name));
        }
        m_Window = new CGenericMultiChoiceListWnd(&m_Root);
        m_Window->LoadResources();
        // The window's resources have to be ready before a test fills it, so a zero result stops
        // the test here.
        ASSERT_NE(m_Window->PollResources(), 0);
    }

    void TearDown() override
    {
        // The global pointer is cleared first because m_Manager is a member and dies with the
        // fixture. The window goes next, as a child of the root, while the perks and the caster
        // still exist. The type is let go after the caster, which was constructed from it.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        m_Perks.clear();
        m_Caster.reset();
        m_Type = SmartPtr<CUnitType>();
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        CResourceManager::ReleaseGlobal();
        CSpellDefinitionsTest::TearDown();
    }

    // An unknown name is reported as a failure carrying that name, but the empty pointer is still
    // returned, so a later step may see a null perk.
    static SmartPtr<CAbilityBonusOption> Perk(const char* name)
    {
        SmartPtr<CAbilityBonusOption> found;
        found.Attach(FindAbilityBonusOption(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // Builds a new payload at each call, with the perks in m_Perks order. The unit may be null, as
    // in the test of the skipped fill.
    SmartPtr<CMessageData_StealSpirit> Payload(CUnit* unit) const
    {
        std::vector<CAbilityBonusOption*> perks;
        for (const SmartPtr<CAbilityBonusOption>& perk : m_Perks) {
            perks.push_back(perk.Get());
        }
        SmartPtr<CMessageData_StealSpirit> data(new CMessageData_StealSpirit(unit, perks));
        data->SetTitle("Steal Spirit");
        data->m_ListTitle = "Spirits";
        data->m_ButtonText = "Steal";
        return data;
    }

    const char* DetailTitle() const
    {
        return m_Window->GetStaticText(CGenericMultiChoiceListWnd::CONTROL_DETAIL_TITLE);
    }

    CCustomListBoxEntry* Row(uint32_t index) const { return m_Window->GetList()->GetEntry(index); }

    // Runs the queued events, then copies and empties the recordings, so each call returns only
    // what arrived since the one before. After a single button press the first call gives one
    // entry and the next gives none.
    std::vector<std::string> DeliverRequests()
    {
        GetGameEventCenter()->ProcessQueue();
        std::vector<std::string> seen = SeenPerkRequests();
        SeenPerkRequests().clear();
        return seen;
    }

    // Hands the click straight to the window's handler, so no mouse position or focus is involved.
    // The control id travels in the 16-bit part of the message.
    void Press(uint32_t control)
    {
        m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    CSectorMapper m_Mapper;
    SmartPtr<CUnitType> m_Type;
    UnitPtr<CUnit> m_Caster;
    std::vector<SmartPtr<CAbilityBonusOption>> m_Perks;
    CGenericMultiChoiceListWnd* m_Window = nullptr;   // a child of the root
};
} // namespace

TEST_F(GenericMultiChoiceListWndTest, TheFirstPerkIsSelectedAndShownAtOnce)
{
    CTestLog log;
    // The temporary smart pointer lets go of the payload at the end of this statement, so the
    // checks below depend on what the window itself kept or copied.
    m_Window->SetMessageData(Payload(m_Caster.get()).Get());
    ASSERT_NE(m_Window->GetList(), nullptr);
    ASSERT_EQ(m_Window->GetList()->GetEntryCount(), 2u);
    EXPECT_EQ(m_Window->GetList()->GetSelectedEntry(), Row(0));
    auto* first = dynamic_cast<CLevelUpWndEntry_LargePerk*>(Row(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPerk(), m_Perks[0].Get()) << "in the payload's order";
    EXPECT_STREQ(first->GetStaticText(CLevelUpWndEntry_LargePerk::CONTROL_TITLE), "Wolfheart");
    EXPECT_STREQ(DetailTitle(), "Wolfheart");
    EXPECT_STREQ(m_Window->GetStaticText(CGenericMultiChoiceListWnd::CONTROL_TITLE), "Steal Spirit");
    EXPECT_STREQ(m_Window->GetStaticText(CGenericMultiChoiceListWnd::CONTROL_LIST_TITLE), "Spirits");
    EXPECT_EQ(m_Window->GetUnit(), m_Caster.get());
    // The whole log is searched, so a warning from any step since the CTestLog was made fails the
    // test and is printed.
    EXPECT_EQ(log.Read().find("WARNING"), std::string::npos) << log.Read();
    EXPECT_EQ(log.Read().find("ERROR"), std::string::npos) << log.Read();
}

TEST_F(GenericMultiChoiceListWndTest, HoverShowsAnotherPerkAndLeavingShowsTheSelectedAgain)
{
    m_Window->SetMessageData(Payload(m_Caster.get()).Get());
    ASSERT_EQ(m_Window->GetList()->GetEntryCount(), 2u);
    // The hovered row is passed as a pointer in the last parameter. The result 1 means the window
    // took the message, whereas the mouse leave below returns 0. The selection itself stays on row
    // 0, which is why leaving brings Wolfheart back.
    EXPECT_EQ(m_Window->HandleMessage(m_Window, MakeMWinMessage(CCustomListBox::MSG_ROW_HOT, 1), 0,
                                      reinterpret_cast<uintptr_t>(Row(1))),
              1);
    EXPECT_STREQ(DetailTitle(), "Ravenmind");
    EXPECT_EQ(m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_MOUSE_LEAVE, 3), 0, 0), 0)
        << "the leave goes on";
    EXPECT_STREQ(DetailTitle(), "Wolfheart");
}

// The button asks the caster for the selected perk, once, and closes; the
// window lets go of the caster and its rows.
TEST_F(GenericMultiChoiceListWndTest, TheButtonAppliesExactlyTheSelectedPerkAndCloses)
{
    m_Window->SetMessageData(Payload(m_Caster.get()).Get());
    m_Window->Show();
    ASSERT_FALSE(m_Window->IsHidden(false));
    // Row 1 is chosen because row 0 is selected by default: a button that ignored the selection
    // would ask for Wolfheart and fail below. The detail title shows that the window follows a
    // selection made through the list.
    m_Window->GetList()->SetSelectedEntry(Row(1), true, false);
    EXPECT_STREQ(DetailTitle(), "Ravenmind");
    Press(CGenericMultiChoiceListWnd::CONTROL_BUTTON);
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_EQ(DeliverRequests(), std::vector<std::string>{"ApplyUnitPerk Spirit_Ravenmind"});
    EXPECT_EQ(m_Window->GetUnit(), nullptr);
    EXPECT_EQ(m_Window->GetList()->GetEntryCount(), 0u);
    // The window is already hidden and has no unit, so this press must leave the queue empty.
    Press(CGenericMultiChoiceListWnd::CONTROL_BUTTON);
    EXPECT_TRUE(DeliverRequests().empty()) << "a second press has no caster";
}

TEST_F(GenericMultiChoiceListWndTest, APayloadThatSkipsTheFillLeavesThePreviousContents)
{
    m_Window->SetMessageData(Payload(m_Caster.get()).Get());
    // Three inputs must leave the first fill untouched: a payload with m_SkipFill set, a payload
    // of the base type, and null. The first two carry other titles, so a partial fill would show
    // up in the title check.
    SmartPtr<CMessageData_StealSpirit> skipped = Payload(nullptr);
    skipped->m_SkipFill = 1;
    skipped->SetTitle("Other");
    m_Window->SetMessageData(skipped.Get());
    SmartPtr<CMessageData> foreign(new CMessageData());
    foreign->SetTitle("Foreign");
    m_Window->SetMessageData(foreign.Get());
    m_Window->SetMessageData(nullptr);
    EXPECT_STREQ(m_Window->GetStaticText(CGenericMultiChoiceListWnd::CONTROL_TITLE), "Steal Spirit");
    EXPECT_EQ(m_Window->GetList()->GetEntryCount(), 2u);
    EXPECT_EQ(m_Window->GetUnit(), m_Caster.get());
}

// Before any payload the window offers nothing: the pane stays empty and the
// button only closes.
TEST_F(GenericMultiChoiceListWndTest, AWindowNeverFilledAppliesNothing)
{
    // No payload is set in this test, so Initialize is called directly before the window is asked
    // about its choice.
    m_Window->Initialize();
    EXPECT_TRUE(m_Window->HasNoChoice());
    m_Window->Show();
    Press(CGenericMultiChoiceListWnd::CONTROL_BUTTON);
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_TRUE(DeliverRequests().empty());
}

// The opener offers what the caster may take from the target, right after
// the popup showing, with the spell's icon and the table's texts; nothing
// when there is nothing to take.
TEST_F(GenericMultiChoiceListWndTest, TheOpenerQueuesTheStealableSpiritsOnly)
{
    // The target has both perks and the caster only the first, so what can be taken is the second
    // alone: one perk in the payload, m_Perks[1].
    UnitPtr<CUnit> target(new CUnit(m_Type.Get(), nullptr, nullptr));
    target->AppendAbilityBonusOption(m_Perks[0].Get());
    target->AppendAbilityBonusOption(m_Perks[1].Get());
    m_Caster->AppendAbilityBonusOption(m_Perks[0].Get());
    OpenStealSpiritChoice(m_Caster.get(), target.get());
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 49);
    const auto* data = dynamic_cast<const CMessageData_StealSpirit*>(m_Manager.GetRequestAt(0).GetMessageData());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetPerks().size(), 1u);
    EXPECT_EQ(data->GetPerks()[0], m_Perks[1].Get()) << "the caster has the first";
    EXPECT_EQ(data->GetUnit(), m_Caster.get());
    EXPECT_EQ(data->GetPicture(), "Icon_StealSpirit.png");
    EXPECT_EQ(data->GetTitle(), "Steal Spirit");
    EXPECT_EQ(data->m_ListTitle, "Spirits");
    EXPECT_EQ(data->m_ButtonText, "Steal");

    // Now the caster has both perks, so the same target offers nothing, and the null target offers
    // nothing either. The queue length stays at 1, the request from the first call.
    m_Caster->AppendAbilityBonusOption(m_Perks[1].Get());
    OpenStealSpiritChoice(m_Caster.get(), target.get());
    OpenStealSpiritChoice(m_Caster.get(), nullptr);
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u) << "nothing left to steal";
    target->Destroy(1, 0);
}
