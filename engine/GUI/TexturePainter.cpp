/*
 * Keeps one picture per window state and turns the current one into drawable geometry. AddState
 * finds or makes the state's data, gives it a texture, and either builds the tiles directly or
 * queues a task that later calls BuildStatePrimitives. Setters for colour, position and
 * sub-rectangle mostly record values and raise dirty flags; UpdateNodeTextures, run when
 * NeedsUpdate answers 1, moves those flags into a tile update task and fills the window's node.
 * Names, atlas and load option have to be set before states are added, because AddState reads them
 * once. The lock is recursive since locked methods call one another.
 */
#include "engine/GUI/TexturePainter.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CreateTextureTilesTask.h"
#include "engine/DrawManager.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinNode.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/TextureAtlas.h"
#include "engine/TextureTileStrip.h"
#include "engine/UpdateTextureTilesTask.h"

#include <cstdio>
#include <new>
#include <vector>

namespace
{
// The tile update borrows the painter's states and lock: it holds the
// painter until it has run, so a window closed meanwhile cannot free them
// under it. It tells the painter once it is over, completed or dropped.
class CPainterTilesUpdateTask : public CUpdateTextureTilesTask
{
public:
    // The base task receives raw pointers into the painter, its states map and its lock. m_Painter
    // holds the reference that keeps both alive until the task is destroyed.
    CPainterTilesUpdateTask(CTexturePainter* painter, CVertexBufferWrapper* vertexBuffer,
                            const TextureStateTable* states, std::recursive_mutex* lock)
        : CUpdateTextureTilesTask(vertexBuffer, states, lock), m_Painter(painter)
    {
    }

    // Covers a task that is dropped without completing. The body runs while m_Painter is still a
    // live member, so the painter can be told before its reference is given up.
    ~CPainterTilesUpdateTask() override { TellPainterOver(); }

    void OnComplete() override
    {
        // The base step comes first: lowering the count earlier would let NeedsUpdate report the
        // window as finished while the update was still under way.
        CUpdateTextureTilesTask::OnComplete();
        TellPainterOver();
    }

private:
    // Completion and destruction both come here, and m_Told lets the first one through. A second
    // FinishTileUpdate for the same task would take the unsigned count below its true value.
    void TellPainterOver()
    {
        if (!m_Told && m_Painter) {
            m_Told = true;
            m_Painter->FinishTileUpdate();
        }
    }

