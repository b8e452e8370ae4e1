/*
 * Loads .x models from sample files, from malformed fixtures and from text built in memory, and
 * checks what comes out. D3D9LoadMeshFromX joins a file's meshes into one;
 * D3D9LoadMeshHierarchyFromX keeps the frame tree, with meshes in containers on the frames, and
 * can return an animation controller. The hierarchy loader works through an allocator, whose
 * working palette LoadHierarchy sets before the call and keeps with the results. When a load
 * fails, the tests expect the output pointers to stay null. Option bits decide the index width, so
 * code that reads indices has to follow them.
 */
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/IGFXAllocateHierarchy.h"
#include "engine/Renderer/IGFXAnimationController.h"
#include "engine/Renderer/IGFXAnimationSet.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshBuffer.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXSkinInfo.h"
#include "engine/Renderer/IGFXTransformFrame.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Direct3D9/MeshObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

std::string SampleX(const char* name)
{
    return std::string(GetTestDataDir()) + "/Gfx/" + name;
}

// 32 bytes a vertex: position, normal, texture coordinate.
struct SXVertex
{
    float position[3];
    float normal[3];
    float uv[2];
};

std::vector<SXVertex> ReadVertices(IGFXMesh& mesh)
{
    // The copy treats the buffer as an array of SXVertex, so it fits only meshes with that 32-byte
    // layout; with another stride the byte count and the fields would be wrong. If the lock gives
    // no pointer, the vertices come back zeroed, and a later check for unit normals fails instead
    // of the copy reading from null.
    std::vector<SXVertex> vertices(mesh.GetNumVertices());
    void* data = nullptr;
    EXPECT_EQ(mesh.LockVertexBuffer(GFXLOCK_READ, &data), S_OK);
    if (data != nullptr) {
        std::memcpy(vertices.data(), data, vertices.size() * sizeof(SXVertex));
    }
    mesh.UnlockVertexBuffer();
    return vertices;
}

float Length(const float v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

struct SLoadedHierarchy
{
    // C++ destroys members from last to first, so the controller and the frames are released
    // before the palette and the allocator they were loaded with.
    SmartPtr<IGFXAllocateHierarchy> allocator;
    SmartPtr<IGFXWorkingPalette> palette;
    SmartPtr<IGFXTransformFrame> root;
    SmartPtr<IGFXAnimationController> controller;
};

HRESULT LoadHierarchy(const std::string& path, uint32_t options, SLoadedHierarchy& out, bool withController = true)
{
    IGFXAllocateHierarchy* allocator = nullptr;
    IGFXWorkingPalette* palette = nullptr;
    EXPECT_EQ(D3D9CreateAllocateHierarchy(&allocator), S_OK);
    EXPECT_EQ(D3D9CreateWorkingPalette(&palette), S_OK);
    out.allocator = Held(allocator);
    out.palette = Held(palette);
    // The palette has to be attached before the load, because the loader receives only the
    // allocator. The skinned test then finds the palette at the size of its mesh's two bones.
    allocator->SetWorkingPalette(palette);
    IGFXTransformFrame* root = nullptr;
    IGFXAnimationController* controller = nullptr;
    const HRESULT result =
        D3D9LoadMeshHierarchyFromX(path.c_str(), options, allocator, &root, withController ? &controller : nullptr);
    // These two lines run after a failed load too; the pointers are still null then and the
    // holders stay empty, which is how callers check that nothing was handed out.
    out.root = Held(root);
    out.controller = Held(controller);
    return result;
}

} // namespace

