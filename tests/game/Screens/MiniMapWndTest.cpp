// The main screen's mini-map over a small world on the null device: its
// images and textures by the map's size, clicks, drags and the wheel moving
// the world view's camera, the painting of fog, terrain, coasts, owners and
// units, and the outline of the camera's view drawn with Wu's lines.

#include "game/Screens/MiniMapWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MultiLayerPictureFrame.h"
#include "engine/ICamera.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/SectorMapper.h"
#include "engine/TerritoryGrid.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/GameContext.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
constexpr int32_t MINI_LOCAL = 0;

class MiniMapWndTest : public NullDrawManagerTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(Start()));
        m_MadeResources = CResourceManager::GetGlobal() == nullptr;
        if (m_MadeResources) {
            ASSERT_TRUE(SUCCEEDED(CResourceManager::CreateGlobal()));
        }
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        m_World->LocalPlayerIndex = MINI_LOCAL;
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        const std::string text = ReadDataFile("TerrainTypes.xml");
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "TerrainTypes.xml", nullptr, nullptr, 0), S_OK);
        FinishLoadingAllDefinitions();
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    }

    void TearDown() override
    {
        m_Root.DeleteAllChildren();
        m_Window = nullptr;
        m_View.reset();
        m_World->Clear();
        DestroyAllGameObjects();
        DestroyWorldSectorMapper();
        ReleaseGlobalDefs();
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
        DestroyWorldObject();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        GetShellGameContext().ClearCurrentGame();
        drawManager.ReleaseAllTasks();
        if (m_MadeResources) {
            CResourceManager::ReleaseGlobal();
        }
    }

    // A map of width x height tiles of 100 units, all Terrain_Grassland,
    // none of it explored; the mini-map made over it and shown.
    void MakeMap(int32_t width, int32_t height, int32_t sector)
    {
        ASSERT_NE(CreateWorldSectorMapper(100, sector, width / sector, height / sector), nullptr);
        auto* map = new CMapData();
        ASSERT_EQ(map->Initialize(uint32_t(width), uint32_t(height), 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        map->AddRef();
        m_World->MapData = map;
        Fill(0, 0, width - 1, height - 1, "Terrain_Grassland");
        MakeWindow();
    }

    void MakeWindow()
    {
        m_Window = new CMiniMapWnd(&m_Root);
        SetMiniMapWnd(m_Window);
        m_Window->Initialize();
        m_Window->Show();
        // Plain pictures: a white background, a fog of (10, 20, 30).
        m_Window->SetBackgroundPixels(SMiniMapPixels::Make(0, 0, 256, 256));
        std::shared_ptr<SMiniMapPixels> fog = SMiniMapPixels::Make(0, 0, 4, 4);
        for (uint32_t x = 0; x < 4; ++x) {
            for (uint32_t y = 0; y < 4; ++y) {
                fog->Set(x, y, SMiniMapPixel{10, 20, 30, 255});
            }
        }
        m_Window->SetFogPixels(fog);
    }

    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const char* terrain)
    {
        SmartPtr<CTerrainType> type;
        type.Attach(FindTerrainType(terrain));
        ASSERT_TRUE(type) << terrain;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                m_World->MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type.Get(), 0, nullptr);
            }
        }
    }

    static CTileVisibilityGrid& Visibility() { return *GetWorldSectorMapper()->GetVisibilityGrid(); }

    // The game constants with the entries given.
    static COrvaneDefs& MakeDefs(std::initializer_list<std::pair<const char*, const char*>> fields)
    {
        COrvaneDefs* defs = CreateGlobalDefs();
        for (const auto& [key, value] : fields) {
            defs->SetField(key, value);
        }
        defs->Release();
        return *GetGlobalDefs();
    }

    // Sub-pixel (i, j) of the tile in the map image.
    SMiniMapPixel TilePixel(int32_t x, int32_t y, int32_t i = 0, int32_t j = 0) const
    {
        const int32_t height = GetWorldSectorMapper()->GetMapHeight();
        return m_Window->GetMapImagePixel(uint32_t(2 * x + i), uint32_t(2 * (height - y) - 2 + j));
    }

    // The world view with its camera, the game in progress.
    ICamera& MakeView()
    {
        m_View = std::make_unique<CMainMapViewWindow>(nullptr);
        GetShellGameContext().BeginGame();
        return *m_View->GetCamera();
    }

    MWin m_Root;
    CWorld* m_World = nullptr;
    CMiniMapWnd* m_Window = nullptr;   // a child of m_Root
    std::unique_ptr<CMainMapViewWindow> m_View;
    DataDefFactoryFn m_PreviousFactory = nullptr;
    bool m_MadeResources = false;
};

