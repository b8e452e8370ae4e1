/*
 * Lays an image out over a screen rectangle and turns the result into drawable geometry.
 * CalcPrimitives drives it: it normalises the flags, has CalcCoordinates fill the edge and
 * coordinate lists, builds a strip from them in a fresh painter buffer and, without an atlas
 * image, passes that strip to FillBuffers for upload. Both axes run through the same helpers,
 * except in fit mode, where they depend on each other. A texture has to be set before
 * CalcPrimitives, and a colour or atlas image set later shows only once the strip is rebuilt. The
 * texture and the painter buffer are each held with one reference, which Clear gives back.
 */
#include "engine/TextureStateData.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/TextureAtlas.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>

namespace
{
// The 32-bit float nearest 2 pi: a full turn draws unrotated, as 0 does.
constexpr float FULL_TURN = 6.2831855f;
// These bits choose a layout. The crop bits only shorten the coordinates of a plain stretch, so
// they are kept in a separate mask.
constexpr uint32_t MODE_BITS = TILE_STRETCH | TILE_THREE_PART_STRETCH | TILE_THREE_PART_TILED | TILE_FIT;
constexpr uint32_t CROP_BITS = TILE_CROP_WIDTH | TILE_CROP_HEIGHT;

// Atomic, so that states made on different threads still get different numbers.
std::atomic<uint32_t> g_NextSerialNumber{0};

// The sizes one axis of an image is laid out with.
struct SAxis
{
    int32_t start;        // left or top, pixels
    int32_t end;          // right or bottom
    uint32_t image;       // image pixels (l or h)
    // A float, so that dividing whole pixels by it gives a fraction: a border of 10 in a texture
    // of 128 ends at 0.078.
    float texture;        // texture pixels the borders are divided by (g or f)
    int32_t border0;      // left or top border, image pixels
    int32_t border1;      // right or bottom border
    float coordEnd;       // where the image ends in its texture (u or v end)
};

// Negative for a rectangle turned inside out. Callers that cast the result to unsigned then see a
// huge size, which counts as larger than the image.
int32_t Extent(const SAxis& axis)
{
    return axis.end - axis.start;
}

// One piece per axis. CalcCoordinates writes to the second coordinate when it crops, so exactly
// two entries must come out.
void Whole(const SAxis& axis, std::vector<int32_t>& edges, std::vector<float>& coords)
{
    edges = {axis.start, axis.end};
    coords = {0.0f, 1.0f};
}

// Borders that do not fit the image would turn the middle inside out: each
// is kept within the image, the second within what the first leaves.
void ClampBorders(SAxis& axis)
{
    const int64_t image = int64_t(axis.image);
    // With an image of 100 and borders of 70 and 50, the first stays 70 and the second becomes 30.
    // Clamping in this order keeps the second upper bound from going below zero, which std::clamp
    // requires. The 64-bit type holds any unsigned image size.
    axis.border0 = int32_t(std::clamp<int64_t>(axis.border0, 0, image));
    axis.border1 = int32_t(std::clamp<int64_t>(axis.border1, 0, image - axis.border0));
}

// The axis is taken by value because clamping changes its borders, while the caller's copy is
// const.
void ThreePartStretch(SAxis axis, std::vector<int32_t>& edges, std::vector<float>& coords)
{
    ClampBorders(axis);
    const int32_t extent = Extent(axis);
    if (axis.border1 == 0 || uint32_t(extent) == axis.image) {
        Whole(axis, edges, coords);
    } else if (uint32_t(extent) < axis.image) {
        // Narrower than the image: its start at its own scale, never squeezed borders.
        edges = {axis.start, axis.end};
        // Shows extent pixels of the image unscaled: 60 pixels of a 128 pixel texture end at
        // 0.469, and the rest of the image is cut off.
        coords = {0.0f, float(extent) / axis.texture};
    } else {
        // The borders keep their pixel size and only the middle grows. An image of 100 in a
        // texture of 128, with borders 10 and 20 over a rectangle from 0 to 300, gives edges 0,
        // 10, 280, 300 and coordinates 0, 10/128, 80/128 and the image end.
        edges = {axis.start, axis.start + axis.border0, axis.end - axis.border1, axis.end};
        coords = {0.0f, float(axis.border0) / axis.texture, float(int64_t(axis.image) - axis.border1) / axis.texture,
                  axis.coordEnd};
    }
}

// Keeps both borders at their own size and repeats the middle between them at its own scale,
// cutting the last repeat short when it does not fit.
void ThreePartTiled(SAxis axis, std::vector<int32_t>& edges, std::vector<float>& coords)
{
    ClampBorders(axis);
    const int32_t extent = Extent(axis);
    const int64_t middle = int64_t(axis.image) - axis.border0 - axis.border1;
    if (uint32_t(extent) == axis.image) {
        Whole(axis, edges, coords);
        return;
    }
    // A negative extent is huge as unsigned, so it passes this test and is caught by the next one.
    if (uint32_t(extent) < axis.image) {
        edges = {axis.start, axis.end};
        coords = {0.0f, float(extent) / axis.texture};
        return;
    }
    // No middle to repeat, or a rectangle turned inside out: the tile count
    // would divide by zero or go negative. Stretched instead.
    if (middle <= 0 || extent < 0) {
        Whole(axis, edges, coords);
        return;
    }
    // The extent is larger than the image here, so the span is larger than the middle and there is
    // at least one tile. With image 100, borders 10 and 20 and extent 200, the middle is 70 and
    // the span 170: two full tiles and a rest of 30, so three tiles.
    const int64_t span = int64_t(extent) - axis.border0 - axis.border1;
    int64_t tiles = span / middle;
    const int64_t rest = span % middle;
    if (rest != 0) {
        ++tiles;
    }
    const float middleStart = float(axis.border0) / axis.texture;
    // Two entries for each tile and two for each border: three tiles make ten.
    edges.reserve(size_t(2 * tiles + 4));
    coords.reserve(size_t(2 * tiles + 4));
    edges.push_back(axis.start);
    edges.push_back(axis.start + axis.border0);
    coords.push_back(0.0f);
    coords.push_back(middleStart);
    int64_t x = int64_t(axis.start) + axis.border0;
    // Each tile lists both its ends, so neighbours repeat a position: 10, 80, then 80, 150, then
    // 150, 180 in the example above. The repeat is needed because the coordinate jumps back there
    // from the end of the middle to its start, and one entry cannot hold both values.
    for (int64_t tile = 0; tile < tiles; ++tile) {
        const int64_t width = (tile == tiles - 1 && rest != 0) ? rest : middle;
        edges.push_back(int32_t(x));
        edges.push_back(int32_t(x + width));
        coords.push_back(middleStart);
        // A cut tile also ends early in the texture, at (10 + 30) / 128 in the example, so it
        // keeps its scale instead of being squeezed.
        coords.push_back(float(axis.border0 + width) / axis.texture);
        x += width;
    }
    edges.push_back(axis.end - axis.border1);
    edges.push_back(axis.end);
    coords.push_back(float(int64_t(axis.image) - axis.border1) / axis.texture);
    coords.push_back(axis.coordEnd);
}

// The whole image at the largest scale that keeps it inside the rectangle,
// centred. Integer products pick the limiting axis exactly, so a scale of
// 1.5 never comes out a pixel short.
void Fit(const SAxis& xAxis, const SAxis& yAxis, std::vector<int32_t>& xEdges, std::vector<int32_t>& yEdges,
         std::vector<float>& u, std::vector<float>& v)
{
    const int64_t width = Extent(xAxis);
    const int64_t height = Extent(yAxis);
    const int64_t imageWidth = xAxis.image;
    const int64_t imageHeight = yAxis.image;
    int64_t fittedWidth = width;
    int64_t fittedHeight = height;
    // Compares width / imageWidth with height / imageHeight by cross multiplication. An image of
    // 200 x 100 in a 300 x 300 rectangle gives 30000 against 60000, so the width limits and the
    // height becomes 150. The divisions need nonzero image sizes, which CalcCoordinates checks
    // before calling.
    if (width * imageHeight <= height * imageWidth) {
        fittedHeight = width * imageHeight / imageWidth;
    } else {
        fittedWidth = height * imageWidth / imageHeight;
    }
    // Half of the spare room goes on each side, 75 above and below in the 300 x 300 case. An odd
    // remainder is truncated, so 5 spare pixels give an offset of 2 and the image is drawn one
    // pixel larger than fitted.
    const int32_t xOffset = int32_t(double(width - fittedWidth) * 0.5);
    const int32_t yOffset = int32_t(double(height - fittedHeight) * 0.5);
    xEdges = {xAxis.start + xOffset, xAxis.end - xOffset};
    yEdges = {yAxis.start + yOffset, yAxis.end - yOffset};
    u = {0.0f, 1.0f};
    v = {0.0f, 1.0f};
}

// A buffer of the resource manager for the strip. A name already cached
// for a buffer that does not fit (the name holds neither the borders nor
// the angle, so another strip of the state may have made it) is never
// written past its end: the strip takes a name of its own size.
template <class TWrapper, class TGet, class TFits>
TWrapper* GetStripBuffer(const std::string& name, uint32_t bytes, TGet get, TFits fits)
{
    TWrapper* buffer = get(name);
    if (buffer != nullptr && !fits(*buffer)) {
        // The reference to the unsuitable buffer is given back before the second lookup. The one
        // returned at the end passes to the caller, which stores it in a slot.
        buffer->Release();
        buffer = get(name + "_" + std::to_string(bytes));
    }
    return buffer;
}
} // namespace

