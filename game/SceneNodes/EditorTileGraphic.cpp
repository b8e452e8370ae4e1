/*
 * Keeps a pool of marked tiles and draws each active one as a textured quad. AddTile, RemoveTile
 * and RemoveAllTiles change only the records and set a dirty flag; the next Update packs the
 * active records into a gapless vertex list, queues its upload and recomputes the box. Render
 * draws the first quads of the buffers, as many as there are active tiles, so Update has to run
 * between a change and the Render that shows it. Initialize creates only what is missing, which
 * lets Render call it again after the pool has grown and dropped its buffers.
 */
#include "game/SceneNodes/EditorTileGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXRenderStates.h"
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
#include "game/GameInterfaceIds.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{
const char* const EDITOR_TILE_EFFECT_FILE = "gfx/fx/fxo/editor_tilegraphic.fxo";
const char* const EDITOR_TILE_TECHNIQUE = "EditorTileGraphic20";
constexpr uint32_t EDITOR_TILE_VERTEX_BYTES = sizeof(SEditorTileVertex);
constexpr uint32_t EDITOR_TILE_VERTICES = 4;
constexpr uint32_t EDITOR_TILE_INDICES = 6;
constexpr uint32_t EDITOR_TILE_TRIANGLES = 2;

// The offsets must follow SEditorTileVertex: position at 0, texture coordinates after 3 floats at
// 12, colour after 5 floats at 20, 36 bytes in all.
const GFXInputElement EDITOR_TILE_INPUT_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 12),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_FLOAT4, 20),
    GFXInputElementEnd(),
};

// Release function for the index upload; it must delete the same uint16_t array type that
// Initialize allocates.
void DeleteEditorTileIndices(const void* bytes)
{
    delete[] static_cast<const uint16_t*>(bytes);
}

// The colour must point to four readable floats, as 16 bytes are copied without a null check;
// AddTile has already replaced a null colour by white in the record.
SEditorTileVertex EditorTileVertex(float x, float y, float z, float u, float v, const float* colour)
{
    SEditorTileVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.u = u;
    vertex.v = v;
    std::memcpy(vertex.colour, colour, sizeof(vertex.colour));
    return vertex;
}
} // namespace

CEditorTileGraphic::CEditorTileGraphic()
{
    // Room for every tile of the pool, 500 * 4 = 2000 vertices at first, so that Update can refill
    // the list without reallocating.
    m_Vertices.reserve(size_t(m_Capacity) * EDITOR_TILE_VERTICES);
    SetDeferredRender(true);
}

CEditorTileGraphic::~CEditorTileGraphic()
{
    // The handles before the effect that made them.
    m_WorldViewProjMatrix.Reset();
    m_SelectionColourParameter.Reset();
    m_DiffuseTexture.Reset();
    m_Technique.Reset();
    m_Texture.Reset();
    m_Effect.Reset();
    m_IndexBuffer.Reset();
    m_VertexBuffer.Reset();
    m_InputLayout.Reset();
}

