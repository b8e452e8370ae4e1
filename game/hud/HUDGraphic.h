#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/SceneNode.h"

#include <cstdint>

class CTextureWrapper;
class IScene;

// The screen quad a HUD graphic draws in one frame: corners in pixels
// (y grows downwards) and the colour of its four vertices.
struct SHUDQuad
{
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// The interface a HUD quad answers (CHUDGraphic).
constexpr uint32_t IID_HUD_GRAPHIC = 54;

// What the HUD's users set on a quad over the map: its fade, tint, offset,
// scale, draw order and texture. Values take effect at the next draw.
class IHUDGraphic : public ICoreUnknown
{
public:
    // -1, and any index outside the scene's table, fades with factor 1.
    virtual void SetLODIndex(int32_t index) = 0;
    virtual int32_t GetLODIndex() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual float GetAlpha() const = 0;
    // Four floats r, g, b, a.
    virtual void SetColor(const float* rgba) = 0;
    // Copies the four floats out.
    virtual void GetColor(float* rgba) const = 0;
    // In pixels; y grows downwards.
    virtual void SetScreenOffset(float x, float y) = 0;
    virtual float GetScreenOffsetX() const = 0;
    virtual float GetScreenOffsetY() const = 0;
    virtual void SetScale(float x, float y) = 0;
    virtual float GetScaleX() const = 0;
    virtual float GetScaleY() const = 0;
    // Quads are drawn in ascending sort value: a higher one lies on top.
    virtual void SetSortValue(uint32_t value) = 0;
    virtual uint32_t GetSortValue() const = 0;
    // Null is ignored (the old texture stays); otherwise the old one is
    // released, the new one held and its size taken.
    virtual void SetTexture(CTextureWrapper* texture) = 0;

protected:
    ~IHUDGraphic() override = default;
};

// A texture drawn as a flat, screen-aligned quad centred on the projected
// point of its node (or of the node it follows): city banners, hit-point
// bars, stack badges, markers. Its size in pixels is the texture's size
// times its scale whatever the camera's distance; it fades only through
// the scene's level-of-detail factor of its index. The scene does not draw
// it during its walk but collects it as a deferred node; the map views'
// draw nodes sort the collected quads (CHUDManager::SortHUDNodes) and draw
// them over the scene.
//
// Threads: no lock. The owner sets the fields on the main thread; Draw
// reads them where the draw manager renders (the graphics thread when there
// is one). Each field is a plain value that a draw reads whole or as it was
// a frame before.
class CHUDGraphic : public CSceneNode, public IHUDGraphic
{
public:
    // Holds texture (null allowed) and marks the node deferred.
    CHUDGraphic(CTextureWrapper* texture, int32_t lodIndex, uint32_t sortValue);

    // Id 54 gives the IHUDGraphic part with a reference added; the rest as
    // the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The quad has no animation: S_OK, nothing done.
    HRESULT Update(float seconds) override;
    // Draw with the context as a scene (a context that is none: E_FAIL).
    HRESULT Render(IRenderContext* context) override;
    bool IsHidden() const override { return CSceneNode::IsHidden(); }

    // E_FAIL without a scene; else S_OK, whether or not anything was drawn
    // (a faded quad, one out of view, or one whose scene has no camera to
    // project with).
    HRESULT Draw(IScene* scene);
    // The quad Draw draws this frame, projected through the scene's camera;
    // false when it draws none: the level of detail has faded it out, there
    // is no texture, the scene has no camera to project with, the point
    // lies behind the camera's eye, or the quad lies wholly outside the
    // camera's viewport (a viewport without area is no bound). scene must
    // not be null.
    bool ComputeQuad(IScene* scene, SHUDQuad* out) const;

    // Releases the old node and holds the new one; null detaches.
    void SetAttachedNode(CSceneNode* node);
    // Borrowed; null when none.
    CSceneNode* GetAttachedNode() const { return m_AttachedNode; }

    // IHUDGraphic.
    void SetLODIndex(int32_t index) override { m_LODIndex = index; }
    int32_t GetLODIndex() const override { return m_LODIndex; }
    void SetAlpha(float alpha) override { m_Alpha = alpha; }
    float GetAlpha() const override { return m_Alpha; }
    void SetColor(const float* rgba) override;
    void GetColor(float* rgba) const override;
    void SetScreenOffset(float x, float y) override;
    float GetScreenOffsetX() const override { return m_OffsetX; }
    float GetScreenOffsetY() const override { return m_OffsetY; }
    void SetScale(float x, float y) override;
    float GetScaleX() const override { return m_ScaleX; }
    float GetScaleY() const override { return m_ScaleY; }
    void SetSortValue(uint32_t value) override { m_SortValue = value; }
    uint32_t GetSortValue() const override { return m_SortValue; }
    void SetTexture(CTextureWrapper* texture) override;

    // Borrowed; null without one.
    CTextureWrapper* GetTexture() const { return m_Texture; }
    uint32_t GetTextureWidth() const { return m_TextureWidth; }
    uint32_t GetTextureHeight() const { return m_TextureHeight; }

protected:
    // Releases the attached node, then the texture.
    ~CHUDGraphic() override;

private:
    CTextureWrapper* m_Texture = nullptr;   // one reference
    uint32_t m_TextureWidth = 0;
    uint32_t m_TextureHeight = 0;
    int32_t m_LODIndex;
    float m_Alpha = 1.0f;
    float m_Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    uint32_t m_SortValue;
    CSceneNode* m_AttachedNode = nullptr;   // one reference
};

// A new quad initialised in the scene, following attached (null for none),
// registered with the scene-node registry; one reference for the caller,
// who places it (SetWorldMatrix) and hangs it under a parent or the scene.
// Null with a logged line without a scene, when memory runs out or when
// its initialisation fails.
CHUDGraphic* CreateHUDGraphic(IScene* scene, CTextureWrapper* texture, int32_t lodIndex, uint32_t sortValue,
                              CSceneNode* attached);
