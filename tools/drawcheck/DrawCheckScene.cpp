#include "tools/drawcheck/DrawCheckScene.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/TextureStateData.h"
#include "engine/TextureTileDrawing.h"
#include "engine/TextureTileStrip.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "tools/drawcheck/DrawCheckTasks.h"
#include "tools/rendercheck/CheckCamera.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
std::atomic<uint32_t> g_Invalidated{0};
std::atomic<uint32_t> g_Restored{0};

// The camera: a little above the row of boxes, looking at its middle.
const SCheckCamera CAMERA = {{0.0f, 2.5f, -9.0f}, {0.0f, 0.0f, 0.0f}, 0.785398f, 0.5f, 60.0f};

struct SColouredVertex
{
    float x, y, z;
    uint32_t colour;   // ARGB
};

struct SScreenVertex
{
    float x, y, z, rhw;
    float u, v;
};

const GFXInputElement COLOURED_LAYOUT[] = {
    {GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0, 0},
    {GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_D3DCOLOR, 0, 12},
    GFXInputElementEnd(),
};
const GFXInputElement SCREEN_LAYOUT[] = {
    {GFXDECLUSAGE_POSITIONT, 0, GFXDECLTYPE_FLOAT4, 0, 0},
    {GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 0, 16},
    GFXInputElementEnd(),
};

// Releases a handle's reference at the end of a scope.
template <typename T>
void ReleaseHeld(T*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// The renderer for one node's drawing, with a reference for the scope.
class CHeldRenderer
{
public:
    CHeldRenderer()
    {
        if (CDrawManager* drawManager = GetDrawManager()) {
            m_Renderer = drawManager->GetRenderer();
        }
    }
    ~CHeldRenderer() { ReleaseHeld(m_Renderer); }
    CHeldRenderer(const CHeldRenderer&) = delete;
    CHeldRenderer& operator=(const CHeldRenderer&) = delete;
    IRenderer* operator->() const { return m_Renderer; }
    explicit operator bool() const { return m_Renderer != nullptr; }

private:
    IRenderer* m_Renderer = nullptr;
};

// Binds a handle's buffer and layout and draws; false while either is not
// made yet (the frame simply goes without it).
bool DrawBuffer(IRenderer& renderer, CVertexBufferWrapper* vertices, CInputLayoutWrapper* layout, uint32_t stride,
                uint32_t topology)
{
    if (vertices == nullptr || layout == nullptr || vertices->GetUsedCount() == 0) {
        return false;
    }
    IGFXBuffer* buffer = vertices->GetBuffer();
    IGFXInputLayout* inputLayout = layout->GetLayout();
    bool drawn = false;
    if (buffer != nullptr && inputLayout != nullptr) {
        renderer.SetInputLayout(inputLayout);
        renderer.SetVertexBuffer(0, buffer, 0, stride);
        renderer.SetPrimitiveTopology(topology);
        drawn = SUCCEEDED(renderer.Draw(vertices->GetUsedCount(), 0));
        // The device keeps nothing bound past the draw: a buffer still bound
        // at a loss would hold up the reset.
        renderer.SetVertexBuffer(0, nullptr, 0, 0);
    }
    ReleaseHeld(buffer);
    ReleaseHeld(inputLayout);
    return drawn;
}

// A vertex buffer of the vertices, asked for deferred and filled by a task
// once the reload task has made it. Static: it lives through a loss.
template <typename T>
CVertexBufferWrapper* RequestVertices(const char* name, const std::vector<T>& vertices)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    const uint32_t bytes = uint32_t(vertices.size() * sizeof(T));
    CVertexBufferWrapper* buffer =
        resources->GetVertexBuffer(name, bytes, GFXBUFFERACCESS_STATIC, GFXUSAGE_WRITEONLY, true, true);
    if (buffer != nullptr) {
        SmartPtr<CFillVertexBufferTask> fill(
            new CFillVertexBufferTask(buffer, vertices.data(), bytes, uint32_t(vertices.size())));
        GetDrawManager()->AddTask(fill.Get());
    }
    return buffer;
}

// The base of drawcheck's nodes: registered, counting the device-loss calls.
class CDrawCheckNode : public CSceneNode
{
public:
    HRESULT Invalidate() override
    {
        ++g_Invalidated;
        return CSceneNode::Invalidate();
    }
    HRESULT Restore() override
    {
        ++g_Restored;
        return CSceneNode::Restore();
    }
};

