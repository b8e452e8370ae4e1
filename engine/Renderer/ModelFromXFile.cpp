/*
 * Turns the records of a .x file into a model: each mesh becomes one container, and its faces are
 * split into parts by material. A mesh is first laid out whole as one float array, with its
 * normals, texture coordinates and skin slots filled in. Each part then copies the vertices its
 * own faces use out of that array and numbers them afresh. Face indices must lie below the mesh's
 * vertexCount, since positions, normals and the renumbering table are all indexed by them.
 */
#include "engine/Renderer/ModelFromXFile.h"

#include "engine/Animation/MaterialChannels.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Animation/MeshTexture.h"
#include "engine/Core/DebugLog.h"
#include "engine/Renderer/MeshContainer.h"
#include "engine/Renderer/MeshPart.h"
#include "engine/Renderer/Model.h"
#include "engine/Renderer/XFileData.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The largest vertex count whose indices fit 16 bits.
constexpr uint32_t MODEL_MAX_16BIT_VERTICES = 65536;
// Bone influences a skinned vertex keeps.
constexpr int MODEL_SKIN_SLOTS = 4;

// All vertex data of one mesh in floats, before it is split into parts.
struct SModelMeshVertices
{
    int32_t format = CMeshPart::FORMAT_POSITION_NORMAL_UV;
    // Position 3, normal 3 and texture coordinate 2; a skinned vertex adds four weights at offset
    // 8 and four bone indices at offset 12.
    uint32_t floatsPerVertex = 8;
    std::vector<float> values;
};

// Gives each vertex the average direction of the faces around it. Face normals are brought to
// length one before they are summed, so a large face counts no more than a small one.
void ComputeModelFaceNormals(const XFile_Mesh& mesh, std::vector<float>& normals)
{
    normals.assign(size_t(mesh.vertexCount) * 3, 0.0f);
    // The f + 2 bound leaves out a last group of fewer than three indices.
    for (size_t f = 0; f + 2 < mesh.faces.size(); f += 3) {
        const float* a = &mesh.positions[size_t(mesh.faces[f]) * 3];
        const float* b = &mesh.positions[size_t(mesh.faces[f + 1]) * 3];
        const float* c = &mesh.positions[size_t(mesh.faces[f + 2]) * 3];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product of two edges, so the corner order decides the side it points to:
        // corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
        float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length <= 0.0f) {
            continue;   // a degenerate face has no direction to give
        }
        for (uint32_t corner = 0; corner < 3; ++corner) {
            float* target = &normals[size_t(mesh.faces[f + corner]) * 3];
            for (int k = 0; k < 3; ++k) {
                target[k] += n[k] / length;
            }
        }
    }
    for (size_t i = 0; i < normals.size(); i += 3) {
        const float length = std::sqrt(normals[i] * normals[i] + normals[i + 1] * normals[i + 1] +
                                       normals[i + 2] * normals[i + 2]);
        // A vertex that no face uses, or whose face normals cancel out, keeps a zero normal
        // instead of being divided by zero.
        if (length > 0.0f) {
            for (int k = 0; k < 3; ++k) {
                normals[i + k] /= length;
            }
        }
    }
}

// Keeps the strongest four influences of each vertex.
void AddModelSkinInfluences(const XFile_Mesh& mesh, const char* fileName, SModelMeshVertices& out)
{
    // Declared outside both loops, so a mesh logs one warning however many bad influences it
    // holds.
    bool warned = false;
    for (size_t bone = 0; bone < mesh.skinWeights.size(); ++bone) {
        const XFile_Frame& weights = *mesh.skinWeights[bone];
        for (size_t i = 0; i < weights.influenceVertices.size() && i < weights.influenceWeights.size(); ++i) {
            const uint32_t vertex = weights.influenceVertices[i];
            const float weight = weights.influenceWeights[i];
            if (vertex >= mesh.vertexCount) {
                if (!warned) {
                    EchoDebugMessage("WARNING: (%s) Bone '%s' of mesh '%s' weights vertex %u of %u; ignored.",
                                     fileName, weights.name.c_str(), mesh.name.c_str(), vertex, mesh.vertexCount);
                    warned = true;
                }
                continue;
            }
            // Four weights followed by four bone indices. The weights start at zero, so free slots
            // count as the weakest and fill up first.
            float* slots = &out.values[size_t(vertex) * out.floatsPerVertex + 8];
            int weakest = 0;
            for (int s = 1; s < MODEL_SKIN_SLOTS; ++s) {
                if (slots[s] < slots[weakest]) {
                    weakest = s;
                }
            }
            // With slots 0.5, 0.2, 0.1, 0.3 a weight of 0.25 replaces the 0.1. A weight equal to
            // the weakest changes nothing, so on a tie the earlier bone stays, and a zero weight
            // never takes a slot.
            if (weight > slots[weakest]) {
                slots[weakest] = weight;
                // The bone's number is its position in mesh.skinWeights, stored as a float like
                // the rest of the vertex.
                slots[MODEL_SKIN_SLOTS + weakest] = float(bone);
            }
        }
    }
}

