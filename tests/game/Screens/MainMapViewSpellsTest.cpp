// The world map view's spell targeting on the small real world: what a
// cast begins, which tiles the hover tests, and where a click casts.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/Core/PrefsOptionTable.h"
#include "engine/GUI/MWin.h"
#include "game/OrvanePopupManager.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/Screens/ArmyUnitListWnd.h"
#include "game/Screens/CastSpellOnArmyMsgData.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Spells/SpellRepository.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainMapViewWorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Each leaves its mark on the units it reaches for three turns.
const std::string TARGETING_MARK = ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                                               "<StrVal>UnitStat_Attack</StrVal><Value>1</Value>"
                                               "<Duration>3</Duration>");

std::string TargetingSpell(const char* name, const std::string& fields)
{
    return SpellXml(name, fields + CostXml("Mana", "5") + TARGETING_MARK);
}

class MainMapViewSpellsTest : public CMainMapViewWorldTest
{
protected:
    void SetUp() override
    {
        CMainMapViewWorldTest::SetUp();
        BuildViewWorld(
            TargetingSpell("Bless", "<SpellTargetType>FriendlyUnit</SpellTargetType><Range>4</Range>") +
            TargetingSpell("BlessAround", "<SpellTargetType>FriendlyUnit</SpellTargetType><Range>4</Range>"
                                          "<Radius>1</Radius>") +
            TargetingSpell("Touch", "<SpellTargetType>FriendlyUnit</SpellTargetType><Range>0</Range>") +
            TargetingSpell("Dread", "<SpellTargetType>AllEnemyUnits</SpellTargetType><Radius>2</Radius>"
                                    "<SpellClass>Offensive</SpellClass>") +
            TargetingSpell("Scorch", "<SpellTargetType>EmptyTile</SpellTargetType><Range>4</Range>"));
        m_Caster = Place(LOCAL, 3, 3, true);
    }

    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        m_Popups.reset();
        m_Root.reset();
        CMainMapViewWorldTest::TearDown();
        SetPrefsOptionTable(nullptr);
    }

    COrvanePopupManager& Popups()
    {
        if (!m_Popups) {
            m_Root = std::make_unique<MWin>();
            m_Popups = std::make_unique<COrvanePopupManager>(m_Root.get());
            SetOrvanePopupManager(m_Popups.get());
            // The unit list exists, as in the game: its payloads collect the
            // tile's units. The root deletes it.
            new CArmyUnitListWnd(m_Root.get());
        }
        return *m_Popups;
    }

    CCastSpellOnArmyMsgData* QueuedTargets(size_t index)
    {
        return index < Popups().GetQueueLength()
                   ? dynamic_cast<CCastSpellOnArmyMsgData*>(Popups().GetRequestAt(index).GetMessageData())
                   : nullptr;
    }

    CSpellTestUnit* m_Caster = nullptr;
    std::unique_ptr<MWin> m_Root;
    std::unique_ptr<COrvanePopupManager> m_Popups;
};
} // namespace

// A spell that takes no target goes off where its caster stands; one of
// range 0 needs the army panel to be cast at all.
TEST_F(MainMapViewSpellsTest, SpellsWithoutATargetToPickNeverAim)
{
    CSpellTestUnit* enemy = Place(OTHER, 4, 4);
    m_World->GetPlayer(LOCAL)->SetRelationLevel(OTHER, 1);
    CTestLog log;
    m_View->BeginSpellCast(FindTestSpell("Dread").Get(), m_Caster);
    EXPECT_FALSE(m_View->IsSpellTargetMode());
    EXPECT_EQ(log.Count("Spell cast: Dread at 3, 3 by"), 1u) << log.Read();
    EXPECT_TRUE(m_View->GetSpellName().empty()) << "nothing stays held";
    (void)enemy;

    Select(m_Caster);
    m_View->BeginSpellCast(FindTestSpell("Touch").Get(), m_Caster);
    EXPECT_FALSE(m_View->IsSpellTargetMode());
    EXPECT_EQ(log.Count("Spell cast: Touch"), 0u) << "no army panel: nothing is cast";
}

