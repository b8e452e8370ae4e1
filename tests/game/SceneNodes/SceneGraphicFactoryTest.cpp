/*
 * Checks the factory functions that make scene graphics: what they refuse, what they return and
 * register, and in which order they set a graphic up. The fixture provides a null device, a map of
 * one sector, a mapper, a tile design and a running node registry. A made node carries one
 * reference for the caller, which the tests take over with Attach, and one for the registry, which
 * keeps it after the test lets go. Since the registry, the world object, the working folder and
 * the shared effect handles are global, the fixture sets them up in order and undoes them at the
 * end. Messages are checked through a CTestLog made just before the calls in question.
 */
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
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/SceneNodes/MapTextGraphic.h"
#include "game/SceneNodes/ResearchTreeNodeGraphic.h"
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
#include <vector>

namespace
{
// This name and the effect's are relative to the test data folder, which the fixture makes the
// current one.
const char* const FACTORY_TEST_TEXTURE = "gfx/TileSelectionTexture.png";
// IndexInstall indexes effects and textures only. The set-up test looks for this name in the
// registry's batch keys.
const char* const FACTORY_TEST_MODEL = "Gfx/Models/Tree.hkb";
const char* const FACTORY_TEST_EFFECT = "gfx/fx/fxo/OrvaneBatchLighting.fxo";
const float FACTORY_TEST_LIGHT[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float FACTORY_TEST_LOWER[2] = {0.0f, 0.0f};
// The far corner of the map: 16 tiles of 100 units on each side.
const float FACTORY_TEST_UPPER[2] = {1600.0f, 1600.0f};

// The factory's rows over the null device: a world map of one sector of
// 16 x 16 tiles, a mapper dividing it and one dividing nothing, the
// install's effects and textures indexed and the registry running.
class SceneGraphicFactoryTest : public SceneNodeGraphicsTest
{
protected:
    // The old folder is read in the initializer list, before the body changes it, so that the
    // destructor can go back to it.
    SceneGraphicFactoryTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        // Comes before the indexing, whose folder names are relative.
        std::filesystem::current_path(GetTestDataDir());
        IndexInstall();
        InitializeSceneNodeRegistry();
        // Earlier suites of the same process may leave nodes registered.
        registeredBefore = GetRegisteredSceneNodeCount();
        CreateWorldObject();
        // Must agree with the map made below: tiles of 100 by 100, 16 by 16 of them in a sector,
        // and one sector in all. The other mapper, bareMapper, is left without this call on
        // purpose.
        mapper.Initialize(100, 100, 16, 16, 1, 1);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(16, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
        design = new CTileDesign();
        design->SetKeepAlive(0);
        // The reference the destructor gives back with Release. It keeps the design alive while
        // graphics made from it come and go.
        design->AddRef();
        // This name returns in the log line expected when a merged graphic fails to initialize.
        design->SetInternalName("TD_Factory_Empty", 1);
        // All 18 entries are set, since MakeMerged passes the array with a count of 18.
        for (SDefColor& colour : colours) {
            colour = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
        }
    }
    ~SceneGraphicFactoryTest() override
    {
        // The registry goes first: it holds a reference to each node made, and those nodes were
        // built from the design, the scene and the map released below.
        ShutdownSceneNodeRegistry();
        design->Release();
        scene.reset();
        // Index buffers, effect handles and device caps are shared between graphics and outlast
        // each of them. They are dropped here, while the base fixture's device still exists,
        // because its destructor runs only after this one.
        ReleaseDecalIndexBuffers();
        CCliffGraphic::ReleaseEffectHandles();
        CChasmEdgeGraphic::ReleaseEffectHandles();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
        map = SmartPtr<CMapData>();
        // The world object follows the map, the reverse of the order in which the constructor made
        // them.
        DestroyWorldObject();
        std::filesystem::current_path(previousFolder);
    }

    static void IndexInstall()
    {
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
    }

    // Counts only what this test registered, whatever earlier suites left behind.
    size_t Registered() const { return GetRegisteredSceneNodeCount() - registeredBefore; }

    // The exact line as the log writes it.
    static std::string Line(const std::string& text) { return "Debug Message:  " + text + "\n"; }

    // Only the arguments that the tests vary or leave out are parameters; the rest are fixed
    // values the factory accepts. The 18 is the length of the colour array, so given must point to
    // at least that many.
    CSceneNode* MakeMerged(IScene* where, const char* effect, CTileDesign* what, const SDefColor* given)
    {
        const SDefColor light{0.5f, 0.5f, 0.5f, 1.0f};
        return CreateMergedTileDesignGraphic(where, effect, what, given, 18, nullptr, 2, light, light, light,
                                             light, 1, 0, 0.0f, 0);
    }

    // The model and effect names are open because the refusal rows leave out one at a time and the
    // missing-effect test passes a file that does not exist.
    CSceneNode* MakeLODObject(IScene* where, const char* model, const char* effect)
    {
        return CreateLODObjectGraphic(where, model, effect, nullptr, 0, nullptr, 1, FACTORY_TEST_LIGHT,
                                      FACTORY_TEST_LIGHT, FACTORY_TEST_LIGHT, FACTORY_TEST_LIGHT, 0);
    }

    // The set-up test repeats these numbers in its own call and checks the clouds against them,
    // for example the centre at x 500 and z 700.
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

// One call that must return null. The row and missing texts only label a failure in the trace.
struct SFactoryRefusal
{
    const char* row;
    const char* missing;
    FactoryCall call;
    const char* line;   // null: refused without a word
};

// The registry count is passed in as it stood before the first case. A refusal registers nothing,
// so the same number holds for all the rows.
void CheckRefusals(const SFactoryRefusal* cases, size_t count, size_t registeredBefore)
{
    for (size_t i = 0; i < count; ++i) {
        const SFactoryRefusal& c = cases[i];
        SCOPED_TRACE(std::string(c.row) + " without " + c.missing);
        // A new log for each case, so a line written by an earlier refusal cannot be counted here.
        CTestLog log;
        EXPECT_EQ(c.call(), nullptr);
        if (c.line != nullptr) {
            // Exactly one line is wanted: a refusal that also complained from a deeper call with
            // the same text would fail. The log's contents are printed on failure to show what was
            // written instead.
            EXPECT_EQ(log.Count("Debug Message:  " + std::string(c.line) + "\n"), 1u) << log.Read();
        } else {
            // Rows without a line must leave the log empty, so any message at all fails them.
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
    // The bare mapper is a valid pointer to a mapper that was never initialized, so those rows
    // pass only if the factory looks inside it and does not stop at a null test. The texts are
    // compared in full, and their forms differ: some begin with WARNING, some with ERROR and some
    // with the function's name. The lambdas capture by reference, which works because they run
    // before this function returns.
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
        {"research-tree node", "scene",
         [&] { return CreateResearchTreeNodeGraphic(nullptr, "Entry", nullptr, nullptr, nullptr, 60, 80); },
         "CreateResearchTreeNodeGraphic - invalid parameters"},
        {"research-tree node", "model name",
         [&] { return CreateResearchTreeNodeGraphic(s, nullptr, nullptr, nullptr, nullptr, 60, 80); },
         "CreateResearchTreeNodeGraphic - invalid parameters"},
        {"window", "window", [&] { return CreateMWin3DGraphic(s, nullptr, 10, 10); },
         "CreateMWin3DGraphic - invalid parameters"},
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
    // Nothing has been made in this test yet, so the count taken here is the one each refusal must
    // leave.
    CheckRefusals(cases, std::size(cases), GetRegisteredSceneNodeCount());
}

TEST_F(SceneGraphicFactoryTest, EachMadeGraphicIsRegisteredOnceUnderItsKindWithTheCallersReference)
{
    IScene* s = scene.get();
    const char* tex = FACTORY_TEST_TEXTURE;
    SmartPtr<CSceneNode> terrain;
    // Made first, because the water, cliff, chasm edge and zone of control rows are given a
    // terrain.
    terrain.Attach(CreateTerrainGraphic(s, map.Get(), &mapper, 0, 0, 30, 4, 4, 0));
    ASSERT_TRUE(terrain);
    // The cast fits since the factory makes a CTerrainGraphic. The plain pointer stays valid as
    // long as terrain holds its reference.
    auto* sectorTerrain = static_cast<CTerrainGraphic*>(terrain.Get());
    struct SCase
    {
        const char* row;
        FactoryCall call;
        const char* kind;
        // References kept by neither the caller nor the registry. Only the cliff has one, so it is
        // expected at 3 and the other rows at 2.
        int32_t othersHolding = 0;
    };
    // The kind is the name that registration gives the node. Several graphics share the name for
    // unknown types, a table counts as map text, and a merged tile design goes by
    // TerrainDecalGraphic, a name the set-up test relies on again.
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
        {"research-tree node",
         [&] { return CreateResearchTreeNodeGraphic(s, "Entry", nullptr, nullptr, nullptr, 60, 80); },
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
    // Checked before the loop, because the graphics made there are handed this terrain and could
    // add to its count.
    EXPECT_EQ(terrain->GetRefCount(), 2);
    EXPECT_STREQ(terrain->GetName(), "Terrain Graphic");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.row);
        // Taken anew for each row: the registry keeps the earlier rows' nodes after their smart
        // pointers are gone, so the total grows by one each time.
        const size_t before = GetRegisteredSceneNodeCount();
        SmartPtr<CSceneNode> node;
        // Attach takes over the returned reference. A plain assignment would add another and put
        // every count below one too high.
        node.Attach(c.call());
        ASSERT_TRUE(node);
        // The caller's reference, held here, and the registry's, once the
        // graphic's own queued tasks have let theirs go.
        drawManager.ReleaseAllTasks();
        EXPECT_EQ(node->GetRefCount(), 2 + c.othersHolding);
        EXPECT_EQ(GetRegisteredSceneNodeCount(), before + 1);
        // The name stored in the node and the name looked up from its type must agree, so both are
        // compared with the same text.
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
    // The manager is put back before the first check that can leave the test, so the tear-down
    // finds it in place either way.
    SetDrawManager(&drawManager);
    ASSERT_TRUE(terrain);
    EXPECT_EQ(log.Count(Line("WARNING: CreateTerrainGraphic - the terrain failed to initialize (sector 0-0)")), 1u)
        << log.Read();
    // The failed set-up changes nothing about ownership: one reference for the caller and one for
    // the registry.
    EXPECT_EQ(terrain->GetRefCount(), 2);
    // The terrain is the only node of this test, which also confirms that the refused decal left
    // nothing behind.
    EXPECT_EQ(Registered(), 1u);
}

namespace
{
// Appends step to a record when its place in the set-up shows.
void Saw(std::string& record, bool shows, const char* step)
{
    if (shows) {
        record += record.empty() ? step : std::string(" ") + step;
    }
}

// Gathers the keys of all registered batches and looks for part in them. Nodes from earlier rows
// are still registered, so the text must be one that only the row in question can have produced.
bool KeyHeld(const char* part)
{
    std::string keys;
    VisitRegisteredSceneNodes(nullptr,
                              [](const char* key, ISceneNodeBatch*, void* context) {
                                  *static_cast<std::string*>(context) += std::string(key) + "\n";
                              },
                              &keys);
    return keys.find(part) != std::string::npos;
}
} // namespace

// Each row's set-up steps as what the graphic and the registry keep of
// them show their places: a value Initialize used was given before it, and
// the name a node's Initialize passes on tells whether it was registered
// yet. Steps whose place nothing made before the factory returns depends on
// (the zone of control's, the tile highlight's and the editor tile's
// set-up, the clouds' Initialize, the multi-character mode, the HUD
// attachment, the map text's values) leave no trace of it and make no
// difference. That a tested Initialize comes before registration shows in
// the decal's refusal in InitializeIsTestedOrIgnoredAsTheRowSays.
TEST_F(SceneGraphicFactoryTest, EachRowsSetUpStepsShowInTheirTablesOrder)
{
    IScene* s = scene.get();
    const char* tex = FACTORY_TEST_TEXTURE;
    // Lives through the whole test, since the water, cliff and chasm edge rows are all given it.
    SmartPtr<CTerrainGraphic> ground;
    ground.Attach(CreateTerrainGraphic(s, map.Get(), &mapper, 0, 0, 30, 4, 4, 0));
    ASSERT_TRUE(ground);
    // Compares exactly, which works because the expected sizes are whole numbers a float holds
    // without rounding.
    const auto box = [](CSceneNode* node, float x, float z) {
        CBoundingBox local;
        node->GetLocalBoundingBox(&local);
        return local.GetMax().x == x && local.GetMax().z == z;
    };
    // The order is what the record must return. Each record makes its own graphic, reads what its
    // set-up left behind and lets the graphic go.
    struct SCase
    {
        const char* row;
        const char* order;
        std::function<std::string()> record;
    };
    // Where several steps go into a single Saw call, one visible result depends on all of them, so
    // they show together or not at all.
    const SCase cases[] = {
        {"terrain", "SetMapData Initialize",
         [&] {
             std::string seen;
             SmartPtr<CTerrainGraphic> terrain;
             terrain.Attach(CreateTerrainGraphic(s, map.Get(), &mapper, 0, 0, 30, 4, 4, 0));
             // The sector's level-of-detail manager is made by an Initialize
             // that finds the map data.
             Saw(seen, terrain && terrain->GetLODManager() != nullptr, "SetMapData Initialize");
             return seen;
         }},
        {"water", "SetParameters SetTerrainGraphic Initialize",
         [&] {
             std::string seen;
             SmartPtr<CWaterGraphic> water;
             water.Attach(CreateWaterGraphic(s, map.Get(), &mapper, 0, 0, ground.Get(), 30));
             // Zeroed so that a scale the terrain never filled in stays 0. The test for a value
             // other than 0 below then keeps two unset scales from passing as a copy.
             float scale[2] = {};
             ground->GetFogTextureScale(scale);
             // Initialize copies the fog mapping of the terrain it was given.
             Saw(seen, water && scale[0] != 0.0f && water->GetFogTextureScale()[0] == scale[0],
                 "SetParameters SetTerrainGraphic Initialize");
             return seen;
         }},
        {"cliff", "SetSector Initialize",
         [&] {
             std::string seen;
             SmartPtr<CCliffGraphic> cliff;
             cliff.Attach(CreateCliffGraphic(s, map.Get(), &mapper, 0, 0, ground.Get()));
             // Initialize sizes the node by the sector it was given.
             Saw(seen, cliff && box(cliff.Get(), 1600.0f, 1600.0f), "SetSector Initialize");
             return seen;
         }},
        {"chasm edge", "SetSector Initialize",
         [&] {
             std::string seen;
             SmartPtr<CChasmEdgeGraphic> edge;
             edge.Attach(CreateChasmEdgeGraphic(s, map.Get(), &mapper, 0, 0, ground.Get()));
             Saw(seen, edge && box(edge.Get(), 1600.0f, 1600.0f), "SetSector Initialize");
             return seen;
         }},
        {"tile-editor base", "SetTileWidth SetTileDepth Initialize",
         [&] {
             std::string seen;
             SmartPtr<CSceneNode> plate;
             // Width and depth differ so that a swap would show: the box reaches half of each from
             // the centre, 50 in x and 30 in z.
             plate.Attach(CreateTileEditorBaseGraphic(s, 100, 60, tex));
             // Initialize bounds the plate by the tile sizes given before it.
             Saw(seen, plate && box(plate.Get(), 50.0f, 30.0f), "SetTileWidth SetTileDepth Initialize");
             return seen;
         }},
        {"cloud", "SetCloudSizeRange SetCloudCenter SetCloudCount",
         [&] {
             std::string seen;
             SmartPtr<CCloudGraphic> clouds;
             clouds.Attach(CreateCloudGraphic(s, 8, 10, 5, 20, 10, 500, 250, 700, 0, 0, 0, 0.3f, 0.8f, tex));
             // The checks below index the records, so without any the row returns an empty text,
             // which fails the comparison.
             if (!clouds || clouds->GetCloudRecords().empty()) {
                 return seen;
             }
             // The count, last, places the clouds by the sizes and centre
             // given before it.
             Saw(seen, clouds->GetCloudRecords()[31].halfWidth >= 10.0f, "SetCloudSizeRange");
             Saw(seen, clouds->GetCloudRecords()[0].x == 500.0f && clouds->GetCloudRecords()[31].z == 700.0f,
                 "SetCloudCenter");
             Saw(seen, clouds->GetCloudRecords().size() == 32u, "SetCloudCount");
             return seen;
         }},
        {"merged tile design", "Register SetTileDesign SetGroundDecalEnabled Initialize",
         [&] {
             std::string seen;
             // The design belongs to the fixture and is shared, so it names a decal only while
             // this graphic is made.
             design->SetDecalName(tex);
             SmartPtr<CMergedTileDesignGraphic> merged;
             merged.Attach(static_cast<CMergedTileDesignGraphic*>(MakeMerged(s, FACTORY_TEST_EFFECT, design, colours)));
             design->SetDecalName("");
             CDecalGraphic* decal = merged ? merged->GetGroundDecal() : nullptr;
             // Initialize names the design's decal after the graphic, whose
             // name registration had already made its kind's.
             Saw(seen,
                 decal != nullptr && std::string(decal->GetName()) ==
                                         std::string("MergedTileDesignGraphic_Decal_TerrainDecalGraphic_") + tex,
                 "Register SetTileDesign SetGroundDecalEnabled Initialize");
             return seen;
         }},
        {"family-tree node", "SetLineTexture Initialize",
         [&] {
             std::string seen;
             SmartPtr<CSceneNode> member;
             // The texture name occurs in no other row, so a key containing it can only come from
             // this node.
             member.Attach(CreateFamilyTreeNodeGraphic(s, "Aldric", "Aldric the Elder", "gfx/Screens/FactoryLine.png",
                                                       nullptr, "", 7, 60, 80));
             // Initialize keys its line batch by the line texture given first.
             Saw(seen, member && KeyHeld("_gfx/Screens/FactoryLine.png_gfx/fx/fxo/QuadNodeBatch.fxo"),
                 "SetLineTexture Initialize");
             return seen;
         }},
        {"LOD object", "SetLODObjectModelName Initialize",
         [&] {
             std::string seen;
             SmartPtr<CSceneNode> object;
             object.Attach(MakeLODObject(s, FACTORY_TEST_MODEL, FACTORY_TEST_EFFECT));
             // Initialize looks its model batch up by the model name.
             Saw(seen, object && KeyHeld(FACTORY_TEST_MODEL), "SetLODObjectModelName Initialize");
             return seen;
         }},
        {"animated leaf", "SetTexture SetAnimationOffset Initialize",
         [&] {
             std::string seen;
             SmartPtr<CSceneNode> leaf;
             // The offset of 0.25 appears in the key with six decimals, as O(0.250000). Both the
             // texture and the offset are looked for, so either one set too late fails the row.
             leaf.Attach(CreateAnimatedLeafNode(s, "gfx/Models/FactoryFrond.png", 1, 1, 0.25f, -1, 0));
             // Initialize keys its batch by the texture and offset given first.
             Saw(seen, leaf && KeyHeld("_gfx/Models/FactoryFrond.png_") && KeyHeld("O(0.250000)"),
                 "SetTexture SetAnimationOffset Initialize");
             return seen;
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(c.record(), c.order);
    }

    // The HUD quad holds the attachment it was given.
    SmartPtr<CSceneNode> unit(new CSceneNode());
    SmartPtr<CHUDGraphic> quad;
    quad.Attach(CreateHUDGraphic(s, nullptr, 0, 2, unit.Get()));
    ASSERT_TRUE(quad);
    // The same pointer is wanted, not merely an equal node.
    EXPECT_EQ(quad->GetAttachedNode(), unit.Get());
}

TEST_F(SceneGraphicFactoryTest, AMissingEffectFileIsToldAndItsGraphicKeptButDrawsNothing)
{
    // No file of this name is in the indexed folders, so looking it up fails without touching the
    // installed effects.
    const std::string missing = "gfx/fx/fxo/FactoryNoSuchEffect.fxo";
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    ASSERT_NE(device, nullptr);
    // Renders one frame holding only the given node and returns how many draw calls reached the
    // null device. The frame follows the scene's usual order: update, begin, render, end.
    const auto drawsOfAFrame = [&](CSceneNode* node) {
        // Drops the node of the call before, whose draws would otherwise be counted too.
        scene->RemoveAllNodes();
        scene->AddNode(node);
        drawManager.ReleaseAllTasks();
        // Reset just before the frame, so that calls made while the node was set up do not count.
        device->ResetCallRecords();
        scene->Update(0.1f);
        scene->BeginRender();
        scene->Render();
        scene->EndRender();
        // Indexed and plain draws are added, so the result does not depend on which of the two a
        // graphic uses.
        return device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count +
               device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count;
    };
    // The maker takes the effect name so that each row passes the missing file through its own
    // factory.
    struct SCase
    {
        const char* row;
        std::function<CSceneNode*(const char*)> make;
        std::vector<std::string> lines;
    };
    const SCase cases[] = {
        {"LOD object",
         [&](const char* effect) { return MakeLODObject(scene.get(), FACTORY_TEST_MODEL, effect); },
         {"WARNING: CResourceManager::GetEffect could not find file: " + missing,
          "InitEffectWrapper: Effect File Failed to Load: " + missing}},
        {"merged tile design", [&](const char* effect) { return MakeMerged(scene.get(), effect, design, colours); },
         {"ERROR: CAnimationNode::Initialize FAILED to initialize effect: " + missing,
          "WARNING: CreateMergedTileDesignGraphic - the graphic failed to initialize (design TD_Factory_Empty)"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.row);
        CTestLog log;
        const size_t before = Registered();
        SmartPtr<CSceneNode> node;
        node.Attach(c.make(missing.c_str()));
        // Unlike a missing argument, a missing file does not make the factory refuse: the node
        // comes back and is registered.
        ASSERT_TRUE(node);
        EXPECT_EQ(Registered(), before + 1);
        for (const std::string& line : c.lines) {
            // These texts come without the log's prefix. Each must appear once, so the failure is
            // told but not repeated.
            EXPECT_EQ(log.Count(line), 1u) << log.Read();
        }
        EXPECT_EQ(drawsOfAFrame(node.Get()), 0u);
    }
    // The same frame draws the object with the install's effect.
    SmartPtr<CSceneNode> drawn;
    // The counter-check: without it, the zeros above could also mean that the frame never draws
    // anything.
    drawn.Attach(MakeLODObject(scene.get(), FACTORY_TEST_MODEL, FACTORY_TEST_EFFECT));
    ASSERT_TRUE(drawn);
    EXPECT_GT(drawsOfAFrame(drawn.Get()), 0u);
    // Takes the node out of the scene before the local reference and the fixture are torn down.
    scene->RemoveAllNodes();
}
