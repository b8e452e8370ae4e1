/*
 * Draws a flat grid of lines in the plane y = 0 from one vertex buffer and one index buffer.
 * SetGrid comes first, as it fixes the counts, colour and box; Initialize turns them into buffer
 * contents and queues the uploads as draw tasks, and Render draws nothing until the layout, both
 * buffers and the effect are loaded. The index list starts with the four outline lines, so the
 * line mode only changes how many lines a draw takes from it. The built counts record what was
 * uploaded, apart from the counts SetGrid may change later.
 */
#include "engine/Grid.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/IRenderContext.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"

#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <string>

namespace
{
// A point (3 floats) and its colour (4 floats), as the bounding box's lines.
constexpr uint32_t GRID_VERTEX_FLOATS = 7;
constexpr uint32_t GRID_VERTEX_BYTES = GRID_VERTEX_FLOATS * 4;
// The colour starts at byte 12, right after the three position floats. CreateVertexData writes the
// same order, and Render binds the buffer with the same 28-byte stride.
const GFXInputElement GRID_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_FLOAT4, 12),
    GFXInputElementEnd(),
};
const char* const GRID_EFFECT = "Gfx\\fx\\fxo\\Grid.fxo";
// The inner points' share of the colour.
constexpr float INNER_SHADE = 0.67f;
constexpr uint32_t OUTLINE_LINES = 4;

// The upload task holds its data as plain bytes; the array was made as float[], so it has to be
// deleted through that type and not through void.
void DeleteGridFloats(const void* bytes)
{
    delete[] static_cast<const float*>(bytes);
}

void DeleteGridBytes(const void* bytes)
{
    delete[] static_cast<const uint8_t*>(bytes);
}
} // namespace

CGrid::CGrid()
{
    SetName("Grid");
}

CGrid::~CGrid()
{
    // Technique and parameter came out of the effect, so they are let go before it.
    m_Technique.Reset();
    m_Parameter.Reset();
    m_InputLayout.Reset();
    m_VertexBuffer.Reset();
    m_IndexBuffer.Reset();
    m_Effect.Reset();
}

void CGrid::SetGrid(int32_t columns, int32_t rows, float cellWidth, float cellHeight, float red, float green,
                    float blue, float alpha)
{
    // The line list needs a cell at least: with no column the outline alone
    // would hold more lines than columns + rows + 2.
    const int64_t vertexCount = (int64_t(columns) + 1) * (int64_t(rows) + 1);
    // At 28 bytes a point the limit comes to 153391689 points, which fits the int32_t count stored
    // below. A refused grid leaves every member as it was.
    if (columns < 1 || rows < 1 ||
        vertexCount * GRID_VERTEX_BYTES > int64_t(std::numeric_limits<uint32_t>::max())) {
        EchoDebugMessage("ERROR: (CGrid) A grid of %d columns and %d rows cannot be drawn; the grid is unchanged.",
                         columns, rows);
        return;
    }
    m_Columns = columns;
    m_Rows = rows;
    m_CellWidth = cellWidth;
    m_CellHeight = cellHeight;
    m_Color[0] = red;
    m_Color[1] = green;
    m_Color[2] = blue;
    m_Color[3] = alpha;
    m_VertexCount = int32_t(vertexCount);
    // Both borders count in each direction, columns + 1 and rows + 1 lines: 3 columns and 2 rows
    // give 4 + 3 = 7.
    m_LineCount = columns + rows + 2;
    CBoundingBox box;
    // The box has no height: 3 columns of width 2 and 2 rows of height 5 span (0, 0, 0) to (6, 0,
    // 10).
    box.InitFromMinMax({0.0f, 0.0f, 0.0f}, {float(columns) * cellWidth, 0.0f, float(rows) * cellHeight});
    SetLocalBoundingBox(&box);
}

// Takes effect at the next Render without touching the buffers. drawAllLines wins when both are
// set; with neither set no line is drawn.
void CGrid::SetLineMode(bool drawAllLines, bool outlineOnly)
{
    m_DrawAllLines = drawAllLines;
    m_OutlineOnly = outlineOnly;
}

std::vector<uint32_t> CGrid::BuildLineIndices(int32_t columns, int32_t rows)
{
    std::vector<uint32_t> indices;
    if (columns < 1 || rows < 1) {
        return indices;
    }
    const uint32_t stride = uint32_t(columns) + 1;
    const uint32_t lastRow = uint32_t(rows) * stride;                  // first point of the last row
    const uint32_t last = stride * (uint32_t(rows) + 1) - 1;           // the last point
    const uint32_t corner = uint32_t(columns);                         // the first row's last point
    indices.reserve(2 * (size_t(columns) + size_t(rows) + 2));
    // The outline has to stay in front, because outline mode draws just the first OUTLINE_LINES
    // lines of the list.
    const uint32_t outline[OUTLINE_LINES * 2] = {0, lastRow, lastRow, last, last, corner, corner, 0};
    indices.insert(indices.end(), std::begin(outline), std::end(outline));
    for (uint32_t j = 1; j < uint32_t(columns); ++j) {
        indices.push_back(j);
        indices.push_back(j + lastRow);
    }
    for (uint32_t k = 1; k < uint32_t(rows); ++k) {
        indices.push_back(k * stride);
        indices.push_back(k * stride + uint32_t(columns));
    }
    return indices;
}

