// tilecheck mesh: loads a text .x model as the terrain graphics do (a frame
// hierarchy made by the renderer, here on the null device), copies its
// geometry out as a terrain element and prints it: the model's mesh
// containers and their parts (the subsets of each container's mesh), the extracted vertices, indices, bounds and texture
// names, then a ribbon across the mesh's bounds cut to a rectangle that
// leaves its first quad outside, its second partly inside and the rest
// inside. The log lines the load wrote ("WARNING: ", "ERROR: ") are printed
// too. FILE is a data name under the install folder (tilecheck's
// --install); --material keeps only the parts of one material ID. Exit 1
// when the model cannot be loaded or gives no geometry.

#include "TileCheck.h"

#include "engine/Animation/MaterialChannels.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/Renderer/GFXMeshMaterial.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/IGFXAllocateHierarchy.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXTransformFrame.h"
#include "game/Terrain/StripClipping.h"
#include "game/Terrain/TerrainElementMesh.h"
#include "platform/gfx/NullGfxAdapter.h"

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

void PrintModel(const std::string& path, IGFXTransformFrame* root)
{
    const std::vector<IGFXMeshContainer*> containers = GetTerrainMeshContainers(root);
    std::printf("model %s: %zu mesh container(s)\n", path.c_str(), containers.size());
    for (size_t c = 0; c < containers.size(); ++c) {
        IGFXMeshContainer* container = containers[c];
        SmartPtr<IGFXMesh> mesh;
        mesh.Attach(container->GetMesh());
        const std::vector<GFXMeshMaterial>& materials = container->GetMaterials();
        const std::vector<STerrainMeshPart> parts = GetTerrainMeshParts(container);
        std::printf("  container %zu '%s': %zu material(s), %zu part(s)\n", c, container->GetName(),
                    materials.size(), parts.size());
        for (size_t m = 0; m < materials.size(); ++m) {
            const GFXMeshMaterial& material = materials[m];
            const GFXColorValue& diffuse = material.material.diffuse;
            std::printf("    material %zu '%s': id %d diffuse (%.3f %.3f %.3f %.3f) texture '%s'\n", m,
                        material.materialName.c_str(), GetMaterialID(material.materialName.c_str()), diffuse.r,
                        diffuse.g, diffuse.b, diffuse.a, material.textureFileName.c_str());
        }
        for (size_t p = 0; p < parts.size(); ++p) {
            const STerrainMeshPart& part = parts[p];
            std::printf("    part %zu: format %d, %u vertices, %u faces, %u indices (%s), material id %d", p,
                        GetTerrainVertexFormat(mesh.Get()), part.vertexCount, part.faceCount, part.faceCount * 3,
                        (mesh->GetOptions() & GFXMESH_32BIT) != 0 ? "32-bit" : "16-bit", part.materialId);
            if (part.materialIndex < 0) {
                std::printf(", no material\n");
            } else {
                std::printf(", textures of material %d\n", part.materialIndex);
            }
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

platform::IGfxAdapter* MakeMeshCheckAdapter()
{
    return new platform::CNullGfxAdapter();
}

// The renderer the game draws through, made as the draw manager makes it
// but over the recording null device: a developer program has no display,
// and meshes live in memory whatever the device.
class CMeshCheckRenderer
{
public:
    CMeshCheckRenderer()
    {
        CD3D9RendererDriver::SetAdapterFactory(&MakeMeshCheckAdapter);
        // Its count starts at 0: the holder's reference is the first.
        m_Renderer.Reset(new CD3D9Renderer());
        bool windowed = true;
        m_Ready = SUCCEEDED(m_Renderer->Create(nullptr)) && SUCCEEDED(m_Renderer->Enumerate(nullptr)) &&
                  SUCCEEDED(m_Renderer->FindBestSettings(&windowed)) &&
                  SUCCEEDED(m_Renderer->InitializeDevice(false));
    }
    ~CMeshCheckRenderer()
    {
        m_Renderer.Reset();
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
    }
    CMeshCheckRenderer(const CMeshCheckRenderer&) = delete;
    CMeshCheckRenderer& operator=(const CMeshCheckRenderer&) = delete;

    // The file's frames and mesh containers, as the terrain graphics load a
    // piece model; S_OK with root holding the hierarchy, else the failure
    // (logged by the renderer, also when it could not be made) with root
    // empty.
    HRESULT LoadHierarchy(const char* path, SmartPtr<IGFXTransformFrame>& root)
    {
        root.Reset();
        if (!m_Ready) {
            return E_FAIL;
        }
        IGFXAllocateHierarchy* allocator = nullptr;
        HRESULT hr = m_Renderer->CreateAllocateHierarchy(&allocator);
        if (FAILED(hr)) {
            return hr;
        }
        SmartPtr<IGFXAllocateHierarchy> allocatorHeld;
        allocatorHeld.Attach(allocator);
        IGFXWorkingPalette* palette = nullptr;
        hr = D3D9CreateWorkingPalette(&palette);
        if (FAILED(hr)) {
            return hr;
        }
        SmartPtr<IGFXWorkingPalette> paletteHeld;
        paletteHeld.Attach(palette);
        allocator->SetWorkingPalette(palette);
        IGFXTransformFrame* frame = nullptr;
        hr = m_Renderer->LoadMeshHierarchyFromX(path, GFXMESH_MANAGED, allocator, &frame, nullptr);
        root.Attach(frame);
        return hr;
    }

private:
    SmartPtr<CD3D9Renderer> m_Renderer;
    bool m_Ready = false;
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
    CMeshCheckRenderer renderer;
    SmartPtr<IGFXTransformFrame> model;
    const HRESULT hr = renderer.LoadHierarchy(path.c_str(), model);
    if (FAILED(hr)) {
        log.PrintWarningsAndErrors();
        std::printf("ERROR: tilecheck mesh: '%s' could not be loaded\n", path.c_str());
        return 1;
    }
    PrintModel(path, model.Get());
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
