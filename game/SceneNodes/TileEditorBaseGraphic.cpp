/*
 * Builds and draws a flat ground plate whose grid is computed on the CPU and uploaded by draw
 * tasks. Initialize fetches the layout and the effect and calls BuildPlate, which fills m_Vertices
 * and m_Indices and queues copies of them for the static buffers. Render sets matrix, texture and
 * tint through the effect's handles and issues one indexed draw per pass. The tile sizes are read
 * only when the box and the plate are made, so they must be set before Initialize; a later change
 * reaches the plate at the next BuildPlate.
 */
#include "game/SceneNodes/TileEditorBaseGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{
const char* const PLATE_EFFECT_FILE = "gfx\\fx\\fxo\\tilebuilder.fxo";
constexpr uint32_t PLATE_VERTEX_BYTES = sizeof(STileEditorPlateVertex);
// The plate is this many tiles across, cut into this many cells a side.
constexpr float PLATE_TILES = 6.0f;
// Tied to the counts in the class: 4 x 4 cells with 4 vertices, 6 indices and 2 triangles each
// make 64, 96 and 32. Raising this alone would make BuildPlate copy past the ends of its upload
// arrays.
constexpr uint32_t PLATE_DIVISIONS = 4;
constexpr float PLATE_BOX_HEIGHT = 10.0f;

// The offsets follow STileEditorPlateVertex: three floats end at 12, four more at 28 and the last
// two at 36, the stride given to SetVertexBuffer.
const GFXInputElement PLATE_INPUT_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_FLOAT4, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 28),
    GFXInputElementEnd(),
};

// Goes to the upload task along with the array: the task is given plain bytes, and delete[] needs
// the type that new[] had in BuildPlate.
void DeletePlateVertices(const void* bytes)
{
    delete[] static_cast<const STileEditorPlateVertex*>(bytes);
}

void DeletePlateIndices(const void* bytes)
{
    delete[] static_cast<const uint16_t*>(bytes);
}
} // namespace

CTileEditorBaseGraphic::CTileEditorBaseGraphic() = default;

CTileEditorBaseGraphic::~CTileEditorBaseGraphic()
{
    // The handles before the effect that made them.
    m_Plain.Reset();
    m_Textured.Reset();
    m_WorldViewProjMatrix.Reset();
    m_DiffuseTexture.Reset();
    m_TintParameter.Reset();
    m_Texture.Reset();
    m_Effect.Reset();
    m_IndexBuffer.Reset();
    m_VertexBuffer.Reset();
    m_InputLayout.Reset();
}

bool CTileEditorBaseGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_TILE_EDITOR_BASE_GRAPHIC && out != nullptr) {
        AddRef();
        *out = static_cast<ITileEditorBaseGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

// The mask is only stored: BuildPlate does not read it, so a rebuild gives the same grid and
// raises the build count. Setting the same mask again does nothing.
void CTileEditorBaseGraphic::SetSubTileMask(uint32_t mask)
{
    if (mask != m_SubTileMask) {
        m_SubTileMask = mask;
        BuildPlate();
    }
}

void CTileEditorBaseGraphic::SetTexture(IRenderContext* context, const char* textureName)
{
    if (context == nullptr) {
        return;
    }
    // A null name counts as an empty one, and both drop the texture. Without a resource manager
    // the name still changes, but the texture held so far stays.
    m_TextureName = textureName != nullptr ? textureName : "";
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources != nullptr) {
        m_Texture.Attach(m_TextureName.empty() ? nullptr : resources->GetTexture(m_TextureName.c_str(), true, true));
    }
}

void CTileEditorBaseGraphic::SetTintColor(float red, float green, float blue, float alpha)
{
    m_TintColour[0] = red;
    m_TintColour[1] = green;
    m_TintColour[2] = blue;
    m_TintColour[3] = alpha;
}

void CTileEditorBaseGraphic::GetTintColor(float colour[4]) const
{
    // The size is taken from the member because the parameter is really a pointer; the caller must
    // have room for four floats.
    std::memcpy(colour, m_TintColour, sizeof(m_TintColour));
}

HRESULT CTileEditorBaseGraphic::Initialize(IRenderContext* context)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(resources->GetInputLayout("TileEditorBaseGraphicInputLayoutWrapper",
                                                       PLATE_INPUT_ELEMENTS, -1, true, true));
    }
    // One tile, not the whole plate: a tile 10 wide gives a box from -5 to 5 in x, while the plate
    // reaches from -30 to 30.
    CBoundingBox box;
    box.InitFromMinMax({-0.5f * m_TileWidth, 0.0f, -0.5f * m_TileDepth},
                       {0.5f * m_TileWidth, PLATE_BOX_HEIGHT, 0.5f * m_TileDepth});
    SetLocalBoundingBox(&box);
    if (!m_Effect) {
        m_Effect.Attach(resources->GetEffect(PLATE_EFFECT_FILE, true, true));
    }
    BuildPlate();
    return CSceneNode::Initialize(context);
}

