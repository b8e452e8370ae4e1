// Building mesh, frame, skin and animation objects from the records the .x
// reader (CXFileData) fills.
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Direct3D9/D3D9GFXMesh.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/IGFXAllocateHierarchy.h"
#include "engine/Renderer/IGFXAnimationController.h"
#include "engine/Renderer/IGFXAnimationSet.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshBuffer.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXSkinInfo.h"
#include "engine/Renderer/IGFXTransformFrame.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/MeshNormals.h"
#include "engine/Renderer/Mesh/MeshOptions.h"
#include "engine/Renderer/Mesh/MeshOptimize.h"
#include "engine/Renderer/Mesh/MeshValidate.h"
#include "engine/Renderer/XFileData.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// Position, normal and one texture coordinate: 32 bytes a vertex.
constexpr uint32_t XMESH_VERTEX_SIZE = 32;
// The offsets add up the sizes before them: 3 floats end at 12, 3 more at 24, and 2 more at 32,
// which is XMESH_VERTEX_SIZE. WriteXMeshVertices packs its eight floats in this same order, so
// layout, size and writer have to change together.
const GFXInputElement XMESH_LAYOUT[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
    GFXInputElementEnd(),
};

// Holds an object whose reference the caller was handed.
template <class T>
SmartPtr<T> Adopt(T* object)
{
    // The smart pointer adds a reference and the Release drops the one handed over, leaving the
    // holder with exactly one. Use it only on pointers that came with a reference; on a borrowed
    // pointer the Release would take away somebody else's.
    SmartPtr<T> held(object);
    if (object != nullptr) {
        object->Release();
    }
    return held;
}

// The mesh's vertices into a locked 32-byte-a-vertex buffer: a vertex the
// file gave no normal or coordinate keeps zeros there.
void WriteXMeshVertices(const XFile_Mesh& record, uint8_t* vertices)
{
    // The arrays are flat floats, so 12 normal floats make 4 normals; with 10 vertices, vertices 4
    // to 9 then keep a zero normal. Positions have no such fallback and must hold three floats for
    // each vertex.
    const uint32_t normals = uint32_t(record.normals.size() / 3);
    const uint32_t coords = uint32_t(record.texCoords.size() / 2);
    for (uint32_t i = 0; i < record.vertexCount; ++i) {
        float vertex[8] = {};
        std::memcpy(vertex, &record.positions[size_t(i) * 3], 3 * sizeof(float));
        if (i < normals) {
            std::memcpy(vertex + 3, &record.normals[size_t(i) * 3], 3 * sizeof(float));
        }
        if (i < coords) {
            std::memcpy(vertex + 6, &record.texCoords[size_t(i) * 2], 2 * sizeof(float));
        }
        std::memcpy(vertices + size_t(i) * XMESH_VERTEX_SIZE, vertex, XMESH_VERTEX_SIZE);
    }
}

// Index i of a locked index buffer, at the buffer's own index size.
void WriteIndex(void* indices, bool indices32Bit, size_t i, uint32_t value)
{
    if (indices32Bit) {
        static_cast<uint32_t*>(indices)[i] = value;
    } else {
        // Only the low 16 bits are kept, so the value must be below 65536; 65537 would be stored
        // as 1.
        static_cast<uint16_t*>(indices)[i] = uint16_t(value);
    }
}

// The ambient value fills all four channels, alpha included, since the record's own colours supply
// only diffuse, specular and emissive. The callers choose it: 1 for a mesh's own materials, 0 for
// the file's top-level ones.
GFXMeshMaterial MakeMeshMaterial(const XFile_Material& source, float ambient, bool withName)
{
    GFXMeshMaterial material;
    material.material.diffuse = GFXColorValue{source.diffuse[0], source.diffuse[1], source.diffuse[2],
                                              source.diffuse[3]};
    material.material.ambient = GFXColorValue{ambient, ambient, ambient, ambient};
    material.material.specular = GFXColorValue{source.specular[0], source.specular[1], source.specular[2], 1.0f};
    material.material.emissive = GFXColorValue{source.emissive[0], source.emissive[1], source.emissive[2], 1.0f};
    material.material.power = source.power;
    // A name made of spaces alone counts as no texture. A longer name than the limit is cut to
    // GFX_MAX_MESH_TEXTURE_NAME - 1 characters.
    if (source.textureFileName.find_first_not_of(' ') != std::string::npos) {
        material.textureFileName = source.textureFileName.substr(0, GFX_MAX_MESH_TEXTURE_NAME - 1);
    }
    if (withName) {
        material.materialName = source.name;
    }
    return material;
}