TEST(D3D9LoadMeshFromX, JoinsTheFrameTreesMeshesIntoFifteenVerticesWithNormalsWorkedOut)
{
    // Both index widths must give the same joined mesh, since the offset added to an index depends
    // on the vertices before its mesh and not on how wide the index is.
    for (const uint32_t options : {GFXMESH_MANAGED, GFXMESH_MANAGED | GFXMESH_32BIT}) {
        SCOPED_TRACE(options);
        IGFXMesh* made = nullptr;
        std::vector<uint32_t> adjacency;
        std::vector<GFXMeshMaterial> materials;
        ASSERT_EQ(D3D9LoadMeshFromX(SampleX("Samples/FrameTree.x").c_str(), options, &adjacency, &materials, &made),
                  S_OK);
        const SmartPtr<IGFXMesh> mesh = Held(made);
        EXPECT_EQ(mesh->GetNumVertices(), 15u);   // 4 + 5 + 6
        EXPECT_EQ(mesh->GetNumFaces(), 9u);       // a single subset of every face
        EXPECT_EQ(adjacency.size(), 27u);
        EXPECT_TRUE(materials.empty());
        // The fan's faces start at vertex 4, the hexagon's at 9, read at the
        // index size the options gave.
        void* indices = nullptr;
        ASSERT_EQ(mesh->LockIndexBuffer(GFXLOCK_READ, &indices), S_OK);
        const auto index = [&](size_t i) {
            return (options & GFXMESH_32BIT) != 0 ? static_cast<uint32_t*>(indices)[i]
                                                  : uint32_t(static_cast<uint16_t*>(indices)[i]);
        };
        // The quad's two faces fill index slots 0 to 5, the fan's three slots 6 to 14 and the
        // hexagon's four slots 15 to 26, which gives the positions read here.
        EXPECT_EQ(index(6), 4u);    // fan face 0: 0, 2, 1 + 4
        EXPECT_EQ(index(7), 6u);
        EXPECT_EQ(index(15), 9u);   // hexagon face 0: 0, 1, 2 + 9
        EXPECT_EQ(index(26), 14u);
        mesh->UnlockIndexBuffer();
        // The fan gave normals for two of its five vertices: all are unit now.
        for (const SXVertex& vertex : ReadVertices(*mesh)) {
            EXPECT_NEAR(Length(vertex.normal), 1.0f, 1e-4f);
        }
    }
}

TEST(D3D9LoadMeshFromX, CrateLoadsWithItsSubsetsAndMaterials)
{
    IGFXMesh* made = nullptr;
    std::vector<GFXMeshMaterial> materials;
    ASSERT_EQ(D3D9LoadMeshFromX(SampleX("Props/Crate.x").c_str(), GFXMESH_MANAGED, nullptr, &materials, &made), S_OK);
    const SmartPtr<IGFXMesh> mesh = Held(made);
    EXPECT_EQ(mesh->GetNumVertices(), 24u);
    EXPECT_EQ(mesh->GetNumFaces(), 12u);
    uint32_t count = 0;
    ASSERT_EQ(mesh->GetAttributeTable(nullptr, &count), S_OK);
    ASSERT_EQ(count, 2u);
    GFXAttributeRange table[2];
    ASSERT_EQ(mesh->GetAttributeTable(table, &count), S_OK);
    // The loaded mesh already has its faces grouped by material: four with id 0, then eight with
    // id 1 from face 4 on, twelve together. The ids are also the positions in materials.
    EXPECT_EQ(table[0].attribId, 0u);
    EXPECT_EQ(table[0].faceCount, 4u);   // iron
    EXPECT_EQ(table[1].attribId, 1u);
    EXPECT_EQ(table[1].faceStart, 4u);
    EXPECT_EQ(table[1].faceCount, 8u);   // wood
    ASSERT_EQ(materials.size(), 2u);
    // The model was opened by its full path, yet the texture name starts at Gfx, without the test
    // data directory, and includes the model's own folder.
    EXPECT_EQ(materials[1].textureFileName, "Gfx/Props/Crate_Wood.png");
    EXPECT_TRUE(materials[0].textureFileName.empty());
    EXPECT_FLOAT_EQ(materials[1].material.diffuse.r, 0.8f);
    // A material in .x text has a face colour, a power, a specular and an emissive colour but no
    // ambient, so the loader supplies it: 1 for a mesh's own materials.
    EXPECT_FLOAT_EQ(materials[1].material.ambient.g, 1.0f);
    EXPECT_FLOAT_EQ(materials[0].material.power, 40.0f);
    const std::vector<SXVertex> vertices = ReadVertices(*mesh);
    EXPECT_FLOAT_EQ(vertices[1].uv[0], 1.0f);
}

