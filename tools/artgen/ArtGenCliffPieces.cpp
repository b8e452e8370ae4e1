// artgen pieces, the cliff and chasm-edge half: one cliff block written
// under every cliff piece name (a rock face towards +x and a flat top, as
// CLIFFSIDE and CLIFFTOP sections) and one rim piece under every chasm-edge
// name. The graphics turn each piece by its open side, so one shape shows
// every turn.
#include "tools/artgen/ArtGen.h"

#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/HkbFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
using namespace platform::anim;

// Half a map tile, in world units: pieces are modelled round the tile's centre.
constexpr float CLIFF_PIECE_HALF = 50.0f;

struct SCliffPieceVertex
{
    float position[4];
    float normal[4];
    float uv[2];
};
static_assert(sizeof(SCliffPieceVertex) == 40, "packed as the declarations say");

struct SCliffPieceGeometry
{
    std::vector<SCliffPieceVertex> vertices;
    std::vector<uint16_t> indices;
};

// A quad of four corners given in order round it, facing along normal;
// both windings are written, so the face shows whichever way it is turned.
void AddCliffPieceQuad(SCliffPieceGeometry& geometry, const float corners[4][3], const float normal[3],
                       const float uvs[4][2])
{
    const uint16_t first = uint16_t(geometry.vertices.size());
    for (int i = 0; i < 4; ++i) {
        SCliffPieceVertex v{};
        std::memcpy(v.position, corners[i], sizeof(float) * 3);
        v.position[3] = 1.0f;
        std::memcpy(v.normal, normal, sizeof(float) * 3);
        v.uv[0] = uvs[i][0];
        v.uv[1] = uvs[i][1];
        geometry.vertices.push_back(v);
    }
    geometry.indices.insert(geometry.indices.end(),
                            {first, uint16_t(first + 1), uint16_t(first + 2), first, uint16_t(first + 2),
                             uint16_t(first + 3), first, uint16_t(first + 2), uint16_t(first + 1), first,
                             uint16_t(first + 3), uint16_t(first + 2)});
}

// The rock face: a wall across the tile at x = faceX, from the top (y 0)
// down to y = bottom, facing +x.
void AddCliffFace(SCliffPieceGeometry& geometry, float faceX, float bottom)
{
    const float h = CLIFF_PIECE_HALF;
    const float corners[4][3] = {{faceX, 0.0f, -h}, {faceX, 0.0f, h}, {faceX, bottom, h}, {faceX, bottom, -h}};
    const float normal[3] = {1.0f, 0.0f, 0.0f};
    const float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    AddCliffPieceQuad(geometry, corners, normal, uvs);
}

void AddCliffTop(SCliffPieceGeometry& geometry, float toX)
{
    const float h = CLIFF_PIECE_HALF;
    const float corners[4][3] = {{-h, 0.0f, -h}, {-h, 0.0f, h}, {toX, 0.0f, h}, {toX, 0.0f, -h}};
    const float normal[3] = {0.0f, 1.0f, 0.0f};
    const float uvs[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    AddCliffPieceQuad(geometry, corners, normal, uvs);
}

CAnimMaterial* AddCliffPieceMaterial(CAnimScene* scene, const char* name, const char* textureFile)
{
    auto* texture = new CAnimTextureFile;
    texture->filename = textureFile;
    scene->textures.push_back(texture);
    auto* material = new CAnimMaterial;
    material->name = name;
    material->ambientColor = SAnimVector4{0.3f, 0.3f, 0.3f, 1.0f};
    material->diffuseColor = SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f};
    material->stages.push_back(SAnimTextureStage{AddAnimReference(texture), 0, 0});
    scene->materials.push_back(material);
    return material;
}

CAnimMeshSection* MakeCliffPieceSection(const SCliffPieceGeometry& geometry, CAnimMaterial* material)
{
    auto* buffer = new CAnimVertexBuffer;
    buffer->numVerts = uint32_t(geometry.vertices.size());
    buffer->stride = sizeof(SCliffPieceVertex);
    buffer->declarations = {
        {0, ANIM_TYPE_FLOAT4, ANIM_USAGE_POSITION, buffer->stride},
        {16, ANIM_TYPE_FLOAT4, ANIM_USAGE_NORMAL, buffer->stride},
        {32, ANIM_TYPE_FLOAT2, ANIM_USAGE_TEXCOORD, buffer->stride},
    };
    buffer->data.resize(geometry.vertices.size() * sizeof(SCliffPieceVertex));
    std::memcpy(buffer->data.data(), geometry.vertices.data(), buffer->data.size());
    auto* indices = new CAnimIndexBuffer;
    indices->indices16 = geometry.indices;
    indices->length = uint32_t(indices->indices16.size());
    auto* section = new CAnimMeshSection;
    section->vertexBuffer = buffer;
    section->indexBuffers.push_back(indices);
    section->material = AddAnimReference(material);
    return section;
}

