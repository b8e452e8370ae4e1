#include "game/Screens/MiniMapWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MultiLayerPictureFrame.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/ResourceManager.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/GameContext.h"
#include "game/Tasks/DrawViewFrustumTask.h"
#include "game/Tasks/MiniMapTask.h"

#include <strings.h>

#include <string>

namespace
{
CMiniMapWnd* g_MiniMapWnd = nullptr;

constexpr const char* MINI_MAP_WINDOW_NAME = "MiniMap_Window";
constexpr const char* MINI_MAP_DIALOGUE_NAME = "MiniMap_Diologue";

bool MiniMapNamesMatch(const std::string& name, const char* other)
{
    return !name.empty() && other != nullptr && strcasecmp(name.c_str(), other) == 0;
}
} // namespace

CMiniMapWnd* GetMiniMapWnd()
{
    return g_MiniMapWnd;
}

void SetMiniMapWnd(CMiniMapWnd* window)
{
    g_MiniMapWnd = window;
}

CMiniMapWnd::CMiniMapWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MiniMapWnd");
    SetLayoutFile(LAYOUT_FILE);
}

CMiniMapWnd::~CMiniMapWnd()
{
    if (g_MiniMapWnd == this) {
        g_MiniMapWnd = nullptr;
    }
    m_MapSlot->SetCurrent(nullptr);
    m_MapImage.reset();
    m_OverlayImage.reset();
    m_BackgroundPixels.reset();
    m_FogPixels.reset();
    m_TerrainColors.clear();
    m_TextureRecords.clear();
    DropTextures();
}

void CMiniMapWnd::DropTextures()
{
    m_MapTexture.Reset();
    m_FrustumTexture.Reset();
    m_BackgroundTexture.Reset();
    m_FogTexture.Reset();
}

void CMiniMapWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName(MINI_MAP_WINDOW_NAME, CONTROL_MAP_WINDOW);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    uint16_t width = DEFAULT_OVERLAY_SIDE;
    uint16_t height = DEFAULT_OVERLAY_SIDE;
    if (MWin* dialogue = FindDescendantByName(MINI_MAP_DIALOGUE_NAME); dialogue != nullptr && dialogue != this &&
                                                                        dialogue->GetWidth() > 0 &&
                                                                        dialogue->GetHeight() > 0) {
        width = uint16_t(dialogue->GetWidth());
        height = uint16_t(dialogue->GetHeight());
    } else {
        EchoDebugMessage("WARNING: CMiniMapWnd::Initialize: the layout %s has no '%s'; the mini-map is %u x %u",
                         GetLayoutPath().c_str(), MINI_MAP_DIALOGUE_NAME, uint32_t(width), uint32_t(height));
    }
    SetSize(width, height);
    SetDraggable(true);
    m_OverlayWidth = width;
    m_OverlayHeight = height;
    if (CMultiLayerPictureFrame* frame = GetMapFrame()) {
        frame->Initialize();
        frame->SetNumLayers(2);
    } else {
        EchoDebugMessage("WARNING: CMiniMapWnd::Initialize: the layout %s has no picture frame '%s'; the mini-map "
                         "shows nothing",
                         GetLayoutPath().c_str(), MINI_MAP_WINDOW_NAME);
    }
    classEditFieldWin::Initialize();
    LoadTexturePixels();
}

CMultiLayerPictureFrame* CMiniMapWnd::GetMapFrame() const
{
    return dynamic_cast<CMultiLayerPictureFrame*>(GetControl(CONTROL_MAP_WINDOW));
}

void CMiniMapWnd::ReturnToOwner(bool keepPosition)
{
    m_Dragging = 0;
    MWin::ReturnToOwner(keepPosition);
}

void CMiniMapWnd::SetPositionRelative(int32_t x, int32_t y)
{
    // The window stays where its owner put it: only the camera moves.
    MWin* picture = GetControl(CONTROL_MAP_WINDOW);
    if (picture == nullptr || m_Dragging == 0 || !picture->HitTest(x, y)) {
        return;
    }
    ScreenToLocal(x, y);
    MoveCameraToPoint(x, y, 0);
}

void CMiniMapWnd::SetMessageData(CMessageData* data)
{
    if (data != nullptr && data->m_Word != 0 && !IsInitialized()) {
        Initialize();
    }
}

void CMiniMapWnd::OnFirstShow()
{
    if (!IsFirstShowPending()) {
        return;
    }
    if (IsInitialized()) {
        ResetMiniMap();
    }
    classEditFieldWin::OnFirstShow();
}

