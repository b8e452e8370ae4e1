#pragma once

#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "tests/TestPaths.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The null device under a null draw manager with the global resource
// manager, as the scene-node tests start it: draw tasks run as they are
// added. Made before the world and the view, gone after them.
class CMapEditorMarkersNullGraphics
{
public:
    CMapEditorMarkersNullGraphics()
    {
        m_Adapter = new platform::CNullGfxAdapter();
        s_Adapter = m_Adapter;
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            s_Adapter->AddRef();
            return s_Adapter;
        });
        SetDrawManager(&m_DrawManager);
        CResourceManager::CreateGlobal();
        bool windowed = true;
        uint32_t samples = 0;
        EXPECT_TRUE(SUCCEEDED(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples)));
    }

    ~CMapEditorMarkersNullGraphics()
    {
        m_DrawManager.ReleaseAllTasks();
        ReleaseDecalIndexBuffers();
        ReleaseDecalGraphicBatchManager();
        CResourceManager::ReleaseGlobal();
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter = nullptr;
        m_Adapter->Release();
    }

    CMapEditorMarkersNullGraphics(const CMapEditorMarkersNullGraphics&) = delete;
    CMapEditorMarkersNullGraphics& operator=(const CMapEditorMarkersNullGraphics&) = delete;

private:
    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    platform::CNullGfxAdapter* m_Adapter = nullptr;   // one reference
    CNullDrawManager m_DrawManager;
};

// The map editor's view over a world of 32 x 32 land tiles of 100 units
// (sectors of 4 x 4 tiles with their scene nodes) with the sample terrain
// types, the install's textures and effects indexed, and the thirteen
// marker graphics made. The placed-item lists are filled directly, as a
// loaded map fills them, so that the markers are tested apart from the
// rules of the list operations.
class MapEditorMarkersWorld : public WorldTest
{
protected:
    static constexpr int32_t MAP_TILES = 32;
    static constexpr int32_t SECTOR_TILES = 4;
    static constexpr float TILE_SIZE = 100.0f;

    void SetUp() override
    {
        WorldTest::SetUp();
        m_PreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        const std::string text = ReadDataFile("TerrainTypes.xml");
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "TerrainTypes.xml", nullptr, nullptr, 0), S_OK);
        FinishLoadingAllDefinitions();
        COrvaneSectorMapper* mapper =
            CreateWorldSectorMapper(int32_t(TILE_SIZE), SECTOR_TILES, MAP_TILES / SECTOR_TILES,
                                    MAP_TILES / SECTOR_TILES);
        ASSERT_NE(mapper, nullptr);
        ASSERT_EQ(mapper->InitSectorNodes(), S_OK);
        auto* map = new CMapData();
        ASSERT_EQ(map->Initialize(MAP_TILES, MAP_TILES, 3, 3, TILE_SIZE, TILE_SIZE, 1, 1, TILE_SIZE, TILE_SIZE), 1);
        map->AddRef();
        m_World->MapData = map;
        Fill(0, 0, MAP_TILES - 1, MAP_TILES - 1, "Land");
        m_View = std::make_unique<CMapEditorViewWindow>(nullptr);
        ASSERT_NE(m_View->GetScene(), nullptr);
        ASSERT_EQ(m_View->GetSectorMapper(), GetWorldSectorMapper());
        m_View->CreateMarkerGraphics();
    }

    void TearDown() override
    {
        if (m_View) {
            m_View->ReleaseMarkerGraphics();
            m_View->DeleteAllChildren();
        }
        m_View.reset();
        ShutdownClothMapIcons();
        m_World->Clear();
        DestroyWorldSectorMapper();
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(m_PreviousFolder);
        WorldTest::TearDown();
    }

    // The inclusive rectangle takes the terrain type of that name.
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const char* terrain)
    {
        CTerrainType* type = FindTerrainType(terrain);
        ASSERT_NE(type, nullptr) << terrain;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                m_World->MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type, 0, nullptr);
            }
        }
        type->Release();
    }

    // The drawn height at one of the height field's points: three points a
    // tile side, so a tile's corners lie at (2x, 2y) .. (2x + 2, 2y + 2) and
    // its centre at (2x + 1, 2y + 1).
    void SetGroundPoint(uint32_t vx, uint32_t vy, float height)
    {
        SMapVertex* vertex = m_World->MapData->GetVertex(vx, vy);
        ASSERT_NE(vertex, nullptr);
        vertex->m_FinalHeight = height;
    }

    // A list of the view's, to fill as a loaded map fills it.
    template <class T>
    static T& Edit(const T& list)
    {
        return const_cast<T&>(list);
    }

    static SMapEditorMarkerRecord Record(int32_t column, int32_t row, const char* name = "", int32_t value1 = 0,
                                         int32_t value2 = -1)
    {
        SMapEditorMarkerRecord record;
        record.column = column;
        record.row = row;
        record.name = name;
        record.value1 = value1;
        record.value2 = value2;
        return record;
    }

    // The active quads of a graphic, in slot order.
    static std::vector<SEditorTileRecord> ActiveQuads(const CEditorTileGraphic* graphic)
    {
        std::vector<SEditorTileRecord> active;
        if (graphic == nullptr) {
            return active;
        }
        for (const SEditorTileRecord& record : graphic->GetRecords()) {
            if (record.active) {
                active.push_back(record);
            }
        }
        return active;
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;
    std::filesystem::path m_PreviousFolder;
    std::unique_ptr<CMapEditorViewWindow> m_View;

private:
    // Made before SetUp and gone after TearDown, which lets the view go.
    CMapEditorMarkersNullGraphics m_Graphics;
};
