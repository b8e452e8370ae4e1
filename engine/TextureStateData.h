#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/TextureTileStrip.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CIndexBufferWrapper;
class CTexturePainterBuffer;
class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXTexture;
struct SAtlasImage;

// One image state of a window: an image (a texture of its own or an image
// inside a pack's atlas) laid over a screen rectangle in one of the tile
// modes of TextureTileStrip.h, tinted by a colour and possibly mirrored or
// rotated. From these it computes the tile edges and texture coordinates,
// builds the tile strip in a painter buffer of its own and, for images that
// are not atlas images, has the strip copied into the resource manager's
// vertex and index buffers by draw tasks.
//
// Threads: made and set by its window's painter; CalcPrimitives on the
// graphics thread (it queues draw tasks). The painter buffer is shared
// with the painter, whose lock guards it while the tile update task walks
// it.
class CTextureStateData : public CCoreRefCount
{
public:
    // White, empty, the next serial number of the process.
    CTextureStateData();
    // Clear.
    ~CTextureStateData() override;

    // Releases the texture and the painter buffer; white again; rectangle,
    // borders, angle, flags 0; the texture name is forgotten too, so that
    // setting the same texture again loads it.
    void Clear();

    // name = base + "_" + the serial number.
    void SetName(const char* base);
    const std::string& GetName() const { return m_Name; }
    uint32_t GetSerialNumber() const { return m_SerialNumber; }

    // Asks the global resource manager for the texture (created, deferred):
    // with a pack name the pack's entry, else an indexed file (a missing
    // file warned of; pixelHit has the hit data built). A null or empty
    // name, or the current one in any letter case, changes nothing. A name
    // the manager does not know leaves no texture. Returns 0.
    int SetTexture(const char* textureName, const char* packName, bool pixelHit);
    // Takes an existing texture handle with a reference, its name becoming
    // the texture name; null changes nothing.
    void SetTextureWrapper(CTextureWrapper* texture);
    // 1 when the texture name equals text without regard to case.
    int HasTextureName(const char* text) const;
    const std::string& GetTextureName() const { return m_TextureName; }
    // Borrowed.
    CTextureWrapper* GetTexture() const { return m_Texture; }
    // The renderer texture with a reference for the caller; null without one.
    IGFXTexture* GetTextureObject() const;

    // Borrowed, not owned: the pack's atlas keeps it alive.
    void SetAtlasImage(const SAtlasImage* image) { m_AtlasImage = image; }
    const SAtlasImage* GetAtlasImage() const { return m_AtlasImage; }

    // Colour channels 0..1; the next CalcPrimitives (or a tile update) uses it.
    void SetColor(float r, float g, float b, float a);
    const STileColor& GetColor() const { return m_Color; }
    // ARGB; a channel of 1 or more gives 255, 0 or less 0, else
    // float x 255 + 0.5 truncated.
    uint32_t GetColorARGB() const;

    const GFXRect& GetRect() const { return m_Rect; }
    const GFXRect& GetBorders() const { return m_Borders; }
    float GetAngle() const { return m_Angle; }
    uint32_t GetFlags() const { return m_Flags; }

    // (first, last) of the coordinates; (0, 0) with fewer than two.
    void GetURange(float* first, float* last) const;
    void GetVRange(float* first, float* last) const;
    const std::vector<int32_t>& GetXEdges() const { return m_XEdges; }
    const std::vector<int32_t>& GetYEdges() const { return m_YEdges; }
    const std::vector<float>& GetU() const { return m_U; }
    const std::vector<float>& GetV() const { return m_V; }

    // With a reference for the caller; null before the first strip.
    CTexturePainterBuffer* GetPainterBuffer() const;

    // A move waiting for the next tile update, in pixels. TakePendingOffset
    // returns whether either is nonzero; the caller clears it afterwards.
    void SetPendingOffset(int32_t dx, int32_t dy);
    bool TakePendingOffset(int32_t* dx, int32_t* dy) const;

    // Tile edges (pixels) and texture coordinates of texture over rect in
    // the mode of flags; the four lists are filled from empty. Sizes come
    // from atlasImage when there is one (its coordinates are mapped into
    // the atlas at the end), else from the texture: its image size and
    // its level-0 size. Nothing without a texture. A source of size 0 is
    // stretched; three-part borders are clamped into the image, and a
    // tiled axis whose middle is empty is stretched. Flags of no mode log
    // "CTextureStateData::CalcCoordinates - Unhandled type!" and give
    // empty lists.
    static void CalcCoordinates(const SAtlasImage* atlasImage, const CTextureWrapper* texture, const GFXRect& rect,
                                const GFXRect& borders, uint32_t flags, std::vector<int32_t>& xEdges,
                                std::vector<int32_t>& yEdges, std::vector<float>& u, std::vector<float>& v);

    // Stores rect, borders (null: stretched with zero borders), angle and
    // flags (0, or no mode bit: stretched; TILE_ROTATED follows the angle),
    // computes the tiles and builds the strip into a new painter buffer.
    // Without an atlas image the strip also goes into the resource
    // manager's buffers put in the slots (each slot's old handle
    // released; a null slot is skipped), copied by queued draw tasks; more
    // than TILE_MAX_16BIT_VERTICES vertices take 32-bit indices. Returns the
    // strip's triangle count, 0 when nothing was built (no texture, no
    // quad, no painter buffer); with 0 the slots hold nothing. The sizes
    // come from the texture: call it once the texture has loaded (an
    // unloaded one has none and is stretched). Graphics thread.
    uint32_t CalcPrimitives(const GFXRect& rect, const GFXRect* borders, float angle, uint32_t flags,
                            CVertexBufferWrapper** vertexBufferSlot, CIndexBufferWrapper** indexBufferSlot);

private:
    void ReleaseTexture();
    void ReleasePainterBuffer();
    void FillBuffers(const STextureTileStrip& strip, CVertexBufferWrapper** vertexBufferSlot,
                     CIndexBufferWrapper** indexBufferSlot) const;

    CTextureWrapper* m_Texture = nullptr;   // one reference
    STileColor m_Color;
    GFXRect m_Rect;
    GFXRect m_Borders;
    float m_Angle = 0.0f;
    uint32_t m_Flags = 0;
    std::string m_Name;
    std::string m_TextureName;
    uint32_t m_SerialNumber;
    const SAtlasImage* m_AtlasImage = nullptr;   // borrowed
    std::vector<int32_t> m_XEdges;
    std::vector<int32_t> m_YEdges;
    std::vector<float> m_U;
    std::vector<float> m_V;
    CTexturePainterBuffer* m_PainterBuffer = nullptr;   // one reference
    int32_t m_PendingDx = 0;
    int32_t m_PendingDy = 0;
};

// A painter's image states by state number; the painter owns the table
// and holds one reference of each state.
using TextureStateTable = std::map<uint32_t, CTextureStateData*>;
