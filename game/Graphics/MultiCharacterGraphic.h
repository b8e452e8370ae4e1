#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/SelectableObjectNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <mutex>
#include <vector>

class IRenderContext;
class IScene;

// The interface id a group of character models answers with its
// IMultiCharacterGraphic face.
constexpr uint32_t IID_MULTI_CHARACTER_GRAPHIC = 45;

// A group of models standing together on one tile (a unit's soldiers,
// hero and mounts): each member has its own offset from the group and turn
// about the vertical axis. Offsets are three floats in the group's space.
// Indexes outside the members are ignored; getters then answer null, false,
// 0 or -1.
class IMultiCharacterGraphic : public ICoreUnknown
{
public:
    // Null: nothing. The group holds a reference; a character learns its
    // place in the stack, a selectable member the group's object.
    virtual void AddMember(CSceneNode* node, const float offset[3], float rotation, int32_t lodLevel) = 0;
    // Every member of other (when it is a group) with its offset plus
    // offset, no rotation and its level.
    virtual void AddMembersFrom(CSceneNode* other, const float offset[3]) = 0;
    virtual void RemoveMember(uint32_t index) = 0;
    // The member at index becomes node at the same offset, turn and level,
    // learning its place and the group's object as AddMember says; the
    // node there before is let go of with what hangs on it (a game piece
    // taking in its figure keeps the figure's). Null: nothing.
    virtual void ReplaceMember(uint32_t index, CSceneNode* node) = 0;
    virtual void SetMemberOffset(uint32_t index, const float offset[3]) = 0;
    virtual void SetMemberRotation(uint32_t index, float radians) = 0;
    virtual void ScaleMemberOffsets(float factor) = 0;
    virtual void MoveMemberOffsets(float dx, float dy, float dz) = 0;
    // With a reference for the caller.
    virtual CSceneNode* GetMember(uint32_t index) = 0;
    // Copies three floats; false (out untouched) outside or for a null out.
    virtual bool GetMemberOffset(uint32_t index, float out[3]) const = 0;
    virtual float GetMemberRotation(uint32_t index) const = 0;
    virtual int32_t GetMemberLODLevel(uint32_t index) const = 0;
    virtual uint32_t GetMemberCount() const = 0;
    // release: the members' engine animation resources go too; stop: their
    // animations stop. The list is empty afterwards either way.
    virtual void RemoveAllMembers(bool release, bool stop) = 0;
    // Which ground the members stand on (GetMapHeightAtPosition): units pass
    // 0 on the world map and 1 on the tactical map; a negative kind is no
    // map (flat ground at 0, never the cloth map: a figure in a window).
    // The members are placed anew on the new ground.
    virtual void SetMapKind(int32_t mapKind) = 0;
    // On by default: the box is kept within -60 .. 60 in x and z.
    virtual void SetClampBounds(bool clamp) = 0;

protected:
    ~IMultiCharacterGraphic() override = default;
};

// The scene node of such a group. It sets every member on the ground under
// it (a member on a hill stands higher than the group's own tile), draws,
// updates and picks the members as one node, and keeps its box around
// them. While the world map shows its cloth map only the first member of a
// group on a map is drawn (at the group's own place), updated and picked:
// the stack shows as one figurine. Members are not the node's children;
// children it has are drawn by the scene as usual.
//
// Made by CreateMultiCharacterGraphic. Counted from 0; holds one reference
// on each member. The scene is borrowed: it outlives its nodes.
// Threads: set up, changed and updated on the thread that owns the scene;
// drawn where the draw manager renders (the graphics thread when one runs):
// the member list and the members' matrices change under m_MemberLock and
// Render draws a copy.
class CMultiCharacterGraphic : public IMultiCharacterGraphic, public CSceneNode, public CSelectableObjectNode
{
public:
    CMultiCharacterGraphic() = default;