// The camera and the 3D states of what it holds.
class CViewNode : public CDrawCheckNode
{
public:
    CViewNode(int32_t width, int32_t height) : m_Aspect(height > 0 ? float(width) / float(height) : 1.0f) {}

    HRESULT Render(IRenderContext* context) override
    {
        CHeldRenderer renderer;
        if (renderer) {
            const GFXMatrix view = MakeCheckViewMatrix(CAMERA);
            const GFXMatrix projection = MakeCheckProjectionMatrix(CAMERA, m_Aspect);
            // The fixed pipeline reads the device's transforms, the effects
            // the render-state manager's.
            renderer->SetTransform(GFXTS_VIEW, view);
            renderer->SetTransform(GFXTS_PROJECTION, projection);
            if (CRenderStateManager* states = GetRenderStateManager()) {
                states->SetViewProjection(view, projection);
            }
            renderer->SetRenderState(GFXRS_ZENABLE, 1);
            renderer->SetRenderState(GFXRS_ZWRITEENABLE, 1);
            renderer->SetRenderState(GFXRS_LIGHTING, 0);
            renderer->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
            renderer->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
            renderer->SetTexture(0, nullptr);
        }
        return CDrawCheckNode::Render(context);
    }

private:
    float m_Aspect;
};

// A unit cube of one colour with its debug box.
class CBoxNode : public CDrawCheckNode
{
public:
    CBoxNode(CVertexBufferWrapper* vertices, CInputLayoutWrapper* layout) : m_Vertices(vertices), m_Layout(layout)
    {
        m_Vertices->AddRef();
        m_Layout->AddRef();
        CBoundingBox box;
        box.InitFromMinMax({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
        SetLocalBoundingBox(&box);
        SetShowBoundingBox(true);
    }
    ~CBoxNode() override
    {
        ReleaseHeld(m_Vertices);
        ReleaseHeld(m_Layout);
    }

    HRESULT Render(IRenderContext* context) override
    {
        CHeldRenderer renderer;
        if (renderer) {
            DrawBuffer(*renderer.operator->(), m_Vertices, m_Layout, sizeof(SColouredVertex),
                       GFXTOPOLOGY_TRIANGLELIST);
        }
        // The debug box.
        return CDrawCheckNode::Render(context);
    }

private:
    CVertexBufferWrapper* m_Vertices;   // one reference
    CInputLayoutWrapper* m_Layout;      // one reference
};

// The states of screen-space drawing for everything below it: no depth,
// blended, the texture sampled texel for texel.
class CScreenGroupNode : public CDrawCheckNode
{
public:
    HRESULT Render(IRenderContext* context) override
    {
        CHeldRenderer renderer;
        if (renderer) {
            renderer->SetRenderState(GFXRS_ZENABLE, 0);
            renderer->SetRenderState(GFXRS_ZWRITEENABLE, 0);
            renderer->SetRenderState(GFXRS_LIGHTING, 0);
            renderer->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
            renderer->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
            renderer->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
            renderer->SetSamplerState(0, GFXSAMP_MAGFILTER, GFXTEXF_POINT);
            renderer->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_POINT);
            renderer->SetSamplerState(0, GFXSAMP_MIPFILTER, GFXTEXF_NONE);
            renderer->SetSamplerState(0, GFXSAMP_ADDRESSU, GFXTADDRESS_CLAMP);
            renderer->SetSamplerState(0, GFXSAMP_ADDRESSV, GFXTADDRESS_CLAMP);
        }
        return CDrawCheckNode::Render(context);
    }
};

// An image drawn texel for texel into a rectangle of the back buffer.
class CImageNode : public CDrawCheckNode
{
public:
    CImageNode(CTextureWrapper* texture, CVertexBufferWrapper* vertices, CInputLayoutWrapper* layout)
        : m_Texture(texture), m_Vertices(vertices), m_Layout(layout)
    {
        m_Texture->AddRef();
        m_Vertices->AddRef();
        m_Layout->AddRef();
    }
    ~CImageNode() override
    {
        ReleaseHeld(m_Texture);
        ReleaseHeld(m_Vertices);
        ReleaseHeld(m_Layout);
    }