// remap[new] = old composed with a later one: total[new] = first[later[new]].
std::vector<uint32_t> ComposeRemaps(const std::vector<uint32_t>& first, const uint32_t* later, size_t laterCount)
{
    std::vector<uint32_t> total(laterCount);
    for (size_t i = 0; i < laterCount; ++i) {
        // With first = {0, 1, 2, 0} and later = {3, 1, 0, 2} the total is {0, 1, 0, 2}: new vertex
        // 0 was number 3 after the first step, which came from original vertex 0. An entry outside
        // the first map is kept as it is instead of being looked up past the end.
        total[i] = later[i] < first.size() ? first[later[i]] : later[i];
    }
    return total;
}

// The skin information of a record's bones, renumbered for the vertices the
// mesh has after cleaning and sorting.
SmartPtr<IGFXSkinInfo> BuildSkinInfo(XFile_Mesh& record, const std::vector<uint32_t>& vertexRemap)
{
    if (record.skinWeights.empty()) {
        return nullptr;
    }
    // The loop below indexes skinWeights by bone number up to boneCount, so the two must agree.
    // The corrected count is written to the reader's record and stays there.
    if (record.skinWeights.size() != record.boneCount) {
        EchoDebugMessage("WARNING: (CXFileData) Number of skinned bones does not match the skin weights size.  This "
                         "could mean that the XSkinMeshHeader template is missing from the file or indicates an "
                         "incorrect number of bones.  Temporarily setting number of bones to number of skin weights");
        record.boneCount = uint32_t(record.skinWeights.size());
    }
    IGFXSkinInfo* made = nullptr;
    // The skin starts with the file's vertex count because the influence lists use the file's
    // vertex numbers. They must all be set before the Remap below, which changes the numbering and
    // the count.
    if (FAILED(D3D9CreateSkinInfo(record.vertexCount, record.boneCount, XMESH_LAYOUT, &made))) {
        return nullptr;
    }
    SmartPtr<IGFXSkinInfo> skin = Adopt(made);
    for (uint32_t bone = 0; bone < record.boneCount; ++bone) {
        const XFile_Frame& weights = *record.skinWeights[bone];
        GFXMatrix offset;
        std::memcpy(offset.m, weights.boneOffset.m, sizeof(offset.m));
        if (FAILED(skin->SetBoneName(bone, weights.name.c_str())) ||
            FAILED(skin->SetBoneInfluence(bone, weights.influenceCount, weights.influenceVertices.data(),
                                          weights.influenceWeights.data())) ||
            FAILED(skin->SetBoneOffsetMatrix(bone, &offset))) {
            break;
        }
    }
    // An empty remap means the vertices still have the file's numbers. Otherwise its size is the
    // mesh's final vertex count and entry i names the file vertex that new vertex i came from.
    if (!vertexRemap.empty() && FAILED(skin->Remap(uint32_t(vertexRemap.size()), vertexRemap.data()))) {
        EchoDebugMessage("ERROR: (CXFileData) Unable to renumber the skin weights of mesh %s for its sorted "
                         "vertices.",
                         record.name.c_str());
        return nullptr;
    }
    return skin;
}