TEST_F(MiniMapWndTest, TheMapImageIsTwiceTheMapAndItsTexturesAreNamedBySize)
{
    MakeMap(40, 30, 10);
    m_Window->RequestUpdate();
    EXPECT_EQ(m_Window->GetMapImageWidth(), 80u);
    EXPECT_EQ(m_Window->GetMapImageHeight(), 60u);
    // The layout's dialogue gives the window and the overlay their size.
    EXPECT_EQ(m_Window->GetWidth(), 128);
    EXPECT_EQ(m_Window->GetOverlayImageWidth(), 128u);
    ASSERT_NE(m_Window->GetMapTexture(), nullptr);
    EXPECT_EQ(m_Window->GetMapTexture()->GetName(), "Mini_Map_Texture_80_60");
    ASSERT_NE(m_Window->GetFrustumTexture(), nullptr);
    EXPECT_EQ(m_Window->GetFrustumTexture()->GetName(), "View_Frustum_MiniMap_Texture_128_128");
    const CMultiLayerPictureFrame* frame = m_Window->GetMapFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetLayerTexture(0), m_Window->GetMapTexture());
    EXPECT_EQ(frame->GetLayerTexture(1), m_Window->GetFrustumTexture());
}

TEST_F(MiniMapWndTest, AClickMovesTheCameraTopEdgeToTheLastRowAndOffThePictureNot)
{
    MakeMap(40, 30, 10);
    ICamera& camera = MakeView();
    struct SCase
    {
        const char* name;
        int32_t y;
        float groundZ;   // world units
    };
    for (const SCase& c : {SCase{"top edge", 0, 3000.0f}, SCase{"bottom edge", 128, 0.0f}}) {
        SCOPED_TRACE(c.name);
        GFXVector3 eye;
        camera.GetEye(&eye);
        m_Window->MoveCameraToPoint(64, c.y, 1);
        // The view's rule: the point less a quarter of the view centre
        // (still 0, 0: no outline drawn) from the eye.
        EXPECT_NEAR(camera.GetTargetX(), 2000.0f + eye.x / 4.0f, 0.5f);
        EXPECT_NEAR(camera.GetTargetY(), c.groundZ + eye.z / 4.0f, 0.5f);
    }

    // A press on the picture starts dragging; a click outside it ends the
    // drag and leaves the camera.
    const float targetX = camera.GetTargetX();
    const float targetY = camera.GetTargetY();
    m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_LEFT_DOWN, 0), 0, PackGuiPoint(10, 10));
    EXPECT_TRUE(m_Window->IsDraggingCamera());
    m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, PackGuiPoint(-20, 200));
    EXPECT_FALSE(m_Window->IsDraggingCamera());
    camera.Update(5.0f);
    EXPECT_EQ(camera.GetTargetX(), targetX);
    EXPECT_EQ(camera.GetTargetY(), targetY);
}