// Called from Initialize, which has checked that a draw manager exists and that SetGrid has set a
// point count.
HRESULT CGrid::CreateVertexData(CVertexBufferWrapper* buffer)
{
    const size_t floatCount = size_t(m_VertexCount) * GRID_VERTEX_FLOATS;
    float* vertices = new (std::nothrow) float[floatCount];
    if (vertices == nullptr) {
        EchoDebugMessage("ERROR: (CGrid) Unable to allocate memory for a grid vertex buffer.");
        return E_OUTOFMEMORY;
    }
    // Only the colour channels are dimmed. The alpha given to SetGrid reaches the four corner
    // points alone; the other points have alpha 1.
    const float inner[4] = {m_Color[0] * INNER_SHADE, m_Color[1] * INNER_SHADE, m_Color[2] * INNER_SHADE, 1.0f};
    const int32_t stride = m_Columns + 1;
    for (int32_t r = 0; r <= m_Rows; ++r) {
        for (int32_t c = 0; c <= m_Columns; ++c) {
            float* vertex = vertices + (size_t(r) * size_t(stride) + size_t(c)) * GRID_VERTEX_FLOATS;
            vertex[0] = float(c) * m_CellWidth;
            vertex[1] = 0.0f;
            vertex[2] = float(r) * m_CellHeight;
            const bool isCorner = (r == 0 || r == m_Rows) && (c == 0 || c == m_Columns);
            // Four floats go in after the position. An outline line therefore fades from the full
            // colour at its corners to the dimmed one at the next point only if that point is a
            // line end; lines join end points directly, so the outline keeps the corner colour
            // throughout.
            std::memcpy(vertex + 3, isCorner ? m_Color : inner, sizeof(inner));
        }
    }
    const uint32_t bytes = uint32_t(m_VertexCount) * GRID_VERTEX_BYTES;
    // The task owns the vertices from here and frees them after the upload.
    SmartPtr<CUpdateVertexBufferTask> upload(
        new CUpdateVertexBufferTask(vertices, bytes, DeleteGridFloats, uint32_t(m_VertexCount), buffer, 0, 0));
    GetDrawManager()->AddTask(upload.Get());
    // Noted when the upload is queued, not when it has run; Render's loaded checks cover the time
    // between.
    m_BuiltVertexCount = m_VertexCount;
    return S_OK;
}

// Narrows the 32-bit line list to 16 bits when UsesIndices32 says so. The same test sizes the
// buffer in Initialize, so both must agree on the index width.
HRESULT CGrid::CreateIndexData(CIndexBufferWrapper* buffer)
{
    const std::vector<uint32_t> lines = BuildLineIndices(m_Columns, m_Rows);
    const size_t indexSize = UsesIndices32() ? 4 : 2;
    uint8_t* bytes = new (std::nothrow) uint8_t[lines.size() * indexSize];
    if (bytes == nullptr) {
        EchoDebugMessage("ERROR: Unable to allocate memory for the index buffer data.");
        return E_FAIL;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (indexSize == 4) {
            std::memcpy(bytes + i * 4, &lines[i], 4);
        } else {
            const uint16_t index = uint16_t(lines[i]);
            std::memcpy(bytes + i * 2, &index, 2);
        }
    }
    SmartPtr<CUpdateIndexBufferTask> upload(new CUpdateIndexBufferTask(
        bytes, uint32_t(lines.size() * indexSize), DeleteGridBytes, uint32_t(lines.size()), buffer, 0, 0));
    GetDrawManager()->AddTask(upload.Get());
    m_BuiltLineCount = m_LineCount;
    return S_OK;
}