bool CEditorTileGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_EDITOR_TILE_GRAPHIC && out != nullptr) {
        AddRef();
        *out = static_cast<IEditorTileGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CEditorTileGraphic::Initialize(IRenderContext* context)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    // Sized only when empty, so that a later call made to replace the buffers keeps the marked
    // tiles.
    if (m_Records.empty()) {
        m_Records.resize(m_Capacity);
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(resources->GetInputLayout("EditorTileGraphicInputLayoutWrapper",
                                                       EDITOR_TILE_INPUT_ELEMENTS, -1, true, true));
    }
    if (!m_VertexBuffer) {
        std::string name = "EditorTileGraphicVertexBufferWrapper";
        // Gives each request a name of its own, so neither another graphic nor the smaller buffer
        // from before a growth is asked for again.
        AppendUniqueSuffix(name);
        m_VertexBuffer.Attach(resources->GetVertexBuffer(name.c_str(),
                                                         EDITOR_TILE_VERTEX_BYTES * EDITOR_TILE_VERTICES * m_Capacity,
                                                         GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
        if (m_VertexBuffer) {
            m_VertexBuffer->SetUsedCount(EDITOR_TILE_VERTICES * m_Capacity);
        }
    }
    if (!m_IndexBuffer) {
        const uint32_t indexCount = EDITOR_TILE_INDICES * m_Capacity;
        std::string name = "EditorTileGraphicIndexBufferWrapper";
        AppendUniqueSuffix(name);
        m_IndexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), indexCount * uint32_t(sizeof(uint16_t)), false,
                                                       GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
        std::unique_ptr<uint16_t[]> indices(new (std::nothrow) uint16_t[indexCount]);
        CDrawManager* drawManager = GetDrawManager();
        if (m_IndexBuffer && indices && drawManager != nullptr) {
            // The indices depend only on the position of a quad in the buffer, not on which tile
            // it shows. As Update packs active tiles without gaps, this pattern can be written
            // once for the whole pool and stay unchanged when tiles come and go.
            for (uint32_t t = 0; t < m_Capacity; ++t) {
                const uint16_t first = uint16_t(EDITOR_TILE_VERTICES * t);
                // Two triangles sharing the edge between corners 1 and 2, in the corner order that
                // Update writes. The quad at t = 1 starts at vertex 4 and gets 4, 5, 6 and 6, 5,
                // 7.
                const uint16_t quad[EDITOR_TILE_INDICES] = {first,
                                                            uint16_t(first + 1),
                                                            uint16_t(first + 2),
                                                            uint16_t(first + 2),
                                                            uint16_t(first + 1),
                                                            uint16_t(first + 3)};
                std::memcpy(indices.get() + EDITOR_TILE_INDICES * t, quad, sizeof(quad));
            }
            SmartPtr<CUpdateIndexBufferTask> upload(new (std::nothrow) CUpdateIndexBufferTask(
                indices.get(), indexCount * uint32_t(sizeof(uint16_t)), DeleteEditorTileIndices, indexCount,
                m_IndexBuffer.Get(), 0, 0));
            if (upload) {
                // The task now frees the array through DeleteEditorTileIndices; without a task the
                // unique_ptr still does.
                indices.release();
                drawManager->AddTask(upload.Get());
            }
        }
    }
    if (context != nullptr && !m_Effect) {
        m_Effect.Attach(resources->GetEffect(EDITOR_TILE_EFFECT_FILE, true, true));
    }
    // A vertex buffer made here is still empty, so the next Update must write the vertices even if
    // no tile has changed.
    m_GeometryDirty = true;
    return CSceneNode::Initialize(context);
}

void CEditorTileGraphic::SetTileWidth(float width)
{
    // Only a new value marks the node dirty. The quads take the width when Update next rebuilds
    // the vertices.
    if (width != m_TileWidth) {
        SetDirty(true);
    }
    m_TileWidth = width;
}

void CEditorTileGraphic::SetTileDepth(float depth)
{
    if (depth != m_TileDepth) {
        SetDirty(true);
    }
    m_TileDepth = depth;
}

void CEditorTileGraphic::SetSelectionColor(float red, float green, float blue, float alpha)
{
    // Render passes this colour to the effect as a parameter, so the vertices need no rebuild.
    m_SelectionColour[0] = red;
    m_SelectionColour[1] = green;
    m_SelectionColour[2] = blue;
    m_SelectionColour[3] = alpha;
    SetDirty(true);
}

bool CEditorTileGraphic::AddTile(float centreX, float centreZ, float heightMinusXMinusZ, float heightPlusXMinusZ,
                                 float heightPlusXPlusZ, float heightMinusXPlusZ, int32_t column, int32_t row,
                                 const float* colour)
{
    // Adding the 501st tile raises the capacity from 500 to 600. The resize keeps the existing
    // records and appends inactive ones, so the search below finds a free slot.
    if (m_ActiveCount >= m_Capacity) {
        // The pool grows; the buffers sized for the old one are made again
        // by the next draw.
        m_Capacity += GROWTH_STEP;
        m_Records.resize(m_Capacity);
        m_Vertices.reserve(size_t(m_Capacity) * EDITOR_TILE_VERTICES);
        // Render takes a missing buffer as the sign to call Initialize, which makes both again at
        // the new capacity and marks the geometry dirty for the following Update.
        m_VertexBuffer.Reset();
        m_IndexBuffer.Reset();
        m_GeometryDirty = true;
        SetDirty(true);
    }
    bool filled = false;
    // The first free slot is taken, so a removed tile's place is reused and the drawing order
    // follows the slots, not the order of adding. Before Initialize has sized the pool there is no
    // slot, and the result is false.
    for (SEditorTileRecord& record : m_Records) {
        if (record.active) {
            continue;
        }
        record.column = int16_t(column);
        record.row = int16_t(row);
        record.centreX = centreX;
        record.centreZ = centreZ;
        // The arguments go round the tile, while the record holds both -x corners first, as the
        // index pattern expects. Heights passed as 1, 2, 3, 4 are stored as 1, 4, 2, 3.
        record.heights[0] = heightMinusXMinusZ;
        record.heights[1] = heightMinusXPlusZ;
        record.heights[2] = heightPlusXMinusZ;
        record.heights[3] = heightPlusXPlusZ;
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        std::memcpy(record.colour, colour != nullptr ? colour : white, sizeof(record.colour));
        record.active = true;
        ++m_ActiveCount;
        filled = true;
        break;
    }
    m_GeometryDirty = true;
    SetDirty(true);
    return filled;
}

bool CEditorTileGraphic::RemoveTile(int32_t column, int32_t row)
{
    bool removed = false;
    for (SEditorTileRecord& record : m_Records) {
        // The key is narrowed to 16 bits just as AddTile stored it, so both sides of the
        // comparison match. If a tile was added twice, one call removes one record.
        if (record.active && record.column == int16_t(column) && record.row == int16_t(row)) {
            record.active = false;
            --m_ActiveCount;
            removed = true;
            break;
        }
    }
    m_GeometryDirty = true;
    SetDirty(true);
    return removed;
}

void CEditorTileGraphic::RemoveAllTiles()
{
    // The records stay allocated and the capacity is kept. With a count of zero Render skips the
    // draw, so the old contents of the vertex buffer do not show.
    for (SEditorTileRecord& record : m_Records) {
        record.active = false;
    }
    m_ActiveCount = 0;
    m_GeometryDirty = true;
    SetDirty(true);
}

void CEditorTileGraphic::SetTexture(IRenderContext* context, const char* textureName)
{
    if (context == nullptr) {
        return;
    }
    // The name is kept even if no texture is found. A null or empty name drops the current texture
    // without a warning.
    m_TextureName = textureName != nullptr ? textureName : "";
    m_Texture.Reset();
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources != nullptr && !m_TextureName.empty()) {
        m_Texture.Attach(resources->GetTexture(m_TextureName.c_str(), true, true));
        if (!m_Texture) {
            // Drawn without it the marks would be dark squares over the tiles.
            EchoDebugMessage("WARNING: CEditorTileGraphic - no texture %s: the marks are left out",
                             m_TextureName.c_str());
        }
    }
    SetDirty(true);
}

