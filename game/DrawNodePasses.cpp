/*
 * Supplies the steps from which the draw-manager nodes build a frame. WalkScene first sorts the
 * scene tree into a node's lists through the caller's classifier. RenderNode later sets the mode
 * and runs the node's passes, directly or through its effect engine. Those passes are bracketed by
 * BeginPasses and EndPasses, with the list, layer and effect draws in between. The steps share the
 * scene's render pass, the render state manager's stacks and the terrain's selected passes, so
 * what one step leaves set is seen by the next.
 */
#include "game/DrawNodePasses.h"

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/IEffectRenderer.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SceneNode.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/IGroundCoverGraphic.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/UnitMarkerGraphic.h"

namespace
{
// A fade at or below this is taken as gone.
constexpr float GROUND_COVER_LOD_CUT = 0.0001f;

// A successful query adds a reference, which is released at once because the answer alone matters;
// the caller's own hold keeps the batch alive.
bool BatchAnswers(ISceneNodeBatch* batch, uint32_t interfaceId)
{
    void* out = nullptr;
    if (!batch->QueryInterface(interfaceId, &out) || out == nullptr) {
        return false;
    }
    static_cast<ICoreUnknown*>(out)->Release();
    return true;
}

bool IsOneOf(int32_t mode, int32_t a, int32_t b)
{
    return mode == a || mode == b;
}

// Whether a batch draws in this pass, by the first interface it answers
// (leaf and forest-icon batches are billboard batches too, and answer
// their own ids first).
bool IsBatchShown(ISceneNodeBatch* batch, EDrawNodeKind kind, int32_t mode)
{
    const bool mainOrEditor = kind == EDrawNodeKind::MAIN_MAP || kind == EDrawNodeKind::MAP_EDITOR;
    if (BatchAnswers(batch, IID_ANIMATED_LEAF_BATCH)) {
        // Leaf batches draw in mode 0 alone for the main map and map editor, but in modes 0 and 1
        // for the other kinds.
        return mainOrEditor ? mode == 0 : IsOneOf(mode, 0, 1);
    }
    // For the tile editor and the cut scene the forest question is left out, and the billboard
    // test below is closed to them too, so being a forest icon or billboard batch never gets a
    // batch shown there.
    const bool asksForest = kind != EDrawNodeKind::TILE_EDITOR && kind != EDrawNodeKind::CUT_SCENE;
    if (asksForest && BatchAnswers(batch, IID_FOREST_ICON_BATCH)) {
        return mode == 1;
    }
    if (BatchAnswers(batch, IID_QUAD_BATCH)) {
        return batch->GetID() == 0 && mode == 1;
    }
    if (mainOrEditor && BatchAnswers(batch, IID_BILLBOARD_BATCH)) {
        const int32_t batchKind = batch->GetID();
        // For example, a batch with id 20 is shown on the main map in mode 0 or 1 but hidden in
        // the map editor, which draws id 19 alone.
        const bool kindDrawn =
            kind == EDrawNodeKind::MAIN_MAP ? IsOneOf(batchKind, 19, 20) : batchKind == 19;
        return kindDrawn && IsOneOf(mode, 0, 1);
    }
    if (BatchAnswers(batch, IID_ORVANE_MODEL_BATCH)) {
        // The units' game pieces (batch 1) stand on the cloth map, whose
        // sheet and pieces the map's own pass draws; the units on them
        // follow in the units' pass.
        return mode == 0 || mode == 3 || mode == 4 || (mode == 1 && batch->GetID() == UNIT_MARKER_BATCH_ID);
    }
    // A batch that answers none of the ids asked for its node kind stays hidden.
    return false;
}

void WalkNode(CSceneNode* node, IScene* scene, const CFrustum* frustum, IDrawNodeClassifier& classifier,
              uint32_t& classified)
{
    if (node == nullptr || node->IsHidden()) {
        return;
    }
    node->SetDirty(false);
    // The engine's nodes carry no scene of their own: the one they are
    // drawn in is the one they are initialised with.
    if (!node->IsInitialized()) {
        // This comes before the bounds are asked for and before the children are counted, since
        // initialising may add children.
        node->Initialize(scene);
    }
    if (frustum != nullptr) {
        const CBoundingBox* bounds = node->GetBoundingBox(nullptr);
        // A node with null or empty bounds can't be tested against the frustum, so it is kept and
        // its children are still walked.
        if (bounds != nullptr && !bounds->IsEmpty()) {
            // The bounds are copied because Transform changes the box in place; transforming the
            // node's own box would move it again on every walk.
            CBoundingBox box;
            box.InitFromMinMax(bounds->GetMin(), bounds->GetMax());
            GFXMatrix world;
            node->GetWorldMatrix(&world);
            box.Transform(&world);
            if (frustum->IsBoundingBoxOutsideFrustum(box)) {
                return;
            }
        }
    }
    // Counted before the classifier decides, so a node whose subtree is skipped still counts,
    // while hidden and culled nodes do not.
    ++classified;
    if (classifier.Classify(node) == EDrawNodeWalkStep::SKIP_SUBTREE) {
        return;
    }
    // The count is read again after each child: a classification may
    // change nothing here, but an initialisation may add children.
    for (int32_t index = 0; index < node->GetChildCount(); ++index) {
        WalkNode(node->GetChild(index), scene, frustum, classifier, classified);
    }
}

// Tells whether there is a renderer behind the state manager. The result goes with the matrix
// pushes and pops, and decides whether DrawBaseList touches the blend state at all.
bool AppliesToDevice(const CRenderStateManager* states)
{
    return states != nullptr && states->GetRenderer() != nullptr;
}
} // namespace