SModelMeshVertices BuildModelMeshVertices(const XFile_Mesh& mesh, const char* fileName)
{
    SModelMeshVertices out;
    // Skin weights are tested first, so a skinned mesh without texture coordinates still gets the
    // 16-float layout, with zeros in their place.
    if (!mesh.skinWeights.empty()) {
        out.format = CMeshPart::FORMAT_POSITION_NORMAL_UV_SKIN;
        out.floatsPerVertex = 16;
    } else if (mesh.texCoordCount == 0) {
        out.format = CMeshPart::FORMAT_POSITION_NORMAL;
        out.floatsPerVertex = 6;
    }
    std::vector<float> normals;
    // Too few normals means that all of them are recomputed; the ones the file gave are not mixed
    // in. Surplus normals are cut off in the other branch.
    if (mesh.normalCount < mesh.vertexCount) {
        ComputeModelFaceNormals(mesh, normals);
    } else {
        normals.assign(mesh.normals.begin(), mesh.normals.begin() + size_t(mesh.vertexCount) * 3);
    }
    // The zero fill matters: it stands in for absent texture coordinates and gives the skin slots
    // the empty weights their comparison starts from.
    out.values.assign(size_t(mesh.vertexCount) * out.floatsPerVertex, 0.0f);
    for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
        float* target = &out.values[size_t(v) * out.floatsPerVertex];
        std::memcpy(target, &mesh.positions[size_t(v) * 3], 3 * sizeof(float));
        std::memcpy(target + 3, &normals[size_t(v) * 3], 3 * sizeof(float));
        // The list may be shorter than the vertex list; vertices past its end keep (0, 0).
        if (out.floatsPerVertex >= 8 && v < mesh.texCoordCount) {
            std::memcpy(target + 6, &mesh.texCoords[size_t(v) * 2], 2 * sizeof(float));
        }
    }
    if (out.format == CMeshPart::FORMAT_POSITION_NORMAL_UV_SKIN) {
        AddModelSkinInfluences(mesh, fileName, out);
    }
    return out;
}

std::unique_ptr<CMeshMaterial> MakeModelMeshMaterial(const XFile_Material& source)
{
    auto material = std::make_unique<CMeshMaterial>();
    material->SetName(source.name);
    // The reader already warned about a name the table rejects.
    const int32_t id = GetMaterialID(source.name.c_str());
    // A name without an ID falls back to material 0.
    material->SetMaterialID(id == -1 ? 0 : id);
    const SMeshColour diffuse{source.diffuse[0], source.diffuse[1], source.diffuse[2], source.diffuse[3]};
    // The source colour gives three components here, so the fourth is set to one; only diffuse
    // brings its own.
    const SMeshColour specular{source.specular[0], source.specular[1], source.specular[2], 1.0f};
    const SMeshColour emissive{source.emissive[0], source.emissive[1], source.emissive[2], 1.0f};
    material->SetColours(diffuse, specular, emissive, source.power);
    material->SetStageCount(1);
    // A name that is empty or only spaces and tabs means no texture, and the stage is left without
    // one.
    if (source.textureFileName.find_first_not_of(" \t") != std::string::npos) {
        material->SetDiffuseTexture(0, new CMeshTexture(source.textureFileName));
    }
    return material;
}

