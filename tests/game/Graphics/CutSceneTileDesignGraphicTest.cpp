/*
 * Runs cut-scene tile design objects through the factory installed with
 * SetCutSceneTileDesignFactory and checks the graphic, the position and the warnings that come
 * out. The fixture registers one design holding a crate and opens a window scene; MakeObject then
 * builds objects that name a design and a ground texture. Scene nodes are made in two ways:
 * directly with CreateSceneNode, and by giving the window to a cut scene that already holds its
 * objects. The factory and the registered design are global state, so the destructor undoes them
 * once the window is gone.
 */
#include "game/Graphics/CutSceneTileDesignGraphic.h"

#include "engine/Core/SmartPtr.h"
#include "engine/CutScene.h"
#include "engine/CutSceneObject.h"
#include "engine/GUI/SceneViewWindow.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr const char* CUT_SCENE_TEST_DESIGN = "CutSceneTest_Crates";
constexpr const char* CUT_SCENE_TEST_GROUND = "Gfx/Models/Walker_Skin.png";
} // namespace

// The game's maker of cut-scene tile designs, installed as the game does,
// behind a scene view window over the null device: one registered design
// of a crate.
class CutSceneTileDesignTest : public UnitCharacterTestFixture
{
protected:
    CutSceneTileDesignTest()
    {
        crate = new CPropModelType();
        crate->SetKeepAlive(0);
        crate->AddRef();
        crate->SetInternalName("CutSceneTest_Crate", 1);
        crate->SetField("Model", CRATE);
        SmartPtr<CTileDesign> design;
        design.Attach(FindOrCreateTileDesign(CUT_SCENE_TEST_DESIGN));
        CTileDesignObject object;
        object.SetObjectDef(crate, CPropModelType::TYPE_ID, 1);
        design->AddObjectCopy(&object);
        SetCutSceneTileDesignFactory(&CreateCutSceneTileDesignGraphic);
        EXPECT_EQ(window->CreateWindowScene(), S_OK);
    }

    ~CutSceneTileDesignTest() override
    {
        // The window goes first, while the factory, the design and the crate that its scene may
        // refer to are still in place. The fixture's own reference to the crate is given back
        // last, after the designs are unloaded.
        window.reset();
        SetCutSceneTileDesignFactory(nullptr);
        CTileDesignManager::ReleaseAllReferences();
        CTileDesignManager::UnloadAll();
        crate->Release();
    }

    static SmartPtr<CCutSceneObjectTileDesign> MakeObject(const char* design, const char* ground)
    {
        SmartPtr<CCutSceneObjectTileDesign> object(new CCutSceneObjectTileDesign());
        object->SetType(CUTSCENE_OBJECT_TILE_DESIGN);
        object->SetTileDesignName(design);
        object->SetTerrainTextureName(ground);
        object->SetPosition({3.0f, 0.0f, 4.0f});
        object->SetScale({1.0f, 1.0f, 1.0f});
        return object;
    }

    CPropModelType* crate = nullptr;   // one reference
    std::unique_ptr<CSceneViewWindow> window{new CSceneViewWindow()};
};

TEST_F(CutSceneTileDesignTest, MissingTextureOrDesignIsSaidAndOnlyAMissingDesignLeavesTheObjectOut)
{
    struct SCase
    {
        const char* name;
        const char* design;
        const char* ground;
        const char* warning;   // null: none
        HRESULT result;
    };
    // The two failures differ in their result: without its texture the design is still made and
    // S_OK comes back, while an unknown design gives E_OUTOFMEMORY and no node.
    const SCase cases[] = {
        {"both found", CUT_SCENE_TEST_DESIGN, CUT_SCENE_TEST_GROUND, nullptr, S_OK},
        {"texture missing: made without it", CUT_SCENE_TEST_DESIGN, "Gfx/NoSuchGround.png",
         "WARNING: Could not find texture Gfx/NoSuchGround.png for tile design in cut scene", S_OK},
        {"design missing: nothing to make", "NoSuchDesign", CUT_SCENE_TEST_GROUND,
         "WARNING: Could not find tile design named: NoSuchDesign to use in cut scene", E_OUTOFMEMORY},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCutScene> cutScene(new CCutScene());
        SmartPtr<CCutSceneObjectTileDesign> object = MakeObject(c.design, c.ground);
        CTestLog log;
        EXPECT_EQ(object->CreateSceneNode(cutScene.Get(), window.get()), c.result);
        // Counting the shared start of both warnings catches an extra one; the check after it
        // catches the wrong wording.
        EXPECT_EQ(log.Count("WARNING: Could not find"), c.warning != nullptr ? 1u : 0u);
        if (c.warning != nullptr) {
            EXPECT_EQ(log.Count(c.warning), 1u);
        }
        SmartPtr<CSceneNode> node;
        node.Attach(object->GetSceneNode());
        ASSERT_EQ(bool(node), c.result == S_OK);
        if (!node) {
            continue;
        }
        auto* graphic = dynamic_cast<CMergedTileDesignGraphic*>(node.Get());
        ASSERT_NE(graphic, nullptr);
        GFXMatrix world;
        graphic->GetWorldMatrix(&world);
        // Elements 12 and 14 are the x and z of the translation, so the position {3, 0, 4} from
        // MakeObject must arrive here unchanged.
        EXPECT_FLOAT_EQ(world.m[12], 3.0f);
        EXPECT_FLOAT_EQ(world.m[14], 4.0f);
    }

    // Attached, the object whose design is missing is said and left out,
    // and the others still stand.
    SmartPtr<CCutScene> cutScene(new CCutScene());
    // The missing design is added first, so the single child under the root at the end shows that
    // its failure did not stop the object after it.
    cutScene->AddObject(MakeObject("NoSuchDesign", CUT_SCENE_TEST_GROUND).Get());
    cutScene->AddObject(MakeObject(CUT_SCENE_TEST_DESIGN, CUT_SCENE_TEST_GROUND).Get());
    CTestLog log;
    cutScene->SetSceneViewWindow(window.get());
    EXPECT_EQ(log.Count("WARNING: CreateSceneNodeForCutSceneObject failed to initialize scene node for object"), 1u);
    EXPECT_EQ(window->GetScene()->GetRoot()->GetChildCount(), 1);
}
