#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/TextureStateData.h"
#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

class CIndexBufferWrapper;
class CMWinNode;
class CTextureWrapper;
class CVertexBufferWrapper;
struct SLayoutRecord;

// The images of one window's image states (1 normal, 2 pressed, 3 mouse
// over, 4 disabled, 0 and 6 upward further states): one CTextureStateData
// per state, each loading its image from a file or an atlas entry, with
// the window's tint, alpha, rectangle and texture sub-rectangle. It builds
// the geometry of a state (tile strip and, for images outside an atlas,
// vertex and index buffers), fills the window's node with the current
// state, and hands what needs the device (tiles of a texture not loaded
// yet, vertices moved or recoloured in place) to draw tasks.
//
// Geometry build modes (TextureTileStrip.h): TILE_FIT when the draw mode is
// non-zero; else the three-part stretch when a sliced flag is set; else the
// three-part tiling when a tile flag is set; else the plain stretch; and
// TILE_ROTATED added for a positive rotation.
//
// Threads: the operations run on the main thread; BuildStatePrimitives and
// the tasks where the draw manager runs its tasks. m_StateLock guards the
// states map: lookups hold it around the lookup only (the state data found
// is referenced and stays valid), the tile update task holds it while it
// walks the states, and it is held while a state's tiles are built and
// while the main thread reads them (NeedsUpdate, HitTestPixel). It also
// guards the painter's own geometry (its buffers, primitive count and tile
// requests): the tiles task builds it on the graphics thread while the
// main thread hands it to the window's node. While the
// graphics thread runs, geometry is never built on the main thread: it is
// left to a CCreateTextureTilesTask, so the state data's tiles are written
// on one thread only. The count of tile updates still queued is an atomic:
// raised on the main thread, lowered where the updates run.
class CTexturePainter : public CCoreRefCount
{
public:
    // The values a layout record gives the painter besides its images.
    struct SLayoutValues
    {
        // tile start x, tile start y, tile end x, tile end y, sliced x, sliced y
        int32_t slicing[6] = {};
        // tile x, tile y, two reserved words
        int32_t further[4] = {};
        float rotation = 0.0f;   // radians
        int32_t stretch = 0;
    };

    CTexturePainter();
    // Reset, then every state data released.
    ~CTexturePainter() override;

    // The base of the state data's names ("%s_state_%lu").
    void SetName(const char* name);
    const std::string& GetName() const { return m_Name; }
    // The pack whose atlas image names are looked up in; "" for none.
    void SetImageFile(const char* atlasName);
    const std::string& GetImageFile() const { return m_AtlasName; }
    // The pack images are loaded from when they are no atlas entry.
    void SetSourceName(const char* sourceName);
    const std::string& GetSourceName() const { return m_SourceName; }
    // 0: every point of the window hits.
    void SetPixelHitTest(uint32_t enabled) { m_PixelHitTest = enabled; }
    // Non-zero: the images loaded from now on keep their pixel data for
    // hit testing.
    void SetLoadOption(uint32_t option) { m_LoadOption = option; }
    // Non-zero fits the whole image into the rectangle, proportions kept.
    void SetDrawMode(uint32_t mode) { m_DrawMode = mode; }
    void SetLayoutValues(const SLayoutValues& values) { m_Layout = values; }

    // The record's slicing and further values, then a state for each of
    // the states 1 to 4 with an image and a non-zero colour (bits 1, 2, 4,
    // 8 set in statesPresent) and the extra images as states 6, 7, ...
    // (bit 0x10). The colour of a state is white with the record's alpha
    // for it (255 without one).
    void SetFromLayoutRecord(const SLayoutRecord& record, uint32_t& statesPresent);
    // The state's image (an atlas entry of the image file when it has one,
    // else the file or pack image); a non-zero colour becomes the state's.
    // An empty name adds nothing. The geometry is built at once when the
    // texture has loaded, else the tiles task is queued. The primitive
    // count built, 0 when none yet.
    uint32_t AddState(const char* imageName, uint32_t state, uint32_t color);
    // The same with a texture already made; the geometry is built at once.
    uint32_t AddStateTexture(CTextureWrapper* texture, uint32_t state, uint32_t color);
    // Makes the state current. 0 when it does not exist; 1 when its colour
    // differs from the tint (which takes it, colour and alpha dirty); the
    // colour otherwise.
    uint32_t SetState(uint32_t state);
    uint32_t GetState() const { return m_CurrentState; }
    bool HasState(uint32_t state);

