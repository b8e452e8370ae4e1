/*
 * Each input goes through two separate readers, one per load mode, and everything they hand back
 * is walked. CheckXFileRecords passes meshes, frames and the skeleton on to their own checkers, or
 * demands empty results when the load failed. The second reader's records are then joined in place
 * and walked again. A broken check aborts the process, so the run ends at that input.
 */
#include "engine/Renderer/XFileData.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The .x reader's fuzz entry: any bytes through both load modes and the mesh
// join. Besides what the sanitizers catch, it stops on any record the reader
// hands on that a renderer could not index safely: the checks below are the
// reader's promises to its callers.

// Names the broken promise before stopping, so a crash file explains itself.
#define REQUIRE_XFILE(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "xfile fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{

// The depth is 1 at a root frame and grows by one per level, so a frame at level 128 passes and
// one at 129 aborts. Frames name meshes by index into the root's list, so after a join to one mesh
// only index 0 passes.
void CheckXFileFrame(const XFile_Frame& frame, size_t meshCount, uint32_t depth)
{
    REQUIRE_XFILE(depth <= 128);
    for (uint32_t index : frame.meshIndices) {
        REQUIRE_XFILE(index < meshCount);
    }
    for (const std::unique_ptr<XFile_Frame>& child : frame.children) {
        CheckXFileFrame(*child, meshCount, depth + 1);
    }
}

// Walks both trees in step: the skeleton must mirror the frames in names, shape and child order,
// and source must point at the very frame, not a copy. The child counts are compared first because
// one index then serves both lists.
void CheckXFileSkeleton(const XFile_SkeletonNode& node, const XFile_Frame& frame)
{
    REQUIRE_XFILE(node.source == &frame && node.name == frame.name);
    REQUIRE_XFILE(node.children.size() == frame.children.size());
    for (size_t i = 0; i < node.children.size(); ++i) {
        CheckXFileSkeleton(*node.children[i], *frame.children[i]);
    }
}

void CheckXFileMesh(const XFile_Mesh& mesh, bool strictSkin)
{
    REQUIRE_XFILE(mesh.positions.size() == size_t(mesh.vertexCount) * 3);
    REQUIRE_XFILE(mesh.faces.size() == size_t(mesh.faceCount) * 3);
    // Normals and texture coordinates may be fewer than the vertices, so they are bounded by their
    // own counts.
    REQUIRE_XFILE(mesh.normalCount <= mesh.vertexCount && mesh.normals.size() == size_t(mesh.normalCount) * 3);
    REQUIRE_XFILE(mesh.texCoordCount <= mesh.vertexCount &&
                 mesh.texCoords.size() == size_t(mesh.texCoordCount) * 2);
    for (uint32_t index : mesh.faces) {
        REQUIRE_XFILE(index < mesh.vertexCount);
    }
    // Face materials are all or nothing: ten faces carry either no entries or ten.
    REQUIRE_XFILE(mesh.faceMaterialIndices.empty() || mesh.faceMaterialIndices.size() == mesh.faceCount);
    REQUIRE_XFILE(mesh.faceMaterials.size() == mesh.faceMaterialIndices.size());
    for (const std::unique_ptr<XFile_Frame>& bone : mesh.skinWeights) {
        REQUIRE_XFILE(bone->influenceVertices.size() == bone->influenceCount);
        REQUIRE_XFILE(bone->influenceWeights.size() == bone->influenceCount);
        for (uint32_t vertex : bone->influenceVertices) {
            // Only the hierarchy load is held to this bound; after a records load a bone may name
            // a vertex the mesh lacks.
            REQUIRE_XFILE(!strictSkin || vertex < mesh.vertexCount);
        }
    }
    // Built subsets cover every face once, inside the vertices.
    if (!mesh.subsets.empty()) {
        size_t faces = 0;
        for (const XFile_MeshSubset& subset : mesh.subsets) {
            REQUIRE_XFILE(subset.faces.size() == size_t(subset.faceCount) * 3);
            // Subsets lie back to back: face counts 4 and 6 need starts 0 and 4, and a total of
            // 10.
            REQUIRE_XFILE(subset.faceStart == faces);
            faces += subset.faceCount;
            for (uint32_t index : subset.faces) {
                // The lower bound comes first, since the unsigned subtraction would wrap below
                // vertexStart.
                REQUIRE_XFILE(index >= subset.vertexStart && index - subset.vertexStart < subset.vertexCount);
                REQUIRE_XFILE(index < mesh.vertexCount);
            }
        }
        REQUIRE_XFILE(faces == mesh.faceCount);
    }
}

void CheckXFileRecords(const CXFileData& reader, bool loaded, bool strictSkin)
{
    const XMeshNode& root = reader.GetMeshNode();
    if (!loaded) {
        // A failed load hands on nothing.
        REQUIRE_XFILE(root.rootFrames.empty() && root.meshes.empty() && root.animationSets.empty());
        REQUIRE_XFILE(reader.GetSkeleton() == nullptr);
        return;
    }
    for (const std::unique_ptr<XFile_Mesh>& mesh : root.meshes) {
        CheckXFileMesh(*mesh, strictSkin);
    }
    for (const std::unique_ptr<XFile_Frame>& frame : root.rootFrames) {
        CheckXFileFrame(*frame, root.meshes.size(), 1);
    }
    REQUIRE_XFILE(root.ticksPerSecond > 0.0);
    REQUIRE_XFILE((reader.GetSkeleton() != nullptr) == !root.rootFrames.empty());
    if (reader.GetSkeleton() != nullptr) {
        // The skeleton mirrors the last root frame only.
        CheckXFileSkeleton(*reader.GetSkeleton(), *root.rootFrames.back());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    {
        CXFileData reader;
        const bool loaded = SUCCEEDED(reader.LoadHierarchyFromText(text, size, "fuzz.x"));
        CheckXFileRecords(reader, loaded, true);
    }
    CXFileData reader;
    const bool loaded = SUCCEEDED(reader.LoadRecordsFromText(text, size, "fuzz.x"));
    CheckXFileRecords(reader, loaded, false);
    if (loaded) {
        XMeshNode& root = reader.GetMeshNode();
        const size_t meshCount = root.meshes.size();
        if (SUCCEEDED(root.ConcatenateMeshes())) {
            REQUIRE_XFILE(root.meshes.size() == 1);
        } else {
            REQUIRE_XFILE(root.meshes.size() == meshCount);
        }
        // Runs after a refused join too, which must leave the records whole.
        CheckXFileRecords(reader, true, false);
    }
    return 0;
}