    SmartPtr<CTexturePainter> m_Painter;
    bool m_Told = false;
};

// Masks to the low byte, so callers can pass a shifted colour without trimming it. For 0x80FF4000,
// value >> 16 is 0x80FF, the mask leaves 0xFF and the result is 1.0; value >> 8 ends in 0x40,
// giving 64 / 255, about 0.25.
float ByteToChannel(uint32_t value)
{
    return float(value & 0xFFu) / 255.0f;
}

// Missing data, a missing texture and a texture still loading all give false. A caller that must
// tell "no picture" from "not loaded yet" tests GetTexture itself, as BuildStatePrimitives does.
bool IsTextureReady(const CTextureStateData* data)
{
    return data != nullptr && data->GetTexture() != nullptr && data->GetTexture()->IsLoaded();
}

// Inverted rectangles count as empty too: left 10 and right 4 give a width of -6.
bool IsEmptyRect(const GFXRect& rect)
{
    return rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0;
}

bool SameRect(const GFXRect& a, const GFXRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Takes the pointer by reference so that the owner's own member becomes null. A repeated call then
// finds null and does nothing, which lets Clear run more than once.
template <class THandle>
void ReleasePainterHandle(THandle*& handle)
{
    if (handle != nullptr) {
        handle->Release();
        handle = nullptr;
    }
}
} // namespace

CTexturePainter::CTexturePainter() = default;

// Queued tile updates hold a reference to the painter, so none is still pending when this runs.
// Reset takes m_StateLock, which is still alive because members are destroyed after the body.
CTexturePainter::~CTexturePainter()
{
    Reset();
}

// States copy this name when they are made, so a later change does not rename those already in the
// map.
void CTexturePainter::SetName(const char* name)
{
    m_Name.assign(name != nullptr ? name : "");
}

// Besides naming the pack for lookups, a non-empty name changes how geometry is kept: each state
// then has tiles of its own and can be requested separately, where otherwise the states share the
// painter's buffers. States added earlier are not looked up again.
void CTexturePainter::SetImageFile(const char* atlasName)
{
    m_AtlasName.assign(atlasName != nullptr ? atlasName : "");
}

void CTexturePainter::SetSourceName(const char* sourceName)
{
    m_SourceName.assign(sourceName != nullptr ? sourceName : "");
}

// Adds bits to whatever statesPresent already holds and keeps the sum in m_StatesPresent. The
// layout values are stored before any AddState call, because a state may be built at once and the
// build reads its borders, mode and rotation from m_Layout.
void CTexturePainter::SetFromLayoutRecord(const SLayoutRecord& record, uint32_t& statesPresent)
{
    m_Layout.slicing[0] = record.tileStartX;
    m_Layout.slicing[1] = record.tileStartY;
    m_Layout.slicing[2] = record.tileEndX;
    m_Layout.slicing[3] = record.tileEndY;
    m_Layout.slicing[4] = int32_t(record.slicedX);
    m_Layout.slicing[5] = int32_t(record.slicedY);
    m_Layout.further[0] = int32_t(record.tileX);
    m_Layout.further[1] = int32_t(record.tileY);
    m_Layout.further[2] = int32_t(record.reserved1);
    m_Layout.further[3] = int32_t(record.reserved2);
    m_Layout.rotation = record.rotation;
    m_Layout.stretch = int32_t(record.stretch);
    // A state's colour is white at the record's opacity for it.
    const auto colorOf = [&record](uint32_t state) {
        // The alpha goes into the top byte over white: an alpha of 128 gives 0x80FFFFFF.
        return (record.GetStateAlpha(state) & 0xFFu) << 24 | 0x00FFFFFFu;
    };
    for (uint32_t state = LAYOUT_STATE_NORMAL; state <= LAYOUT_STATE_DISABLED; ++state) {
        const char* image = record.FindStateImage(state);
        const uint32_t color = colorOf(state);
        if (image != nullptr && image[0] != '\0' && color != 0) {
            // State numbers start at 1 and bits at 0, so state 3 sets 1 << 2, which is 4.
            statesPresent |= 1u << (state - 1);
            AddState(image, state, color);
        }
    }
    if (record.extraImageCount > 0) {
        // The bit follows the record's image count alone; an extra state whose image is not found
        // is skipped below while the bit stays set.
        statesPresent |= 0x10u;
        for (uint32_t k = 0; k < record.extraImageCount; ++k) {
            const uint32_t state = LAYOUT_STATE_EXTRA_FIRST + k;
            if (const char* image = record.FindStateImage(state)) {
                AddState(image, state, colorOf(state));
            }
        }
    }
    m_StatesPresent = statesPresent;
}

uint32_t CTexturePainter::AddState(const char* imageName, uint32_t state, uint32_t color)
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    // Resolved before the state is looked up, so an empty name returns without leaving an empty
    // state in the map.
    const std::string name = ResolveImageName(imageName);
    if (name.empty()) {
        return 0;
    }
    SmartPtr<CTextureStateData> data;
    // FindOrMakeState returns a reference meant for the caller. Attach takes it over without
    // adding another, and SmartPtr gives it back on every return path.
    data.Attach(FindOrMakeState(state));
    if (color != 0) {
        data->SetColor(ByteToChannel(color >> 16), ByteToChannel(color >> 8), ByteToChannel(color),
                       ByteToChannel(color >> 24));
    }
    const CResourceManager* resources = CResourceManager::GetGlobal();
    const SAtlasImage* entry = nullptr;
    if (!m_AtlasName.empty() && resources != nullptr) {
        entry = resources->FindAtlasImage(m_AtlasName.c_str(), name.c_str());
    }
    // Set even when null, so a state that is given a new image outside the atlas loses its earlier
    // atlas entry.
    data->SetAtlasImage(entry);
    if (entry != nullptr) {
        data->SetTexture(entry->atlasTexture.c_str(), m_AtlasName.c_str(), m_LoadOption != 0);
    } else {
        data->SetTexture(name.c_str(), m_SourceName.c_str(), m_LoadOption != 0);
    }