CAnimRootContainer* MakeCliffPieceFile(const char* modelName, const std::vector<CAnimMeshSection*>& sections,
                                       CAnimScene* scene)
{
    auto* mesh = new CAnimMesh;
    mesh->sections = sections;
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

// The cliff block: its top stands 55.5 units over the ground it is placed
// on; the face drops 70 below that, into the ground.
CAnimRootContainer* MakeCliffBlock()
{
    auto* scene = new CAnimScene;
    CAnimMaterial* top = AddCliffPieceMaterial(scene, "CLIFFTOP", "gfx/terrain/cliffs/cliff_barren.png");
    CAnimMaterial* side = AddCliffPieceMaterial(scene, "CLIFFSIDE", "gfx/terrain/cliffs/cliff_barren.png");
    SCliffPieceGeometry topGeometry;
    AddCliffTop(topGeometry, 30.0f);
    SCliffPieceGeometry sideGeometry;
    AddCliffFace(sideGeometry, 30.0f, -70.0f);
    return MakeCliffPieceFile("CliffBlock", {MakeCliffPieceSection(topGeometry, top),
                                             MakeCliffPieceSection(sideGeometry, side)},
                              scene);
}

// The chasm's rim: a lip of rock along the side away from the open land,
// falling 90 units into the chasm.
CAnimRootContainer* MakeChasmRim()
{
    auto* scene = new CAnimScene;
    CAnimMaterial* rock = AddCliffPieceMaterial(scene, "CLIFFSIDE", "gfx/terrain/cliffs/chasmedge_barren.png");
    SCliffPieceGeometry geometry;
    AddCliffFace(geometry, -30.0f, -90.0f);
    return MakeCliffPieceFile("ChasmRim", {MakeCliffPieceSection(geometry, rock)}, scene);
}

bool WriteCliffPieceBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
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

// Encodes the model once, proves the reader takes it, and writes it under
// every name.
bool WriteCliffPieceUnderNames(const SArtGenFolders& folders, CAnimRootContainer* root,
                               const std::vector<const char*>& names)
{
    const std::vector<uint8_t> bytes = EncodeHkb(HKB_CURRENT_VERSION, root);
    root->RemoveReference();
    auto* packfile = new CHkbPackfile;
    const bool readable = packfile->LoadFromBytes(bytes.data(), bytes.size());
    if (!readable) {
        std::fprintf(stderr, "ERROR: artgen pieces: %s is refused by the reader: %s\n", names.front(),
                     packfile->GetError().c_str());
    }
    packfile->RemoveReference();
    bool ok = readable;
    for (const char* name : names) {
        ok = readable && WriteCliffPieceBytes(std::filesystem::path(folders.out) / name, bytes) && ok;
    }
    return ok;
}
} // namespace

bool WriteCliffAndChasmPieces(const SArtGenFolders& folders)
{
    const std::vector<const char*> cliffs = {
        "gfx/hkb/cliffs/side_a.hkb",           "gfx/hkb/cliffs/side_b.hkb",
        "gfx/hkb/cliffs/side_c.hkb",           "gfx/hkb/cliffs/side_d.hkb",
        "gfx/hkb/cliffs/side_e.hkb",           "gfx/hkb/cliffs/side_f.hkb",
        "gfx/hkb/cliffs/side_g.hkb",           "gfx/hkb/cliffs/outside_corner_a.hkb",
        "gfx/hkb/cliffs/outside_corner_b.hkb", "gfx/hkb/cliffs/outside_corner_c.hkb",
        "gfx/hkb/cliffs/outside_corner_d.hkb", "gfx/hkb/cliffs/inside_corner_a.hkb",
        "gfx/hkb/cliffs/inside_corner_b.hkb",  "gfx/hkb/cliffs/inside_corner_c.hkb",
        "gfx/hkb/cliffs/inside_corner_d.hkb",  "gfx/hkb/cliffs/end_piece_left.hkb",
        "gfx/hkb/cliffs/end_piece_right.hkb",  "gfx/hkb/cliffs/side_river_a.hkb",
    };
    const std::vector<const char*> rims = {
        "gfx/hkb/Chasm/Chasm_side_01.hkb",           "gfx/hkb/Chasm/Chasm_side_02.hkb",
        "gfx/hkb/Chasm/Chasm_side_03.hkb",           "gfx/hkb/Chasm/Chasm_side_04.hkb",
        "gfx/hkb/Chasm/Chasm_outside_corner_01.hkb", "gfx/hkb/Chasm/Chasm_inside_corner_01.hkb",
    };
    const bool ok = WriteCliffPieceUnderNames(folders, MakeCliffBlock(), cliffs);
    return WriteCliffPieceUnderNames(folders, MakeChasmRim(), rims) && ok;
}
