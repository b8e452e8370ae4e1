#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>

// How a file's scene draws one mesh: placed rigidly by a matrix (kind 0),
// skinned to a skeleton (kind 1) or carried rigidly by a bone (kind 2).
// Mesh, skeleton and bone indices address the lists of the file data that
// holds the node; -1 means none. Matrices are 16 floats, row vectors.
//
// Threads: filled on the loading thread, then read-only.
constexpr int32_t ANIMATION_SCENE_NODE_UNSKINNED_MESH = 0;
constexpr int32_t ANIMATION_SCENE_NODE_SKINNED_MESH = 1;
constexpr int32_t ANIMATION_SCENE_NODE_UNSKINNED_ATTACHED_MESH = 2;

class CAnimationSceneDataNode : public CCoreRefCount
{
public:
    int32_t GetKind() const { return m_Kind; }
    int32_t GetMeshIndex() const { return m_MeshIndex; }
    void SetMeshIndex(int32_t index) { m_MeshIndex = index; }
    // A null pointer is ignored.
    void GetMatrix(float* out16) const;
    void SetMatrix(const float* matrix16);

protected:
    explicit CAnimationSceneDataNode(int32_t kind) : m_Kind(kind) {}

private:
    int32_t m_Kind;
    int32_t m_MeshIndex = -1;
    float m_Matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

class CAnimationSceneUnskinnedMeshDataNode : public CAnimationSceneDataNode
{
public:
    CAnimationSceneUnskinnedMeshDataNode() : CAnimationSceneDataNode(ANIMATION_SCENE_NODE_UNSKINNED_MESH) {}
};

class CAnimationSceneSkinnedMeshDataNode : public CAnimationSceneDataNode
{
public:
    CAnimationSceneSkinnedMeshDataNode() : CAnimationSceneDataNode(ANIMATION_SCENE_NODE_SKINNED_MESH) {}

    int32_t GetSkeletonIndex() const { return m_SkeletonIndex; }
    void SetSkeletonIndex(int32_t index) { m_SkeletonIndex = index; }

private:
    int32_t m_SkeletonIndex = -1;
};

class CAnimationSceneUnskinnedAttachedMeshDataNode : public CAnimationSceneDataNode
{
public:
    CAnimationSceneUnskinnedAttachedMeshDataNode()
        : CAnimationSceneDataNode(ANIMATION_SCENE_NODE_UNSKINNED_ATTACHED_MESH)
    {
    }

    int32_t GetSkeletonIndex() const { return m_SkeletonIndex; }
    void SetSkeletonIndex(int32_t index) { m_SkeletonIndex = index; }
    int32_t GetBoneIndex() const { return m_BoneIndex; }
    void SetBoneIndex(int32_t index) { m_BoneIndex = index; }

private:
    int32_t m_SkeletonIndex = -1;
    int32_t m_BoneIndex = -1;
};