// fetch_add returns the value before the increment, so the first state gets number 0.
CTextureStateData::CTextureStateData() : m_SerialNumber(g_NextSerialNumber.fetch_add(1))
{
}

CTextureStateData::~CTextureStateData()
{
    Clear();
}

void CTextureStateData::ReleaseTexture()
{
    if (m_Texture != nullptr) {
        m_Texture->Release();
        m_Texture = nullptr;
    }
}

void CTextureStateData::ReleasePainterBuffer()
{
    if (m_PainterBuffer != nullptr) {
        m_PainterBuffer->Release();
        m_PainterBuffer = nullptr;
    }
}

// The name, serial number and atlas image stay, so the state can be given a new texture under the
// same identity.
void CTextureStateData::Clear()
{
    ReleaseTexture();
    ReleasePainterBuffer();
    m_TextureName.clear();
    m_Color = STileColor{};
    m_Rect = GFXRect{};
    m_Borders = GFXRect{};
    m_Angle = 0.0f;
    m_Flags = 0;
}

void CTextureStateData::SetName(const char* base)
{
    // The serial number keeps states with the same base name apart. The result also begins the
    // names of the painter buffer and of the cached vertex and index buffers, so it should be set
    // before CalcPrimitives.
    m_Name = std::string(base != nullptr ? base : "") + "_" + std::to_string(m_SerialNumber);
}

