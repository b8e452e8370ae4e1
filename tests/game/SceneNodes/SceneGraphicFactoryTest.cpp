#include "game/SceneNodes/SceneGraphicFactory.h"

#include "engine/Batching/SceneNodeBatch.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeKindNames.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Map/MapData.h"
#include "game/SceneNodes/AnimatedLeafNode.h"
#include "game/SceneNodes/ChasmEdgeGraphic.h"
#include "game/SceneNodes/CliffGraphic.h"
#include "game/SceneNodes/CloudGraphic.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/SceneNodes/FamilyTreeNodeGraphic.h"
#include "game/SceneNodes/LODContainer.h"
#include "game/SceneNodes/LODObjectGraphic.h"
#include "game/SceneNodes/MapTextGraphic.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/TileEditorBaseGraphic.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/SceneNodes/WaterGraphic.h"
#include "game/SceneNodes/ZOCGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/World/World.h"
#include "game/hud/HUDGraphic.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace
{
const char* const FACTORY_TEST_TEXTURE = "gfx/TileSelectionTexture.png";
const char* const FACTORY_TEST_MODEL = "Gfx/Models/Tree.hkb";
const char* const FACTORY_TEST_EFFECT = "gfx/fx/fxo/OrvaneBatchLighting.fxo";
const float FACTORY_TEST_LIGHT[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float FACTORY_TEST_LOWER[2] = {0.0f, 0.0f};
const float FACTORY_TEST_UPPER[2] = {1600.0f, 1600.0f};

// The factory's rows over the null device: a world map of one sector of
// 16 x 16 tiles, a mapper dividing it and one dividing nothing, the
// install's effects and textures indexed and the registry running.
class SceneGraphicFactoryTest : public SceneNodeGraphicsTest
{
protected:
    SceneGraphicFactoryTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        IndexInstall();
        InitializeSceneNodeRegistry();
        // Earlier suites of the same process may leave nodes registered.
        registeredBefore = GetRegisteredSceneNodeCount();
        CreateWorldObject();
        mapper.Initialize(100, 100, 16, 16, 1, 1);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(16, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
        design = new CTileDesign();
        design->SetKeepAlive(0);
        design->AddRef();
        design->SetInternalName("TD_Factory_Empty", 1);
        for (SDefColor& colour : colours) {
            colour = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
        }
    }
    ~SceneGraphicFactoryTest() override
    {
        ShutdownSceneNodeRegistry();
        design->Release();
        scene.reset();
        ReleaseDecalIndexBuffers();
        CCliffGraphic::ReleaseEffectHandles();
        CChasmEdgeGraphic::ReleaseEffectHandles();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
        std::filesystem::current_path(previousFolder);
    }

    static void IndexInstall()
    {
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
    }

    size_t Registered() const { return GetRegisteredSceneNodeCount() - registeredBefore; }

    // The exact line as the log writes it.
    static std::string Line(const std::string& text) { return "Debug Message:  " + text + "\n"; }

    CSceneNode* MakeMerged(IScene* where, const char* effect, CTileDesign* what, const SDefColor* given)
    {
        const SDefColor light{0.5f, 0.5f, 0.5f, 1.0f};
        return CreateMergedTileDesignGraphic(where, effect, what, given, 18, nullptr, 2, light, light, light,
                                             light, 1, 0, 0.0f, 0);
    }

    CSceneNode* MakeLODObject(IScene* where, const char* model, const char* effect)
    {
        return CreateLODObjectGraphic(where, model, effect, nullptr, 0, nullptr, 1, FACTORY_TEST_LIGHT,
                                      FACTORY_TEST_LIGHT, FACTORY_TEST_LIGHT, FACTORY_TEST_LIGHT, 0);
    }

    CSceneNode* MakeClouds(IScene* where, const char* texture)
    {
        return CreateCloudGraphic(where, 8, 10, 5, 20, 10, 500, 250, 700, 0, 0, 0, 0.3f, 0.8f, texture);
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
    size_t registeredBefore = 0;
    CSectorMapper mapper;
    CSectorMapper bareMapper;   // divides no map
    SmartPtr<CMapData> map;
    CTileDesign* design = nullptr;   // one reference
    SDefColor colours[18];
};

using FactoryCall = std::function<CSceneNode*()>;

struct SFactoryRefusal
{
    const char* row;
    const char* missing;
    FactoryCall call;
    const char* line;   // null: refused without a word
};

void CheckRefusals(const SFactoryRefusal* cases, size_t count, size_t registeredBefore)
{
    for (size_t i = 0; i < count; ++i) {
        const SFactoryRefusal& c = cases[i];
        SCOPED_TRACE(std::string(c.row) + " without " + c.missing);
        CTestLog log;
        EXPECT_EQ(c.call(), nullptr);
        if (c.line != nullptr) {
            EXPECT_EQ(log.Count("Debug Message:  " + std::string(c.line) + "\n"), 1u) << log.Read();
        } else {
            EXPECT_EQ(log.Read(), "");
        }
        EXPECT_EQ(GetRegisteredSceneNodeCount(), registeredBefore);
    }
}
} // namespace

TEST_F(SceneGraphicFactoryTest, EveryRowRefusesItsMissingArgumentsWithItsLineAndRegistersNothing)
{
    IScene* s = scene.get();
    CMapData* m = map.Get();
    CSectorMapper* mp = &mapper;
    CSectorMapper* bare = &bareMapper;
    const char* tex = FACTORY_TEST_TEXTURE;
    const SFactoryRefusal cases[] = {
        {"terrain", "scene", [&] { return CreateTerrainGraphic(nullptr, m, mp, 0, 0, 30, 4, 4, 0); },
         "WARNING: CreateTerrainGraphic - invalid parameters"},
        {"terrain", "map data", [&] { return CreateTerrainGraphic(s, nullptr, mp, 0, 0, 30, 4, 4, 0); },
         "WARNING: CreateTerrainGraphic - invalid parameters"},
        {"terrain", "mapper", [&] { return CreateTerrainGraphic(s, m, nullptr, 0, 0, 30, 4, 4, 0); },
         "WARNING: CreateTerrainGraphic - invalid parameters"},
        {"terrain", "a map in the mapper", [&] { return CreateTerrainGraphic(s, m, bare, 0, 0, 30, 4, 4, 0); },
         "WARNING: CreateTerrainGraphic - invalid parameters"},
        {"water", "scene", [&] { return CreateWaterGraphic(nullptr, m, mp, 0, 0, nullptr, 30); },
         "WARNING: CreateWaterGraphic - invalid parameters"},
        {"water", "map data", [&] { return CreateWaterGraphic(s, nullptr, mp, 0, 0, nullptr, 30); },
         "WARNING: CreateWaterGraphic - invalid parameters"},
        {"water", "a map in the mapper", [&] { return CreateWaterGraphic(s, m, bare, 0, 0, nullptr, 30); },
         "WARNING: CreateWaterGraphic - invalid parameters"},
        {"cliff", "mapper", [&] { return CreateCliffGraphic(s, m, nullptr, 0, 0, nullptr); },
         "WARNING: CreateCliffGraphic - invalid parameters"},
        {"cliff", "a map in the mapper", [&] { return CreateCliffGraphic(s, m, bare, 0, 0, nullptr); },
         "WARNING: CreateCliffGraphic - invalid parameters"},
        {"chasm edge", "scene", [&] { return CreateChasmEdgeGraphic(nullptr, m, mp, 0, 0, nullptr); },
         "WARNING: CreateChasmEdgeGraphic - invalid parameters"},
        {"chasm edge", "a map in the mapper", [&] { return CreateChasmEdgeGraphic(s, m, bare, 0, 0, nullptr); },
         "WARNING: CreateChasmEdgeGraphic - invalid parameters"},
        {"zone of control", "scene",
         [&] { return CreateZOCGraphic(nullptr, 0, 0, FACTORY_TEST_LOWER, FACTORY_TEST_UPPER, 57, nullptr); },
         "WARNING: CreateZOCGraphic - invalid parameters"},
        {"tile highlight", "scene", [&] { return CreateTileHighlightGraphic(nullptr, tex, 0, mp); },
         "WARNING: CreateTileHighlightGraphic - invalid parameters"},
        {"editor tile", "scene", [&] { return CreateEditorTileGraphic(nullptr, 100, 100, tex); },
         "WARNING: CreateEditorTileGraphic - invalid parameters"},
        {"tile-editor base", "scene", [&] { return CreateTileEditorBaseGraphic(nullptr, 100, 100, tex); },
         "WARNING: CreateTileEditorBaseGraphic - invalid parameters"},
        {"cloud", "scene", [&] { return MakeClouds(nullptr, tex); },
         "WARNING (CSceneNodeUtil): Invalid parameters passed to ::CreateCloudGraphic"},
        {"cloud", "texture name", [&] { return MakeClouds(s, nullptr); },
         "WARNING (CSceneNodeUtil): Invalid parameters passed to ::CreateCloudGraphic"},
        {"family-tree node", "scene",
         [&] { return CreateFamilyTreeNodeGraphic(nullptr, "Aldric", "", nullptr, nullptr, "", 0, 60, 80); },
         "CreateFamilyTreeNodeGraphic - invalid parameters"},
        {"family-tree node", "model name",
         [&] { return CreateFamilyTreeNodeGraphic(s, nullptr, "", nullptr, nullptr, "", 0, 60, 80); },
         "CreateFamilyTreeNodeGraphic - invalid parameters"},
        {"HUD quad", "scene", [&] { return CreateHUDGraphic(nullptr, nullptr, -1, 3, nullptr); },
         "CreateHUDGraphic - scene ptr is NULL"},
        {"table", "scene", [&] { return CreateTableGraphic(nullptr, "", "Aldmoor", 0, 0, 0); },
         "CreateTableGraphic - invalid parameters"},
        {"table", "text", [&] { return CreateTableGraphic(s, "", nullptr, 0, 0, 0); },
         "CreateTableGraphic - invalid parameters"},
        {"map text", "face", [&] { return CreateMapTextGraphic(s, nullptr, -24, 1, 0, "Aldmoor", 0, 0, 0); },
         "ERROR: (CSceneNodeUtil) Failed to create font for map text graphic."},
        {"LOD object", "model name", [&] { return MakeLODObject(s, nullptr, FACTORY_TEST_EFFECT); },
         "WARNING: CreateLODObjectGraphic - invalid parameters"},
        {"LOD object", "a non-empty effect name", [&] { return MakeLODObject(s, FACTORY_TEST_MODEL, ""); },
         "WARNING: CreateLODObjectGraphic - invalid parameters"},
        {"animated leaf", "scene", [&] { return CreateAnimatedLeafNode(nullptr, tex, 1, 1, 0, -1, 0); },
         "CreateAnimatedLeafNode - scene ptr is NULL"},
        {"merged tile design", "effect name", [&] { return MakeMerged(s, nullptr, design, colours); }, nullptr},
        {"merged tile design", "design", [&] { return MakeMerged(s, FACTORY_TEST_EFFECT, nullptr, colours); },
         nullptr},
        {"merged tile design", "colours", [&] { return MakeMerged(s, FACTORY_TEST_EFFECT, design, nullptr); },
         nullptr},
        {"multi-character", "scene", [&] { return CreateMultiCharacterGraphic(nullptr, 0); }, nullptr},
        {"LOD container", "scene", [&] { return CreateLODContainer(nullptr, 1); }, nullptr},
        {"decal", "scene",
         [&] { return CreateDecalGraphic(nullptr, 0, 0, 0, 100, 100, 0, tex, 4, 0, false, false); }, nullptr},
    };
    CheckRefusals(cases, std::size(cases), GetRegisteredSceneNodeCount());
}

TEST_F(SceneGraphicFactoryTest, EachMadeGraphicIsRegisteredOnceUnderItsKindWithTheCallersReference)
{
    IScene* s = scene.get();
    const char* tex = FACTORY_TEST_TEXTURE;
    SmartPtr<CSceneNode> terrain;
    terrain.Attach(CreateTerrainGraphic(s, map.Get(), &mapper, 0, 0, 30, 4, 4, 0));
    ASSERT_TRUE(terrain);
    auto* sectorTerrain = static_cast<CTerrainGraphic*>(terrain.Get());
    struct SCase
    {
        const char* row;
        FactoryCall call;
        const char* kind;
        int32_t othersHolding = 0;
    };
    const SCase cases[] = {
        {"water", [&] { return CreateWaterGraphic(s, map.Get(), &mapper, 0, 0, sectorTerrain, 30); },
         "Water Graphic"},
        // SetTerrainGraphic hands the cliff to the sector's terrain, which holds it.
        {"cliff", [&] { return CreateCliffGraphic(s, map.Get(), &mapper, 0, 0, sectorTerrain); }, "Cliff Graphic",
         1},
        {"chasm edge", [&] { return CreateChasmEdgeGraphic(s, map.Get(), &mapper, 0, 0, sectorTerrain); },
         "Chasm Edge Graphic"},
        {"zone of control",
         [&] { return CreateZOCGraphic(s, 0, 0, FACTORY_TEST_LOWER, FACTORY_TEST_UPPER, 57, terrain.Get()); },
         "(Unknown Node Type)"},
        {"tile highlight", [&] { return CreateTileHighlightGraphic(s, tex, 0, &mapper); },
         "Tile Highlight Graphic"},
        {"editor tile", [&] { return CreateEditorTileGraphic(s, 100, 100, tex); }, "Editor Tile Graphic"},
        {"tile-editor base", [&] { return CreateTileEditorBaseGraphic(s, 100, 100, tex); },
         "Tile Builder Base Graphic"},
        {"cloud", [&] { return MakeClouds(s, tex); }, "(Unknown Node Type)"},
        {"family-tree node",
         [&] { return CreateFamilyTreeNodeGraphic(s, "Aldric", "", nullptr, nullptr, "", 0, 60, 80); },
         "(Unknown Node Type)"},
        {"HUD quad", [&] { return CreateHUDGraphic(s, nullptr, -1, 3, nullptr); }, "HUD Graphic"},
        {"table", [&] { return CreateTableGraphic(s, "", "Aldmoor", 0.0001f, 0.005f, 0); }, "Map Text Graphic"},
        {"LOD object", [&] { return MakeLODObject(s, FACTORY_TEST_MODEL, FACTORY_TEST_EFFECT); },
         "LOD Object Graphic"},
        {"LOD container", [&] { return CreateLODContainer(s, 1); }, "LOD Container"},
        {"animated leaf", [&] { return CreateAnimatedLeafNode(s, tex, 1, 1, 0, -1, 0); }, "Animated Leaf Node"},
        {"multi-character", [&] { return CreateMultiCharacterGraphic(s, 1); }, "Multi-Character Graphic"},
        {"decal", [&] { return CreateDecalGraphic(s, 0, 0, 0, 100, 100, 0, tex, 4, 0, false, false); },
         "Decal Graphic"},
        {"merged tile design", [&] { return MakeMerged(s, FACTORY_TEST_EFFECT, design, colours); },
         "TerrainDecalGraphic"},
    };
    EXPECT_EQ(terrain->GetRefCount(), 2);
    EXPECT_STREQ(terrain->GetName(), "Terrain Graphic");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.row);
        const size_t before = GetRegisteredSceneNodeCount();
        SmartPtr<CSceneNode> node;
        node.Attach(c.call());
        ASSERT_TRUE(node);
        // The caller's reference, held here, and the registry's, once the
        // graphic's own queued tasks have let theirs go.
        drawManager.ReleaseAllTasks();
        EXPECT_EQ(node->GetRefCount(), 2 + c.othersHolding);
        EXPECT_EQ(GetRegisteredSceneNodeCount(), before + 1);
        EXPECT_STREQ(node->GetName(), c.kind);
        EXPECT_STREQ(GetSceneNodeTypeName(node.Get()), c.kind);
    }
}

