#include "game/Screens/Popups/BattleInitiationWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/PendingBattles.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/BattleInitiationWndMessageData.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Shell/ShellPresentation.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ArmyTestWorld.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using W = CBattleInitiationWnd;

// A unit outside the world whose stats and caravan nature the test sets.
class CBattleInitTestUnit : public CUnit
{
public:
    CBattleInitTestUnit(int32_t id, int32_t owner, float attack) : CUnit(nullptr, nullptr, nullptr), m_Attack(attack)
    {
        SetKeepAlive(0);
        SetObjectID(id);
        SetOwner(owner);
        SetHitPoints(10);
    }
    float GetUnitStat(const char* statName, CGameItemType* /*previewItem*/ = nullptr,
                      CBasicGameObject* /*other*/ = nullptr) const override
    {
        return std::string(statName) == "UnitStat_CombinedAttack" ? m_Attack : 1.0f;
    }
    bool IsCaravan() const override { return m_Caravan; }

    float m_Attack;
    bool m_Caravan = false;
};

// A kind of game and a tutorial flag set by hand.
class CBattleInitTestContext : public CTestGameContext
{
public:
    bool IsTutorialCampaign() const override { return m_Tutorial; }
    bool m_Tutorial = false;
};

// A live game with two human players of their own (the local one first),
// the install's layouts and texts for the window, the recording
// presentation (it reports the map view shown) and the game's popup
// manager over a plain root.
class BattleInitiationWndTest : public CArmyTestWorld
{
protected:
    BattleInitiationWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Local = m_World->AddPlayer(new CPlayer());
        m_Enemy = m_World->AddPlayer(new CPlayer());
        m_World->LocalPlayerIndex = m_Local;
        if (CResourceManager::GetGlobal() == nullptr) {
            CResourceManager::CreateGlobal();
            m_MadeManager = true;
        }
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/BattleInitWnd.str").c_str());
        m_Presentation.m_MainMapViewShown = true;
        SetGamePresentation(&m_Presentation);
        SetOrvanePopupManager(&m_Manager);
        m_Window = new CBattleInitiationWnd(&m_Root);
        m_Window->LoadResources();
        m_Window->Initialize();
    }

    void TearDown() override
    {
        ClearPendingBattles();
        SetGameContext(nullptr);
        SetOrvanePopupManager(nullptr);
        SetGamePresentation(nullptr);
        ClearPopupWindows();
        for (uint32_t i = 0; i < m_Root.GetChildCount(); ++i) {
            m_Root.GetChildAt(i)->DeleteAllChildren();
        }
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        if (m_MadeManager) {
            CResourceManager::ReleaseGlobal();
        }
        CArmyTestWorld::TearDown();
    }

    UnitRef Fighter(int32_t owner)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        return MakeUnit(owner, x, y);
    }

    // A leader with members - 1 more Militia of its owner in its army.
    UnitRef Army(int32_t owner, int32_t members)
    {
        UnitRef leader = Fighter(owner);
        for (int32_t i = 1; i < members && leader; ++i) {
            UnitRef member = MakeUnit(owner, leader->GetTileX(), leader->GetTileY());
            EXPECT_EQ(leader->AddArmyMember(member.Get(), 1), 1);
        }
        return leader;
    }

    // The battle pending in the world's list, with a reference.
    SmartPtr<CBattleEntry> Pending(CUnit* attacker, CUnit* defender)
    {
        int32_t id = -1;
        EXPECT_EQ(CreatePendingBattle(attacker, defender, nullptr, -1, -1, &id, "", 0, 0), 1);
        SmartPtr<CBattleEntry> entry;
        entry.Attach(GetPendingBattle(id));
        return entry;
    }

    // As the popup manager opens it: the record handed over, then shown.
    void Open(CBattleEntry* entry)
    {
        SmartPtr<CBattleInitiationWndMessageData> data(new CBattleInitiationWndMessageData(entry));
        m_Window->SetMessageData(data.Get());
        m_Window->Show();
    }

    void Press(uint32_t control) { m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_BUTTON_CLICKED, control), 0, 0); }

    std::string Text(uint32_t control) const
    {
        const char* text = m_Window->GetStaticText(control);
        return text != nullptr ? text : "";
    }

    bool Shown() const { return !m_Window->IsHidden(false); }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    CRecordingPresentation m_Presentation;
    CBattleInitiationWnd* m_Window = nullptr;   // the root's tree deletes it
    int32_t m_Local = -1;
    int32_t m_Enemy = -1;
    bool m_MadeManager = false;
};
} // namespace