int CTextureStateData::SetTexture(const char* textureName, const char* packName, bool pixelHit)
{
    if (textureName == nullptr || textureName[0] == '\0' || HasTextureName(textureName)) {
        return 0;
    }
    // The name is stored before the lookup and stays even if no texture comes back. Asking for the
    // same name again then returns early, until Clear or another name replaces it.
    m_TextureName = textureName;
    ReleaseTexture();
    CResourceManager* manager = CResourceManager::GetGlobal();
    if (manager == nullptr) {
        return 0;
    }
    if (packName != nullptr && packName[0] != '\0') {
        m_Texture = manager->GetPackTexture(textureName, packName, true, true);
    } else {
        m_Texture = manager->GetTexture(textureName, true, true, true, 1, pixelHit, 0);
    }
    return 0;
}

void CTextureStateData::SetTextureWrapper(CTextureWrapper* texture)
{
    if (texture == nullptr) {
        return;
    }
    m_TextureName = texture->GetName();
    // The new reference is taken before the old one is dropped. If the state already holds this
    // texture, releasing first could destroy it.
    texture->AddRef();
    ReleaseTexture();
    m_Texture = texture;
}

int CTextureStateData::HasTextureName(const char* text) const
{
    return text != nullptr && strcasecmp(m_TextureName.c_str(), text) == 0 ? 1 : 0;
}

IGFXTexture* CTextureStateData::GetTextureObject() const
{
    return m_Texture != nullptr ? m_Texture->GetTexture() : nullptr;
}

void CTextureStateData::SetColor(float r, float g, float b, float a)
{
    m_Color = STileColor{r, g, b, a};
}

