#include "game/Screens/TacticalWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/BattleInitiationWndMessageData.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Shell/ScreenOpeners.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Battle/TacticalTestMap.h"
#include "tests/game/Objects/ArmyTestWorld.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int32_t OPTION_BATTLE_ANIM_SPEED = 39;
constexpr int32_t OPTION_COUNT = 43;

// A record of the kind the control is: lists, buttons, bars, pictures,
// texts; every other control a frame. All hang under the screen itself.
SLayoutRecord ControlRecord(uint32_t index, const char* name)
{
    using W = CTacticalWnd;
    static const std::set<uint32_t> LISTS = {W::CONTROL_CARD_LISTGRID_1,    W::CONTROL_ACTION_GRIDLIST,
                                             W::CONTROL_TURN_GRIDLIST,      W::CONTROL_CARD_LISTGRID_2,
                                             W::CONTROL_RESOURCE_POOL_GRIDLIST, W::CONTROL_SHARD_GRID_GRIDLIST};
    static const std::set<uint32_t> BUTTONS = {
        W::CONTROL_NEXT_CARD,     W::CONTROL_GRID_TOGGLE,      W::CONTROL_SPEED_TOGGLE, W::CONTROL_PASS_BUTTON,
        W::CONTROL_SPELLS_BUTTON, W::CONTROL_SKILLS_BUTTON,    W::CONTROL_IMAGE_BUTTON, W::CONTROL_PLAY_PAUSE_BUTTON,
        W::CONTROL_RESOLVE_BACK_BUTTON, W::CONTROL_HELP_BUTTON, W::CONTROL_TECH_BUTTON2};
    static const std::set<uint32_t> BARS = {W::CONTROL_ACTIVE_CARD_HP_STATUS, W::CONTROL_NEXT_CARD_HP_STATUS,
                                            W::CONTROL_CONTEXT_HP_STATUS};
    static const std::set<uint32_t> PICTURES = {
        W::CONTROL_GRID_TOGGLE_IMAGE, W::CONTROL_SPEED_TOGGLE_IMAGE,     W::CONTROL_MEDALLION_STATUS_IMAGE,
        W::CONTROL_ACTIVE_HP_ICON,    W::CONTROL_ACTIVE_ATTACK_ICON,     W::CONTROL_ACTIVE_DEFENCE_TITLE_IMAGE,
        W::CONTROL_NEXT_CARD_IMAGE,   W::CONTROL_RESOLVE_BACK_BUTTON_TITLE2, W::CONTROL_RESOLVE_BACK_BUTTON_TITLE,
        W::CONTROL_CONTEXT_HP_ICON,   W::CONTROL_CONTEXT_ATTACK_ICON,    W::CONTROL_CONTEXT_DEFENCE_ICON};
    static const std::set<uint32_t> FRAMES = {
        W::CONTROL_ACTIVE_CARD_BACK,  W::CONTROL_ACTION_CONTAINER,   W::CONTROL_ARMY_LEFT_SIDE,
        W::CONTROL_BOTTOM_CONTAINER,  W::CONTROL_TACTICAL_MAP,       W::CONTROL_ACTIVE_CARD_TINT_BACK,
        W::CONTROL_NEXT_CARD_TINT_BACK, W::CONTROL_SLOT_ACTIVE_FRAME, W::CONTROL_CONTEXT_CARD_FRAME,
        W::CONTROL_CONTEXT_TITLE_TINT, W::CONTROL_CONTEXT_MEDALLION,  W::CONTROL_ATTACK_BACK,
        W::CONTROL_ATTACK_MEDALLION,  W::CONTROL_COUNTERATTACK_BACK, W::CONTROL_RESOURCE_POOL_BACK,
        W::CONTROL_SHARD_GRID_BACK};
    int32_t type = LAYOUT_TYPE_STATIC_TEXT;
    if (LISTS.count(index) != 0) {
        type = LAYOUT_TYPE_CUSTOM_LIST_BOX;
    } else if (BUTTONS.count(index) != 0) {
        type = LAYOUT_TYPE_BUTTON;
    } else if (BARS.count(index) != 0) {
        type = LAYOUT_TYPE_STATUS_BAR;
    } else if (PICTURES.count(index) != 0) {
        type = LAYOUT_TYPE_PICTURE_FRAME;
    } else if (FRAMES.count(index) != 0) {
        type = LAYOUT_TYPE_FRAME;
    }
    SLayoutRecord record;
    record.SetType(type, "");
    record.name = name;
    record.left = 10 + int32_t(index % 10) * 90;
    record.top = 10 + int32_t(index / 10) * 60;
    record.width = 80;
    record.height = 40;
    return record;
}

