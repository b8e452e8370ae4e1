// The graphic half of CBasicGameObject: the request banks and the pass that
// carries them out once per frame on the game thread.
#include "engine/BasicGameObject.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"

#include <cmath>
#include <string>

namespace
{
// The warning names this source the way the game's logs always have.
#define BASIC_GAME_OBJECT_GAME_THREAD_ONLY() CheckGameThread("BasicGameObject", __LINE__)

using SMatrix = float[16];

void SetIdentity(SMatrix& m)
{
    // In a flat 4 by 4 array the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

// result = a * b for row vectors; result must not alias a or b.
void Multiply(SMatrix& result, const SMatrix& a, const SMatrix& b)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[row * 4 + k] * b[k * 4 + column];
            }
            // Written while later cells still read a and b, which is why the result needs its own
            // storage.
            result[row * 4 + column] = sum;
        }
    }
}

// Left-handed rotations for row vectors, as the renderer's math expects.
void RotationX(SMatrix& m, float angle)
{
    // Starting from identity leaves the translation row at zero, so the caller can fill it in
    // after multiplying. At a quarter turn c is 0 and s is 1, and the row vector (0, 1, 0) becomes
    // (0, 0, 1).
    SetIdentity(m);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void RotationY(SMatrix& m, float angle)
{
    SetIdentity(m);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m[0] = c;
    // The sine signs are mirrored compared with the X and Z rotations: a quarter turn takes (0, 0,
    // 1) to (1, 0, 0).
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void RotationZ(SMatrix& m, float angle)
{
    SetIdentity(m);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // A quarter turn takes (1, 0, 0) to (0, 1, 0).
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}
} // namespace

void CBasicGameObject::UpdateGraphicLook()
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
}

// Places the graphic and keeps it under the scene node of the object's current sector. Does
// nothing without a graphic, so it may be called for an object that has none. The passed position
// is used for the matrix, while the sector comes from m_SectorIndex, so that index has to be
// current for the graphic to land under the right node.
void CBasicGameObject::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
    if (m_Graphic == nullptr) {
        return;
    }
    float x = position.x;
    float y = position.y;
    // Unless placement is absolute, the graphic is shifted back by half a tile on both ground
    // axes: with tiles 64 wide, x = 320 gives 288. Height is not shifted.
    if (!m_AbsoluteGraphicPlacement && m_SectorMapper != nullptr) {
        x -= float(m_SectorMapper->GetTileWidth()) * 0.5f;
        y -= float(m_SectorMapper->GetTileHeight()) * 0.5f;
    }
    SMatrix rz;
    SMatrix rx;
    SMatrix ry;
    SMatrix zx;
    SMatrix world;
    RotationZ(rz, rotation.z);
    RotationX(rx, rotation.x);
    RotationY(ry, rotation.y);
    // With row vectors the leftmost matrix acts first, so the turn is about Z, then X, then Y.
    // Changing the order changes the look of any object turned about more than one axis.
    Multiply(zx, rz, rx);
    Multiply(world, zx, ry);
    // The scene's second axis is the world's height.
    world[12] = x;
    // The last row holds the translation. With absolute placement, position (10, 20, 5) is stored
    // as 10, 5, 20.
    world[13] = position.z;
    world[14] = y;
    m_Graphic->SetWorldMatrix(world);

    // Without a mapper there are no sector nodes; the matrix is set and the graphic keeps the
    // parent it has.
    if (m_SectorMapper == nullptr) {
        return;
    }
    CSceneNode* sectorNode = GetSectorNode();
    CSceneNode* parent = m_Graphic->GetParent();
    // Holds the old parent until the Release below, so that taking its child away cannot end it
    // while it is still in use.
    if (parent != nullptr) {
        parent->AddRef();
    }
    if (sectorNode != nullptr) {
        if (parent == nullptr) {
            // A graphic with no parent yet is attached directly; there is nothing to take it from.
            sectorNode->AddChild(m_Graphic);
        } else if (!parent->HasSameName(sectorNode)) {
            // Sectors are told apart by node name, so a graphic already under a node of that name
            // is left alone. The reference taken in SetGraphic keeps the graphic alive between
            // leaving one parent and joining the next.
            parent->RemoveChild(m_Graphic);
            sectorNode->AddChild(m_Graphic);
        }
    }
    if (parent != nullptr) {
        parent->Release();
    }
    if (sectorNode != nullptr) {
        // Balances the reference that came with GetSectorNode; it is due on every path that got a
        // node.
        sectorNode->Release();
    }
}

