#include "tools/animcheck/AnimCheckTrees.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/CutScene.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/OrvaneModelBatch.h"
#include "platform/os/CrtRandom.h"
#include "tools/animcheck/AnimCheckModelBatch.h"

#include <cmath>

namespace
{
const char* const TREE_FILE = "Gfx/Models/Tree.hkb";
const char* const BATCH_EFFECT = "Gfx/fx/fxo/ModelBatch.fxo";
const char* const GAME_BATCH_EFFECT = "gfx/fx/fxo/OrvaneBatchLighting.fxo";
// The rows: the first this far behind the walker (along +x, away from the
// side camera), each row and each tree in it this far from the next, in
// world units.
constexpr uint32_t TREES_PER_ROW = 10;
constexpr float TREE_FIRST_ROW_X = 4.0f;
constexpr float TREE_ROW_SPACING = 2.0f;
constexpr float TREE_COLUMN_SPACING = 1.8f;
constexpr float FIRST_TREE_Z = -8.0f;
// How far a tree strays from its place in the rows, in world units.
constexpr float TREE_JITTER = 0.5f;
// The tree model's extent: a crown of about a metre round, 2.9 m high.
constexpr float TREE_RADIUS = 1.0f;
constexpr float TREE_HEIGHT = 2.9f;

float TreeUnit(platform::CCrtRandomStream& random)
{
    return float(random.Next()) / float(platform::CRT_RAND_MAX);
}

// One tree: drawing it adds the world matrix its pre-render put on the
// render-state stack to the batch (one reference, which keeps the batch).
// The game's batch takes it opaque, clear of fog, at its own place.
class CAnimCheckTree : public CSceneNode
{
public:
    CAnimCheckTree(CModelBatch* batch, bool gameBatch) : m_Batch(batch), m_GameBatch(gameBatch)
    {
        CBoundingBox box;
        box.InitFromMinMax({-TREE_RADIUS, 0.0f, -TREE_RADIUS}, {TREE_RADIUS, TREE_HEIGHT, TREE_RADIUS});
        SetLocalBoundingBox(&box);
    }

    HRESULT Render(IRenderContext* context) override
    {
        CSceneNode::Render(context);
        CRenderStateManager* states = GetRenderStateManager();
        if (states == nullptr || states->GetWorld() == nullptr) {
            return S_OK;
        }
        const GFXMatrix& world = *states->GetWorld();
        if (m_GameBatch) {
            const float at[3] = {world.m[12], world.m[13], world.m[14]};
            static_cast<COrvaneModelBatch*>(m_Batch.Get())->AddInstance(world, 1.0f, 0.0f, at, 0);
        } else {
            static_cast<CAnimCheckModelBatch*>(m_Batch.Get())->AddInstance(world);
        }
        return S_OK;
    }

private:
    SmartPtr<CModelBatch> m_Batch;
    bool m_GameBatch;
};

GFXMatrix PlaceTree(uint32_t index, platform::CCrtRandomStream& random)
{
    const float yaw = 6.2831853f * TreeUnit(random);
    const float size = 0.8f + 0.4f * TreeUnit(random);
    const float strayX = TREE_JITTER * (2.0f * TreeUnit(random) - 1.0f);
    const float strayZ = TREE_JITTER * (2.0f * TreeUnit(random) - 1.0f);
    const float x = TREE_FIRST_ROW_X + TREE_ROW_SPACING * float(index / TREES_PER_ROW) + strayX;
    const float z = FIRST_TREE_Z + TREE_COLUMN_SPACING * float(index % TREES_PER_ROW) + strayZ;
    // Turned about y, scaled, standing at (x, 0, z): row vectors.
    GFXMatrix matrix;
    matrix.m[0] = size * std::cos(yaw);
    matrix.m[2] = -size * std::sin(yaw);
    matrix.m[5] = size;
    matrix.m[8] = size * std::sin(yaw);
    matrix.m[10] = size * std::cos(yaw);
    matrix.m[12] = x;
    matrix.m[14] = z;
    return matrix;
}
} // namespace

bool PlantAnimCheckTrees(uint32_t count, bool gameBatch, CSceneViewWindow& window, const CCutScene& cutScene,
                         SAnimCheckTrees& trees)
{
    CScene* scene = window.GetScene();
    if (gameBatch) {
        trees.batch.Attach(CreateOrvaneModelBatch(GAME_BATCH_EFFECT, nullptr, nullptr, 0,
                                                  GFXColorValue{0.0f, 0.0f, 0.0f, 1.0f}));
        // The cut scene draws its batches once, in layer 0: the tree's
        // sections of the other layers must draw there too.
        SetModelBatchIgnoreRenderLayer(1);
    } else {
        trees.batch.Attach(CAnimCheckModelBatch::Create(BATCH_EFFECT));
    }
    if (!trees.batch || scene == nullptr) {
        EchoDebugMessage("ERROR: animcheck: the model batch of %s could not be made", TREE_FILE);
        return false;
    }
    trees.batch->SetHKBFileName(TREE_FILE);
    trees.batch->Initialize(scene);
    const SCutSceneColor& ambient = cutScene.GetAmbientLight();
    const SCutSceneColor& diffuse = cutScene.GetDiffuseLight();
    const SCutSceneColor& rim0 = cutScene.GetRimLightColor0();
    const SCutSceneColor& rim1 = cutScene.GetRimLightColor1();
    trees.batch->SetLightAmbient(ambient.r, ambient.g, ambient.b, ambient.a);
    trees.batch->SetLightDiffuse(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
    trees.batch->SetRimLightDiffuse0(rim0.r, rim0.g, rim0.b, rim0.a);
    trees.batch->SetRimLightDiffuse1(rim1.r, rim1.g, rim1.b, rim1.a);
    const SVector3& direction = cutScene.GetLightDirection();
    trees.batch->SetLightDir(direction.x, direction.y, direction.z);
    platform::CCrtRandomStream random(7);
    for (uint32_t index = 0; index < count; ++index) {
        SmartPtr<CAnimCheckTree> tree(new CAnimCheckTree(trees.batch.Get(), gameBatch));
        tree->SetName(("Tree" + std::to_string(index)).c_str());
        const GFXMatrix placed = PlaceTree(index, random);
        tree->SetLocalMatrix(&placed);
        if (FAILED(window.AddSceneNode(tree.Get()))) {
            return false;
        }
        ++trees.count;
    }
    return true;
}
