// artgen pieces: the piece models the terrain graphics lay over the map's
// tiles ("gfx/hkb/..." under data/Gfx), and the ground textures the road
// level definitions name. Each piece is a few flat quads built here, so the
// code is its readable source.

#include "tools/artgen/ArtGen.h"

#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/HkbFile.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/TexturePaint.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

using namespace platform::anim;

namespace
{
// World units of one map tile; a piece's coordinates are offsets from the
// tile's centre.
constexpr float PIECE_TILE_SIZE = 100.0f;
// Half the width of a road's bed.
constexpr float ROAD_HALF_WIDTH = 18.0f;
constexpr uint32_t ROAD_ART_SIDE = 64;

// Position, normal and texture coordinates as the rigid models store them.
struct SPieceVertex
{
    float position[4];
    float normal[4];
    float uv[2];
};
static_assert(sizeof(SPieceVertex) == 40, "packed as the declarations say");

struct SPieceGeometry
{
    std::vector<SPieceVertex> vertices;
    std::vector<uint16_t> indices;
};

// A flat quad at height 0 facing up from four corners (x, z) in any order
// round its edge; wound clockwise seen from above (front faces clockwise).
// Texture coordinates run over the tile, so pieces side by side join.
void AddFlatPieceQuad(SPieceGeometry& geometry, const float corners[4][2])
{
    float area = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const int next = (i + 1) % 4;
        area += corners[i][0] * corners[next][1] - corners[next][0] * corners[i][1];
    }
    const uint16_t first = uint16_t(geometry.vertices.size());
    for (int i = 0; i < 4; ++i) {
        // A positive area runs counter-clockwise seen from above: walk it backwards.
        const int corner = area > 0.0f ? 3 - i : i;
        SPieceVertex v{};
        v.position[0] = corners[corner][0];
        v.position[2] = corners[corner][1];
        v.position[3] = 1.0f;
        v.normal[1] = 1.0f;
        v.uv[0] = corners[corner][0] / PIECE_TILE_SIZE + 0.5f;
        v.uv[1] = 0.5f - corners[corner][1] / PIECE_TILE_SIZE;
        geometry.vertices.push_back(v);
    }
    geometry.indices.insert(geometry.indices.end(), {first, uint16_t(first + 1), uint16_t(first + 2), first,
                                                    uint16_t(first + 2), uint16_t(first + 3)});
}

// A strip of the road's width from the tile's centre out to its edge (or
// corner) in the direction (dx, dz).
void AddRoadArm(SPieceGeometry& geometry, float dx, float dz)
{
    const float length = std::sqrt(dx * dx + dz * dz);
    const float reach = 0.5f * PIECE_TILE_SIZE;
    const float ex = dx * reach;
    const float ez = dz * reach;
    const float px = -dz / length * ROAD_HALF_WIDTH;
    const float pz = dx / length * ROAD_HALF_WIDTH;
    const float corners[4][2] = {{px, pz}, {ex + px, ez + pz}, {ex - px, ez - pz}, {-px, -pz}};
    AddFlatPieceQuad(geometry, corners);
}

void AddRoadCentre(SPieceGeometry& geometry)
{
    const float w = ROAD_HALF_WIDTH;
    const float corners[4][2] = {{-w, -w}, {-w, w}, {w, w}, {w, -w}};
    AddFlatPieceQuad(geometry, corners);
}

// The corner of the tile a diagonal road between two neighbours crosses.
void AddRoadCornerFill(SPieceGeometry& geometry, float sx, float sz)
{
    const float h = 0.5f * PIECE_TILE_SIZE;
    const float cut = 2.0f * ROAD_HALF_WIDTH;
    const float corners[4][2] = {{sx * h, sz * h}, {sx * h, sz * (h - cut)}, {sx * (h - cut), sz * (h - cut)},
                                 {sx * (h - cut), sz * h}};
    AddFlatPieceQuad(geometry, corners);
}