TEST_F(MiniMapWndTest, TheWheelAwayCentresThenZoomsTowardOnlyZooms)
{
    MakeMap(40, 30, 10);
    ICamera& camera = MakeView();
    camera.SetZoomRange(CMainMapViewWindow::MIN_ZOOM_DISTANCE, CMainMapViewWindow::MAX_ZOOM_DISTANCE);
    camera.SetZoom(5000.0f, true);
    camera.Update(1.0f);
    struct SCase
    {
        int16_t delta;
        bool centred;
    };
    for (const SCase& c : {SCase{120, true}, SCase{-120, false}}) {
        SCOPED_TRACE(c.delta);
        const float zoom = camera.GetZoom();
        const float targetX = camera.GetTargetX();
        m_Window->HandleMessage(m_Window, MakeMWinMessage(MWIN_WHEEL, 0), uint32_t(uint16_t(c.delta)) << 16,
                                PackGuiPoint(120, 64));
        for (int32_t step = 0; step < 20; ++step) {
            camera.Update(0.5f);
        }
        EXPECT_NE(camera.GetZoom(), zoom);
        EXPECT_EQ(camera.GetTargetX() != targetX, c.centred);
    }
}

TEST_F(MiniMapWndTest, AHiddenWindowIgnoresUpdatesAndALaterRequestRepaints)
{
    MakeMap(40, 30, 10);
    m_Window->Hide();
    m_Window->RequestUpdate();
    EXPECT_EQ(TilePixel(3, 3), (SMiniMapPixel{255, 255, 255, 255}));
    m_Window->Show();
    m_Window->RequestUpdate();
    // Unexplored: the fog with the default fog alpha.
    EXPECT_EQ(TilePixel(3, 3), (SMiniMapPixel{10, 20, 30, 150}));
}

TEST_F(MiniMapWndTest, TerrainColoursIgnoreCaseAndFallBackToTheCategoryThenTheDefault)
{
    MakeDefs({{"MiniMapTerrainTypeColor", "terrain_grassland:1,2,3"},
              {"MiniMapTerrainCategoryColor", "water:4,5,6"},
              {"MiniMapTerrainCategoryColor", "Land:7,8,9"}});
    MakeMap(40, 30, 10);
    m_Window->RequestUpdate();
    struct SCase
    {
        const char* terrain;
        SMiniMapPixel colour;
    };
    const SCase cases[] = {
        {"Terrain_Grassland", {1, 2, 3, 255}},
        {"Terrain_Sea", {4, 5, 6, 255}},
        {"Terrain_Woodland", {166, 136, 152, 255}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.terrain);
        SmartPtr<CTerrainType> type;
        type.Attach(FindTerrainType(c.terrain));
        ASSERT_TRUE(type);
        EXPECT_EQ(m_Window->FindTerrainColor(type.Get())->color, c.colour);
    }
    EXPECT_EQ(m_Window->FindTerrainColor(nullptr)->color, (SMiniMapPixel{166, 136, 152, 255}));
}

TEST_F(MiniMapWndTest, AnOwnedTileTakesFortyPercentOfItsOwnersColour)
{
    MakeDefs({{"MiniMapTerrainCategoryColor", "Land:100,50,200"}});
    MakeMap(40, 30, 10);
    Visibility().SetRevealAll(true);
    // Player 5 does not exist: its tint is black.
    GetWorldSectorMapper()->GetTerritoryGrid()->AddInfluence(6, 7, 5, 0, 1.0f, 0.0f);
    m_Window->RequestUpdate();
    EXPECT_EQ(TilePixel(6, 7, 1, 1), (SMiniMapPixel{60, 30, 120, 255}));
    EXPECT_EQ(TilePixel(8, 7), (SMiniMapPixel{100, 50, 200, 255}));

    // The alpha rule: 0.4 x 255 + 0.6 x the old alpha.
    m_Window->BlendTileBlock(2, 2, SMiniMapPixel{0, 0, 0, 100}, 1.0f);
    m_Window->BlendTileBlock(2, 2, SMiniMapPixel{250, 0, 0, 255}, 0.4f);
    EXPECT_EQ(TilePixel(2, 2), (SMiniMapPixel{100, 0, 0, 162}));
    // Off the map nothing happens.
    m_Window->BlendTileBlock(40, 2, SMiniMapPixel{0, 0, 0, 0}, 1.0f);
}

