/*
 * Collects many small meshes into shared arrays, sends them to the graphics buffers and draws
 * them. AppendTerrainPiece runs once a piece, UploadTerrainPieceGeometry then makes missing
 * buffers and queues the data, and DrawTerrainPieceGeometry binds the result and walks the
 * record's draws. The upload does not copy counts or draws from the arrays into the record, so the
 * caller must set them, and must choose the capacities before the upload. When only the fog
 * changes, the fog stream alone is sent again.
 */
#include "game/SceneNodes/TerrainPieceGeometry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"
#include "game/SceneNodes/QueuedTaskCount.h"
#include "game/Terrain/TerrainElementMesh.h"

#include <new>

namespace
{
constexpr uint32_t PIECE_VERTEX_BYTES = 32;
constexpr uint32_t PIECE_FOG_MORPH_BYTES = 4;

// The offsets 0, 12 and 24 follow the order in which AppendTerrainPiece writes its eight floats. A
// change to either side needs the other, and the strides above, changed with it.
const GFXInputElement PIECE_INPUT_ELEMENTS[] = {
    {GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0, 0, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 0, 12, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 0, 24, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 1, 0, GFXDECLMETHOD_DEFAULT, 1, 0},
    GFXInputElementEnd(),
};

std::string MakeTerrainPieceBufferName(const char* format, const std::string& name, unsigned long instance)
{
    std::string text;
    FormatString(text, format, name.c_str(), instance);
    // Environment name and instance number can be the same when a buffer is made again, so the
    // suffix keeps the new name apart from the old one.
    AppendUniqueSuffix(text);
    return text;
}

void QueueTerrainPieceVertexUpload(const void* bytes, uint32_t length, uint32_t count, CVertexBufferWrapper* buffer,
                                    CQueuedTaskCount& tasks)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || buffer == nullptr || length == 0) {
        return;
    }
    SmartPtr<CUpdateVertexBufferTask> task(
        new (std::nothrow) CUpdateVertexBufferTask(bytes, length, nullptr, count, buffer, 0, 0));
    // The allocation gives null when memory runs out, and then nothing is queued.
    if (task) {
        tasks.Queue(drawManager, task.Get());
    }
}
} // namespace

const GFXInputElement* GetTerrainElementFogMorphInputElements()
{
    return PIECE_INPUT_ELEMENTS;
}

void STerrainPieceGeometry::ReleaseBuffers()
{
    // The creation flags, counts and draws are left alone. Whoever wants buffers again must set
    // both flags to 1 before the next upload.
    vertexBuffer.Reset();
    fogMorphBuffer.Reset();
    indexBuffer.Reset();
    diffuseTexture.Reset();
}

void AppendTerrainPiece(STerrainPieceArrays& arrays, const TerrainElementMeshData& mesh, const float* matrix,
                        float fogMorph, bool rewrite, const float* origin)
{
    const float none[3] = {0.0f, 0.0f, 0.0f};
    const float* shift = origin != nullptr ? origin : none;
    const uint32_t count = uint32_t(mesh.vertices.size());
    if (count == 0) {
        return;
    }
    // The test counts the vertices of the current draw, not those of the whole array. With 65,000
    // in the first draw, a piece of 1,000 would reach 66,000, so a second draw starts with
    // baseVertex 65,000 and its own indices begin at 0 again.
    if (arrays.draws.empty() || arrays.draws.back().vertexCount + count > TERRAIN_PIECE_DRAW_VERTICES) {
        STerrainPieceDraw draw;
        draw.baseVertex = int32_t(arrays.vertexCount);
        // Without rewrite no indices are collected and this stays 0 for every draw, so once there
        // is a second draw only a rewrite gives its true start.
        draw.firstIndex = uint32_t(arrays.indices.size());
        arrays.draws.push_back(draw);
    }
    // The reference is taken after the push_back above, which may move the elements.
    STerrainPieceDraw& draw = arrays.draws.back();
    // Read before the count grows below: index 3 of a piece that follows 100 vertices in this draw
    // is stored as 103, and baseVertex is added when drawing.
    const uint32_t base = draw.vertexCount;
    for (const SMeshVertex& v : mesh.vertices) {
        if (rewrite) {
            // The matrix is read only with rewrite. The origin is subtracted from the position
            // alone, and the normal is stored as the transform returns it.
            const SVector3 p = TransformCoord(matrix, SVector3{v.x, v.y, v.z});
            const SVector3 n = TransformNormal(matrix, SVector3{v.nx, v.ny, v.nz});
            arrays.vertices.insert(arrays.vertices.end(),
                                   {p.x - shift[0], p.y - shift[1], p.z - shift[2], n.x, n.y, n.z, v.u, v.v});
        }
        // One value goes in for each vertex even without rewrite. Such a pass must append the same
        // pieces in the same order as the last rewrite, or the values land on other pieces'
        // vertices.
        arrays.fogMorph.push_back(fogMorph);
    }
    if (rewrite) {
        for (uint16_t index : mesh.indices) {
            arrays.indices.push_back(uint16_t(base + index));
        }
    }
    draw.vertexCount += count;
    draw.triangleCount += uint32_t(mesh.triangleCount);
    arrays.vertexCount += count;
    arrays.triangleCount += uint32_t(mesh.triangleCount);
}

uint32_t GetTerrainPieceCapacity(uint32_t count, uint32_t capacity)
{
    // A count that is a whole multiple still moves one step further: 4,000 with a capacity of
    // 2,000 gives 6,000.
    return count > capacity ? (count / TERRAIN_PIECE_CAPACITY_STEP + 1) * TERRAIN_PIECE_CAPACITY_STEP : capacity;
}

