#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CEffectWrapper;
class CInputLayoutWrapper;
class CVertexBufferWrapper;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class IRenderContext;

// The interface id of an editor guidelines graphic's face, which has only
// the reference-counting operations.
constexpr uint32_t IID_EDITOR_GUIDELINES_GRAPHIC = 14;

class IEditorGuidelinesGraphic : public ICoreUnknown
{
};

// One vertex of the guidelines ("EditorGuidelineVertexInputLayout", 28
// bytes): position and colour.
struct SEditorGuidelineVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};
static_assert(sizeof(SEditorGuidelineVertex) == 28);

// A flat reference grid of black lines in an editor's 3D view, its first
// row line red (the x axis), its first column line blue (the z axis), and a
// green line rising from the origin as high as the grid is wide (the y
// axis): lines along x at every row boundary, along z at every column
// boundary, drawn as a line list through "GridShader" of
// "gfx/fx/fxo/Grid.fxo". Its user makes it directly, gives it its grid
// (SetGrid), initialises it with the view's scene and adds it to the view.
//
// Threads: built and drawn on the thread that runs the editor's view; the
// vertices reach the device through a draw task.
class CEditorGuidelinesGraphic : public CSceneNode, public IEditorGuidelinesGraphic
{
public:
    // 10 x 10 cells of 10 from the origin.
    CEditorGuidelinesGraphic();
    ~CEditorGuidelinesGraphic() override;

    // 14 gives the IEditorGuidelinesGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Kept for the next Initialize; a null origin keeps the origin.
    void SetGrid(uint32_t columns, uint32_t rows, float cellWidth, float cellDepth, const float* origin);

    // The layout, effect and a vertex buffer for the grid set, its lines
    // queued for upload; E_FAIL without the resource manager, else the scene
    // node's result.
    HRESULT Initialize(IRenderContext* context) override;
    // S_OK without drawing while the effect, layout or buffer is missing;
    // else the result of the last draw.
    HRESULT Render(IRenderContext* context) override;

    uint32_t GetVertexCount() const { return m_VertexCount; }
    // The lines of the last Initialize, two vertices a line.
    const std::vector<SEditorGuidelineVertex>& GetVertices() const { return m_Vertices; }
    // Borrowed; null before Initialize.
    const CVertexBufferWrapper* GetVertexBuffer() const { return m_VertexBuffer.Get(); }

private:
    float m_Origin[3] = {0.0f, 0.0f, 0.0f};
    uint32_t m_Columns = 10;
    uint32_t m_Rows = 10;
    float m_CellWidth = 10.0f;
    float m_CellDepth = 10.0f;
    uint32_t m_VertexCount = 0;
    std::vector<SEditorGuidelineVertex> m_Vertices;

    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CEffectWrapper> m_Effect;
    SmartPtr<IGFXEffectTechnique> m_Technique;
    SmartPtr<IGFXEffectParameter> m_WorldViewProj;
};