void CBasicGameObject::RebuildGraphic(CDrawContext* drawContext)
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
    // The old graphic goes first, since DropGraphic also clears the built flag and the attached
    // effects, which would otherwise wipe what the new build set up.
    RemoveGraphic();
    BuildAndHideIfNeeded(drawContext, false);
}

void CBasicGameObject::RemoveGraphic()
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
    DropGraphic();
}

void CBasicGameObject::HideGraphic()
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
    if (m_Graphic != nullptr) {
        m_Graphic->SetHidden(true);
    }
}

void CBasicGameObject::ShowGraphic()
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
    if (m_Graphic != nullptr) {
        m_Graphic->SetHidden(false);
    }
}

void CBasicGameObject::ShowSelectionLook()
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
}

void CBasicGameObject::HideSelectionLook()
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
}

void CBasicGameObject::RefreshDetailA(CDrawContext* drawContext)
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
    // The effects get the draw context before the hook runs, so the hook can rely on it.
    m_AttachedEffects.SetDrawContext(drawContext);
    OnRefreshDetailA(drawContext);
    // Checked after the hook, so a graphic the hook changed or showed still ends up hidden from a
    // local player who must not see it.
    if (IsHiddenFromLocalPlayer()) {
        HideGraphic();
    }
}

void CBasicGameObject::RefreshDetailB(CDrawContext* drawContext)
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
    m_AttachedEffects.SetDrawContext(drawContext);
    OnRefreshDetailB(drawContext);
    if (IsHiddenFromLocalPlayer()) {
        HideGraphic();
    }
}

// Like a position update, a show or a selection look, this implies the graphic is still wanted, so
// it turns a pending removal into a rebuild.
void CBasicGameObject::RequestLookUpdate(bool value)
{
    WriteRequest(REQUEST_LOOK_UPDATE, value, true, 0);
}

void CBasicGameObject::RequestPositionUpdate(bool value)
{
    WriteRequest(REQUEST_POSITION_UPDATE, value, true, 0);
}

void CBasicGameObject::RequestRebuild(bool value)
{
    WriteRequest(REQUEST_REBUILD, value, false, 0);
}

// Asking for removal drops a pending rebuild. Withdrawing the removal passes no clear bits, so a
// rebuild requested meanwhile survives.
void CBasicGameObject::RequestRemoveGraphic(bool value)
{
    WriteRequest(REQUEST_REMOVE, value, false, value ? REQUEST_REBUILD : 0);
}

// Hide and show exclude each other: the later call wins. The opposite bit is cleared for false
// too, so either call with false leaves neither pending.
void CBasicGameObject::RequestHide(bool value)
{
    WriteRequest(REQUEST_HIDE, value, false, REQUEST_SHOW);
}

void CBasicGameObject::RequestShow(bool value)
{
    WriteRequest(REQUEST_SHOW, value, true, REQUEST_HIDE);
}

void CBasicGameObject::RequestSelectionLook(bool value)
{
    WriteRequest(REQUEST_SELECTION_LOOK, value, true, REQUEST_SELECTION_LOOK_OFF);
}

void CBasicGameObject::RequestSelectionLookOff(bool value)
{
    WriteRequest(REQUEST_SELECTION_LOOK_OFF, value, false, REQUEST_SELECTION_LOOK);
}

void CBasicGameObject::RequestDetailRefreshA(bool value)
{
    WriteRequest(REQUEST_DETAIL_REFRESH_A, value, false, 0);
}

void CBasicGameObject::RequestDetailRefreshB(bool value)
{
    WriteRequest(REQUEST_DETAIL_REFRESH_B, value, false, 0);
}

bool CBasicGameObject::IsLookUpdateRequested() const
{
    return TestRequest(REQUEST_LOOK_UPDATE);
}

bool CBasicGameObject::IsPositionUpdateRequested() const
{
    return TestRequest(REQUEST_POSITION_UPDATE);
}

bool CBasicGameObject::IsRebuildRequested() const
{
    return TestRequest(REQUEST_REBUILD);
}

bool CBasicGameObject::IsRemoveRequested() const
{
    return TestRequest(REQUEST_REMOVE);
}

bool CBasicGameObject::IsHideRequested() const
{
    return TestRequest(REQUEST_HIDE);
}

bool CBasicGameObject::IsShowRequested() const
{
    return TestRequest(REQUEST_SHOW);
}