// A single-target unit spell on a tile of one friend casts on that friend;
// on a tile of two the army unit list opens for the player to pick; an area
// spell casts at the tile and asks nothing.
TEST_F(MainMapViewSpellsTest, AUnitSpellTakesTheOneUnitOrLetsThePlayerChoose)
{
    CSpellTestUnit* alone = Place(LOCAL, 5, 3, false, false);
    CSpellTestUnit* first = Place(LOCAL, 3, 5, false, false);
    CSpellTestUnit* second = Place(LOCAL, 3, 5, false, false);
    Popups();
    CTestLog castLog;

    m_View->BeginSpellCast(FindTestSpell("Bless").Get(), m_Caster);
    ASSERT_TRUE(m_View->IsSpellTargetMode());
    ASSERT_TRUE(m_View->NeedsUnitTarget());
    ASSERT_TRUE(m_View->TestSpellTarget(5, 3));
    m_View->CastSpellAt(5, 3);
    EXPECT_EQ(Popups().GetQueueLength(), 0u);
    EXPECT_EQ(CarryingAfterCasts("Bless", {alone, first, second}), std::vector<int32_t>{alone->GetObjectID()})
        << castLog.Read();

    m_View->BeginSpellCast(FindTestSpell("Bless").Get(), m_Caster);
    ASSERT_TRUE(m_View->TestSpellTarget(3, 5));
    m_View->CastSpellAt(3, 5);
    EXPECT_TRUE(m_View->NeedsUnitTarget()) << "the choice is still open";
    EXPECT_TRUE(CarryingAfterCasts("Bless", {first, second}).empty());
    ASSERT_EQ(Popups().GetQueueLength(), 1u);
    EXPECT_EQ(Popups().GetRequestAt(0).m_PopupId, CArmyUnitListWnd::POPUP_KIND);
    CCastSpellOnArmyMsgData* targets = QueuedTargets(0);
    ASSERT_NE(targets, nullptr);
    EXPECT_EQ(targets->PeekCaster(), m_Caster);
    EXPECT_EQ(targets->PeekSpell(), FindTestSpell("Bless").Get());
    EXPECT_EQ(targets->GetTileX(), 3);
    EXPECT_EQ(targets->GetTileY(), 5);
    ASSERT_EQ(targets->GetUnits().size(), 2u);
    EXPECT_EQ(targets->GetUnits()[0].Get(), first);
    EXPECT_EQ(targets->GetUnits()[1].Get(), second);
    // The pick casts on the unit picked alone.
    EXPECT_EQ(GetSpellRepository()->CastSpellOnUnits(m_Caster, "Bless", 3, 5, {second->GetObjectID()},
                                                    targets->GetCastValue(), 1, 0),
              1);
    EXPECT_EQ(CarryingAfterCasts("Bless", {first, second}), std::vector<int32_t>{second->GetObjectID()});
    m_View->EndSpellTargeting();

    CTestLog log;
    m_View->BeginSpellCast(FindTestSpell("BlessAround").Get(), m_Caster);
    EXPECT_FALSE(m_View->NeedsUnitTarget());
    ASSERT_TRUE(m_View->TestSpellTarget(3, 5));
    m_View->CastSpellAt(3, 5);
    EXPECT_EQ(Popups().GetQueueLength(), 1u) << "no list for an area";
    EXPECT_EQ(log.Count("Spell cast: BlessAround at 3, 5 by"), 1u) << log.Read();
}

// The hover tests a tile once when the mouse comes onto it; moving within
// it tests nothing, so a change there shows only once the mouse comes back.
TEST_F(MainMapViewSpellsTest, TheHoverTestsEachTileOnceAsTheMouseComesOntoIt)
{
    m_View->BeginSpellCast(FindTestSpell("Scorch").Get(), m_Caster);
    ASSERT_TRUE(m_View->IsSpellTargetMode());
    const std::pair<int32_t, int32_t> tile = TileUnder(400, 300);
    MoveMouseTo(400, 300);
    EXPECT_TRUE(m_View->IsHoveredTileValidTarget()) << tile.first << "," << tile.second;
    EXPECT_EQ(m_View->OnMouseMove(-1, nullptr, 400, 300), 0) << "no tooltip over a valid tile";
    EXPECT_EQ(m_View->GetCurrentCursor(), "Wand_Cursor.png");

    Place(OTHER, tile.first, tile.second);
    MoveMouseTo(401, 301);
    ASSERT_EQ(TileUnder(401, 301), tile);
    EXPECT_TRUE(m_View->IsHoveredTileValidTarget()) << "the same tile is not tested again";

    int32_t away = 300;
    while (TileUnder(400, away) == tile && away > 0) {
        away -= 10;
    }
    MoveMouseTo(400, away);
    MoveMouseTo(400, 300);
    EXPECT_FALSE(m_View->IsHoveredTileValidTarget()) << "tested again on coming back";
    EXPECT_EQ(m_View->GetSpellTargetReason(), "InvalidOccupiedNeedEmpty");
}

// The left click casts on the tile the hover tested and ends the mode; the
// tile highlight stays when the player keeps it under the cursor.
TEST_F(MainMapViewSpellsTest, AClickCastsOnTheTestedTileAndTheHighlightStaysByTheOption)
{
    struct SCase
    {
        const char* name;
        int32_t shownAfter;
    };
    for (const SCase& c : {SCase{"HighlightCursor on", 1}, SCase{"HighlightCursor off", 0}}) {
        SCOPED_TRACE(c.name);
        auto options = std::make_unique<CPrefsOptionTable>(MAP_OPTION_HIGHLIGHT_CURSOR + 1);
        options->RegisterBoolOption("GameOptions", "HighlightCursor", MAP_OPTION_HIGHLIGHT_CURSOR, c.shownAfter);
        SetPrefsOptionTable(std::move(options));
        m_View->CMapViewWindow::InitMapGfx();
        CTileHighlightGraphic* highlight = m_View->GetTileHighlight();
        ASSERT_NE(highlight, nullptr);
        CTestLog log;
        m_View->BeginSpellCast(FindTestSpell("Scorch").Get(), m_Caster);
        EXPECT_EQ(highlight->IsShown(), 1);
        int32_t x = -1;
        int32_t y = -1;
        m_View->GetTileHighlightTile(&x, &y);
        EXPECT_EQ(x, 3) << "the range ring stands round the caster";
        EXPECT_EQ(y, 3);
        const std::pair<int32_t, int32_t> tile = TileUnder(400, 300);
        MoveMouseTo(400, 300);
        ASSERT_TRUE(m_View->IsHoveredTileValidTarget());
        m_View->OnLeftClick(400, 300, 0);
        EXPECT_EQ(log.Count("Spell cast: Scorch at " + std::to_string(tile.first) + ", " +
                            std::to_string(tile.second) + " by"),
                  1u)
            << log.Read();
        EXPECT_TRUE(m_View->IsDefaultMode());
        EXPECT_EQ(highlight->IsShown(), c.shownAfter);
        GetMainMapViewShared().hasHoveredTile = false;
    }
}
