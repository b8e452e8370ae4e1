/*
 * Gathers the sections of a kit-backed piece model into one vertex list and one index list.
 * ExtractTerrainElementMeshData empties the record, walks the meshes and their sections, asks each
 * section for its Havok interface and filters by material ID. AppendHKBPieceSection then checks a
 * section completely before it writes to the record, so a refused section leaves nothing behind.
 * The record is the state the sections share: the vertex count it has when a section starts is the
 * amount that section's indices are raised by. The texture name is set after a successful append,
 * so it follows the last section copied.
 */
#include "game/Terrain/TerrainElementHKBMesh.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/MaterialChannels.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "platform/anim/AnimScene.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{
using platform::anim::CAnimIndexBuffer;
using platform::anim::CAnimMeshSection;
using platform::anim::CAnimVertexBuffer;
using platform::anim::SAnimVertexDeclaration;

// The material ID of a piece section by its material's name. A process that
// has not registered the material channels (a tool without the shell) still
// knows the standard names, so its cliff sections are found.
int32_t GetHKBPieceSectionMaterialId(IMeshSection& section, const CAnimMeshSection& kit)
{
    if (kit.material != nullptr) {
        if (GetMaxMaterialID() > 0) {
            return GetMaterialID(kit.material->name.c_str());
        }
        // The position in this list is the ID, so the order must not change: "FACTION" gives 0 and
        // "ROOF" gives 8. The comparison ignores case.
        static const char* const standard[] = {"FACTION", "SKIN", "HAIR", "CLOTHING1", "CLOTHING2", "METAL",
                                               "PRIMARY", "SECONDARY", "ROOF", "TERRAINBLEND", "TERRAINONLY",
                                               "TRANS", "SCROLLTRANSMASK", "EYES", "CREST", "WATER", "CLIFFTOP",
                                               "CLIFFSIDE"};
        for (int32_t id = 0; id < int32_t(sizeof(standard) / sizeof(standard[0])); ++id) {
            if (strcasecmp(kit.material->name.c_str(), standard[id]) == 0) {
                return id;
            }
        }
    }
    // Reached without a kit material, or when no channels are registered and the name is not a
    // standard one. The section's own material then decides, and -1 means no ID was found.
    const CMeshMaterial* material = section.GetMaterial();
    return material != nullptr ? material->GetMaterialID() : -1;
}

// The section's index i, or -1 past its index list.
int64_t GetHKBPieceIndex(const CAnimIndexBuffer& indices, uint32_t i)
{
    // The 16-bit list wins when it has entries. The result is 64 bits wide so that no 32-bit index
    // can be mistaken for the -1 that marks a missing one.
    if (!indices.indices16.empty()) {
        return i < indices.indices16.size() ? int64_t(indices.indices16[i]) : -1;
    }
    return i < indices.indices32.size() ? int64_t(indices.indices32[i]) : -1;
}

void ReadHKBPieceFloats(const CAnimVertexBuffer& buffer, const SAnimVertexDeclaration* declaration,
                        uint32_t vertex, uint32_t count, float* out)
{
    // With no element the output keeps what it held, which for a fresh SMeshVertex is zero.
    const uint8_t* element = buffer.GetElement(declaration, vertex);
    if (element != nullptr) {
        std::memcpy(out, element, count * sizeof(float));
    }
}