uint32_t CTextureStateData::GetColorARGB() const
{
    const auto channel = [](float value) -> uint32_t {
        if (value >= 1.0f) {
            return 255;
        }
        if (value <= 0.0f) {
            return 0;
        }
        // Adding 0.5 before truncating rounds to the nearest step, so 0.5 gives 128. Opaque red 1,
        // green 0.5, blue 0 becomes 0xFFFF8000.
        return uint32_t(value * 255.0f + 0.5f);
    };
    return channel(m_Color.a) << 24 | channel(m_Color.r) << 16 | channel(m_Color.g) << 8 | channel(m_Color.b);
}

void CTextureStateData::GetURange(float* first, float* last) const
{
    // The ends of a list are read only when it holds a range, since front and back of an empty
    // vector are undefined. For an atlas image the values are already mapped into the atlas.
    const bool range = m_U.size() >= 2;
    if (first != nullptr) {
        *first = range ? m_U.front() : 0.0f;
    }
    if (last != nullptr) {
        *last = range ? m_U.back() : 0.0f;
    }
}

void CTextureStateData::GetVRange(float* first, float* last) const
{
    const bool range = m_V.size() >= 2;
    if (first != nullptr) {
        *first = range ? m_V.front() : 0.0f;
    }
    if (last != nullptr) {
        *last = range ? m_V.back() : 0.0f;
    }
}

CTexturePainterBuffer* CTextureStateData::GetPainterBuffer() const
{
    if (m_PainterBuffer != nullptr) {
        // The caller's own reference keeps the buffer alive when the next CalcPrimitives or Clear
        // drops the one held here.
        m_PainterBuffer->AddRef();
    }
    return m_PainterBuffer;
}

void CTextureStateData::SetPendingOffset(int32_t dx, int32_t dy)
{
    // Replaces an earlier pending move rather than adding to it.
    m_PendingDx = dx;
    m_PendingDy = dy;
}

bool CTextureStateData::TakePendingOffset(int32_t* dx, int32_t* dy) const
{
    if (dx != nullptr) {
        *dx = m_PendingDx;
    }
    if (dy != nullptr) {
        *dy = m_PendingDy;
    }
    return m_PendingDx != 0 || m_PendingDy != 0;
}

void CTextureStateData::CalcCoordinates(const SAtlasImage* atlasImage, const CTextureWrapper* texture,
                                        const GFXRect& rect, const GFXRect& borders, uint32_t flags,
                                        std::vector<int32_t>& xEdges, std::vector<int32_t>& yEdges,
                                        std::vector<float>& u, std::vector<float>& v)
{
    // The lists are emptied before the first return, so a call without a texture leaves no tiles
    // from an earlier layout.
    xEdges.clear();
    yEdges.clear();
    u.clear();
    v.clear();
    if (texture == nullptr) {
        return;
    }
    uint32_t imageWidth = texture->GetImageWidth();
    uint32_t imageHeight = texture->GetImageHeight();
    uint32_t textureWidth = texture->GetDescription().width;
    uint32_t textureHeight = texture->GetDescription().height;
    if (atlasImage != nullptr) {
        // A negative size cast to unsigned would become huge, so it is raised to 0 and then
        // handled as unsized.
        imageWidth = uint32_t(std::max(atlasImage->imageWidth, 0));
        imageHeight = uint32_t(std::max(atlasImage->imageHeight, 0));
        textureWidth = uint32_t(std::max(atlasImage->textureWidth, 0));
        textureHeight = uint32_t(std::max(atlasImage->textureHeight, 0));
    }
    float uEnd = 1.0f;
    float vEnd = 1.0f;
    texture->GetImageToTextureRatio(&uEnd, &vEnd);

    const SAxis xAxis{rect.left, rect.right, imageWidth, float(textureWidth), borders.left, borders.right, uEnd};
    const SAxis yAxis{rect.top, rect.bottom, imageHeight, float(textureHeight), borders.top, borders.bottom, vEnd};
    const uint32_t width = uint32_t(Extent(xAxis));
    const uint32_t height = uint32_t(Extent(yAxis));
    // Every mode but the plain stretch divides by one of these sizes.
    const bool sized = imageWidth != 0 && imageHeight != 0 && textureWidth != 0 && textureHeight != 0;

    // Besides the stretch bit, three cases take the whole image: a missing size, a rectangle of
    // exactly the image's size, where nothing needs scaling, and crop bits without a mode. This
    // test comes first, so the stretch bit overrides any other mode bit set with it.
    if (!sized || (flags & TILE_STRETCH) != 0 || (width == imageWidth && height == imageHeight) ||
        ((flags & MODE_BITS) == 0 && (flags & CROP_BITS) != 0)) {
        Whole(xAxis, xEdges, u);
        Whole(yAxis, yEdges, v);
        if (sized && (flags & TILE_CROP_WIDTH) != 0 && width < imageWidth) {
            // A rectangle 60 wide over an image of 100 in a texture of 128 ends at 60/128. A
            // rectangle at least as wide as the image is not cropped and stays stretched.
            u[1] = float(width) / xAxis.texture;
        }
        if (sized && (flags & TILE_CROP_HEIGHT) != 0 && height < imageHeight) {
            v[1] = float(height) / yAxis.texture;
        }
    } else if ((flags & TILE_THREE_PART_STRETCH) != 0) {
        ThreePartStretch(xAxis, xEdges, u);
        ThreePartStretch(yAxis, yEdges, v);
    } else if ((flags & TILE_THREE_PART_TILED) != 0) {
        ThreePartTiled(xAxis, xEdges, u);
        ThreePartTiled(yAxis, yEdges, v);
    } else if ((flags & TILE_FIT) != 0) {
        Fit(xAxis, yAxis, xEdges, yEdges, u, v);
    } else {
        // Reached only when neither a mode nor a crop bit is set. CalcPrimitives adds the stretch
        // bit in that case, so only direct callers can get here.
        DebugMessage("CTextureStateData::CalcCoordinates - Unhandled type!");
        return;
    }

    // Mapping comes last because the layouts above work in fractions of the image's own texture,
    // not of the atlas.
    if (atlasImage != nullptr) {
        for (float& coord : u) {
            coord = atlasImage->MapU(coord);
        }
        for (float& coord : v) {
            coord = atlasImage->MapV(coord);
        }
    }
}