    // Without an atlas the states share one pair of buffers, so state 1 builds and another state
    // does so just while nothing has been built, requested or changed. With states 1 and 2 added
    // in turn, state 2 finds state 1's buffers or request and returns 0.
    const bool buildsGeometry = !m_AtlasName.empty() || state == 1 ||
                                (m_VertexBuffer == nullptr && m_TilesRequested == 0 && m_GeometryChanged == 0);
    if (!buildsGeometry) {
        return 0;
    }
    if (IsTextureReady(data.Get()) && CanBuildHere()) {
        const uint32_t primitives = BuildGeometry(data.Get(), m_Rect, GetBuildMode(true), &m_VertexBuffer,
                                                  &m_IndexBuffer);
        // Keeps NeedsUpdate at 1 until UpdateNodeTextures has passed the new geometry to the node.
        m_GeometryChanged = 1;
        m_PrimitiveCount = primitives;
        return primitives;
    }
    // An atlas painter's states each build tiles of their own; the others
    // share the painter's buffers, so one request serves them.
    if (!m_AtlasName.empty() ? m_RequestedStates.count(state) == 0 : m_TilesRequested == 0) {
        RequestTiles(state);
    }
    return 0;
}

// Unlike AddState, this has no test for which state may use the shared buffers: any state passed
// here is built into them, or requested.
uint32_t CTexturePainter::AddStateTexture(CTextureWrapper* texture, uint32_t state, uint32_t color)
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    SmartPtr<CTextureStateData> data;
    data.Attach(FindOrMakeState(state));
    if (color != 0) {
        data->SetColor(ByteToChannel(color >> 16), ByteToChannel(color >> 8), ByteToChannel(color),
                       ByteToChannel(color >> 24));
    }
    // A texture of the same name is left in place, so the state keeps the wrapper it already has.
    if (texture != nullptr && !data->HasTextureName(texture->GetName().c_str())) {
        data->SetTextureWrapper(texture);
    }
    if (!CanBuildHere()) {
        RequestTiles(state);
        return 0;
    }
    const uint32_t primitives =
        BuildGeometry(data.Get(), m_Rect, GetBuildMode(true), &m_VertexBuffer, &m_IndexBuffer);
    m_GeometryChanged = 1;
    m_PrimitiveCount = primitives;
    return primitives;
}

// Compares the state's colour with m_Tint, the colour last taken for drawing. Two states of equal
// colour switch without raising a dirty flag, and no recolouring task is queued for them.
uint32_t CTexturePainter::SetState(uint32_t state)
{
    SmartPtr<CTextureStateData> data;
    data.Attach(GetStateData(state));
    // Made current even when missing: the window then draws no image.
    m_CurrentState = state;
    if (!data) {
        return 0;
    }
    const uint32_t color = data->GetColorARGB();
    if (color != m_Tint) {
        m_Tint = color;
        m_ColorDirty = 1;
        m_AlphaDirty = 1;
        return 1;
    }
    return color;
}

bool CTexturePainter::HasState(uint32_t state)
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    return m_States.count(state) != 0;
}

// Each state keeps its own alpha, yet m_Tint is stored with alpha 0xFF: (255, 128, 0) gives
// 0xFFFF8000. UpdateNodeTextures later replaces m_Tint with the current state's full colour.
void CTexturePainter::SetTintRGB(uint32_t r, uint32_t g, uint32_t b)
{
    {
        // Held for the walk because the tile update task goes through the same map, possibly on
        // another thread.
        std::lock_guard<std::recursive_mutex> hold(m_StateLock);
        for (const auto& [number, data] : m_States) {
            data->SetColor(ByteToChannel(r), ByteToChannel(g), ByteToChannel(b), data->GetColor().a);
        }
    }
    m_Tint = 0xFF000000u | (r & 0xFFu) << 16 | (g & 0xFFu) << 8 | (b & 0xFFu);
    m_ColorDirty = 1;
}

void CTexturePainter::SetTintARGB(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_StateLock);
        for (const auto& [number, data] : m_States) {
            data->SetColor(ByteToChannel(r), ByteToChannel(g), ByteToChannel(b), ByteToChannel(a));
        }
    }
    m_Tint = (a & 0xFFu) << 24 | (r & 0xFFu) << 16 | (g & 0xFFu) << 8 | (b & 0xFFu);
    m_ColorDirty = 1;
    m_AlphaDirty = 1;
}

// With rgbOnly the top byte is dropped: 0x80FF4000 becomes SetTintRGB(255, 64, 0), and the 0x80
// has no effect.
void CTexturePainter::SetTint(uint32_t argb, bool rgbOnly)
{
    if (rgbOnly) {
        SetTintRGB(argb >> 16 & 0xFFu, argb >> 8 & 0xFFu, argb & 0xFFu);
    } else {
        SetTintARGB(argb >> 16 & 0xFFu, argb >> 8 & 0xFFu, argb & 0xFFu, argb >> 24);
    }
}

