/*
 * Holds a list of scene nodes that stand together and updates, draws, bounds and picks them as one
 * node. From an entry's offset and turn, BuildMemberMatrix derives the matrix that Render pushes
 * for it. That matrix also depends on the ground height under the group, so TakeGroupPosition has
 * to run before the matrices are rebuilt when the group moves or changes its map kind. The owning
 * thread changes the list and the matrices under m_MemberLock, while Render copies the list under
 * the same lock and draws from the copy. An entry owns one reference on its node, given back once
 * the entry has left the list.
 */
#include "game/Graphics/MultiCharacterGraphic.h"

#include "engine/Animation/IAnimationNode.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IScene.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/SceneNodes/UnitMarkerGraphic.h"
#include "game/Shell/GameGlobals.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// Turns smaller than this are taken as none.
constexpr float MULTI_CHARACTER_MIN_ROTATION = 0.0001f;
// A member whose level of detail is at or below this is neither drawn nor
// picked.
constexpr float MULTI_CHARACTER_MIN_LOD = 0.001f;
// Half the box's largest extent in x and z while clamping is on.
constexpr float MULTI_CHARACTER_BOX_LIMIT = 60.0f;

// The node's view of the interface with a reference on the node, or null.
template <class TFace>
TFace* QueryMemberFace(CSceneNode* node, uint32_t interfaceId)
{
    // Starts as null so that a query which answers true without filling it still counts as a
    // failure.
    void* out = nullptr;
    if (node == nullptr || !node->QueryInterface(interfaceId, &out) || out == nullptr) {
        return nullptr;
    }
    // The void pointer must have been stored as exactly a TFace*. With several bases the faces lie
    // at different addresses, and this cast adjusts nothing.
    return static_cast<TFace*>(out);
}

// Depth first, the node before its children. Hidden nodes are updated too, as nothing here asks
// IsHidden.
void UpdateMemberTree(CSceneNode* node, float seconds)
{
    node->Update(seconds);
    // The count is asked for again on each turn, so a child added or dropped by an update moves
    // the end of the loop.
    for (int32_t index = 0; index < node->GetChildCount(); ++index) {
        if (CSceneNode* child = node->GetChild(index)) {
            UpdateMemberTree(child, seconds);
        }
    }
}
} // namespace

CMultiCharacterGraphic::~CMultiCharacterGraphic()
{
    // After ReleaseResources this finds an empty list and does nothing more.
    RemoveAllMembers(true, true);
}

// A true answer for the two ids handled here carries one new reference that the caller must
// release. The casts to the exact face matter: the bases sit at different addresses in the object,
// and the caller casts the bare pointer straight back to the face it asked for.
bool CMultiCharacterGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    switch (interfaceId) {
    case IID_MULTI_CHARACTER_GRAPHIC:
        AddRef();
        *out = static_cast<IMultiCharacterGraphic*>(this);
        return true;
    case IID_SELECTABLE_OBJECT_NODE:
        AddRef();
        *out = static_cast<CSelectableObjectNode*>(this);
        return true;
    default:
        return CSceneNode::QueryInterface(interfaceId, out);
    }
}

void CMultiCharacterGraphic::AddMember(CSceneNode* node, const float offset[3], float rotation, int32_t lodLevel)
{
    if (node == nullptr) {
        return;
    }
    // This is the list's own reference, so the caller may release its own after the call. The same
    // node added twice gets two entries and two references.
    node->AddRef();
    if (auto* character = QueryMemberFace<ICharacterGraphic>(node, IID_CHARACTER_GRAPHIC)) {
        // The size before the push is the index the new entry will get: with three members in the
        // list the fourth learns 3.
        character->SetStackIndex(int32_t(m_Members.size()));
        character->Release();
    }
    SMember member;
    member.node = node;
    if (offset != nullptr) {
        std::copy(offset, offset + 3, member.offset);
    }
    member.rotation = rotation;
    member.lodLevel = lodLevel;
    // Built before the push, so Render cannot copy an entry that has no matrix yet.
    BuildMemberMatrix(member);
    {
        std::lock_guard<std::mutex> hold(m_MemberLock);
        m_Members.push_back(member);
    }
    if (auto* selectable = QueryMemberFace<CSelectableObjectNode>(node, IID_SELECTABLE_OBJECT_NODE)) {
        // The id and kind are copied as they are now. Nothing in this class passes a later change
        // on to the members, so the group needs its own values before members are added.
        selectable->SetObjectID(GetObjectID());
        selectable->SetObjectKind(GetObjectKind());
        // The query's reference is counted on the node, so it is given back through the node.
        node->Release();
    }
    SetBoundsDirty();
}

