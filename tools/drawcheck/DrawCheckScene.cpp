/*
 * Builds the test scene as one tree: a view node at the root, a group of coloured boxes under it,
 * and a screen group holding images and lines. BuildDrawCheckScene runs the steps in order, and
 * the children join through AddNode, which links, registers, names and counts them. Buffers,
 * layout and textures are asked of the resource manager, while vertex uploads and the texture pack
 * go to the draw manager as tasks, so both managers must exist first. The scene owns one reference
 * to the root; its texture list only borrows pointers, so it is good only while the tree lives.
 * The culling frustum comes from the same camera as the root's matrices.
 */
#include "tools/drawcheck/DrawCheckScene.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/LoadTexturePack.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/UpdateVertexBufferTask.h"
#include "tools/drawcheck/DrawCheckNodes.h"
#include "tools/rendercheck/CheckCamera.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// The camera: a little above the row of boxes, looking at its middle.
const SCheckCamera CAMERA = {{0.0f, 2.5f, -9.0f}, {0.0f, 0.0f, 0.0f}, 0.785398f, 0.5f, 60.0f};

// The install's texture pack, beside its images.
constexpr const char* PACK_FILE = "Gfx/Atlas.dodurur";

// One vertex of a box, copied to the vertex buffer byte for byte, so the order and size of its
// fields must agree with COLOURED_LAYOUT.
struct SColouredVertex
{
    float x, y, z;
    uint32_t colour;   // ARGB
};
// Three floats take bytes 0 to 11 and the colour bytes 12 to 15; padding or a new field would
// break the layout's offsets and the buffer's size.
static_assert(sizeof(SColouredVertex) == 16);

// The last number of an element is its byte offset in SColouredVertex: the colour starts at 12,
// after three 4-byte floats.
const GFXInputElement COLOURED_LAYOUT[] = {
    {GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0, 0},
    {GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_D3DCOLOR, 0, 12},
    GFXInputElementEnd(),
};

// The boxes: four in a row in view, one far to the right and one behind
// the camera, both culled.
struct SBox
{
    const char* name;
    uint32_t colour;
    // The centre of the box, used as the translation of its local matrix.
    float x, y, z;
};
const SBox BOXES[] = {
    {"BoxRed", 0xFFD04030, -3.0f, 0.0f, 0.0f},      {"BoxGreen", 0xFF40B050, -1.0f, 0.0f, 1.0f},
    {"BoxBlue", 0xFF4060D0, 1.0f, 0.0f, 2.0f},      {"BoxGold", 0xFFD0B040, 3.0f, 0.0f, 3.0f},
    {"BoxFarRight", 0xFFFFFFFF, 40.0f, 0.0f, 2.0f}, {"BoxBehind", 0xFFFFFFFF, 0.0f, 0.0f, -20.0f},
};

