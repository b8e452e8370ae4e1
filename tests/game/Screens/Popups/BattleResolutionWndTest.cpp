#include "game/Screens/Popups/BattleResolutionWnd.h"

#include "engine/Core/SaveArchive.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MultiLayerPictureFrame.h"
#include "game/Screens/Popups/BattleResolutionDetailsSubWnd.h"
#include "game/Screens/Popups/BattleResolutionXPSubWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/Popups/BattleResolutionTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using ResolutionWnd = CBattleResolutionWnd;
} // namespace

// One battle seen by each side: the title and medallion follow the local
// player's side, and only a winning local player sees the loot.
TEST_F(CBattleResolutionTest, OneBattleReadsAsVictoryForTheWinnerAndDefeatForTheLoser)
{
    SmartPtr<CUnit> own = MakeUnit(m_Local);
    SmartPtr<CUnit> rival = MakeUnit(m_Rival);
    ASSERT_TRUE(own && rival);
    SmartPtr<CTreasureDef> gold =
        MakeTreasure("Coins.", {{{"ModType", "Player"}, {"Attribute", "Treasury"}, {"Value", "10"}}});
    // The layouts have every control and the pictures are there.
    CTestLog log;
    struct SCase { const char* name; bool localAttacks; int32_t outcome; bool won; };
    const SCase cases[] = {
        {"attacked and won", true, CBattleResults::OUTCOME_ATTACKER_WON, true},
        {"attacked and lost", true, CBattleResults::OUTCOME_DEFENDER_WON, false},
        {"defended and lost", false, CBattleResults::OUTCOME_ATTACKER_WON, false},
        {"defended and won", false, CBattleResults::OUTCOME_DEFENDER_WON, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CBattleResults> results = c.localAttacks ? MakeResults(own.Get(), rival.Get(), c.outcome)
                                                          : MakeResults(rival.Get(), own.Get(), c.outcome);
        ASSERT_TRUE(results);
        results->AddLoot(gold.Get(), "", "");
        Open(results.Get());
        EXPECT_STREQ(m_Report->GetStaticText(ResolutionWnd::CONTROL_TITLE), c.won ? "Victory!" : "Defeat");
        EXPECT_EQ(m_Report->GetMedallionPicture(),
                  c.won ? ResolutionWnd::VICTORY_PICTURE : ResolutionWnd::DEFEAT_PICTURE);
        auto* medallion = dynamic_cast<CMultiLayerPictureFrame*>(m_Report->GetControl(ResolutionWnd::CONTROL_IMAGE));
        ASSERT_NE(medallion, nullptr);
        EXPECT_EQ(medallion->GetNumLayers(), 1u);
        CBattleResolutionXPSubWnd* sheet = m_Report->GetXPSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->GetLootGrid(), nullptr);
        EXPECT_EQ(sheet->GetLootGrid()->GetEntryCount(), c.won ? 1u : 0u);
        EXPECT_STREQ(sheet->GetStaticText(CBattleResolutionXPSubWnd::CONTROL_LOOT_LABEL), c.won ? "Loot:" : " ");
        // Both sides are listed either way: the local one first.
        EXPECT_EQ(sheet->GetOwnList()->GetEntryCount(), 1u);
        EXPECT_EQ(sheet->GetOtherList()->GetEntryCount(), 1u);
        m_Report->Done();
    }
    // The windows themselves warn of nothing; pictures that an earlier suite
    // left the resource index without may be missing.
    EXPECT_EQ(log.Count("WARNING: CBattleResolution"), 0u) << log.Read();
}

// Neither side won: no title and no medallion, but the units are listed.
TEST_F(CBattleResolutionTest, AnUndecidedBattleShowsNoOutcomeButItsUnits)
{
    SmartPtr<CUnit> own = MakeUnit(m_Local);
    SmartPtr<CUnit> rival = MakeUnit(m_Rival);
    ASSERT_TRUE(own && rival);
    SmartPtr<CBattleResults> results = MakeResults(own.Get(), rival.Get(), CBattleResults::OUTCOME_UNDECIDED);
    Open(results.Get());
    EXPECT_STREQ(m_Report->GetStaticText(ResolutionWnd::CONTROL_TITLE), "");
    EXPECT_TRUE(m_Report->GetMedallionPicture().empty());
    EXPECT_EQ(m_Report->GetXPSheet()->GetUnitRecords().size(), 2u);
}