TEST_F(MiniMapWndTest, ABeachTakesTheCoastalColourOnItsWaterSides)
{
    MakeDefs({{"MiniMapCoastalColor", "64, 51, 56"}, {"MiniMapTerrainCategoryColor", "Beach:220,200,140"}});
    MakeMap(40, 30, 10);
    Visibility().SetRevealAll(true);
    Fill(5, 5, 5, 5, "Terrain_Strand");
    Fill(4, 5, 4, 5, "Terrain_Sea");     // west of it
    Fill(10, 10, 10, 10, "Terrain_Strand");
    Fill(10, 11, 10, 11, "Terrain_Sea");   // north of it (y + 1)
    m_Window->RequestUpdate();
    const SMiniMapPixel coast{64, 51, 56, 255};
    const SMiniMapPixel sand{220, 200, 140, 255};
    struct SCase
    {
        int32_t x;
        int32_t y;
        int32_t i;
        int32_t j;
        SMiniMapPixel colour;
    };
    const SCase cases[] = {
        {5, 5, 0, 0, coast}, {5, 5, 0, 1, coast}, {5, 5, 1, 0, sand}, {5, 5, 1, 1, sand},
        {10, 10, 0, 0, coast}, {10, 10, 1, 0, coast}, {10, 10, 0, 1, sand}, {10, 10, 1, 1, sand},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " sub " << c.i << ", " << c.j);
        EXPECT_EQ(TilePixel(c.x, c.y, c.i, c.j), c.colour);
    }
}

TEST_F(MiniMapWndTest, UnitsShowOnlyOnTilesInSightAndRevealAllShowsTheWholeMap)
{
    MakeDefs({{"MiniMapTerrainCategoryColor", "Land:100,50,200"}});
    MakeMap(40, 30, 10);
    CSectorMapper* mapper = GetWorldSectorMapper();
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{20, 20}}) {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(x);
        unit->SetOwner(MINI_LOCAL);
        unit->SetSectorMapper(mapper);
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        unit->SetRegistered(true);
        m_World->AddUnit(unit);
    }
    // (3, 3) in sight; (20, 20) explored, its sight gone; (30, 3) never seen.
    Visibility().AddSightSource(3, 3, 1.0f, MINI_LOCAL, 1);
    Visibility().AddSightSource(20, 20, 1.0f, MINI_LOCAL, 2);
    Visibility().RemoveSightSource(20, 20, MINI_LOCAL, 2);
    m_Window->RequestUpdate();
    EXPECT_EQ(TilePixel(3, 3), (SMiniMapPixel{255, 255, 255, 255}));
    EXPECT_EQ(TilePixel(20, 20), (SMiniMapPixel{100, 50, 200, 255}));
    EXPECT_EQ(TilePixel(30, 3), (SMiniMapPixel{10, 20, 30, 150}));

    Visibility().SetRevealAll(true);
    m_Window->RequestUpdate();
    EXPECT_EQ(TilePixel(30, 3), (SMiniMapPixel{100, 50, 200, 255}));
    EXPECT_EQ(TilePixel(20, 20), (SMiniMapPixel{255, 255, 255, 255}));
}

