#include "game/hud/HUDGraphic.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Graphics/MultiCharacterGraphic.h"

#include <new>

namespace
{
// Below this the scene's level of detail has faded the quad out.
constexpr float HUD_MIN_LOD_FACTOR = 0.0001f;

void TakeHUDTextureSize(const CTextureWrapper* texture, uint32_t* width, uint32_t* height)
{
    const STextureDescription& description = texture->GetDescription();
    *width = description.width;
    *height = description.height;
}

// True when the point lies in front of the camera's eye plane (its clip w
// above 0). Behind it the divide by w would mirror the point into the view:
// a marker behind the camera of a low, free-turning view would appear on
// screen where nothing stands; on the plane it has no place at all.
bool IsInFrontOfEye(const ICamera& camera, const GFXVector3& point)
{
    GFXMatrix view;
    GFXMatrix projection;
    camera.GetViewMatrix(&view);
    camera.GetProjectionMatrix(&projection);
    const GFXMatrix viewProjection = GFXMatrixMultiply(view, projection);
    const float* m = viewProjection.m;
    return point.x * m[3] + point.y * m[7] + point.z * m[11] + m[15] > 0.0f;
}

// False only for a quad wholly outside a viewport with an area: the strip
// would be clipped away, and a view smaller than the screen keeps its
// markers inside its own rectangle.
bool TouchesViewport(const ICamera& camera, const SHUDQuad& quad)
{
    GFXViewport viewport;
    camera.GetViewport(&viewport);
    if (viewport.width == 0 || viewport.height == 0) {
        return true;
    }
    const float left = float(viewport.x);
    const float top = float(viewport.y);
    const float right = left + float(viewport.width);
    const float bottom = top + float(viewport.height);
    return quad.x1 >= left && quad.x0 <= right && quad.y1 >= top && quad.y0 <= bottom;
}
} // namespace

CHUDGraphic::CHUDGraphic(CTextureWrapper* texture, int32_t lodIndex, uint32_t sortValue)
    : m_LODIndex(lodIndex), m_SortValue(sortValue)
{
    if (texture != nullptr) {
        texture->AddRef();
        m_Texture = texture;
        TakeHUDTextureSize(texture, &m_TextureWidth, &m_TextureHeight);
    }
    // The scene collects the quad instead of drawing it in its walk: the
    // views draw every collected quad over the scene in sort order.
    SetDeferredRender(true);
}

CHUDGraphic::~CHUDGraphic()
{
    SetAttachedNode(nullptr);
    if (m_Texture != nullptr) {
        m_Texture->Release();
        m_Texture = nullptr;
    }
}

