/*
 * Draws and picks the objects of a tile design for the instance whose heights and spins are
 * currently bound. Render lifts an object through the world matrix stack and turns it by replacing
 * the node's matrix for the duration of the draw, then undoes both, because several instances draw
 * the same nodes. RenderObjectGraphic hands the fog values to a node and walks down its children.
 * IntersectRay uses the same lift and spin, so picking follows what is drawn.
 */
#include "game/SceneNodes/TileDesignGraphic.h"

#include "engine/IScene.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/LODContainer.h"
#include "game/TileDesigns/TileDesignObject.h"

#include <algorithm>

namespace
{
// Asks only whether the interface is there, so the reference gained by a successful query is
// released at once. A nonzero result counts as success here, the reverse of COM's S_OK.
bool Answers(CSceneNode* node, uint32_t id)
{
    void* out = nullptr;
    if (node == nullptr || !node->QueryInterface(id, &out) || out == nullptr) {
        return false;
    }
    static_cast<ICoreUnknown*>(out)->Release();
    return true;
}

// A character's (or any figure's) transparency and mask position.
void FadeNode(CSceneNode* node, float transparency, const GFXVector3& referencePoint)
{
    void* out = nullptr;
    // Nodes without this interface, and empty slots, are left as they are.
    if (node == nullptr || !node->QueryInterface(IID_FOW_TRANSPARENCY_FADE_NODE, &out) || out == nullptr) {
        return;
    }
    auto* fade = static_cast<IFOWTransparencyFadeNode*>(out);
    fade->SetFOWTransparency(transparency);
    fade->SetFOWMaskPosition(referencePoint);
    fade->Release();
}

// The offset goes into entries 12 to 14, the same ones Render reads a world position from.
GFXMatrix Translation(float x, float y, float z)
{
    GFXMatrix m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// The direction d M without the translation (no normalisation).
GFXVector3 TransformDirection(const GFXVector3& d, const GFXMatrix& m)
{
    // Since the length is kept, a point origin + t * direction has the same t before and after the
    // change of space. A matrix that scales by 0.5 turns (0, 0, 1) into (0, 0, 0.5).
    return GFXVector3{d.x * m.m[0] + d.y * m.m[4] + d.z * m.m[8], d.x * m.m[1] + d.y * m.m[5] + d.z * m.m[9],
                      d.x * m.m[2] + d.y * m.m[6] + d.z * m.m[10]};
}
} // namespace

// Returns false, with height untouched, when the object has no bound height or ignores the
// terrain. With three heights bound, index 2 is used and index 3 gets no lift. The negative test
// has to come before the cast, which would turn -1 into a huge unsigned number.
bool CTileDesignGraphic::GetObjectLift(const SObjectGraphic& entry, float& height) const
{
    if (m_BoundHeights == nullptr || entry.designIndex < 0 || uint32_t(entry.designIndex) >= m_BoundHeightCount ||
        !entry.object || entry.object->GetIgnoreTerrain() != 0) {
        return false;
    }
    height = m_BoundHeights[entry.designIndex];
    return true;
}

// Writes turned only when it returns true. Angles are added per axis, so an own y of 1.0 with an
// offset of 0.5 gives 1.5.
bool CTileDesignGraphic::GetTurnedTransform(const SObjectGraphic& entry, GFXMatrix& turned) const
{
    if (m_BoundRotations == nullptr || entry.designIndex < 0 || uint32_t(entry.designIndex) >= m_BoundRotationCount ||
        !entry.object) {
        return false;
    }
    const SVector3& offset = m_BoundRotations[entry.designIndex];
    // With no spin the node's own matrix is already right, and Render is spared saving and
    // restoring it.
    if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f) {
        return false;
    }
    const SVector3& own = entry.object->GetRotation();
    // Computed here: the design object's own "Rotation" is never written,
    // so two instances spinning it at once cannot see each other's angle.
    entry.object->GetWorldMatrixWithRotation(SVector3{own.x + offset.x, own.y + offset.y, own.z + offset.z},
                                             turned.m);
    return true;
}