void CEditorTileGraphic::GetBounds(float minimum[3], float maximum[3]) const
{
    std::memcpy(minimum, m_BoundsMinimum, sizeof(m_BoundsMinimum));
    std::memcpy(maximum, m_BoundsMaximum, sizeof(m_BoundsMaximum));
}

HRESULT CEditorTileGraphic::Update(float seconds)
{
    if (m_GeometryDirty) {
        // Starts inverted, so that the first tile replaces every x and z limit.
        float minimum[3] = {999999.0f, 999999.0f, 999999.0f};
        float maximum[3] = {-999999.0f, -999999.0f, -999999.0f};
        // Starting from 0 keeps the top of the box at or above its bottom, which is fixed at 0
        // below, even if all corners lie lower.
        float highest = 0.0f;
        const float hw = 0.5f * m_TileWidth;
        const float hd = 0.5f * m_TileDepth;
        m_Vertices.clear();
        for (const SEditorTileRecord& record : m_Records) {
            if (!record.active) {
                continue;
            }
            const float cx = record.centreX;
            const float cz = record.centreZ;
            // The corners follow the order of record.heights. With a width of 10 and a centre at x
            // = 25 the quad runs from 20 to 30; u grows with x, while v falls from 1 at the -z
            // edge to 0 at the +z edge.
            m_Vertices.push_back(EditorTileVertex(cx - hw, record.heights[0], cz - hd, 0.0f, 1.0f, record.colour));
            m_Vertices.push_back(EditorTileVertex(cx - hw, record.heights[1], cz + hd, 0.0f, 0.0f, record.colour));
            m_Vertices.push_back(EditorTileVertex(cx + hw, record.heights[2], cz - hd, 1.0f, 1.0f, record.colour));
            m_Vertices.push_back(EditorTileVertex(cx + hw, record.heights[3], cz + hd, 1.0f, 0.0f, record.colour));
            minimum[0] = std::min(minimum[0], cx - hw);
            minimum[2] = std::min(minimum[2], cz - hd);
            maximum[0] = std::max(maximum[0], cx + hw);
            maximum[2] = std::max(maximum[2], cz + hd);
            highest = std::max({highest, record.heights[0], record.heights[1], record.heights[2], record.heights[3]});
            maximum[1] = highest;
        }
        CDrawManager* drawManager = GetDrawManager();
        // Only the active part is sent: three tiles make 12 vertices, or 432 bytes. With no tiles
        // nothing is uploaded.
        if (m_VertexBuffer && drawManager != nullptr && !m_Vertices.empty()) {
            // Without a release function the task copies the vertices now.
            SmartPtr<CUpdateVertexBufferTask> upload(new (std::nothrow) CUpdateVertexBufferTask(
                m_Vertices.data(), uint32_t(m_Vertices.size()) * EDITOR_TILE_VERTEX_BYTES, nullptr, 0,
                m_VertexBuffer.Get(), 0, 0));
            if (upload) {
                drawManager->AddTask(upload.Get());
            }
        }
        minimum[1] = 0.0f;
        std::memcpy(m_BoundsMinimum, minimum, sizeof(minimum));
        std::memcpy(m_BoundsMaximum, maximum, sizeof(maximum));
        // With no active tiles the inverted limits would make no valid box, so the node keeps its
        // last one.
        if (!m_Vertices.empty()) {
            CBoundingBox box;
            box.InitFromMinMax({minimum[0], minimum[1], minimum[2]}, {maximum[0], maximum[1], maximum[2]});
            SetLocalBoundingBox(&box);
        }
        m_GeometryDirty = false;
    }
    // The scene node's update runs whether or not the geometry changed, and its result is not
    // passed on.
    CSceneNode::Update(seconds);
    return S_OK;
}

