/*
 * Loads the sample humanoids and tests the winding of their triangles against the box they belong
 * to. For a triangle it averages the eight corners of its box, takes the cross product of two
 * edges and compares that direction with the one from the box's centre to the triangle. The count
 * of inward triangles must be zero for each model.
 */
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/HkbFile.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Vertex bytes are copied straight over this struct, so it must stay three floats in this order
// with nothing added.
struct SUnitModelVector
{
    float x, y, z;
};

SUnitModelVector ReadUnitModelPosition(const CAnimVertexBuffer& buffer, const SAnimVertexDeclaration* position,
                                       uint32_t vertex)
{
    SUnitModelVector v{};
    // When the buffer has no element to give, the position stays at zero. memcpy is used because
    // the bytes need not be aligned for floats.
    if (const uint8_t* bytes = buffer.GetElement(position, vertex)) {
        std::memcpy(&v, bytes, sizeof(v));
    }
    return v;
}

SUnitModelVector SubtractUnitModel(const SUnitModelVector& a, const SUnitModelVector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
} // namespace

// The sample humanoids are boxes of eight corners each. The characters'
// outline draws the model pushed out along its normals with the faces
// toward the camera culled by their winding, so every triangle must be
// wound clockwise seen from outside (its cross product pointing away from
// its box's centre): an inside-out box would be covered by its outline.
TEST(SampleUnitModels, EveryHumanoidTriangleIsWoundClockwiseSeenFromOutside)
{
    for (const char* model : {"Human_Female", "Human_Male", "Fenling_Male", "Stonekin_Female", "Ashborn_Male"}) {
        SCOPED_TRACE(model);
        CHkbPackfile* file = new CHkbPackfile;
        ASSERT_TRUE(file->Load(std::string(GetTestDataDir()) + "/Gfx/Units/" + model + ".hkb")) << file->GetError();
        // A file without a root container ends up as a null scene, so one assertion covers both.
        const CAnimScene* scene = file->GetRootContainer() != nullptr ? file->GetRootContainer()->scene : nullptr;
        ASSERT_NE(scene, nullptr);
        size_t triangles = 0;
        size_t inward = 0;
        for (const CAnimMesh* mesh : scene->meshes) {
            for (const CAnimMeshSection* section : mesh->sections) {
                const CAnimVertexBuffer& buffer = *section->vertexBuffer;
                const SAnimVertexDeclaration* position = buffer.FindDeclaration(ANIM_USAGE_POSITION);
                ASSERT_NE(position, nullptr);
                // The box lookup below relies on vertices being stored in blocks of eight.
                ASSERT_EQ(buffer.numVerts % 8u, 0u) << "boxes of eight corners";
                const std::vector<uint16_t>& indices = section->indexBuffers[0]->indices16;
                for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                    // Integer division rounds down to the block's first vertex: index 21 gives 21
                    // / 8 * 8 = 16, so the box is vertices 16 to 23. The triangle's first index
                    // decides, which assumes that its other two lie in the same block.
                    const uint32_t box = indices[i] / 8u * 8u;
                    SUnitModelVector centre{};
                    for (uint32_t c = box; c < box + 8u; ++c) {
                        const SUnitModelVector p = ReadUnitModelPosition(buffer, position, c);
                        centre = {centre.x + p.x / 8.0f, centre.y + p.y / 8.0f, centre.z + p.z / 8.0f};
                    }
                    const SUnitModelVector a = ReadUnitModelPosition(buffer, position, indices[i]);
                    const SUnitModelVector b = ReadUnitModelPosition(buffer, position, indices[i + 1]);
                    const SUnitModelVector c = ReadUnitModelPosition(buffer, position, indices[i + 2]);
                    const SUnitModelVector u = SubtractUnitModel(b, a);
                    const SUnitModelVector v = SubtractUnitModel(c, a);
                    const SUnitModelVector normal{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
                    // From the box's centre to the middle of the triangle, which is outward for
                    // any face of a box.
                    const SUnitModelVector out = SubtractUnitModel(
                        {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f, (a.z + b.z + c.z) / 3.0f}, centre);
                    ++triangles;
                    // For a top face with out (0, 1, 0) and normal (0, 2, 0) the product is 2;
                    // swapping two of its indices turns the normal round and gives -2. A triangle
                    // without area gives 0 and is counted as inward too.
                    if (normal.x * out.x + normal.y * out.y + normal.z * out.z <= 0.0f) {
                        ++inward;
                    }
                }
            }
        }
        // A model without triangles would otherwise pass with zero inward ones.
        EXPECT_GT(triangles, 0u);
        EXPECT_EQ(inward, 0u) << "of " << triangles << " triangles";
        file->RemoveReference();
    }
}