void CMiniMapWnd::ResetMiniMap()
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || mapper->GetMapWidth() <= 0 || mapper->GetMapHeight() <= 0) {
        return;
    }
    const int32_t mapWidth = mapper->GetMapWidth();
    const int32_t mapHeight = mapper->GetMapHeight();
    m_MapTexture.Reset();
    m_FrustumTexture.Reset();
    // Only the window lets go: a queued copy keeps the picture it holds and,
    // seeing it is no longer the current one, completes without copying.
    m_MapSlot->SetCurrent(nullptr);
    m_MapImage = SMiniMapPixels::Make(mapWidth, mapHeight, 2u * uint32_t(mapWidth), 2u * uint32_t(mapHeight));
    m_OverlayImage = SMiniMapPixels::Make(mapWidth, mapHeight, m_OverlayWidth, m_OverlayHeight);
    m_BackgroundTexture.Reset();
    m_FogTexture.Reset();
    m_BackgroundPixels.reset();
    m_FogPixels.reset();
    m_TerrainColors.clear();
    m_TextureRecords.clear();
}

CTextureWrapper* CMiniMapWnd::RequestGeneratedTexture(const char* base, uint32_t width, uint32_t height)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr || width == 0 || height == 0) {
        return nullptr;
    }
    const std::string name = std::string(base) + "_" + std::to_string(width) + "_" + std::to_string(height);
    return resources->GetUnmanagedTexture(name.c_str(), width, height, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true,
                                          true);
}

void CMiniMapWnd::UpdateTextures()
{
    const uint32_t mapWidth = GetMapImageWidth();
    const uint32_t mapHeight = GetMapImageHeight();
    const bool mapFits = m_MapTexture && m_MapTexture->GetDescription().width == mapWidth &&
                         m_MapTexture->GetDescription().height == mapHeight;
    if (!mapFits) {
        m_MapTexture.Reset();
        m_MapTexture.Attach(RequestGeneratedTexture(MAP_TEXTURE_NAME, mapWidth, mapHeight));
        const uint32_t overlayWidth = GetOverlayImageWidth();
        const uint32_t overlayHeight = GetOverlayImageHeight();
        const bool overlayFits = m_FrustumTexture && m_FrustumTexture->GetDescription().width == overlayWidth &&
                                 m_FrustumTexture->GetDescription().height == overlayHeight;
        if (!overlayFits) {
            m_FrustumTexture.Reset();
            m_FrustumTexture.Attach(RequestGeneratedTexture(FRUSTUM_TEXTURE_NAME, overlayWidth, overlayHeight));
        }
        CResourceManager* resources = CResourceManager::GetGlobal();
        const COrvaneDefs* defs = GetGlobalDefs();
        if (defs != nullptr && resources != nullptr) {
            if (!m_BackgroundTexture && !defs->MiniMapBackgroundTexture.empty()) {
                m_BackgroundTexture.Attach(resources->GetTexture(defs->MiniMapBackgroundTexture.c_str(), true, true));
            }
            if (!m_FogTexture && !defs->MiniMapFogTexture.empty()) {
                m_FogTexture.Attach(resources->GetTexture(defs->MiniMapFogTexture.c_str(), true, true));
            }
        }
        // Once a map: ResetMiniMap empties them (a pass without a texture to
        // make comes here again).
        if (defs != nullptr && m_TerrainColors.empty()) {
            for (size_t index = 0; index < defs->GetMiniMapTerrainAppearanceCount(); ++index) {
                const SMiniMapTerrainAppearance* entry = defs->GetMiniMapTerrainAppearance(index);
                SMiniMapTerrainColor color;
                color.categoryName = entry->categoryName;
                color.typeName = entry->typeName;
                color.color = SMiniMapPixel{uint8_t(entry->red), uint8_t(entry->green), uint8_t(entry->blue), 255};
                if (!entry->textureName.empty()) {
                    auto record = std::make_unique<SMiniMapTexturePixels>();
                    if (resources != nullptr) {
                        record->texture.Attach(resources->GetTexture(entry->textureName.c_str(), true, true));
                    }
                    color.texturePixels = record.get();
                    m_TextureRecords.push_back(std::move(record));
                }
                m_TerrainColors.push_back(std::move(color));
            }
        }
        if (CMultiLayerPictureFrame* frame = GetMapFrame(); frame != nullptr && frame->GetNumLayers() >= 2) {
            frame->SetTexture(0, m_MapTexture.Get());
            frame->SetTexture(1, m_FrustumTexture.Get());
        }
    }
    if (!m_BackgroundPixels) {
        LoadTexturePixels();
    }
}