TEST(D3D9LoadMeshFromX, RefusesBadInputWithoutHandingOutAMesh)
{
    CTestLog log;
    const std::string hostile = std::string(GetTestSourceDir()) + "/engine/Renderer/data/hostile/";
    for (const char* name : {"Truncated.x", "BinaryHeader.x", "CountPastText.x"}) {
        SCOPED_TRACE(name);
        IGFXMesh* mesh = nullptr;
        EXPECT_LT(D3D9LoadMeshFromX((hostile + name).c_str(), 0, nullptr, nullptr, &mesh), 0);
        EXPECT_EQ(mesh, nullptr);
    }
    // Every fixture either fails with nothing handed out or gives a mesh
    // whose indices all lie inside its vertices.
    for (const auto& entry : std::filesystem::directory_iterator(hostile)) {
        SCOPED_TRACE(entry.path().filename().string());
        IGFXMesh* made = nullptr;
        // A fixture may fail or load; both are accepted, but a failure must leave the pointer
        // null. Fixtures added to the directory are covered without being named here.
        if (FAILED(D3D9LoadMeshFromX(entry.path().string().c_str(), 0, nullptr, nullptr, &made))) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        const SmartPtr<IGFXMesh> loaded = Held(made);
        void* indices = nullptr;
        ASSERT_EQ(loaded->LockIndexBuffer(GFXLOCK_READ, &indices), S_OK);
        for (uint32_t i = 0; i < loaded->GetNumFaces() * 3; ++i) {
            // Options 0 means 16-bit indices, hence the cast. An index equal to the vertex count
            // would already point past the last vertex, so the comparison is strict.
            EXPECT_LT(static_cast<uint16_t*>(indices)[i], loaded->GetNumVertices());
        }
        loaded->UnlockIndexBuffer();
    }
    IGFXMesh* mesh = nullptr;
    EXPECT_EQ(D3D9LoadMeshFromX(nullptr, 0, nullptr, nullptr, &mesh), E_INVALIDARG);
    EXPECT_LT(D3D9LoadMeshFromX(SampleX("Props/NoSuchModel.x").c_str(), 0, nullptr, nullptr, &mesh), 0);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_NE(log.Read().find("ERROR: Unable to load X file - "), std::string::npos);
}

TEST(D3D9LoadMeshFromX, MoreThanSixtyFiveThousandVerticesNeedThe32BitOption)
{
    // A strip of 65,536 vertices, one triangle for every three.
    std::string text = "xof 0303txt 0032\nMesh Big {\n65536;\n";
    // Every entry ends in its own semicolon and is followed by a comma, or after the last entry by
    // one more semicolon, which closes the list. The face list below follows the same pattern.
    for (uint32_t v = 0; v < 65536; ++v) {
        text += std::to_string(v % 3) + ";" + std::to_string(v / 3) + ";0;" + (v + 1 < 65536 ? "," : ";") + "\n";
    }
    text += "21845;\n";
    // 65,536 divided by 3 is 21,845 with one left over, so the faces use vertices 0 to 65,534 and
    // the last vertex belongs to none. It still counts, and brings the total one past what a mesh
    // with 16-bit indices accepts.
    for (uint32_t f = 0; f < 21845; ++f) {
        text += "3;" + std::to_string(f * 3) + "," + std::to_string(f * 3 + 1) + "," + std::to_string(f * 3 + 2) +
                ";" + (f + 1 < 21845 ? "," : ";") + "\n";
    }
    text += "}\n";
    CTestLog log;
    IGFXMesh* mesh = nullptr;
    EXPECT_LT(D3D9LoadMeshFromXText(text.data(), text.size(), "Big.x", 0, nullptr, nullptr, &mesh), 0);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_NE(log.Read().find("ERROR: Unable to create a mesh instance during ::LoadMeshFromX (Big.x)."),
              std::string::npos);
    ASSERT_EQ(D3D9LoadMeshFromXText(text.data(), text.size(), "Big.x", GFXMESH_32BIT, nullptr, nullptr, &mesh), S_OK);
    const SmartPtr<IGFXMesh> held = Held(mesh);
    EXPECT_EQ(mesh->GetNumVertices(), 65536u);
    void* indices = nullptr;
    ASSERT_EQ(mesh->LockIndexBuffer(GFXLOCK_READ, &indices), S_OK);
    // The last face is number 21,844 and its third index is 21,844 * 3 + 2 = 65,534. Reading it at
    // the right place as 32 bits also shows that the buffer took the wide form.
    EXPECT_EQ(static_cast<uint32_t*>(indices)[21845 * 3 - 1], 65534u);
    mesh->UnlockIndexBuffer();
}