// One mesh of a hierarchy file as a mesh container; null (logged) when it
// cannot be built. The record stays the reader's whatever happens.
SmartPtr<IGFXMeshContainer> BuildMeshContainer(XFile_Mesh& record, const CXFileData& reader, uint32_t meshOptions,
                                               IGFXAllocateHierarchy& allocator, const char* path)
{
    // The steps depend on each other: adjacency needs the geometry, cleaning needs adjacency,
    // attributes go into the cleaned mesh, sorting needs the attributes, and the skin needs the
    // vertex numbering that cleaning and sorting leave behind.
    IGFXMesh* made = nullptr;
    if (FAILED(D3D9CreateMesh(record.faceCount, record.vertexCount, meshOptions, XMESH_LAYOUT, &made))) {
        EchoDebugMessage("ERROR: (CXFileData) Unable to create mesh during frame hierarchy creation.");
        return nullptr;
    }
    SmartPtr<IGFXMesh> mesh = Adopt(made);
    SmartPtr<CMesh> native = GetNativeMeshOf(mesh.Get());
    // Both buffers are rewritten whole, so their old contents may be discarded where the mesh is
    // write-only or dynamic.
    const GFXLOCKTYPE lockType =
        (meshOptions & (GFXMESH_WRITEONLY | GFXMESH_DYNAMIC)) != 0 ? GFXLOCK_WRITE_DISCARD : GFXLOCK_WRITE;
    void* data = nullptr;
    if (SUCCEEDED(mesh->LockVertexBuffer(lockType, &data))) {
        WriteXMeshVertices(record, static_cast<uint8_t*>(data));
        mesh->UnlockVertexBuffer();
    }
    // The index width is asked of the mesh that was made, not taken from the requested options,
    // because it decides how the locked bytes are written.
    const bool indices32Bit = (mesh->GetOptions() & GFXMESH_32BIT) != 0;
    if (SUCCEEDED(mesh->LockIndexBuffer(lockType, &data))) {
        for (size_t i = 0; i < record.faces.size(); ++i) {
            WriteIndex(data, indices32Bit, i, record.faces[i]);
        }
        mesh->UnlockIndexBuffer();
    }

    // One neighbour for each of a face's three edges: 12 faces give 36 entries.
    const size_t adjacencySize = size_t(record.faceCount) * 3;
    std::vector<uint32_t> adjacency(adjacencySize, 0);
    std::vector<uint32_t> cleanedAdjacency(adjacencySize, 0);
    // The small tolerance lets almost coincident vertices count as the same point; BuildSingleMesh
    // uses zero instead.
    if (FAILED(mesh->GenerateAdjacency(0.01f, adjacency.data()))) {
        EchoDebugMessage("ERROR: (CXFileData) Failed to generate mesh adjacency list during ::LoadMeshFromX - %s.",
                         path);
        return nullptr;
    }
    // The answer is not used: a mesh that does not validate still goes on to cleaning.
    mesh->Validate(adjacency.data(), false);
    // Cleaning may give vertices copies of their own, and sorting by
    // attribute renumbers them: the vertex remaps of both are kept so the
    // skin weights, written for the file's vertices, follow.
    std::vector<uint32_t> vertexRemap;
    SmartPtr<CMesh> cleaned;
    if (SUCCEEDED(CleanMesh(*native, D3DXCLEAN_SIMPLIFICATION, adjacency.data(), cleaned, cleanedAdjacency.data(),
                            nullptr, &vertexRemap)) &&
        cleaned) {
        // The mesh came from D3D9CreateMesh, so it is a CGFXMesh9; cleaning
        // the CPU mesh directly is what gives the vertex remap.
        static_cast<CGFXMesh9*>(mesh.Get())->SetNativeMesh(cleaned.Get());
        native = cleaned;
    } else {
        // Without a cleaned mesh the first one is kept. Its adjacency becomes the input of the
        // sort, and the cleared remap says that the vertices still have the file's numbers.
        cleanedAdjacency = adjacency;
        vertexRemap.clear();
    }
    uint32_t* attributes = nullptr;
    // Locked after cleaning, so the ids land in the mesh now held. The loop relies on that mesh
    // still having the file's faces in the file's order.
    if (FAILED(mesh->LockAttributeBuffer(GFXLOCK_WRITE_DISCARD, &attributes))) {
        EchoDebugMessage("ERROR: (CXFileData) Failed to map attribute buffer in ::LoadMeshFromX - %s", path);
    } else {
        for (uint32_t f = 0; f < record.faceCount; ++f) {
            // Faces beyond the material list fall back to attribute 0: with 12 faces and 10
            // entries, faces 10 and 11 get it.
            attributes[f] = f < record.faceMaterials.size() ? record.faceMaterials[f] : 0;
        }
        if (FAILED(mesh->UnlockAttributeBuffer())) {
            EchoDebugMessage("ERROR: (CXFileData) Failed to unmap attribute buffer in ::LoadMeshFromX - %s", path);
        }
    }
    IGFXMeshBuffer* sortRemap = nullptr;
    // The two arrays change roles here: cleanedAdjacency is the input and adjacency receives the
    // sorted mesh's neighbours, which are what the container is given.
    if (FAILED(mesh->OptimizeInplace(GFXMESHOPT_ATTRSORT, cleanedAdjacency.data(), adjacency.data(), nullptr,
                                     &sortRemap))) {
        EchoDebugMessage("ERROR: (CXFileData) Failed to optimize mesh during ::LoadMeshFromX - %s.", path);
        // The sort did not happen, so the input adjacency is the one that describes the mesh, and
        // vertexRemap stays as cleaning left it.
        adjacency = cleanedAdjacency;
    } else {
        SmartPtr<IGFXMeshBuffer> remapHeld = Adopt(sortRemap);
        const auto* later = static_cast<const uint32_t*>(remapHeld->GetBufferPointer());
        const size_t count = remapHeld->GetBufferSize() / sizeof(uint32_t);
        // The sort's remap leads from sorted to cleaned vertices and vertexRemap from cleaned to
        // file vertices. The skin needs sorted to file, hence the composition; if cleaning left no
        // remap, the sort's alone already leads to the file.
        if (vertexRemap.empty()) {
            vertexRemap.assign(later, later + count);
        } else {
            vertexRemap = ComposeRemaps(vertexRemap, later, count);
        }
    }

    std::vector<GFXMeshMaterial> materials;
    // A mesh without materials of its own takes all of the file's top-level ones, with black
    // ambient instead of full.
    if (!record.materials.empty()) {
        for (const XFile_Material& material : record.materials) {
            materials.push_back(MakeMeshMaterial(material, 1.0f, true));
        }
    } else {
        for (const XFile_Material& material : reader.GetTopLevelMaterials()) {
            materials.push_back(MakeMeshMaterial(material, 0.0f, true));
        }
    }
    const SmartPtr<IGFXSkinInfo> skin = BuildSkinInfo(record, vertexRemap);
    // BuildSkinInfo returns null both for a mesh without weights and for a failure; the weights
    // tell the two apart. A skinned mesh is dropped here rather than passed on as if it were
    // rigid.
    if (!record.skinWeights.empty() && !skin) {
        EchoDebugMessage("ERROR: (CXFileData) Mesh %s of %s is skinned, but its skin information could not be "
                         "built; the mesh is left out.",
                         record.name.c_str(), path);
        return nullptr;
    }
    IGFXMeshContainer* container = nullptr;
    const HRESULT result = allocator.CreateMeshContainer(record.name.c_str(), mesh.Get(), &materials,
                                                         adjacency.data(), skin.Get(), &container);
    if (FAILED(result) || container == nullptr) {
        EchoDebugMessage("ERROR: Unable to execute IGFXAllocateHierarchy::CreateMeshContainer correctly.");
        return nullptr;
    }
    return Adopt(container);
}

