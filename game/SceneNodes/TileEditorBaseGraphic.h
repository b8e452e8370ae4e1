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

// The interface id of the tile editor's plate.
constexpr uint32_t IID_TILE_EDITOR_BASE_GRAPHIC = 19;

// The face the tile-design editor sets its ground plate up by.
class ITileEditorBaseGraphic : public ICoreUnknown
{
public:
    virtual void SetTileWidth(float width) = 0;
    virtual float GetTileWidth() const = 0;
    virtual void SetTileDepth(float depth) = 0;
    virtual float GetTileDepth() const = 0;
    // A new mask builds the plate again; the plate looks the same.
    virtual void SetSubTileMask(uint32_t mask) = 0;
    // A null context keeps the texture.
    virtual void SetTexture(IRenderContext* context, const char* textureName) = 0;
    virtual void SetTintColor(float red, float green, float blue, float alpha) = 0;
    virtual void GetTintColor(float colour[4]) const = 0;
    // Drawn in the tint colour instead of the texture.
    virtual void SetUntextured(int32_t untextured) = 0;
    virtual void SetSubTileHighlight(int32_t highlight) = 0;
};

// One vertex of the plate ("TileEditorBaseGraphicInputLayoutWrapper", 36
// bytes): position, colour, texture coordinates.
struct STileEditorPlateVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(STileEditorPlateVertex) == 36);

// The ground plate of the tile-design editor's view: a flat square at
// height 0 centred on the origin, six tiles wide and deep, in 4 x 4 cells,
// the terrain texture repeating six times along each side (or untextured in
// the tint colour), drawn in world coordinates through the tile builder's
// effect ("gfx\fx\fxo\tilebuilder.fxo"). The editor makes a new plate
// whenever the terrain texture changes.
//
// Made by CreateTileEditorBaseGraphic. Threads: the editor's; the buffers
// are filled by draw tasks.
class CTileEditorBaseGraphic : public CSceneNode, public ITileEditorBaseGraphic
{
public:
    static constexpr uint32_t PLATE_VERTICES = 64;
    static constexpr uint32_t PLATE_INDICES = 96;
    static constexpr uint32_t PLATE_TRIANGLES = 32;

    CTileEditorBaseGraphic();
    ~CTileEditorBaseGraphic() override;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The layout, the box of one tile, the effect and the plate; E_FAIL
    // without the resource manager.
    HRESULT Initialize(IRenderContext* context) override;
    // E_FAIL for a null context or without a loaded effect; missing buffers
    // or technique draw nothing.
    HRESULT Render(IRenderContext* context) override;
    // The plate's vertices and indices, queued for upload; E_FAIL without
    // the resource manager (nothing built).
    HRESULT BuildPlate();

    void SetTileWidth(float width) override { m_TileWidth = width; }
    float GetTileWidth() const override { return m_TileWidth; }
    void SetTileDepth(float depth) override { m_TileDepth = depth; }
    float GetTileDepth() const override { return m_TileDepth; }
    void SetSubTileMask(uint32_t mask) override;
    void SetTexture(IRenderContext* context, const char* textureName) override;
    void SetTintColor(float red, float green, float blue, float alpha) override;
    void GetTintColor(float colour[4]) const override;
    void SetUntextured(int32_t untextured) override { m_Untextured = untextured != 0; }
    void SetSubTileHighlight(int32_t highlight) override { m_SubTileHighlight = highlight != 0; }

    uint32_t GetSubTileMask() const { return m_SubTileMask; }
    // How often the plate was built.
    uint32_t GetBuildCount() const { return m_BuildCount; }
    // The plate of the last build.
    const std::vector<STileEditorPlateVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<uint16_t>& GetIndices() const { return m_Indices; }
    const char* GetTextureName() const { return m_TextureName.c_str(); }
    const CTextureWrapper* GetTexture() const { return m_Texture.Get(); }

private:
    void LookUpEffectHandles(IGFXEffect* effect);

    float m_TileWidth = 0.0f;
    float m_TileDepth = 0.0f;
    uint32_t m_SubTileMask = 15;
    float m_TintColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool m_Untextured = false;
    bool m_SubTileHighlight = true;
    std::string m_TextureName;
    uint32_t m_BuildCount = 0;
    std::vector<STileEditorPlateVertex> m_Vertices;
    std::vector<uint16_t> m_Indices;

    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<CTextureWrapper> m_Texture;
    SmartPtr<CEffectWrapper> m_Effect;
    IGFXEffect* m_HandlesFrom = nullptr;   // compared only: the handles keep it alive
    SmartPtr<IGFXEffectTechnique> m_Textured;
    SmartPtr<IGFXEffectTechnique> m_Plain;
    SmartPtr<IGFXEffectParameter> m_WorldViewProjMatrix;
    SmartPtr<IGFXEffectParameter> m_DiffuseTexture;
    SmartPtr<IGFXEffectParameter> m_TintParameter;
};

// A registered, initialised plate of tileWidth x tileDepth tiles with the
// texture; null with a "WARNING: " line for a null context, a failed
// allocation or a failed Initialize (the node let go).
CTileEditorBaseGraphic* CreateTileEditorBaseGraphic(IRenderContext* context, float tileWidth, float tileDepth,
                                                    const char* textureName);
