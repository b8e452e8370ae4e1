#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/SceneNode.h"

#include <cstdint>

constexpr uint32_t IID_QUAD_TREE_NODE = 64;

// The lookup half of a quad-tree node, answered for id 64.
class IQuadTreeNode : public ICoreUnknown
{
public:
    // The leaf below (or at) this node that holds the tile; borrowed: the
    // tree keeps it alive.
    virtual CSceneNode* FindLeaf(int32_t tileX, int32_t tileY) = 0;
};

// A rectangle of tiles split into a tree of scene nodes, so that whatever
// hangs under a leaf is culled with the leaf's box. Each node's own box is
// its rectangle flat on the ground (tiles along x and z, y = 0). The whole
// tree is built at construction: a node at least three tiles wide and high
// splits into four quadrants, a narrower or lower one into two halves, one
// at most two by two is a leaf. Neighbouring children share the split row
// or column; a tile on it belongs to the child on the higher side, so every
// tile but those of the last row and column has a leaf of its own.
//
// Threads: as every scene node.
class CQuadTreeNode : public CSceneNode, public IQuadTreeNode
{
public:
    enum ESplit : int32_t
    {
        SPLIT_QUADRANTS = 0,
        SPLIT_X = 1,
        SPLIT_Y = 2,
        SPLIT_LEAF = 3,
    };

    // The rectangle is inclusive on all four sides; tileSize is the world
    // size of one tile.
    CQuadTreeNode(int32_t left, int32_t top, int32_t right, int32_t bottom, float tileSize);

    // 64 gives the IQuadTreeNode part; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    CSceneNode* FindLeaf(int32_t tileX, int32_t tileY) override;

    // The local matrix goes onto the world stack only: a partition draws
    // nothing itself, so the device's transform is left for its children.
    HRESULT PreRender(IRenderContext* context) override;
    HRESULT PostRender(IRenderContext* context) override;

    ESplit GetSplitKind() const { return m_Split; }
    int32_t GetLeft() const { return m_Left; }
    int32_t GetTop() const { return m_Top; }
    int32_t GetRight() const { return m_Right; }
    int32_t GetBottom() const { return m_Bottom; }

private:
    int32_t m_Left;
    int32_t m_Top;
    int32_t m_Right;
    int32_t m_Bottom;
    int32_t m_SplitX;
    int32_t m_SplitY;
    ESplit m_Split = SPLIT_LEAF;
    CQuadTreeNode* m_Quadrants[4] = {};   // borrowed: the scene node's child list holds them
};
