// The tactical map view's hover and selection highlights on a started
// battle: the hover highlight rebuilt only for a new tile, no tooltip for a
// fallen unit, the movement range by the "MoveRadius" option.

#include "game/Screens/TacticalMapViewWindow.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ToolTipData.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "tests/game/Screens/TacticalMapViewFixture.h"

#include <gtest/gtest.h>

namespace
{
using TacticalMapViewPickingTest = CTacticalMapViewTest;
} // namespace

// The hover highlight follows the mouse from tile to tile; moving within a
// tile leaves it as it is, even when something else asked for a rebuild.
TEST_F(TacticalMapViewPickingTest, TheSameTileDoesNotRebuildTheHoverHighlight)
{
    BuildBattlefield();
    Place(A(), 2, 5);
    Place(E(), 9, 5);
    m_View->SelectUnit(&A());
    CTileHighlightGraphic* hover = m_View->GetHoverHighlight();
    ASSERT_NE(hover, nullptr);
    std::string reason;
    m_View->UpdateHoverCursor(PickOf(nullptr, 4, 5), reason);
    int32_t x = -1;
    int32_t y = -1;
    hover->GetCenter(&x, &y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 5);
    EXPECT_FALSE(hover->AreTilesDirty());
    EXPECT_EQ(hover->IsShown(), 1);

    hover->SetRadius(1, 0);
    ASSERT_TRUE(hover->AreTilesDirty());
    m_View->UpdateHoverCursor(PickOf(nullptr, 4, 5), reason);
    EXPECT_TRUE(hover->AreTilesDirty()) << "rebuilt for the tile it stands on";

    m_View->UpdateHoverCursor(PickOf(nullptr, 5, 5), reason);
    EXPECT_FALSE(hover->AreTilesDirty());
    hover->GetCenter(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(m_View->GetCurrentCursor(), "MoveTo.png");
}

// A fallen unit under the mouse shows no tooltip and is not remembered as
// hovered; the tooltip shown before goes.
TEST_F(TacticalMapViewPickingTest, AFallenUnitShowsNoToolTip)
{
    BuildBattlefield();
    m_View->SelectUnit(&A());
    SmartPtr<CToolTipData> old(CToolTipData::CToolTipDataWithText("old card", 0));
    m_View->SetToolTipData(old.Get());
    E().SetDestroyed(true, false);
    ASSERT_NE(E().IsDestroyed(), 0);
    EXPECT_FALSE(m_View->UpdateHoverToolTip(&E(), true));
    SmartPtr<CToolTipData> shown;
    shown.Attach(m_View->GetToolTipData());
    EXPECT_FALSE(shown);
    // The hover remembers nothing to refresh: a refresh shows nothing again.
    m_View->RefreshHoverToolTip();
    shown.Attach(m_View->GetToolTipData());
    EXPECT_FALSE(shown);
}

// With "MoveRadius" off selecting a unit shows no movement area, and the
// view still takes its default mode; on, the unit's range is shown and
// remembered, and a second selection keeps it as it is.
TEST_F(TacticalMapViewPickingTest, MoveRadiusDecidesWhetherTheRangeShows)
{
    struct SCase
    {
        const char* name;
        bool moveRadius;
        int32_t shown;
        bool remembered;
    };
    for (const SCase& c : {SCase{"MoveRadius off", false, 0, false}, SCase{"MoveRadius on", true, 1, true}}) {
        SCOPED_TRACE(c.name);
        UseOptions(c.moveRadius, true);
        BuildBattlefield();
        Place(A(), 2, 5);
        Place(E(), 9, 5);
        A().SetMovesLeft(3);
        m_View->SetOrderMode();
        m_View->SelectUnit(&A());
        EXPECT_TRUE(m_View->IsDefaultMode());
        CTileHighlightGraphic* range = m_View->GetTileHighlight();
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->IsShown(), c.shown);
        EXPECT_EQ(CTacticalMapViewWindow::GetShownRangeUnitID() == A().GetObjectID(), c.remembered);
        if (c.moveRadius) {
            EXPECT_TRUE(range->IsTileHighlighted(4, 5));
            EXPECT_FALSE(range->IsTileHighlighted(8, 5)) << "beyond the moves left";
            m_View->SelectUnit(&A());
            EXPECT_EQ(CTacticalMapViewWindow::GetShownRangeUnitID(), A().GetObjectID());
            EXPECT_FALSE(range->AreTilesDirty());
            EXPECT_EQ(range->IsShown(), 1);
        }
        EXPECT_EQ(m_View->ReleaseTileHighlight(), 0);
    }
}
