/*
 * Fills and edits the vertices of screen-space image quads and keeps the one shared input layout
 * that describes their bytes. The layout is fetched on the first request, held in one atomic
 * pointer and handed out with an extra reference for each caller, until the release call empties
 * the pointer and the cycle can begin again.
 */
#include "engine/TextureTileVertex.h"

#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/ResourceManager.h"

#include <atomic>

namespace
{
// The offsets follow the member order of TextureTileVertex: position ends at byte 16, colour at 32
// and the texture coordinate at 40, so moving a member means changing this table too.
constexpr GFXInputElement TEXTURE_TILE_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT4, 0),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_FLOAT4, 16),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 32),
    GFXInputElementEnd(),
};

// One reference. Taken and dropped on the graphics thread; atomic so that a
// painter asking from another thread never sees half a pointer.
std::atomic<CInputLayoutWrapper*> g_SharedLayout{nullptr};
} // namespace

void SetTextureTileVertex(TextureTileVertex& vertex, float x, float y, float z, float w, float r, float g, float b,
                          float a, float u, float v)
{
    vertex = TextureTileVertex{x, y, z, w, r, g, b, a, u, v};
}

void InitTextureTileVertex(TextureTileVertex& vertex)
{
    vertex = TextureTileVertex{};
}

void SetTileVertexPosition(TextureTileVertex& vertex, float x, float y, float z)
{
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
}

void SetTileVertexTexCoord(TextureTileVertex& vertex, float u, float v)
{
    vertex.u = u;
    vertex.v = v;
}

void TranslateTileVertex(TextureTileVertex& vertex, float dx, float dy)
{
    vertex.x += dx;
    vertex.y += dy;
}

void SetTileVertexColor(TextureTileVertex& vertex, float r, float g, float b, float a)
{
    vertex.r = r;
    vertex.g = g;
    vertex.b = b;
    vertex.a = a;
}

const GFXInputElement* GetTextureTileInputElements()
{
    return TEXTURE_TILE_ELEMENTS;
}

CInputLayoutWrapper* GetTextureTileInputLayout()
{
    CInputLayoutWrapper* layout = g_SharedLayout.load();
    if (layout == nullptr) {
        CResourceManager* manager = CResourceManager::GetGlobal();
        if (manager == nullptr) {
            return nullptr;
        }
        layout = manager->GetInputLayout("TextureTileVertexInputLayout", TEXTURE_TILE_ELEMENTS, -1, true, true);
        if (layout == nullptr) {
            return nullptr;
        }
        // The manager's reference becomes the shared one.
        g_SharedLayout.store(layout);
    }
    // This reference belongs to the caller, who has to release it; the shared one stays with the
    // pointer.
    layout->AddRef();
    return layout;
}

void ReleaseTextureTileInputLayout()
{
    // Emptying the pointer before the release makes a second call find null, so the shared
    // reference is dropped once.
    CInputLayoutWrapper* layout = g_SharedLayout.exchange(nullptr);
    if (layout != nullptr) {
        layout->Release();
    }
}