namespace DrawNodePasses
{
bool IsModeIn(int32_t mode, std::initializer_list<int32_t> modes)
{
    for (int32_t listed : modes) {
        if (mode == listed) {
            return true;
        }
    }
    return false;
}

bool Answers(CSceneNode* item, uint32_t interfaceId)
{
    void* out = nullptr;
    if (item == nullptr || !item->QueryInterface(interfaceId, &out) || out == nullptr) {
        return false;
    }
    static_cast<ICoreUnknown*>(out)->Release();
    return true;
}

uint32_t WalkScene(IScene* scene, const CFrustum* frustum, IDrawNodeClassifier& classifier)
{
    uint32_t classified = 0;
    if (scene != nullptr) {
        // A scene without a root needs no test here, since WalkNode returns at once on null and
        // the count stays 0.
        WalkNode(scene->GetRoot(), scene, frustum, classifier, classified);
    }
    return classified;
}

EDrawNodeWalkStep ClassifyGroundCover(IScene* scene, CSceneNode* item)
{
    void* out = nullptr;
    if (!item->QueryInterface(IID_GROUND_COVER_GRAPHIC, &out) || out == nullptr) {
        return EDrawNodeWalkStep::NEXT;
    }
    auto* cover = static_cast<IGroundCoverGraphic*>(out);
    const int32_t lodIndex = cover->GetLODIndex();
    // The index is all that is needed from the interface, so the reference from the query is
    // released before either return below.
    cover->Release();
    // The comparison is strict: a fade of 0.00005 skips the subtree, while one equal to the cut
    // goes on into the children. Without a scene there is no fade to read and nothing is skipped.
    if (scene != nullptr && scene->GetLODValue(lodIndex) < GROUND_COVER_LOD_CUT) {
        return EDrawNodeWalkStep::SKIP_SUBTREE;
    }
    return EDrawNodeWalkStep::NEXT;
}

void AddToBaseOrOtherList(CDrawManagerNode* node, DrawNodeItemList& other, CSceneNode* item)
{
    // The item is used without a null test, so the caller must pass a real one.
    if (item->IsDeferredRender()) {
        node->AddExtraNode(item);
    } else {
        other.push_back(item);
    }
}

IScene* ChooseScene(IScene* ownScene, IRenderContext* context)
{
    if (ownScene != nullptr) {
        return ownScene;
    }
    // The cast gives null both for a null context and for a context that is not a scene, and
    // RenderNode turns that into E_FAIL.
    return dynamic_cast<IScene*>(context);
}

void ApplyModeToScene(IScene* scene, int32_t mode)
{
    if (scene == nullptr) {
        return;
    }
    scene->SetBatchesEnabled(mode != RENDER_MODE_TERRAIN_EDGEDETECT ? 1 : 0);
    scene->SetRenderPass(mode);
}

HRESULT RenderNode(CDXSASDrawManagerNode* node, IScene* ownScene, IRenderContext* context, int32_t mode)
{
    IScene* scene = ChooseScene(ownScene, context);
    if (node == nullptr || scene == nullptr) {
        return E_FAIL;
    }
    // The pass is set before the attached object's PreRender, so that call already finds the new
    // mode on the scene.
    scene->SetRenderPass(mode);
    CSceneNode* attached = node->GetAttachedObject();
    if (attached != nullptr) {
        attached->SetRenderPass(mode);
        attached->PreRender(scene);
    }
    CDXSASEngine* engine = node->GetDXSASEngine();
    // Exactly one branch runs. The scripts call RenderContents themselves, so calling it here as
    // well would draw the passes twice.
    if (engine != nullptr && engine->GetEnabledEffectCount() != 0) {
        // The engine's scripts reach the passes through RenderContents; a
        // failed run is the engine's to log, and the frame goes on.
        engine->Execute(node, scene);
    } else {
        node->RenderContents(scene);
    }
    if (attached != nullptr) {
        // Reached after a failed script run too, so every PreRender is matched by a PostRender.
        attached->PostRender(scene);
    }
    return S_OK;
}

void BeginPasses(IScene* scene, CDrawManagerNode* node, EDrawNodeKind kind, int32_t mode)
{
    const int32_t batchCount = scene->GetModelBatchCount();
    for (int32_t index = 0; index < batchCount; ++index) {
        SmartPtr<ISceneNodeBatch> batch;
        // Attach takes over the reference from GetModelBatch, which is dropped at the end of each
        // turn of the loop.
        batch.Attach(scene->GetModelBatch(index));
        if (batch) {
            batch->SetEnabled(IsBatchShown(batch.Get(), kind, mode) ? 1 : 0);
        }
    }
    const int32_t flags = scene->GetFlags();
    // The last pass draws over the others' picture: it must not clear it.
    if (mode == RENDER_MODE_RENDER_TEXT_AND_UNITS) {
        // The flag is off just for BeginRender and the saved flags are put back right after it, so
        // later passes on this scene clear as before.
        scene->SetFlags(flags & ~IScene::FLAG_CLEAR);
    }
    scene->BeginRender();
    if (mode == RENDER_MODE_RENDER_TEXT_AND_UNITS) {
        scene->SetFlags(flags);
    }
    if (node != nullptr) {
        for (uint32_t index = 0; index < node->GetChildCount(); ++index) {
            // The children are drawn after the frame has begun but before the identity matrix is
            // pushed, so they do not draw under it.
            node->GetChild(index)->Render(scene);
        }
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (states != nullptr) {
        // This push stays open when the function returns; EndPasses must follow on the same thread
        // of control to take it off.
        states->PushWorldMatrix(nullptr, AppliesToDevice(states));
    }
}

void EndPasses(IScene* scene)
{
    CRenderStateManager* states = GetRenderStateManager();
    if (states != nullptr) {
        states->PopWorldMatrix(AppliesToDevice(states));
    }
    scene->EndRender();
}

void DrawItem(IScene* scene, CSceneNode* item, int32_t mode)
{
    if (item == nullptr) {
        return;
    }
    CRenderStateManager* states = GetRenderStateManager();
    // Worked out once, so that the push and the pop around the draw get the same flag.
    const bool apply = AppliesToDevice(states);
    GFXMatrix world;
    item->GetWorldMatrix(&world);
    if (states != nullptr) {
        states->PushWorldMatrix(&world, apply);
    }
    if (mode != RENDER_MODE_UNCHANGED) {
        // The item's pass is not restored after the draw; it keeps this mode until something sets
        // another.
        item->SetRenderPass(mode);
    }
    item->Render(scene);
    if (states != nullptr) {
        states->PopWorldMatrix(apply);
    }
}

void DrawList(IScene* scene, const DrawNodeItemList& items, int32_t mode)
{
    // Walks backwards: a list filled as A, B, C is drawn C, B, A, so the item added first lands on
    // top where draw order decides.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        DrawItem(scene, *it, mode);
    }
}

void DrawListWithOutlines(IScene* scene, const DrawNodeItemList& items, int32_t mode, bool outline)
{
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (*it == nullptr) {
            continue;
        }
        DrawItem(scene, *it, mode);
        if (outline) {
            // The outline follows its own item before the next one is drawn. It leaves the scene's
            // pass at RENDER_MODE_SCENE, whatever mode was passed in.
            OutlineDraw(scene, *it);
        }
    }
}