// Adds the container at the end of the frame's chain, so a frame's meshes keep the order of its
// index list. The first container comes with a reference and is adopted; the next pointers are
// used without one, as the chain hangs from the first, which is held during the walk.
void AppendMeshContainer(IGFXTransformFrame& frame, IGFXMeshContainer* container)
{
    SmartPtr<IGFXMeshContainer> first = Adopt(frame.GetMeshContainer());
    if (!first) {
        frame.SetMeshContainer(container);
        return;
    }
    IGFXMeshContainer* last = first.Get();
    while (last->GetNextMeshContainer() != nullptr) {
        last = last->GetNextMeshContainer();
    }
    last->SetNextMeshContainer(container);
}

// The arguments that stay the same through BuildFrame's recursion. The reader and allocator are
// references and have to outlive the build.
struct SHierarchyBuild
{
    CXFileData& reader;
    IGFXAllocateHierarchy& allocator;
    uint32_t meshOptions = 0;
    const char* path = "";
};

// Fills a frame that the caller has already created and attached: name and transform, then its
// meshes, then its children, depth first. The creation names such as NewFrameChild are replaced
// here by the record's name.
void BuildFrame(SHierarchyBuild& build, const XFile_Frame& record, IGFXTransformFrame& frame)
{
    frame.SetName(record.name.c_str());
    GFXMatrix local;
    std::memcpy(local.m, record.transform.m, sizeof(local.m));
    frame.SetTransformationMatrix(local);
    XMeshNode& node = build.reader.GetMeshNode();
    for (uint32_t index : record.meshIndices) {
        // An index without a mesh behind it is skipped, and the frame's other meshes are still
        // built.
        if (index >= node.meshes.size()) {
            continue;
        }
        const SmartPtr<IGFXMeshContainer> container =
            BuildMeshContainer(*node.meshes[index], build.reader, build.meshOptions, build.allocator, build.path);
        // A mesh that cannot be built leaves the frame in place, so its transform still reaches
        // the children.
        if (container) {
            AppendMeshContainer(frame, container.Get());
        }
    }
    for (const std::unique_ptr<XFile_Frame>& childRecord : record.children) {
        IGFXTransformFrame* child = nullptr;
        // A child that cannot be created is skipped together with everything below it; its
        // siblings still follow.
        if (FAILED(build.allocator.CreateFrame("NewFrameChild", &child)) || child == nullptr) {
            continue;
        }
        const SmartPtr<IGFXTransformFrame> held = Adopt(child);
        frame.AddChild(child);
        BuildFrame(build, *childRecord, *child);
    }
}

