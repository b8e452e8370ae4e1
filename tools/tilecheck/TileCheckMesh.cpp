// tilecheck mesh: loads a text .x model as the terrain graphics do, copies
// its geometry out as a terrain element and prints it: the model's mesh
// containers and parts, the extracted vertices, indices, bounds and texture
// names, then a ribbon across the mesh's bounds cut to a rectangle that
// leaves its first quad outside, its second partly inside and the rest
// inside. The log lines the load wrote ("WARNING: ", "ERROR: ") are printed
// too. FILE is a data name under the install folder (tilecheck's
// --install); --material keeps only the parts of one material ID. Exit 1
// when the model cannot be loaded or gives no geometry.

#include "TileCheck.h"

#include "engine/Animation/MeshMaterial.h"
#include "engine/Animation/MeshTexture.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/MeshContainer.h"
#include "engine/Renderer/MeshPart.h"
#include "engine/Renderer/Model.h"
#include "engine/Renderer/ModelFromXFile.h"
#include "game/Terrain/StripClipping.h"
#include "game/Terrain/TerrainElementMesh.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Lists longer than this are cut short in the print.
constexpr size_t TILECHECK_MESH_MAX_LINES = 64;

struct SMeshCheckOptions
{
    std::string installFolder;
    std::string file;
    int32_t materialId = -1;
};

bool ParseMeshCheckOptions(const std::vector<std::string>& arguments, SMeshCheckOptions& options)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--material" && hasValue) {
            long long id = 0;
            if (!ParseTileCheckNumber(arguments[++i], -1, 0x7FFFFFFF, id)) {
                return false;
            }
            options.materialId = int32_t(id);
        } else if (!argument.empty() && argument[0] != '-' && options.file.empty()) {
            options.file = argument;
        } else {
            return false;
        }
    }
    return !options.file.empty();
}

std::string GetTextureName(CMeshTexture* texture)
{
    SmartPtr<CMeshTexture> held;
    held.Attach(texture);
    return held ? std::string(held->GetFileName()) : std::string();
}

void PrintModel(const CModel& model)
{
    std::printf("model %s: %u mesh container(s)\n", model.GetFileName(), model.GetNumMeshContainers());
    for (uint32_t c = 0; c < model.GetNumMeshContainers(); ++c) {
        SmartPtr<CMeshContainer> container;
        container.Attach(model.GetMeshContainer(c));
        std::printf("  container %u '%s': %u part(s)\n", c, container->GetName(), container->GetNumParts());
        for (uint32_t p = 0; p < container->GetNumParts(); ++p) {
            const CMeshPart* part = container->GetPart(p);
            const CMeshMaterial* material = part->GetMaterial();
            std::printf("    part %u: format %d, %u vertices, %u faces, %u indices (%s)", p, part->GetVertexFormat(),
                        part->GetNumVertices(), part->GetNumFaces(), part->GetNumIndices(),
                        part->HasIndices32() ? "32-bit" : "16-bit");
            if (material == nullptr) {
                std::printf(", no material\n");
                continue;
            }
            const SMeshColour& diffuse = material->GetDiffuseColour();
            std::printf(", material '%s' id %d diffuse (%.3f %.3f %.3f %.3f) texture '%s'\n",
                        material->GetName().c_str(), material->GetMaterialID(), diffuse.r, diffuse.g, diffuse.b,
                        diffuse.a, GetTextureName(material->GetDiffuseTexture(0)).c_str());
        }
    }
}

void PrintExtracted(const TerrainElementMeshData& data, int32_t materialId)
{
    std::printf("extracted (material %d): %zu vertices, %zu indices, %d triangles\n", materialId,
                data.vertices.size(), data.indices.size(), data.triangleCount);
    std::printf("  bounds (%.4f %.4f %.4f) - (%.4f %.4f %.4f)\n", data.minX, data.minY, data.minZ, data.maxX,
                data.maxY, data.maxZ);
    std::printf("  diffuse texture '%s', specular texture '%s'\n", data.diffuseTextureName.c_str(),
                data.specularTextureName.c_str());
    for (size_t i = 0; i < data.vertices.size() && i < TILECHECK_MESH_MAX_LINES; ++i) {
        const SMeshVertex& v = data.vertices[i];
        std::printf("  vertex %zu: position (%.4f %.4f %.4f) normal (%.4f %.4f %.4f) uv (%.4f %.4f)\n", i, v.x, v.y,
                    v.z, v.nx, v.ny, v.nz, v.u, v.v);
    }
    if (data.vertices.size() > TILECHECK_MESH_MAX_LINES) {
        std::printf("  ... %zu more vertices\n", data.vertices.size() - TILECHECK_MESH_MAX_LINES);
    }
    for (size_t i = 0; i < data.indices.size() && i / 3 < TILECHECK_MESH_MAX_LINES; i += 3) {
        std::printf("  triangle %zu: %u %u %u\n", i / 3, data.indices[i],
                    i + 1 < data.indices.size() ? data.indices[i + 1] : 0u,
                    i + 2 < data.indices.size() ? data.indices[i + 2] : 0u);
    }
    if (data.indices.size() / 3 > TILECHECK_MESH_MAX_LINES) {
        std::printf("  ... %zu more triangles\n", data.indices.size() / 3 - TILECHECK_MESH_MAX_LINES);
    }
}