// Draws a node and everything below it, giving each level the same fog values and reference point.
// A null child counts as success, so empty slots need no check by the caller.
HRESULT CTileDesignGraphic::RenderObjectGraphic(CSceneNode* child, IRenderContext* context,
                                                const GFXVector3& referencePoint)
{
    if (child == nullptr) {
        return S_OK;
    }
    if (context == nullptr) {
        return E_INVALIDARG;
    }
    const float colourFade = GetFOWColorFadeValue();
    const float transparency = GetFOWTransparency();
    // With a colour fade of 0.7 and a transparency of 0.2, figures get 0.7 and other nodes 0.2.
    const float figureTransparency = std::max(colourFade, transparency);
    void* out = nullptr;
    if (child->QueryInterface(IID_FOW_COLOR_FADE_NODE, &out) && out != nullptr) {
        auto* fade = static_cast<IFOWColorFadeNode*>(out);
        fade->SetFOWColor(GetFOWColor());
        fade->SetFOWColorFadeValue(colourFade);
        fade->Release();
    }
    if (Answers(child, IID_CHARACTER_GRAPHIC)) {
        // Figures fade out into the fog rather than darken in it.
        FadeNode(child, figureTransparency, referencePoint);
    } else if (Answers(child, IID_LOD_CONTAINER)) {
        // Only the first child is looked at. If it is a group, each member is faded separately
        // instead of the group node.
        CSceneNode* first = child->GetChild(0);
        out = nullptr;
        if (first != nullptr && first->QueryInterface(IID_MULTI_CHARACTER_GRAPHIC, &out) && out != nullptr) {
            auto* group = static_cast<IMultiCharacterGraphic*>(out);
            for (uint32_t i = 0; i < group->GetMemberCount(); ++i) {
                SmartPtr<CSceneNode> member;
                member.Attach(group->GetMember(i));
                FadeNode(member.Get(), figureTransparency, referencePoint);
            }
            group->Release();
        } else {
            FadeNode(first, figureTransparency, referencePoint);
        }
    } else {
        FadeNode(child, transparency, referencePoint);
    }
    const auto* scene = dynamic_cast<const IScene*>(context);
    // The pass comes from the scene being drawn; this node's own pass serves only when the context
    // is not a scene.
    child->SetRenderPass(scene != nullptr ? scene->GetRenderPass() : GetRenderPass());
    child->PreRender(context);
    child->Render(context);
    // Children are drawn before the parent's PostRender, so they fall within whatever the parent
    // set up for its own drawing.
    for (int32_t i = 0; i < child->GetChildCount(); ++i) {
        RenderObjectGraphic(child->GetChild(i), context, referencePoint);
    }
    child->PostRender(context);
    return S_OK;
}

