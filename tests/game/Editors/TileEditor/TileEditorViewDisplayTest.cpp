/*
 * Checks what the tile editor view builds in its scene and keeps in step with the shown design:
 * the ground plate, the two grids, the design graphic, object visibility by LOD band, and the
 * colour table. The tests get a view from MakeView, drive it through its methods or commands, then
 * read the results back from the scene nodes and the design. Grids and ground are replaced as
 * settings change, so node pointers are fetched again after such a call. Designs are registered by
 * name through static CTileDesignManager calls, which is why the tests that register one unload it
 * at their end.
 */
#include "tests/game/Editors/TileEditor/TileEditorViewTestFixture.h"

#include "engine/EffectTriggerDef.h"
#include "engine/Grid.h"
#include "engine/SceneNode.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/SceneNodes/TileEditorBaseGraphic.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/Shell/WorldSceneSink.h"
#include "game/TileDesigns/TileDesignGraphicKey.h"
#include "game/TileDesigns/TileDesignPath.h"

#include <string>
#include <vector>

namespace
{
// The view's commands for a finer and a coarser grid.
constexpr uint32_t DISPLAY_TEST_FINER_GRID = 8;
constexpr uint32_t DISPLAY_TEST_COARSER_GRID = 9;
// Goes to the fixture's Send as a message, unlike the two values above, which are arguments of
// ExecuteCommand.
constexpr uint32_t DISPLAY_TEST_UPDATE = 0x8042;

// AddObjectWithGraphic works through m_View, so a test has to call MakeView before it. The static
// helpers need nothing but their arguments.
class TileEditorViewDisplayTest : public TileEditorViewTest
{
protected:
    // A new design of that name, registered when asked; one reference for
    // the caller.
    static CTileDesign* MakeDesign(const char* name, int registerIt)
    {
        // The one string fills both name arguments. The caller either adopts the returned
        // reference with SmartPtr::Attach or hands the raw pointer on to LoadTileDesign.
        return CTileDesignManager::CreateTileDesign(name, name, registerIt);
    }

    // Adds an object of the band to the design and gives the design's copy
    // a plain graphic of its own (the graphic the filter shows or hides).
    void AddObjectWithGraphic(CTileDesign* design, const char* name, int32_t lod)
    {
        // Constructing a SmartPtr from a raw pointer takes a reference of its own, while Attach,
        // used further down, adopts one that was already counted for the caller.
        SmartPtr<CTileDesignObject> source(new CTileDesignObject());
        source->SetKeepAlive(0);
        source->SetInternalName(name, 1);
        source->SetLOD(lod);
        // The design stores a copy, so the source can go at the end of this function and the
        // graphic has to be given to the copy. A failed ASSERT leaves just this helper; the
        // calling test runs on.
        ASSERT_EQ(design->AddObjectCopy(source.Get()), 1);
        SmartPtr<CTileDesignObject> copy;
        // The copy is found again by name, so names within one design must differ or the graphic
        // could land on another object.
        copy.Attach(design->FindObject(name));
        ASSERT_TRUE(copy);
        SmartPtr<CSceneNode> graphic(new CSceneNode());
        // From here on the node is reached through the copy's GetLastGraphic, which is what
        // IsObjectGraphicHidden reads.
        copy->RegisterGraphic(graphic.Get(), m_View->GetScene()->GetRoot(), nullptr, 0, nullptr,
                             GetDefaultTileDesignLighting());
    }

    // Gives false for a visible graphic and also for a missing one; the EXPECT below is what tells
    // the two apart in the test result. ASSERT cannot be used here because it needs a function
    // that returns void.
    static bool IsObjectGraphicHidden(CTileDesign* design, const char* name)
    {
        SmartPtr<CTileDesignObject> object;
        object.Attach(design->FindObject(name));
        SmartPtr<CSceneNode> graphic;
        // An unknown name leaves the graphic empty, so it is reported below instead of being
        // dereferenced here.
        if (object) {
            graphic.Attach(object->GetLastGraphic());
        }
        EXPECT_TRUE(graphic) << name;
        return graphic && graphic->IsHidden();
    }