// The screen's layout: every control of its table except those left out
// (the map view, a 3D window, is never made here), and the container back.
std::vector<SLayoutRecord> ScreenRecords(const std::set<std::string>& leftOut)
{
    std::vector<SLayoutRecord> records;
    const char* const* names = CTacticalWnd::GetControlNames();
    for (uint32_t index = 0; index < CTacticalWnd::CONTROL_COUNT; ++index) {
        if (index == CTacticalWnd::CONTROL_TACTICAL_MAP || leftOut.count(names[index]) != 0) {
            continue;
        }
        records.push_back(ControlRecord(index, names[index]));
    }
    SLayoutRecord back = ControlRecord(CTacticalWnd::CONTROL_COUNT, CTacticalWnd::CONTAINER_BACK);
    back.SetType(LAYOUT_TYPE_FRAME, "");
    records.push_back(back);
    return records;
}

// A live game with two players of their own (the attacker's the local
// one), a unit each and a small battle map; the battle screen made over a
// plain root from the records above, the recording presentation, an
// in-memory option table and the game's popup manager.
class TacticalWndTest : public CArmyTestWorld
{
protected:
    static constexpr const char* MAP_NAME = "Test_Screen_Field";

    TacticalWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_AttackingPlayer = m_World->AddPlayer(new CPlayer());
        m_DefendingPlayer = m_World->AddPlayer(new CPlayer());
        m_World->LocalPlayerIndex = m_AttackingPlayer;
        m_Attacker = MakeFighter(m_AttackingPlayer);
        m_Defender = MakeFighter(m_DefendingPlayer);
        ASSERT_TRUE(m_Attacker && m_Defender);
        STacticalTestMap map;
        for (int32_t y = 2; y < 6; ++y) {
            map.attackerStarts.push_back({2, y});
            map.defenderStarts.push_back({9, y});
        }
        m_Maps.Write(MAP_NAME, map);
        m_World->CreateTacticalMapData();

