#include "game/SceneNodes/TileDesignGraphic.h"

#include "engine/IBSplineMotionPath.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/Scene.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The render-state manager's stack and state steps, in order, as text:
// what a marker does to the states around its draw.
class CRecordingRenderStates : public CRenderStateManager
{
public:
    explicit CRecordingRenderStates(IRenderer* renderer) : CRenderStateManager(renderer) {}

    HRESULT PushWorldMatrix(const GFXMatrix* matrix, bool apply) override
    {
        if (matrix != nullptr) {
            char text[96];
            std::snprintf(text, sizeof(text), "push world %.2f %.2f %.2f", matrix->m[12], matrix->m[13],
                          matrix->m[14]);
            steps.emplace_back(text);
        }
        return CRenderStateManager::PushWorldMatrix(matrix, apply);
    }
    HRESULT PopWorldMatrix(bool apply) override
    {
        steps.emplace_back("pop world");
        return CRenderStateManager::PopWorldMatrix(apply);
    }
    HRESULT PushRenderState(uint32_t state, uint32_t value) override
    {
        steps.push_back("push " + std::to_string(state) + "=" + std::to_string(value));
        return CRenderStateManager::PushRenderState(state, value);
    }
    HRESULT PopRenderState(uint32_t state) override
    {
        steps.push_back("pop " + std::to_string(state));
        return CRenderStateManager::PopRenderState(state);
    }

    std::vector<std::string> steps;
};
} // namespace

// A path graphic over the null device with a recording render-state
// manager in place of the draw manager's.
class TileDesignPathGraphicTest : public SceneNodeGraphicsTest
{
protected:
    TileDesignPathGraphicTest() : scene(CreateScene())
    {
        renderer = GetRenderStateManager()->GetRenderer();
        states = new CRecordingRenderStates(renderer);
        SetRenderStateManager(states);
    }
    ~TileDesignPathGraphicTest() override
    {
        SetRenderStateManager(new CRenderStateManager(renderer));
    }

    SmartPtr<CTileDesignPathGraphic> Make()
    {
        SmartPtr<CTileDesignPathGraphic> path;
        path.Attach(CreateTileDesignPathGraphic(scene.get(), reinterpret_cast<CTileDesignPath*>(this)));
        return path;
    }

    platform::CNullGfxDevice* Device() { return drawManager.m_Made->NullDevice(); }

    std::unique_ptr<CScene> scene;
    IRenderer* renderer = nullptr;           // borrowed from the draw manager
    CRecordingRenderStates* states = nullptr;   // owned by the global
};

TEST_F(TileDesignPathGraphicTest, KeysBeforeInitializeAreIgnored)
{
    SmartPtr<CTileDesignPathGraphic> path(new CTileDesignPathGraphic());
    const float at[3] = {1.0f, 2.0f, 3.0f};
    path->AddPathWaypoint(at, 1.0f);
    EXPECT_EQ(path->GetMotionPath(), nullptr);
    EXPECT_EQ(path->GetMarkerCount(), 0u);

    path->Initialize(scene.get());
    path->AddPathWaypoint(at, 1.0f);
    ASSERT_NE(path->GetMotionPath(), nullptr);
    EXPECT_EQ(path->GetMotionPath()->GetPointCount(), 1u);
    EXPECT_FLOAT_EQ(path->GetMotionPath()->GetDuration(), 1.0f);
    EXPECT_EQ(path->GetMarkerCount(), 1u);
}

TEST_F(TileDesignPathGraphicTest, FactoryRefusesMissingArgumentsAndRegistersNothing)
{
    EXPECT_EQ(CreateTileDesignPathGraphic(nullptr, reinterpret_cast<CTileDesignPath*>(this)), nullptr);
    EXPECT_EQ(CreateTileDesignPathGraphic(scene.get(), nullptr), nullptr);
    SmartPtr<CTileDesignPathGraphic> path = Make();
    ASSERT_TRUE(path);
    // Only the caller holds it: the registry took no reference.
    EXPECT_EQ(path->GetRefCount(), 1);
    EXPECT_TRUE(path->IsInitialized());
}

TEST_F(TileDesignPathGraphicTest, MarkerIsAnUnlitOpaqueBallOverTheKeyWithStatesRestoredAfterEach)
{
    SmartPtr<CTileDesignPathGraphic> path = Make();
    const float first[3] = {1.0f, 2.0f, 3.0f};
    const float second[3] = {-4.0f, 0.0f, 6.0f};
    path->AddPathWaypoint(first, 0.0f);
    path->AddPathWaypoint(second, 2.0f);
    // The game thread's key makes no mesh: the first draw does.
    EXPECT_TRUE(path->GetMarkerMesh().empty());

    // Lit and blended before: the marker must not depend on it, nor leave
    // its own states behind.
    renderer->SetRenderState(GFXRS_LIGHTING, 1);
    renderer->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    const size_t depth = states->GetWorldStackDepth();
    const uint32_t drawsBefore = Device()->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE_UP).count;
    states->steps.clear();

    EXPECT_EQ(path->Render(scene.get()), S_OK);

    const std::vector<std::string> expected = {
        // The line, lifted as the markers are, unlit.
        "push world 0.00 0.50 0.00", "push 40=0", "pop 40", "pop world",
        "push world 1.00 2.50 3.00", "push 40=0", "push 13=0", "pop 13", "pop 40", "pop world",
        "push world -4.00 0.50 6.00", "push 40=0", "push 13=0", "pop 13", "pop 40", "pop world",
    };
    EXPECT_EQ(states->steps, expected);
    EXPECT_EQ(states->GetWorldStackDepth(), depth);
    uint32_t lighting = 0;
    uint32_t blending = 0;
    renderer->GetRenderState(GFXRS_LIGHTING, &lighting);
    renderer->GetRenderState(GFXRS_ALPHABLENDENABLE, &blending);
    EXPECT_EQ(lighting, 1u);
    EXPECT_EQ(blending, 1u);
    // Two keys are too few for the curve: a straight line through them,
    // then one triangle list a marker.
    const platform::SNullGfxCallRecord& draws = Device()->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE_UP);
    EXPECT_EQ(draws.count - drawsBefore, 3u);
    EXPECT_EQ(draws.args[0], uint32_t(platform::D3DPT_TRIANGLELIST));

    // A white ball of radius 0.8 about the origin.
    const std::vector<CTileDesignPathGraphic::SMarkerVertex>& mesh = path->GetMarkerMesh();
    ASSERT_FALSE(mesh.empty());
    EXPECT_EQ(mesh.size() % 3, 0u);
    EXPECT_EQ(draws.args[1], uint32_t(mesh.size() / 3));
    for (const CTileDesignPathGraphic::SMarkerVertex& v : mesh) {
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 0.8f, 1e-5f);
        EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    }
}

TEST_F(TileDesignPathGraphicTest, UndoneKeysLeaveCurveAndMarkers)
{
    SmartPtr<CTileDesignPathGraphic> path = Make();
    for (int i = 0; i < 3; ++i) {
        const float at[3] = {float(i), 0.0f, 0.0f};
        path->AddPathWaypoint(at, 1.0f);
    }
    path->ForwardToMotionPath(2);
    EXPECT_EQ(path->GetMotionPath()->GetPointCount(), 1u);
    ASSERT_EQ(path->GetMarkerCount(), 1u);
    EXPECT_FLOAT_EQ(path->GetMarkerPosition(0).x, 0.0f);
    path->ForwardToMotionPath(5);
    EXPECT_EQ(path->GetMarkerCount(), 0u);
}
