#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CSceneNode;
class CSelectableObject;

// One tile the map editor works on: a tile of the brush's set (its weight
// and ring), or a tile where an object tool placed something (the game
// object it made). Owned by the view's lists.
//
// Threads: main thread.
class CPlacedObjectRecord
{
public:
    // Rings of a brushed tile.
    static constexpr int32_t RING_CORE = 0;
    static constexpr int32_t RING_INNER = 1;
    static constexpr int32_t RING_EDGE = 2;

    CPlacedObjectRecord();
    ~CPlacedObjectRecord();
    CPlacedObjectRecord(const CPlacedObjectRecord&) = delete;
    CPlacedObjectRecord& operator=(const CPlacedObjectRecord&) = delete;

    // Back to the values of a new record (what it holds released).
    void Init();
    void SetTile(int32_t column, int32_t row)
    {
        m_Column = column;
        m_Row = row;
    }
    int32_t GetColumn() const { return m_Column; }
    int32_t GetRow() const { return m_Row; }
    void SetWorldPosition(float x, float y, float z);
    const float* GetWorldPosition() const { return m_WorldPosition; }
    void SetStates(int32_t highlight, int32_t second)
    {
        m_HighlightState = highlight;
        m_SecondState = second;
    }
    // The index of the tile's quad in the tile selection graphic; -1 when
    // not shown.
    int32_t GetHighlightState() const { return m_HighlightState; }
    int32_t GetSecondState() const { return m_SecondState; }
    // A brushed tile's weight.
    float GetScale() const { return m_Scale; }
    void SetScale(float scale) { m_Scale = scale; }
    int32_t GetRing() const { return m_Ring; }
    void SetRing(int32_t ring) { m_Ring = ring; }
    bool IsEdge() const { return m_Edge != 0; }
    void SetEdge(bool edge) { m_Edge = edge ? 1 : 0; }
    int32_t GetFlags() const { return m_Flags; }
    void SetFlags(int32_t flags) { m_Flags = flags; }

    // A goodie hut, dungeon, resource hoard (shards too), unit, world prop
    // or improvement is kept (a reference added) in place of the one held;
    // any other object, and null, is refused and the held one stays.
    bool AttachObject(CSelectableObject* object);
    // Borrowed; null for none.
    CSelectableObject* GetObject() const { return m_Object.Get(); }
    // The attached object's game-object kind; -1 without one.
    int32_t GetObjectKind() const;
    void SetNode(CSceneNode* node);
    CSceneNode* GetNode() const { return m_Node.Get(); }
    void SetExtra(ICoreUnknown* extra);
    ICoreUnknown* GetExtra() const { return m_Extra.Get(); }

    void ReleaseExtra();
    void ReleaseObject();
    // The node leaves its parent and goes.
    void RemoveNode();
    // All three.
    void Release();

private:
    int32_t m_HighlightState = -1;
    int32_t m_SecondState = -1;
    float m_WorldPosition[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_Column = 0;
    int32_t m_Row = 0;
    float m_Scale = 1.0f;
    int32_t m_Ring = RING_CORE;
    SmartPtr<CSceneNode> m_Node;
    SmartPtr<ICoreUnknown> m_Extra;
    SmartPtr<CSelectableObject> m_Object;
    uint8_t m_Edge = 0;
    int32_t m_Flags = 0;
};