// Replaces all four handles together and remembers the effect object they came from, which Render
// compares with the current one. Parameters that are not found are tolerated, as Render tests each
// before use.
void CEditorTileGraphic::LookUpEffectHandles(IGFXEffect* effect)
{
    m_HandlesFrom = effect;
    m_Technique.Attach(effect->GetTechniqueByName(EDITOR_TILE_TECHNIQUE));
    m_WorldViewProjMatrix.Attach(effect->GetParameterByName("WorldViewProjMatrix"));
    m_SelectionColourParameter.Attach(effect->GetParameterByName("fTileGraphicSelectionColor"));
    m_DiffuseTexture.Attach(effect->GetParameterByName("textureTileGraphicDiffuse"));
}

HRESULT CEditorTileGraphic::Render(IRenderContext* context)
{
    if (!m_VertexBuffer || !m_IndexBuffer) {
        // The result is ignored: if a buffer is still missing, the next Render tries again.
        Initialize(context);
        return S_OK;
    }
    SmartPtr<IGFXEffect> effect;
    if (m_Effect && m_Effect->IsLoaded()) {
        effect.Attach(m_Effect->GetEffectObject());
    }
    // A reload after a device reset makes a new effect object: the handles
    // of the old one would set nothing.
    if (effect && effect.Get() != m_HandlesFrom) {
        LookUpEffectHandles(effect.Get());
    }
    // This is also the case until the effect has loaded for the first time, so E_FAIL can be
    // returned in the first frames.
    if (!m_Technique) {
        return E_FAIL;
    }
    CRenderStateManager* states = GetRenderStateManager();
    CDrawManager* drawManager = GetDrawManager();
    // Without a texture or active tiles the draw is skipped, but the scene node's Render still
    // runs.
    if (states != nullptr && drawManager != nullptr && m_ActiveCount > 0 && m_Texture) {
        // Marks lie on the ground and must never sink into it.
        states->PushRenderState(GFXRS_ZENABLE, 0);
        if (m_WorldViewProjMatrix) {
            m_WorldViewProjMatrix->SetMatrix(states->GetWorldViewProjection());
        }
        if (m_SelectionColourParameter) {
            m_SelectionColourParameter->SetFloatArray(m_SelectionColour, 4);
        }
        if (m_DiffuseTexture) {
            // Fetched at each draw, so the parameter is given what the wrapper holds now.
            SmartPtr<IGFXTexture> device;
            if (m_Texture) {
                device.Attach(m_Texture->GetTexture());
            }
            m_DiffuseTexture->SetTexture(device.Get());
        }
        if (m_InputLayout && m_InputLayout->IsLoaded() && m_VertexBuffer->IsLoaded() && m_IndexBuffer->IsLoaded()) {
            drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
            drawManager->SetInputLayout(m_InputLayout.Get());
            drawManager->SetVertexBuffer(0, m_VertexBuffer.Get(), 0, EDITOR_TILE_VERTEX_BYTES);
            drawManager->SetIndexBuffer(m_IndexBuffer.Get());
            if (SUCCEEDED(m_Technique->Begin(0))) {
                for (uint32_t pass = 0; pass < m_Technique->GetPassCount(); ++pass) {
                    IGFXEffectPass* effectPass = m_Technique->GetPass(pass, false);
                    if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                        continue;
                    }
                    // The active quads fill the front of the buffers, so three tiles draw 12
                    // vertices and 6 triangles and the remaining indices go unused.
                    drawManager->DrawIndexed(0, 0, EDITOR_TILE_VERTICES * m_ActiveCount,
                                             EDITOR_TILE_TRIANGLES * m_ActiveCount);
                    effectPass->EndPass();
                }
                m_Technique->End();
            }
        }
        states->PopRenderState(GFXRS_ZENABLE);
    }
    return CSceneNode::Render(context);
}

