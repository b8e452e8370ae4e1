/*
 * Builds 200 small meshes from seeded pseudo-random numbers and puts each through the chain of
 * mesh and skin operations. One state value, started from the seed, feeds every draw in turn, so
 * the seed alone fixes positions, faces, attributes and neighbours, and an added or moved draw
 * changes all that follow it. The loop notes whether an index went past the vertices, and a lambda
 * then demands failure codes for such a mesh. The operation that rewrites the mesh in place runs
 * last, so the earlier ones see the mesh as it was built.
 */
#include "engine/Renderer/Mesh/MeshAdjacency.h"
#include "engine/Renderer/Mesh/MeshClone.h"
#include "engine/Renderer/Mesh/MeshIntersect.h"
#include "engine/Renderer/Mesh/MeshNormals.h"
#include "engine/Renderer/Mesh/MeshOptimize.h"
#include "engine/Renderer/Mesh/MeshValidate.h"
#include "engine/Renderer/Mesh/SkinConversion.h"
#include "engine/Renderer/Mesh/SkinInfo.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Mesh/MeshTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A fixed sequence, so a failure repeats.
uint32_t NextHostileValue(uint32_t& state)
{
    // Unsigned arithmetic wraps at 2^32, which serves as the generator's modulus. The lowest bits
    // of such a sequence repeat after a few steps, so the shift drops eight of them and leaves a
    // value below 2^24.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}
} // namespace

// Meshes whose indices and neighbours came from a damaged file: every
// operation either works or fails with a code, never reads out of bounds;
// a mesh with an index out of range is refused by all of them.
TEST(MeshHostileInput, EveryOperationRefusesOrCopesWithDamagedIndices)
{
    CTestLog log;   // the refusals' lines stay out of the shared log
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        uint32_t state = seed;
        // Gives 3 to 8 vertices, so a face has at least three to choose from.
        const uint32_t vertexCount = 3 + NextHostileValue(state) % 6;
        std::vector<SVector3> positions;
        for (uint32_t v = 0; v < vertexCount; ++v) {
            // Braces fix the order of the three draws, x then y then z. There are just 18 possible
            // points, so vertices often coincide and faces collapse to a line or a point.
            positions.push_back(SVector3{float(NextHostileValue(state) % 3), float(NextHostileValue(state) % 3),
                                         float(NextHostileValue(state) % 2)});
        }
        const uint32_t faceCount = 1 + NextHostileValue(state) % 8;
        std::vector<uint32_t> faces;
        bool outOfRange = false;
        for (uint32_t i = 0; i < faceCount * 3; ++i) {
            // Now and then an index past the end.
            const uint32_t index = NextHostileValue(state) % (vertexCount + (seed % 3 == 0 ? 2 : 0));
            // Seeds divisible by 3 widen the range by two: with 5 vertices the draw gives 0 to 6,
            // and 5 or 6 sets the flag. Other seeds stay in range.
            outOfRange = outOfRange || index >= vertexCount;
            faces.push_back(index);
        }
        std::vector<uint32_t> attributes;
        for (uint32_t f = 0; f < faceCount; ++f) {
            attributes.push_back(NextHostileValue(state) % 3);
        }
        std::vector<uint32_t> neighbours(faceCount * 3);
        for (uint32_t& n : neighbours) {
            const uint32_t pick = NextHostileValue(state) % (faceCount + 2);
            // With 4 faces the pick is 0 to 5: 0 to 3 name a face, 4 marks an open edge, 5 names
            // no face.
            n = pick == faceCount ? UNUSED32 : pick;   // faceCount + 1: a face that does not exist
        }
        // The check goes one way. With indices in range either result passes, since the neighbours
        // or the face shapes may still give cause to refuse.
        const auto expectRefused = [&](HRESULT hr) {
            if (outOfRange) {
                EXPECT_TRUE(FAILED(hr));
            }
        };
        SmartPtr<CMesh> mesh = MakeTestMesh(positions, faces, attributes);
        std::vector<uint32_t> adjacency(faceCount * 3);
        expectRefused(GenerateMeshAdjacency(*mesh, 0.5f, adjacency.data()));
        std::vector<uint32_t> points(vertexCount);
        expectRefused(ConvertAdjacencyToPointReps(*mesh, neighbours.data(), points.data()));
        std::string errors;
        expectRefused(ValidateMesh(*mesh, neighbours.data(), &errors));
        SmartPtr<CMesh> cleaned;
        std::vector<uint32_t> cleanAdjacency(faceCount * 3);
        expectRefused(CleanMesh(*mesh, D3DXCLEAN_SIMPLIFICATION, nullptr, cleaned, cleanAdjacency.data(), &errors,
                                nullptr));
        // Cleaning may refuse the mesh, but one that it returns must validate together with the
        // adjacency returned beside it.
        if (cleaned) {
            errors.clear();
            EXPECT_EQ(ValidateMesh(*cleaned, cleanAdjacency.data(), &errors), S_OK) << errors;
        }
        SmartPtr<CMesh> clone;
        expectRefused(CloneMeshFVF(*mesh, D3DXMESH_32BIT, platform::D3DFVF_XYZ | platform::D3DFVF_NORMAL, clone));
        expectRefused(ComputeMeshNormals(*mesh, nullptr));
        bool hit = false;
        expectRefused(IntersectMesh(*mesh, SVector3{1, 1, -5}, SVector3{0, 0, 1}, hit, nullptr, nullptr));
        SmartPtr<CSkinInfo> skin;
        ASSERT_EQ(CSkinInfo::CreateFVF(vertexCount, platform::D3DFVF_XYZ | platform::D3DFVF_NORMAL, 2, skin), S_OK);
        // These are vertex numbers, the first and the last: bone 0 takes both, at weights 1 and
        // 0.5, and bone 1 takes the last at 0.5.
        const uint32_t bones[] = {0, vertexCount - 1};
        const float weights[] = {1.0f, 0.5f};
        skin->SetBoneInfluence(0, 2, bones, weights);
        skin->SetBoneInfluence(1, 1, bones + 1, weights + 1);
        SBlendedMesh blended;
        expectRefused(ConvertToIndexedBlendedMesh(*skin, *mesh, 0, 64, neighbours.data(), blended));
        // Kept last because it changes the mesh itself; the calls above need the indices as drawn.
        expectRefused(OptimizeMeshInplace(*mesh, D3DXMESHOPT_ATTRSORT, neighbours.data(), adjacency.data(), nullptr,
                                          nullptr));
    }
}