// The directions a road piece's name lists ("Straight-N-S_00",
// "Turn-NW-E_00", "Build_SE_00"): each a unit step east (x) and north (z).
std::vector<std::pair<float, float>> ReadRoadDirections(const std::string& name)
{
    struct SDirection
    {
        const char* token;
        float dx;
        float dz;
    };
    const SDirection directions[] = {{"NE", 1, 1}, {"NW", -1, 1}, {"SE", 1, -1}, {"SW", -1, -1},
                                     {"N", 0, 1},  {"S", 0, -1},  {"E", 1, 0},   {"W", -1, 0}};
    std::vector<std::pair<float, float>> found;
    size_t start = name.find_first_of("-_");
    const size_t end = name.rfind('_');
    while (start != std::string::npos && start < end) {
        const size_t next = name.find_first_of("-_", start + 1);
        const std::string token = name.substr(start + 1, next - start - 1);
        for (const SDirection& d : directions) {
            if (token == d.token) {
                found.emplace_back(d.dx, d.dz);
            }
        }
        start = next;
    }
    return found;
}

// A road piece's shape from its name: a bed at the centre with an arm to
// every direction it names; "Corner" pieces fill their tile corner instead,
// "Build" and "Round" pieces with a direction are its arm alone.
SPieceGeometry MakeRoadPieceGeometry(const std::string& name)
{
    SPieceGeometry geometry;
    const std::vector<std::pair<float, float>> directions = ReadRoadDirections(name);
    if (name.rfind("Corner", 0) == 0) {
        for (const auto& [dx, dz] : directions) {
            AddRoadCornerFill(geometry, dx, dz);
        }
        return geometry;
    }
    const bool armOnly = (name.rfind("Build", 0) == 0 || name.rfind("Round", 0) == 0) && !directions.empty();
    if (!armOnly) {
        AddRoadCentre(geometry);
    }
    for (const auto& [dx, dz] : directions) {
        AddRoadArm(geometry, dx, dz);
    }
    return geometry;
}

// One rigid model: a root node, a mesh node, one section of one material
// (its name gives the section's element id) with one texture.
CAnimRootContainer* MakePieceFile(const char* modelName, const SPieceGeometry& geometry, const char* material,
                                  const char* textureFile)
{
    auto* scene = new CAnimScene;
    auto* texture = new CAnimTextureFile;
    texture->filename = textureFile;
    scene->textures.push_back(texture);
    auto* surface = new CAnimMaterial;
    surface->name = material;
    surface->ambientColor = SAnimVector4{0.3f, 0.3f, 0.3f, 1.0f};
    surface->diffuseColor = SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f};
    surface->stages.push_back(SAnimTextureStage{AddAnimReference(texture), 0, 0});
    scene->materials.push_back(surface);

    auto* buffer = new CAnimVertexBuffer;
    buffer->numVerts = uint32_t(geometry.vertices.size());
    buffer->stride = sizeof(SPieceVertex);
    buffer->declarations = {
        {0, ANIM_TYPE_FLOAT4, ANIM_USAGE_POSITION, buffer->stride},
        {16, ANIM_TYPE_FLOAT4, ANIM_USAGE_NORMAL, buffer->stride},
        {32, ANIM_TYPE_FLOAT2, ANIM_USAGE_TEXCOORD, buffer->stride},
    };
    buffer->data.resize(geometry.vertices.size() * sizeof(SPieceVertex));
    std::memcpy(buffer->data.data(), geometry.vertices.data(), buffer->data.size());
    auto* indices = new CAnimIndexBuffer;
    indices->indices16 = geometry.indices;
    indices->length = uint32_t(indices->indices16.size());
    auto* section = new CAnimMeshSection;
    section->vertexBuffer = buffer;
    section->indexBuffers.push_back(indices);
    section->material = AddAnimReference(surface);

    auto* mesh = new CAnimMesh;
    mesh->sections = {section};
    scene->meshes.push_back(mesh);
    auto* root = new CAnimNode;
    root->name = modelName;
    root->keyFrames.push_back(IdentityAnimMatrix());
    auto* meshNode = new CAnimNode;
    meshNode->name = std::string(modelName) + "Mesh";
    meshNode->objectKind = ANIM_NODE_OBJECT_MESH;
    meshNode->object = AddAnimReference(mesh);
    meshNode->keyFrames.push_back(IdentityAnimMatrix());
    meshNode->parent = root;
    root->children = {meshNode};
    scene->rootNode = root;
    auto* file = new CAnimRootContainer;
    file->scene = scene;
    return file;
}