TEST(D3D9LoadMeshHierarchyFromX, FrameTreeGetsItsFramesContainersAndRecomputedNormals)
{
    SLoadedHierarchy loaded;
    ASSERT_EQ(LoadHierarchy(SampleX("Samples/FrameTree.x"), GFXMESH_MANAGED, loaded), S_OK);
    ASSERT_TRUE(loaded.root);
    EXPECT_FALSE(loaded.controller);   // no animation in the file
    // The returned root is an unnamed frame above the named ones, so lookups by name start from
    // it.
    EXPECT_STREQ(loaded.root->GetName(), "");
    const uint32_t expectedVertices[] = {4, 5, 6};
    const char* frames[] = {"Base", "Arm", "Hand"};
    const char* meshes[] = {"Quad", "Fan", "Hexagon"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(frames[i]);
        const SmartPtr<IGFXTransformFrame> frame = Held(loaded.root->FindFrame(frames[i]));
        ASSERT_TRUE(frame);
        const SmartPtr<IGFXMeshContainer> container = Held(frame->GetMeshContainer());
        ASSERT_TRUE(container);
        EXPECT_STREQ(container->GetName(), meshes[i]);
        EXPECT_EQ(container->GetNextMeshContainer(), nullptr);
        const SmartPtr<IGFXMesh> mesh = Held(container->GetMesh());
        EXPECT_EQ(mesh->GetNumVertices(), expectedVertices[i]);
        ASSERT_NE(container->GetAdjacency(), nullptr);
        EXPECT_TRUE(container->HasAttributeTable());
        for (const SXVertex& vertex : ReadVertices(*mesh)) {
            EXPECT_NEAR(Length(vertex.normal), 1.0f, 1e-4f);
        }
    }
    // Hand sits at (2, 2, 0): Arm's x of 2 and its own y of 2.
    loaded.root->UpdateCombinedMatrices(nullptr);
    const SmartPtr<IGFXTransformFrame> hand = Held(loaded.root->FindFrame("Hand"));
    GFXMatrix combined;
    // Combined matrices are filled in by the UpdateCombinedMatrices call above, which has to come
    // first; null there means that the root has no parent transform to apply.
    hand->GetCombinedMatrix(&combined);
    EXPECT_FLOAT_EQ(combined.m[12], 2.0f);
    EXPECT_FLOAT_EQ(combined.m[13], 2.0f);
}

