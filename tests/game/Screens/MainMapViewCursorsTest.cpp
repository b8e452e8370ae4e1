// The world map view's hover: the cursor tells what a click would do, the
// tooltip what lies under the mouse, on the small real world.

#include "engine/GUI/ToolTipManager.h"
#include "game/Screens/MainMapViewWindow.h"

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/ToolTipData.h"
#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"
#include "game/Shell/GameContext.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainMapViewWorldFixture.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr int32_t MOUSE_X = 400;
constexpr int32_t MOUSE_Y = 300;
constexpr int32_t RELATION_WAR = 1;
constexpr int32_t RELATION_UNMET = 0;   // never met: not at war

class MainMapViewCursorsTest : public CMainMapViewWorldTest
{
protected:
    void SetUp() override
    {
        CMainMapViewWorldTest::SetUp();
        BuildViewWorld(SpellXml("Scorch", "<SpellTargetType>EmptyTile</SpellTargetType><Range>-1</Range>"));
        m_Hovered = TileUnder(MOUSE_X, MOUSE_Y);
        ASSERT_GE(m_Hovered.first, 1);
        ASSERT_LT(m_Hovered.first, SMALL_WORLD_TILES - 1);
        ASSERT_GE(m_Hovered.second, 1);
        ASSERT_LT(m_Hovered.second, SMALL_WORLD_TILES - 1);
    }

    void TearDown() override
    {
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        CMainMapViewWorldTest::TearDown();
    }

    int Hover() { return m_View->OnMouseMove(-1, nullptr, MOUSE_X, MOUSE_Y); }

    SmartPtr<CToolTipData> Shown() const
    {
        SmartPtr<CToolTipData> tip;
        tip.Attach(m_View->GetToolTipData());
        return tip;
    }

    std::pair<int32_t, int32_t> m_Hovered;
};
} // namespace