// The controller of the file's sets: made for the first set and grown as
// more are registered, the first on track 0.
SmartPtr<IGFXAnimationController> BuildAnimation(const XMeshNode& node)
{
    if (node.animationSets.empty()) {
        return nullptr;
    }
    IGFXAnimationController* made = nullptr;
    if (FAILED(D3D9CreateAnimationController(1, 1, 2, 8, &made))) {
        EchoDebugMessage("ERROR: (CXFileData) InitAnimationController failed to create animation controller.");
        return nullptr;
    }
    SmartPtr<IGFXAnimationController> controller = Adopt(made);
    for (const XFile_AnimationSet& record : node.animationSets) {
        IGFXAnimationSet* set = nullptr;
        if (FAILED(D3D9CreateKeyFramedAnimationSet(record.name.c_str(), node.ticksPerSecond, GFXPLAY_LOOP,
                                                   uint32_t(record.animations.size()), 0, nullptr, &set))) {
            // One failed set does not end the load; the others are still registered.
            EchoDebugMessage("ERROR: (CXFileData) Failed to create key framed animation set: %s in "
                             "FinalizeAnimationSets",
                             record.name.c_str());
            continue;
        }
        const SmartPtr<IGFXAnimationSet> held = Adopt(set);
        IGFXKeyFramedAnimationSet* keyed = nullptr;
        // Keys can be added only through the key-framed interface, which comes with its own
        // reference. A set that lacks it is dropped without being registered.
        if (!set->QueryInterface(GFXIID_KEY_FRAMED_ANIMATION_SET, reinterpret_cast<void**>(&keyed))) {
            continue;
        }
        const SmartPtr<IGFXKeyFramedAnimationSet> keyedHeld = Adopt(keyed);
        for (const XFile_Animation& animation : record.animations) {
            std::vector<GFXKeyVector3> scale;
            std::vector<GFXKeyQuaternion> rotation;
            std::vector<GFXKeyVector3> translation;
            // The records keep plain numbers, so each key is rebuilt in the engine's types. The
            // three lists are independent: an animation with 5 rotation keys and no scale keys
            // passes counts of 0 and 5 for them.
            for (const XFile_VectorKey& key : animation.scaleKeys) {
                scale.push_back(GFXKeyVector3{key.time, GFXVector3{key.x, key.y, key.z}});
            }
            for (const XFile_QuaternionKey& key : animation.rotationKeys) {
                rotation.push_back(GFXKeyQuaternion{key.time, GFXQuaternion{key.x, key.y, key.z, key.w}});
            }
            for (const XFile_VectorKey& key : animation.translationKeys) {
                translation.push_back(GFXKeyVector3{key.time, GFXVector3{key.x, key.y, key.z}});
            }
            if (FAILED(keyed->RegisterAnimationSRTKeys(animation.name.c_str(), uint32_t(scale.size()),
                                                       uint32_t(rotation.size()), uint32_t(translation.size()),
                                                       scale.data(), rotation.data(), translation.data(),
                                                       nullptr))) {
                EchoDebugMessage("ERROR: (CXFileData) Failed to register animation key frames for animation %s in "
                                 "FinalizeAnimationSets",
                                 animation.name.c_str());
            }
        }
        // Registered once its keys are in. This function's own reference to the set ends with this
        // pass of the loop.
        controller->RegisterAnimationSet(set);
    }
    return controller;
}

