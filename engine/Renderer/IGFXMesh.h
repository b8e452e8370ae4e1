#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IGFXBuffer;
class IGFXMeshBuffer;
struct GFXInputElement;

// An indexed triangle mesh with its subsets (attribute ids per face). Made by
// the renderer (CreateMesh, CloneMesh, LoadMeshFromX) and the skin
// conversions. Adjacency arrays hold three 32-bit entries a face (the
// neighbour across each edge, 0xFFFFFFFF for none), sized by the caller.
// Every operation gives E_FAIL (0 for counts) when the object holds no mesh.
class IGFXMesh : public ICoreUnknown
{
public:
    // E_FAIL when the mesh is invalid; with log set, the findings go to the log.
    virtual HRESULT Validate(const uint32_t* adjacency, bool log) = 0;
    // GFXMESH bits.
    virtual uint32_t GetOptions() = 0;
    virtual uint32_t GetNumVertices() = 0;
    virtual uint32_t GetNumFaces() = 0;
    // options: GFXMESHOPT bits. faceRemap (one entry a face) may be null; a
    // vertex remap is handed out only when vertexRemap is given.
    virtual HRESULT OptimizeInplace(uint32_t options, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                                    uint32_t* faceRemap, IGFXMeshBuffer** vertexRemap) = 0;
    // The cleaned mesh replaces the one held.
    virtual HRESULT Clean(GFXCLEANTYPE cleanType, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                          bool log) = 0;
    // One attribute id a face.
    virtual HRESULT LockAttributeBuffer(GFXLOCKTYPE lockType, uint32_t** attributes) = 0;
    virtual HRESULT UnlockAttributeBuffer() = 0;
    // With a null table only *count is written; else *count entries at most.
    virtual HRESULT GetAttributeTable(GFXAttributeRange* table, uint32_t* count) = 0;
    // 0 until someone sets it; free for the mesh's owner.
    virtual uint32_t GetUserValue() const = 0;
    // Writes the layout, end element included, into room for
    // GFX_MAX_INPUT_ELEMENTS + 1 elements.
    virtual HRESULT GetDeclaration(GFXInputElement* elements) = 0;
    virtual uint32_t GetNumBytesPerVertex() = 0;
    // A new buffer object on the mesh's vertices, one reference for the caller.
    virtual HRESULT GetVertexBuffer(IGFXBuffer** buffer) = 0;
    virtual HRESULT LockVertexBuffer(GFXLOCKTYPE lockType, void** data) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    virtual HRESULT GetIndexBuffer(IGFXBuffer** buffer) = 0;
    // 16- or 32-bit indices as GFXMESH_32BIT says.
    virtual HRESULT LockIndexBuffer(GFXLOCKTYPE lockType, void** data) = 0;
    virtual HRESULT UnlockIndexBuffer() = 0;
    // Vertices closer than epsilon count as one.
    virtual HRESULT GenerateAdjacency(float epsilon, uint32_t* adjacency) = 0;
};
