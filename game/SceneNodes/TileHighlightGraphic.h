#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CSectorMapper;
class CTextureWrapper;
class CTileValidator;
class CVertexBufferWrapper;
class IGFXEffect;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class IRenderContext;

// The interface id of a tile highlight's face.
constexpr uint32_t IID_TILE_HIGHLIGHT_GRAPHIC = 17;

// The face a map view moves, sizes, tints and shows its tile highlight by.
// Every change only marks the highlight dirty: RefreshHighlight rebuilds.
class ITileHighlightGraphic : public ICoreUnknown
{
public:
    virtual void SetCenter(int32_t column, int32_t row) = 0;
    // radius 0 marks the centre alone; disc non-zero keeps the tiles inside
    // the circle of radius + 0.5, else the whole square.
    virtual void SetRadius(int32_t radius, int32_t disc) = 0;
    virtual void GetCenter(int32_t* column, int32_t* row) const = 0;
    // 0 with no tiles (tiles untouched); else 1 with the tiles' (column,
    // row) in list order.
    virtual int32_t GetTiles(std::vector<GFXVector2>& tiles) const = 0;
    // One tile's own colour (4 floats); 0 for an index out of range.
    virtual int32_t SetTileColor(int32_t index, const float* colour) = 0;
    // The colour every tile is given (4 floats).
    virtual void SetColor(const float* colour) = 0;
    // A name no file answers: "WARNING: CTileHighlightGraphic - no texture
    // %s: the highlight is left out", and nothing is drawn until a texture
    // is given.
    virtual void SetTexture(const char* textureName) = 0;
    virtual void SetShown(int32_t shown) = 0;
    // The map kind whose heights the overlay lies on (GetMapHeightAtPosition).
    virtual void SetHeightSource(int32_t mapKind) = 0;
    // Everything held let go; centre and radius 0, no tiles.
    virtual void ReleaseAll() = 0;
    virtual void ReleaseBuffers() = 0;
};

// One highlighted tile.
struct STileHighlightTile
{
    int32_t column = 0;
    int32_t row = 0;
    float colour[4] = {1.0f, 1.0f, 1.0f, 0.25f};
    // Given by SetTileColor: a rebuild of the list that keeps the tile keeps
    // the colour.
    bool ownColour = false;
};

// One vertex of the overlay ("TileHighlightGraphic_VertexInputLayout", 36
// bytes): position, texture coordinates, colour.
struct STileHighlightVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(STileHighlightVertex) == 36);

// A translucent textured overlay on a patch of map tiles round a centre
// tile: every tile within the radius (a square or a disc) that the view's
// tile validator accepts gets a 5 x 5 grid of vertices lying 2 units over
// the ground (never below 32), drawn through "EditorTileGraphic20" of
// "gfx/fx/fxo/editor_tilegraphic.fxo". Every map view owns one, made by
// CreateTileHighlightGraphic.
//
// Two lazy stages: a change of centre, radius, colour or visibility marks
// the tile list dirty; RefreshHighlight rebuilds the list when dirty, which
// marks the geometry dirty, and rebuilds the geometry when dirty. A tile's
// own colour (SetTileColor) marks only the geometry dirty. Render only draws
// what was built; a highlight just shown waits for its rebuild.
//
// Threads: changed and refreshed on the thread that runs the map views;
// drawn where drawing runs. What Render reads of a build (buffers, counts)
// is guarded by m_BuildLock; the effect handles belong to the drawing thread.
class CTileHighlightGraphic : public CSceneNode, public ITileHighlightGraphic
{
public:
    // The mapper is the view's, borrowed; a default tile validator is made
    // for it.
    explicit CTileHighlightGraphic(CSectorMapper* mapper);
    ~CTileHighlightGraphic() override;

    // 17 gives the ITileHighlightGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The layout and effect it lacks, then the scene node's own result;
    // E_FAIL without the resource manager.
    HRESULT Initialize(IRenderContext* context) override;
    // The geometry is built again at the next refresh.
    HRESULT Restore() override;
    // 0 without drawing while hidden, or just shown with a rebuild pending;
    // E_FAIL without the layout, a buffer, the texture or the technique
    // (drawing nothing); else the result
    // of the last draw.
    HRESULT Render(IRenderContext* context) override;

