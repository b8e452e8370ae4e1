/*
 * Sorts the faces of a mesh into one range per material and joins the meshes of a file into one.
 * ConcatenateMeshes checks the sources, sizes the joined mesh from the last mesh's offsets, copies
 * the arrays over and runs BuildMeshSubsets on the result; the frames and the mesh list change
 * only after that. Both work on local objects and hand them over at the end. The offsets must be
 * set in the meshes before a join.
 */
#include "engine/Renderer/XFileRecords.h"

#include "engine/Core/DebugLog.h"

#include <algorithm>
#include <new>

namespace
{
const char* const CONCAT_MESH_NAME = "ConcatMesh";

// Whether every array of the mesh holds what its counts say; the joins and
// subsets below index by the counts.
bool IsXFileMeshConsistent(const XFile_Mesh& mesh)
{
    if (mesh.positions.size() != size_t(mesh.vertexCount) * 3 || mesh.faces.size() != size_t(mesh.faceCount) * 3 ||
        mesh.texCoords.size() != size_t(mesh.texCoordCount) * 2 ||
        mesh.normals.size() != size_t(mesh.normalCount) * 3) {
        return false;
    }
    // Both lists may be absent, but one that is present must cover each face: later loops test
    // faceMaterialIndices just for emptiness before they index it by face number.
    if (!mesh.faceMaterialIndices.empty() && mesh.faceMaterialIndices.size() != mesh.faceCount) {
        return false;
    }
    if (!mesh.faceMaterials.empty() && mesh.faceMaterials.size() != mesh.faceCount) {
        return false;
    }
    // An index equal to vertexCount is already out of range: with 4 vertices, 0 to 3 pass. A mesh
    // without faces passes too.
    return std::all_of(mesh.faces.begin(), mesh.faces.end(),
                       [&mesh](uint32_t index) { return index < mesh.vertexCount; });
}

void RenameXFileMeshReferences(XFile_Frame& frame, const XFile_Mesh& mesh)
{
    if (frame.meshName == mesh.name) {
        // The shift has to go with the rename: once the name is replaced, the frame no longer
        // tells which mesh's offset applied. Influence vertex 7 of a mesh at vertexOffset 100
        // becomes 107.
        for (uint32_t& vertex : frame.influenceVertices) {
            vertex += mesh.vertexOffset;
        }
        frame.meshName = CONCAT_MESH_NAME;
    }
    for (const std::unique_ptr<XFile_Frame>& child : frame.children) {
        RenameXFileMeshReferences(*child, mesh);
    }
}

void ClearXFileFrameMeshIndices(XFile_Frame& frame)
{
    // These index the old mesh list. After the join that list holds a single entry, so a kept
    // index above 0 would point past it.
    frame.meshIndices.clear();
    for (const std::unique_ptr<XFile_Frame>& child : frame.children) {
        ClearXFileFrameMeshIndices(*child);
    }
}

// Copies count entries of width floats from source to target at offset; the
// target was sized from the same counts, so a miss means the records lied.
template <typename T>
bool CopyXFileBlock(const std::vector<T>& source, std::vector<T>& target, size_t offset, size_t width)
{
    if (source.empty()) {
        return true;
    }
    const size_t start = offset * width;
    // The start is tested first so that the subtraction cannot wrap. With a target of 450 elements
    // and a start of 300, a source of up to 150 fits.
    if (start > target.size() || source.size() > target.size() - start) {
        return false;
    }
    std::copy(source.begin(), source.end(), target.begin() + std::ptrdiff_t(start));
    return true;
}
} // namespace