        m_Prefs = std::make_unique<CPrefs>(m_PrefsFolder.File("Prefs.ini"), 0);
        SetPrefsOptionTable(std::make_unique<CPrefsOptionTable>(OPTION_COUNT, m_Prefs.get()));
        GetPrefsOptionTable()->RegisterIntOption("GameOptions", "BattleAnimSpeed", OPTION_BATTLE_ANIM_SPEED, 0);
        SetGamePresentation(&m_Presentation);
        SetOrvanePopupManager(&m_Manager);
    }

    void TearDown() override
    {
        if (CTacticalBattle* battle = GetTacticalBattle()) {
            battle->Reset();
        }
        m_Root.DeleteAllChildren();
        m_Screen = nullptr;
        RunDeferredDeletion(1);
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        SetGamePresentation(nullptr);
        SetPrefsOptionTable(nullptr);
        m_Prefs.reset();
        m_Attacker.Reset();
        m_Defender.Reset();
        CArmyTestWorld::TearDown();
    }

    UnitRef MakeFighter(int32_t owner, bool champion = false)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        return MakeUnit(owner, x, y, champion ? "NPC_Hero_Maelis" : "Militia", 1, champion);
    }

    // The screen with its controls made from the records (kept alive here).
    CTacticalWnd* MakeScreen(const std::set<std::string>& leftOut = {})
    {
        m_Records = ScreenRecords(leftOut);
        m_Screen = new CTacticalWnd(&m_Root);
        m_Screen->SetLayout(&m_Records);
        m_Screen->Initialize();
        return m_Screen;
    }

    // The battle set up, waiting for its screen (the presentation says one
    // shows it).
    CTacticalBattle* SetUpBattle()
    {
        m_Presentation.m_TacticalScreenShown = true;
        STacticalBattleEntry entry;
        entry.attacker = m_Attacker.Get();
        entry.defender = m_Defender.Get();
        entry.mapName = MAP_NAME;
        EXPECT_EQ(StartTacticalBattle(entry), 1);
        return GetTacticalBattle();
    }

    SmartPtr<CBattleInitiationWndMessageData> EntryData(CUnit* attacker, CUnit* defender, CCity* city = nullptr)
    {
        SmartPtr<CBattleEntry> entry(new CBattleEntry(-1, attacker, defender, city, -1, -1, MAP_NAME, 1, 0));
        return SmartPtr<CBattleInitiationWndMessageData>(new CBattleInitiationWndMessageData(entry.Get()));
    }

    static int32_t SpeedOption() { return GetPrefsOptionTable()->GetIntOption(OPTION_BATTLE_ANIM_SPEED); }
    // What the preferences hold (the option as last written).
    int32_t SpeedPreference() const { return m_Prefs->GetInt("GameOptions", "BattleAnimSpeed", -1); }
    static void SetSpeedOption(int32_t value)
    {
        GetPrefsOptionTable()->SetIntOption(OPTION_BATTLE_ANIM_SPEED, value, false);
    }

    // The music groups played so far, in order.
    std::vector<std::string> MusicPlayed() const
    {
        std::vector<std::string> played;
        const std::string prefix = "PlayLayeredMusicGroup ";
        for (const std::string& call : m_Presentation.m_Calls) {
            if (call.rfind(prefix, 0) == 0) {
                played.push_back(call.substr(prefix.size(), call.find('|') - prefix.size()));
            }
        }
        return played;
    }

    CScratchFolder m_PrefsFolder;
    std::unique_ptr<CPrefs> m_Prefs;   // outlives the option table, which borrows it
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CRecordingPresentation m_Presentation;
    CTacticalTestMapFolder m_Maps;
    std::vector<SLayoutRecord> m_Records;
    CTacticalWnd* m_Screen = nullptr;   // a child of m_Root
    int32_t m_AttackingPlayer = -1;
    int32_t m_DefendingPlayer = -1;
    UnitRef m_Attacker;
    UnitRef m_Defender;
};
} // namespace

// The screen's data starts the battle that waited for it; a second hide
// finds the screen hidden and does nothing: the speed it wrote at the first
// stays as the options have it since.
TEST_F(TacticalWndTest, HidingTwiceCleansUpOnce)
{
    CTacticalWnd* screen = MakeScreen();
    CTacticalBattle* battle = SetUpBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->IsStarted(), 0) << "the battle waits for its screen";
    screen->SetMessageData(EntryData(m_Attacker.Get(), m_Defender.Get()).Get());
    EXPECT_EQ(battle->IsStarted(), 1) << "the screen's data starts it";
    EXPECT_EQ(screen->GetAttacker(), m_Attacker.Get());
    EXPECT_EQ(screen->GetAttackerOwner(), m_AttackingPlayer);
    EXPECT_EQ(screen->GetDefenderOwner(), m_DefendingPlayer);

    screen->Show();
    ASSERT_FALSE(screen->IsHidden(false));
    screen->Hide(true);
    EXPECT_TRUE(screen->IsHidden(false));
    EXPECT_EQ(screen->GetAttacker(), nullptr) << "the battle's units let go";
    EXPECT_EQ(screen->GetAttackerOwner(), -1);
    EXPECT_EQ(SpeedPreference(), 1);

    SetSpeedOption(2);
    screen->Hide(true);
    EXPECT_EQ(SpeedOption(), 2) << "the second hide wrote nothing";
    EXPECT_EQ(SpeedPreference(), 1);
}