void DrawListTwice(IScene* scene, const DrawNodeItemList& items, bool twice)
{
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (*it == nullptr) {
            continue;
        }
        DrawItem(scene, *it, RENDER_MODE_UNCHANGED);
        if (twice) {
            DrawItem(scene, *it, RENDER_MODE_UNCHANGED);
        }
    }
}

void DrawTerrainList(IScene* scene, const DrawNodeItemList& items, int32_t mode, bool twice, int32_t ownLayer)
{
    // Both mode-dependent passes are cleared first, so a selection from an earlier call can't stay
    // on beside the one chosen below.
    SelectTerrainRenderPass1(0);
    SelectTerrainRenderPass2(0);
    // No mode names the normals or the depth: the node asked for one draws
    // it in place of the mode's pass, without the outline draw over it.
    if (ownLayer == TERRAIN_LAYER_NORMALS) {
        SelectTerrainRenderPass4(1);
        twice = false;
    } else if (ownLayer == TERRAIN_LAYER_DEPTH) {
        SelectTerrainRenderPass5(1);
        twice = false;
    } else if (mode == RENDER_MODE_MAP_AND_ICONS) {
        SelectTerrainRenderPass2(1);
    } else if (mode == RENDER_MODE_TERRAIN_EDGEDETECT) {
        SelectTerrainRenderPass1(1);
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (*it == nullptr) {
            continue;
        }
        // The items' own render pass is left alone, because the terrain pass selected above
        // decides what they draw.
        DrawItem(scene, *it, RENDER_MODE_UNCHANGED);
        if (twice) {
            // Pass 6 is on for the second draw alone. With twice set, a list of A, B gives B, B in
            // pass 6, A, A in pass 6.
            SelectTerrainRenderPass6(1);
            DrawItem(scene, *it, RENDER_MODE_UNCHANGED);
            SelectTerrainRenderPass6(0);
        }
    }
}