// Changes the state's colour but not m_Tint, so GetTint returns the old value until
// UpdateNodeTextures reads the state again.
int CTexturePainter::SetAlpha(uint32_t alpha)
{
    SmartPtr<CTextureStateData> data;
    data.Attach(GetStateData(m_CurrentState));
    if (!data) {
        return 0;
    }
    const STileColor color = data->GetColor();
    data->SetColor(color.r, color.g, color.b, ByteToChannel(alpha));
    m_ColorDirty = 1;
    m_AlphaDirty = 1;
    return 1;
}

void CTexturePainter::SetCurrentStateColor(uint32_t argb)
{
    SmartPtr<CTextureStateData> data;
    data.Attach(GetStateData(m_CurrentState));
    if (data) {
        data->SetColor(ByteToChannel(argb >> 16), ByteToChannel(argb >> 8), ByteToChannel(argb),
                       ByteToChannel(argb >> 24));
    }
}

// Stores the colour without touching m_Tint or the dirty flags, so this call queues no tile update
// by itself.
void CTexturePainter::SetStateColorRGB(uint32_t r, uint32_t g, uint32_t b, uint32_t state)
{
    SmartPtr<CTextureStateData> data;
    data.Attach(GetStateData(state));
    if (data) {
        data->SetColor(ByteToChannel(r), ByteToChannel(g), ByteToChannel(b), data->GetColor().a);
    }
}

// Turns texels into fractions of the image size. The stored order is left, right, top, bottom,
// unlike the rectangle's own. In an image 256 wide, left 32 and right 96 become 0.125 and 0.375.
// With the size still unknown the previous sub-rectangle stays in force.
void CTexturePainter::SetTextureSubRect(const GFXRect* rect)
{
    if (rect == nullptr) {
        m_UseSubRect = false;
        return;
    }
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(GetStateTexture(m_CurrentState));
    if (!texture || texture->GetImageWidth() == 0 || texture->GetImageHeight() == 0) {
        // No size to divide by yet: the texture has not loaded.
        return;
    }
    const float width = float(texture->GetImageWidth());
    const float height = float(texture->GetImageHeight());
    m_SubRect[0] = float(rect->left) / width;
    m_SubRect[1] = float(rect->right) / width;
    m_SubRect[2] = float(rect->top) / height;
    m_SubRect[3] = float(rect->bottom) / height;
    m_UseSubRect = true;
    m_SubRectDirty = 1;
}

// Has four outcomes: tiles still awaited, so the rectangle is just stored; no change; a new size,
// which rebuilds the states; or a pure move, which is collected as an offset for the tile update
// task.
HRESULT CTexturePainter::SetRect(const GFXRect& rect)
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    if ((m_VertexBuffer == nullptr || m_VertexBuffer->GetUsedCount() == 0) && m_TilesRequested != 0) {
        // The tiles asked for are not built yet (their texture may still be
        // loading on the graphics thread): they are built in the newest
        // rectangle, so a window sized or moved meanwhile keeps its place.
        m_Rect = rect;
        // Tiles built later start from m_Rect itself, so an offset kept from before would shift
        // them a second time.
        m_MoveX = 0;
        m_MoveY = 0;
        m_Moved = 0;
        return S_OK;
    }
    if (SameRect(rect, m_Rect)) {
        return S_OK;
    }
    const int32_t oldWidth = m_Rect.right - m_Rect.left;
    const int32_t oldHeight = m_Rect.bottom - m_Rect.top;
    const int32_t newWidth = rect.right - rect.left;
    const int32_t newHeight = rect.bottom - rect.top;
    if (newWidth != oldWidth || newHeight != oldHeight) {
        m_Rect = rect;
        // The rebuild places the tiles at the new position, which already contains any move
        // collected so far.
        m_MoveX = 0;
        m_MoveY = 0;
        // A first size scales nothing: every state takes the rectangle.
        const float sx = oldWidth != 0 ? float(newWidth) / float(oldWidth) : 1.0f;
        const float sy = oldHeight != 0 ? float(newHeight) / float(oldHeight) : 1.0f;
        RescaleStates(sx, sy);
        return S_OK;
    }
    // Moves add up until a task takes them. From (10, 20) to (15, 18) and on to (25, 18), the
    // steps (5, -2) and (10, 0) leave m_MoveX at 15 and m_MoveY at -2.
    const int32_t dx = rect.left - m_Rect.left;
    const int32_t dy = rect.top - m_Rect.top;
    m_Moved = 1;
    m_MoveX += dx;
    m_MoveY += dy;
    m_Rect = rect;
    for (const auto& [number, data] : m_States) {
        data->SetPendingOffset(m_MoveX, m_MoveY);
    }
    return S_OK;
}