// A battle over a city whose entry has no defending unit shows the city's
// best defender as the defender.
TEST_F(TacticalWndTest, ACityBattleShowsTheCitysBestDefender)
{
    SmartPtr<CCity> city = MakeCity(m_DefendingPlayer, "Ashford");
    ASSERT_TRUE(city);
    // The entry is made while the city has no garrison: its defender is
    // none, and the screen asks the city when it opens.
    SmartPtr<CBattleInitiationWndMessageData> data = EntryData(m_Attacker.Get(), nullptr, city.Get());
    ASSERT_EQ(data->GetBattleEntry()->GetDefender(), nullptr);
    const int32_t x = city->GetHubTileX();
    const int32_t y = city->GetHubTileY();
    UnitRef guard = MakeUnit(m_DefendingPlayer, x, y);
    ASSERT_EQ(city->StationUnit(guard.Get()), 1);
    SmartPtr<CUnit> best;
    best.Attach(city->GetBestDefender());
    ASSERT_TRUE(best);

    CTacticalWnd* screen = MakeScreen();
    screen->SetMessageData(data.Get());
    EXPECT_EQ(screen->GetAttacker(), m_Attacker.Get());
    EXPECT_EQ(screen->GetDefender(), best.Get());
    EXPECT_EQ(screen->GetDefenderOwner(), m_DefendingPlayer);
}

// The speed a battle ends with is written to the options as the screen
// hides, and the next battle starts with it; a new run's screen writes the
// middle speed.
TEST_F(TacticalWndTest, TheSpeedHoldsForLaterBattlesAndIsWrittenAtTheEnd)
{
    SetSpeedOption(0);
    CTacticalWnd* screen = MakeScreen();
    EXPECT_EQ(SpeedOption(), 1) << "every run starts at the middle speed";
    EXPECT_EQ(SpeedPreference(), 1);
    EXPECT_EQ(screen->GetSpeedIndex(), 1);

    SetUpBattle();
    screen->SetMessageData(EntryData(m_Attacker.Get(), m_Defender.Get()).Get());
    screen->Show();
    screen->NextSpeed();
    const int32_t chosen = screen->GetSpeedIndex();
    EXPECT_NE(chosen, 1);
    EXPECT_EQ(SpeedPreference(), 1) << "written at the battle's end, not before";
    screen->Hide(true);
    EXPECT_EQ(SpeedPreference(), chosen);

    screen->Show();
    EXPECT_EQ(screen->GetSpeedIndex(), chosen) << "the next battle starts with it";
    screen->Hide(true);
}

// The unit details open from the active card and close again with the
// window's plain hide and show: the battle's music and its units stay; a
// second Show of a shown screen starts nothing.
TEST_F(TacticalWndTest, DetailsOpenAndCloseWithoutRestartingTheMusic)
{
    CTacticalWnd* screen = MakeScreen();
    SetUpBattle();
    screen->SetMessageData(EntryData(m_Attacker.Get(), m_Defender.Get()).Get());
    screen->Show();
    ASSERT_EQ(MusicPlayed().size(), 1u);
    const std::string theme = MusicPlayed().front();

    screen->HandleMessage(screen, MakeMWinMessage(MWIN_LEFT_CLICK, CTacticalWnd::CONTROL_ACTIVE_CARD_TITLE), 0, 0);
    EXPECT_TRUE(m_Manager.IsPopupQueued(POPUP_KIND_UNIT_DETAILS)) << "the active card opens the details";
    // The details window hides the screen while it shows, and shows it again.
    screen->classEditFieldWin::Hide(false);
    screen->classEditFieldWin::Show();
    screen->Show();
    EXPECT_EQ(MusicPlayed(), std::vector<std::string>{theme});
    EXPECT_EQ(screen->GetAttacker(), m_Attacker.Get()) << "the battle's hide did not run";
    // The options screen hides it plainly too, and shows it through the
    // window's own Show.
    screen->classEditFieldWin::Hide(false);
    MWin* window = screen;
    window->Show();
    EXPECT_FALSE(screen->IsHidden(false));
    EXPECT_EQ(MusicPlayed(), std::vector<std::string>{theme});
}