// The columns read as the local player sees them, attacking or defending;
// only the attacker can call the attack off, by the button or the key.
TEST_F(BattleInitiationWndTest, TheLocalPlayersSideDecidesTitlesAndCancel)
{
    struct SCase
    {
        const char* name;
        bool localAttacks;
        const char* attackerTitle;
        const char* defenderTitle;
        const char* header;
    };
    const SCase cases[] = {
        {"attacking", true, "Your Forces", "Enemy Forces", "You are attacking!"},
        {"defending", false, "Enemy Forces", "Your Forces", "You are being attacked!"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitRef attacker = Fighter(c.localAttacks ? m_Local : m_Enemy);
        UnitRef defender = Fighter(c.localAttacks ? m_Enemy : m_Local);
        SmartPtr<CBattleEntry> entry = Pending(attacker.Get(), defender.Get());
        Open(entry.Get());
        ASSERT_TRUE(Shown());
        EXPECT_EQ(m_Window->IsLocalAttacker(), c.localAttacks ? 1 : 0);
        EXPECT_EQ(Text(W::CONTROL_ATTACKER_TITLE), c.attackerTitle);
        EXPECT_EQ(Text(W::CONTROL_DEFENDER_TITLE), c.defenderTitle);
        EXPECT_EQ(Text(W::CONTROL_HEADER), c.header);
        EXPECT_EQ(Text(W::CONTROL_ATTACKER_NAME), attacker->GetName());
        EXPECT_EQ(m_Window->IsControlDisabled(W::CONTROL_CANCEL), !c.localAttacks);

        m_Window->OnCancel(m_Window, 0, 0);
        Press(W::CONTROL_CANCEL);
        DeliverEvents();
        EXPECT_EQ(Shown(), !c.localAttacks) << "the defender's window stays until it answers";
        EXPECT_EQ(entry->IsFinished(), c.localAttacks ? 1 : 0) << "the attack is called off";
        EXPECT_FALSE(attacker->IsMovementPaused());
        m_Window->Close();
        m_Window->Clear();
        ClearPendingBattles();
    }
}

// The own side's first figure is its troops, the other side's its units;
// a summed attack below zero reads 0, never a negative strength.
TEST_F(BattleInitiationWndTest, FiguresCountOwnTroopsAndEnemyUnits)
{
    UnitRef own = Army(m_Local, 3);
    UnitRef enemy = Army(m_Enemy, 3);
    ASSERT_TRUE(own && enemy);
    ASSERT_EQ(own->GetArmyMemberCount(), 2u);
    SmartPtr<CBattleEntry> entry = Pending(own.Get(), enemy.Get());
    Open(entry.Get());
    ASSERT_TRUE(Shown());
    const int32_t troops = own->GetTroopCount(1);
    EXPECT_GT(troops, 3);
    EXPECT_EQ(Text(W::CONTROL_ATTACKER_VALUE_1), std::to_string(troops));
    EXPECT_EQ(Text(W::CONTROL_DEFENDER_VALUE_1), "3");
    EXPECT_EQ(Text(W::CONTROL_ATTACKER_LABEL_1), "Units");
    float attack = 0.0f;
    for (CUnit* unit : {own.Get()}) {
        attack += unit->GetUnitStat("UnitStat_CombinedAttack");
    }
    for (uint32_t i = 0; i < own->GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(own->GetArmyMember(i));
        attack += member->GetUnitStat("UnitStat_CombinedAttack");
    }
    EXPECT_EQ(Text(W::CONTROL_ATTACKER_VALUE_1 + 1), CUnit::FormatWholeNumberRoundedUp(attack));
    m_Window->Close();
    m_Window->Clear();

    // Units outside the world: one whose attack is cursed below zero.
    SmartPtr<CBattleInitTestUnit> cursed(new CBattleInitTestUnit(9001, m_Local, -7.5f));
    SmartPtr<CBattleInitTestUnit> plain(new CBattleInitTestUnit(9002, m_Enemy, 2.2f));
    SmartPtr<CBattleEntry> outside(new CBattleEntry(-1, cursed.Get(), plain.Get(), nullptr, -1, -1, "", 0, 0));
    Open(outside.Get());
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text(W::CONTROL_ATTACKER_VALUE_1 + 1), "0");
    EXPECT_EQ(Text(W::CONTROL_DEFENDER_VALUE_1 + 1), "3") << "rounded up";
}