// A counting sort: one pass counts the faces per subset, the next turns counts into starts, the
// last appends the faces. With two materials and face indices {1, 0, 1, 5}, faceSubset becomes {1,
// 0, 1, 0}; both counts are 2, the starts are 0 and 2, subset 0 takes faces 1 and 3, and subset 1
// takes faces 0 and 2.
HRESULT XFile_Mesh::BuildMeshSubsets()
{
    // Cleared before any check, so that a failing return leaves no ranges of an earlier call
    // behind.
    subsets.clear();
    if (!IsXFileMeshConsistent(*this)) {
        EchoDebugMessage("ERROR: (XFile_Mesh - %s) The mesh's arrays do not match its counts; no subsets.",
                         name.c_str());
        return E_FAIL;
    }
    if (materials.empty() && faceCount == 0) {
        return S_OK;   // nothing to draw
    }
    // Every face lands in a subset, since the renderer draws a mesh subset by
    // subset: a mesh without materials gets one range for material 0, and a
    // face whose material index names no material read joins the first range.
    const uint32_t subsetCount = std::max<uint32_t>(uint32_t(materials.size()), 1);
    std::vector<XFile_MeshSubset> built;
    try {
        built.resize(subsetCount);
    } catch (const std::bad_alloc&) {
        EchoDebugMessage("ERROR: (XFile_Mesh - %s) Unable to allocate memory for a new mesh subset.", name.c_str());
        return E_OUTOFMEMORY;
    }
    uint32_t strayFaces = 0;
    std::vector<uint32_t> faceSubset(faceCount, 0);
    for (uint32_t f = 0; f < faceCount; ++f) {
        const uint32_t index = faceMaterialIndices.empty() ? 0 : faceMaterialIndices[f];
        if (index < subsetCount) {
            faceSubset[f] = index;
        } else {
            ++strayFaces;
        }
        ++built[faceSubset[f]].faceCount;
    }
    if (strayFaces > 0) {
        EchoDebugMessage("WARNING: (XFile_Mesh - %s) %u faces name a material past the %u read; they are drawn "
                         "with the first.",
                         name.c_str(), strayFaces, subsetCount);
    }
    uint32_t faceStart = 0;
    for (uint32_t m = 0; m < subsetCount; ++m) {
        XFile_MeshSubset& subset = built[m];
        subset.materialIndex = m;
        subset.faceStart = faceStart;
        faceStart += subset.faceCount;
        try {
            // Reserved to the exact size, so the appends below do not reallocate and a shortage is
            // reported here.
            subset.faces.reserve(size_t(subset.faceCount) * 3);
        } catch (const std::bad_alloc&) {
            EchoDebugMessage("ERROR: (XFile_Mesh - %s) Unable to allocate memory for a new mesh subset face buffer.",
                             name.c_str());
            return E_OUTOFMEMORY;
        }
    }
    for (uint32_t f = 0; f < faceCount; ++f) {
        XFile_MeshSubset& subset = built[faceSubset[f]];
        subset.faces.insert(subset.faces.end(), faces.begin() + std::ptrdiff_t(f) * 3,
                            faces.begin() + std::ptrdiff_t(f) * 3 + 3);
    }
    for (XFile_MeshSubset& subset : built) {
        if (!subset.faces.empty()) {
            // Faces using vertices 4, 9 and 6 give start 4 and count 6. The span may include
            // vertices that no face of the subset uses.
            const auto [low, high] = std::minmax_element(subset.faces.begin(), subset.faces.end());
            subset.vertexStart = *low;
            subset.vertexCount = *high - *low + 1;
        }
    }
    subsets.swap(built);
    return S_OK;
}