bool WritePieceBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "ERROR: artgen pieces: cannot create %s\n", path.string().c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "ERROR: artgen pieces: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("wrote %s (%zu bytes)\n", path.string().c_str(), bytes.size());
    return true;
}

// Encodes the model, proves the reader takes it, and writes it.
bool WritePieceFile(const SArtGenFolders& folders, const std::string& file, CAnimRootContainer* root)
{
    const std::vector<uint8_t> bytes = EncodeHkb(HKB_CURRENT_VERSION, root);
    root->RemoveReference();
    auto* packfile = new CHkbPackfile;
    const bool readable = packfile->LoadFromBytes(bytes.data(), bytes.size());
    if (!readable) {
        std::fprintf(stderr, "ERROR: artgen pieces: %s is refused by the reader: %s\n", file.c_str(),
                     packfile->GetError().c_str());
    }
    packfile->RemoveReference();
    return readable && WritePieceBytes(std::filesystem::path(folders.out) / file, bytes);
}

// The road pieces in the order the road graphic indexes them.
const char* const ROAD_PIECE_NAMES[] = {
    "Build_E_00",          "Build_N_00",           "Build_NE_00",          "Build_NW_00",
    "Build_S_00",          "Build_SE_00",          "Build_SW_00",          "Build_W_00",
    "Corner_NE_00",        "Corner_NW_00",         "Corner_SE_00",         "Corner_SW_00",
    "Cross-E-NW-SW_00",    "Cross-NE-NW-SW_00",    "Cross-NE-SW-SE_00",    "Cross-N-S-E_00",
    "Cross-N-S-E-W_00",    "Cross-N-SW-SE_00",     "Cross-N-W-E_00",       "Cross-NW-NE-SE_00",
    "Cross-N-W-S_00",      "Cross-NW-SW-NE_00",    "Cross-NW-SW-NE-SE_00", "Cross-NW-SW-SE_00",
    "Cross-S-NW-NE_00",    "Cross-W-NE-SE_00",     "Cross-W-S-E_00",       "Round-Center_00",
    "Round-S_00",          "Round-SW_00",          "Round-W_00",           "Round-NW_00",
    "Round-N_00",          "Round-NE_00",          "Round-E_00",           "Round-SE_00",
    "Straight-N-S_00",     "Straight-N-S_01",      "Straight-N-S_02",      "Straight-N-S_03",
    "Straight-N-S_04",     "Straight-NW-SE_00",    "Straight-SW-NE_00",    "Straight-W-E_00",
    "Straight-W-E_01",     "Straight-W-E_02",      "Straight-W-E_03",      "Straight-W-E_04",
    "Turn-E-N_00",         "Turn-E-N_01",          "Turn-E-SW_00",         "Turn-NE-S_00",
    "Turn-N-SE_00",        "Turn-N-W_00",          "Turn-N-W_01",          "Turn-NW-E_00",
    "Turn-NW-S_00",        "Turn-S-E_00",          "Turn-S-E_01",          "Turn-S-NW_00",
    "Turn-SW-N_00",        "Turn-W-NE_00",         "Turn-W-S_00",          "Turn-W-S_01",
    "Turn-W-SE_00",
};
static_assert(sizeof(ROAD_PIECE_NAMES) / sizeof(ROAD_PIECE_NAMES[0]) == 65, "the road graphic's 65 kinds");

