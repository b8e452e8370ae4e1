#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinNode.h"

#include <cstdint>
#include <mutex>

class CVertexBufferWrapper;

// The node of a control that draws untextured colour geometry of its own
// (graph lines, a pie's fan and dividers, a bar's segments): the window's
// own image and text as any window node, then up to two vertex buffers,
// each in its topology, in slot order. Before its subtree draws it flushes
// the strip engine and draws and restarts the queued text, so its geometry
// lies over everything drawn before it.
//
// Threads: as CMWinNode; SetGeometry belongs to the building thread and
// reaches the drawing thread through the same hand-over.
class CColourGeometryNode : public CMWinNode
{
public:
    static constexpr uint32_t SLOT_COUNT = 2;

    // Referenced (the old one released); null empties the slot. Slots
    // beyond SLOT_COUNT are ignored.
    void SetGeometry(uint32_t slot, CVertexBufferWrapper* buffer, uint32_t topology);
    // The buffer of a slot as set (building thread), borrowed.
    CVertexBufferWrapper* GetPendingGeometry(uint32_t slot) const;

    // Flushes the strip engine with drawing, draws and restarts the
    // deferred text. S_OK.
    HRESULT PreRender(IRenderContext* context) override;
    // E_FAIL without drawing for a hidden node or an empty first slot.
    // Otherwise the window's image and text, then each slot's buffer
    // (DrawUntexturedVertices, in 3D while the GUI is drawn into the
    // scene); the last draw's result.
    HRESULT Render(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

private:
    struct SGeometry
    {
        SmartPtr<CVertexBufferWrapper> buffer;
        uint32_t topology = 0;
    };

    SGeometry m_Pending[SLOT_COUNT];     // building thread
    std::mutex m_GeometryLock;
    SGeometry m_Published[SLOT_COUNT];   // guarded by m_GeometryLock
    SGeometry m_Drawn[SLOT_COUNT];       // drawing thread
};