// The other group keeps its members, so a node then stands in both lists with a reference for
// each. AddMember also gives it this group's stack index, object id and kind in place of the
// earlier ones.
void CMultiCharacterGraphic::AddMembersFrom(CSceneNode* other, const float offset[3])
{
    auto* group = QueryMemberFace<IMultiCharacterGraphic>(other, IID_MULTI_CHARACTER_GRAPHIC);
    if (group == nullptr) {
        return;
    }
    // A null offset counts as no shift.
    const float shift[3] = {offset != nullptr ? offset[0] : 0.0f, offset != nullptr ? offset[1] : 0.0f,
                            offset != nullptr ? offset[2] : 0.0f};
    // Counted once: a group given itself adds each of its first members once.
    const uint32_t count = group->GetMemberCount();
    for (uint32_t index = 0; index < count; ++index) {
        float at[3];
        CSceneNode* node = group->GetMember(index);
        // GetMember has already added a reference, so the path that skips the member must give it
        // back as well.
        if (node == nullptr || !group->GetMemberOffset(index, at)) {
            if (node != nullptr) {
                node->Release();
            }
            continue;
        }
        // A member at (1, 0, 2) with a shift of (10, 0, -5) is added here at (11, 0, -3).
        const float moved[3] = {at[0] + shift[0], at[1] + shift[1], at[2] + shift[2]};
        AddMember(node, moved, 0.0f, group->GetMemberLODLevel(index));
        node->Release();
    }
    group->Release();
}

void CMultiCharacterGraphic::RemoveMember(uint32_t index)
{
    if (index >= m_Members.size()) {
        return;
    }
    // Kept before the erase. The entry's reference passes to this pointer, which keeps the node
    // alive through DetachExtras until the release below.
    CSceneNode* node = m_Members[index].node;
    {
        std::lock_guard<std::mutex> hold(m_MemberLock);
        m_Members.erase(m_Members.begin() + index);
    }
    DetachExtras(node);
    // Released outside the lock: if this is the last reference, the node's teardown runs here, and
    // std::mutex cannot be taken twice by one thread.
    node->Release();
    SetBoundsDirty();
}

void CMultiCharacterGraphic::ReplaceMember(uint32_t index, CSceneNode* node)
{
    // Putting in the node that is already there changes nothing, not even its matrix.
    if (index >= m_Members.size() || node == nullptr || node == m_Members[index].node) {
        return;
    }
    node->AddRef();
    if (auto* character = QueryMemberFace<ICharacterGraphic>(node, IID_CHARACTER_GRAPHIC)) {
        character->SetStackIndex(int32_t(index));
        character->Release();
    }
    CSceneNode* former = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_MemberLock);
        former = m_Members[index].node;
        m_Members[index].node = node;
        // The offset and turn stay, but the build also marks the new node's shadows dirty when it
        // is a character.
        BuildMemberMatrix(m_Members[index]);
    }
    if (auto* selectable = QueryMemberFace<CSelectableObjectNode>(node, IID_SELECTABLE_OBJECT_NODE)) {
        selectable->SetObjectID(GetObjectID());
        selectable->SetObjectKind(GetObjectKind());
        node->Release();
    }
    // Unlike RemoveMember there is no DetachExtras: the former node may live on as the figure
    // inside the new one, with its anchor and HUD graphic still in use.
    former->Release();
    SetBoundsDirty();
}

