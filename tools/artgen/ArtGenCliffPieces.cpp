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
// The block's top over the point it is placed at, which the cliffs put half a
// unit over the ground of the land around: high enough to read as a cliff
// from the world map's camera.
constexpr float CLIFF_TOP_Y = 40.0f;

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

// A quad of four corners given in order round it, facing along normal.
// A two-sided quad is written in both windings, so the face shows whichever
// way it is turned.
void AddCliffPieceQuad(SCliffPieceGeometry& geometry, const float corners[4][3], const float normal[3],
                       const float uvs[4][2], bool twoSided)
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
                             uint16_t(first + 3)});
    if (twoSided) {
        geometry.indices.insert(geometry.indices.end(), {first, uint16_t(first + 2), uint16_t(first + 1), first,
                                                         uint16_t(first + 3), uint16_t(first + 2)});
    }
}

// The rock face: a wall across the tile at x = faceX, from y = top down to
// y = bottom, facing +x.
void AddCliffFace(SCliffPieceGeometry& geometry, float faceX, float top, float bottom)
{
    const float h = CLIFF_PIECE_HALF;
    const float corners[4][3] = {{faceX, top, -h}, {faceX, top, h}, {faceX, bottom, h}, {faceX, bottom, -h}};
    const float normal[3] = {1.0f, 0.0f, 0.0f};
    const float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    AddCliffPieceQuad(geometry, corners, normal, uvs, true);
}