TEST_F(MainMapViewCursorsTest, TheCursorOverAUnitSaysWhatAClickWouldDo)
{
    CUnit* own = Place(LOCAL, 1, 1);
    // Peace first: a war is not ended by setting the relation back.
    struct SCase
    {
        const char* name;
        int32_t owner;       // of the hovered unit
        int32_t relation;    // the local player's with the owner
        bool selected;
        bool orderMode;
        bool waiting;        // the local player's turn is over
        bool campaign;
        const char* cursor;
    };
    const SCase cases[] = {
        {"at peace with a computer", THIRD, RELATION_UNMET, true, false, false, false, "Talk_Cursor.png"},
        {"at peace with a human", OTHER, RELATION_UNMET, true, false, false, false, "Talk_Cursor_Invalid.png"},
        {"at peace in a campaign", OTHER, RELATION_UNMET, true, false, false, true, "Arrow.png"},
        {"order mode at peace", OTHER, RELATION_UNMET, true, true, false, false, "Swords_Red.png"},
        {"at war", OTHER, RELATION_WAR, true, false, false, false, "Swords_Red.png"},
        {"at war while waiting", OTHER, RELATION_WAR, true, false, true, false, "Hourglass.png"},
        {"nothing selected", OTHER, RELATION_WAR, false, false, false, false, "Arrow.png"},
        {"an own unit", LOCAL, RELATION_UNMET, true, false, false, false, "Arrow.png"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUnit* hovered = Place(c.owner, m_Hovered.first, m_Hovered.second);
        m_World->GetPlayer(LOCAL)->SetRelationLevel(c.owner, c.relation);
        m_World->GetPlayer(LOCAL)->SetTurnEnded(c.waiting ? 1 : 0);
        GetShellGameContext().SetGameType(c.campaign ? IGameContext::GAME_CAMPAIGN : IGameContext::GAME_STANDARD);
        if (c.selected) {
            Select(own);
        } else {
            m_Screen->ClearSelection();
        }
        if (c.orderMode) {
            m_View->SetOrderMode();
        } else {
            m_View->SetDefaultMode();
        }
        Hover();
        EXPECT_EQ(m_View->GetCurrentCursor(), c.cursor);
        hovered->SetDestroyed(true, false);
        GetWorldSectorMapper()->RemoveObject(hovered);
    }
    m_World->GetPlayer(LOCAL)->SetTurnEnded(0);

    // Order mode over empty ground: no order would go out.
    Select(own);
    m_View->SetOrderMode();
    Hover();
    EXPECT_EQ(m_View->GetCurrentCursor(), "Swords_Invalid.png");
    m_View->SetDefaultMode();
    Hover();
    EXPECT_EQ(m_View->GetCurrentCursor(), "Arrow.png");
    EXPECT_EQ(m_View->GetDefaultCursor(), "Arrow.png");
}

// The card of the unit under the mouse stays while the same unit is
// hovered and nothing it shows changed: the card window keeps its rows.
// A change on the card, a refresh asked for or another unit builds a new
// one; the card sits beside its tile and goes when its unit goes.
TEST_F(MainMapViewCursorsTest, TheUnitCardIsKeptWhileTheSameUnitIsHovered)
{
    // The card window over the install's layouts, as the shell registers it.
    ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    CToolTipManager* toolTips = CreateToolTipManager();
    MWin root;
    CCustomToolTipWin* cardWindow = GetInfoCardToolTipWnd(&root);
    CInfoCardWnd* cards = GetInfoCardWnd();
    ASSERT_NE(cards, nullptr);
    cards->Initialize();
    toolTips->RegisterToolTipWindow(TOOLTIP_WINDOW_INFO_CARD, cardWindow);
    SetToolTipsDelay(0);

    CUnit* first = Place(OTHER, m_Hovered.first, m_Hovered.second);
    EXPECT_EQ(Hover(), 1);
    const SmartPtr<CToolTipData> shown = Shown();
    auto* card = dynamic_cast<CUnitToolTipData*>(shown.Get());
    ASSERT_NE(card, nullptr) << "a unit's card";
    EXPECT_EQ(card->GetUnit(), first);
    EXPECT_TRUE(card->IsAnchoredToTile()) << "placed beside the unit's tile";
    EXPECT_EQ(toolTips->GetShownWindow(), cardWindow);
    EXPECT_EQ(cards->GetHeldCard(), card) << "the card window shows the view's card";
    std::string title;
    m_View->GetHoverToolTip(&title, nullptr);
    EXPECT_EQ(title, card->GetText()) << "the card's key names the unit";

    Hover();
    EXPECT_EQ(Shown().Get(), shown.Get()) << "the same unit, unchanged: the card stays";

    first->SetMaxHitPoints(40);
    first->SetHitPoints(first->GetHitPoints() > 1 ? first->GetHitPoints() - 1 : 2);
    Hover();
    const SmartPtr<CToolTipData> wounded = Shown();
    EXPECT_NE(wounded.Get(), shown.Get()) << "its hit points changed: a new card";
    Hover();
    EXPECT_EQ(Shown().Get(), wounded.Get());

    RequestMapToolTipRefresh(1, -1);
    Hover();
    EXPECT_NE(Shown().Get(), wounded.Get()) << "a refresh builds it anew";
    const SmartPtr<CToolTipData> refreshed = Shown();
    Hover();
    EXPECT_EQ(Shown().Get(), refreshed.Get()) << "the request was used up";

    // The mouse leaves the unit and comes back: the card window still holds
    // the card it built, which goes up again.
    GetWorldSectorMapper()->RemoveObject(first);
    EXPECT_EQ(Hover(), 0);
    EXPECT_FALSE(Shown());
    GetWorldSectorMapper()->AddObject(first);
    EXPECT_EQ(Hover(), 1);
    EXPECT_EQ(Shown().Get(), refreshed.Get()) << "the card built before, not a new one";

    // Another unit on the tile in its place.
    first->SetDestroyed(true, false);
    GetWorldSectorMapper()->RemoveObject(first);
    CUnit* second = Place(OTHER, m_Hovered.first, m_Hovered.second);
    Hover();
    auto* secondCard = dynamic_cast<CUnitToolTipData*>(Shown().Get());
    ASSERT_NE(secondCard, nullptr);
    EXPECT_EQ(secondCard->GetUnit(), second) << "another unit: its own card";

    second->SetDestroyed(true, false);
    GetWorldSectorMapper()->RemoveObject(second);
    EXPECT_EQ(Hover(), 0);
    EXPECT_FALSE(Shown()) << "nothing under the mouse: no tooltip";
    EXPECT_EQ(toolTips->GetShownWindow(), nullptr) << "the card of the unit that went is taken down";
    ReleaseInfoCardWnd();
    ReleaseToolTipManager();
    ClearLayoutCache();
    ClearLayoutFileIndex();
}

// Aiming a spell, the reason the hovered tile was refused is the tooltip,
// even over a unit, and the wand says the tile cannot be taken.
TEST_F(MainMapViewCursorsTest, ASpellsReasonWinsOverTheUnitUnderTheMouse)
{
    CUnit* caster = Place(LOCAL, 1, 1, true);
    Place(OTHER, m_Hovered.first, m_Hovered.second);
    m_View->BeginSpellCast(FindTestSpell("Scorch").Get(), caster);
    ASSERT_TRUE(m_View->IsSpellTargetMode());
    MoveMouseTo(MOUSE_X, MOUSE_Y);
    ASSERT_FALSE(m_View->IsHoveredTileValidTarget());
    ASSERT_FALSE(m_View->GetSpellTargetReason().empty());
    Hover();
    const SmartPtr<CToolTipData> shown = Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(dynamic_cast<CInfoCardToolTipBase*>(shown.Get()), nullptr) << "a plain text";
    EXPECT_EQ(shown->GetWindowKind(), TOOLTIP_WINDOW_BASIC);
    EXPECT_EQ(shown->GetText(), m_View->GetSpellTargetReason());
    EXPECT_EQ(m_View->GetCurrentCursor(), "Wand_Cursor_Invalid.png");
    Hover();
    EXPECT_EQ(Shown().Get(), shown.Get()) << "the same reason keeps its tooltip";
}

// A city tile refused for another city's improvements explains the distance
// the rules ask for; a table text whose placeholders the view does not pass
// is warned of and our own text shown.
TEST_F(MainMapViewCursorsTest, ATileTooCloseToAnotherCityTellsTheDistance)
{
    CTestTextTables texts;
    CCity* city = FoundCity(LOCAL, m_Hovered.first - 1, m_Hovered.second);
    ASSERT_NE(city, nullptr);
    m_CityDefs->MinDistancesBetweenImprovements = 3;
    SmartPtr<CBasicGameObject> object;
    object.Attach(GetWorldSectorMapper()->GetObjectAtPosition(
        SMapPosition{float(m_Hovered.first) * 100.0f + 50.0f, float(m_Hovered.second) * 100.0f + 50.0f, 0.0f}));
    auto* tile = dynamic_cast<CCityTileObject*>(object.Get());
    ASSERT_NE(tile, nullptr) << "the city's tile beside its hub is under the mouse";
    tile->SetBlockedByOtherCity(1, 2);

    struct SCase
    {
        const char* text;   // the table's entry
        const char* shown;
        size_t warnings;
    };
    const SCase cases[] = {
        {"At least %d tiles between the improvements of two cities.",
         "At least 3 tiles between the improvements of two cities.", 0},
        {"%d tiles from %s", "Improvements of two cities must stand at least 3 tiles apart.", 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        texts.Set("Warnings", "CityBuildImpsTooClose", c.text);
        CTestLog log;
        RequestMapToolTipRefresh(0, 0);
        Hover();
        const SmartPtr<CToolTipData> shown = Shown();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetText(), c.shown);
        EXPECT_EQ(log.Count("WARNING: Warnings: CityBuildImpsTooClose: text '%d tiles from %s' does not match"),
                  c.warnings);
    }
}