TEST_F(MiniMapWndTest, TheOutlineIsDrawnWithWuLinesAndALevelEdgeIsLeftOut)
{
    // 64 x 64 tiles on the 128 x 128 overlay: two pixels a tile.
    MakeMap(64, 64, 16);
    // Each edge straight down through the middle of its ground tile: the
    // outline 0, 1, 3, 2 is the rectangle of tiles (2, 60), (10, 60),
    // (10, 50), (2, 50), on the overlay x 4 to 20, y 6 to 26.
    const auto edge = [](int32_t column, int32_t row, GFXVector3& nearEnd, GFXVector3& farEnd) {
        nearEnd = GFXVector3{float(column) * 100.0f + 50.0f, 100.0f, float(row) * 100.0f + 50.0f};
        farEnd = GFXVector3{nearEnd.x, -100.0f, nearEnd.z};
    };
    GFXVector3 corners[8];
    edge(2, 60, corners[0], corners[4]);
    edge(10, 60, corners[1], corners[5]);
    edge(2, 50, corners[2], corners[6]);
    edge(10, 50, corners[3], corners[7]);
    m_Window->UpdateViewFrustumFromCorners(corners);
    EXPECT_EQ(m_Window->GetFrustumCorners()[1][0], 10.0f);
    EXPECT_EQ(m_Window->GetFrustumCorners()[1][1], 60.0f);
    struct SCase
    {
        uint32_t x;
        uint32_t y;
        uint8_t alpha;
    };
    // Each end is half covered: a corner's two ends blend twice.
    const SCase outline[] = {{12, 6, 255}, {4, 16, 255}, {20, 16, 255}, {12, 26, 255},
                             {4, 6, 191},  {12, 16, 0},  {12, 7, 0}};
    for (const SCase& c : outline) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(m_Window->GetOverlayImagePixel(c.x, c.y).a, c.alpha);
    }

    // Edge 1 level with the ground: its corner stays and its two lines go.
    corners[5].y = corners[1].y;
    corners[1].x = 5000.0f;
    m_Window->UpdateViewFrustumFromCorners(corners);
    EXPECT_EQ(m_Window->GetFrustumCorners()[1][0], 10.0f);
    EXPECT_EQ(m_Window->GetOverlayImagePixel(12, 6).a, 0);
    EXPECT_EQ(m_Window->GetOverlayImagePixel(20, 16).a, 0);
    EXPECT_EQ(m_Window->GetOverlayImagePixel(4, 16).a, 255);

    // A diagonal from (0, 0) to (4, 2) over a cleared overlay: the middle
    // split between two rows.
    GFXVector3 level[8];
    m_Window->UpdateViewFrustumFromCorners(level);
    m_Window->DrawOverlayLine(0.0f, 63.0f, 2.0f, 62.0f);
    const SCase diagonal[] = {{0, 0, 127}, {1, 0, 127}, {1, 1, 127}, {2, 1, 255}, {2, 2, 0},
                              {3, 1, 127}, {3, 2, 127}, {4, 2, 127}, {0, 1, 0}};
    for (const SCase& c : diagonal) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(m_Window->GetOverlayImagePixel(c.x, c.y).a, c.alpha);
    }

    // A horizontal line of tile row 10 from column 1 to 5.
    m_Window->UpdateViewFrustumFromCorners(level);
    m_Window->DrawOverlayLine(1.0f, 10.0f, 5.0f, 10.0f);
    EXPECT_EQ(m_Window->GetOverlayImagePixel(2, 106), (SMiniMapPixel{255, 255, 255, 127}));
    EXPECT_EQ(m_Window->GetOverlayImagePixel(6, 106), (SMiniMapPixel{255, 255, 255, 255}));
    EXPECT_EQ(m_Window->GetOverlayImagePixel(10, 106), (SMiniMapPixel{255, 255, 255, 127}));
    EXPECT_EQ(m_Window->GetOverlayImagePixel(6, 107).a, 0);
    // Ends far off the map: only the overlay's pixels are touched, quickly.
    m_Window->DrawOverlayLine(-1.0e9f, 10.0f, 1.0e9f, 10.0f);
    EXPECT_EQ(m_Window->GetOverlayImagePixel(50, 106).a, 255);
}

TEST_F(MiniMapWndTest, AnEmptyMapOrALayoutWithoutItsDialogueDrawsNothingAndWarns)
{
    // The sector mapper refuses a map without tiles and keeps none.
    CreateWorldSectorMapper(100, 10, 0, 0);
    CTestLog log;
    ClearLayoutFileIndex();
    MakeWindow();
    EXPECT_EQ(log.Count("WARNING: CMiniMapWnd::Initialize: the layout"), 2u);
    EXPECT_EQ(m_Window->GetOverlayWidth(), 128u);
    m_Window->RequestUpdate();
    m_Window->DrawOverlayLine(0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_EQ(m_Window->GetMapImageWidth(), 0u);
    EXPECT_EQ(m_Window->GetOverlayImageWidth(), 0u);
}
} // namespace