// The part of the faces given: their vertices in file order, re-indexed.
std::unique_ptr<CMeshPart> BuildModelMeshPart(const XFile_Mesh& mesh, const SModelMeshVertices& vertices,
                                         const std::vector<uint32_t>& faces,
                                         std::unique_ptr<CMeshMaterial> material)
{
    // UINT32_MAX marks a vertex this part does not use. The first pass sets the used ones to 0 as
    // a mere mark, and the second replaces the mark with the new number.
    std::vector<uint32_t> remap(mesh.vertexCount, UINT32_MAX);
    for (uint32_t f : faces) {
        for (uint32_t corner = 0; corner < 3; ++corner) {
            remap[mesh.faces[size_t(f) * 3 + corner]] = 0;
        }
    }
    uint32_t used = 0;
    std::vector<uint8_t> vertexBytes;
    const size_t vertexSize = size_t(vertices.floatsPerVertex) * sizeof(float);
    for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
        if (remap[v] == UINT32_MAX) {
            continue;
        }
        // Numbers follow the mesh's vertex order, not the order faces mention them: a single face
        // 5, 2, 9 copies vertices 2, 5, 9 and becomes 1, 0, 2. A vertex shared by two parts is
        // copied into both.
        remap[v] = used++;
        const uint8_t* source = reinterpret_cast<const uint8_t*>(&vertices.values[size_t(v) * vertices.floatsPerVertex]);
        vertexBytes.insert(vertexBytes.end(), source, source + vertexSize);
    }
    // Exactly 65,536 vertices still fit 16 bits, as the highest index is then 65,535.
    const bool indices32 = used > MODEL_MAX_16BIT_VERTICES;
    std::vector<uint8_t> indexBytes(faces.size() * 3 * (indices32 ? 4 : 2));
    size_t at = 0;
    for (uint32_t f : faces) {
        for (uint32_t corner = 0; corner < 3; ++corner, ++at) {
            const uint32_t index = remap[mesh.faces[size_t(f) * 3 + corner]];
            if (indices32) {
                std::memcpy(&indexBytes[at * 4], &index, 4);
            } else {
                const uint16_t narrow = uint16_t(index);
                std::memcpy(&indexBytes[at * 2], &narrow, 2);
            }
        }
    }
    return std::make_unique<CMeshPart>(std::move(material), vertices.format, used, uint32_t(faces.size()),
                                       indices32, std::move(vertexBytes), std::move(indexBytes));
}

void AddModelMeshParts(const XFile_Mesh& mesh, const std::vector<XFile_Material>& topLevelMaterials,
                  const char* fileName, CMeshContainer& container)
{
    // The container stays in the model without parts, so container numbers still match the file's
    // meshes.
    if (mesh.faceCount == 0) {
        return;
    }
    // Built once for the whole mesh; every part below copies from it.
    const SModelMeshVertices vertices = BuildModelMeshVertices(mesh, fileName);
    if (mesh.materials.empty()) {
        std::vector<uint32_t> faces(mesh.faceCount);
        for (uint32_t f = 0; f < mesh.faceCount; ++f) {
            faces[f] = f;
        }
        // Stays null when the file has no top-level material either, which a part allows.
        std::unique_ptr<CMeshMaterial> material;
        if (!topLevelMaterials.empty()) {
            material = MakeModelMeshMaterial(topLevelMaterials.front());
        }
        container.AddPart(BuildModelMeshPart(mesh, vertices, faces, std::move(material)));
        return;
    }
    // Faces whose material index has no material (the reader warned) join no part.
    for (uint32_t m = 0; m < mesh.materials.size(); ++m) {
        std::vector<uint32_t> faces;
        for (uint32_t f = 0; f < mesh.faceCount; ++f) {
            // A face past the end of the index list counts as material 0.
            const uint32_t index = f < mesh.faceMaterialIndices.size() ? mesh.faceMaterialIndices[f] : 0;
            if (index == m) {
                faces.push_back(f);
            }
        }
        // Unused materials get no part, so a part's number can differ from its material's: with
        // faces only on materials 0 and 2, material 2 is part 1.
        if (!faces.empty()) {
            container.AddPart(BuildModelMeshPart(mesh, vertices, faces, MakeModelMeshMaterial(mesh.materials[m])));
        }
    }
}
} // namespace

SmartPtr<CModel> BuildModelFromXFileData(const CXFileData& data, const char* fileName)
{
    // A std::string must not be built from a null pointer, so a missing name becomes an empty one.
    const char* name = fileName != nullptr ? fileName : "";
    SmartPtr<CModel> model(new CModel(name));
    for (const std::unique_ptr<XFile_Mesh>& mesh : data.GetMeshNode().meshes) {
        SmartPtr<CMeshContainer> container(new CMeshContainer(mesh->name));
        AddModelMeshParts(*mesh, data.GetTopLevelMaterials(), name, *container);
        model->AddMeshContainer(container.Get());
    }
    return model;
}

HRESULT LoadModelFromXFile(const char* path, SmartPtr<CModel>& model)
{
    // Emptied before reading, so a failed load does not leave the caller with the model held
    // earlier.
    model.Reset();
    CXFileData reader;
    const HRESULT hr = reader.LoadRecords(path);
    if (FAILED(hr)) {
        return hr;
    }
    model = BuildModelFromXFileData(reader, path);
    return S_OK;
}