// Outside an atlas the point is used as a texel position directly. For an atlas image it is mapped
// through the image's share of the texture: with u from 0.25 to 0.5, a window 100 wide and a
// texture 512 wide, x = 50 gives u = 0.375 and texel 192.
int CTexturePainter::HitTestPixel(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_PixelHitTest == 0 || !HasAnyState()) {
        return 1;
    }
    SmartPtr<CTextureStateData> data;
    data.Attach(GetStateData(m_CurrentState));
    if (!data) {
        return 1;
    }
    const CTextureWrapper* texture = data->GetTexture();
    if (texture == nullptr) {
        return 0;
    }
    int32_t texelX = x;
    int32_t texelY = y;
    if (data->GetAtlasImage() != nullptr && width > 0 && height > 0) {
        float firstU = 0.0f;
        float lastU = 0.0f;
        float firstV = 0.0f;
        float lastV = 0.0f;
        {
            // A build on the graphics thread may be rewriting these ranges; the lock keeps all
            // four values from the same build.
            std::lock_guard<std::recursive_mutex> hold(m_StateLock);
            data->GetURange(&firstU, &lastU);
            data->GetVRange(&firstV, &lastV);
        }
        texelX = int32_t((firstU + (lastU - firstU) * float(x) / float(width)) * float(texture->GetImageWidth()));
        texelY = int32_t((firstV + (lastV - firstV) * float(y) / float(height)) * float(texture->GetImageHeight()));
    }
    return texture->PixelHit(texelX, texelY);
}

CTextureStateData* CTexturePainter::GetStateData(uint32_t state)
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    const auto found = m_States.find(state);
    if (found == m_States.end() || found->second == nullptr) {
        return nullptr;
    }
    // Referenced while the lock is still held; otherwise Clear on another thread could release the
    // data between the lookup and its use.
    found->second->AddRef();
    return found->second;
}

CTextureWrapper* CTexturePainter::GetStateTexture(uint32_t state)
{
    SmartPtr<CTextureStateData> data;
    data.Attach(GetStateData(state));
    CTextureWrapper* texture = data ? data->GetTexture() : nullptr;
    if (texture != nullptr) {
        // The local state data lets go of its reference on return, so the texture needs one of its
        // own to stay valid for the caller.
        texture->AddRef();
    }
    return texture;
}

HRESULT CTexturePainter::BuildStatePrimitives(uint32_t state)
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    SmartPtr<CTextureStateData> data;
    data.Attach(GetStateData(state));
    if (data && data->GetTexture() == nullptr) {
        // No picture was found for the state: none will ever load, and
        // waiting for one would keep the request (and its task) for good.
        m_RequestedStates.erase(state);
        m_TilesRequested = m_RequestedStates.empty() ? 0 : 1;
        return S_OK;
    }
    // The request stays marked on this failure, so AreTilesRequested and NeedsUpdate go on
    // reporting the tiles as awaited.
    if (!data || !IsTextureReady(data.Get())) {
        return E_FAIL;
    }
    m_PrimitiveCount = BuildGeometry(data.Get(), m_Rect, GetBuildMode(true), &m_VertexBuffer, &m_IndexBuffer);
    m_GeometryChanged = 1;
    // The flag follows the set: with states 1 and 6 requested, building 1 leaves it at 1, and
    // building 6 clears it.
    m_RequestedStates.erase(state);
    m_TilesRequested = m_RequestedStates.empty() ? 0 : 1;
    return S_OK;
}