bool WriteRoadPieces(const SArtGenFolders& folders)
{
    bool ok = true;
    for (const char* name : ROAD_PIECE_NAMES) {
        const std::string model = std::string("R1_") + name;
        // The road graphic binds each level's own texture; the model's is
        // only what a model viewer shows.
        CAnimRootContainer* root =
            MakePieceFile(model.c_str(), MakeRoadPieceGeometry(name), "TERRAINONLY", "Road_Dirt.png");
        ok = WritePieceFile(folders, "gfx/hkb/roads/" + model + ".hkb", root) && ok;
    }
    return ok;
}

// The "Texture" of every road level definition of the data folder.
bool ReadRoadTextureNames(const std::string& dataFolder, std::set<std::string>& names)
{
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, code)) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        pugi::xml_document document;
        if (!document.load_file(entry.path().string().c_str())) {
            continue;
        }
        for (const pugi::xpath_node& node : document.select_nodes("//RoadLevelDef/Texture")) {
            const std::string name = node.node().text().as_string();
            if (!name.empty()) {
                names.insert(name);
            }
        }
    }
    if (code) {
        std::fprintf(stderr, "ERROR: artgen pieces: cannot read %s: %s\n", dataFolder.c_str(),
                     code.message().c_str());
        return false;
    }
    return true;
}

uint32_t HashRoadArtName(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash = (hash ^ uint8_t(c)) * 16777619u;
    }
    return hash;
}

// A road's ground: a base colour by the kind its name says, a speckle of
// grit, and for paved kinds the joints of their stones.
bool WriteRoadTexture(const SArtGenFolders& folders, const std::string& name)
{
    uint32_t base = 0x8A6A48;   // trodden earth
    bool stones = false;
    if (name.find("Paved") != std::string::npos) {
        base = 0x8C8C84;
        stones = true;
    } else if (name.find("Highway") != std::string::npos) {
        base = 0xB0A890;
        stones = true;
    }
    SArtLevel level;
    level.width = ROAD_ART_SIDE;
    level.height = ROAD_ART_SIDE;
    level.depth = 1;
    level.texels.resize(size_t(ROAD_ART_SIDE) * ROAD_ART_SIDE);
    uint32_t state = HashRoadArtName(name);
    for (uint32_t y = 0; y < ROAD_ART_SIDE; ++y) {
        for (uint32_t x = 0; x < ROAD_ART_SIDE; ++x) {
            state = state * 1664525u + 1013904223u;
            const int grit = int((state >> 24) % 25) - 12;
            const bool joint = stones && (y % 8 == 0 || (x + (y / 8 % 2) * 4) % 8 == 0);
            uint32_t texel = 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                int channel = int((base >> shift) & 0xFF) + grit - (joint ? 40 : 0);
                channel = channel < 0 ? 0 : (channel > 255 ? 255 : channel);
                texel |= uint32_t(channel) << shift;
            }
            level.texels[size_t(y) * ROAD_ART_SIDE + x] = texel;
        }
    }
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string baseName = std::filesystem::path(name).stem().string();
    const std::string file = "terrain/roads/" + baseName + ".png";
    if (!EncodeArtPng(level, "X8R8G8B8", bytes, error)) {
        std::fprintf(stderr, "ERROR: artgen pieces: %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return WritePieceBytes(std::filesystem::path(folders.out) / file, bytes);
}
} // namespace

int RunArtGenPieces(const SArtGenFolders& folders)
{
    bool ok = WriteRoadPieces(folders);
    ok = WriteCliffAndChasmPieces(folders) && ok;
    std::set<std::string> roadTextures;
    if (!ReadRoadTextureNames(folders.sources, roadTextures)) {
        return 1;
    }
    for (const std::string& name : roadTextures) {
        ok = WriteRoadTexture(folders, name) && ok;
    }
    return ok ? 0 : 1;
}