    HRESULT Render(IRenderContext* context) override
    {
        CHeldRenderer renderer;
        IGFXTexture* texture = m_Texture->GetTexture();
        if (renderer && texture != nullptr) {
            renderer->SetTexture(0, texture);
            DrawBuffer(*renderer.operator->(), m_Vertices, m_Layout, sizeof(SScreenVertex),
                       GFXTOPOLOGY_TRIANGLELIST);
            // A default-pool texture still bound would hold up a reset.
            renderer->SetTexture(0, nullptr);
        }
        ReleaseHeld(texture);
        return CDrawCheckNode::Render(context);
    }

private:
    CTextureWrapper* m_Texture;         // one reference
    CVertexBufferWrapper* m_Vertices;   // one reference
    CInputLayoutWrapper* m_Layout;      // one reference
};

// What one tiled image is: the image over a rectangle in a tile mode.
struct STileImage
{
    const char* name;
    const char* file;
    GFXRect rect;
    GFXRect borders;        // used by the three-part modes
    uint32_t flags;         // TextureTileStrip.h
    float angle;            // radians
    STileColor colour;
    const char* maskFile;   // null: not masked
};

// An image cut into texture tiles and drawn through the screen-space
// effect. The tiles are computed on the graphics thread once the texture
// has loaded (their sizes come from it); their buffers are the resource
// manager's, filled by draw tasks.
class CTileImageNode : public CDrawCheckNode
{
public:
    CTileImageNode(const STileImage& image, CTextureStateData* state, CTextureWrapper* mask)
        : m_Image(image), m_State(state), m_Mask(mask)
    {
        m_State->AddRef();
        if (m_Mask != nullptr) {
            m_Mask->AddRef();
        }
    }
    ~CTileImageNode() override
    {
        ReleaseHeld(m_Vertices);
        ReleaseHeld(m_Indices);
        ReleaseHeld(m_Mask);
        ReleaseHeld(m_State);
    }

    HRESULT Render(IRenderContext* context) override
    {
        CTextureWrapper* texture = m_State->GetTexture();
        if (m_Primitives == 0 && texture != nullptr && texture->IsLoaded()) {
            const bool threePart = (m_Image.flags & (TILE_THREE_PART_STRETCH | TILE_THREE_PART_TILED)) != 0;
            m_Primitives = m_State->CalcPrimitives(m_Image.rect, threePart ? &m_Image.borders : nullptr,
                                                   m_Image.angle, m_Image.flags, &m_Vertices, &m_Indices);
        }
        if (m_Primitives != 0 && (m_Mask == nullptr || m_Mask->IsLoaded())) {
            DrawTextureTiles(m_Vertices, m_Indices, m_Primitives, texture, m_Mask);
        }
        return CDrawCheckNode::Render(context);
    }

private:
    STileImage m_Image;
    CTextureStateData* m_State;                // one reference
    CTextureWrapper* m_Mask;                   // one reference, or null
    CVertexBufferWrapper* m_Vertices = nullptr;   // one reference, from CalcPrimitives
    CIndexBufferWrapper* m_Indices = nullptr;     // one reference, from CalcPrimitives
    uint32_t m_Primitives = 0;
};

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
    static const float SHADES[6] = {1.0f, 0.45f, 0.8f, 0.35f, 0.6f, 0.7f};
    std::vector<SColouredVertex> vertices;
    for (int face = 0; face < 6; ++face) {
        const float shade = SHADES[face];
        const uint32_t r = uint32_t(float((colour >> 16) & 0xFF) * shade);
        const uint32_t g = uint32_t(float((colour >> 8) & 0xFF) * shade);
        const uint32_t b = uint32_t(float(colour & 0xFF) * shade);
        const uint32_t shaded = 0xFF000000u | r << 16 | g << 8 | b;
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            const int* p = FACES[face][corner];
            vertices.push_back({0.5f * float(p[0]), 0.5f * float(p[1]), 0.5f * float(p[2]), shaded});
        }
    }
    return vertices;
}

std::vector<SScreenVertex> MakeRectVertices(const SPixelRect& rect)
{
    // Edges on whole pixels: the fixed pipeline puts a pixel's centre half
    // way across it, so a texel lands on each pixel.
    const float l = float(rect.left);
    const float t = float(rect.top);
    const float r = float(rect.left + rect.width);
    const float b = float(rect.top + rect.height);
    return {{l, t, 0.0f, 1.0f, 0.0f, 0.0f}, {r, t, 0.0f, 1.0f, 1.0f, 0.0f}, {r, b, 0.0f, 1.0f, 1.0f, 1.0f},
            {l, t, 0.0f, 1.0f, 0.0f, 0.0f}, {r, b, 0.0f, 1.0f, 1.0f, 1.0f}, {l, b, 0.0f, 1.0f, 0.0f, 1.0f}};
}

GFXMatrix Translation(float x, float y, float z)
{
    GFXMatrix matrix;
    matrix.m[12] = x;
    matrix.m[13] = y;
    matrix.m[14] = z;
    return matrix;
}