TEST_F(SceneGraphicFactoryTest, InitializeIsTestedOrIgnoredAsTheRowSays)
{
    // A decal's Initialize refuses a grid past 256 vertices a side: the row
    // tests it, so nothing comes back and nothing is registered.
    const SFactoryRefusal tested[] = {
        {"decal", "a grid it can index",
         [&] { return CreateDecalGraphic(scene.get(), 0, 0, 0, 100, 100, 0, FACTORY_TEST_TEXTURE, 300, 0, false,
                                         false); },
         "ERROR: (CSceneNodeUtil) Failed to initialize a decal graphic."},
    };
    CheckRefusals(tested, std::size(tested), GetRegisteredSceneNodeCount());

    // A terrain cannot set up without the draw manager: the row ignores the
    // result, so the sector's terrain is logged, registered and returned.
    CTestLog log;
    SetDrawManager(nullptr);
    SmartPtr<CSceneNode> terrain;
    terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30, 4, 4, 0));
    SetDrawManager(&drawManager);
    ASSERT_TRUE(terrain);
    EXPECT_EQ(log.Count(Line("WARNING: CreateTerrainGraphic - the terrain failed to initialize (sector 0-0)")), 1u)
        << log.Read();
    EXPECT_EQ(terrain->GetRefCount(), 2);
    EXPECT_EQ(Registered(), 1u);
}