uint32_t CTexturePainter::BuildStateIntoNode(const GFXRect& rect, CVertexBufferWrapper** vertexBuffer,
                                             CIndexBufferWrapper** indexBuffer, bool useOwnRect, uint32_t state,
                                             bool variant, CMWinNode* node)
{
    SmartPtr<CTextureStateData> data;
    data.Attach(GetStateData(state));
    if (!data || data->GetTexture() == nullptr) {
        return 0;
    }
    // The rectangle is relative to the painter by default: left 5 and right 25 with the painter's
    // left at 100 become 105 and 125.
    GFXRect placed = rect;
    if (!useOwnRect) {
        placed.left += m_Rect.left;
        placed.right += m_Rect.left;
        placed.top += m_Rect.top;
        placed.bottom += m_Rect.top;
    }
    // Rotation is removed from the mode and the angle passed below is 0, so the two agree. The fit
    // mode is left out as well.
    uint32_t mode = GetBuildMode(false) & ~TILE_ROTATED;
    if (variant) {
        mode |= TILE_CROP_WIDTH | TILE_CROP_HEIGHT;
    }
    const GFXRect borders = GetBorders();
    uint32_t primitives = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(m_StateLock);
        primitives = data->CalcPrimitives(placed, &borders, 0.0f, mode, vertexBuffer, indexBuffer);
    }
    if (node != nullptr) {
        // Has to precede the setters below, since it lets go of the geometry the node holds from
        // before.
        node->ReleaseGeometry();
        node->SetStateData(data.Get());
        node->SetTexture(data->GetTexture());
        node->SetBuffers(vertexBuffer != nullptr ? *vertexBuffer : nullptr,
                         indexBuffer != nullptr ? *indexBuffer : nullptr);
        node->SetPrimitiveCount(primitives);
    }
    return primitives;
}

// Holds the lock throughout, so buffers, primitive count and state data given to the node belong
// together. The node is filled even when E_FAIL follows; the result tells the caller whether the
// picture can be drawn yet.
HRESULT CTexturePainter::UpdateNodeTextures(CMWinNode* node)
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    if (node == nullptr) {
        return E_FAIL;
    }
    // Outside an atlas the mark survives until the vertex buffer has loaded, which keeps
    // NeedsUpdate at 1 in the meantime.
    if (!m_AtlasName.empty() || (m_VertexBuffer != nullptr && m_VertexBuffer->IsLoaded())) {
        m_GeometryChanged = 0;
    }
    SmartPtr<CTextureStateData> data;
    data.Attach(GetStateData(m_CurrentState));
    if (!data) {
        node->SetTexture(nullptr);
        node->SetStateData(nullptr);
        node->SetBuffers(nullptr, nullptr);
        node->SetPrimitiveCount(0);
        return S_OK;
    }
    m_Tint = data->GetColorARGB();
    if (m_Moved != 0 || m_ColorDirty != 0 || m_AlphaDirty != 0 || m_SubRectDirty != 0) {
        auto* task = new (std::nothrow) CPainterTilesUpdateTask(this, m_VertexBuffer, &m_States, &m_StateLock);
        if (task == nullptr) {
            DebugMessage("ERROR: UpdateNode FAILED to allocate new update texture tiles task - OUT OF MEMORY");
            return E_FAIL;
        }
        // Keeps the task alive through the setup and past AddTask, whether it is run at once or
        // queued.
        SmartPtr<CDrawManagerTask> hold(task);
        if (m_Moved != 0) {
            task->SetTranslation(m_MoveX, m_MoveY);
            // The offset now belongs to the task. Left here, it would be added again to the next
            // move and applied twice.
            m_MoveX = 0;
            m_MoveY = 0;
            m_Moved = 0;
        }
        if (m_ColorDirty != 0 || m_AlphaDirty != 0) {
            const STileColor color = data->GetColor();
            task->SetColor(color.r, color.g, color.b, color.a);
            m_ColorDirty = 0;
            m_AlphaDirty = 0;
        }
        if (m_SubRectDirty != 0) {
            task->SetClipRect(m_UseSubRect ? m_SubRect : nullptr);
            m_SubRectDirty = 0;
        }
        // Counted before it is added: without the graphics thread it runs,
        // and tells it is over, at once.
        m_TileUpdatesPending.fetch_add(1);
        // Without a draw manager the task ends when hold goes out of scope, and its destructor
        // lowers the count raised just above.
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->AddTask(task);
        }
    }
    node->SetBuffers(m_VertexBuffer, m_IndexBuffer);
    node->SetStateData(data.Get());
    node->SetTexture(data->GetTexture());
    node->SetPrimitiveCount(m_PrimitiveCount);
    if (!IsTextureReady(data.Get())) {
        return E_FAIL;
    }
    // An atlas image skips this test because its tiles live in the state's own strip, so the
    // painter's vertex buffer may be absent.
    if (m_AtlasName.empty() && (m_VertexBuffer == nullptr || m_VertexBuffer->GetUsedCount() == 0 ||
                                !m_VertexBuffer->IsLoaded() || m_PrimitiveCount == 0)) {
        return E_FAIL;
    }
    return S_OK;
}