// Puts the file's root frames under one extra frame, so a file with several roots still gives a
// single tree. The outputs are written at the end, after which nothing can fail.
HRESULT BuildHierarchy(CXFileData& reader, const char* path, uint32_t meshOptions, IGFXAllocateHierarchy& allocator,
                       IGFXTransformFrame** frameRoot, IGFXAnimationController** controllerOut)
{
    IGFXTransformFrame* made = nullptr;
    HRESULT result = allocator.CreateFrame("", &made);
    if (FAILED(result) || made == nullptr) {
        return FAILED(result) ? result : E_FAIL;
    }
    const SmartPtr<IGFXTransformFrame> root = Adopt(made);
    SHierarchyBuild build{reader, allocator, meshOptions, path};
    for (const std::unique_ptr<XFile_Frame>& record : reader.GetMeshNode().rootFrames) {
        IGFXTransformFrame* frame = nullptr;
        if (FAILED(allocator.CreateFrame("NewRootChild", &frame)) || frame == nullptr) {
            continue;
        }
        const SmartPtr<IGFXTransformFrame> held = Adopt(frame);
        root->AddChild(frame);
        BuildFrame(build, *record, *frame);
    }
    // Waits until all frames are attached, because the walk starts at the root and reaches only
    // what hangs from it.
    if (reader.NeedsNormalRecompute()) {
        D3D9RecomputeNormals(root.Get());
    }
    SmartPtr<IGFXAnimationController> controller = BuildAnimation(reader.GetMeshNode());
    // If the file has no animation sets, or the caller did not ask for them, the controller output
    // stays null, as LoadHierarchy set it.
    if (controller && controllerOut != nullptr) {
        // Needs the finished tree: the frames got their names from the records in BuildFrame.
        controller->RegisterNamedMatrices(root.Get());
        *controllerOut = SmartPtr<IGFXAnimationController>(controller).Detach();
    }
    // The copy adds a reference and Detach gives that one to the caller, while root drops its own
    // on return. If no root is wanted, the tree loses this function's reference here.
    if (frameRoot != nullptr) {
        *frameRoot = SmartPtr<IGFXTransformFrame>(root).Detach();
    }
    return S_OK;
}