// The images: along the top at 1:1 (a rectangle without its right and
// bottom edges), then every
// tile mode over rectangles of their own. A pack entry or atlas image names
// the pack's entry or atlas record instead of a file.
struct SImage
{
    const char* name;
    // Tested before the pack fields: when it is set, entry and atlasImage are not read. Each row
    // of the table sets just one of the three.
    const char* file;         // an indexed image file, or null
    const char* entry;        // a pack entry, or null
    const char* atlasImage;   // an atlas record of the pack, or null
    // For a file image, a right edge not beyond the left one asks for the file's own size. Pack
    // and atlas rows get no such step here and hand their zeros on to the node.
    GFXRect rect;
    GFXRect borders;          // the three-part modes'
    uint32_t flags;
    float angle;
    STileColor colour;
    const char* maskFile;     // null: not masked
};
constexpr STileColor WHITE = {1.0f, 1.0f, 1.0f, 1.0f};
// AddImages finds the row named "Checker" by that exact name to record the rectangle cut from the
// screenshot, so renaming the row makes the build fail.
const SImage IMAGES[] = {
    {"Checker", "Checker4.png", nullptr, nullptr, {16, 16, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    {"SampleChecker", "SampleChecker.png", nullptr, nullptr, {28, 16, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    {"Gradient", "SampleGradient.tga", nullptr, nullptr, {100, 16, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    {"Noise", "SampleNoise.dds", nullptr, nullptr, {172, 16, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    // Panel.dds, indexed after panel.png, is what the name finds.
    {"Panel", "panel.png", nullptr, nullptr, {244, 16, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    {"AlphaRamp", "AlphaRamp.png", nullptr, nullptr, {284, 16, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    {"SampleRamp", "SampleRamp.png", nullptr, nullptr, {284, 32, 540, 48}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    {"PackBadge", nullptr, "PackBadge.png", nullptr, {556, 16, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    {"PackPanel", nullptr, "PackPanel.png", nullptr, {588, 16, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    {"GoldCoin", nullptr, nullptr, "Gold_Coin", {644, 16, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    {"SilverCoin", nullptr, nullptr, "Silver_Coin", {752, 16, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},
    {"RedGem", nullptr, nullptr, "Red_Gem", {752, 48, 0, 0}, {}, TILE_STRETCH, 0.0f, WHITE, nullptr},

    {"Stretched", "Picture100x60.png", nullptr, nullptr, {16, 112, 216, 212}, {}, TILE_STRETCH, 0.0f, WHITE,
     nullptr},
    {"ThreePartStretched", "Frame64.png", nullptr, nullptr, {232, 112, 432, 212}, {8, 8, 8, 8},
     TILE_THREE_PART_STRETCH, 0.0f, WHITE, nullptr},
    {"ThreePartTiled", "Frame64.png", nullptr, nullptr, {448, 112, 648, 212}, {8, 8, 8, 8}, TILE_THREE_PART_TILED,
     0.0f, WHITE, nullptr},
    {"Fitted", "Picture100x60.png", nullptr, nullptr, {664, 112, 784, 212}, {}, TILE_FIT, 0.0f, WHITE, nullptr},
    {"Cropped", "Picture100x60.png", nullptr, nullptr, {16, 440, 76, 480}, {}, TILE_CROP_WIDTH | TILE_CROP_HEIGHT,
     0.0f, WHITE, nullptr},
    {"Mirrored", "Picture100x60.png", nullptr, nullptr, {92, 440, 192, 500}, {}, TILE_STRETCH | TILE_MIRRORED, 0.0f,
     WHITE, nullptr},
    {"Rotated", "Frame64.png", nullptr, nullptr, {216, 440, 280, 504}, {}, TILE_STRETCH, 0.5f, WHITE, nullptr},
    {"Tinted", "Picture100x60.png", nullptr, nullptr, {304, 440, 404, 500}, {}, TILE_STRETCH, 0.0f,
     {1.0f, 0.55f, 0.25f, 1.0f}, nullptr},
    {"Masked", "Picture100x60.png", nullptr, nullptr, {428, 440, 492, 504}, {}, TILE_STRETCH, 0.0f, WHITE,
     "Mask32.png"},
};

// The lines: a frame about the tile modes' row, and a zigzag below the boxes.
struct SLine
{
    const char* name;
    float width;
    std::vector<GFXVector2> points;
    uint32_t colour;
};

// A static vertex buffer of the vertices, asked for deferred and filled by
// an upload task once its reload task has made it; it lives through a loss.
template <typename T>
CVertexBufferWrapper* RequestVertices(const char* name, const std::vector<T>& vertices)
{
    // The caller takes over the returned reference with Attach. A refused buffer comes back as
    // null, and then no upload is queued.
    CResourceManager* resources = CResourceManager::GetGlobal();
    // For a box this is 36 vertices of 16 bytes, 576 bytes.
    const uint32_t bytes = uint32_t(vertices.size() * sizeof(T));
    CVertexBufferWrapper* buffer =
        resources->GetVertexBuffer(name, bytes, GFXBUFFERACCESS_STATIC, GFXUSAGE_WRITEONLY, true, true);
    if (buffer != nullptr) {
        SmartPtr<CUpdateVertexBufferTask> upload(new CUpdateVertexBufferTask(
            vertices.data(), bytes, nullptr, uint32_t(vertices.size()), buffer, 0, 0));
        GetDrawManager()->AddTask(upload.Get());
    }
    return buffer;
}

// Makes a cube of side 1 about the origin as a plain triangle list: 6 faces of 2 triangles, 36
// vertices without an index buffer. Corners are not shared, because each face needs its own
// colour.
std::vector<SColouredVertex> MakeCubeVertices(uint32_t colour)
{
    // Each face a shade of the colour, so the edges show.
    static const int FACES[6][4][3] = {
        {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},   // front (toward the camera)
        {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},       // back
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},       // top
        {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},   // bottom
        {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},   // left
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},       // right
    };
    // One factor for each row of FACES, in the same order. None is above 1, so a shaded channel
    // cannot spill into its neighbour.
    static const float SHADES[6] = {1.0f, 0.45f, 0.8f, 0.35f, 0.6f, 0.7f};
    std::vector<SColouredVertex> vertices;
    for (int face = 0; face < 6; ++face) {
        const float shade = SHADES[face];
        // Each channel is scaled alone and cut to a whole number, and the alpha is then set to
        // full. BoxRed's top, 0xFFD04030 at 0.8, goes from 208, 64, 48 to 166, 51, 38, which packs
        // to 0xFFA63326.
        const uint32_t r = uint32_t(float((colour >> 16) & 0xFF) * shade);
        const uint32_t g = uint32_t(float((colour >> 8) & 0xFF) * shade);
        const uint32_t b = uint32_t(float(colour & 0xFF) * shade);
        const uint32_t shaded = 0xFF000000u | r << 16 | g << 8 | b;
        // Splits the quad along its diagonal from corner 0 to corner 2. Both triangles keep the
        // winding of the face's row, so a reordered row would turn its face round.
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            const int* p = FACES[face][corner];
            // The corners of -1 and 1 become -0.5 and 0.5, the same extent AddBoxes gives as the
            // bounding box.
            vertices.push_back({0.5f * float(p[0]), 0.5f * float(p[1]), 0.5f * float(p[2]), shaded});
        }
    }
    return vertices;
}

GFXMatrix Translation(float x, float y, float z)
{
    // Writes only the three translation elements, the fourth row for row vectors; the others stay
    // as the default constructor leaves them.
    GFXMatrix matrix;
    matrix.m[12] = x;
    matrix.m[13] = y;
    matrix.m[14] = z;
    return matrix;
}

// Adds a registered child; the parent holds it.
template <typename T>
T* AddNode(CSceneNode* parent, T* node, const char* name, uint32_t& count)
{
    // The node goes into the tree before anything else uses it. The returned pointer carries no
    // reference of its own for the caller.
    parent->AddChild(node);
    // Named after registering: the registry names every node after its kind.
    RegisterSceneNode(node);
    node->SetName(name);
    ++count;
    return node;
}

// Asks for one layout shared by the boxes, then gives each box its own vertex buffer, bounds and
// place. A refusal returns at once and leaves the nodes added so far in the tree, where releasing
// the root lets go of them.
bool AddBoxes(CSceneNode* root, SDrawCheckScene& scene)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    SmartPtr<CInputLayoutWrapper> layout;
    layout.Attach(resources->GetInputLayout("DrawCheckColouredLayout", COLOURED_LAYOUT, -1, true, true));
    if (!layout) {
        EchoDebugMessage("ERROR: drawcheck: the boxes' input layout was refused");
        return false;
    }
    CSceneNode* group = AddNode(root, new CDrawCheckNode(), "Boxes", scene.nodeCount);
    for (const SBox& box : BOXES) {
        char bufferName[64];
        // The box's name keeps the buffer names apart, as in DrawCheckBoxRedVertices; boxes under
        // one name would ask for the same buffer despite their different colours.
        std::snprintf(bufferName, sizeof(bufferName), "DrawCheck%sVertices", box.name);
        SmartPtr<CVertexBufferWrapper> vertices;
        vertices.Attach(RequestVertices(bufferName, MakeCubeVertices(box.colour)));
        if (!vertices) {
            EchoDebugMessage("ERROR: drawcheck: the vertices of %s were refused", box.name);
            return false;
        }
        CBoxNode* node = AddNode(group, new CBoxNode(vertices.Get(), layout.Get()), box.name, scene.nodeCount);
        CBoundingBox bounds;
        // The bounds are in the box's own space, and the matrix below moves them. BoxRed, placed
        // at x = -3, spans -3.5 to -2.5 there.
        bounds.InitFromMinMax({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
        node->SetLocalBoundingBox(&bounds);
        node->SetShowBoundingBox(true);
        const GFXMatrix place = Translation(box.x, box.y, box.z);
        node->SetLocalMatrix(&place);
    }
    return true;
}

// Each default-pool texture once, whichever images share it.
void AddSceneTexture(SDrawCheckScene& scene, CTextureWrapper* texture)
{
    // The search compares pointers, not names. Null is skipped, so CountUnloadedTextures can use
    // the entries without a test.
    std::vector<CTextureWrapper*>& textures = scene.textures;
    if (texture != nullptr && std::find(textures.begin(), textures.end(), texture) == textures.end()) {
        textures.push_back(texture);
    }
}

// Adds a node for each row of IMAGES. A file that is not indexed is passed over with a warning and
// leaves a gap; only a checker without a usable rectangle fails the build.
bool AddImages(CSceneNode* screen, const std::string& packPath, SDrawCheckScene& scene)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    for (const SImage& image : IMAGES) {
        STileSource source;
        source.packPath = packPath;
        // A copy, since the table is constant and the size of a 1:1 image is filled in below.
        GFXRect rect = image.rect;
        if (image.file != nullptr) {
            source.file = image.file;
            const char* path = FindResourceFilePath(image.file);
            if (path == nullptr) {
                DebugMessage("WARNING: drawcheck: the image %s is not in the install's Gfx folder", image.file);
                continue;
            }
            // A rectangle at 1:1 is known before the texture loads: the
            // checker's is cut out of the screenshot.
            SImageInfo info;
            // Only the image's information is read here, not the texture. A 64x32 file at {28, 16,
            // 0, 0} would get the right edge 92 and the bottom edge 48. If the read fails, the
            // zeros stay.
            if (rect.right <= rect.left && SUCCEEDED(GetImageInfoFromFile(path, info))) {
                rect.right = rect.left + int32_t(info.width);
                rect.bottom = rect.top + int32_t(info.height);
            }
        } else {
            source.entry = image.entry != nullptr ? image.entry : "";
            source.atlasImage = image.atlasImage != nullptr ? image.atlasImage : "";
        }
        SmartPtr<CTextureWrapper> mask;
        if (image.maskFile != nullptr) {
            // A mask that cannot be had leaves the pointer null, and the node is still made.
            mask.Attach(resources->GetTexture(image.maskFile, true, true));
        }
        CTileImageNode* node = AddNode(
            screen, new CTileImageNode(source, rect, image.borders, image.flags, image.angle, image.colour, mask.Get()),
            image.name, scene.nodeCount);
        // Pack and atlas images are left out of the list, so the counts of unloaded textures cover
        // file images and masks only.
        if (image.file != nullptr) {
            AddSceneTexture(scene, node->GetTexture());
        }
        AddSceneTexture(scene, mask.Get());
        if (std::strcmp(image.name, "Checker") == 0) {
            scene.checker = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        }
    }
    // Catches two cases: no checker node was made and the width is still 0, or the file's size
    // could not be read and the width is 0 - 16 = -16.
    if (scene.checker.width <= 0) {
        EchoDebugMessage("ERROR: drawcheck: the checker Checker4.png is not in the install's Gfx folder");
        return false;
    }
    return true;
}

// The points are fixed pixels and do not follow the back buffer's size. The frame repeats its
// first point to close, and keeps 6 pixels clear of the tile row, which spans 16 to 784 across and
// 112 to 212 down.
void AddLines(CSceneNode* screen, SDrawCheckScene& scene)
{
    const SLine lines[] = {
        {"DrawCheckFrameLine", 2.0f, {{10, 106}, {790, 106}, {790, 218}, {10, 218}, {10, 106}}, 0xFF40C0E0},
        {"DrawCheckZigzagLine",
         5.0f,
         {{16, 410}, {112, 380}, {208, 410}, {304, 380}, {400, 410}, {496, 380}, {592, 410}, {688, 380}, {784, 410}},
         0xC0F0E040},
    };
    for (const SLine& line : lines) {
        AddNode(screen, new CLineNode(line.name, line.width, line.points, line.colour), line.name, scene.nodeCount);
    }
}
} // namespace

uint32_t CountUnloadedTextures(const SDrawCheckScene& scene)
{
    uint32_t unloaded = 0;
    for (const CTextureWrapper* texture : scene.textures) {
        unloaded += texture->IsLoaded() ? 0 : 1;
    }
    return unloaded;
}

void GetDrawCheckFrustum(int32_t width, int32_t height, CFrustum& frustum)
{
    // 800x600 gives 1.333; a height of 0 gives 1 instead of a division by zero.
    // BuildDrawCheckScene works out the same aspect, and the two must stay alike or culling would
    // not match the picture.
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    frustum.Build(MakeCheckViewMatrix(CAMERA), MakeCheckProjectionMatrix(CAMERA, aspect));
}

bool BuildDrawCheckScene(const std::string& install, int32_t width, int32_t height, SDrawCheckScene& scene)
{
    if (CResourceManager::GetGlobal() == nullptr || GetDrawManager() == nullptr) {
        EchoDebugMessage("ERROR: drawcheck: there is no resource manager or draw manager");
        return false;
    }
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    CViewNode* root = new CViewNode(MakeCheckViewMatrix(CAMERA), MakeCheckProjectionMatrix(CAMERA, aspect));
    // This is the reference that scene.root owns and ReleaseDrawCheckScene gives back.
    root->AddRef();
    RegisterSceneNode(root);
    root->SetName("View");
    // Stored before the first step that can fail, so the caller can release a half-built tree
    // after a false return.
    scene.root = root;
    // The root has no parent and does not go through AddNode, so it is counted by hand. A full
    // scene has 32 nodes: the view, two groups, 6 boxes, 21 images and 2 lines.
    scene.nodeCount = 1;
    if (!AddBoxes(root, scene)) {
        return false;
    }
    // The pack's textures and atlas come in a draw task; its images are
    // looked up once it has loaded.
    const std::string packPath = install + "/" + PACK_FILE;
    // This reference keeps the task alive until the function returns, as GetPackName is still
    // called on it after it has been queued.
    SmartPtr<CLoadTexturePack> pack(new CLoadTexturePack(packPath.c_str(), nullptr));
    GetDrawManager()->AddTask(pack.Get());
    CSceneNode* screen = AddNode(root, new CScreenGroupNode(), "Screen", scene.nodeCount);
    if (!AddImages(screen, pack->GetPackName(), scene)) {
        return false;
    }
    AddLines(screen, scene);
    return true;
}

void ReleaseDrawCheckScene(SDrawCheckScene& scene)
{
    // The list goes first, because its borrowed pointers may dangle once the nodes are gone. With
    // the root set to null, a second call does nothing.
    scene.textures.clear();
    if (scene.root != nullptr) {
        scene.root->Release();
        scene.root = nullptr;
    }
}