    // Bytes 0..255. RGB keeps each state's alpha; ARGB sets all four.
    void SetTintRGB(uint32_t r, uint32_t g, uint32_t b);
    void SetTintARGB(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    void SetTint(uint32_t argb, bool rgbOnly);
    uint32_t GetTint() const { return m_Tint; }
    // The current state's alpha, 0..255. 0 without a current state, else 1.
    int SetAlpha(uint32_t alpha);
    // Without a dirty flag: reaches the screen with the state's next tiles.
    void SetCurrentStateColor(uint32_t argb);
    void SetStateColorRGB(uint32_t r, uint32_t g, uint32_t b, uint32_t state);
    // In texels of the current state's texture; null stops using it.
    void SetTextureSubRect(const GFXRect* rect);

    // Where the image is drawn, in screen pixels. A move shifts the tiles
    // through the tile task; a new size rebuilds every state's geometry.
    // While the first tiles are still awaited the rectangle is only taken:
    // they are built in it. S_OK.
    HRESULT SetRect(const GFXRect& rect);
    const GFXRect& GetRect() const { return m_Rect; }
    // Whether the texel under the point (relative to the window of the
    // given size) hits. 1 without states, with pixel hits off, or without
    // the current state; 0 without a texture.
    int HitTestPixel(int32_t x, int32_t y, int32_t width, int32_t height);

    // With a reference for the caller; null when missing.
    CTextureStateData* GetStateData(uint32_t state);
    CTextureWrapper* GetStateTexture(uint32_t state);
    // Builds a state's geometry into the painter's buffers (the tiles
    // task). E_FAIL when the state is missing or its texture not loaded;
    // S_OK with nothing built, the request dropped, when no picture was
    // found for the state (none will load).
    HRESULT BuildStatePrimitives(uint32_t state);
    // Builds a state's geometry for another rectangle into the caller's
    // slots and, with a node, gives the node that state (after releasing
    // its geometry). The rectangle is moved by the painter's corner unless
    // useOwnRect; variant adds the crop modes. The primitive count; 0 when
    // the state, its data or its texture is missing.
    uint32_t BuildStateIntoNode(const GFXRect& rect, CVertexBufferWrapper** vertexBuffer,
                                CIndexBufferWrapper** indexBuffer, bool useOwnRect, uint32_t state, bool variant,
                                CMWinNode* node);
    // Fills the node with the current state (buffers, state data, texture,
    // primitive count) and queues the tile task for moves, colours and the
    // sub-rectangle. 0 without a current state (the node then draws no
    // image); E_FAIL without a node, when the texture has not loaded, or,
    // outside an atlas, when the geometry is not built yet: the window stays
    // dirty and asks again next frame.
    HRESULT UpdateNodeTextures(CMWinNode* node);
    // 1 while something is still to be done for the screen: a dirty flag,
    // tiles awaited, a tile update queued and not run yet, a texture not
    // loaded, or tiles not complete.
    int NeedsUpdate();
    // Called once by each tile update the painter queued, when it has run
    // or was dropped. Any thread.
    void FinishTileUpdate();
    // The states, buffers and dirty flags go.
    void Clear();
    // Clear, and every setting back to the start.
    void Reset();
    // Without a source and an atlas, a name found in the resource folders
    // gives its full path (kept as the resolved name); otherwise the name.
    std::string ResolveImageName(const char* name);

    uint32_t GetStatesPresent() const { return m_StatesPresent; }
    uint32_t GetPrimitiveCount() const { return m_PrimitiveCount; }
    // Borrowed.
    CVertexBufferWrapper* GetVertexBuffer() const { return m_VertexBuffer; }
    CIndexBufferWrapper* GetIndexBuffer() const { return m_IndexBuffer; }
    bool AreTilesRequested() const { return m_TilesRequested != 0; }

private:
    // The state's data, made and entered in the map when missing; with a
    // reference for the caller.
    CTextureStateData* FindOrMakeState(uint32_t state);
    // The build mode of the painter's own geometry; rescaling leaves the
    // fit mode out.
    uint32_t GetBuildMode(bool withFit) const;
    GFXRect GetBorders() const;
    // Builds state's geometry over rect into the slots; the primitive count.
    uint32_t BuildGeometry(CTextureStateData* data, const GFXRect& rect, uint32_t mode,
                           CVertexBufferWrapper** vertexBuffer, CIndexBufferWrapper** indexBuffer);
    // Queues the tiles task for the state, once.
    void RequestTiles(uint32_t state);
    void RescaleStates(float sx, float sy);
    // False while the graphics thread runs: geometry is then built there.
    static bool CanBuildHere();
    bool HasAnyState();

    std::string m_Name;
    uint32_t m_PixelHitTest = 1;
    uint32_t m_LoadOption = 0;
    uint32_t m_CurrentState = 1;
    uint32_t m_Tint = 0xFFFFFFFFu;
    std::string m_SourceName;
    std::string m_AtlasName;
    std::string m_ResolvedName;
    std::recursive_mutex m_StateLock;
    TextureStateTable m_States;                         // one reference each; guarded by m_StateLock
    CVertexBufferWrapper* m_VertexBuffer = nullptr;     // one reference
    CIndexBufferWrapper* m_IndexBuffer = nullptr;       // one reference
    uint32_t m_PrimitiveCount = 0;
    uint32_t m_StatesPresent = 0;
    GFXRect m_Rect;
    uint32_t m_DrawMode = 0;
    SLayoutValues m_Layout;
    uint32_t m_ColorDirty = 0;
    uint32_t m_AlphaDirty = 0;
    uint32_t m_Moved = 0;
    uint32_t m_SubRectDirty = 0;
    uint32_t m_TilesRequested = 0;                      // set while m_RequestedStates holds any
    std::set<uint32_t> m_RequestedStates;               // states whose tiles task is queued
    uint32_t m_GeometryChanged = 0;
    std::atomic<uint32_t> m_TileUpdatesPending{0};      // queued tile updates not over yet
    int32_t m_MoveX = 0;
    int32_t m_MoveY = 0;
    float m_SubRect[4] = {};   // left u, right u, top v, bottom v
    bool m_UseSubRect = false;
};