// The battle ends while the options screen hides the battle screen: the
// battle's clean-up runs all the same, and the options screen's return
// brings no battle screen back.
TEST_F(TacticalWndTest, ABattleEndingBehindTheOptionsScreenIsCleanedUp)
{
    CTacticalWnd* screen = MakeScreen();
    CTacticalBattle* battle = SetUpBattle();
    ASSERT_NE(battle, nullptr);
    screen->SetMessageData(EntryData(m_Attacker.Get(), m_Defender.Get()).Get());
    screen->Show();
    screen->HandleMessage(screen, MakeMWinMessage(MWIN_BUTTON_CLICKED, CTacticalWnd::CONTROL_TECH_BUTTON2), 0, 0);
    EXPECT_TRUE(screen->IsHidden(false)) << "the options button hides the screen";
    EXPECT_TRUE(m_Manager.IsPopupQueued(11));
    EXPECT_TRUE(screen->IsBattleShown());

    battle->CloseBattle();
    screen->Hide(true);
    EXPECT_FALSE(screen->IsBattleShown());
    EXPECT_EQ(screen->GetAttacker(), nullptr);
    MWin* window = screen;
    window->Show();
    EXPECT_TRUE(screen->IsHidden(false)) << "no battle to show";
}

// A left click on the screen outside the active card opens nothing.
TEST_F(TacticalWndTest, AClickOutsideTheActiveCardOpensNothing)
{
    CTacticalWnd* screen = MakeScreen();
    SetUpBattle();
    screen->SetMessageData(EntryData(m_Attacker.Get(), m_Defender.Get()).Get());
    const uint32_t outside[] = {CTacticalWnd::CONTROL_NEXT_CARD, CTacticalWnd::CONTROL_NEXT_CARD_TINT_BACK,
                                CTacticalWnd::CONTROL_TECH_BUTTON2};
    for (uint32_t control : outside) {
        SCOPED_TRACE(control);
        EXPECT_EQ(screen->HandleMessage(screen, MakeMWinMessage(MWIN_LEFT_CLICK, control), 0, 0), 1);
        EXPECT_FALSE(m_Manager.IsPopupQueued(POPUP_KIND_UNIT_DETAILS));
    }
}