// The caller receives a reference and must release it.
CEditorTileGraphic* CreateEditorTileGraphic(IRenderContext* context, float tileWidth, float tileDepth,
                                            const char* textureName)
{
    if (context == nullptr) {
        EchoDebugMessage("WARNING: CreateEditorTileGraphic - invalid parameters");
        return nullptr;
    }
    CEditorTileGraphic* graphic = new (std::nothrow) CEditorTileGraphic();
    if (graphic == nullptr) {
        EchoDebugMessage("WARNING: CreateEditorTileGraphic - failed. out of memory");
        return nullptr;
    }
    // Taken before any other call on the node; the failure path below gives it back.
    graphic->AddRef();
    // Size and texture are set before Initialize, which marks the geometry dirty, so the first
    // Update already builds quads of this size.
    graphic->SetTileWidth(tileWidth);
    graphic->SetTileDepth(tileDepth);
    graphic->SetTexture(context, textureName);
    if (FAILED(graphic->Initialize(context))) {
        EchoDebugMessage("WARNING: CreateEditorTileGraphic - failed to initialize");
        graphic->Release();
        return nullptr;
    }
    // Registered only after Initialize has succeeded, so a node that is released on failure never
    // enters the registry.
    RegisterSceneNode(graphic);
    return graphic;
}