// false (logged, nothing appended) when the section cannot be copied whole.
bool AppendHKBPieceSection(const CAnimMeshSection& kit, TerrainElementMeshData& data)
{
    const CAnimVertexBuffer* buffer = kit.vertexBuffer;
    const SAnimVertexDeclaration* position =
        buffer != nullptr ? buffer->FindDeclaration(platform::anim::ANIM_USAGE_POSITION) : nullptr;
    if (position == nullptr || kit.indexBuffers.empty() || kit.indexBuffers[0] == nullptr) {
        EchoDebugMessage("WARNING: ExtractTerrainElementMeshData: a section without positions or indices left out");
        return false;
    }
    const uint32_t vertexCount = buffer->numVerts;
    const uint32_t first = uint32_t(data.vertices.size());
    // Added in 64 bits so that a huge vertex count cannot wrap past the test. With 65,000 vertices
    // held, a section of 536 still fits and one of 537 is refused.
    if (uint64_t(first) + vertexCount > TERRAIN_ELEMENT_MAX_VERTICES) {
        EchoDebugMessage("WARNING: ExtractTerrainElementMeshData: a section of %u vertices would take the mesh past "
                         "%u vertices; left out",
                         vertexCount, TERRAIN_ELEMENT_MAX_VERTICES);
        return false;
    }
    const CAnimIndexBuffer& indices = *kit.indexBuffers[0];
    // Drops an unfinished last triangle: a length of 11 gives 9 indices, three triangles.
    const uint32_t indexCount = indices.length - indices.length % 3;
    // The raised indices are collected apart from the record, because a bad one can turn up at any
    // point and the section must then leave the record untouched.
    std::vector<uint16_t> raised;
    raised.reserve(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i) {
        const int64_t index = GetHKBPieceIndex(indices, i);
        // A negative index means the buffer's length claims more entries than its list holds; that
        // refuses the section just as an index past the vertices does.
        if (index < 0 || index >= int64_t(vertexCount)) {
            EchoDebugMessage("WARNING: ExtractTerrainElementMeshData: index %lld names a vertex outside the "
                             "section's %u; left out",
                             static_cast<long long>(index), vertexCount);
            return false;
        }
        // Fits 16 bits because index is below vertexCount and first + vertexCount is at most
        // 65,536. With 100 vertices held, index 5 becomes 105.
        raised.push_back(uint16_t(first + uint32_t(index)));
    }
    const SAnimVertexDeclaration* normal = buffer->FindDeclaration(platform::anim::ANIM_USAGE_NORMAL);
    const SAnimVertexDeclaration* uv = buffer->FindDeclaration(platform::anim::ANIM_USAGE_TEXCOORD);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        SMeshVertex vertex;
        ReadHKBPieceFloats(*buffer, position, v, 3, &vertex.x);
        // Normals and texture coordinates are optional, unlike positions: without a declaration
        // they stay zero.
        if (normal != nullptr) {
            ReadHKBPieceFloats(*buffer, normal, v, 3, &vertex.nx);
        }
        if (uv != nullptr) {
            ReadHKBPieceFloats(*buffer, uv, v, 2, &vertex.u);
        }
        // The first vertex of the whole record seeds the bounds. Starting from the zeros of an
        // empty record would wrongly draw the origin into them.
        if (data.vertices.empty()) {
            data.minX = data.maxX = vertex.x;
            data.minY = data.maxY = vertex.y;
            data.minZ = data.maxZ = vertex.z;
        }
        data.minX = std::min(data.minX, vertex.x);
        data.minY = std::min(data.minY, vertex.y);
        data.minZ = std::min(data.minZ, vertex.z);
        data.maxX = std::max(data.maxX, vertex.x);
        data.maxY = std::max(data.maxY, vertex.y);
        data.maxZ = std::max(data.maxZ, vertex.z);
        data.vertices.push_back(vertex);
    }
    data.indices.insert(data.indices.end(), raised.begin(), raised.end());
    data.triangleCount += int32_t(indexCount / 3);
    return true;
}

std::string GetHKBPieceDiffuseName(const CAnimMeshSection& kit)
{
    if (kit.material == nullptr) {
        return {};
    }
    // Takes the first stage that has a texture, so empty stages before it are passed over.
    for (const platform::anim::SAnimTextureStage& stage : kit.material->stages) {
        if (stage.texture != nullptr) {
            return stage.texture->filename;
        }
    }
    return {};
}
} // namespace

int ExtractTerrainElementMeshData(CAnimationHKBFileData* file, TerrainElementMeshData* data, int32_t elementId)
{
    if (file == nullptr || data == nullptr) {
        return 0;
    }
    *data = TerrainElementMeshData();
    bool extracted = false;
    for (uint32_t m = 0; m < file->GetMeshCount(); ++m) {
        SmartPtr<IMesh> mesh;
        mesh.Attach(file->GetMesh(m));
        if (!mesh) {
            continue;
        }
        for (uint32_t s = 0; s < mesh->GetSectionCount(); ++s) {
            SmartPtr<IMeshSection> section;
            section.Attach(mesh->GetSection(s));
            if (!section) {
                continue;
            }
            IHavokMeshSection* found = nullptr;
            if (!section->QueryInterface(ANIMIID_HAVOK_MESH_SECTION, reinterpret_cast<void**>(&found))) {
                continue;
            }
            SmartPtr<IHavokMeshSection> havok;
            havok.Attach(found);
            CAnimMeshSection* kit = havok->GetHavokObject();
            if (kit == nullptr) {
                EchoDebugMessage("WARNING: ExtractTerrainElementMeshData: a section without kit data left out");
                continue;
            }
            // A section without a kit material is not copied even for -1. The ID is looked up just
            // when a particular one is asked for.
            const bool wanted = kit->material != nullptr &&
                                (elementId == -1 || GetHKBPieceSectionMaterialId(*section, *kit) == elementId);
            if (wanted && AppendHKBPieceSection(*kit, *data)) {
                extracted = true;
                // Replaces the name from an earlier section, even with an empty one when this
                // material has no texture.
                data->diffuseTextureName = GetHKBPieceDiffuseName(*kit);
            }
            // The kit section is not held by a SmartPtr, so its reference is given back by hand,
            // after its last use. A new early exit above would have to do the same.
            kit->RemoveReference();
        }
    }
    return extracted ? 1 : 0;
}