void OutlineDraw(IScene* scene, CSceneNode* item)
{
    if (item == nullptr) {
        return;
    }
    // The scene's pass and the item's are both set to the outline mode, the item's by DrawItem.
    scene->SetRenderPass(RENDER_MODE_RENDER_OUTLINE);
    DrawItem(scene, item, RENDER_MODE_RENDER_OUTLINE);
    scene->SetRenderPass(RENDER_MODE_SCENE);
}

void DrawBaseList(IScene* scene, const std::vector<CSceneNode*>& items, int32_t mode)
{
    CRenderStateManager* states = GetRenderStateManager();
    const bool apply = AppliesToDevice(states);
    // The blend state is pushed and popped under the same flag, so the stack stays balanced;
    // without a renderer the items are still drawn.
    if (apply) {
        states->PushRenderState(GFXRS_ALPHABLENDENABLE, 1);
    }
    const bool bordersDrawn = mode == RENDER_MODE_SCENE || mode == RENDER_MODE_MAP_AND_ICONS;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The interface is asked for just when borders are to be left out, which spares the query
        // in the two modes that draw them. In mode 3, for instance, a border graphic is passed
        // over and the rest are drawn.
        if (*it == nullptr || (!bordersDrawn && Answers(*it, IID_BORDER_GRAPHIC))) {
            continue;
        }
        DrawItem(scene, *it, mode);
    }
    if (apply) {
        states->PopRenderState(GFXRS_ALPHABLENDENABLE);
    }
}

void DrawLayer(IScene* scene, int32_t layer)
{
    // The batch pass stays on this layer afterwards, and DrawLayerOutlines relies on that: it
    // selects no layer itself, so it must come after the DrawLayer call it outlines.
    scene->SetBatchPass(layer);
    scene->RenderModelBatches();
}

void DrawLayerOutlines(IScene* scene, int32_t mode)
{
    scene->SetRenderPass(RENDER_MODE_RENDER_OUTLINE);
    scene->RenderModelBatches();
    scene->SetRenderPass(mode);
}

void DrawEffects(IScene* scene, int32_t flag)
{
    // Without an effect renderer the step does nothing and the frame goes on.
    if (IEffectRenderer* effects = GetEffectRenderer()) {
        effects->Render(scene, flag);
    }
}
} // namespace DrawNodePasses