TEST_F(SceneGraphicFactoryTest, SetUpOrderWhereItShows)
{
    IScene* s = scene.get();
    // Clouds: initialised, then every setter, the count last, which builds
    // the group from the centre and sizes given before it.
    SmartPtr<CCloudGraphic> clouds;
    clouds.Attach(
        CreateCloudGraphic(s, 8, 10, 5, 20, 10, 500, 250, 700, 0, 0, 0, 0.3f, 0.8f, FACTORY_TEST_TEXTURE));
    ASSERT_TRUE(clouds);
    EXPECT_TRUE(clouds->IsInitialized());
    ASSERT_EQ(clouds->GetCloudRecords().size(), 32u);
    EXPECT_FLOAT_EQ(clouds->GetCloudRecords()[0].x, 500.0f);
    EXPECT_FLOAT_EQ(clouds->GetCloudRecords()[31].z, 700.0f);
    EXPECT_GE(clouds->GetCloudRecords()[31].halfWidth, 10.0f);
    EXPECT_NE(clouds->GetVertexBuffer(), nullptr);

    // The HUD quad takes its attachment after its Initialize.
    SmartPtr<CSceneNode> unit(new CSceneNode());
    SmartPtr<CHUDGraphic> quad;
    quad.Attach(CreateHUDGraphic(s, nullptr, 0, 2, unit.Get()));
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->GetAttachedNode(), unit.Get());

    // Set-up before Initialize: the batches Initialize finds are keyed by
    // the names the factory handed over first.
    SmartPtr<CFamilyTreeNodeGraphic> member;
    member.Attach(CreateFamilyTreeNodeGraphic(s, "Aldric", "Aldric the Elder", "gfx/Screens/FactoryLine.png",
                                              nullptr, "", 7, 60, 80));
    ASSERT_TRUE(member);
    SmartPtr<CSceneNode> leaf;
    leaf.Attach(CreateAnimatedLeafNode(s, "gfx/Models/FactoryFrond.png", 1, 1, 0.25f, -1, 0));
    ASSERT_TRUE(leaf);
    std::string keys;
    VisitRegisteredSceneNodes(nullptr,
                              [](const char* key, ISceneNodeBatch*, void* context) {
                                  *static_cast<std::string*>(context) += std::string(key) + "\n";
                              },
                              &keys);
    EXPECT_NE(keys.find("_gfx/Screens/FactoryLine.png_gfx/fx/fxo/QuadNodeBatch.fxo"), std::string::npos) << keys;
    EXPECT_NE(keys.find("_gfx/Models/FactoryFrond.png_"), std::string::npos) << keys;
    EXPECT_NE(keys.find("O(0.250000)"), std::string::npos) << keys;
}