bool CBasicGameObject::IsSelectionLookRequested() const
{
    return TestRequest(REQUEST_SELECTION_LOOK);
}

bool CBasicGameObject::IsSelectionLookOffRequested() const
{
    return TestRequest(REQUEST_SELECTION_LOOK_OFF);
}

bool CBasicGameObject::IsDetailRefreshARequested() const
{
    return TestRequest(REQUEST_DETAIL_REFRESH_A);
}

bool CBasicGameObject::IsDetailRefreshBRequested() const
{
    return TestRequest(REQUEST_DETAIL_REFRESH_B);
}

// Carries out the requests gathered since the last pass. The two bank indices swap between 0 and
// 1, so they must always differ. Requests are gathered as bits, so ten position updates in one
// frame cost one placement, using the position held when the pass runs.
void CBasicGameObject::ApplyGraphicState(CDrawContext* drawContext, void*)
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
    // From here on new requests land in the other bank and wait for the
    // next pass.
    m_ReadBank = 1 - m_ReadBank;
    m_WriteBank = 1 - m_WriteBank;
    const uint32_t requests = m_RequestBanks[m_ReadBank][0];
    if (requests == 0) {
        return;
    }

    // Any other request on an object without a graphic leads to a first build. Rebuild and remove
    // take the other branch, which handles them whether or not a graphic exists.
    if (!IsGraphicBuilt() && (requests & (REQUEST_REBUILD | REQUEST_REMOVE)) == 0) {
        // A build places the graphic, so a pending position or look update
        // needs no separate step.
        if (IsRegistered()) {
            BuildAndHideIfNeeded(drawContext, (requests & REQUEST_HIDE) != 0);
        }
        // Still not built, for example because the object is not registered: the selection look is
        // handled on its own, since no build has applied it.
        if (!IsGraphicBuilt()) {
            if ((requests & REQUEST_SELECTION_LOOK) != 0) {
                ShowSelectionLook();
            } else if ((requests & REQUEST_SELECTION_LOOK_OFF) != 0) {
                HideSelectionLook();
            }
        }
    } else {
        const auto has = [requests](uint32_t bit) { return (requests & bit) != 0; };
        // The strongest request wins: remove, then hide, then rebuild, then the single updates.
        // After a removal there is nothing left to place or show, so the rest is skipped.
        if (has(REQUEST_REMOVE)) {
            RemoveGraphic();
        } else if (has(REQUEST_HIDE)) {
            if (has(REQUEST_REBUILD)) {
                RebuildGraphic(drawContext);
            }
            if (has(REQUEST_LOOK_UPDATE)) {
                UpdateGraphicLook();
            }
            if (has(REQUEST_POSITION_UPDATE)) {
                SetGraphicPosition(m_Position, m_Rotation);
            }
            if (has(REQUEST_SELECTION_LOOK_OFF)) {
                HideSelectionLook();
            }
            // Hiding comes last, because a rebuild or an update before it could leave the graphic
            // visible.
            HideGraphic();
        } else if (has(REQUEST_REBUILD)) {
            // Position and selection requests need no step here, as BuildGraphic applies both from
            // the object's current state.
            RebuildGraphic(drawContext);
        } else {
            if (has(REQUEST_SHOW)) {
                ShowGraphic();
            }
            if (has(REQUEST_LOOK_UPDATE)) {
                UpdateGraphicLook();
            }
            if (has(REQUEST_POSITION_UPDATE)) {
                SetGraphicPosition(m_Position, m_Rotation);
            }
            if (has(REQUEST_SELECTION_LOOK)) {
                ShowSelectionLook();
            } else if (has(REQUEST_SELECTION_LOOK_OFF)) {
                HideSelectionLook();
            }
        }
        if (has(REQUEST_DETAIL_REFRESH_B)) {
            RefreshDetailB(drawContext);
            RefreshDetailA(drawContext);
        }
        if (has(REQUEST_DETAIL_REFRESH_A)) {
            RefreshDetailB(drawContext);
            RefreshDetailA(drawContext);
        }
    }
    // Emptied after use, because this bank becomes the write bank at the next swap and old bits
    // would be carried out again.
    m_RequestBanks[m_ReadBank][0] = 0;
}