void CMultiCharacterGraphic::SetMemberOffset(uint32_t index, const float offset[3])
{
    if (index >= m_Members.size() || offset == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_MemberLock);
        std::copy(offset, offset + 3, m_Members[index].offset);
        BuildMemberMatrix(m_Members[index]);
    }
    SetBoundsDirty();
}

// The bounding box is built from offsets and ground without the turn, so the bounds are not marked
// dirty here.
void CMultiCharacterGraphic::SetMemberRotation(uint32_t index, float radians)
{
    if (index >= m_Members.size()) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_MemberLock);
    m_Members[index].rotation = radians;
    BuildMemberMatrix(m_Members[index]);
}

// Height is scaled along with x and z: a factor of 0.5 takes (4, 1, -2) to (2, 0.5, -1). Factors
// add up over calls, and after a factor of 0 no later factor brings the offsets back.
void CMultiCharacterGraphic::ScaleMemberOffsets(float factor)
{
    {
        std::lock_guard<std::mutex> hold(m_MemberLock);
        for (SMember& member : m_Members) {
            for (float& axis : member.offset) {
                axis *= factor;
            }
        }
    }
    // Must come after the block above has let go of the lock, because BuildAllMemberMatrices takes
    // it again. A draw between the two still uses the old matrices, as Render does not read
    // offsets.
    BuildAllMemberMatrices();
    SetBoundsDirty();
}

void CMultiCharacterGraphic::MoveMemberOffsets(float dx, float dy, float dz)
{
    {
        std::lock_guard<std::mutex> hold(m_MemberLock);
        for (SMember& member : m_Members) {
            member.offset[0] += dx;
            member.offset[1] += dy;
            member.offset[2] += dz;
        }
    }
    BuildAllMemberMatrices();
    SetBoundsDirty();
}

CSceneNode* CMultiCharacterGraphic::GetMember(uint32_t index)
{
    // Reading needs no lock on the owning thread, since only that thread changes the list.
    if (index >= m_Members.size()) {
        return nullptr;
    }
    m_Members[index].node->AddRef();
    return m_Members[index].node;
}

bool CMultiCharacterGraphic::GetMemberOffset(uint32_t index, float out[3]) const
{
    if (index >= m_Members.size() || out == nullptr) {
        return false;
    }
    std::copy(m_Members[index].offset, m_Members[index].offset + 3, out);
    return true;
}

float CMultiCharacterGraphic::GetMemberRotation(uint32_t index) const
{
    return index < m_Members.size() ? m_Members[index].rotation : 0.0f;
}

int32_t CMultiCharacterGraphic::GetMemberLODLevel(uint32_t index) const
{
    return index < m_Members.size() ? m_Members[index].lodLevel : -1;
}

// The two flags govern only the animation steps. Extras are detached and a marker loses its figure
// whatever they are.
void CMultiCharacterGraphic::RemoveAllMembers(bool release, bool stop)
{
    // Emptied first: a member's release that reaches back into the group
    // finds no list to walk.
    std::vector<SMember> members;
    {
        std::lock_guard<std::mutex> hold(m_MemberLock);
        members.swap(m_Members);
    }
    for (SMember& member : members) {
        // Has to come before the marker's figure is set to null below, because DetachExtras
        // reaches the figure through the marker.
        DetachExtras(member.node);
        if (auto* animated = QueryMemberFace<IAnimationNode>(member.node, IID_ANIMATION_NODE)) {
            if (release) {
                animated->DetachAllNodes(0, 1);
            }
            if (stop) {
                animated->ClearAnimationQueue();
            }
            // A marker answers for its figure: the reference is the figure's.
            animated->Release();
        }
        // A game piece lets go of its figure with the stack.
        if (auto* marker = QueryMemberFace<IUnitMarkerGraphic>(member.node, IID_UNIT_MARKER_GRAPHIC)) {
            marker->SetUnitGraphic(nullptr);
            marker->Release();
        }
        member.node->Release();
    }
    if (!members.empty()) {
        SetBoundsDirty();
    }
}