TEST(D3D9LoadMeshHierarchyFromX, SkinnedStripGetsTwoSetsWithTheFirstOnTrackZero)
{
    SLoadedHierarchy loaded;
    ASSERT_EQ(LoadHierarchy(SampleX("Samples/SkinnedStrip.x"), GFXMESH_MANAGED, loaded), S_OK);
    ASSERT_TRUE(loaded.root);
    ASSERT_TRUE(loaded.controller);
    IGFXAnimationController& controller = *loaded.controller;
    EXPECT_EQ(controller.GetNumAnimationSets(), 2u);
    EXPECT_EQ(controller.GetMaxNumAnimationSets(), 2u);
    EXPECT_EQ(controller.GetMaxNumTracks(), 2u);
    IGFXAnimationSet* onTrack = nullptr;
    ASSERT_EQ(controller.GetTrackAnimationSet(0, &onTrack), S_OK);
    EXPECT_STREQ(Held(onTrack)->GetName(), "Bend");
    IGFXAnimationSet* sway = nullptr;
    ASSERT_EQ(controller.GetAnimationSet(1, &sway), S_OK);
    const SmartPtr<IGFXAnimationSet> swayHeld = Held(sway);
    EXPECT_STREQ(sway->GetName(), "Sway");
    EXPECT_DOUBLE_EQ(sway->GetPeriod(), 2.0);   // 9600 ticks at 4800 a second

    const SmartPtr<IGFXTransformFrame> root = Held(loaded.root->FindFrame("Root"));
    ASSERT_TRUE(root);
    const SmartPtr<IGFXMeshContainer> container = Held(root->GetMeshContainer());
    ASSERT_TRUE(container);
    IGFXSkinInfo* skin = container->GetSkinInfo();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetNumBones(), 2u);
    EXPECT_STREQ(skin->GetBoneName(1), "Tip");
    // The container needs one matrix per bone, and the palette attached in LoadHierarchy must have
    // room for both.
    EXPECT_EQ(container->GetPaletteSize(), 2u);
    EXPECT_EQ(loaded.palette->GetSize(), 2u);
    ASSERT_NE(container->GetSkinnedMesh(), nullptr);
    ASSERT_EQ(container->GetMaterials().size(), 1u);
    EXPECT_EQ(container->GetMaterials()[0].materialName, "Cloth");
    EXPECT_EQ(container->GetMaterials()[0].textureFileName, "Gfx/Samples/SampleChecker.png");
    ASSERT_EQ(container->LinkBoneMatrices(loaded.root.Get()), S_OK);
    const SmartPtr<IGFXTransformFrame> tip = Held(loaded.root->FindFrame("Tip"));
    // Bone 1 is named Tip, so linking points its slot at the matrix inside the Tip frame itself,
    // not at a copy. Later changes to that matrix show through without linking again, and the
    // frame has to outlive any use of the pointer.
    EXPECT_EQ(container->GetBoneMatrixPointer(1), tip->GetCombinedMatrixPointer());

    // Half a second into Bend the tip has turned by 45 degrees about z; the
    // frame's translation key holds it one unit up.
    ASSERT_EQ(controller.AdvanceTime(0.5), S_OK);
    GFXMatrix local;
    // This reads the local matrix, which AdvanceTime has posed, so no UpdateCombinedMatrices is
    // needed first. Element 0 is the cosine of 45 degrees, about 0.7071, and element 13 the y
    // translation.
    tip->GetTransformationMatrix(&local);
    EXPECT_NEAR(local.m[0], std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(local.m[13], 1.0f, 1e-5f);
}