// Computes the grid anew, makes whichever buffers are missing and queues an upload for both. The
// resource manager is checked first, so a failure leaves the last plate as it was.
HRESULT CTileEditorBaseGraphic::BuildPlate()
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr) {
        return E_FAIL;
    }
    const float width = PLATE_TILES * m_TileWidth;
    const float depth = PLATE_TILES * m_TileDepth;
    const float cellWidth = width / float(PLATE_DIVISIONS);
    const float cellDepth = depth / float(PLATE_DIVISIONS);
    m_Vertices.clear();
    m_Indices.clear();
    // Height and colour keep the struct's defaults, 0 and white. On a plate 60 wide, x = -15 gives
    // u = (-15 + 30) / 60 * 6 = 1.5; a plate of no width or depth gets 0 instead of a division by
    // zero.
    const auto vertexAt = [&](float x, float z) {
        STileEditorPlateVertex vertex;
        vertex.x = x;
        vertex.z = z;
        // The texture repeats six times across the plate.
        vertex.u = width != 0.0f ? (x + 0.5f * width) / width * PLATE_TILES : 0.0f;
        vertex.v = depth != 0.0f ? (z + 0.5f * depth) / depth * PLATE_TILES : 0.0f;
        return vertex;
    };
    for (uint32_t row = 0; row < PLATE_DIVISIONS; ++row) {
        const float z0 = -0.5f * depth + float(row) * cellDepth;
        for (uint32_t column = 0; column < PLATE_DIVISIONS; ++column) {
            const float x0 = -0.5f * width + float(column) * cellWidth;
            // Cells share no vertices, so k is the first of this cell's four. Its two triangles
            // have the edge from corner 1 to corner 2 in common: the second cell has k = 4 and
            // gives 4, 5, 6 and 5, 6, 7.
            const uint16_t k = uint16_t(m_Vertices.size());
            m_Vertices.push_back(vertexAt(x0, z0));
            m_Vertices.push_back(vertexAt(x0 + cellWidth, z0));
            m_Vertices.push_back(vertexAt(x0, z0 + cellDepth));
            m_Vertices.push_back(vertexAt(x0 + cellWidth, z0 + cellDepth));
            for (uint16_t offset : {0, 1, 2, 1, 2, 3}) {
                m_Indices.push_back(uint16_t(k + offset));
            }
        }
    }
    ++m_BuildCount;

    // Kept and filled again by later builds, since the size is fixed: 64 * 36 = 2,304 bytes. The
    // unique suffix keeps two plates from asking for a buffer by the same name.
    if (!m_VertexBuffer) {
        std::string name = "TileEditorBaseGraphicVertexBufferWrapper";
        AppendUniqueSuffix(name);
        m_VertexBuffer.Attach(resources->GetVertexBuffer(name.c_str(), PLATE_VERTICES * PLATE_VERTEX_BYTES,
                                                         GFXBUFFERACCESS_STATIC, 0, true, true));
        if (m_VertexBuffer) {
            m_VertexBuffer->SetUsedCount(PLATE_VERTICES);
        }
    }
    if (!m_IndexBuffer) {
        std::string name = "TileEditorBaseGraphicIndexBufferWrapper";
        AppendUniqueSuffix(name);
        m_IndexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), PLATE_INDICES * uint32_t(sizeof(uint16_t)),
                                                       false, GFXBUFFERACCESS_STATIC, 0, true, true));
    }
    // Without a draw manager the plate still counts as built: the vectors are filled and only the
    // upload is left out.
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return S_OK;
    }
    if (m_VertexBuffer) {
        // The task gets a copy of its own, because the next build clears m_Vertices and the task
        // may run later.
        std::unique_ptr<STileEditorPlateVertex[]> vertices(new (std::nothrow) STileEditorPlateVertex[PLATE_VERTICES]);
        if (vertices) {
            std::copy(m_Vertices.begin(), m_Vertices.end(), vertices.get());
            SmartPtr<CUpdateVertexBufferTask> upload(
                new (std::nothrow) CUpdateVertexBufferTask(vertices.get(), PLATE_VERTICES * PLATE_VERTEX_BYTES,
                                                           DeletePlateVertices, PLATE_VERTICES, m_VertexBuffer.Get(), 0, 0));
            // The array is let go only once a task exists to own it; if the task could not be
            // allocated, the unique_ptr frees it.
            if (upload) {
                vertices.release();
                drawManager->AddTask(upload.Get());
            }
        }
    }
    if (m_IndexBuffer) {
        std::unique_ptr<uint16_t[]> indices(new (std::nothrow) uint16_t[PLATE_INDICES]);
        if (indices) {
            std::copy(m_Indices.begin(), m_Indices.end(), indices.get());
            SmartPtr<CUpdateIndexBufferTask> upload(new (std::nothrow) CUpdateIndexBufferTask(
                indices.get(), PLATE_INDICES * uint32_t(sizeof(uint16_t)), DeletePlateIndices, PLATE_INDICES,
                m_IndexBuffer.Get(), 0, 0));
            if (upload) {
                indices.release();
                drawManager->AddTask(upload.Get());
            }
        }
    }
    return S_OK;
}

