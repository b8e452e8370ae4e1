/*
 * Sets up a map editor view over a small world and gives tests short helpers to brush tiles,
 * choose terrain and read heights and categories back. SetUp sizes the view and aims its camera
 * before any test runs, and ScreenOf depends on both when it turns a tile into a window point. The
 * view works on the shared world and on a global tool and resource manager, so TearDown takes
 * things down in the reverse order: the view's contents, the view, the tool, the manager if it was
 * made here, and last the world.
 */
#pragma once

#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/ResourceManager.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapData.h"
#include "game/Objects/WorldSectorMapper.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using MapEditorEditsTile = std::pair<int32_t, int32_t>;

// The map editor's view over the 16 x 16 world of "Land" tiles with the
// sample terrain, forests and art, 800 x 600, its camera straight down over
// the middle of the map so that every tile shows; the tool made, brush
// strength 1 and falloff 1 unless a test sets them.
class MapEditorEditsWorld : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the view would be made over a half-built world.
        if (HasFatalFailure()) {
            return;
        }
        // Must be read before the view is made, since a global manager that appears after this
        // point is this fixture's to release. One that was there already is left alone.
        m_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        m_View = std::make_unique<CMapEditorViewWindow>(nullptr);
        m_View->SetSize(800, 600);
        m_View->UpdateViewport();
        ASSERT_NE(m_View->GetTool(), nullptr);
        ASSERT_NE(m_View->GetSectorMapper(), nullptr);
        m_View->GetTool()->SetStrength(1.0f);
        m_View->GetTool()->SetFalloff(1.0f);
        ICamera* camera = m_View->GetCamera();
        ASSERT_NE(camera, nullptr);
        camera->ResetOrientation();
        camera->SetZoom(3200.0f, false);
        // Half of 100 units a tile: 16 tiles span 1600 units, and their middle is 16 * 50 = 800 on
        // both axes.
        camera->SetTarget(MAP_TILES * 50.0f, MAP_TILES * 50.0f);
        camera->Update(0.0f);
    }

    void TearDown() override
    {
        // The view is null when SetUp gave up early. Otherwise its brushed tiles, selection and
        // child windows are cleared while the view and the world both still exist.
        if (m_View) {
            m_View->ClearBrushedTiles();
            m_View->ClearObjectSelection(0);
            m_View->DeleteAllChildren();
        }
        m_View.reset();
        ReleaseMapEditorTool();
        if (m_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
        TerrainWorld::TearDown();
    }

    // The window point over the tile's centre, checked against the view's
    // own pick.
    std::pair<int32_t, int32_t> ScreenOf(int32_t column, int32_t row)
    {
        const CSectorMapper* mapper = GetWorldSectorMapper();
        // The second argument asks for the tile's centre. The height is taken as 0 whatever the
        // tile's own height.
        const GFXVector3 centre{float(mapper->TileXToWorld(column, true)), 0.0f,
                                float(mapper->TileYToWorld(row, true))};
        float x = 0.0f;
        float y = 0.0f;
        m_View->WorldToScreen(centre, &x, &y);
        // Rounds to the nearest pixel; a plain cast would cut towards zero and could shift the
        // point by almost a pixel.
        const std::pair<int32_t, int32_t> point{int32_t(std::lround(x)), int32_t(std::lround(y))};
        int32_t pickedColumn = -1;
        int32_t pickedRow = -1;
        // These are EXPECT checks because the fatal ASSERT forms cannot be used in a function that
        // returns a value. After a failure the point is still returned.
        EXPECT_TRUE(m_View->PickTile(point.first, point.second, &pickedColumn, &pickedRow));
        EXPECT_EQ(MapEditorEditsTile(pickedColumn, pickedRow), MapEditorEditsTile(column, row));
        return point;
    }

    // The brushed tiles in the set's order.
    std::vector<MapEditorEditsTile> Brushed() const
    {
        std::vector<MapEditorEditsTile> tiles;
        for (size_t i = 0; i < m_View->GetBrushedTileCount(); ++i) {
            const CPlacedObjectRecord* record = m_View->GetBrushedTile(i);
            tiles.emplace_back(record->GetColumn(), record->GetRow());
        }
        return tiles;
    }

    // The tiles go into the brushed set one by one, weight 1.
    void BrushTiles(const std::vector<MapEditorEditsTile>& tiles)
    {
        for (const MapEditorEditsTile& tile : tiles) {
            // The same point goes in for each tile, so only column and row tell the records apart.
            const float point[3] = {0.0f, 0.0f, 0.0f};
            m_View->AddBrushedTile(tile.first, tile.second, point, false, 1.0f, false, CPlacedObjectRecord::RING_CORE);
        }
    }

    void SetHeight(int32_t column, int32_t row, float height)
    {
        // On failure this ends the helper but not the test that called it.
        ASSERT_EQ(m_World->SetTileHeight(column, row, height), 1);
    }

    float Height(int32_t column, int32_t row) const { return m_World->GetTileHeight(column, row); }

    int32_t Category(int32_t column, int32_t row) const
    {
        return m_World->MapData->GetTileTerrainCategory(column, row);
    }

    void UseTerrain(const char* name)
    {
        const int32_t position = FindTerrainTypePosition(name);
        // Position 0 is a valid terrain type; only a negative one means that the name was not
        // found.
        ASSERT_GE(position, 0) << name;
        m_View->SetTerrainTypeIndex(position);
    }

    // The height range of the sample type.
    static std::pair<float, float> RangeOf(const char* name)
    {
        SmartPtr<CTerrainType> type;
        type.Attach(FindTerrainType(name));
        // An unknown name gives 0 to -1, a range whose minimum lies above its maximum, so that no
        // height can fall inside it.
        return type ? std::make_pair(type->GetMinHeight(), type->GetMaxHeight()) : std::make_pair(0.0f, -1.0f);
    }

    std::unique_ptr<CMapEditorViewWindow> m_View;
    // Stays false when SetUp returns early, so TearDown then leaves the global manager alone.
    bool m_MadeResourceManager = false;
};