HRESULT BuildSingleMesh(CXFileData& reader, const char* path, uint32_t meshOptions, std::vector<uint32_t>* adjacencyOut,
                        std::vector<GFXMeshMaterial>* materialsOut, IGFXMesh** meshOut)
{
    XMeshNode& node = reader.GetMeshNode();
    if (node.meshes.empty()) {
        EchoDebugMessage("ERROR: Unable to retrieve primary mesh or skeleton after importing an X file - %s.", path);
        return E_FAIL;
    }
    // The rest handles a single record, so several meshes are merged first, and anything but one
    // mesh afterwards is an error.
    if (FAILED(node.ConcatenateMeshes()) || node.meshes.size() != 1) {
        EchoDebugMessage("ERROR: X file contains more than one mash after concatenation.");
        return E_FAIL;
    }
    const XFile_Mesh& record = *node.meshes[0];
    // Counted from the subsets because the loops below write exactly those faces: subsets of 10
    // and 6 faces give a mesh of 16 faces and 48 indices.
    uint32_t faceCount = 0;
    for (const XFile_MeshSubset& subset : record.subsets) {
        faceCount += subset.faceCount;
    }
    IGFXMesh* made = nullptr;
    HRESULT result = D3D9CreateMesh(faceCount, record.vertexCount, meshOptions, XMESH_LAYOUT, &made);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: Unable to create a mesh instance during ::LoadMeshFromX (%s).", path);
        return result;
    }
    const SmartPtr<IGFXMesh> mesh = Adopt(made);
    const SmartPtr<CMesh> native = GetNativeMeshOf(mesh.Get());
    WriteXMeshVertices(record, native->ChangeVertexBytes());
    // Subset by subset: the faces come sorted by material, each range's
    // attribute id its material index.
    uint32_t* attributes = native->ChangeAttributes();
    // Both counters run on across the subsets. With 10 faces in the first, the second starts at
    // face 10 and index 30.
    size_t index = 0;
    uint32_t face = 0;
    for (const XFile_MeshSubset& subset : record.subsets) {
        for (uint32_t f = 0; f < subset.faceCount; ++f, ++face) {
            for (int corner = 0; corner < 3; ++corner) {
                native->SetIndex(index++, subset.faces[size_t(f) * 3 + corner]);
            }
            attributes[face] = subset.materialIndex;
        }
    }
    // Stands where the hierarchy path sorts by attribute: the faces are already in that order, so
    // only the table of ranges is needed, and it has to follow the attribute writes above.
    BuildAttributeTable(*native);
    if (reader.NeedsNormalRecompute()) {
        ComputeMeshNormals(*native, nullptr);
    }
    std::vector<uint32_t> adjacency(size_t(faceCount) * 3, 0);
    // Zero tolerance, unlike the hierarchy path: no distance between positions is allowed for.
    if (FAILED(mesh->GenerateAdjacency(0.0f, adjacency.data()))) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Failed to generate mesh adjacency list during ::LoadMeshFromX - %s.",
                         path);
        return E_FAIL;
    }
    // Just the record's own materials are given, without names and without falling back to the
    // file's top-level ones.
    if (materialsOut != nullptr) {
        materialsOut->clear();
        for (const XFile_Material& material : record.materials) {
            materialsOut->push_back(MakeMeshMaterial(material, 1.0f, false));
        }
    }
    if (adjacencyOut != nullptr) {
        *adjacencyOut = std::move(adjacency);
    }
    *meshOut = SmartPtr<IGFXMesh>(mesh).Detach();
    return S_OK;
}

// The loader is passed in as a callable, so files and text share the checks and the building. The
// mesh output is cleared before reading and set again only on success. The reader stays alive here
// because BuildSingleMesh works on its records by reference.
template <class TLoad>
HRESULT LoadMesh(TLoad load, const char* name, uint32_t meshOptions, std::vector<uint32_t>* adjacency,
                 std::vector<GFXMeshMaterial>* materials, IGFXMesh** mesh)
{
    if (name == nullptr || mesh == nullptr) {
        return E_INVALIDARG;
    }
    *mesh = nullptr;
    CXFileData reader;
    const HRESULT result = load(reader);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: Unable to load X file - %s.", name);
        return result;
    }
    return BuildSingleMesh(reader, name, meshOptions, adjacency, materials, mesh);
}