    // -1 for a node that is not a child (null included).
    static int32_t IndexOfChild(const CSceneNode* parent, const CSceneNode* child)
    {
        // Callers compare these indices, so the -1 matters: a missing grid counts as lying before
        // any child that is present, and "ground after grid" still holds.
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
            if (child != nullptr && parent->GetChild(i) == child) {
                return i;
            }
        }
        return -1;
    }

    static bool HasFirstPath(CTileDesign* design)
    {
        // FindPath hands over a reference, which the SmartPtr gives back on return; calling this
        // leaves the path's count as it was.
        SmartPtr<CTileDesignPath> path;
        path.Attach(design->FindPath(CTileEditorViewWindow::FIRST_PATH_NAME));
        return bool(path);
    }

    static void AddEntry(CTileDesign* design, float x, float y, float z)
    {
        const float position[3] = {x, y, z};
        const float target[3] = {0.0f, 0.0f, 0.0f};
        // The result is the index of the new entry, so a negative value means that nothing was
        // added.
        ASSERT_GE(design->AddEffectTrigger(SPARKS, position, target, 1.0f, 1, 1), 0);
    }
};

TEST_F(TileEditorViewDisplayTest, InitializingMakesTheGroundTheTwoGridsAndTheDesignGraphicOnce)
{
    CTileEditorViewWindow& unready = MakeView(false);
    // Without a scene there is nothing to build in.
    EXPECT_EQ(unready.InitializeGraphics(), E_FAIL);
    // Empties the fixture's root before the second MakeView. The reference "unready" is not used
    // past this point.
    m_Root.DeleteAllChildren();

    CTileEditorViewWindow& view = MakeView();
    ASSERT_EQ(view.IsGraphicsInitialized(), 1);
    CSceneNode* root = view.GetScene()->GetRoot();
    ASSERT_NE(view.GetBaseGraphic(), nullptr);
    EXPECT_EQ(view.GetBaseGraphic()->GetParent(), root);
    EXPECT_STREQ(view.GetBaseGraphic()->GetTextureName(), CTileEditorViewWindow::DEFAULT_GROUND_TEXTURE);
    EXPECT_EQ(view.GetGroundTextureName(), CTileEditorViewWindow::DEFAULT_GROUND_TEXTURE);
    // 4 x 4 cells of 25 over the tile, 2 x 2 over the middle quadrant.
    ASSERT_NE(view.GetGridNode(), nullptr);
    EXPECT_EQ(view.GetGridNode()->GetParent(), root);
    // A grid of n by n cells has (n + 1) squared vertices: 4 cells a side give 5 x 5 = 25, and the
    // 2 of the quadrant grid give 3 x 3 = 9.
    EXPECT_EQ(view.GetGridNode()->GetVertexCount(), 25);
    const GFXMatrix* grid = view.GetGridNode()->GetLocalMatrix(nullptr);
    // Elements 12 to 14 of the matrix hold the translation. The grid starts at its corner, so one
    // of 4 x 25 = 100 units must be moved by -50 to be centred on the origin.
    EXPECT_FLOAT_EQ(grid->m[12], -50.0f);
    EXPECT_FLOAT_EQ(grid->m[13], 0.085f);
    ASSERT_NE(view.GetQuadrantGridNode(), nullptr);
    EXPECT_EQ(view.GetQuadrantGridNode()->GetVertexCount(), 9);
    const GFXMatrix* quadrant = view.GetQuadrantGridNode()->GetLocalMatrix(nullptr);
    // Half of 2 x 25 = 50 units, centred in the same way. The height below is 0.1 more than that
    // of the full grid, which keeps the two from lying in one plane.
    EXPECT_FLOAT_EQ(quadrant->m[12], -25.0f);
    EXPECT_FLOAT_EQ(quadrant->m[13], 0.185f);
    EXPECT_FALSE(view.GetQuadrantGridNode()->IsHidden());
    ASSERT_NE(view.GetDesignGraphic(), nullptr);
    EXPECT_EQ(view.GetDesignGraphic()->GetParent(), root);
    EXPECT_FALSE(view.GetDesignGraphic()->IsHidden());

    // The draw node draws the last node first: the ground comes after the
    // grids, so that they are drawn over it.
    EXPECT_GT(IndexOfChild(root, view.GetBaseGraphic()), IndexOfChild(root, view.GetGridNode()));
    EXPECT_GT(IndexOfChild(root, view.GetBaseGraphic()), IndexOfChild(root, view.GetQuadrantGridNode()));
    CTileEditorBaseGraphic* plate = view.GetBaseGraphic();
    // A second call without a release in between is refused, and the plate stays the same node, so
    // nothing was built twice.
    EXPECT_EQ(view.InitializeGraphics(), E_FAIL);
    EXPECT_EQ(view.GetBaseGraphic(), plate);
}