// Run by Render whenever the effect object is not the one in m_HandlesFrom. The names must match
// those in the effect file; Render tests each handle before using it.
void CTileEditorBaseGraphic::LookUpEffectHandles(IGFXEffect* effect)
{
    m_HandlesFrom = effect;
    m_Textured.Attach(effect->GetTechniqueByName("TileEditorBaseGraphic"));
    m_Plain.Attach(effect->GetTechniqueByName("TileEditorBaseGraphicNoTexture"));
    m_WorldViewProjMatrix.Attach(effect->GetParameterByName("WorldViewProjMatrix"));
    m_DiffuseTexture.Attach(effect->GetParameterByName("textureTileEditorBaseGraphicGraphicDiffuse"));
    m_TintParameter.Attach(effect->GetParameterByName("vSubTileHighlightColor"));
}

HRESULT CTileEditorBaseGraphic::Render(IRenderContext* context)
{
    if (context == nullptr || !m_Effect || !m_Effect->IsLoaded()) {
        return E_FAIL;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_Effect->GetEffectObject());
    if (!effect) {
        return E_FAIL;
    }
    // A reload after a device reset makes a new effect object.
    if (effect.Get() != m_HandlesFrom) {
        LookUpEffectHandles(effect.Get());
    }
    CRenderStateManager* states = GetRenderStateManager();
    // The plate lies in world coordinates: the node's own matrix is not
    // applied.
    if (m_WorldViewProjMatrix && states != nullptr) {
        m_WorldViewProjMatrix->SetMatrix(states->GetViewProjection());
    }
    HRESULT result = S_OK;
    if (m_DiffuseTexture) {
        SmartPtr<IGFXTexture> device;
        if (m_Texture) {
            device.Attach(m_Texture->GetTexture());
        }
        // Set even when there is no texture, so that one put into the effect by an earlier draw
        // does not stay there.
        result = m_DiffuseTexture->SetTexture(device.Get());
    }
    IGFXEffectTechnique* technique = m_Untextured ? m_Plain.Get() : m_Textured.Get();
    CDrawManager* drawManager = GetDrawManager();
    // Something not yet loaded is no failure here: the frame goes without the plate and the result
    // so far is returned.
    if (technique == nullptr || drawManager == nullptr || !m_InputLayout || !m_InputLayout->IsLoaded() ||
        !m_VertexBuffer || !m_VertexBuffer->IsLoaded() || !m_IndexBuffer || !m_IndexBuffer->IsLoaded()) {
        return result;
    }
    if (m_Untextured && m_TintParameter) {
        m_TintParameter->SetFloatArray(m_TintColour, 4);
    }
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
    drawManager->SetInputLayout(m_InputLayout.Get());
    drawManager->SetVertexBuffer(0, m_VertexBuffer.Get(), 0, PLATE_VERTEX_BYTES);
    drawManager->SetIndexBuffer(m_IndexBuffer.Get());
    if (SUCCEEDED(technique->Begin(0))) {
        for (uint32_t pass = 0; pass < technique->GetPassCount(); ++pass) {
            IGFXEffectPass* effectPass = technique->GetPass(pass, false);
            // A pass that did not begin must not be ended, so it is skipped and the remaining ones
            // are still drawn.
            if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                continue;
            }
            drawManager->DrawIndexed(0, 0, PLATE_VERTICES, PLATE_TRIANGLES);
            effectPass->EndPass();
        }
        result = technique->End();
    }
    return result;
}

CTileEditorBaseGraphic* CreateTileEditorBaseGraphic(IRenderContext* context, float tileWidth, float tileDepth,
                                                    const char* textureName)
{
    if (context == nullptr) {
        EchoDebugMessage("WARNING: CreateTileEditorBaseGraphic - invalid parameters");
        return nullptr;
    }
    CTileEditorBaseGraphic* plate = new (std::nothrow) CTileEditorBaseGraphic();
    if (plate == nullptr) {
        EchoDebugMessage("WARNING: CreateTileEditorBaseGraphic - failed. Out of memory.");
        return nullptr;
    }
    plate->AddRef();
    // The sizes go in before Initialize, which makes the box and the plate from them; at their
    // default of 0 the plate would have no area.
    plate->SetTileWidth(tileWidth);
    plate->SetTileDepth(tileDepth);
    plate->SetTexture(context, textureName);
    if (FAILED(plate->Initialize(context))) {
        EchoDebugMessage("WARNING: CreateTileEditorBaseGraphic - failed to initialize with texture %s",
                         textureName != nullptr ? textureName : "");
        plate->Release();
        return nullptr;
    }
    RegisterSceneNode(plate);
    return plate;
}