uint32_t CTextureStateData::CalcPrimitives(const GFXRect& rect, const GFXRect* borders, float angle, uint32_t flags,
                                           CVertexBufferWrapper** vertexBufferSlot,
                                           CIndexBufferWrapper** indexBufferSlot)
{
    GFX_THREAD_ONLY();
    if (m_Texture == nullptr) {
        return 0;
    }
    // The new rectangle already holds the final position, so a move still waiting would shift the
    // tiles a second time.
    SetPendingOffset(0, 0);
    m_Rect = rect;
    // Only modifiers (a painter's rotated image asks for 0x08 alone) would
    // draw nothing: they modify the plain stretch.
    if ((flags & (MODE_BITS | CROP_BITS)) == 0) {
        flags |= TILE_STRETCH;
    }
    if (borders != nullptr) {
        m_Borders = *borders;
    } else {
        // Without borders there are no three parts to lay out. The stretch bit also wins over a
        // fit bit left in the flags, because CalcCoordinates tests it first.
        flags = (flags & ~(TILE_THREE_PART_STRETCH | TILE_THREE_PART_TILED)) | TILE_STRETCH;
        m_Borders = GFXRect{};
    }
    m_Angle = angle;
    // The angle alone decides the rotated bit, whatever the caller passed. The comparison is
    // exact, so two full turns still count as rotated.
    if (angle == 0.0f || angle == FULL_TURN) {
        flags &= ~TILE_ROTATED;
    } else {
        flags |= TILE_ROTATED;
    }
    m_Flags = flags;

    CalcCoordinates(m_AtlasImage, m_Texture, m_Rect, m_Borders, m_Flags, m_XEdges, m_YEdges, m_U, m_V);

    // A new buffer is made instead of refilling the old one, so a holder of the old one keeps an
    // unchanged strip.
    ReleasePainterBuffer();
    m_PainterBuffer = CreateTexturePainterBuffer(m_Name + "_Buffer");
    if (m_PainterBuffer == nullptr) {
        DebugMessage("WARNING: Out of memory creating texture painter buffer in CTextureStateData::CalcPrimitives");
        return 0;
    }
    STextureTileStrip& strip = *m_PainterBuffer->GetStrip();
    const uint32_t quads = BuildTextureTileStrip(m_XEdges, m_YEdges, m_U, m_V, m_Color, m_Flags, m_Angle, strip);
    const uint32_t primitives = GetTileStripPrimitiveCount(quads);

    // Atlas images are drawn by the painter from its painter buffers. An
    // empty strip empties the slots: the old strip would draw in place of
    // nothing.
    if (m_AtlasImage == nullptr) {
        FillBuffers(strip, vertexBufferSlot, indexBufferSlot);
    }
    return primitives;
}