TEST(D3D9LoadMeshHierarchyFromX, SkinWeightsFollowTheVerticesTheAttributeSortMoves)
{
    // The strip's first face (0, 2, 1) makes the sort swap vertices 1 and 2:
    // vertex 1 stands on the ground (Root alone), vertex 2 in the middle
    // (half Root, half Tip). Each blended vertex must carry the weights of
    // its own height.
    SLoadedHierarchy loaded;
    ASSERT_EQ(LoadHierarchy(SampleX("Samples/SkinnedStrip.x"), GFXMESH_MANAGED, loaded), S_OK);
    const SmartPtr<IGFXTransformFrame> root = Held(loaded.root->FindFrame("Root"));
    ASSERT_TRUE(root);
    const SmartPtr<IGFXMeshContainer> container = Held(root->GetMeshContainer());
    ASSERT_TRUE(container);
    IGFXMesh* blended = container->GetSkinnedMesh();
    ASSERT_NE(blended, nullptr);
    // With a single combination, one bone table serves every vertex; with more, a vertex would
    // have to be looked up in the entry that covers its faces.
    ASSERT_EQ(container->GetNumBoneCombinations(), 1u);
    const auto* combination =
        static_cast<const GFXBoneCombination*>(container->GetBoneCombinationTable()->GetBufferPointer());
    GFXInputElement declaration[GFX_MAX_INPUT_ELEMENTS + 1];
    ASSERT_EQ(blended->GetDeclaration(declaration), S_OK);
    // The value -1 marks an element that was not found, and the asserts below stop the test before
    // such an offset is used in pointer arithmetic.
    int32_t weightOffset = -1;
    int32_t indexOffset = -1;
    for (const GFXInputElement* element = declaration; !IsInputElementEnd(*element); ++element) {
        if (element->usage == GFXDECLUSAGE_BLENDWEIGHT) {
            weightOffset = int32_t(element->offset);
        } else if (element->usage == GFXDECLUSAGE_BLENDINDICES) {
            indexOffset = int32_t(element->offset);
        }
    }
    ASSERT_GE(weightOffset, 0);
    ASSERT_GE(indexOffset, 0);
    // A blended vertex also has room for weights and bone indices, so the step comes from the
    // blended mesh and not from the 32 bytes of SXVertex.
    const uint32_t stride = blended->GetNumBytesPerVertex();
    void* data = nullptr;
    ASSERT_EQ(blended->LockVertexBuffer(GFXLOCK_READ, &data), S_OK);
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t v = 0; v < blended->GetNumVertices(); ++v) {
        SCOPED_TRACE(v);
        const uint8_t* vertex = bytes + size_t(v) * stride;
        float y = 0.0f;
        float weight = 0.0f;
        // Position starts at byte 0, so y, its second float, is at byte 4. Copying the bytes
        // avoids reading a float through a byte pointer.
        std::memcpy(&y, vertex + 4, sizeof(y));
        std::memcpy(&weight, vertex + weightOffset, sizeof(weight));
        const uint8_t* slots = vertex + indexOffset;
        // Slot 0 takes the stored weight, slot 1 the rest.
        float rootWeight = 0.0f;
        // A slot holds a position in boneIds, not a bone number, so it goes through the table
        // before the comparison with bone 0, which is Root.
        if (combination->boneIds[slots[0]] == 0) {
            rootWeight += weight;
        }
        if (combination->boneIds[slots[1]] == 0 && weight < 1.0f) {
            rootWeight += 1.0f - weight;
        }
        // Root's share falls evenly with height: 1 at y = 0, 0.5 at y = 1 and 0 at y = 2. Had the
        // weights stayed in the old vertex order, vertices 1 and 2 would carry each other's
        // values, 1 where 0.5 belongs and the reverse.
        EXPECT_NEAR(rootWeight, 1.0f - y / 2.0f, 1e-4f);
    }
    blended->UnlockVertexBuffer();
}

TEST(D3D9LoadMeshHierarchyFromX, WithOnlyTheRootAskedForTheControllerIsDropped)
{
    SLoadedHierarchy loaded;
    // The file does have animation, as the skinned test above shows, so the empty controller comes
    // from passing null and not from the file.
    ASSERT_EQ(LoadHierarchy(SampleX("Samples/SkinnedStrip.x"), 0, loaded, false), S_OK);
    EXPECT_TRUE(loaded.root);
    EXPECT_FALSE(loaded.controller);
}