HRESULT CMultiCharacterGraphic::Update(float seconds)
{
    // Also guards front() below, which must not be called on an empty list.
    if (m_Members.empty()) {
        return S_OK;
    }
    if (ShowsClothMap()) {
        UpdateMemberTree(m_Members.front().node, seconds);
        return S_OK;
    }
    // Walks the list itself and not a copy, so a member's Update must not add or remove members of
    // this group.
    for (const SMember& member : m_Members) {
        UpdateMemberTree(member.node, seconds);
    }
    return S_OK;
}

HRESULT CMultiCharacterGraphic::Render(IRenderContext* context)
{
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        return E_FAIL;
    }
    const int32_t renderPass = GetRenderPass();
    // The list as it stands, each member held: the game thread changes the
    // stack while it is drawn.
    std::vector<SMember> members;
    {
        // Held before the lock is let go: a member taken off the stack
        // meanwhile is released by the game thread only after that.
        std::lock_guard<std::mutex> hold(m_MemberLock);
        members = m_Members;
        for (const SMember& member : members) {
            member.node->AddRef();
        }
    }
    if (ShowsClothMap()) {
        if (!members.empty()) {
            // No matrix is pushed, and neither the hidden flag nor the level of detail is asked
            // for.
            RenderMember(members.front().node, context, renderPass);
        }
    } else {
        // Taken once, so that each push and its pop get the same flag.
        const bool apply = states->GetRenderer() != nullptr;
        // A context that is not a scene gives null here. GetMemberLODFactor then answers 1 and no
        // member fades out.
        const auto* scene = dynamic_cast<const IScene*>(context);
        for (const SMember& member : members) {
            if (member.node->IsHidden() || GetMemberLODFactor(member, scene) <= MULTI_CHARACTER_MIN_LOD) {
                continue;
            }
            states->PushWorldMatrix(&member.matrix, apply);
            RenderMember(member.node, context, renderPass);
            states->PopWorldMatrix(apply);
        }
    }
    // Gives back the references taken under the lock, for skipped members too. A member removed
    // during the draw may be destroyed here.
    for (const SMember& member : members) {
        member.node->Release();
    }
    return CSceneNode::Render(context);
}

void CMultiCharacterGraphic::ReleaseResources()
{
    RemoveAllMembers(true, true);
}

void CMultiCharacterGraphic::SetWorldMatrix(const float* matrix)
{
    CSceneNode::SetWorldMatrix(matrix);
    // Reads back the matrix the base class has just stored, so it cannot come first. The member
    // matrices in turn need the new base height.
    TakeGroupPosition();
    BuildAllMemberMatrices();
    SetBoundsDirty();
}

HRESULT CMultiCharacterGraphic::RecalculateBoundingBox()
{
    TakeGroupPosition();
    CBoundingBox box;
    for (const SMember& member : m_Members) {
        CSceneNode* node = member.node;
        // Brings the member's own box up to date before it is read. A member without a box adds
        // nothing.
        node->RecalculateBoundingBox();
        const CBoundingBox* own = node->GetBoundingBox(nullptr);
        if (own == nullptr || own->IsEmpty()) {
            continue;
        }
        // Members are nobody's children: their place is their own matrix.
        CBoundingBox placed;
        // Works on a copy, so the member's own box stays in its own space.
        placed.InitFromMinMax(own->GetMin(), own->GetMax());
        placed.Transform(node->GetLocalMatrix(nullptr));
        const float ground = GetMapHeightAtPosition(member.offset[0] + m_GroupPosition[0],
                                                    member.offset[2] + m_GroupPosition[2], m_MapKind);
        // With offset height 0.5, ground 12 under the member and 10 under the group, the box is
        // raised by 0.5 + 12 - 10 = 2.5, the same height BuildMemberMatrix uses.
        placed.Translate(GFXVector3{member.offset[0], member.offset[1] + ground - m_BaseHeight, member.offset[2]});
        box.AddBox(placed);
    }
    if (m_ClampBounds && !box.IsEmpty()) {
        const auto clamp = [](float value) {
            return std::clamp(value, -MULTI_CHARACTER_BOX_LIMIT, MULTI_CHARACTER_BOX_LIMIT);
        };
        // Clamps each side by itself and leaves y alone: an x range of -75 to 40 becomes -60 to
        // 40.
        const GFXVector3 lower = {clamp(box.GetMin().x), box.GetMin().y, clamp(box.GetMin().z)};
        const GFXVector3 upper = {clamp(box.GetMax().x), box.GetMax().y, clamp(box.GetMax().z)};
        box.InitFromMinMax(lower, upper);
    }
    // The members' box is the group's own: the node's children join it.
    SetLocalBoundingBox(box.IsEmpty() ? nullptr : &box);
    return CSceneNode::RecalculateBoundingBox();
}