// Called only from CalcPrimitives, after its texture check, because the buffer name reads from
// m_Texture. The slots are emptied first, so whichever step fails later, they never keep an
// outdated strip.
void CTextureStateData::FillBuffers(const STextureTileStrip& strip, CVertexBufferWrapper** vertexBufferSlot,
                                    CIndexBufferWrapper** indexBufferSlot) const
{
    if (vertexBufferSlot != nullptr && *vertexBufferSlot != nullptr) {
        (*vertexBufferSlot)->Release();
        *vertexBufferSlot = nullptr;
    }
    if (indexBufferSlot != nullptr && *indexBufferSlot != nullptr) {
        (*indexBufferSlot)->Release();
        *indexBufferSlot = nullptr;
    }
    CResourceManager* manager = CResourceManager::GetGlobal();
    if (strip.vertexCount == 0 || manager == nullptr) {
        return;
    }
    char name[512];
    // The name is the cache key: state, texture, rectangle and flags. Repeating the same layout
    // therefore finds its buffers again instead of making new ones.
    std::snprintf(name, sizeof(name), "%s_%s_%s_%" PRId32 "_%" PRId32 "_%" PRId32 "_%" PRId32 "_%" PRIu32,
                  m_Name.c_str(), m_Texture->GetPackPath().c_str(), m_Texture->GetFileTitle().c_str(), m_Rect.top,
                  m_Rect.bottom, m_Rect.left, m_Rect.right, m_Flags);

    if (vertexBufferSlot != nullptr) {
        const uint32_t bytes = strip.vertexCount * TEXTURE_TILE_VERTEX_BYTES;
        CVertexBufferWrapper* buffer =
            GetStripBuffer<CVertexBufferWrapper>(
                name, bytes,
                [manager, bytes](const std::string& key) {
                    return manager->GetVertexBuffer(key.c_str(), bytes, 0, 0, true, true);
                },
                [bytes](const CVertexBufferWrapper& made) { return made.GetSize() >= bytes; });
        if (buffer != nullptr) {
            // A cached buffer may be larger than this strip. The used count records how much of it
            // is valid, and DrawTextureTiles takes its vertex count from there.
            buffer->SetUsedCount(strip.vertexCount);
            // The task copies the vertices: the strip is rebuilt meanwhile.
            if (CDrawManager* drawManager = GetDrawManager()) {
                SmartPtr<CUpdateVertexBufferTask> upload(new CUpdateVertexBufferTask(
                    strip.vertices.data(), bytes, nullptr, strip.vertexCount, buffer, 0, 0));
                drawManager->AddTask(upload.Get());
            }
        }
        *vertexBufferSlot = buffer;
    }
    if (indexBufferSlot != nullptr) {
        const bool indices32 = strip.Uses32BitIndices();
        // Depends on the index width as well as the count: 100 indices take 200 bytes at 16 bits
        // and 400 at 32.
        const uint32_t bytes = strip.indexCount * strip.GetIndexSize();
        CIndexBufferWrapper* buffer =
            GetStripBuffer<CIndexBufferWrapper>(
                name, bytes,
                [manager, bytes, indices32](const std::string& key) {
                    return manager->GetIndexBuffer(key.c_str(), bytes, indices32, 0, 0, true, true);
                },
                [bytes, indices32](const CIndexBufferWrapper& made) {
                    // Size alone is not enough here, since indices written in one width and read
                    // in the other would point at the wrong vertices.
                    return made.GetSize() >= bytes && made.Is32Bit() == indices32;
                });
        if (buffer != nullptr) {
            buffer->SetUsedCount(strip.indexCount);
            if (CDrawManager* drawManager = GetDrawManager()) {
                SmartPtr<CUpdateIndexBufferTask> upload(new CUpdateIndexBufferTask(
                    strip.GetIndexData(), bytes, nullptr, strip.indexCount, buffer, 0, 0));
                drawManager->AddTask(upload.Get());
            }
        }
        *indexBufferSlot = buffer;
    }
}