bool CHUDGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == IID_HUD_GRAPHIC) {
        AddRef();
        *out = static_cast<IHUDGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CHUDGraphic::Update(float /*seconds*/)
{
    return S_OK;
}

HRESULT CHUDGraphic::Render(IRenderContext* context)
{
    return Draw(dynamic_cast<IScene*>(context));
}

bool CHUDGraphic::ComputeQuad(IScene* scene, SHUDQuad* out) const
{
    const float factor = scene->GetLODValue(m_LODIndex);
    if (factor < HUD_MIN_LOD_FACTOR || m_Texture == nullptr) {
        return false;
    }
    GFXMatrix placed;
    GetWorldMatrix(&placed);
    if (m_AttachedNode != nullptr) {
        GFXMatrix followed;
        m_AttachedNode->GetWorldMatrix(&followed);
        GFXMatrix scaling;
        scaling.m[0] = m_ScaleX;
        scaling.m[5] = m_ScaleY;
        placed = GFXMatrixMultiply(GFXMatrixMultiply(placed, followed), scaling);
        // A badge over a group of figures follows its first figure.
        IMultiCharacterGraphic* group = nullptr;
        if (m_AttachedNode->QueryInterface(IID_MULTI_CHARACTER_GRAPHIC, reinterpret_cast<void**>(&group))) {
            float position[3] = {0.0f, 0.0f, 0.0f};
            if (group->GetMemberOffset(0, position)) {
                placed.m[12] += position[0];
                placed.m[13] += position[1];
                placed.m[14] += position[2];
            }
            group->Release();
        }
    }
    // The quad projects through the camera of the view whose scene it hangs
    // in (the world map view's for the world's badges): its render copy,
    // which the drawing side reads.
    ICamera* camera = scene->GetRenderCamera();
    if (camera == nullptr) {
        camera = scene->GetCamera();
    }
    if (camera == nullptr) {
        return false;
    }
    const GFXVector3 point{placed.m[12], placed.m[13], placed.m[14]};
    if (!IsInFrontOfEye(*camera, point)) {
        return false;
    }
    GFXVector2 screen;
    camera->Project(&screen, point);

    uint32_t width = m_TextureWidth;
    uint32_t height = m_TextureHeight;
    // A texture still loading when it was set reports its size once loaded.
    if (width == 0 && height == 0) {
        TakeHUDTextureSize(m_Texture, &width, &height);
    }
    // Integer halves: an odd size loses its last pixel (41 gives 40).
    const float halfWidth = float(width / 2);
    const float halfHeight = float(height / 2);
    const float centreX = screen.x + m_OffsetX;
    const float centreY = screen.y + m_OffsetY;
    out->x0 = centreX - halfWidth * m_ScaleX;
    out->x1 = centreX + halfWidth * m_ScaleX;
    out->y0 = centreY - halfHeight * m_ScaleY;
    out->y1 = centreY + halfHeight * m_ScaleY;
    out->color[0] = m_Color[0];
    out->color[1] = m_Color[1];
    out->color[2] = m_Color[2];
    out->color[3] = m_Color[3] * factor * m_Alpha;
    return TouchesViewport(*camera, *out);
}

HRESULT CHUDGraphic::Draw(IScene* scene)
{
    if (scene == nullptr) {
        return E_FAIL;
    }
    SHUDQuad quad;
    if (!ComputeQuad(scene, &quad)) {
        return S_OK;
    }
    CMWinStripEngine* strips = GetMWinStripEngine();
    if (strips == nullptr) {
        return S_OK;
    }
    // Whatever the windows batched before lies under the quad.
    if (strips->IsBegun()) {
        strips->Flush(true);
    }
    strips->Begin(m_Texture, nullptr, false);
    const float* c = quad.color;
    strips->AddVertex(quad.x0, quad.y0, 0.0f, 0.0f, 0.0f, c[0], c[1], c[2], c[3], true);
    strips->AddVertex(quad.x0, quad.y1, 0.0f, 0.0f, 1.0f, c[0], c[1], c[2], c[3], false);
    strips->AddVertex(quad.x1, quad.y0, 0.0f, 1.0f, 0.0f, c[0], c[1], c[2], c[3], false);
    strips->AddVertex(quad.x1, quad.y1, 0.0f, 1.0f, 1.0f, c[0], c[1], c[2], c[3], false);
    strips->Flush(true);
    return S_OK;
}

void CHUDGraphic::SetAttachedNode(CSceneNode* node)
{
    if (node == m_AttachedNode) {
        return;
    }
    if (node != nullptr) {
        node->AddRef();
    }
    CSceneNode* old = m_AttachedNode;
    m_AttachedNode = node;
    if (old != nullptr) {
        old->Release();
    }
}

void CHUDGraphic::SetColor(const float* rgba)
{
    if (rgba == nullptr) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        m_Color[i] = rgba[i];
    }
}

void CHUDGraphic::GetColor(float* rgba) const
{
    if (rgba == nullptr) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        rgba[i] = m_Color[i];
    }
}

void CHUDGraphic::SetScreenOffset(float x, float y)
{
    m_OffsetX = x;
    m_OffsetY = y;
}

void CHUDGraphic::SetScale(float x, float y)
{
    m_ScaleX = x;
    m_ScaleY = y;
}

void CHUDGraphic::SetTexture(CTextureWrapper* texture)
{
    if (texture == nullptr) {
        return;
    }
    if (texture == m_Texture) {
        TakeHUDTextureSize(texture, &m_TextureWidth, &m_TextureHeight);
        return;
    }
    texture->AddRef();
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
    m_Texture = texture;
    TakeHUDTextureSize(texture, &m_TextureWidth, &m_TextureHeight);
}

CHUDGraphic* CreateHUDGraphic(IScene* scene, CTextureWrapper* texture, int32_t lodIndex, uint32_t sortValue,
                              CSceneNode* attached)
{
    if (scene == nullptr) {
        EchoDebugMessage("CreateHUDGraphic - scene ptr is NULL");
        return nullptr;
    }
    CHUDGraphic* node = new (std::nothrow) CHUDGraphic(texture, lodIndex, sortValue);
    if (node == nullptr) {
        EchoDebugMessage("WARNING: CreateHUDGraphic - failed. out of memory");
        return nullptr;
    }
    node->AddRef();
    if (FAILED(node->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateHUDGraphic - failed to initialize");
        node->Release();
        return nullptr;
    }
    node->SetAttachedNode(attached);
    RegisterSceneNode(node);
    return node;
}
