#pragma once

#include "engine/Renderer/XFileRecords.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The reader of mesh files in the text form of the .x format: frames,
// meshes with texture coordinates, normals, material lists and skin weights,
// top-level materials and key-framed animation sets. It scans the text with
// a delimiter-driven reader of its own (one vertex, normal, coordinate or
// face a line) and fills plain records (XMeshNode). The binary and
// compressed forms are refused.
//
// Two modes. The records mode (LoadRecords) is all a single static mesh
// needs: the records, then XMeshNode::ConcatenateMeshes. The hierarchy mode
// (LoadHierarchy) is what a frame hierarchy with skinned meshes and
// animation is built from: the same records, plus each frame's meshes
// (XFile_Frame::meshIndices), every mesh's subsets, AnimTicksPerSecond, and
// a mesh that breaks the rules below refused alone. Both make the skeleton
// copy. Building renderer objects from the records is the caller's work.
//
// The reader trusts nothing in the file: every count is checked against the
// text that remains, every face index against the mesh's vertices, normals
// and texture coordinates past the vertices are dropped, fields are bounded
// (254 characters kept, a longer one refused), nesting is bounded, and a
// file that ends inside a block fails the load. A failed load logs one
// "ERROR: " line naming the file and leaves the records empty. In hierarchy
// mode a fault inside one Mesh (a count past the text, an index past the
// vertices or a bone weighting a vertex the mesh lacks, a short line, a long
// field, a material list for other faces) refuses only that mesh: one
// "ERROR: " line naming the file, no record of it, and the parse goes on
// after the mesh's closing brace.
//
// Threads: one reader belongs to one thread; readers on different threads
// share only the counter that names unnamed objects (atomic).
class CXFileData
{
public:
    CXFileData() = default;
    CXFileData(const CXFileData&) = delete;
    CXFileData& operator=(const CXFileData&) = delete;

    // Reads the file (a data name: '\' or '/' and any letter case) into the
    // records. S_OK, or E_FAIL when the file cannot be read, the header is
    // refused or the text is malformed (logged).
    HRESULT LoadRecords(const char* path);
    // The same over text already in memory; name is used in the messages.
    HRESULT LoadRecordsFromText(const char* text, size_t length, const char* name);
    // The hierarchy mode over a file or text; the same results. S_OK also
    // when meshes were refused (GetRefusedMeshCount).
    HRESULT LoadHierarchy(const char* path);
    HRESULT LoadHierarchyFromText(const char* text, size_t length, const char* name);

    const XMeshNode& GetMeshNode() const { return m_Root; }
    // For ConcatenateMeshes; the skeleton copy does not follow changes.
    XMeshNode& GetMeshNode() { return m_Root; }
    // The copy of the last top-level frame's tree; null without frames.
    const XFile_SkeletonNode* GetSkeleton() const { return m_Skeleton.get(); }
    bool IsHierarchyMode() const { return m_Hierarchy; }
    // Meshes refused in hierarchy mode by the last load.
    uint32_t GetRefusedMeshCount() const { return m_RefusedMeshes; }
    // The file's top-level materials, which meshes without materials of
    // their own fall back on.
    const std::vector<XFile_Material>& GetTopLevelMaterials() const { return m_TopLevelMaterials; }
    // Set when a mesh had fewer normals than vertices.
    bool NeedsNormalRecompute() const { return m_RecomputeNormals; }

private:
    // Token kinds of the scanner; the keyword tokens are the values of the
    // keyword table.
    enum ETokenKind : int32_t
    {
        TOKEN_ERROR = -1,
        TOKEN_OPEN = 10,
        TOKEN_CLOSE = 11,
        TOKEN_TEMPLATE = 60,
        TOKEN_HEADER = 61,
        TOKEN_FRAME = 62,
        TOKEN_FRAME_TRANSFORM_MATRIX = 63,
        TOKEN_MESH = 64,
        TOKEN_MESH_TEXTURE_COORDS = 65,
        TOKEN_MESH_MATERIAL_LIST = 66,
        TOKEN_MATERIAL = 67,
        TOKEN_SKIN_MESH_HEADER = 68,
        TOKEN_SKIN_WEIGHTS = 69,
        TOKEN_TEXTURE_FILENAME = 70,
        TOKEN_MESH_NORMALS = 71,
        TOKEN_ANIMATION_SET = 72,
        TOKEN_ANIMATION = 73,
        TOKEN_ANIMATION_KEY = 74,
        TOKEN_ANIM_TICKS_PER_SECOND = 75,
        TOKEN_BLANK = 254,
        TOKEN_OTHER = 255,
        TOKEN_END = 256,   // end of the text: ends every loop
    };