// Fight needs a battlefield of this machine: not in a network game, not
// with a boat or a caravan. The tutorial fights every battle on the map.
TEST_F(BattleInitiationWndTest, FightAndAutoResolveAreOfferedOnlyWhereTheyCanBeHad)
{
    struct SCase
    {
        const char* name;
        int32_t gameType;
        bool tutorial;
        bool boat;
        bool caravan;
        bool fight;
        bool autoResolve;
    };
    const SCase cases[] = {
        {"plain", IGameContext::GAME_STANDARD, false, false, false, true, true},
        {"network game", IGameContext::GAME_NETWORKED, false, false, false, false, true},
        {"boat", IGameContext::GAME_STANDARD, false, true, false, false, true},
        {"caravan", IGameContext::GAME_STANDARD, false, false, true, false, true},
        {"tutorial", IGameContext::GAME_CAMPAIGN, true, false, false, true, false},
    };
    CBattleInitTestContext context;
    SetGameContext(&context);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        context.m_GameType = c.gameType;
        context.m_Tutorial = c.tutorial;
        SmartPtr<CBattleInitTestUnit> attacker(new CBattleInitTestUnit(9001, m_Local, 5.0f));
        SmartPtr<CBattleInitTestUnit> defender(new CBattleInitTestUnit(9002, m_Enemy, 5.0f));
        attacker->SetWaterObject(c.boat);
        defender->m_Caravan = c.caravan;
        SmartPtr<CBattleEntry> entry(new CBattleEntry(-1, attacker.Get(), defender.Get(), nullptr, -1, -1, "", 0, 0));
        Open(entry.Get());
        ASSERT_TRUE(Shown());
        EXPECT_EQ(m_Window->IsControlDisabled(W::CONTROL_FIGHT), !c.fight);
        EXPECT_EQ(m_Window->IsControlDisabled(W::CONTROL_AUTO_RESOLVE), !c.autoResolve);
        m_Window->Close();
        m_Window->Clear();
    }
}