// Each resource is asked for only while its handle is empty, so a repeated call keeps what it
// already has and does not fill an existing buffer again.
HRESULT CGrid::Initialize(IRenderContext* scene)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr || GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    if (m_VertexCount <= 0) {
        EchoDebugMessage("ERROR: (CGrid) Initialize before SetGrid: there are no lines to draw.");
        return E_INVALIDARG;
    }
    m_VertexDataPending = true;
    if (!m_InputLayout) {
        m_InputLayout.Attach(resources->GetInputLayout("GridInputLayoutWrapper", GRID_ELEMENTS, -1, true, true));
    }
    if (!m_VertexBuffer) {
        // Size and contents differ from grid to grid, so each grid's buffers get names of their
        // own, while the layout and the effect go by fixed names.
        std::string name = "GridVertexBufferWrapper";
        AppendUniqueSuffix(name);
        m_VertexBuffer.Attach(resources->GetVertexBuffer(name.c_str(), uint32_t(m_VertexCount) * GRID_VERTEX_BYTES,
                                                         0, 0, true, true));
        if (m_VertexBuffer) {
            m_VertexBuffer->SetUsedCount(uint32_t(m_VertexCount));
            if (m_VertexDataPending) {
                const HRESULT hr = CreateVertexData(m_VertexBuffer.Get());
                if (FAILED(hr)) {
                    return hr;
                }
                m_VertexDataPending = false;
            }
        }
    }
    if (!m_IndexBuffer) {
        std::string name = "GridIndexBufferWrapper";
        AppendUniqueSuffix(name);
        const uint32_t indexSize = UsesIndices32() ? 4 : 2;
        // Two indices a line, matching BuildLineIndices: 7 lines at 16 bits take 7 * 2 * 2 = 28
        // bytes.
        m_IndexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), uint32_t(m_LineCount) * 2 * indexSize,
                                                       UsesIndices32(), 0, 0, true, true));
        if (m_IndexBuffer && m_IndexDataPending) {
            const HRESULT hr = CreateIndexData(m_IndexBuffer.Get());
            if (FAILED(hr)) {
                return hr;
            }
            m_IndexDataPending = false;
        }
    }
    if (!m_Effect) {
        m_Effect.Attach(resources->GetEffect(GRID_EFFECT, true, true));
    }
    return CSceneNode::Initialize(scene);
}

HRESULT CGrid::PreRender(IRenderContext* scene)
{
    // PostRender pops this again, so the two have to stay paired for lighting to return to its
    // former state.
    if (CRenderStateManager* states = GetRenderStateManager()) {
        states->PushRenderState(GFXRS_LIGHTING, 0);
    }
    return CSceneNode::PreRender(scene);
}

HRESULT CGrid::PostRender(IRenderContext* scene)
{
    if (CRenderStateManager* states = GetRenderStateManager()) {
        states->PopRenderState(GFXRS_LIGHTING);
    }
    return CSceneNode::PostRender(scene);
}

HRESULT CGrid::Render(IRenderContext* scene)
{
    // Not drawing here is no failure: the scene's walk would otherwise stop
    // drawing this node's later siblings for the frame.
    if (scene != nullptr && (scene->GetSceneFlags() & IScene::FLAG_NO_GRIDS) != 0) {
        return S_OK;
    }
    if (!m_InputLayout || !m_VertexBuffer || !m_IndexBuffer || !m_Effect || !m_InputLayout->IsLoaded() ||
        !m_VertexBuffer->IsLoaded() || !m_IndexBuffer->IsLoaded() || !m_Effect->IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    CRenderStateManager* states = GetRenderStateManager();
    if (drawManager == nullptr || states == nullptr) {
        return E_FAIL;
    }
    // Looked up on the first draw rather than in Initialize, since the effect object is needed and
    // the effect may still be loading then. Both are kept for later frames.
    if (!m_Technique || !m_Parameter) {
        SmartPtr<IGFXEffect> effect;
        effect.Attach(m_Effect->GetEffectObject());
        if (!effect) {
            return E_FAIL;
        }
        m_Technique.Attach(effect->GetTechniqueByName("GridShader"));
        m_Parameter.Attach(effect->GetParameterByName("matWorldViewProj"));
        if (!m_Technique || !m_Parameter) {
            // Once: the effect file stays as it is, frame after frame.
            if (!m_EffectFaultLogged) {
                EchoDebugMessage("ERROR: (CGrid) %s lacks the technique \"GridShader\" or the parameter "
                                 "\"matWorldViewProj\".",
                                 GRID_EFFECT);
                m_EffectFaultLogged = true;
            }
            return E_FAIL;
        }
    }
    m_Parameter->SetMatrix(states->GetWorldViewProjection());
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_LINELIST);
    drawManager->SetInputLayout(m_InputLayout.Get());
    drawManager->SetVertexBuffer(0, m_VertexBuffer.Get(), 0, GRID_VERTEX_BYTES);
    drawManager->SetIndexBuffer(m_IndexBuffer.Get());
    uint32_t lines = 0;
    if (m_DrawAllLines) {
        // The built count, not m_LineCount: a SetGrid after the upload changes the latter while
        // the index buffer still holds the old lines.
        lines = uint32_t(m_BuiltLineCount);
    } else if (m_OutlineOnly) {
        lines = OUTLINE_LINES;
    }
    if (SUCCEEDED(m_Technique->Begin(0))) {
        for (uint32_t pass = 0; pass < m_Technique->GetPassCount(); ++pass) {
            IGFXEffectPass* effectPass = m_Technique->GetPass(pass, false);
            // A pass that did not begin is skipped together with its EndPass; the remaining passes
            // still get their turn.
            if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                continue;
            }
            if (lines > 0) {
                // The last argument counts lines, not indices, so the outline passes 4 and reads 8
                // indices.
                drawManager->DrawIndexed(0, 0, uint32_t(m_BuiltVertexCount), lines);
            }
            effectPass->EndPass();
        }
        m_Technique->End();
    }
    return S_OK;
}