// The opponent's column is titled with its realm's name, but wild
// creatures and champions of no realm by their leader's name.
TEST_F(CBattleResolutionTest, TheOpponentTitleNamesTheLeaderOfCreaturesAndChampions)
{
    const int32_t creatures = m_World->WildCreaturesPlayerIndex;
    const int32_t champions = m_World->GetFirstChampNPCPlayerIndex();
    ASSERT_GE(creatures, 0);
    ASSERT_GE(champions, 0);
    SmartPtr<CUnit> own = MakeUnit(m_Local);
    ASSERT_TRUE(own);
    struct SCase { const char* name; int32_t owner; bool byLeader; };
    const SCase cases[] = {
        {"a rival realm", m_Rival, false},
        {"wild creatures", creatures, true},
        {"a champion of no realm", champions, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CUnit> opponent = MakeUnit(c.owner);
        ASSERT_TRUE(opponent);
        opponent->SetName("Grask the Unbowed");
        const std::string expected =
            c.byLeader ? std::string("Grask the Unbowed") : m_World->GetPlayer(c.owner)->GetFactionDisplayName();
        // Seen from both sides of the battle.
        for (bool localAttacks : {true, false}) {
            SmartPtr<CBattleResults> results =
                localAttacks ? MakeResults(own.Get(), opponent.Get(), CBattleResults::OUTCOME_ATTACKER_WON)
                             : MakeResults(opponent.Get(), own.Get(), CBattleResults::OUTCOME_ATTACKER_WON);
            Open(results.Get());
            const CBattleResolutionXPSubWnd* sheet = m_Report->GetXPSheet();
            EXPECT_EQ(std::string(sheet->GetStaticText(CBattleResolutionXPSubWnd::CONTROL_OPPONENT_TITLE)), expected);
            EXPECT_STREQ(sheet->GetStaticText(CBattleResolutionXPSubWnd::CONTROL_OWN_TITLE),
                         LocalPlayer()->GetFactionDisplayName());
            m_Report->Done();
        }
    }
}

// The tab chosen stays through a refresh; Done brings the next battle up
// on the experience sheet again.
TEST_F(CBattleResolutionTest, TheTabStaysOnRefreshAndDoneReturnsToTheFirst)
{
    SmartPtr<CUnit> own = MakeUnit(m_Local);
    SmartPtr<CUnit> rival = MakeUnit(m_Rival);
    ASSERT_TRUE(own && rival);
    SmartPtr<CBattleResults> results = MakeResults(own.Get(), rival.Get(), CBattleResults::OUTCOME_ATTACKER_WON);
    results->SetDescription("The militia held the ford.");
    Open(results.Get());
    EXPECT_EQ(m_Report->GetCurrentTab(), ResolutionWnd::CONTROL_TAB_XP);
    EXPECT_FALSE(m_Report->GetXPSheet()->IsHidden(false));
    EXPECT_TRUE(m_Report->GetDetailsSheet()->IsHidden(false));

    EXPECT_EQ(Press(ResolutionWnd::CONTROL_TAB_DETAILS), 1);
    m_Report->Refresh();
    EXPECT_EQ(m_Report->GetCurrentTab(), ResolutionWnd::CONTROL_TAB_DETAILS);
    EXPECT_TRUE(m_Report->GetXPSheet()->IsHidden(false));
    EXPECT_FALSE(m_Report->GetDetailsSheet()->IsHidden(false));
    EXPECT_EQ(m_Report->GetDetailsSheet()->GetReportText(), "The militia held the ford.");
    // Refreshing lists each unit once, however often it runs.
    EXPECT_EQ(m_Report->GetXPSheet()->GetUnitRecords().size(), 2u);

    EXPECT_EQ(Press(ResolutionWnd::CONTROL_DONE), 1);
    EXPECT_TRUE(m_Report->IsHidden(false));
    EXPECT_EQ(m_Report->GetResults(), nullptr);
    EXPECT_TRUE(m_Report->GetXPSheet()->GetUnitRecords().empty());
    Open(results.Get());
    EXPECT_EQ(m_Report->GetCurrentTab(), ResolutionWnd::CONTROL_TAB_XP);
    EXPECT_FALSE(m_Report->GetXPSheet()->IsHidden(false));
}

// Done, a key, or a hiding from outside: each battle shown lowers the
// local player's pending battles once, however often the window hides.
TEST_F(CBattleResolutionTest, EachBattleLowersThePendingCountOnceHoweverItHides)
{
    SmartPtr<CUnit> own = MakeUnit(m_Local);
    SmartPtr<CUnit> rival = MakeUnit(m_Rival);
    ASSERT_TRUE(own && rival);
    SmartPtr<CBattleResults> results = MakeResults(own.Get(), rival.Get(), CBattleResults::OUTCOME_ATTACKER_WON);
    struct SCase { const char* name; void (*hide)(CBattleResolutionWnd&); };
    const SCase cases[] = {
        {"Done", [](CBattleResolutionWnd& w) { w.HandleMessage(&w, uint32_t(0x8020) << 16 | 6, 0, 0); }},
        {"a key", [](CBattleResolutionWnd& w) { w.HandleMessage(&w, uint32_t(0x8033) << 16, 0, 0); }},
        {"hidden from outside", [](CBattleResolutionWnd& w) { w.Hide(false); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalPlayer()->ClearPendingBattlePopups();
        LocalPlayer()->RaisePendingBattlePopups();
        LocalPlayer()->RaisePendingBattlePopups();
        Open(results.Get());
        c.hide(*m_Report);
        m_Report->Hide(true);
        m_Report->Hide(false);
        EXPECT_TRUE(m_Report->IsHidden(false));
        EXPECT_EQ(LocalPlayer()->GetPendingBattlePopups(), 1);
    }
}

// Results whose units are gone, a record of another kind and none at all:
// a warning each where something is left out, and no crash.
TEST_F(CBattleResolutionTest, BadPayloadsAreLeftOutWithAWarning)
{
    SmartPtr<CUnit> own = MakeUnit(m_Local);
    SmartPtr<CUnit> rival = MakeUnit(m_Rival);
    ASSERT_TRUE(own && rival);
    SmartPtr<CBattleResults> results = MakeResults(own.Get(), rival.Get(), CBattleResults::OUTCOME_ATTACKER_WON);
    // Saved, and read back while the rival's unit answers to another id:
    // its record has no unit any more.
    CSaveArchive out("battle results", 230, -1, 1);
    ASSERT_EQ(results->Save(&out), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    const std::vector<uint8_t> saved(bytes, bytes + length);
    const int32_t rivalId = rival->GetObjectID();
    rival->SetObjectID(rivalId + 100000);
    SmartPtr<CBattleResults> loaded(new CBattleResults());
    CSaveArchive in("battle results", 230, -1, 0);
    ASSERT_NE(in.OpenFromMemory(saved.data(), saved.size(), 0, 1), 0);
    const int read = loaded->Load(&in);
    rival->SetObjectID(rivalId);
    ASSERT_EQ(read, 1);

    CTestLog log;
    Open(loaded.Get());
    EXPECT_EQ(log.Count("of the battle has no unit; its row is left out"), 1u);
    EXPECT_EQ(m_Report->GetXPSheet()->GetUnitRecords().size(), 1u);
    EXPECT_STREQ(m_Report->GetStaticText(ResolutionWnd::CONTROL_TITLE), "Victory!");
    m_Report->Done();

    SmartPtr<CMessageData> other(new CMessageData());
    m_Report->SetMessageData(other.Get());
    EXPECT_EQ(log.Count("WARNING: CBattleResolutionWnd: a popup without battle results is ignored"), 1u);
    m_Report->SetMessageData(nullptr);
    // A record without results shows nothing and lists nobody.
    Open(nullptr);
    EXPECT_EQ(m_Report->GetResults(), nullptr);
    EXPECT_TRUE(m_Report->GetXPSheet()->GetUnitRecords().empty());
}

// Done after beating a champion of no realm who could not get away marks
// the player's first such kill once; the unit selected on the main screen
// is selected again so its panels show what the battle left of it.
TEST_F(CBattleResolutionTest, DoneMarksTheFirstKilledChampionAndReselectsTheUnit)
{
    const int32_t champions = m_World->GetFirstChampNPCPlayerIndex();
    ASSERT_GE(champions, 0);
    SmartPtr<CUnit> own = MakeUnit(m_Local);
    SmartPtr<CUnit> champion = MakeUnit(champions);
    SmartPtr<CUnit> rival = MakeUnit(m_Rival);
    ASSERT_TRUE(own && champion && rival);
    struct SCase { const char* name; CUnit* defender; int32_t outcome; bool fell; bool marked; };
    const SCase cases[] = {
        {"a rival's unit", rival.Get(), CBattleResults::OUTCOME_ATTACKER_WON, true, false},
        {"the champion beat us", champion.Get(), CBattleResults::OUTCOME_DEFENDER_WON, false, false},
        {"the champion survived", champion.Get(), CBattleResults::OUTCOME_ATTACKER_WON, false, false},
        {"the champion fell", champion.Get(), CBattleResults::OUTCOME_ATTACKER_WON, true, true},
    };
    m_Window->SelectUnit(own.Get(), 0, 0, 0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CBattleResults> results = MakeResults(own.Get(), c.defender, c.outcome, c.fell);
        Open(results.Get());
        m_Presentation.m_Calls.clear();
        m_Report->Done();
        EXPECT_EQ(LocalPlayer()->HasSeenFirstTimeEvent(ResolutionWnd::KILL_WEAK_NPC_MARKER), c.marked);
        EXPECT_EQ(m_Presentation.Count("SelectObjectOnMap"), 1u);
        EXPECT_EQ(m_Presentation.m_SelectedObjectID, own->GetObjectID());
    }
}