TEST(D3D9LoadMeshHierarchyFromX, HostileFilesFailWholeOrLoseOnlyTheirBrokenMesh)
{
    CTestLog log;
    const std::string hostile = std::string(GetTestSourceDir()) + "/engine/Renderer/data/hostile/";
    for (const char* name : {"Truncated.x", "BinaryHeader.x"}) {
        SCOPED_TRACE(name);
        SLoadedHierarchy loaded;
        EXPECT_LT(LoadHierarchy(hostile + name, 0, loaded), 0);
        EXPECT_FALSE(loaded.root);
        EXPECT_FALSE(loaded.controller);
    }
    EXPECT_NE(log.Read().find("ERROR: (CD3D9Renderer) Unable to load X file mesh hierarchy - "), std::string::npos);
    {
        // The broken mesh is left out; the sound one after it is the frame's
        // only container.
        SLoadedHierarchy loaded;
        ASSERT_EQ(LoadHierarchy(hostile + "IndexPastVertices.x", 0, loaded), S_OK);
        const SmartPtr<IGFXTransformFrame> frame = Held(loaded.root->FindFrame("Root"));
        ASSERT_TRUE(frame);
        const SmartPtr<IGFXMeshContainer> container = Held(frame->GetMeshContainer());
        ASSERT_TRUE(container);
        EXPECT_STREQ(container->GetName(), "Good");
        EXPECT_EQ(container->GetNextMeshContainer(), nullptr);
    }
    // Every other fixture loads, and whatever containers it has hold sound
    // meshes: indices inside the vertices.
    for (const auto& entry : std::filesystem::directory_iterator(hostile)) {
        SCOPED_TRACE(entry.path().filename().string());
        SLoadedHierarchy loaded;
        if (FAILED(LoadHierarchy(entry.path().string(), 0, loaded))) {
            EXPECT_FALSE(loaded.root);
            continue;
        }
        ASSERT_TRUE(loaded.root);
        // An explicit stack walks the tree: a frame taken off pushes its sibling and its first
        // child, so the walk reaches every frame, and the order does not matter to the checks. The
        // frames are kept as plain pointers while loaded.root holds the tree.
        std::vector<IGFXTransformFrame*> pending = {loaded.root.Get()};
        while (!pending.empty()) {
            IGFXTransformFrame* frame = pending.back();
            pending.pop_back();
            if (IGFXTransformFrame* sibling = frame->GetSibling(false)) {
                pending.push_back(sibling);
            }
            if (IGFXTransformFrame* child = frame->GetFirstChild(false)) {
                pending.push_back(child);
            }
            const SmartPtr<IGFXMeshContainer> container = Held(frame->GetMeshContainer());
            for (IGFXMeshContainer* c = container.Get(); c != nullptr; c = c->GetNextMeshContainer()) {
                const SmartPtr<IGFXMesh> mesh = Held(c->GetMesh());
                void* indices = nullptr;
                ASSERT_EQ(mesh->LockIndexBuffer(GFXLOCK_READ, &indices), S_OK);
                for (uint32_t i = 0; i < mesh->GetNumFaces() * 3; ++i) {
                    EXPECT_LT(static_cast<uint16_t*>(indices)[i], mesh->GetNumVertices());
                }
                mesh->UnlockIndexBuffer();
            }
        }
    }
}

TEST(D3D9LoadMeshHierarchyFromX, CrateLoadsThroughAnyDataNameAndTopLevelMaterialsStandInForAMissingList)
{
    // Data names may use either separator and any letter case.
    SLoadedHierarchy crate;
    ASSERT_EQ(LoadHierarchy(std::string(GetTestDataDir()) + "/gfx\\PROPS\\crate.X", GFXMESH_MANAGED, crate), S_OK);
    const SmartPtr<IGFXTransformFrame> frame = Held(crate.root->FindFrame("Crate"));
    ASSERT_TRUE(frame);
    const SmartPtr<IGFXMeshContainer> container = Held(frame->GetMeshContainer());
    ASSERT_TRUE(container);
    EXPECT_STREQ(container->GetName(), "CrateBox");
    const SmartPtr<IGFXMesh> mesh = Held(container->GetMesh());
    EXPECT_EQ(mesh->GetNumVertices(), 24u);
    EXPECT_EQ(mesh->GetNumFaces(), 12u);
    const std::vector<GFXMeshMaterial>& materials = container->GetMaterials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].materialName, "Crate_Iron");
    EXPECT_TRUE(materials[0].textureFileName.empty());
    EXPECT_FLOAT_EQ(materials[0].material.ambient.r, 1.0f);
    EXPECT_EQ(materials[1].materialName, "Crate_Wood");
    // The name comes back with Gfx/Props although the file was asked for with gfx and PROPS and
    // the other separator, so it does not follow the spelling of the request.
    EXPECT_EQ(materials[1].textureFileName, "Gfx/Props/Crate_Wood.png");

    // A mesh without a material list of its own takes the file's top-level
    // materials, lit without ambient colour.
    const std::string text = R"(xof 0303txt 0032
