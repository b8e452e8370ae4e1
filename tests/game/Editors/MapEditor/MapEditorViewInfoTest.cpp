/*
 * Checks the texts the map editor view shows about the hovered tile, the tool and the selection,
 * and how it keeps its set of selected objects. The first three tests place items through the
 * view, hover a tile with the fixture's helper and read the resulting text back. The tile line is
 * kept while the hover stays on one tile, so a test that wants a new line must move away and
 * return or empty the placed lists. The last test passes objects directly to the selection calls
 * and needs no hover.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Objects/SelectableObject.h"
#include "game/World/World.h"
#include "tests/game/Editors/MapEditor/MapEditorViewTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using MapEditorViewInfo = MapEditorViewTestWorld;

// A selectable object of a kind and id, freed by its last release.
class CMapEditorInfoTestObject : public CSelectableObject
{
public:
    CMapEditorInfoTestObject(int32_t id, int32_t x, int32_t y)
    {
        SetKeepAlive(0);
        SetObjectID(id);
        // Puts the object at a tile centre, with tiles 100 units wide: column 2 gives x = 250.
        SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    }
};
} // namespace

TEST_F(MapEditorViewInfo, TheLineDescribesWhatStandsOnTheTileFirst)
{
    m_View->AddNPCSpawn(1, 1, "Goblin", false, 0, -1, -1, -1, 1);
    m_View->AddNPCSpawn(2, 1, "RandomNPC", false, 1, 4, -1, -1, 1);
    m_View->AddQuestSpawn(3, 1, "Rescue", false, 5, -1);
    // The first argument is a slot counted from 0, then come column and row: slot 2 on tile (4, 1)
    // reads "Start of player 3".
    m_View->SetPlayerStart(2, 4, 1, false);
    m_View->AddMinorFaction(5, 1, "Riverfolk", false);
    m_View->AddTileModifier(6, 1, 0, false);
    m_View->AddTileModifier(7, 1, 9, false);
    m_View->AddWildlands(8, 1, "Marsh", 0);
    m_View->AddWildlands(9, 1, "", 0);

    SmartPtr<CTerrainType> land;
    land.Attach(m_World->GetTileTerrainType(9, 1));
    ASSERT_TRUE(land);
    const std::string terrain = "(9, 1), Terrain: " + land->GetDisplayName() + ", ";

    struct SCase
    {
        int32_t column;
        std::string text;
    };
    // The spawn time picks the words in brackets: 0 reads "at the start", 1 "when the level is
    // reached", and 5 leaves them empty. A rating of -1 is left out, while 4 is appended.
    const SCase cases[] = {
        {1, "(1, 1), NPC: Goblin (at the start)"},
        {2, "(2, 1), NPC: Random NPC (when the level is reached, rating 4)"},
        {3, "(3, 1), Quest: Rescue ()"},
        {4, "(4, 1), Start of player 3"},
        {5, "(5, 1), Minor faction: Riverfolk"},
        {6, "(6, 1), Tile modifier: Defense +25%"},
        {7, "(7, 1), Tile modifier: "},
        {8, "Marsh"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.column);
        Hover(c.column, 1);
        EXPECT_EQ(m_View->GetTileInfoText(), c.text);
    }
    Hover(9, 1);
    EXPECT_EQ(m_View->GetTileInfoText().substr(0, terrain.size()), terrain)
        << "a wildlands placement without a name leaves the terrain to show";
}

TEST_F(MapEditorViewInfo, TheLineIsBuiltAgainOnlyForAnotherTile)
{
    Hover(2, 2);
    const std::string before = m_View->GetTileInfoText();
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    EXPECT_EQ(before.rfind("(2, 2), Terrain: ", 0), 0u) << before;

    m_View->AddQuestSpawn(2, 2, "Rescue", false, 0, -1);
    Hover(2, 2);
    // The quest is already on the tile, yet hovering the same tile again keeps the old line.
    EXPECT_EQ(m_View->GetTileInfoText(), before);

    Hover(3, 2);
    Hover(2, 2);
    EXPECT_EQ(m_View->GetTileInfoText(), "(2, 2), Quest: Rescue (at the start)");

    // No detour over another tile is needed here, because emptying the lists is enough to have the
    // line rebuilt.
    m_View->ClearAllPlacedItems();
    Hover(2, 2);
    EXPECT_EQ(m_View->GetTileInfoText(), before) << "the lists emptied: the tile is described anew";
}

TEST_F(MapEditorViewInfo, TheToolTextsFollowTheSwitch)
{
    Hover(2, 2);
    EXPECT_TRUE(m_View->GetToolInfoText().empty());
    EXPECT_TRUE(m_View->GetSelectionInfoText().empty());

    m_View->ToggleToolInfo();
    // Direction 8 is the one the tool text calls "Same".
    m_View->SetActiveDirection(8);
    Hover(2, 2);
    EXPECT_EQ(m_View->GetSelectionInfoText(), "Selected Items:\n     None.\n");
    EXPECT_NE(m_View->GetToolInfoText().find("Active Direction: Same\nHeight At Tile: "), std::string::npos)
        << m_View->GetToolInfoText();

    // The centre of tile (2, 3) in world units: 2 * 100 + 50 and 3 * 100 + 50.
    const float point[3] = {250.0f, 350.0f, 0.0f};
    m_View->AddBrushedTile(2, 3, point, false, 1.0f, false, 0);
    m_View->UpdateSelectionInfo();
    const int32_t category = m_World->GetTileTerrainTypeIndex(2, 3);
    EXPECT_EQ(m_View->GetSelectionInfoText(),
              "Selected Items:\nTile (2,3) - Category: " + std::to_string(category) + "\n");
}

TEST_F(MapEditorViewInfo, SelectionHoldsEachObjectOnceWithItsLook)
{
    SmartPtr<CMapEditorInfoTestObject> first(new CMapEditorInfoTestObject(7, 1, 1));
    SmartPtr<CMapEditorInfoTestObject> second(new CMapEditorInfoTestObject(8, 2, 1));

    m_View->SelectObject(first.Get());
    m_View->SelectObject(first.Get());
    m_View->SelectObject(second.Get());
    m_View->SelectObject(nullptr);
    // Four calls leave two entries: the repeated object and the null add nothing.
    EXPECT_EQ(m_View->GetSelectedObjectCount(), 2u);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(m_View->IsObjectSelected(second.Get()));

    m_View->DeselectObject(first.Get());
    EXPECT_FALSE(first->IsSelected());
    EXPECT_FALSE(m_View->IsObjectSelected(first.Get()));
    // Deselecting an object that is no longer selected leaves the count at 1.
    m_View->DeselectObject(first.Get());
    EXPECT_EQ(m_View->GetSelectedObjectCount(), 1u);

    // The objects are not filed with the mapper: the clearing still takes
    // their look away.
    m_View->ClearObjectSelection(0);
    EXPECT_EQ(m_View->GetSelectedObjectCount(), 0u);
    EXPECT_FALSE(second->IsSelected());
    m_View->SelectObject(second.Get());
    EXPECT_EQ(m_View->GetSelectedObjectCount(), 1u) << "a cleared object can be selected again";
    // Empties the selection before the smart pointers above let go of the objects.
    m_View->ClearObjectSelection(0);
}
