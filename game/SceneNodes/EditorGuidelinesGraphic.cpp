/*
 * Builds a flat grid of coloured lines in memory and draws it as a line list through an effect.
 * SetGrid only stores the sizes and the origin; Initialize turns them into vertices, asks the
 * resource manager for the input layout, effect and vertex buffer, and queues a copy of the
 * vertices for upload. Render draws from that buffer once the resources report themselves loaded.
 * Vertex count and buffer are both set in Initialize, so a changed grid shows only after
 * Initialize has run again.
 */
#include "game/SceneNodes/EditorGuidelinesGraphic.h"

#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateVertexBufferTask.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace
{
const char* const GUIDELINE_EFFECT_FILE = "gfx/fx/fxo/Grid.fxo";
const char* const GUIDELINE_INPUT_LAYOUT = "EditorGuidelineVertexInputLayout";
constexpr uint32_t GUIDELINE_VERTEX_BYTES = sizeof(SEditorGuidelineVertex);

// The byte offsets must follow SEditorGuidelineVertex: three position floats fill bytes 0 to 11,
// so the colour starts at 12 and its four floats end at 28.
const GFXInputElement GUIDELINE_INPUT_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_FLOAT4, 12),
    GFXInputElementEnd(),
};

// Handed to the upload task as its release function. The cast back to the vertex type is needed
// because delete[] must see the type that Initialize allocated with new[].
void DeleteGuidelineVertices(const void* bytes)
{
    delete[] static_cast<const SEditorGuidelineVertex*>(bytes);
}

SEditorGuidelineVertex GuidelineVertex(float x, float y, float z, float red, float green, float blue)
{
    SEditorGuidelineVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.colour[0] = red;
    vertex.colour[1] = green;
    vertex.colour[2] = blue;
    vertex.colour[3] = 1.0f;
    return vertex;
}
} // namespace

CEditorGuidelinesGraphic::CEditorGuidelinesGraphic() = default;

// The parameter and technique go before the effect they were looked up in.
CEditorGuidelinesGraphic::~CEditorGuidelinesGraphic()
{
    m_WorldViewProj.Reset();
    m_Technique.Reset();
    m_Effect.Reset();
    m_VertexBuffer.Reset();
    m_InputLayout.Reset();
}