Material Stone {
 0.5;0.5;0.5;1.0;;
 1.0;
 0.0;0.0;0.0;;
 0.0;0.0;0.0;;
}
Frame Root {
 Mesh Triangle {
  3;
  0.0;0.0;0.0;,
  1.0;0.0;0.0;,
  0.0;0.0;1.0;;
  1;
  3;0,2,1;;
 }
}
)";
    // LoadHierarchy takes a path and this model is text in memory, so its setup is repeated here,
    // again with the palette attached before the load.
    IGFXAllocateHierarchy* allocator = nullptr;
    IGFXWorkingPalette* palette = nullptr;
    ASSERT_EQ(D3D9CreateAllocateHierarchy(&allocator), S_OK);
    ASSERT_EQ(D3D9CreateWorkingPalette(&palette), S_OK);
    const SmartPtr<IGFXAllocateHierarchy> allocatorHeld = Held(allocator);
    const SmartPtr<IGFXWorkingPalette> paletteHeld = Held(palette);
    allocator->SetWorkingPalette(palette);
    IGFXTransformFrame* root = nullptr;
    ASSERT_EQ(D3D9LoadMeshHierarchyFromXText(text.data(), text.size(), "Stone.x", 0, allocator, &root, nullptr), S_OK);
    const SmartPtr<IGFXTransformFrame> rootHeld = Held(root);
    const SmartPtr<IGFXTransformFrame> stoneFrame = Held(root->FindFrame("Root"));
    ASSERT_TRUE(stoneFrame);
    const SmartPtr<IGFXMeshContainer> stone = Held(stoneFrame->GetMeshContainer());
    ASSERT_TRUE(stone);
    // The triangle lists no materials, so the single entry can come only from the Stone material
    // at the top of the text.
    ASSERT_EQ(stone->GetMaterials().size(), 1u);
    EXPECT_EQ(stone->GetMaterials()[0].materialName, "Stone");
    // Ambient is 0 here, against 1 for the crate's own materials, while diffuse still takes the
    // face colour of 0.5.
    EXPECT_FLOAT_EQ(stone->GetMaterials()[0].material.ambient.r, 0.0f);
    EXPECT_FLOAT_EQ(stone->GetMaterials()[0].material.diffuse.g, 0.5f);
}

TEST(D3D9LoadMeshHierarchyFromX, ArgumentsAreChecked)
{
    IGFXTransformFrame* root = nullptr;
    // The missing root pointer is reported as an argument error even though the allocator is null
    // too, so the allocator does not decide the result here.
    EXPECT_EQ(D3D9LoadMeshHierarchyFromX(SampleX("Samples/FrameTree.x").c_str(), 0, nullptr, nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(D3D9LoadMeshHierarchyFromX(nullptr, 0, nullptr, &root, nullptr), E_INVALIDARG);
    // Path and root pointer are both given here; the null allocator alone leads to E_FAIL, a
    // different code from the two argument errors above, and root must still be null afterwards.
    EXPECT_EQ(D3D9LoadMeshHierarchyFromX(SampleX("Samples/FrameTree.x").c_str(), 0, nullptr, &root, nullptr), E_FAIL);
    EXPECT_EQ(root, nullptr);
}