// A ribbon of five vertex pairs along x over the mesh's bounds, its rows at
// the near and far z, cut to a rectangle starting 30% of the way along x.
void PrintClippedStrip(const TerrainElementMeshData& data)
{
    const float width = data.maxX - data.minX;
    std::vector<SStripVertex> left;
    std::vector<SStripVertex> right;
    for (int i = 0; i < 5; ++i) {
        const float x = data.minX + width * float(i) / 4.0f;
        const float u = float(i) / 4.0f;
        left.push_back(SStripVertex{x, data.maxY, data.minZ, u, 0.0f, 1.0f});
        right.push_back(SStripVertex{x, data.maxY, data.maxZ, u, 1.0f, 1.0f});
    }
    const SClipRect rect{data.minX + width * 0.3f, data.minZ - 1.0f, data.maxX + 1.0f, data.maxZ + 1.0f};
    std::vector<SStripVertex> vertices;
    std::vector<uint16_t> indices;
    int32_t triangles = 0;
    BuildClippedStripMesh(left, right, vertices, indices, triangles, rect);
    std::printf("clipped strip: rectangle x %.4f..%.4f z %.4f..%.4f: %zu vertices, %zu indices, %d triangles\n",
                rect.minX, rect.maxX, rect.minZ, rect.maxZ, vertices.size(), indices.size(), triangles);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const SStripVertex& v = vertices[i];
        std::printf("  strip vertex %zu: (%.4f %.4f %.4f) attributes (%.4f %.4f %.4f)\n", i, v.x, v.y, v.z, v.a0,
                    v.a1, v.a2);
    }
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::printf("  strip triangle %zu: %u %u %u\n", i / 3, indices[i], indices[i + 1], indices[i + 2]);
    }
}

// Points the debug log at a file of its own while a command runs and prints
// what was logged when done.
class CMeshCheckLog
{
public:
    CMeshCheckLog()
    {
        m_Previous = GetDebugLogFile();
        std::error_code error;
        m_Path = std::filesystem::temp_directory_path(error) /
                 ("tilecheck_mesh_" + std::to_string(long(getpid())) + ".log");
        std::filesystem::remove(m_Path, error);
        SetDebugLogFile(m_Path.string().c_str());
    }
    ~CMeshCheckLog()
    {
        SetDebugLogFile(m_Previous.empty() ? nullptr : m_Previous.c_str());
        std::error_code error;
        std::filesystem::remove(m_Path, error);
    }
    CMeshCheckLog(const CMeshCheckLog&) = delete;
    CMeshCheckLog& operator=(const CMeshCheckLog&) = delete;

    void PrintWarningsAndErrors() const
    {
        std::ifstream file(m_Path);
        std::string line;
        while (std::getline(file, line)) {
            if (line.find("WARNING: ") != std::string::npos || line.find("ERROR: ") != std::string::npos) {
                std::printf("log: %s\n", line.c_str());
            }
        }
    }

private:
    std::string m_Previous;
    std::filesystem::path m_Path;
};
} // namespace

int RunTileCheckMesh(const std::vector<std::string>& arguments)
{
    SMeshCheckOptions options;
    if (!ParseMeshCheckOptions(arguments, options)) {
        std::fprintf(stderr, "usage: tilecheck [--install DIR] mesh [--material ID] FILE\n");
        return 2;
    }
    options.installFolder = GetTileCheckInstallFolder();
    const std::filesystem::path given(options.file);
    const std::string path =
        given.is_absolute() ? options.file : (std::filesystem::path(options.installFolder) / given).string();

    CMeshCheckLog log;
    SmartPtr<CModel> model;
    const HRESULT hr = LoadModelFromXFile(path.c_str(), model);
    if (FAILED(hr)) {
        log.PrintWarningsAndErrors();
        std::printf("ERROR: tilecheck mesh: '%s' could not be loaded\n", path.c_str());
        return 1;
    }
    PrintModel(*model);
    TerrainElementMeshData data;
    const int extracted = ExtractTerrainElementMeshData(model.Get(), &data, options.materialId);
    log.PrintWarningsAndErrors();
    if (!extracted) {
        std::printf("ERROR: tilecheck mesh: no part of '%s' gave geometry\n", path.c_str());
        return 1;
    }
    PrintExtracted(data, options.materialId);
    PrintClippedStrip(data);
    return 0;
}
