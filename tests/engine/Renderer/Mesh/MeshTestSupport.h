/*
 * Builds small meshes from plain lists and reads their vertices and indices back, so that tests
 * can compare values instead of raw buffers. Building goes through the three locks in turn,
 * vertices, indices, then attributes, and releases each before taking the next. The cube lists are
 * made to be passed to the builder together.
 */
#pragma once

#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/VertexDeclaration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Small meshes for the mesh tests: positions (and optionally normals) in a
// position-normal layout, faces as index triples, one attribute a face.
inline SmartPtr<CMesh> MakeTestMesh(const std::vector<SVector3>& positions, const std::vector<uint32_t>& faces,
                                    const std::vector<uint32_t>& attributes = {}, uint32_t options = 0)
{
    SmartPtr<CMesh> mesh;
    // ASSERT_EQ needs a function returning void, so a failed creation is recorded here and the
    // null mesh is handed back to the caller.
    EXPECT_EQ(CMesh::CreateFVF(uint32_t(faces.size() / 3), uint32_t(positions.size()), options,
                               platform::D3DFVF_XYZ | platform::D3DFVF_NORMAL, mesh),
              S_OK);
    if (!mesh) {
        return mesh;
    }
    void* vertices = nullptr;
    mesh->LockVertexBuffer(0, &vertices);
    for (size_t i = 0; i < positions.size(); ++i) {
        // A vertex takes 24 bytes, position then normal. Only the first 12 are written.
        std::memcpy(static_cast<uint8_t*>(vertices) + i * 24, &positions[i], sizeof(SVector3));
    }
    mesh->UnlockVertexBuffer();
    void* indices = nullptr;
    mesh->LockIndexBuffer(0, &indices);
    for (size_t i = 0; i < faces.size(); ++i) {
        if (mesh->Uses32BitIndices()) {
            static_cast<uint32_t*>(indices)[i] = faces[i];
        } else {
            // Keeps the low 16 bits, so 65537 would be stored as 1; a test that needs such an
            // index must ask for D3DXMESH_32BIT.
            static_cast<uint16_t*>(indices)[i] = uint16_t(faces[i]);
        }
    }
    mesh->UnlockIndexBuffer();
    uint32_t* ids = nullptr;
    mesh->LockAttributeBuffer(0, &ids);
    // Faces beyond the list keep the id they were created with. The list must not be longer than
    // the face count, as nothing here checks it.
    for (size_t i = 0; i < attributes.size(); ++i) {
        ids[i] = attributes[i];
    }
    mesh->UnlockAttributeBuffer();
    return mesh;
}

// The offset counts bytes within a vertex: in the builder's layout 0 reads the position and 12 the
// normal.
inline SVector3 ReadTestVector(const CMesh& mesh, uint32_t vertex, uint32_t offset)
{
    SVector3 v;
    std::memcpy(&v, mesh.GetVertexBytes() + size_t(vertex) * mesh.GetNumBytesPerVertex() + offset, sizeof(v));
    return v;
}

inline std::vector<uint32_t> ReadTestIndices(const CMesh& mesh)
{
    std::vector<uint32_t> indices(size_t(mesh.GetNumFaces()) * 3);
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] = mesh.GetIndex(i);
    }
    return indices;
}

// A unit cube of 8 shared corners and 12 faces, clockwise seen from outside.
inline std::vector<SVector3> CubeCorners()
{
    // Corner i + 4 lies behind corner i, one unit along z.
    return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
}

inline std::vector<uint32_t> CubeFaces()
{
    return {0, 3, 2, 0, 2, 1,   // z = 0
            4, 5, 6, 4, 6, 7,   // z = 1
            0, 1, 5, 0, 5, 4,   // y = 0
            3, 7, 6, 3, 6, 2,   // y = 1
            0, 4, 7, 0, 7, 3,   // x = 0
            1, 2, 6, 1, 6, 5};  // x = 1
}