// Marks the object built even when m_Graphic is null; the placement then simply returns. The
// selection look and hiding are taken from the object's state, so a rebuilt graphic matches it
// without new requests.
void CBasicGameObject::BuildGraphic(CDrawContext*)
{
    m_GraphicBuilt = true;
    SetGraphicPosition(m_Position, m_Rotation);
    if (IsSelected()) {
        ShowSelectionLook();
    }
    if (IsHiddenFromLocalPlayer()) {
        HideGraphic();
    }
}

bool CBasicGameObject::IsGraphicBuilt() const
{
    return m_GraphicBuilt;
}

// The caller receives its own reference and must release it; null means there is no graphic.
CSceneNode* CBasicGameObject::GetGraphic() const
{
    if (m_Graphic != nullptr) {
        m_Graphic->AddRef();
    }
    return m_Graphic;
}

CSceneNode* CBasicGameObject::CreateGraphicFor(CBasicGameObject*)
{
    return nullptr;
}

void CBasicGameObject::OnRefreshDetailA(CDrawContext*)
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
}

void CBasicGameObject::OnRefreshDetailB(CDrawContext*)
{
    BASIC_GAME_OBJECT_GAME_THREAD_ONLY();
}

void CBasicGameObject::SetGraphic(CSceneNode* graphic)
{
    // The new reference is taken before the old one is released, so setting the same node again
    // cannot destroy it in between.
    if (graphic != nullptr) {
        graphic->AddRef();
    }
    CSceneNode* old = m_Graphic;
    m_Graphic = graphic;
    if (old != nullptr) {
        old->Release();
    }
}

// Changes one request in the bank being filled. With removal pending, RequestShow(true) leaves
// rebuild set, remove and hide cleared, and the show bit itself unset, since the rebuild covers
// it. The clear bits go last and apply whatever the value, so a caller that wants them only for
// true has to pass 0 for false.
void CBasicGameObject::WriteRequest(uint32_t bit, bool value, bool turnsRemovalIntoRebuild, uint32_t clearBits)
{
    uint32_t& word = m_RequestBanks[m_WriteBank][0];
    if (value && turnsRemovalIntoRebuild && (word & REQUEST_REMOVE) != 0) {
        // The object shows again before its graphic went: build it anew
        // rather than remove it.
        word = (word & ~REQUEST_REMOVE) | REQUEST_REBUILD;
    } else if (value) {
        word |= bit;
    } else {
        word &= ~bit;
    }
    word &= ~clearBits;
}

// Looks at the bank being filled, so a request stops counting as pending once the pass that
// carries it out has begun.
bool CBasicGameObject::TestRequest(uint32_t bit) const
{
    return (m_RequestBanks[m_WriteBank][0] & bit) != 0;
}

void CBasicGameObject::BuildAndHideIfNeeded(CDrawContext* drawContext, bool hideRequested)
{
    m_AttachedEffects.SetDrawContext(drawContext);
    BuildGraphic(drawContext);
    // Runs after the build, as there may be no graphic to hide before it.
    if (hideRequested || IsHiddenFromLocalPlayer()) {
        HideGraphic();
    }
}

// Null when the object is in no sector, marked by a negative index. Otherwise the caller releases
// the node, as SetGraphicPosition does.
CSceneNode* CBasicGameObject::GetSectorNode() const
{
    if (m_SectorMapper == nullptr || m_SectorIndex < 0) {
        return nullptr;
    }
    return m_SectorMapper->GetSectorNodeByIndex(m_SectorIndex);
}

// Detaches and releases the graphic; harmless when there is none, and the effects are cleared in
// either case. Others may still hold references to the node, so it is hidden and renamed first:
// "tree" becomes "REMOVED: tree", and a node without a name gets the prefix alone.
void CBasicGameObject::DropGraphic()
{
    m_GraphicBuilt = false;
    if (m_Graphic != nullptr) {
        const std::string name = std::string("REMOVED: ") + (m_Graphic->GetName() ? m_Graphic->GetName() : "");
        m_Graphic->SetName(name.c_str());
        m_Graphic->SetHidden(true);
        CSceneNode* parent = m_Graphic->GetParent();
        if (parent != nullptr) {
            // Keeps the parent alive while its child is taken out.
            parent->AddRef();
            parent->RemoveChild(m_Graphic);
            parent->Release();
        }
        CSceneNode* graphic = m_Graphic;
        // The member is cleared before the reference is given up, so it never points at a node
        // that may be gone.
        m_Graphic = nullptr;
        graphic->Release();
    }
    // The effects belong to the graphic just dropped; the effect manager
    // ends them with it.
    m_AttachedEffects.Clear();
}