// The flat top, one-sided: the terrain draws it with the ground's passes,
// which add their layers, so a second winding over the first would add each
// layer twice and wash the top out towards white.
void AddCliffTop(SCliffPieceGeometry& geometry, float toX)
{
    const float h = CLIFF_PIECE_HALF;
    const float corners[4][3] =
        {{-h, CLIFF_TOP_Y, -h}, {-h, CLIFF_TOP_Y, h}, {toX, CLIFF_TOP_Y, h}, {toX, CLIFF_TOP_Y, -h}};
    const float normal[3] = {0.0f, 1.0f, 0.0f};
    const float uvs[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    AddCliffPieceQuad(geometry, corners, normal, uvs, false);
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

// A flat top over x0..x1, z0..z1, one-sided as AddCliffTop's.
void AddCliffTopRect(SCliffPieceGeometry& geometry, float x0, float x1, float z0, float z1)
{
    const float corners[4][3] =
        {{x0, CLIFF_TOP_Y, z0}, {x0, CLIFF_TOP_Y, z1}, {x1, CLIFF_TOP_Y, z1}, {x1, CLIFF_TOP_Y, z0}};
    const float normal[3] = {0.0f, 1.0f, 0.0f};
    const float uvs[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    AddCliffPieceQuad(geometry, corners, normal, uvs, false);
}

// A rock face along z at x = faceX over z0..z1, facing +x, from the top
// down to bottom.
void AddCliffFaceAlongZ(SCliffPieceGeometry& geometry, float faceX, float z0, float z1, float bottom)
{
    const float corners[4][3] =
        {{faceX, CLIFF_TOP_Y, z0}, {faceX, CLIFF_TOP_Y, z1}, {faceX, bottom, z1}, {faceX, bottom, z0}};
    const float normal[3] = {1.0f, 0.0f, 0.0f};
    const float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    AddCliffPieceQuad(geometry, corners, normal, uvs, true);
}

// A rock face along x at z = faceZ over x0..x1, facing -z.
void AddCliffFaceAlongX(SCliffPieceGeometry& geometry, float faceZ, float x0, float x1, float bottom)
{
    const float corners[4][3] =
        {{x0, CLIFF_TOP_Y, faceZ}, {x1, CLIFF_TOP_Y, faceZ}, {x1, bottom, faceZ}, {x0, bottom, faceZ}};
    const float normal[3] = {0.0f, 0.0f, -1.0f};
    const float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    AddCliffPieceQuad(geometry, corners, normal, uvs, true);
}

// What a piece stands for, in the piece's own frame (as the placement turns
// it): a side has open ground towards +x; an inside corner, the cliff's
// convex corner, towards +x and -z; an outside corner, the cliff's concave
// corner, only in the quadrant at (+x, -z).
enum class ECliffBlockShape
{
    SIDE,
    INSIDE_CORNER,
    OUTSIDE_CORNER,
};

// The cliff block: its top stands CLIFF_TOP_Y over the point it is placed
// at; each face stands back 20 units from the tile's open side and drops to
// 100 below that point, into the ground. A corner's faces meet, so its block has no
// gap where the cliff turns.
CAnimRootContainer* MakeCliffBlock(ECliffBlockShape shape)
{
    constexpr float FACE = 30.0f;
    constexpr float BOTTOM = -100.0f;
    const float h = CLIFF_PIECE_HALF;
    auto* scene = new CAnimScene;
    CAnimMaterial* top = AddCliffPieceMaterial(scene, "CLIFFTOP", "gfx/terrain/cliffs/cliff_barren.png");
    CAnimMaterial* side = AddCliffPieceMaterial(scene, "CLIFFSIDE", "gfx/terrain/cliffs/cliff_barren.png");
    SCliffPieceGeometry topGeometry;
    SCliffPieceGeometry sideGeometry;
    switch (shape) {
    case ECliffBlockShape::SIDE:
        AddCliffTop(topGeometry, FACE);
        AddCliffFace(sideGeometry, FACE, CLIFF_TOP_Y, BOTTOM);
        break;
    case ECliffBlockShape::INSIDE_CORNER:
        AddCliffTopRect(topGeometry, -h, FACE, -FACE, h);
        AddCliffFaceAlongZ(sideGeometry, FACE, -FACE, h, BOTTOM);
        AddCliffFaceAlongX(sideGeometry, -FACE, -h, FACE, BOTTOM);
        break;
    case ECliffBlockShape::OUTSIDE_CORNER:
        AddCliffTopRect(topGeometry, -h, FACE, -h, h);
        AddCliffTopRect(topGeometry, FACE, h, -FACE, h);
        AddCliffFaceAlongZ(sideGeometry, FACE, -h, -FACE, BOTTOM);
        AddCliffFaceAlongX(sideGeometry, -FACE, FACE, h, BOTTOM);
        break;
    }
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
    AddCliffFace(geometry, -30.0f, 0.0f, -90.0f);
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
    const std::vector<const char*> sides = {
        "gfx/hkb/cliffs/side_a.hkb",          "gfx/hkb/cliffs/side_b.hkb",         "gfx/hkb/cliffs/side_c.hkb",
        "gfx/hkb/cliffs/side_d.hkb",          "gfx/hkb/cliffs/side_e.hkb",         "gfx/hkb/cliffs/side_f.hkb",
        "gfx/hkb/cliffs/side_g.hkb",          "gfx/hkb/cliffs/end_piece_left.hkb", "gfx/hkb/cliffs/end_piece_right.hkb",
        "gfx/hkb/cliffs/side_river_a.hkb",
    };
    const std::vector<const char*> insideCorners = {
        "gfx/hkb/cliffs/inside_corner_a.hkb", "gfx/hkb/cliffs/inside_corner_b.hkb",
        "gfx/hkb/cliffs/inside_corner_c.hkb", "gfx/hkb/cliffs/inside_corner_d.hkb",
    };
    const std::vector<const char*> outsideCorners = {
        "gfx/hkb/cliffs/outside_corner_a.hkb", "gfx/hkb/cliffs/outside_corner_b.hkb",
        "gfx/hkb/cliffs/outside_corner_c.hkb", "gfx/hkb/cliffs/outside_corner_d.hkb",
    };
    const std::vector<const char*> rims = {
        "gfx/hkb/Chasm/Chasm_side_01.hkb",           "gfx/hkb/Chasm/Chasm_side_02.hkb",
        "gfx/hkb/Chasm/Chasm_side_03.hkb",           "gfx/hkb/Chasm/Chasm_side_04.hkb",
        "gfx/hkb/Chasm/Chasm_outside_corner_01.hkb", "gfx/hkb/Chasm/Chasm_inside_corner_01.hkb",
    };
    bool ok = WriteCliffPieceUnderNames(folders, MakeCliffBlock(ECliffBlockShape::SIDE), sides);
    ok = WriteCliffPieceUnderNames(folders, MakeCliffBlock(ECliffBlockShape::INSIDE_CORNER), insideCorners) && ok;
    ok = WriteCliffPieceUnderNames(folders, MakeCliffBlock(ECliffBlockShape::OUTSIDE_CORNER), outsideCorners) && ok;
    return WriteCliffPieceUnderNames(folders, MakeChasmRim(), rims) && ok;
}