    HRESULT LoadFile(const char* path, bool hierarchy);
    HRESULT Load(const char* text, size_t length, const char* name, bool hierarchy);

    // --- scanning primitives ---------------------------------------------
    bool AtEnd() const { return m_Failed || m_Pos >= m_Text.size(); }
    int Peek() const;
    int Get();
    void SkipTo(char c);
    std::string ReadUpTo(char c);
    std::string ReadWord();
    std::string ReadLine();
    void SkipOneBlank();
    float ReadNumberUpTo(char c);
    std::vector<float> ReadLineValues();
    int32_t NextToken();
    void SkipDataObject();
    std::string ReadObjectName(const char* unnamedPrefix);
    void ReadMatrix(XFile_Matrix& matrix);

    // Reads a count field and checks it against the text that remains (each
    // entry takes at least one character); false (logged) when it cannot be.
    bool ReadCount(char delimiter, const char* what, uint32_t& count);
    // Logs "ERROR: (path) <what>" once and stops the parse. Inside a Mesh in
    // hierarchy mode it only ends the mesh: ReadMesh logs and resumes.
    void Fail(const std::string& what);
    // Passes the rest of a refused mesh from its start: just inside its
    // opening brace, or before it when not opened; false when the file ends
    // first.
    bool SkipRefusedMesh(size_t meshStart, bool opened);
    // Consumes the '{' a keyword word ended with, if any; true when it did.
    bool TakePendingOpen();

    // --- blocks ------------------------------------------------------------
    bool CheckHeader();
    void ReadFrame(XFile_Frame* parent, uint32_t depth);
    void ReadMesh(XFile_Frame* frame);
    void ReadMeshPositions(XFile_Mesh& mesh);
    void ReadMeshFaces(XFile_Mesh& mesh);
    void ReadTextureCoords(XFile_Mesh& mesh);
    void ReadNormals(XFile_Mesh& mesh);
    void ReadMaterialList(XFile_Mesh& mesh);
    void ReadMaterialReference(XFile_Mesh& mesh);
    void ReadMaterialData(XFile_Material& material);
    void MapFaceMaterialIDs(XFile_Mesh& mesh);
    void ReadSkinMeshHeader(XFile_Mesh& mesh);
    void ReadSkinWeights(XFile_Mesh& mesh);
    void ReadTicksPerSecond();
    void ReadAnimationSet();
    void ReadAnimation(XFile_AnimationSet& set);
    void ReadAnimationKey(XFile_Animation& animation);
    void CopySkeleton();

    std::string m_Path;
    std::string m_Text;          // line ends as LF
    size_t m_Pos = 0;
    bool m_Failed = false;
    bool m_PendingOpen = false;  // the last keyword word ended in '{'
    bool m_RecomputeNormals = false;
    bool m_Hierarchy = false;
    bool m_InMesh = false;       // a Mesh is being read (hierarchy mode: faults refuse it)
    std::string m_MeshFault;     // why the mesh being read is refused; empty while sound
    uint32_t m_RefusedMeshes = 0;
    float m_LargestKeyTime = 0.0f;
    XMeshNode m_Root;
    std::vector<XFile_Material> m_TopLevelMaterials;
    std::unique_ptr<XFile_SkeletonNode> m_Skeleton;
};

// The field's number: the first '-', '.' or digit starts it, a '-' there
// makes it negative, digits and one '.' follow; anything else ends it (no
// exponent: "1.5e3" reads 1.5). 0 when the field holds none of them.
float ParseXNumber(const std::string& field);