// Expects the instance's world matrix to be current, since the fog reference point is read from it
// and the lifts are pushed on top of it.
HRESULT CTileDesignGraphic::Render(IRenderContext* context)
{
    if (!m_Design) {
        return E_FAIL;
    }
    CRenderStateManager* states = GetRenderStateManager();
    GFXVector3 referencePoint;
    if (states != nullptr) {
        if (const GFXMatrix* world = states->GetWorld()) {
            referencePoint = GFXVector3{world->m[12], world->m[13], world->m[14]};
        }
    }
    if (const CSectorMapper* tiles = GetWorldSectorMapper()) {
        // Going to a tile index and back gives every position within one tile the same x and z, so
        // the whole instance uses one mask position. The height is not changed.
        referencePoint.x = float(tiles->TileXToWorld(tiles->PositionToTileX(referencePoint.x), true));
        referencePoint.z = float(tiles->TileYToWorld(tiles->PositionToTileY(referencePoint.z), true));
    }
    const size_t count = m_ObjectGraphics.size();
    // The count is taken once, so graphics added while drawing wait for the next frame; the second
    // test covers a list that has become shorter.
    for (size_t i = 0; i < count && i < m_ObjectGraphics.size(); ++i) {
        // This is a copy on purpose: its references keep the node and the object alive even if the
        // list changes during the draw.
        const SObjectGraphic entry = m_ObjectGraphics[i];
        CSceneNode* graphic = entry.graphic.Get();
        if (graphic == nullptr || graphic->IsHidden() || !entry.object) {
            continue;
        }
        float height = 0.0f;
        // The lift needs the world matrix stack, so without a state manager the object is drawn
        // unlifted.
        const bool lifted = states != nullptr && GetObjectLift(entry, height);
        GFXMatrix turned;
        const bool turns = GetTurnedTransform(entry, turned);
        if (lifted) {
            const GFXMatrix up = Translation(0.0f, height, 0.0f);
            states->PushWorldMatrix(&up, true);
        }
        GFXMatrix saved;
        if (turns) {
            // The node is shared between instances, so its matrix is saved here and put back after
            // the draw. Otherwise an instance without a spin would show the angle of the one drawn
            // before it.
            graphic->GetLocalMatrix(&saved);
            graphic->SetWorldMatrix(turned.m);
        }
        RenderObjectGraphic(graphic, context, referencePoint);
        if (turns) {
            graphic->SetLocalMatrix(&saved);
        }
        // Each push needs its pop before the next object, or lifts would add up: heights of 2 and
        // 3 would place the second object at 5.
        if (lifted) {
            states->PopWorldMatrix(true);
        }
    }
    for (size_t p = 0; p < m_PathGraphics.size() && p < m_PathShown.size(); ++p) {
        CSceneNode* path = m_PathGraphics[p].Get();
        // Only this flag is tested, not the node's hidden state, because BuildPathGraphics hides
        // every path graphic.
        if (path == nullptr || !m_PathShown[p]) {
            continue;
        }
        path->PreRender(context);
        path->Render(context);
        path->PostRender(context);
    }
    // Update builds queued objects in this scene, so the latest one drawn in is remembered.
    if (auto* scene = dynamic_cast<IScene*>(context)) {
        m_Scene = scene;
    }
    return CSceneNode::Render(context);
}

// The ray has to be given in the space of the instance, since only lift and spin are undone here.
// Earlier contents of hits are dropped, and new ones follow the order of the objects, not their
// distance.
bool CTileDesignGraphic::IntersectRay(const GFXVector3& origin, const GFXVector3& direction,
                                      std::vector<SRayHit>& hits)
{
    hits.clear();
    if (!m_Design) {
        return false;
    }
    for (const SObjectGraphic& entry : m_ObjectGraphics) {
        CSceneNode* graphic = entry.graphic.Get();
        if (graphic == nullptr || graphic->IsHidden() || !entry.object) {
            continue;
        }
        void* out = nullptr;
        if (!graphic->QueryInterface(IID_SELECTABLE_OBJECT_NODE, &out) || out == nullptr) {
            continue;
        }
        auto* pickable = static_cast<CSelectableObjectNode*>(out);
        // The reference taken is the graphic's own.
        graphic->Release();
        GFXMatrix placement;
        float height = 0.0f;
        if (GetObjectLift(entry, height)) {
            placement = Translation(0.0f, height, 0.0f);
        }
        GFXMatrix turned;
        if (GetTurnedTransform(entry, turned)) {
            // The spin is applied first and the lift after it, as in Render, so the object turns
            // in place and is then raised.
            placement = GFXMatrixMultiply(turned, placement);
        }
        GFXMatrix inverse;
        // A placement without an inverse, such as one scaled to zero along an axis, cannot be
        // picked and is passed over.
        if (!GFXMatrixInverse(&inverse, placement)) {
            continue;
        }
        std::vector<SRayHit> local;
        // The ray is moved into the object's space rather than the object into the ray's: with a
        // lift of 2, an origin at height 5 is tested at height 3.
        if (pickable->IntersectRay(TransformCoord(origin, inverse), TransformDirection(direction, inverse), local)) {
            hits.insert(hits.end(), local.begin(), local.end());
        }
    }
    return !hits.empty();
}