HRESULT CMultiCharacterGraphic::Initialize(IRenderContext* context)
{
    // Stored before the base call, so picking has the scene's level of detail even when that call
    // fails. Render takes the scene from its own context instead.
    m_Scene = dynamic_cast<IScene*>(context);
    return CSceneNode::Initialize(context);
}

bool CMultiCharacterGraphic::IntersectRay(const GFXVector3& origin, const GFXVector3& direction,
                                          std::vector<SRayHit>& results)
{
    // A lone member and the cloth map's figurine share one path: the first entry is tested with
    // the ray unmoved, and the loop ends there even if that entry has faded out.
    const bool firstOnly = ShowsClothMap() || m_Members.size() == 1;
    for (const SMember& member : m_Members) {
        if (GetMemberLODFactor(member, m_Scene) <= MULTI_CHARACTER_MIN_LOD) {
            if (firstOnly) {
                break;
            }
            continue;
        }
        GFXVector3 from = origin;
        if (!firstOnly) {
            // Moving the origin by minus the offset stands in for moving the member: an origin x
            // of 5 against an offset x of 2 becomes 3. The direction stays as it is.
            from = {origin.x - member.offset[0], origin.y - member.offset[1], origin.z - member.offset[2]};
        }
        if (auto* selectable = QueryMemberFace<CSelectableObjectNode>(member.node, IID_SELECTABLE_OBJECT_NODE)) {
            selectable->IntersectRay(from, direction, results);
            member.node->Release();
        }
        if (firstOnly) {
            break;
        }
    }
    // Tells whether results holds a hit, not whether this call added one.
    return !results.empty();
}

GFXMatrix CMultiCharacterGraphic::GetMemberMatrix(uint32_t index) const
{
    return index < m_Members.size() ? m_Members[index].matrix : GFXMatrix();
}

void CMultiCharacterGraphic::TakeGroupPosition()
{
    GFXMatrix world;
    GetWorldMatrix(&world);
    // Elements 12 to 14 of the matrix hold the translation.
    m_GroupPosition[0] = world.m[12];
    m_GroupPosition[1] = world.m[13];
    m_GroupPosition[2] = world.m[14];
    m_BaseHeight = GetMapHeightAtPosition(m_GroupPosition[0], m_GroupPosition[2], m_MapKind);
}

// Takes no lock, because some callers already hold m_MemberLock. SetShadowsDirty is therefore
// called under it and must not lead back into a method that locks. The group position and base
// height must be current.
void CMultiCharacterGraphic::BuildMemberMatrix(SMember& member) const
{
    const float ground = GetMapHeightAtPosition(member.offset[0] + m_GroupPosition[0],
                                                member.offset[2] + m_GroupPosition[2], m_MapKind);
    GFXMatrix placed;
    // The height is relative to the group: on level ground the two heights cancel and only the
    // offset's own y is left.
    SetTranslationMatrix(placed.m, member.offset[0], member.offset[1] + ground - m_BaseHeight, member.offset[2]);
    if (std::fabs(member.rotation) > MULTI_CHARACTER_MIN_ROTATION) {
        GFXMatrix turn;
        SetRotationYMatrix(turn.m, member.rotation);
        // The turn is the left operand, so the member turns on its own spot. The other order would
        // swing that spot around the group's origin.
        placed = GFXMatrixMultiply(turn, placed);
    }
    member.matrix = placed;
    // The figure's shadows are laid from its place in the stack.
    if (auto* character = QueryMemberFace<ICharacterGraphic>(member.node, IID_CHARACTER_GRAPHIC)) {
        character->SetShadowsDirty();
        character->Release();
    }
}