bool CEditorGuidelinesGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    // With a null out the request falls through to the scene node. On a match the caller receives
    // a reference of its own and must release it.
    if (interfaceId == IID_EDITOR_GUIDELINES_GRAPHIC && out != nullptr) {
        AddRef();
        *out = static_cast<IEditorGuidelinesGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

void CEditorGuidelinesGraphic::SetGrid(uint32_t columns, uint32_t rows, float cellWidth, float cellDepth,
                                       const float* origin)
{
    // Nothing is rebuilt here, so Render keeps drawing the old lines with the old count, which
    // still match the buffer.
    m_Columns = columns;
    m_Rows = rows;
    m_CellWidth = cellWidth;
    m_CellDepth = cellDepth;
    if (origin != nullptr) {
        std::memcpy(m_Origin, origin, sizeof(m_Origin));
    }
}

HRESULT CEditorGuidelinesGraphic::Initialize(IRenderContext* context)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    m_InputLayout.Attach(
        resources->GetInputLayout(GUIDELINE_INPUT_LAYOUT, GUIDELINE_INPUT_ELEMENTS, -1, true, true));
    // A new effect object needs its handles looked up again.
    m_WorldViewProj.Reset();
    m_Technique.Reset();
    m_Effect.Attach(resources->GetEffect(GUIDELINE_EFFECT_FILE, true, true));

    // Two vertices for each of the rows + 1 and columns + 1 boundary lines, and two for the
    // upright line. The default 10 x 10 grid gives 22 + 22 + 2 = 46 vertices, or 1288 bytes. The
    // count must equal the number of push_back calls below, as it sizes the buffer, the upload and
    // the draw.
    m_VertexCount = 2 * (m_Rows + 1) + 2 * (m_Columns + 1) + 2;
    char name[64];
    // The count is part of the name, for example EditorGuidelineVertexBuffer_46, so a grid with
    // another count asks for another buffer.
    std::snprintf(name, sizeof(name), "%s_%d", "EditorGuidelineVertexBuffer", int(m_VertexCount));
    m_VertexBuffer.Attach(resources->GetVertexBuffer(name, m_VertexCount * GUIDELINE_VERTEX_BYTES,
                                                     GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
    if (m_VertexBuffer) {
        m_VertexBuffer->SetUsedCount(m_VertexCount);
    }

    const float width = float(m_Columns) * m_CellWidth;
    const float depth = float(m_Rows) * m_CellDepth;
    const float x0 = m_Origin[0];
    const float y0 = m_Origin[1];
    const float z0 = m_Origin[2];
    m_Vertices.clear();
    m_Vertices.reserve(m_VertexCount);
    // Steps by repeated addition, as the lines are laid one after another.
    float z = z0;
    // Runs to r == m_Rows inclusive, because n cells have n + 1 boundaries; zero rows still give
    // one line.
    for (uint32_t r = 0; r <= m_Rows; ++r) {
        const float red = r == 0 ? 1.0f : 0.0f;
        m_Vertices.push_back(GuidelineVertex(x0, y0, z, red, 0.0f, 0.0f));
        m_Vertices.push_back(GuidelineVertex(x0 + width, y0, z, red, 0.0f, 0.0f));
        z += m_CellDepth;
    }
    float x = x0;
    for (uint32_t c = 0; c <= m_Columns; ++c) {
        const float blue = c == 0 ? 1.0f : 0.0f;
        m_Vertices.push_back(GuidelineVertex(x, y0, z0, 0.0f, 0.0f, blue));
        m_Vertices.push_back(GuidelineVertex(x, y0, z0 + depth, 0.0f, 0.0f, blue));
        x += m_CellWidth;
    }
    m_Vertices.push_back(GuidelineVertex(x0, y0, z0, 0.0f, 1.0f, 0.0f));
    m_Vertices.push_back(GuidelineVertex(x0, y0 + width, z0, 0.0f, 1.0f, 0.0f));

    CDrawManager* drawManager = GetDrawManager();
    if (m_VertexBuffer && drawManager != nullptr) {
        // The task gets its own heap copy, so m_Vertices can stay behind for GetVertices and be
        // rebuilt without touching a queued upload.
        std::unique_ptr<SEditorGuidelineVertex[]> upload(new (std::nothrow) SEditorGuidelineVertex[m_VertexCount]);
        if (upload) {
            std::copy(m_Vertices.begin(), m_Vertices.end(), upload.get());
            SmartPtr<CUpdateVertexBufferTask> task(new (std::nothrow) CUpdateVertexBufferTask(
                upload.get(), m_VertexCount * GUIDELINE_VERTEX_BYTES, DeleteGuidelineVertices, m_VertexCount,
                m_VertexBuffer.Get(), 0, 0));
            if (task) {
                // Ownership passes to the task only once it exists. Had its allocation failed, the
                // unique_ptr would still free the copy.
                upload.release();
                drawManager->AddTask(task.Get());
            }
        }
    }
    // A missing layout, effect or buffer does not fail Initialize; Render checks for them instead.
    return CSceneNode::Initialize(context);
}

HRESULT CEditorGuidelinesGraphic::Render(IRenderContext* /*context*/)
{
    if (!m_Effect || !m_Effect->IsLoaded()) {
        return S_OK;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_Effect->GetEffectObject());
    if (!effect) {
        return S_OK;
    }
    // Looked up at the first Render that finds the effect loaded, then kept until Initialize
    // resets it.
    if (!m_Technique) {
        m_Technique.Attach(effect->GetTechniqueByName("GridShader"));
    }
    if (!m_WorldViewProj) {
        m_WorldViewProj.Attach(effect->GetParameterByName("matWorldViewProj"));
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (m_WorldViewProj && states != nullptr) {
        m_WorldViewProj->SetMatrix(states->GetWorldViewProjection());
    }
    CDrawManager* drawManager = GetDrawManager();
    HRESULT result = S_OK;
    if (drawManager != nullptr && m_Technique && m_InputLayout && m_InputLayout->IsLoaded() && m_VertexBuffer &&
        m_VertexBuffer->IsLoaded()) {
        drawManager->SetPrimitiveTopology(GFXTOPOLOGY_LINELIST);
        drawManager->SetInputLayout(m_InputLayout.Get());
        drawManager->SetVertexBuffer(0, m_VertexBuffer.Get(), 0, GUIDELINE_VERTEX_BYTES);
        if (SUCCEEDED(m_Technique->Begin(0))) {
            for (uint32_t pass = 0; pass < m_Technique->GetPassCount(); ++pass) {
                IGFXEffectPass* effectPass = m_Technique->GetPass(pass, false);
                // A pass that did not begin is skipped without EndPass, which pairs only with a
                // successful BeginPass.
                if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                    continue;
                }
                result = drawManager->Draw(m_VertexCount, 0);
                effectPass->EndPass();
            }
            m_Technique->End();
        }
    }
    return result;
}
