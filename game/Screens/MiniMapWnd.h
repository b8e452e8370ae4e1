#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/Renderer/GFXTypes.h"
#include "game/Tasks/MiniMapPixels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMultiLayerPictureFrame;
class CTerrainType;
class CTextureWrapper;

// A terrain texture the game constants name for a terrain colour entry, and
// the picture read from it (null until read).
struct SMiniMapTexturePixels
{
    SmartPtr<CTextureWrapper> texture;
    std::shared_ptr<SMiniMapPixels> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
};

// How one terrain category or terrain type shows on the mini-map: one of the
// names is set; a colour, or a texture record (owned by the window's list).
struct SMiniMapTerrainColor
{
    std::string categoryName;
    std::string typeName;
    SMiniMapPixel color{166, 136, 152, 255};
    SMiniMapTexturePixels* texturePixels = nullptr;
};

// The main game screen's mini-map: the whole world map at two by two pixels
// a tile as the local player knows it, with the outline of the ground the
// world map's camera sees drawn over it. A click moves the world camera
// there, a drag keeps moving it, the wheel zooms the world map.
//
// The window keeps two pictures in main memory, the map image (2 x map
// width by 2 x map height) and the overlay (the size of the layout's
// "MiniMap_Diologue"), and shows them as layers 0 and 1 of its two-layer
// picture frame (control 0, "MiniMap_Window"). Each update paints a new
// picture (one handed to a copy task is never painted again) and queues a
// CMiniMapTask or CDrawViewFrustumTask to copy it into its texture.
//
// The operations live in one file per concern: MiniMapWnd.cpp (the window,
// its textures and pixel stores, update requests and mouse input) and
// MiniMapWndPaint.cpp (the painting of the two pictures).
//
// Ownership: the main game window makes it as its child (the tree deletes
// it). The window holds one reference to each texture; the tasks hold their
// own references to the pictures and textures they copy.
//
// Threads: main thread. The copy tasks read the pictures they were given on
// the drawing thread; the window's current map picture reaches them through
// a locked slot.
class CMiniMapWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_MAP_WINDOW = 0;
    static constexpr const char* LAYOUT_FILE = "screens/MiniMapWnd.zudedo";
    static constexpr const char* MAP_TEXTURE_NAME = "Mini_Map_Texture";
    static constexpr const char* FRUSTUM_TEXTURE_NAME = "View_Frustum_MiniMap_Texture";
    // The overlay's size when the layout lacks "MiniMap_Diologue".
    static constexpr uint16_t DEFAULT_OVERLAY_SIDE = 128;

    // Hidden under parent, named "MiniMapWnd", its layout set.
    explicit CMiniMapWnd(MWin* parent);
    // Clears the global pointer when it is this window; the textures and
    // pictures go.
    ~CMiniMapWnd() override;

    // Once: the layout's controls, the window sized as "MiniMap_Diologue"
    // (draggable, so that a drag over it moves the camera), control 0 given
    // two layers; then LoadTexturePixels.
    void Initialize() override;
    // The window never leaves its owner.
    void PopOutToRoot() override {}
    void ReturnToOwner(bool keepPosition) override;
    // While dragging on the picture: the camera follows; the window stays.
    void SetPositionRelative(int32_t x, int32_t y) override;
    // Data with its flag set initialises a window that has never been initialised.
    void SetMessageData(CMessageData* data) override;
    // ResetMiniMap when initialised, once per first show.
    void OnFirstShow() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Both pictures painted and their copies queued; nothing while the
    // window or a parent is hidden.
    void RequestUpdate();
    // The overlay only.
    void RequestFrustumUpdate();
    // The textures and pictures dropped, the two pictures made anew for
    // the current map (the copy tasks keep the pictures they hold). Nothing
    // without a sector mapper or on a map with a side of 0.
    void ResetMiniMap();
    // The two generated textures made when missing or of another size, the
    // background and fog textures and the terrain colours loaded, the
    // textures read into pictures when needed.
    void UpdateTextures();
    // Reads the background, fog and terrain textures; nothing until the
    // background and fog textures have device textures.
    void LoadTexturePixels();
    // The entry for a terrain type: by its internal name, then by its
    // category's name (any letter case), else the default. Never null.
    const SMiniMapTerrainColor* FindTerrainColor(const CTerrainType* type) const;
    // (x, y) in the window's coordinates; the world camera moves to the
    // ground under it. Nothing without a sector mapper, a game in progress
    // or control 0.
    void MoveCameraToPoint(int32_t x, int32_t y, int32_t flag);
    // wheel: the delta in the high 16 bits, key flags in the low ones. A
    // positive delta first centres the camera on the point.
    void OnMouseWheel(int32_t x, int32_t y, uint32_t wheel);

    // ---- Painting (MiniMapWndPaint.cpp) ----
    void RedrawMiniMap();
    void UpdateViewFrustum();
    // The frustum corners from the eight corners of a view volume (near
    // face 0..3, far face 4..7, corner i of one face matching corner i of
    // the other), then the overlay painted. An edge parallel to the ground
    // keeps its corner as it was and the lines from that corner are left out.
    void UpdateViewFrustumFromCorners(const GFXVector3 (&corners)[8]);
    // Blending sets every channel, alpha too, to the integer part of
    // f x colour + (1 - f) x old.
    void BlendTileBlock(int32_t tileX, int32_t tileY, const SMiniMapPixel& color, float f);
    void BlendImagePixel(int32_t column, int32_t row, const SMiniMapPixel& color, float f);
    void BlendOverlayPixel(int32_t column, int32_t row, float f);
    void MultiplyByBackground(SMiniMapPixel& color, int32_t x, int32_t y) const;
    // Ends in tile units.
    void DrawOverlayLine(float column1, float row1, float column2, float row2);

    // ---- What the window holds, for its owner and the tools ----
    uint32_t GetMapImageWidth() const { return m_MapImage ? m_MapImage->GetWidth() : 0u; }
    uint32_t GetMapImageHeight() const { return m_MapImage ? m_MapImage->GetHeight() : 0u; }
    // Red, green, blue, alpha; white outside the picture.
    SMiniMapPixel GetMapImagePixel(uint32_t x, uint32_t y) const;
    uint32_t GetOverlayImageWidth() const { return m_OverlayImage ? m_OverlayImage->GetWidth() : 0u; }
    uint32_t GetOverlayImageHeight() const { return m_OverlayImage ? m_OverlayImage->GetHeight() : 0u; }
    SMiniMapPixel GetOverlayImagePixel(uint32_t x, uint32_t y) const;
    // Borrowed; null until UpdateTextures made them.
    CTextureWrapper* GetMapTexture() const { return m_MapTexture.Get(); }
    CTextureWrapper* GetFrustumTexture() const { return m_FrustumTexture.Get(); }
    uint32_t GetOverlayWidth() const { return m_OverlayWidth; }
    uint32_t GetOverlayHeight() const { return m_OverlayHeight; }
    bool IsDraggingCamera() const { return m_Dragging != 0; }
    // Column, row in tile units.
    const float (&GetFrustumCorners() const)[4][2] { return m_FrustumCorners; }
    const std::vector<SMiniMapTerrainColor>& GetTerrainColors() const { return m_TerrainColors; }
    // The picture frame of control 0, or null.
    CMultiLayerPictureFrame* GetMapFrame() const;
    // The background picture, for a test's own background (null: none).
    void SetBackgroundPixels(std::shared_ptr<SMiniMapPixels> pixels) { m_BackgroundPixels = std::move(pixels); }
    void SetFogPixels(std::shared_ptr<SMiniMapPixels> pixels) { m_FogPixels = std::move(pixels); }