void CMultiCharacterGraphic::SetMapKind(int32_t mapKind)
{
    // A new group already has kind 0, so setting 0 on it ends here without placing anything.
    if (mapKind == m_MapKind) {
        return;
    }
    m_MapKind = mapKind;
    // The members stood on the old kind's ground: a group made for the world
    // map and then shown in a window otherwise kept the height of the world
    // map's terrain under the window's origin.
    TakeGroupPosition();
    BuildAllMemberMatrices();
    SetBoundsDirty();
}

bool CMultiCharacterGraphic::ShowsClothMap() const
{
    // A negative kind settles the answer without asking for the cloth map.
    return m_MapKind >= 0 && IsClothMapShown();
}

void CMultiCharacterGraphic::BuildAllMemberMatrices()
{
    std::lock_guard<std::mutex> hold(m_MemberLock);
    for (SMember& member : m_Members) {
        BuildMemberMatrix(member);
    }
}

float CMultiCharacterGraphic::GetMemberLODFactor(const SMember& member, const IScene* scene)
{
    // The level goes to the scene unchanged, including the default of -1.
    return scene != nullptr ? scene->GetLODValue(member.lodLevel) : 1.0f;
}

void CMultiCharacterGraphic::RenderMember(CSceneNode* node, IRenderContext* context, int32_t renderPass)
{
    // The pass is set before PreRender, so the node already has it when it prepares its state.
    node->SetRenderPass(renderPass);
    // A failed PreRender leaves out the node, its children and PostRender alike.
    if (FAILED(node->PreRender(context))) {
        return;
    }
    node->Render(context);
    // The children are drawn between the node's Render and PostRender. The hidden flag is asked
    // for children only; for the member itself Render does that.
    for (int32_t index = 0; index < node->GetChildCount(); ++index) {
        CSceneNode* child = node->GetChild(index);
        if (child != nullptr && !child->IsHidden()) {
            RenderMember(child, context, renderPass);
        }
    }
    node->PostRender(context);
}

// Only hangers-on are taken off. The marker keeps its figure here; RemoveAllMembers is what
// empties it.
void CMultiCharacterGraphic::DetachExtras(CSceneNode* node)
{
    if (auto* character = QueryMemberFace<ICharacterGraphic>(node, IID_CHARACTER_GRAPHIC)) {
        character->SetAnchorNode(nullptr);
        character->SetHUDGraphic(nullptr);
        character->Release();
    }
    // The figure on a game piece stops the particle effects on its bones.
    if (auto* marker = QueryMemberFace<IUnitMarkerGraphic>(node, IID_UNIT_MARKER_GRAPHIC)) {
        SmartPtr<CSceneNode> figure;
        // Attach takes over the reference that GetUnitGraphic hands out, and the smart pointer
        // gives it back at the end of the block. A marker without a figure is fine, as
        // QueryMemberFace accepts null.
        figure.Attach(marker->GetUnitGraphic());
        if (auto* figureCharacter = QueryMemberFace<ICharacterGraphic>(figure.Get(), IID_CHARACTER_GRAPHIC)) {
            figureCharacter->SetAttachmentsHidden(1);
            figureCharacter->Release();
        }
        marker->Release();
    }
}

CMultiCharacterGraphic* CreateMultiCharacterGraphic(IScene* scene, int32_t mapKind)
{
    if (scene == nullptr) {
        return nullptr;
    }
    auto* group = new (std::nothrow) CMultiCharacterGraphic();
    if (group == nullptr) {
        return nullptr;
    }
    // The count starts at 0. Without this reference, an AddRef and Release pair during Initialize
    // would bring it back to 0 and destroy the group. It is also the reference the caller
    // receives.
    group->AddRef();
    // The group is returned all the same: an uninitialised group still
    // holds, updates and draws its members.
    if (FAILED(group->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateMultiCharacterGraphic - the group failed to initialize (map kind %ld)",
                         static_cast<long>(mapKind));
    }
    group->SetMapKind(mapKind);
    RegisterSceneNode(group);
    return group;
}