// The steps run on one view and build on each other: from the initial 4 cells a side the count
// goes 2, 1, 1, 2, 4. Reordering the rows would change the expected values.
TEST_F(TileEditorViewDisplayTest, TheQuadrantGridHasHalfTheCellsAndNoneBelowTwo)
{
    CTileEditorViewWindow& view = MakeView();
    struct SStep
    {
        const char* name;
        uint32_t command;
        uint32_t cells;
        int32_t gridVertices;
        int32_t quadrantVertices;   // 0: no quadrant grid
    };
    // The quadrant grid has half the cells of the full one: 4 gives 2 (9 vertices), 2 gives 1 (4
    // vertices), and 1 would give none, so that grid is left out.
    const SStep steps[] = {
        {"coarser: 2 cells, a quadrant grid of 1", DISPLAY_TEST_COARSER_GRID, 2, 9, 4},
        {"coarser: 1 cell, no quadrant grid", DISPLAY_TEST_COARSER_GRID, 1, 4, 0},
        {"coarser at 1: nothing", DISPLAY_TEST_COARSER_GRID, 1, 4, 0},
        {"finer: back to 2", DISPLAY_TEST_FINER_GRID, 2, 9, 4},
        {"finer: 4", DISPLAY_TEST_FINER_GRID, 4, 25, 9},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        view.ExecuteCommand(step.command);
        EXPECT_EQ(view.GetGridCellCount(), step.cells);
        // The tile stays 100 units wide: 2 cells are 50 each and a single cell is 100.
        EXPECT_FLOAT_EQ(view.GetGridCellSize(), 100.0f / float(step.cells));
        ASSERT_NE(view.GetGridNode(), nullptr);
        EXPECT_EQ(view.GetGridNode()->GetVertexCount(), step.gridVertices);
        if (step.quadrantVertices == 0) {
            EXPECT_EQ(view.GetQuadrantGridNode(), nullptr);
        } else {
            ASSERT_NE(view.GetQuadrantGridNode(), nullptr);
            EXPECT_EQ(view.GetQuadrantGridNode()->GetVertexCount(), step.quadrantVertices);
        }
        // One grid of each kind stands in the scene, the old ones gone.
        uint32_t grids = 0;
        CSceneNode* root = view.GetScene()->GetRoot();
        for (int32_t i = 0; i < root->GetChildCount(); ++i) {
            // Counts by type among the root's direct children, so a grid that was replaced but
            // left in the scene would push the total past the expected one or two.
            grids += dynamic_cast<CGrid*>(root->GetChild(i)) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(grids, step.quadrantVertices == 0 ? 1u : 2u);
        EXPECT_GT(IndexOfChild(root, view.GetBaseGraphic()), IndexOfChild(root, view.GetGridNode()));
        // With no quadrant grid the pointer is null and its index -1, so this still passes as long
        // as the ground is a child of the root.
        EXPECT_GT(IndexOfChild(root, view.GetBaseGraphic()), IndexOfChild(root, view.GetQuadrantGridNode()));
    }
}

TEST_F(TileEditorViewDisplayTest, QuadrantsSizeTheFootprintAndShowTheQuadrantGridOnlyForOne)
{
    CTileEditorViewWindow& view = MakeView();
    struct SCase
    {
        uint32_t mask;
        float width;
        float depth;
        // Serves two checks: the state of the quadrant grid and the return value of
        // SetTileQuadrants.
        bool hidden;
    };
    // Bits 1 and 2 lie side by side along the width (mask 3 is 100 x 50), and bits 2 and 4 along
    // the depth (mask 6 is 50 x 100). Mask 5 is therefore a diagonal pair, whose footprint is the
    // whole tile.
    const SCase cases[] = {
        {8, 50.0f, 50.0f, false},  {1, 50.0f, 50.0f, false},  {2, 50.0f, 50.0f, false},
        {4, 50.0f, 50.0f, false},  {3, 100.0f, 50.0f, true},  {6, 50.0f, 100.0f, true},
        {5, 100.0f, 100.0f, true}, {7, 100.0f, 100.0f, true}, {15, 100.0f, 100.0f, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mask);
        // The call returns true when the quadrant grid ends up hidden, not when it succeeds: a
        // valid single quadrant returns false.
        EXPECT_EQ(view.SetTileQuadrants(c.mask), c.hidden);
        EXPECT_EQ(view.GetQuadrantGridNode()->IsHidden(), c.hidden);
        EXPECT_EQ(view.GetTileDesign()->GetSubTileFlags(), c.mask);
        EXPECT_FLOAT_EQ(view.GetTileDesign()->GetFootprintWidth(), c.width);
        EXPECT_FLOAT_EQ(view.GetTileDesign()->GetFootprintDepth(), c.depth);
        EXPECT_EQ(view.GetBaseGraphic()->GetSubTileMask(), c.mask);
    }
    // A mask of no quadrant or of bits past the four changes nothing.
    view.SetTileQuadrants(8);
    // 31 is the valid mask 15 plus bit 16: it must be refused as a whole, not cut down to 15.
    for (uint32_t bad : {0u, 16u, 31u}) {
        SCOPED_TRACE(bad);
        // An accepted single quadrant returns false as well, so it is the unchanged flags, mask
        // and footprint below that show the refusal.
        EXPECT_FALSE(view.SetTileQuadrants(bad));
        EXPECT_EQ(view.GetTileDesign()->GetSubTileFlags(), 8u);
        EXPECT_EQ(view.GetBaseGraphic()->GetSubTileMask(), 8u);
        EXPECT_FLOAT_EQ(view.GetTileDesign()->GetFootprintWidth(), 50.0f);
    }
}

TEST_F(TileEditorViewDisplayTest, TheLODFilterShowsTheChosenBands)
{
    CTileEditorViewWindow& view = MakeView();
    CTileDesign* design = view.GetTileDesign();
    ASSERT_NE(design, nullptr);
    // Besides the bands 1 to 7 there are two values outside that range, -1 and 41. The plain
    // filter leaves both shown, while the exact one hides them.
    const std::vector<std::pair<const char*, int32_t>> objects = {
        {"Band1", 1}, {"Band2", 2}, {"Band3", 3}, {"Band4", 4},   {"Band5", 5},
        {"Band6", 6}, {"Band7", 7}, {"NoBand", -1}, {"Band41", 41},
    };
    for (const auto& [name, lod] : objects) {
        AddObjectWithGraphic(design, name, lod);
    }
    struct SCase
    {
        const char* name;
        int32_t level;
        int32_t selection;
        bool exact;
        std::vector<const char*> hidden;
    };
    // Without the exact flag a graphic is hidden when its band lies above the level, up to 7. With
    // it, a graphic stays only if its band equals the level. Selection 40 overrides both and shows
    // everything. Each such row follows one that hid something, so it also proves that hidden
    // graphics come back.
    const SCase cases[] = {
        {"level 4: bands 1 to 4 and the unbanded shown", 4, 4, false, {"Band5", "Band6", "Band7"}},
        {"every level", 4, 40, false, {}},
        {"exactly 4", 4, 4, true, {"Band1", "Band2", "Band3", "Band5", "Band6", "Band7", "NoBand", "Band41"}},
        {"exactly 4, every level", 4, 40, true, {}},
        {"level 1", 1, 1, false, {"Band2", "Band3", "Band4", "Band5", "Band6", "Band7"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetLODFilter(c.level, c.selection, c.exact);
        EXPECT_EQ(view.GetLODFilterLevel(), c.level);
        EXPECT_EQ(view.GetLODFilterSelection(), c.selection);
        for (const auto& [name, lod] : objects) {
            bool expected = false;
            for (const char* hidden : c.hidden) {
                // The comparison goes through std::string so that the text is compared and not the
                // addresses of two literals.
                expected = expected || std::string(hidden) == name;
            }
            EXPECT_EQ(IsObjectGraphicHidden(design, name), expected) << name;
        }
    }
    // Selection 41 leaves every graphic as it is: the exact filter's state.
    view.SetLODFilter(4, 4, true);
    // Taken at face value, level 7 without the exact flag would show the bands 1 to 7. Band1 and
    // Band7 staying hidden shows that the graphics were not touched, although the selection was
    // stored.
    view.SetLODFilter(7, 41, false);
    EXPECT_EQ(view.GetLODFilterSelection(), 41);
    EXPECT_TRUE(IsObjectGraphicHidden(design, "Band1"));
    EXPECT_FALSE(IsObjectGraphicHidden(design, "Band4"));
    EXPECT_TRUE(IsObjectGraphicHidden(design, "Band7"));
}

TEST_F(TileEditorViewDisplayTest, ColoursAreBytesOverTwoHundredFiftyFiveAndReachTheDesign)
{
    CTileEditorViewWindow& view = MakeView();
    // The pointer is kept across the SetColor calls below, so the view must change its table in
    // place and not replace it.
    const SDefColor* table = view.GetColorTable();
    EXPECT_EQ(table[0], (SDefColor{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(table[6].r, 212.0f / 255.0f);
    EXPECT_FLOAT_EQ(table[7].a, 155.0f / 255.0f);
    EXPECT_FLOAT_EQ(table[8].g, 41.0f / 255.0f);

    view.SetColor(8, 255, 0, 0, 255);
    EXPECT_EQ(table[8], (SDefColor{1.0f, 0.0f, 0.0f, 1.0f}));
    float rgba[4] = {};
    // The colour must arrive in the design under the same index as in the view's table.
    ASSERT_EQ(view.GetTileDesign()->GetOverrideColor(8, rgba), 1);
    EXPECT_FLOAT_EQ(rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(rgba[1], 0.0f);
    EXPECT_FLOAT_EQ(rgba[3], 1.0f);
    // 51 / 255 = 0.2 and 102 / 255 = 0.4. Index 17 is the last valid one, next to the first
    // refused one below.
    view.SetColor(17, 0, 51, 102, 0);
    EXPECT_EQ(table[17], (SDefColor{0.0f, 0.2f, 0.4f, 0.0f}));

    // The table has 18 entries: other indices change nothing.
    const std::vector<SDefColor> before(table, table + CTileEditorViewWindow::COLOR_COUNT);
    // One past the end and one before the start. The comparison needs the copy made above, because
    // the table pointer shows live values.
    view.SetColor(18, 0, 0, 0, 0);
    view.SetColor(-1, 0, 0, 0, 0);
    EXPECT_EQ(std::vector<SDefColor>(table, table + CTileEditorViewWindow::COLOR_COUNT), before);
}

TEST_F(TileEditorViewDisplayTest, LoadingADesignWhileACloneIsEditedDropsTheClone)
{
    CTileEditorViewWindow& view = MakeView();
    SmartPtr<CTileDesign> shed;
    // The test keeps this reference until its end, so the source can still be looked at after its
    // clone has gone.
    shed.Attach(MakeDesign("Test_Shed", 1));
    AddEntry(shed.Get(), 1.0f, 0.0f, 2.0f);
    CTileDesign* clone = nullptr;
    CTileDesignManager::CloneTileDesign(clone, shed.Get(), view.GetColorTable(), nullptr, nullptr);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(CTileDesignManager::RegisterTileDesign(clone, 0), 1);
    // The name is copied out because the clone is dropped by the second load, after which neither
    // its pointer nor its name buffer may be used.
    const std::string cloneName = clone->GetInternalName();
    ASSERT_TRUE(IsTileDesignRegistered(cloneName.c_str()));

    // The view takes over the reference passed in, so the test does not release the clone itself.
    view.LoadTileDesign(clone);
    ASSERT_EQ(view.GetTileDesign(), clone);
    EXPECT_TRUE(HasFirstPath(clone));
    EXPECT_EQ(view.GetCurrentPath(), 0);
    // The marker comes from the entry given to the source before cloning, so the clone carries the
    // entries too.
    EXPECT_EQ(view.GetEffectMarkerCount(), 1u);

    // Not registered, and passed on raw: its one reference goes to the view.
    CTileDesign* barn = MakeDesign("Test_Barn", 0);
    barn->SetSubTileFlags(8);
    view.LoadTileDesign(barn);
    EXPECT_FALSE(IsTileDesignRegistered(cloneName.c_str()));
    EXPECT_EQ(view.GetTileDesign(), barn);
    EXPECT_TRUE(HasFirstPath(barn));
    EXPECT_EQ(view.GetCurrentPath(), 0);
    // The new design's quadrant shows, and the old design's marker went.
    EXPECT_EQ(view.GetBaseGraphic()->GetSubTileMask(), 8u);
    // Mask 8 is a single quadrant, the one case in which the quadrant grid is shown.
    EXPECT_FALSE(view.GetQuadrantGridNode()->IsHidden());
    EXPECT_EQ(view.GetEffectMarkerCount(), 0u);
    // The clone's source is untouched.
    EXPECT_EQ(shed->GetEffectTriggers().size(), 1u);
    CTileDesignManager::UnloadTileDesign("Test_Shed");
}

TEST_F(TileEditorViewDisplayTest, ResettingBringsBackTheEditableDesignEmpty)
{
    CTileEditorViewWindow& view = MakeView();
    // Kept to the end of the test: the later checks compare this address to show that the very
    // same design object returns.
    CTileDesign* editable = view.GetTileDesign();
    ASSERT_NE(editable, nullptr);
    ASSERT_STREQ(editable->GetInternalName(), CTileEditorViewWindow::EDITABLE_DESIGN_NAME);
    AddEntry(editable, 0.0f, 0.0f, 0.0f);
    editable->SetSubTileFlags(2);

    // The editable design shown: emptied and kept.
    view.ResetTileDesign(true);
    EXPECT_EQ(view.GetTileDesign(), editable);
    EXPECT_TRUE(editable->GetEffectTriggers().empty());
    // 15 has the bits of all four quadrants set, so the 2 from before the reset is gone.
    EXPECT_EQ(editable->GetSubTileFlags(), 15u);
    EXPECT_TRUE(HasFirstPath(editable));
    EXPECT_NE(view.GetDesignGraphic(), nullptr);

    // A registered design shown: it stays as it is, the editable one returns.
    SmartPtr<CTileDesign> shed;
    shed.Attach(MakeDesign("Test_Shed", 1));
    AddEntry(shed.Get(), 0.0f, 0.0f, 0.0f);
    // LoadTileDesign takes over one reference. This extra one is for the view, so the SmartPtr
    // still owns its own when the view lets go of the design.
    shed->AddRef();
    view.LoadTileDesign(shed.Get());
    ASSERT_EQ(view.GetTileDesign(), shed.Get());
    view.ResetTileDesign(true);
    EXPECT_EQ(view.GetTileDesign(), editable);
    EXPECT_EQ(shed->GetEffectTriggers().size(), 1u);
    EXPECT_EQ(view.GetEffectMarkerCount(), 0u);

    // Without a new design the view shows none.
    view.ResetTileDesign(false);
    EXPECT_EQ(view.GetTileDesign(), nullptr);
    EXPECT_EQ(view.GetDesignGraphic(), nullptr);
    EXPECT_TRUE(IsTileDesignRegistered(CTileEditorViewWindow::EDITABLE_DESIGN_NAME));
    // Once the view shows no design, asking for a new one has no effect, even though the editable
    // design is still registered.
    view.ResetTileDesign(true);
    EXPECT_EQ(view.GetTileDesign(), nullptr);
    CTileDesignManager::UnloadTileDesign("Test_Shed");
}

TEST_F(TileEditorViewDisplayTest, ANewTerrainMakesTheGroundAndTheDesignGraphicAgain)
{
    CTileEditorViewWindow& view = MakeView();
    // A mask other than the full one, so that the check further down can tell whether it was
    // carried over to the new plate.
    view.SetTileQuadrants(4);
    // Holding the old nodes keeps them readable after they leave the scene. It also keeps their
    // addresses from being used again, without which the "not equal" checks could fail by chance.
    const SmartPtr<CTileEditorBaseGraphic> oldPlate(view.GetBaseGraphic());
    const SmartPtr<CTileDesignGraphicInstance> oldDesign(view.GetDesignGraphic());
    view.SetTerrainIndex(0);
    EXPECT_EQ(view.GetTerrainIndex(), 0);
    ASSERT_NE(view.GetBaseGraphic(), nullptr);
    EXPECT_NE(view.GetBaseGraphic(), oldPlate.Get());
    EXPECT_EQ(oldPlate->GetParent(), nullptr);
    EXPECT_EQ(view.GetBaseGraphic()->GetParent(), view.GetScene()->GetRoot());
    // No terrain types are loaded: the default ground.
    EXPECT_STREQ(view.GetBaseGraphic()->GetTextureName(), CTileEditorViewWindow::DEFAULT_GROUND_TEXTURE);
    EXPECT_EQ(view.GetBaseGraphic()->GetSubTileMask(), 4u);
    ASSERT_NE(view.GetDesignGraphic(), nullptr);
    EXPECT_NE(view.GetDesignGraphic(), oldDesign.Get());
    EXPECT_EQ(oldDesign->GetParent(), nullptr);
}

TEST_F(TileEditorViewDisplayTest, AnObjectPlacedIntoTheDesignShowsInTheDesignGraphic)
{
    CTileEditorViewWindow& view = MakeView();
    // The sink exists while the view has its graphics and points at the view's scene; the release
    // at the end of the test must clear it.
    ASSERT_NE(GetWorldSceneSink(), nullptr);
    EXPECT_EQ(GetWorldSceneSink()->GetScene(), view.GetScene());
    view.SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
    // The mode is set before the placement begins, and PlaceObject then puts the held prop into
    // the design. A result of 0 would mean that nothing is held.
    ASSERT_NE(view.BeginPlacement(FindProp(CRATE), false), 0);
    view.PlaceObject(view.GetColorTable(), CTileEditorViewWindow::COLOR_COUNT, view.GetTerrainTexture());
    CTileDesign* design = view.GetTileDesign();
    ASSERT_EQ(design->GetObjectCount(), 1u);
    SmartPtr<CTileDesignObject> placed;
    placed.Attach(design->GetObject(0));
    // Built by the design graphic at the view's next update.
    Send(DISPLAY_TEST_UPDATE, 20, 0);
    SmartPtr<CSceneNode> graphic;
    // The placed object has no graphic registered by the test, unlike those of
    // AddObjectWithGraphic, so one found here was built by the view.
    graphic.Attach(placed->GetLastGraphic());
    EXPECT_TRUE(graphic);

    view.ReleaseGraphics();
    EXPECT_EQ(GetWorldSceneSink(), nullptr);
}

TEST_F(TileEditorViewDisplayTest, ReleasingTheGraphicsEmptiesTheScene)
{
    CTileEditorViewWindow& view = MakeView();
    // Makes sure that there is something to remove; otherwise the count of 0 below would prove
    // nothing.
    ASSERT_GT(view.GetScene()->GetRoot()->GetChildCount(), 0);
    view.ReleaseGraphics();
    EXPECT_EQ(view.IsGraphicsInitialized(), 0);
    EXPECT_EQ(view.GetScene()->GetRoot()->GetChildCount(), 0);
    EXPECT_EQ(view.GetBaseGraphic(), nullptr);
    EXPECT_EQ(view.GetGridNode(), nullptr);
    EXPECT_EQ(view.GetQuadrantGridNode(), nullptr);
    EXPECT_EQ(view.GetDesignGraphic(), nullptr);
    EXPECT_EQ(view.GetTileDesign(), nullptr);
    // The editable design outlives the view's graphics.
    EXPECT_TRUE(IsTileDesignRegistered(CTileEditorViewWindow::EDITABLE_DESIGN_NAME));
    // And the graphics can be made again.
    EXPECT_EQ(view.InitializeGraphics(), S_OK);
    // The same call fails while graphics exist, so its success shows that the release also reset
    // the initialized state.
    EXPECT_NE(view.GetBaseGraphic(), nullptr);
}
} // namespace
