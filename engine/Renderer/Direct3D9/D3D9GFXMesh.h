#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXMesh9.h"
#include "engine/Renderer/Direct3D9/MeshDeviceBuffers.h"
#include "engine/Renderer/IGFXMesh.h"

// A CPU mesh (engine/Renderer/Mesh) behind the engine's mesh interface. The
// engine's option, lock, optimisation and clean numbers are converted to the
// mesh module's on the way in. Clean replaces the mesh held; so does the
// skin conversion's result when a container takes it.
//
// Threads: one thread at a time, as the mesh itself.
class CGFXMesh9 : public CCoreUnknownImpl<IGFXMesh, IGFXMesh9>
{
public:
    // mesh may be null: every operation then fails.
    explicit CGFXMesh9(CMesh* mesh);
    ~CGFXMesh9() override;
    CGFXMesh9(const CGFXMesh9&) = delete;
    CGFXMesh9& operator=(const CGFXMesh9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    HRESULT Validate(const uint32_t* adjacency, bool log) override;
    uint32_t GetOptions() override;
    uint32_t GetNumVertices() override;
    uint32_t GetNumFaces() override;
    HRESULT OptimizeInplace(uint32_t options, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                            uint32_t* faceRemap, IGFXMeshBuffer** vertexRemap) override;
    HRESULT Clean(GFXCLEANTYPE cleanType, const uint32_t* adjacencyIn, uint32_t* adjacencyOut, bool log) override;
    HRESULT LockAttributeBuffer(GFXLOCKTYPE lockType, uint32_t** attributes) override;
    HRESULT UnlockAttributeBuffer() override;
    HRESULT GetAttributeTable(GFXAttributeRange* table, uint32_t* count) override;
    uint32_t GetUserValue() const override { return m_UserValue; }
    HRESULT GetDeclaration(GFXInputElement* elements) override;
    uint32_t GetNumBytesPerVertex() override;
    HRESULT GetVertexBuffer(IGFXBuffer** buffer) override;
    HRESULT LockVertexBuffer(GFXLOCKTYPE lockType, void** data) override;
    HRESULT UnlockVertexBuffer() override;
    HRESULT GetIndexBuffer(IGFXBuffer** buffer) override;
    HRESULT LockIndexBuffer(GFXLOCKTYPE lockType, void** data) override;
    HRESULT UnlockIndexBuffer() override;
    HRESULT GenerateAdjacency(float epsilon, uint32_t* adjacency) override;
    SmartPtr<CMesh> GetNativeMesh() override;
    HRESULT DrawSubset(platform::IGfxDevice* device, uint32_t attributeId) override;

    // For the skin conversions and the builders.
    void SetNativeMesh(CMesh* mesh);

private:
    SmartPtr<CMesh> m_Mesh;
    CMeshDeviceBuffers m_DeviceBuffers;   // the mesh's copy on the device, remade as it changes
    uint32_t m_UserValue = 0;
};

// The CPU mesh inside any engine mesh object (through GFXIID_MESH9); null
// for null or an object of another kind.
SmartPtr<CMesh> GetNativeMeshOf(IGFXMesh* mesh);