// Each texture once, whichever images share it.
void AddSceneTexture(SDrawCheckScene& scene, CTextureWrapper* texture)
{
    std::vector<CTextureWrapper*>& textures = scene.textures;
    if (texture != nullptr && std::find(textures.begin(), textures.end(), texture) == textures.end()) {
        textures.push_back(texture);
    }
}

// Adds a registered child; the parent holds it.
template <typename T>
T* AddNode(CSceneNode* parent, T* node, const char* name, uint32_t& count)
{
    node->SetName(name);
    parent->AddChild(node);
    RegisterSceneNode(node);
    ++count;
    return node;
}
} // namespace

uint32_t GetInvalidatedNodeCount()
{
    return g_Invalidated.load();
}

uint32_t GetRestoredNodeCount()
{
    return g_Restored.load();
}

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
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    frustum.Build(MakeCheckViewMatrix(CAMERA), MakeCheckProjectionMatrix(CAMERA, aspect));
}

bool BuildDrawCheckScene(int32_t width, int32_t height, SDrawCheckScene& scene)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr) {
        EchoDebugMessage("ERROR: drawcheck: there is no resource manager");
        return false;
    }
    CViewNode* root = new CViewNode(width, height);
    root->AddRef();
    root->SetName("View");
    RegisterSceneNode(root);
    scene.root = root;
    scene.nodeCount = 1;

    CInputLayoutWrapper* colouredLayout =
        resources->GetInputLayout("DrawCheckColouredLayout", COLOURED_LAYOUT, -1, true, true);
    CInputLayoutWrapper* screenLayout =
        resources->GetInputLayout("DrawCheckScreenLayout", SCREEN_LAYOUT, -1, true, true);
    bool made = colouredLayout != nullptr && screenLayout != nullptr;

    // The boxes: four in a row in view, one far to the right and one behind
    // the camera, both culled.
    struct SBox
    {
        const char* name;
        uint32_t colour;
        float x, y, z;
    };
    const SBox boxes[] = {
        {"BoxRed", 0xFFD04030, -3.0f, 0.0f, 0.0f},  {"BoxGreen", 0xFF40B050, -1.0f, 0.0f, 1.0f},
        {"BoxBlue", 0xFF4060D0, 1.0f, 0.0f, 2.0f},  {"BoxGold", 0xFFD0B040, 3.0f, 0.0f, 3.0f},
        {"BoxFarRight", 0xFFFFFFFF, 40.0f, 0.0f, 2.0f}, {"BoxBehind", 0xFFFFFFFF, 0.0f, 0.0f, -20.0f},
    };
    CSceneNode* group = AddNode(root, new CDrawCheckNode(), "Boxes", scene.nodeCount);
    for (const SBox& box : boxes) {
        if (!made) {
            break;
        }
        char bufferName[64];
        std::snprintf(bufferName, sizeof(bufferName), "DrawCheck%sVertices", box.name);
        CVertexBufferWrapper* vertices = RequestVertices(bufferName, MakeCubeVertices(box.colour));
        if (vertices == nullptr) {
            made = false;
            break;
        }
        CBoxNode* node = AddNode(group, new CBoxNode(vertices, colouredLayout), box.name, scene.nodeCount);
        const GFXMatrix place = Translation(box.x, box.y, box.z);
        node->SetLocalMatrix(&place);
        vertices->Release();
    }

    // Screen space: the sample images along the top, at 1:1 but for the
    // ramp, stretched to a band below them. An image that cannot be read
    // leaves its place empty; the rest still draws.
    struct SImage
    {
        const char* name;
        const char* file;
        int32_t left, top;
        int32_t width, height;   // 0: the image's own size
    };
    const SImage images[] = {
        {"Checker", "Checker4.png", 16, 16, 0, 0},          {"SampleChecker", "SampleChecker.png", 28, 16, 0, 0},
        {"Gradient", "SampleGradient.tga", 100, 16, 0, 0},  {"Noise", "SampleNoise.dds", 172, 16, 0, 0},
        {"Panel", "panel.png", 244, 16, 0, 0},              {"AlphaRamp", "AlphaRamp.png", 284, 16, 0, 0},
        {"SampleRamp", "SampleRamp.png", 284, 32, 256, 16},
    };
    CSceneNode* screen = AddNode(root, new CScreenGroupNode(), "Screen", scene.nodeCount);
    for (const SImage& image : images) {
        if (!made) {
            break;
        }
        SPixelRect rect = {image.left, image.top, image.width, image.height};
        const char* path = FindResourceFilePath(image.file);
        if (path == nullptr) {
            EchoDebugMessage("WARNING: drawcheck: the image %s is not in the install's Gfx folder", image.file);
            continue;
        }
        SImageInfo info;
        if (rect.width == 0 && FAILED(GetImageInfoFromFile(path, info))) {
            // Its texture's load says why; the place keeps the checker's size.
            DebugMessage("WARNING: drawcheck: the size of %s cannot be read", image.file);
            info.width = 64;
            info.height = 64;
        }
        if (rect.width == 0) {
            rect.width = int32_t(info.width);
            rect.height = int32_t(info.height);
        }
        if (std::strcmp(image.name, "Checker") == 0) {
            scene.checker = rect;
        }
        char bufferName[64];
        std::snprintf(bufferName, sizeof(bufferName), "DrawCheck%sVertices", image.name);
        CTextureWrapper* texture = resources->GetTexture(image.file, true, true);
        CVertexBufferWrapper* vertices = RequestVertices(bufferName, MakeRectVertices(rect));
        if (texture != nullptr && vertices != nullptr) {
            AddNode(screen, new CImageNode(texture, vertices, screenLayout), image.name, scene.nodeCount);
            AddSceneTexture(scene, texture);
        } else {
            EchoDebugMessage("ERROR: drawcheck: the texture or vertices of %s were refused", image.file);
            made = false;
        }
        ReleaseHeld(texture);
        ReleaseHeld(vertices);
    }
    // The tile modes, each over its own rectangle of the lower half.
    const STileImage tiled[] = {
        {"Stretched", "Picture100x60.png", {16, 112, 216, 212}, {}, TILE_STRETCH, 0.0f, {}, nullptr},
        {"ThreePartStretched", "Frame64.png", {232, 112, 432, 212}, {8, 8, 8, 8}, TILE_THREE_PART_STRETCH, 0.0f,
         {}, nullptr},
        {"ThreePartTiled", "Frame64.png", {448, 112, 648, 212}, {8, 8, 8, 8}, TILE_THREE_PART_TILED, 0.0f, {},
         nullptr},
        {"Fitted", "Picture100x60.png", {664, 112, 784, 212}, {}, TILE_FIT, 0.0f, {}, nullptr},
        {"Cropped", "Picture100x60.png", {16, 440, 76, 480}, {}, TILE_CROP_WIDTH | TILE_CROP_HEIGHT, 0.0f, {},
         nullptr},
        {"Mirrored", "Picture100x60.png", {92, 440, 192, 500}, {}, TILE_STRETCH | TILE_MIRRORED, 0.0f, {}, nullptr},
        {"Rotated", "Frame64.png", {216, 440, 280, 504}, {}, TILE_STRETCH, 0.5f, {}, nullptr},
        {"Tinted", "panel.png", {304, 440, 368, 504}, {}, TILE_STRETCH, 0.0f, {1.0f, 0.6f, 0.2f, 1.0f}, nullptr},
        {"Masked", "Picture100x60.png", {392, 440, 456, 504}, {}, TILE_STRETCH, 0.0f, {}, "Mask32.png"},
    };
    for (const STileImage& image : tiled) {
        if (!made) {
            break;
        }
        SmartPtr<CTextureStateData> state(new CTextureStateData());
        state->SetName(image.name);
        state->SetColor(image.colour.r, image.colour.g, image.colour.b, image.colour.a);
        state->SetTexture(image.file, nullptr, false);
        CTextureWrapper* mask = image.maskFile != nullptr ? resources->GetTexture(image.maskFile, true, true) : nullptr;
        if (state->GetTexture() == nullptr || (image.maskFile != nullptr && mask == nullptr)) {
            EchoDebugMessage("WARNING: drawcheck: the tiled image %s has no texture", image.name);
        } else {
            AddNode(screen, new CTileImageNode(image, state.Get(), mask), image.name, scene.nodeCount);
            AddSceneTexture(scene, state->GetTexture());
            AddSceneTexture(scene, mask);
        }
        ReleaseHeld(mask);
    }
    if (made && scene.checker.width == 0) {
        EchoDebugMessage("ERROR: drawcheck: the checker SampleChecker.png is not in the install's Gfx folder");
        made = false;
    }
    ReleaseHeld(colouredLayout);
    ReleaseHeld(screenLayout);
    return made;
}

void ReleaseDrawCheckScene(SDrawCheckScene& scene)
{
    scene.textures.clear();
    ReleaseHeld(scene.root);
}