HRESULT XMeshNode::ConcatenateMeshes()
{
    if (meshes.empty()) {
        return E_FAIL;
    }
    if (meshes.size() == 1) {
        // Nothing to join, but the renderer still draws it by its subsets.
        return meshes[0]->BuildMeshSubsets();
    }
    for (const std::unique_ptr<XFile_Mesh>& mesh : meshes) {
        if (!IsXFileMeshConsistent(*mesh)) {
            EchoDebugMessage("ERROR: (XMeshNode) Mesh '%s' does not match its counts; the meshes are not joined.",
                             mesh->name.c_str());
            return E_FAIL;
        }
    }
    const XFile_Mesh& last = *meshes.back();
    auto joined = std::make_unique<XFile_Mesh>();
    joined->name = CONCAT_MESH_NAME;
    // Offsets are running totals, so the last mesh ends where the joined one does: meshes of 100
    // and 50 vertices give 100 + 50 = 150.
    joined->vertexCount = last.vertexOffset + last.vertexCount;
    joined->faceCount = last.faceOffset + last.faceCount;
    joined->texCoordCount = last.texCoordOffset + last.texCoordCount;
    joined->normalCount = last.normalOffset + last.normalCount;
    // An array that exists at all is raised to at least one entry per vertex, with zeros where
    // nothing is copied. A count of zero stays zero, and the joined mesh then has no such array.
    if (joined->texCoordCount != 0 && joined->texCoordCount < joined->vertexCount) {
        joined->texCoordCount = joined->vertexCount;
    }
    if (joined->normalCount != 0 && joined->normalCount < joined->vertexCount) {
        joined->normalCount = joined->vertexCount;
    }
    const char* step = "vertex";
    try {
        joined->positions.assign(size_t(joined->vertexCount) * 3, 0.0f);
        step = "face";
        joined->faces.assign(size_t(joined->faceCount) * 3, 0);
        step = "face material";
        joined->faceMaterialIndices.assign(joined->faceCount, 0);
        joined->faceMaterials.assign(joined->faceCount, 0);
        step = "texture coordinate";
        joined->texCoords.assign(size_t(joined->texCoordCount) * 2, 0.0f);
        step = "normal";
        joined->normals.assign(size_t(joined->normalCount) * 3, 0.0f);
    } catch (const std::bad_alloc&) {
        EchoDebugMessage("ERROR: (XMeshNode) Unable to allocate memory for the concatenated mesh %s buffer.", step);
        return E_OUTOFMEMORY;
    }
    // Built aside and swapped in at the end: the source records stay whole
    // until the joined one is complete.
    for (const std::unique_ptr<XFile_Mesh>& mesh : meshes) {
        // The index of the mesh's first material in the joined list, taken
        // from the materials actually read: a dropped material reference
        // leaves the declared count behind.
        const uint32_t firstMaterial = uint32_t(joined->materials.size());
        std::vector<uint32_t> shiftedFaces = mesh->faces;
        for (uint32_t& index : shiftedFaces) {
            index += mesh->vertexOffset;
        }
        std::vector<uint32_t> faceMaterialIndices(mesh->faceCount, firstMaterial);
        for (uint32_t f = 0; f < mesh->faceCount && !mesh->faceMaterialIndices.empty(); ++f) {
            // Each face keeps its own material within the mesh's range.
            if (mesh->faceMaterialIndices[f] < mesh->materials.size()) {
                faceMaterialIndices[f] += mesh->faceMaterialIndices[f];
            }
        }
        const bool copied = CopyXFileBlock(mesh->positions, joined->positions, mesh->vertexOffset, 3) &&
                            CopyXFileBlock(shiftedFaces, joined->faces, mesh->faceOffset, 3) &&
                            CopyXFileBlock(faceMaterialIndices, joined->faceMaterialIndices, mesh->faceOffset, 1) &&
                            CopyXFileBlock(mesh->faceMaterials, joined->faceMaterials, mesh->faceOffset, 1) &&
                            CopyXFileBlock(mesh->texCoords, joined->texCoords, mesh->texCoordOffset, 2) &&
                            CopyXFileBlock(mesh->normals, joined->normals, mesh->normalOffset, 3);
        if (!copied) {
            EchoDebugMessage("ERROR: (XMeshNode) Mesh '%s' lies outside the joined mesh; the meshes are not joined.",
                             mesh->name.c_str());
            return E_FAIL;
        }
        joined->materials.insert(joined->materials.end(), mesh->materials.begin(), mesh->materials.end());
    }
    joined->materialCount = uint32_t(joined->materials.size());
    // The last step that can return an error. The frames are renamed after it, so that a failed
    // join leaves them as they were.
    const HRESULT subsetResult = joined->BuildMeshSubsets();
    if (FAILED(subsetResult)) {
        return subsetResult;
    }
    for (const std::unique_ptr<XFile_Mesh>& mesh : meshes) {
        for (const std::unique_ptr<XFile_Frame>& frame : rootFrames) {
            RenameXFileMeshReferences(*frame, *mesh);
        }
    }
    for (const std::unique_ptr<XFile_Frame>& frame : rootFrames) {
        ClearXFileFrameMeshIndices(*frame);
    }
    // Cleared only now, because the renaming above reads the name and vertex offset of each source
    // mesh.
    meshes.clear();
    meshes.push_back(std::move(joined));
    return S_OK;
}
