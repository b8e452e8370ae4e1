#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"

#include <cstdint>
#include <vector>

class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CVertexBufferWrapper;
class IGFXEffectParameter;
class IGFXEffectTechnique;

// A flat grid of lines on the ground plane, drawn unlit in
// "Gfx\\fx\\fxo\\Grid.fxo": the tile editor puts one under the tile being
// edited. Columns run along x, rows along z; vertex r * (columns + 1) + c is
// the point (c * cell width, 0, r * cell height). The four corners carry the
// full colour, the other points two thirds of it (opaque), so the outline
// stands out.
//
// The buffers are made once, by Initialize, from the grid set then: a later
// SetGrid moves the box but draws the lines first built. A grid of more
// than 65,535 points indexes its lines with 32 bits.
//
// Threads: as every scene node; Render on the graphics thread.
class CGrid : public CSceneNode
{
public:
    // Named "Grid"; no grid yet, white, every line drawn.
    CGrid();
    // Releases the technique, parameter, layout, buffers and effect.
    ~CGrid() override;

    // At least one column and one row: anything less, or a grid too large
    // for a buffer, is refused with an "ERROR: " line and the grid stays as
    // it was. The own box becomes (0, 0, 0)-(columns * width, 0, rows * height).
    void SetGrid(int32_t columns, int32_t rows, float cellWidth, float cellHeight, float red, float green,
                 float blue, float alpha);
    // Without drawAllLines only the outline is drawn, and only with
    // outlineOnly; with neither nothing is.
    void SetLineMode(bool drawAllLines, bool outlineOnly);

    // Asks for the layout, buffers (deferred, their data queued) and effect.
    // E_FAIL without a resource manager, E_INVALIDARG before SetGrid,
    // E_OUTOFMEMORY when a buffer's data cannot be had; else the scene
    // node's result.
    HRESULT Initialize(IRenderContext* scene) override;
    // Lighting off around the node's drawing.
    HRESULT PreRender(IRenderContext* scene) override;
    HRESULT PostRender(IRenderContext* scene) override;
    // S_OK without drawing while the layout, buffers or effect are still
    // loading and in a scene that hides grids, so the walk goes on to the
    // siblings; E_FAIL without a draw manager or render states, or for an
    // effect without "GridShader" and "matWorldViewProj".
    HRESULT Render(IRenderContext* scene) override;

    int32_t GetVertexCount() const { return m_VertexCount; }
    int32_t GetLineCount() const { return m_LineCount; }
    bool UsesIndices32() const { return m_VertexCount > 0xFFFF; }
    // Borrowed; null before Initialize.
    const CIndexBufferWrapper* GetIndexBuffer() const { return m_IndexBuffer.Get(); }
    const CVertexBufferWrapper* GetVertexBuffer() const { return m_VertexBuffer.Get(); }

    // The line list of a grid as pairs of point indices: the outline (four
    // lines from the first point round to the last row and back), then the
    // inner column lines, then the inner row lines.
    static std::vector<uint32_t> BuildLineIndices(int32_t columns, int32_t rows);

private:
    HRESULT CreateVertexData(CVertexBufferWrapper* buffer);
    HRESULT CreateIndexData(CIndexBufferWrapper* buffer);

    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<IGFXEffectParameter> m_Parameter;
    SmartPtr<IGFXEffectTechnique> m_Technique;
    SmartPtr<CEffectWrapper> m_Effect;
    int32_t m_VertexCount = 0;
    int32_t m_LineCount = 0;
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    float m_CellWidth = 0.0f;
    float m_CellHeight = 0.0f;
    float m_Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // What the buffers were built with: the draw never reads past them.
    int32_t m_BuiltVertexCount = 0;
    int32_t m_BuiltLineCount = 0;
    bool m_DrawAllLines = true;
    bool m_OutlineOnly = false;
    bool m_VertexDataPending = true;
    bool m_IndexDataPending = true;
    bool m_EffectFaultLogged = false;
};