std::shared_ptr<SMiniMapPixels> CMiniMapWnd::ReadTexturePixels(CTextureWrapper* texture)
{
    if (texture == nullptr) {
        return nullptr;
    }
    SmartPtr<IGFXTexture> device;
    device.Attach(texture->GetTexture());
    GFXSurfaceDesc desc;
    if (!device || FAILED(device->GetLevelDesc(0, &desc)) || desc.width == 0 || desc.height == 0) {
        return nullptr;
    }
    GFXLockedRect locked;
    if (FAILED(device->LockRect(GFXLOCK_READ, 0, &locked, nullptr)) || locked.bits == nullptr) {
        return nullptr;
    }
    std::shared_ptr<SMiniMapPixels> pixels = SMiniMapPixels::Make(0, 0, desc.width, desc.height);
    const auto* bits = static_cast<const uint8_t*>(locked.bits);
    for (uint32_t y = 0; y < desc.height; ++y) {
        const uint8_t* row = bits + size_t(y) * size_t(locked.pitch);
        for (uint32_t x = 0; x < desc.width; ++x) {
            // The texture's memory order is blue, green, red, alpha.
            const uint8_t* texel = row + 4 * size_t(x);
            pixels->Set(x, y, SMiniMapPixel{texel[2], texel[1], texel[0], texel[3]});
        }
    }
    device->UnlockRect(0);
    return pixels;
}

void CMiniMapWnd::LoadTexturePixels()
{
    if (!m_BackgroundTexture || !m_FogTexture) {
        return;
    }
    {
        SmartPtr<IGFXTexture> background;
        background.Attach(m_BackgroundTexture->GetTexture());
        SmartPtr<IGFXTexture> fog;
        fog.Attach(m_FogTexture->GetTexture());
        if (!background || !fog) {
            return;
        }
    }
    m_BackgroundPixels = ReadTexturePixels(m_BackgroundTexture.Get());
    m_FogPixels = ReadTexturePixels(m_FogTexture.Get());
    for (const std::unique_ptr<SMiniMapTexturePixels>& record : m_TextureRecords) {
        // A texture that cannot be read keeps the picture it had (or none).
        if (std::shared_ptr<SMiniMapPixels> pixels = ReadTexturePixels(record->texture.Get())) {
            record->width = pixels->GetWidth();
            record->height = pixels->GetHeight();
            record->pixels = std::move(pixels);
        }
    }
}

const SMiniMapTerrainColor* CMiniMapWnd::FindTerrainColor(const CTerrainType* type) const
{
    if (type == nullptr) {
        return &m_DefaultTerrainColor;
    }
    for (const SMiniMapTerrainColor& color : m_TerrainColors) {
        if (MiniMapNamesMatch(color.typeName, type->GetInternalName())) {
            return &color;
        }
    }
    const char* category = GetTerrainCategoryName(type->GetCategory());
    for (const SMiniMapTerrainColor& color : m_TerrainColors) {
        if (MiniMapNamesMatch(color.categoryName, category)) {
            return &color;
        }
    }
    return &m_DefaultTerrainColor;
}

void CMiniMapWnd::RequestUpdate()
{
    if (IsHidden(true)) {
        return;
    }
    UpdateTextures();
    if (IsHidden(true)) {
        return;
    }
    RedrawMiniMap();
    UpdateViewFrustum();
    QueueCopies(true);
}

void CMiniMapWnd::RequestFrustumUpdate()
{
    if (IsHidden(true)) {
        return;
    }
    UpdateTextures();
    if (IsHidden(true)) {
        return;
    }
    UpdateViewFrustum();
    QueueCopies(false);
}

void CMiniMapWnd::QueueCopies(bool map)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    if (map && m_MapImage) {
        m_MapSlot->SetCurrent(m_MapImage);
        SmartPtr<CMiniMapTask> task(new CMiniMapTask(m_MapImage, m_MapTexture.Get(), m_MapSlot));
        drawManager->AddTask(task.Get());
    }
    if (m_OverlayImage) {
        SmartPtr<CDrawViewFrustumTask> task(new CDrawViewFrustumTask(m_OverlayImage, m_FrustumTexture.Get()));
        drawManager->AddTask(task.Get());
    }
}