int CTexturePainter::NeedsUpdate()
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    if (!HasAnyState()) {
        return 0;
    }
    // A move, colour or clip handed to a tile update is not drawn until the
    // update has run: a window texture drawn before it showed the tiles as
    // they were, the last object's colours in a shared window.
    if (m_ColorDirty != 0 || m_AlphaDirty != 0 || m_Moved != 0 || m_SubRectDirty != 0 || m_TilesRequested != 0 ||
        m_GeometryChanged != 0 || m_TileUpdatesPending.load() != 0) {
        return 1;
    }
    SmartPtr<CTextureStateData> data;
    data.Attach(GetStateData(m_CurrentState));
    if (!data) {
        return 0;
    }
    if (!IsTextureReady(data.Get())) {
        return 1;
    }
    // State data without a tile buffer passes as finished; a buffer whose strip lacks vertices or
    // indices is still waiting for its build.
    SmartPtr<CTexturePainterBuffer> tiles;
    tiles.Attach(data->GetPainterBuffer());
    if (tiles && (tiles->GetStrip()->vertexCount == 0 || tiles->GetStrip()->indexCount == 0)) {
        return 1;
    }
    return 0;
}

// Takes no lock, as it can be called from whichever thread ends the task. Calls must match the
// increments in UpdateNodeTextures: one too many would wrap 0 to 4294967295 and keep NeedsUpdate
// at 1.
void CTexturePainter::FinishTileUpdate()
{
    m_TileUpdatesPending.fetch_sub(1);
}

void CTexturePainter::Clear()
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    m_ColorDirty = 0;
    m_AlphaDirty = 0;
    m_Moved = 0;
    m_SubRectDirty = 0;
    // The pointers are set aside and the map emptied before anything is released, so the map does
    // not hold a pointer whose reference has already been given up.
    std::vector<CTextureStateData*> released;
    for (const auto& [number, data] : m_States) {
        released.push_back(data);
    }
    m_States.clear();
    for (CTextureStateData* data : released) {
        data->Release();
    }
    ReleasePainterHandle(m_VertexBuffer);
    ReleasePainterHandle(m_IndexBuffer);
    m_PrimitiveCount = 0;
    m_MoveX = 0;
    m_MoveY = 0;
}

// Clear leaves requests, rectangle and layout alone; they are reset here under the same lock,
// which Clear takes a second time. The names, draw mode, load option and pixel hit setting keep
// their values.
void CTexturePainter::Reset()
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    Clear();
    m_TilesRequested = 0;
    m_RequestedStates.clear();
    m_GeometryChanged = 0;
    m_StatesPresent = 0;
    m_Rect = GFXRect();
    m_Layout = SLayoutValues();
    m_SubRect[0] = m_SubRect[1] = m_SubRect[2] = m_SubRect[3] = 0.0f;
    m_UseSubRect = false;
    m_CurrentState = 1;
    m_Tint = 0xFFFFFFFFu;
}

// Null gives an empty string, which AddState treats as nothing to add. A name not found in the
// resource folders is returned unchanged.
std::string CTexturePainter::ResolveImageName(const char* name)
{
    if (name == nullptr) {
        return std::string();
    }
    if (m_SourceName.empty() && m_AtlasName.empty() && name[0] != '\0') {
        if (const char* path = FindResourceFilePath(name)) {
            m_ResolvedName = path;
            return m_ResolvedName;
        }
    }
    return name;
}

CTextureStateData* CTexturePainter::FindOrMakeState(uint32_t state)
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    CTextureStateData*& slot = m_States[state];
    if (slot == nullptr) {
        slot = new CTextureStateData();
        // This reference belongs to the map and is released by Clear; the one added at the end
        // belongs to the caller.
        slot->AddRef();
        // The state number is widened for the format whatever the width of
        // the platform's long.
        char stateName[512];
        // A painter named "Button" gives "Button_state_2" for state 2. Longer names are cut to 511
        // characters plus the terminator.
        std::snprintf(stateName, sizeof(stateName), "%s_state_%lu", m_Name.c_str(),
                      static_cast<unsigned long>(state));
        slot->SetName(stateName);
    }
    slot->AddRef();
    return slot;
}

