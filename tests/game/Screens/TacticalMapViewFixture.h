#pragma once

#include "engine/Core/PrefsOptionTable.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Shell/DistanceFog.h"
#include "game/World/World.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <memory>

// The tactical map view (800 x 600, no battle screen around it) over the
// started 12 x 12 battle of the move tests: A is the local player's unit,
// E the enemy. The view has not built its battlefield; BuildBattlefield
// makes its highlights as InitMapGfx does when a battle opens.
class CTacticalMapViewTest : public CTacticalMoveTestWorld
{
protected:
    void SetUp() override
    {
        CTacticalMoveTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_World->LocalPlayerIndex = A().GetOwner();
        UseOptions(true, true);
        m_View = std::make_unique<CTacticalMapViewWindow>(nullptr);
        m_View->SetSize(800, 600);
        m_View->UpdateViewport();
    }

    void TearDown() override
    {
        m_View.reset();
        SetPrefsOptionTable(nullptr);
        ResetDistanceFog();
        CTacticalMoveTestWorld::TearDown();
    }

    // The numbered options the view reads: "MoveRadius" and
    // "HighlightCursor" as given, "ZoomToCursor" off.
    static void UseOptions(bool moveRadius, bool highlightCursor)
    {
        auto options = std::make_unique<CPrefsOptionTable>(MAP_OPTION_HIGHLIGHT_CURSOR + 1);
        options->RegisterBoolOption("Display", "DrawGrid", MAP_OPTION_DRAW_GRID, 0);
        options->RegisterBoolOption("Display", "MoveRadius", MAP_OPTION_MOVE_RADIUS, moveRadius ? 1 : 0);
        options->RegisterBoolOption("GameOptions", "ZoomToCursor", MAP_OPTION_ZOOM_TO_CURSOR, 0);
        options->RegisterBoolOption("GameOptions", "HighlightCursor", MAP_OPTION_HIGHLIGHT_CURSOR,
                                    highlightCursor ? 1 : 0);
        SetPrefsOptionTable(std::move(options));
    }

    void BuildBattlefield() { ASSERT_EQ(m_View->InitMapGfx(), 0); }

    // What a click or hover finds over the tile: the unit given (null for
    // an empty tile), the ground at the tile's middle.
    static STacticalPick PickOf(CTacticalUnit* unit, int32_t x, int32_t y)
    {
        STacticalPick pick;
        pick.unit = unit;
        pick.object = unit;
        pick.tileX = x;
        pick.tileY = y;
        pick.ground[0] = float(x) * 100.0f + 50.0f;
        pick.ground[1] = float(y) * 100.0f + 50.0f;
        return pick;
    }

    std::unique_ptr<CTacticalMapViewWindow> m_View;
};