HRESULT UploadTerrainPieceGeometry(STerrainPieceGeometry& record, STerrainPieceArrays& arrays, bool rewrite,
                                   CResourceManager* resources, const char* vertexName, const char* fogMorphName,
                                   const char* indexName, unsigned long instance,
                                   CQueuedTaskCount& tasks)
{
    if (resources == nullptr) {
        return E_FAIL;
    }
    // Indices and vertices have separate flags, so one can grow without the other being made
    // again. A new buffer has no piece data yet, so a call that makes the index or vertex buffer
    // needs rewrite as well.
    if (record.indexBufferNeedsCreation != 0) {
        record.indexBuffer.Reset();
        const std::string name = MakeTerrainPieceBufferName(indexName, record.environmentName, instance);
        // The capacity counts indices of two bytes, so 2,000 of them take 4,000 bytes.
        record.indexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), record.indexCapacity * 2, false,
                                                            GFXBUFFERACCESS_STATIC, 0, true, true));
        if (!record.indexBuffer) {
            return E_FAIL;
        }
        // Cleared only once the buffer is there, so after a failure the next call tries again.
        record.indexBufferNeedsCreation = 0;
    }
    if (rewrite && !arrays.indices.empty()) {
        CDrawManager* drawManager = GetDrawManager();
        SmartPtr<CUpdateIndexBufferTask> task(new (std::nothrow) CUpdateIndexBufferTask(
            arrays.indices.data(), uint32_t(arrays.indices.size() * 2), nullptr, uint32_t(arrays.indices.size()),
            record.indexBuffer.Get(), 0, 0));
        if (drawManager != nullptr && task) {
            tasks.Queue(drawManager, task.Get());
        }
    }
    if (record.vertexBufferNeedsCreation != 0) {
        record.vertexBuffer.Reset();
        record.fogMorphBuffer.Reset();
        const std::string name = MakeTerrainPieceBufferName(vertexName, record.environmentName, instance);
        record.vertexBuffer.Attach(resources->GetVertexBuffer(name.c_str(), record.vertexCapacity * PIECE_VERTEX_BYTES,
                                                              GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
        const std::string fogName = MakeTerrainPieceBufferName(fogMorphName, record.environmentName, instance);
        record.fogMorphBuffer.Attach(resources->GetVertexBuffer(
            fogName.c_str(), record.vertexCapacity * PIECE_FOG_MORPH_BYTES, GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0,
            true, true));
        // Both streams share one capacity and one flag, so they count as made only together.
        if (!record.vertexBuffer || !record.fogMorphBuffer) {
            return E_FAIL;
        }
        // The used count covers the whole capacity, not the vertices written. How much is drawn
        // comes from the record's draws.
        record.vertexBuffer->SetUsedCount(record.vertexCapacity);
        record.fogMorphBuffer->SetUsedCount(record.vertexCapacity);
        record.vertexBufferNeedsCreation = 0;
    }
    if (rewrite) {
        QueueTerrainPieceVertexUpload(arrays.vertices.data(), uint32_t(arrays.vertices.size() * sizeof(float)),
                                      arrays.vertexCount, record.vertexBuffer.Get(), tasks);
    }
    QueueTerrainPieceVertexUpload(arrays.fogMorph.data(), uint32_t(arrays.fogMorph.size() * sizeof(float)),
                                  arrays.vertexCount, record.fogMorphBuffer.Get(), tasks);
    return S_OK;
}

int32_t IsTerrainPieceGeometryDrawable(const STerrainPieceGeometry& record)
{
    // Each pointer is tested before its IsLoaded call, so a record without buffers simply gives 0.
    return record.vertexBuffer && record.vertexBuffer->IsLoaded() && record.fogMorphBuffer &&
                   record.fogMorphBuffer->IsLoaded() && record.indexBuffer && record.indexBuffer->IsLoaded() &&
                   record.vertexCount != 0 && record.indexCount != 0
               ? 1
               : 0;
}

HRESULT DrawTerrainPieceGeometry(const STerrainPieceGeometry& record, IGFXEffectTechnique* technique)
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    if (!renderer || technique == nullptr || !record.vertexBuffer || !record.fogMorphBuffer || !record.indexBuffer) {
        return E_FAIL;
    }
    SmartPtr<IGFXBuffer> vertices;
    // Attach takes over the reference from GetBuffer, so each return below releases it.
    vertices.Attach(record.vertexBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> fogMorph;
    fogMorph.Attach(record.fogMorphBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> indices;
    indices.Attach(record.indexBuffer->GetBuffer());
    if (!vertices || !fogMorph || !indices) {
        return E_FAIL;
    }
    // One vertex index selects from both streams: vertex 100 lies at byte 3,200 of stream 0 and at
    // byte 400 of stream 1.
    renderer->SetVertexBuffer(0, vertices.Get(), 0, PIECE_VERTEX_BYTES);
    renderer->SetVertexBuffer(1, fogMorph.Get(), 0, PIECE_FOG_MORPH_BYTES);
    renderer->SetIndexBuffer(indices.Get());
    HRESULT result = S_OK;
    for (uint32_t pass = 0; pass < technique->GetPassCount(); ++pass) {
        IGFXEffectPass* effectPass = technique->GetPass(pass, false);
        // A pass that did not begin is skipped without EndPass, which must only follow a
        // successful BeginPass. If no pass begins, or the record has no draws, the result stays
        // S_OK.
        if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
            continue;
        }
        for (const STerrainPieceDraw& draw : record.draws) {
            result = renderer->DrawIndexed(draw.baseVertex, draw.firstIndex, draw.vertexCount, draw.triangleCount);
        }
        effectPass->EndPass();
    }
    return result;
}
