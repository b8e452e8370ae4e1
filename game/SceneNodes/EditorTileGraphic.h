#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXEffect;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class IRenderContext;

// The face the map editor marks tiles through (interface id
// IID_EDITOR_TILE_GRAPHIC, game/GameInterfaceIds.h).
class IEditorTileGraphic : public ICoreUnknown
{
public:
    virtual void SetTileWidth(float width) = 0;
    virtual float GetTileWidth() const = 0;
    virtual void SetTileDepth(float depth) = 0;
    virtual float GetTileDepth() const = 0;
    // A quad over the tile centred at (centreX, centreZ), its corners at the
    // heights given for (-x,-z), (+x,-z), (+x,+z), (-x,+z); colour is 4
    // floats (null: white). True when a record was filled; the same tile
    // twice fills two.
    virtual bool AddTile(float centreX, float centreZ, float heightMinusXMinusZ, float heightPlusXMinusZ,
                         float heightPlusXPlusZ, float heightMinusXPlusZ, int32_t column, int32_t row,
                         const float* colour) = 0;
    // The first active record of the tile goes; false when there is none.
    virtual bool RemoveTile(int32_t column, int32_t row) = 0;
    virtual void RemoveAllTiles() = 0;
    // A null context keeps the texture. A name no file answers: "WARNING:
    // CEditorTileGraphic - no texture %s: the marks are left out", and
    // nothing is drawn without a texture.
    virtual void SetTexture(IRenderContext* context, const char* textureName) = 0;
};

// One marked tile: its key, centre, corner heights in the order (-x,-z),
// (-x,+z), (+x,-z), (+x,+z) and colour.
struct SEditorTileRecord
{
    int16_t column = 0;
    int16_t row = 0;
    float centreX = 0.0f;
    float centreZ = 0.0f;
    float heights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool active = false;
};

// One vertex ("EditorTileGraphicInputLayoutWrapper", 36 bytes): position,
// texture coordinates, colour.
struct SEditorTileVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(SEditorTileVertex) == 36);

// The map editor's marks: one textured, coloured quad a marked tile lying on
// the tile's four corner heights, drawn without the depth test through
// "EditorTileGraphic20" of "gfx/fx/fxo/editor_tilegraphic.fxo" tinted by the
// selection colour. The tiles live in a fixed pool of records with a free
// flag each (500, growing by 100 when full); the index buffer covers the
// whole pool once, and only the active tiles' vertices are written again, in
// the update after a change. A pool that grew draws nothing the next frame,
// while its buffers are made again.
//
// Made by CreateEditorTileGraphic. Threads: the editor's; the buffers are
// filled by draw tasks.
class CEditorTileGraphic : public CSceneNode, public IEditorTileGraphic
{
public:
    static constexpr uint32_t INITIAL_CAPACITY = 500;
    static constexpr uint32_t GROWTH_STEP = 100;

    // Deferred: drawn after the nodes drawn at once.
    CEditorTileGraphic();
    ~CEditorTileGraphic() override;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The pool, the layout and buffers it lacks (the indices queued) and,
    // with a context, the effect; E_FAIL without the resource manager.
    HRESULT Initialize(IRenderContext* context) override;
    // Writes the active tiles' vertices and the box after a change; 0.
    HRESULT Update(float seconds) override;
    // Without buffers: Initialize again, nothing drawn this frame. E_FAIL
    // for an effect without the technique.
    HRESULT Render(IRenderContext* context) override;

    virtual void SetSelectionColor(float red, float green, float blue, float alpha);

    void SetTileWidth(float width) override;
    float GetTileWidth() const override { return m_TileWidth; }
    void SetTileDepth(float depth) override;
    float GetTileDepth() const override { return m_TileDepth; }
    bool AddTile(float centreX, float centreZ, float heightMinusXMinusZ, float heightPlusXMinusZ,
                 float heightPlusXPlusZ, float heightMinusXPlusZ, int32_t column, int32_t row,
                 const float* colour) override;
    bool RemoveTile(int32_t column, int32_t row) override;
    void RemoveAllTiles() override;
    void SetTexture(IRenderContext* context, const char* textureName) override;

    uint32_t GetActiveCount() const { return m_ActiveCount; }
    uint32_t GetCapacity() const { return m_Capacity; }
    bool IsGeometryDirty() const { return m_GeometryDirty; }
    const std::vector<SEditorTileRecord>& GetRecords() const { return m_Records; }
    // The vertices of the active tiles, as the last update wrote them.
    const std::vector<SEditorTileVertex>& GetVertices() const { return m_Vertices; }
    const char* GetTextureName() const { return m_TextureName.c_str(); }
    // Borrowed; null until SetTexture found one.
    const CTextureWrapper* GetTexture() const { return m_Texture.Get(); }
    const CVertexBufferWrapper* GetVertexBuffer() const { return m_VertexBuffer.Get(); }
    // The box of the last update: minimum above maximum with no tiles.
    void GetBounds(float minimum[3], float maximum[3]) const;

private:
    void LookUpEffectHandles(IGFXEffect* effect);

    std::vector<SEditorTileRecord> m_Records;
    std::vector<SEditorTileVertex> m_Vertices;
    uint32_t m_ActiveCount = 0;
    uint32_t m_Capacity = INITIAL_CAPACITY;
    bool m_GeometryDirty = true;
    std::string m_TextureName;
    float m_TileWidth = 0.0f;
    float m_TileDepth = 0.0f;
    float m_BoundsMinimum[3] = {999999.0f, 999999.0f, 999999.0f};
    float m_BoundsMaximum[3] = {-999999.0f, -999999.0f, -999999.0f};
    float m_SelectionColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    SmartPtr<CTextureWrapper> m_Texture;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<CEffectWrapper> m_Effect;
    IGFXEffect* m_HandlesFrom = nullptr;   // compared only: the handles keep it alive
    SmartPtr<IGFXEffectTechnique> m_Technique;
    SmartPtr<IGFXEffectParameter> m_WorldViewProjMatrix;
    SmartPtr<IGFXEffectParameter> m_SelectionColourParameter;
    SmartPtr<IGFXEffectParameter> m_DiffuseTexture;
};

// A registered, initialised graphic with the tile size and texture; null
// with a "WARNING: " line for a null context, a failed allocation or a
// failed Initialize (the node let go).
CEditorTileGraphic* CreateEditorTileGraphic(IRenderContext* context, float tileWidth, float tileDepth,
                                            const char* textureName);