SMiniMapPixel CMiniMapWnd::GetMapImagePixel(uint32_t x, uint32_t y) const
{
    return m_MapImage && m_MapImage->Contains(x, y) ? m_MapImage->Get(x, y) : SMiniMapPixel{};
}

SMiniMapPixel CMiniMapWnd::GetOverlayImagePixel(uint32_t x, uint32_t y) const
{
    return m_OverlayImage && m_OverlayImage->Contains(x, y) ? m_OverlayImage->Get(x, y) : SMiniMapPixel{};
}

bool CMiniMapWnd::PointToMapFraction(int32_t x, int32_t y, float& fx, float& fy) const
{
    const MWin* picture = GetControl(CONTROL_MAP_WINDOW);
    if (picture == nullptr || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) {
        return false;
    }
    // The picture's place within this window, through any parents between.
    int32_t left = 0;
    int32_t top = 0;
    picture->LocalToScreen(left, top);
    int32_t ownLeft = 0;
    int32_t ownTop = 0;
    LocalToScreen(ownLeft, ownTop);
    left -= ownLeft;
    top -= ownTop;
    fx = float(x - left) / float(picture->GetWidth());
    // The top of the picture is the map's last row.
    fy = 1.0f - float(y - top) / float(picture->GetHeight());
    return true;
}

bool CMiniMapWnd::IsOnPicture(int32_t x, int32_t y) const
{
    MWin* picture = GetControl(CONTROL_MAP_WINDOW);
    if (picture == nullptr) {
        return false;
    }
    LocalToScreen(x, y);
    return picture->HitTest(x, y);
}

void CMiniMapWnd::MoveCameraToPoint(int32_t x, int32_t y, int32_t flag)
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    CMainMapViewWindow* view = CurrentMainMapView;
    float fx = 0.0f;
    float fy = 0.0f;
    if (mapper == nullptr || !GetShellGameContext().IsGameInProgress() || !PointToMapFraction(x, y, fx, fy)) {
        return;
    }
    const float tileWidth = float(mapper->GetTileWidth());
    const float tileHeight = float(mapper->GetTileHeight());
    const float point[3] = {fx * float(mapper->GetMapWidth()) * tileWidth, 0.0f,
                            fy * float(mapper->GetMapHeight()) * tileHeight};
    const float centreColumn = m_FrustumCorners[0][0] + (m_FrustumCorners[3][0] - m_FrustumCorners[0][0]) * 0.5f;
    const float centreRow = m_FrustumCorners[0][1] + (m_FrustumCorners[3][1] - m_FrustumCorners[0][1]) * 0.5f;
    const float centre[3] = {centreColumn * tileWidth, centreRow * tileHeight, 0.0f};
    if (view != nullptr) {
        view->MoveCameraToGroundPoint(point, centre, flag);
    }
}

void CMiniMapWnd::OnMouseWheel(int32_t x, int32_t y, uint32_t wheel)
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    float fx = 0.0f;
    float fy = 0.0f;
    if (!PointToMapFraction(x, y, fx, fy)) {
        return;
    }
    const int32_t column = mapper != nullptr ? int32_t(fx * float(mapper->GetMapWidth())) : 0;
    const int32_t row = mapper != nullptr ? int32_t(fy * float(mapper->GetMapHeight())) : 0;
    const int16_t delta = int16_t(uint16_t(wheel >> 16));
    if (delta > 0) {
        MoveCameraToPoint(x, y, 0);
    }
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->ZoomByWheel(column, row, wheel);
    }
}

intptr_t CMiniMapWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code < MWIN_MOUSE_MOVE || code > MWIN_DRAG_DROP) {
        return 0;
    }
    const int32_t x = GetGuiPointX(data);
    const int32_t y = GetGuiPointY(data);
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_LEFT_CLICK:
        if (IsOnPicture(x, y)) {
            MoveCameraToPoint(x, y, 0);
        }
        m_Dragging = 0;
        return 1;
    case MWIN_LEFT_DOWN:
        if (IsOnPicture(x, y)) {
            m_Dragging = 1;
        }
        return 0;
    case MWIN_WHEEL:
        OnMouseWheel(x, y, uint32_t(param));
        return 1;
    case MWIN_DRAG_START:
        if (m_Dragging != 0 && IsOnPicture(x, y)) {
            SetDragging(true, true);
        }
        return 1;
    case MWIN_DRAG_DROP:
        m_Dragging = 0;
        return 1;
    default:
        return 0;
    }
}