    // 45 and 51 give their faces; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // IMultiCharacterGraphic.
    void AddMember(CSceneNode* node, const float offset[3], float rotation, int32_t lodLevel) override;
    void AddMembersFrom(CSceneNode* other, const float offset[3]) override;
    void RemoveMember(uint32_t index) override;
    void ReplaceMember(uint32_t index, CSceneNode* node) override;
    void SetMemberOffset(uint32_t index, const float offset[3]) override;
    void SetMemberRotation(uint32_t index, float radians) override;
    void ScaleMemberOffsets(float factor) override;
    void MoveMemberOffsets(float dx, float dy, float dz) override;
    CSceneNode* GetMember(uint32_t index) override;
    bool GetMemberOffset(uint32_t index, float out[3]) const override;
    float GetMemberRotation(uint32_t index) const override;
    int32_t GetMemberLODLevel(uint32_t index) const override;
    uint32_t GetMemberCount() const override { return uint32_t(m_Members.size()); }
    void RemoveAllMembers(bool release, bool stop) override;
    void SetMapKind(int32_t mapKind) override;
    void SetClampBounds(bool clamp) override { m_ClampBounds = clamp; }

    // Scene-node steps.
    // Each member and, depth first, its children; the first only on the
    // cloth map. S_OK.
    HRESULT Update(float seconds) override;
    // The members at their matrices (skipping hidden ones and those whose
    // level of detail has faded out), each given the group's render pass;
    // then the node's own box. E_FAIL without a render-state manager.
    HRESULT Render(IRenderContext* context) override;
    // RemoveAllMembers (true, true).
    void ReleaseResources() override;
    // The scene node's, then the group's ground height is found again and
    // every member placed anew.
    void SetWorldMatrix(const float* matrix) override;
    // The node's own, then every member's box at its offset and ground
    // height; clamped to -60 .. 60 in x and z while clamping is on.
    HRESULT RecalculateBoundingBox() override;
    // Keeps the scene (null when the context is none), then the node's own.
    HRESULT Initialize(IRenderContext* context) override;

    // CSelectableObjectNode: the ray in the group's own space. Members
    // whose level of detail has faded out are skipped; with one member, or
    // on the cloth map, only the first is tested with the ray as it is,
    // else each with the ray moved by minus its offset.
    bool IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& results) override;

    // The matrix a member is drawn at (identity outside); for tests and tools.
    GFXMatrix GetMemberMatrix(uint32_t index) const;
    float GetBaseHeight() const { return m_BaseHeight; }
    int32_t GetMapKind() const { return m_MapKind; }

protected:
    ~CMultiCharacterGraphic() override;

private:
    struct SMember
    {
        CSceneNode* node = nullptr;   // one reference
        float offset[3] = {};
        float rotation = 0.0f;   // radians about the vertical axis
        GFXMatrix matrix;
        int32_t lodLevel = -1;
    };

    // The group's translation and the ground height under it, from the
    // world matrix.
    void TakeGroupPosition();
    void BuildMemberMatrix(SMember& member) const;
    void BuildAllMemberMatrices();
    // The world map's cloth map stands the stack in as one figurine; a
    // group on no map is not on it.
    bool ShowsClothMap() const;
    // The scene's level-of-detail value of the member's level; 1 without a
    // scene.
    static float GetMemberLODFactor(const SMember& member, const IScene* scene);
    // Render pass, render state, the node, its children the same way.
    void RenderMember(CSceneNode* node, IRenderContext* context, int32_t renderPass);
    // What a character or marker leaves hanging on its group.
    static void DetachExtras(CSceneNode* node);

    mutable std::mutex m_MemberLock;
    std::vector<SMember> m_Members;   // changed under m_MemberLock
    IScene* m_Scene = nullptr;   // borrowed
    int32_t m_MapKind = 0;
    bool m_ClampBounds = true;
    float m_BaseHeight = 0.0f;
    float m_GroupPosition[3] = {};
};

// A group for map kind mapKind, initialised with the scene (a failure is
// logged and the group returned all the same) and registered
// (engine/SceneNodeRegistry.h). With one reference for the caller; null for
// a null scene or out of memory (no message).
CMultiCharacterGraphic* CreateMultiCharacterGraphic(IScene* scene, int32_t mapKind);