template <class TLoad>
HRESULT LoadHierarchy(TLoad load, const char* name, uint32_t meshOptions, IGFXAllocateHierarchy* allocator,
                      IGFXTransformFrame** frameRoot, IGFXAnimationController** controller)
{
    // One of the two outputs may be left out, but not both.
    if (name == nullptr || (frameRoot == nullptr && controller == nullptr)) {
        return E_INVALIDARG;
    }
    if (frameRoot != nullptr) {
        *frameRoot = nullptr;
    }
    if (controller != nullptr) {
        *controller = nullptr;
    }
    // Tested after the outputs are cleared, so a call without an allocator also leaves them null.
    if (allocator == nullptr) {
        return E_FAIL;
    }
    CXFileData reader;
    HRESULT result = load(reader);
    if (SUCCEEDED(result)) {
        result = BuildHierarchy(reader, name, meshOptions, *allocator, frameRoot, controller);
    }
    // Covers both a failed read and a failed build; the build's more exact message, where there is
    // one, comes first.
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to load X file mesh hierarchy - %s.", name);
    }
    return result;
}

} // namespace

HRESULT D3D9LoadMeshFromX(const char* fileName, uint32_t meshOptions, std::vector<uint32_t>* adjacency,
                          std::vector<GFXMeshMaterial>* materials, IGFXMesh** mesh)
{
    // The lambda runs after LoadMesh has tested the name, so a null fileName is turned away before
    // the reader sees it.
    return LoadMesh([fileName](CXFileData& reader) { return reader.LoadRecords(fileName); }, fileName, meshOptions,
                    adjacency, materials, mesh);
}

HRESULT D3D9LoadMeshFromXText(const char* text, size_t length, const char* name, uint32_t meshOptions,
                              std::vector<uint32_t>* adjacency, std::vector<GFXMeshMaterial>* materials,
                              IGFXMesh** mesh)
{
    // Capturing by reference is enough, as the lambda is called before LoadMesh returns. The name
    // serves the messages as well and must not be null, even though the data comes from text.
    return LoadMesh([&](CXFileData& reader) { return reader.LoadRecordsFromText(text, length, name); }, name,
                    meshOptions, adjacency, materials, mesh);
}

HRESULT D3D9LoadMeshHierarchyFromX(const char* fileName, uint32_t meshOptions, IGFXAllocateHierarchy* allocator,
                                   IGFXTransformFrame** frameRoot, IGFXAnimationController** controller)
{
    return LoadHierarchy([fileName](CXFileData& reader) { return reader.LoadHierarchy(fileName); }, fileName,
                         meshOptions, allocator, frameRoot, controller);
}

HRESULT D3D9LoadMeshHierarchyFromXText(const char* text, size_t length, const char* name, uint32_t meshOptions,
                                       IGFXAllocateHierarchy* allocator, IGFXTransformFrame** frameRoot,
                                       IGFXAnimationController** controller)
{
    return LoadHierarchy([&](CXFileData& reader) { return reader.LoadHierarchyFromText(text, length, name); }, name,
                         meshOptions, allocator, frameRoot, controller);
}

// Visits the given frame, its siblings and everything below them. Siblings are taken in a loop and
// children by recursion, so the stack grows with the depth of the tree, not with its width. A
// failure is remembered and the walk goes on, so the other meshes still get their normals.
HRESULT D3D9RecomputeNormals(IGFXTransformFrame* root)
{
    if (root == nullptr) {
        return E_INVALIDARG;
    }
    HRESULT result = S_OK;
    for (IGFXTransformFrame* frame = root; frame != nullptr; frame = frame->GetSibling(false)) {
        const SmartPtr<IGFXMeshContainer> first = Adopt(frame->GetMeshContainer());
        for (IGFXMeshContainer* container = first.Get(); container != nullptr;
             container = container->GetNextMeshContainer()) {
            const SmartPtr<IGFXMesh> mesh = Adopt(container->GetMesh());
            const SmartPtr<CMesh> native = GetNativeMeshOf(mesh.Get());
            // A container whose mesh has no CPU mesh behind it is passed over and does not count
            // as a failure.
            if (native && FAILED(ComputeMeshNormals(*native, nullptr))) {
                result = E_FAIL;
            }
        }
        if (IGFXTransformFrame* child = frame->GetFirstChild(false)) {
            if (FAILED(D3D9RecomputeNormals(child))) {
                result = E_FAIL;
            }
        }
    }
    return result;
}