// The battle's music by its two sides and the turn.
TEST_F(TacticalWndTest, TheMusicFollowsTheSidesAndTheTurn)
{
    UnitRef hero = MakeFighter(m_AttackingPlayer, true);
    UnitRef rival = MakeFighter(m_DefendingPlayer, true);
    UnitRef raider = MakeFighter(m_DefendingPlayer);
    ASSERT_TRUE(hero && rival && raider);
    ASSERT_TRUE(hero->IsChampion());
    struct SCase
    {
        const char* name;
        CUnit* attacker;
        CUnit* defender;
        int32_t turn;
        std::vector<std::string> themes;
    };
    const SCase cases[] = {
        {"no sides", nullptr, nullptr, 10, {"BattleTheme1_Attacking"}},
        {"no defender", m_Attacker.Get(), nullptr, 10, {"BattleTheme1_Attacking"}},
        {"two champions early", hero.Get(), rival.Get(), 10,
         {"SovereignBattleTheme1", "EpicBattleTheme2", "EpicBattleTheme4"}},
        {"the local player attacks", m_Attacker.Get(), m_Defender.Get(), 300,
         {"BattleTheme1_Full", "EpicBattleTheme1", "EpicBattleTheme3", "EpicBattleTheme5", "EpicBattleTheme6",
          "EpicBattleTheme7", "EpicBattleTheme8", "EpicBattleTheme9", "EpicBattleTheme10"}},
        {"a weak attacker late", raider.Get(), m_Attacker.Get(), 600,
         {"BattleTheme1_Full", "EpicBattleTheme8", "EpicBattleTheme9", "EpicBattleTheme10", "EpicBattleTheme1"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t pick = 0; pick < 20; ++pick) {
            const std::string theme = CTacticalWnd::ChooseBattleMusic(c.attacker, c.defender, c.turn);
            EXPECT_NE(std::find(c.themes.begin(), c.themes.end(), theme), c.themes.end()) << theme;
        }
    }
}

// A layout without a control names it once; what it shows is left out and
// the battle plays.
TEST_F(TacticalWndTest, ALayoutWithoutAControlIsWarnedAndTheBattlePlays)
{
    CTestLog log;
    CTacticalWnd* screen = MakeScreen({"Tactical_Turn_GridList", "Tactical_Action_Gridlist"});
    const std::string text = log.Read();
    EXPECT_NE(text.find("WARNING: CTacticalWnd: the layout has no control 'Tactical_Turn_GridList'"),
              std::string::npos);
    EXPECT_NE(text.find("WARNING: CTacticalWnd: the layout has no control 'Tactical_TacticalMap'"),
              std::string::npos);
    EXPECT_EQ(screen->GetTurnList(), nullptr);
    EXPECT_EQ(screen->GetActionList(), nullptr);
    EXPECT_EQ(screen->GetMapView(), nullptr);

    CTacticalBattle* battle = SetUpBattle();
    ASSERT_NE(battle, nullptr);
    screen->SetMessageData(EntryData(m_Attacker.Get(), m_Defender.Get()).Get());
    screen->Show();
    EXPECT_EQ(battle->IsStarted(), 1);
    for (int32_t frame = 0; frame < 50 && battle->IsBattleOver() == 0; ++frame) {
        battle->Update(0.05f);
    }
    screen->HandleMessage(screen, MakeMWinMessage(MWIN_BUTTON_CLICKED, CTacticalWnd::CONTROL_PASS_BUTTON), 0, 0);
    screen->Hide(true);
    const std::string all = log.Read();
    const std::string missing = "no control 'Tactical_Turn_GridList'";
    const size_t first = all.find(missing);
    EXPECT_EQ(all.find(missing, first + 1), std::string::npos) << "named once";
}

// An entry without units is warned about; the screen shows no sides, plays
// the music of none, and the battle starts all the same.
TEST_F(TacticalWndTest, AnEntryWithoutUnitsIsWarnedAndTheBattleStarts)
{
    CTestLog log;
    CTacticalWnd* screen = MakeScreen();
    CTacticalBattle* battle = SetUpBattle();
    ASSERT_NE(battle, nullptr);
    screen->SetMessageData(EntryData(nullptr, nullptr).Get());
    EXPECT_NE(log.Read().find("WARNING: CTacticalWnd: battle -1 has no attacking unit"), std::string::npos);
    EXPECT_EQ(screen->GetAttacker(), nullptr);
    EXPECT_EQ(battle->IsStarted(), 1);
    screen->Show();
    EXPECT_EQ(MusicPlayed(), std::vector<std::string>{"BattleTheme1_Attacking"});

    screen->SetMessageData(nullptr);
    EXPECT_EQ(battle->IsStarted(), 1) << "a second start changes nothing";
    screen->Hide(true);
}

// Popup kind 70 hides the world map's window, hands the screen its battle
// (which starts) and shows it; the request holds until the battle's hide. A
// layout without the map view shows the battle without its battlefield
// rather than hold it for good.
TEST_F(TacticalWndTest, TheBattlePopupShowsTheScreenInPlaceOfTheWorldMap)
{
    CTacticalWnd* screen = MakeScreen();
    CTacticalBattle* battle = SetUpBattle();
    ASSERT_NE(battle, nullptr);
    MWin* mainGame = new MWin(&m_Root);
    RegisterPopupWindow("CMainGameWnd", mainGame);
    QueueGamePopup(70, EntryData(m_Attacker.Get(), m_Defender.Get()).Get(), false);
    m_Manager.Update();
    EXPECT_FALSE(screen->IsHidden(false));
    EXPECT_TRUE(mainGame->IsHidden(false));
    EXPECT_EQ(battle->IsStarted(), 1);
    EXPECT_EQ(screen->GetAttacker(), m_Attacker.Get());
    m_Manager.Update();
    EXPECT_TRUE(m_Manager.IsPopupQueued(70)) << "the screen is the popup shown";

    screen->Hide(true);
    m_Manager.Update();
    EXPECT_FALSE(m_Manager.IsPopupQueued(70));
    UnregisterPopupWindow("CMainGameWnd", mainGame);
}