    // Rebuilds what is dirty; acceptAll lets every tile in the radius pass
    // the validator. Returns 0.
    virtual HRESULT RefreshHighlight(float elapsedSeconds, int32_t acceptAll);
    virtual int32_t IsShown() const { return m_Shown; }
    // Whether the list holds the tile.
    bool IsTileHighlighted(int32_t column, int32_t row) const;

    void SetCenter(int32_t column, int32_t row) override;
    void SetRadius(int32_t radius, int32_t disc) override;
    void GetCenter(int32_t* column, int32_t* row) const override;
    int32_t GetTiles(std::vector<GFXVector2>& tiles) const override;
    int32_t SetTileColor(int32_t index, const float* colour) override;
    void SetColor(const float* colour) override;
    void SetTexture(const char* textureName) override;
    void SetShown(int32_t shown) override;
    void SetHeightSource(int32_t mapKind) override { m_HeightSource = mapKind; }
    void ReleaseAll() override;
    void ReleaseBuffers() override;

    // The validator asked for each tile; the highlight owns it.
    void SetTileValidator(std::unique_ptr<CTileValidator> validator);
    const std::vector<STileHighlightTile>& GetTileRecords() const { return m_Tiles; }
    bool AreTilesDirty() const { return m_TilesDirty; }
    bool IsGeometryDirty() const { return m_GeometryDirty; }
    uint32_t GetVertexCount() const;
    uint32_t GetIndexCount() const;
    uint32_t GetTriangleCount() const;
    // The vertices of the last geometry build (kept for the checks; the
    // buffer has its own copy).
    const std::vector<STileHighlightVertex>& GetVertices() const { return m_Vertices; }

private:
    void RebuildTiles(int32_t acceptAll);
    void RebuildGeometry();
    void LookUpEffectHandles(IGFXEffect* effect);
    // True when this highlight lies on the world map and the world-map view
    // shows the cloth map.
    bool IsOnClothMap() const;

    CSectorMapper* m_Mapper;   // borrowed
    std::unique_ptr<CTileValidator> m_Validator;
    std::vector<STileHighlightTile> m_Tiles;
    std::vector<STileHighlightVertex> m_Vertices;
    int32_t m_CenterColumn = 0;
    int32_t m_CenterRow = 0;
    float m_Radius = 0.0f;   // the requested radius + 0.5
    int32_t m_Disc = 1;
    bool m_GeometryDirty = false;
    bool m_TilesDirty = false;
    int32_t m_Shown = 0;
    int32_t m_WasShown = 0;
    float m_DefaultColour[4] = {1.0f, 1.0f, 1.0f, 0.25f};
    int32_t m_HeightSource = 0;

    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CEffectWrapper> m_Effect;

    mutable std::mutex m_BuildLock;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<CTextureWrapper> m_Texture;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_TriangleCount = 0;

    // The drawing thread's.
    IGFXEffect* m_HandlesFrom = nullptr;   // compared only: the handles keep it alive
    SmartPtr<IGFXEffectTechnique> m_Technique;
    SmartPtr<IGFXEffectParameter> m_WorldViewProjMatrix;
    SmartPtr<IGFXEffectParameter> m_DiffuseTexture;
    SmartPtr<IGFXEffectParameter> m_ClothMapActive;
    SmartPtr<IGFXEffectParameter> m_ClothMapHeight;
    SmartPtr<IGFXEffectParameter> m_SelectionColour;
};

// A registered highlight for the view's mapper with its texture and height
// source, initialised; null with a "WARNING: " line for a null context, a
// failed allocation or a failed Initialize (the node let go).
CTileHighlightGraphic* CreateTileHighlightGraphic(IRenderContext* context, const char* textureName,
                                                  int32_t heightSource, CSectorMapper* mapper);