// A row picked shows that unit alone in its column: level, attack, defence
// and its own threat; the other column keeps the side's totals.
TEST_F(BattleInitiationWndTest, SelectingARowShowsThatUnitInItsColumnOnly)
{
    UnitRef own = Army(m_Local, 3);
    UnitRef enemy = Army(m_Enemy, 2);
    ASSERT_TRUE(own && enemy);
    SmartPtr<CUnit> second;
    second.Attach(own->GetArmyMember(0));
    ASSERT_TRUE(second);
    second->SetLevel(4, 1);
    SmartPtr<CBattleEntry> entry = Pending(own.Get(), enemy.Get());
    Open(entry.Get());
    ASSERT_TRUE(Shown());
    auto* list = dynamic_cast<CCustomListBox*>(m_Window->GetControl(W::CONTROL_ATTACKER_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetEntryCount(), 3u);
    const std::string enemyTotal = Text(W::CONTROL_DEFENDER_VALUE_1);

    ASSERT_TRUE(list->SelectEntryAt(1, false));
    m_Window->HandleMessage(m_Window, MakeMWinMessage(CCustomListBox::MSG_ROW_SELECTED, 0), 0, 0);
    EXPECT_EQ(Text(W::CONTROL_ATTACKER_LABEL_1), "Level");
    EXPECT_EQ(Text(W::CONTROL_ATTACKER_VALUE_1), "4");
    EXPECT_EQ(Text(W::CONTROL_ATTACKER_VALUE_1 + 1), second->FormatUnitStat("UnitStat_CombinedAttack", nullptr));
    EXPECT_EQ(Text(W::CONTROL_DEFENDER_LABEL_1), "Units");
    EXPECT_EQ(Text(W::CONTROL_DEFENDER_VALUE_1), enemyTotal);
    EXPECT_EQ(Text(W::CONTROL_ATTACKER_NAME), own->GetName()) << "the lead unit's name stays";
}

// A battle whose defender died while it waited is never shown: the window
// closes at once, the battle is let go and neither unit stays frozen. An
// entry whose units are gone altogether is refused the same way.
TEST_F(BattleInitiationWndTest, ABattleThatCannotBeFoughtClosesAndReleasesBothUnits)
{
    CTestLog log;
    UnitRef attacker = Fighter(m_Local);
    UnitRef defender = Fighter(m_Enemy);
    SmartPtr<CBattleEntry> entry = Pending(attacker.Get(), defender.Get());
    attacker->SetMovementPaused(true);
    defender->SetMovementPaused(true);
    SmartPtr<CBattleInitiationWndMessageData> data(new CBattleInitiationWndMessageData(entry.Get()));
    m_Window->SetMessageData(data.Get());
    defender->SetHitPoints(0);
    m_Window->Show();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(attacker->IsMovementPaused());
    EXPECT_FALSE(defender->IsMovementPaused());
    EXPECT_EQ(entry->IsFinished(), 1);
    EXPECT_EQ(m_Window->GetEntry(), nullptr) << "cleared";
    EXPECT_EQ(log.Count("ERROR: BattleInitiationWnd trying to unhide but cannot.  Canceling battle."), 1u);

    SmartPtr<CBattleEntry> empty(new CBattleEntry(-1, nullptr, nullptr, nullptr, -1, -1, "", 0, 0));
    Open(empty.Get());
    EXPECT_FALSE(Shown());
    Open(nullptr);
    EXPECT_FALSE(Shown());
    m_Window->SetMessageData(nullptr);
    m_Window->Show();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(log.Count("ERROR: BattleInitiationWnd trying to unhide but cannot."), 4u);
}

// Fight: the battle is launched once, on the tactical map; any button but
// the three does nothing at all.
TEST_F(BattleInitiationWndTest, FightLaunchesTheBattleOnceAndStrayButtonsDoNothing)
{
    UnitRef attacker = Fighter(m_Local);
    UnitRef defender = Fighter(m_Enemy);
    SmartPtr<CBattleEntry> entry = Pending(attacker.Get(), defender.Get());
    RunBattleFrames(2);
    ASSERT_EQ(entry->IsStarted(), 1);
    ASSERT_EQ(m_Presentation.Count("OpenBattleInitiation"), 1u) << "the local attacker is asked";
    ASSERT_EQ(entry->IsAttackerReady(), 0);
    Open(entry.Get());
    ASSERT_TRUE(Shown());

    Press(W::CONTROL_HEADER);
    Press(W::CONTROL_COUNT);
    RunBattleFrames(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(entry->IsAttackerReady(), 0) << "not resolved by a stray button";
    EXPECT_EQ(m_Presentation.Count("SetBattlePopupFlag"), 0u);

    Press(W::CONTROL_FIGHT);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_Window->GetEntry(), nullptr);
    UpdatePendingBattles(50.0f);
    EXPECT_EQ(entry->IsRunning(), 1) << "launched";
    EXPECT_EQ(entry->IsTactical(), 1);
    EXPECT_EQ(m_Presentation.Count("OpenBattleInitiation"), 1u) << "nobody is asked again";
}

// Auto-resolve: the local side agrees and the popups wait while the map
// shows the battle decided.
TEST_F(BattleInitiationWndTest, AutoResolveAgreesAndHoldsThePopups)
{
    UnitRef attacker = Fighter(m_Enemy);
    UnitRef defender = Fighter(m_Local);
    SmartPtr<CBattleEntry> entry = Pending(attacker.Get(), defender.Get());
    Open(entry.Get());
    ASSERT_TRUE(Shown());
    Press(W::CONTROL_AUTO_RESOLVE);
    EXPECT_FALSE(Shown());
    DeliverEvents();
    EXPECT_EQ(entry->IsDefenderReady(), 1) << "the local defender agreed";
    EXPECT_EQ(entry->IsTactical(), 0);
    EXPECT_EQ(m_Presentation.Count("SetBattlePopupFlag"), 1u);
    EXPECT_EQ(entry->HasPopupMark(), 1);
}

// Hidden by anything but its answer (automatic turns hide each popup they
// meet), the window lets the battle be decided rather than wait for good.
TEST_F(BattleInitiationWndTest, HiddenUnansweredTheBattleIsResolvedAutomatically)
{
    CTestLog log;
    UnitRef attacker = Fighter(m_Local);
    UnitRef defender = Fighter(m_Enemy);
    SmartPtr<CBattleEntry> entry = Pending(attacker.Get(), defender.Get());
    attacker->SetMovementPaused(true);
    Open(entry.Get());
    ASSERT_TRUE(Shown());
    m_Window->Hide(true);
    DeliverEvents();
    EXPECT_EQ(entry->IsAttackerReady(), 1);
    EXPECT_EQ(m_Window->GetEntry(), nullptr);
    EXPECT_EQ(log.Count("WARNING: CBattleInitiationWnd: battle " + std::to_string(entry->GetBattleId()) +
                        " hidden unanswered; it is resolved automatically"),
              1u);
    m_Window->Hide(true);
    EXPECT_EQ(log.Count("hidden unanswered"), 1u) << "once";
}

// The battle hold of the popups: a peer that never agrees to its battle
// must not hold every later popup for good.
TEST_F(BattleInitiationWndTest, TheBattleHoldOfThePopupsEndsAfterItsTimeOut)
{
    CTestLog log;
    struct SCase
    {
        const char* name;
        uint32_t since;
    };
    const SCase cases[] = {{"plain", 1000u}, {"across the tick count's wrap", 0xFFFFF000u}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Manager.SetBattleHold(1, c.since);
        EXPECT_EQ(m_Manager.m_Suspended, 1);
        EXPECT_EQ(m_Manager.ReleaseStaleBattleHold(c.since + COrvanePopupManager::BATTLE_HOLD_TIMEOUT_MS - 1), 0);
        EXPECT_EQ(m_Manager.IsBattleHeld(), 1);
        EXPECT_EQ(m_Manager.ReleaseStaleBattleHold(c.since + COrvanePopupManager::BATTLE_HOLD_TIMEOUT_MS), 1);
        EXPECT_EQ(m_Manager.IsBattleHeld(), 0);
        EXPECT_EQ(m_Manager.m_Suspended, 0);
    }
    EXPECT_EQ(log.Count("WARNING: COrvanePopupManager: a battle held the popups for 60 s"), 2u);
    m_Manager.SetBattleHold(1, 5u);
    m_Manager.SetBattleHold(0, 6u);
    EXPECT_EQ(m_Manager.m_Suspended, 0) << "let go by its battle";
}

// The program's seam: a defending local player is warned first, then the
// window opens through the popup queue.
TEST_F(BattleInitiationWndTest, TheShellQueuesTheWarningAndTheWindow)
{
    CShellPresentation shell;
    UnitRef attacker = Fighter(m_Enemy);
    UnitRef defender = Fighter(m_Local);
    SmartPtr<CBattleEntry> entry = Pending(attacker.Get(), defender.Get());
    EXPECT_EQ(shell.OpenBattleInitiation(nullptr), 0);
    EXPECT_EQ(shell.OpenBattleInitiation(entry.Get()), 1);
    ASSERT_EQ(m_Manager.GetQueueLength(), 2u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 61);
    EXPECT_EQ(m_Manager.GetRequestAt(1).m_PopupId, W::POPUP_KIND);
    const auto* warning = m_Manager.GetRequestAt(0).GetMessageData();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->GetMessageText(), "Your " + defender->GetName() + " is under attack!");
    // The box has no window here: it is dropped and the window follows.
    for (int i = 0; i < 4 && !Shown(); ++i) {
        m_Manager.Update();
    }
    EXPECT_TRUE(Shown());
    EXPECT_EQ(m_Window->GetEntry(), entry.Get());
    shell.SetBattlePopupFlag(1);
    EXPECT_EQ(m_Manager.IsBattleHeld(), 1);
    shell.SetBattlePopupFlag(0);
    EXPECT_EQ(m_Manager.IsBattleHeld(), 0);
}