// The first matching mode wins, so fitting hides slicing and slicing hides tiling; rotation is
// then added to whichever was chosen.
uint32_t CTexturePainter::GetBuildMode(bool withFit) const
{
    uint32_t mode = 0;
    if (withFit && m_DrawMode != 0) {
        mode = TILE_FIT;
    } else if (m_Layout.slicing[4] != 0 || m_Layout.slicing[5] != 0) {
        mode = TILE_THREE_PART_STRETCH;
    } else if (m_Layout.further[0] != 0 || m_Layout.further[1] != 0) {
        mode = TILE_THREE_PART_TILED;
    }
    if (m_Layout.rotation > 0.0f) {
        mode |= TILE_ROTATED;
    }
    return mode;
}

GFXRect CTexturePainter::GetBorders() const
{
    GFXRect borders;
    borders.left = m_Layout.slicing[0];
    borders.top = m_Layout.slicing[1];
    borders.right = m_Layout.slicing[2];
    borders.bottom = m_Layout.slicing[3];
    return borders;
}

uint32_t CTexturePainter::BuildGeometry(CTextureStateData* data, const GFXRect& rect, uint32_t mode,
                                        CVertexBufferWrapper** vertexBuffer, CIndexBufferWrapper** indexBuffer)
{
    const GFXRect borders = GetBorders();
    // Uses the same test as GetBuildMode, so the angle is non-zero exactly when that method adds
    // TILE_ROTATED.
    const float angle = m_Layout.rotation > 0.0f ? m_Layout.rotation : 0.0f;
    // Held while the tiles change: the main thread reads them under it.
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    return data->CalcPrimitives(rect, &borders, angle, mode, vertexBuffer, indexBuffer);
}

void CTexturePainter::RequestTiles(uint32_t state)
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    // Marked before the task is added: without the graphics thread it runs
    // at once and may clear the mark again.
    m_RequestedStates.insert(state);
    m_TilesRequested = 1;
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    SmartPtr<CDrawManagerTask> task(new CCreateTextureTilesTask(this, state));
    drawManager->AddTask(task.Get());
}

void CTexturePainter::RescaleStates(float sx, float sy)
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    // The copies hold a reference to each state, so the loop below does not depend on the map
    // staying unchanged while tiles are built or requested.
    std::vector<std::pair<uint32_t, SmartPtr<CTextureStateData>>> states;
    for (const auto& [number, data] : m_States) {
        states.emplace_back(number, SmartPtr<CTextureStateData>(data));
    }
    const uint32_t mode = GetBuildMode(false);
    for (const auto& [number, data] : states) {
        // The painter's buffers hold state 1; an atlas state's tiles are
        // its own. Any other state has nothing drawn from its build.
        const bool owned = number == 1 || !m_AtlasName.empty();
        // States that cannot be built now are requested instead, unless a request is already
        // marked or their geometry would not be drawn.
        if (!IsTextureReady(data.Get()) || !CanBuildHere()) {
            if (owned && m_RequestedStates.count(number) == 0) {
                RequestTiles(number);
            }
            continue;
        }
        // State 1 and states without a rectangle of their own fill the painter's. Others scale
        // their own size, with fractions cut off: a width of 33 at sx 1.5 is 49.5 and becomes 49.
        GFXRect rect = m_Rect;
        const GFXRect& own = data->GetRect();
        if (number != 1 && !IsEmptyRect(own)) {
            rect.left = own.left + m_MoveX;
            rect.top = own.top + m_MoveY;
            rect.right = rect.left + int32_t(float(own.right - own.left) * sx);
            rect.bottom = rect.top + int32_t(float(own.bottom - own.top) * sy);
        }
        if (number == 1) {
            m_PrimitiveCount = BuildGeometry(data.Get(), rect, mode, &m_VertexBuffer, &m_IndexBuffer);
            m_GeometryChanged = 1;
        } else {
            // Null slots leave the painter's shared buffers with state 1's geometry; this build
            // changes the state's own tiles.
            BuildGeometry(data.Get(), rect, mode, nullptr, nullptr);
        }
    }
}

// Asked anew at each build, so the choice between building here and queuing follows the graphics
// thread as it starts or stops.
bool CTexturePainter::CanBuildHere()
{
    const CDrawManager* drawManager = GetDrawManager();
    return drawManager == nullptr || !drawManager->IsGraphicsThreadRunning();
}

bool CTexturePainter::HasAnyState()
{
    std::lock_guard<std::recursive_mutex> hold(m_StateLock);
    return !m_States.empty();
}