private:
    // The picture frame's point in the window's coordinates as fractions
    // of the picture (fy: 0 at the bottom edge, the map's row 0); false
    // without control 0 or of a size 0.
    bool PointToMapFraction(int32_t x, int32_t y, float& fx, float& fy) const;
    // Control 0 exists and takes the window's point.
    bool IsOnPicture(int32_t x, int32_t y) const;
    // The copy of the map image (only with map) and of the overlay queued.
    void QueueCopies(bool map);
    // A texture named "<base>_<width>_<height>" of that size, made when
    // missing.
    static CTextureWrapper* RequestGeneratedTexture(const char* base, uint32_t width, uint32_t height);
    // The texture's level 0 as a picture, or null (no device texture, a
    // failed lock).
    static std::shared_ptr<SMiniMapPixels> ReadTexturePixels(CTextureWrapper* texture);
    void DropTextures();

    SmartPtr<CTextureWrapper> m_MapTexture;
    SmartPtr<CTextureWrapper> m_FrustumTexture;
    std::shared_ptr<SMiniMapPixels> m_MapImage;       // 2 x map width by 2 x map height
    std::shared_ptr<SMiniMapPixels> m_OverlayImage;   // overlay width by overlay height
    // The map image the copy tasks may still write: what ResetMiniMap drops.
    std::shared_ptr<CMiniMapPixelSlot> m_MapSlot = std::make_shared<CMiniMapPixelSlot>();
    SmartPtr<CTextureWrapper> m_BackgroundTexture;
    SmartPtr<CTextureWrapper> m_FogTexture;
    std::shared_ptr<SMiniMapPixels> m_BackgroundPixels;
    std::shared_ptr<SMiniMapPixels> m_FogPixels;
    std::vector<std::unique_ptr<SMiniMapTexturePixels>> m_TextureRecords;
    std::vector<SMiniMapTerrainColor> m_TerrainColors;
    SMiniMapTerrainColor m_DefaultTerrainColor;
    uint32_t m_OverlayWidth = 0;
    uint32_t m_OverlayHeight = 0;
    int32_t m_Dragging = 0;
    float m_FrustumCorners[4][2] = {};
};

// The one mini-map window, set by the main game window that makes it; null
// before and once it is deleted.
CMiniMapWnd* GetMiniMapWnd();
void SetMiniMapWnd(CMiniMapWnd* window);
