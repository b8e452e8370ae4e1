#include "tools/gamedraw/GameDrawTasks.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "game/City/City.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Tasks/MiniMapPixels.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/LayoutCache.h"
#include "game/Tasks/MiniMapTask.h"
#include "game/Tasks/RenderInfoCardTextureTask.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/World/World.h"
#include "platform/os/KnownFolders.h"
#include "tools/common/SaveTextureTask.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace
{
const char* const MINI_MAP_TEXTURE = "GameDraw_MiniMapTexture";
const char* const INFO_CARD_TEXTURE = "GameDraw_InfoCardTexture";
// The card's window: the sample popup's layout.
const char* const INFO_CARD_LAYOUT = "GuiPopup9Wnd";

// A window of a layout, made as a screen is made, never shown.
class CGameDrawCardWnd : public classEditFieldWin
{
public:
    CGameDrawCardWnd() : classEditFieldWin(nullptr)
    {
        SetName("GameDrawInfoCardWnd");
        SetLayoutFile(INFO_CARD_LAYOUT);
    }
    void Initialize() override
    {
        if (IsInitialized()) {
            return;
        }
        if (!HasLayout()) {
            LoadCachedLayout(GetLayoutPath().c_str(), this);
        }
        SetControlsReady(true);
        CreateControlsFromLayout();
        // A card is as big as what its layout holds, not the screen.
        int32_t right = 1;
        int32_t bottom = 1;
        for (uint32_t index = 0; index < GetChildCount(); ++index) {
            if (const MWin* control = GetChild(index)) {
                right = std::max(right, int32_t(control->GetX()) + control->GetWidth());
                bottom = std::max(bottom, int32_t(control->GetY()) + control->GetHeight());
            }
        }
        SetSize(uint16_t(right), uint16_t(bottom));
        classEditFieldWin::Initialize();
    }
};

// The mini-map's colours by terrain category (land, water, mountain,
// forest, beach, cliff, city, coastal, chasm, chasm edge), then a tile
// without terrain; a city's tile shows white.
constexpr uint8_t CATEGORY_COLOURS[11][3] = {
    {112, 162, 72}, {40, 88, 168}, {138, 122, 104}, {36, 102, 48}, {222, 204, 144}, {84, 64, 56},
    {196, 96, 176}, {92, 150, 204}, {36, 28, 40},   {96, 76, 96},  {255, 0, 255},
};
constexpr uint8_t CITY_COLOUR[3] = {250, 250, 250};

// The mini-map window's picture of the world: two pixels a tile each way.
MiniMapPixelsPtr PaintMiniMap(const CWorld& world)
{
    auto pixels = std::make_shared<SMiniMapPixels>();
    const uint32_t width = world.MapData->GetWidth();
    const uint32_t height = world.MapData->GetHeight();
    pixels->mapWidth = int32_t(width);
    pixels->mapHeight = int32_t(height);
    pixels->columns.assign(size_t(width) * 2, std::vector<uint8_t>(size_t(height) * 2 * 4, 0));
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const CMapTileInfo* tile = world.MapData->PeekTile(x, y);
            const int32_t category = tile != nullptr ? tile->GetTerrainCategory() : -1;
            const uint8_t* colour = CATEGORY_COLOURS[category >= 0 && category < 10 ? category : 10];
            // The lookup hands a reference: kept, it would hold the city
            // (and its buildings' types) past the end of the game.
            SmartPtr<CCity> city;
            city.Attach(world.GetCityAtTile(int32_t(x), int32_t(y)));
            if (city) {
                colour = CITY_COLOUR;
            }
            for (uint32_t dx = 0; dx < 2; ++dx) {
                for (uint32_t dy = 0; dy < 2; ++dy) {
                    uint8_t* pixel = &pixels->columns[x * 2 + dx][(y * 2 + dy) * 4];
                    pixel[0] = colour[0];
                    pixel[1] = colour[1];
                    pixel[2] = colour[2];
                    pixel[3] = 255;
                }
            }
        }
    }
    return pixels;
}
} // namespace

struct CGameDrawTasks::SState
{
    SmartPtr<CTextureWrapper> miniMapTexture;
    std::shared_ptr<CMiniMapPixelSlot> miniMapSlot = std::make_shared<CMiniMapPixelSlot>();
    SmartPtr<CSaveTextureTask> save;
    std::unique_ptr<CGameDrawCardWnd> card;
    SmartPtr<CRenderInfoCardTextureTask> cardTask;
};

CGameDrawTasks::CGameDrawTasks() : m_State(new SState()) {}

CGameDrawTasks::~CGameDrawTasks()
{
    ReleaseInfoCard();
    delete m_State;
}

void CGameDrawTasks::ReleaseInfoCard()
{
    // The task lets go of its window first; a window leaves its children
    // to whoever deletes it.
    m_State->cardTask.Reset();
    if (m_State->card) {
        m_State->card->DeleteAllChildren();
        m_State->card.reset();
    }
}

bool CGameDrawTasks::QueueMiniMap()
{
    CWorld* world = GetWorld();
    CDrawManager* drawManager = GetDrawManager();
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (world == nullptr || world->MapData == nullptr || drawManager == nullptr || resources == nullptr) {
        EchoDebugMessage("ERROR: gamedraw: no world map for the mini-map");
        return false;
    }
    MiniMapPixelsPtr pixels = PaintMiniMap(*world);
    m_MapWidth = uint32_t(pixels->mapWidth);
    m_MapHeight = uint32_t(pixels->mapHeight);
    if (!m_State->miniMapTexture) {
        // The window's texture: twice the map's size, made where the device
        // work runs.
        m_State->miniMapTexture.Attach(resources->GetUnmanagedTexture(
            MINI_MAP_TEXTURE, m_MapWidth * 2, m_MapHeight * 2, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC, true, true));
    }
    if (!m_State->miniMapTexture) {
        EchoDebugMessage("ERROR: gamedraw: no mini-map texture of %u x %u", m_MapWidth * 2, m_MapHeight * 2);
        return false;
    }
    // As CMiniMapWnd::RequestUpdate: the new picture becomes the window's
    // current one, and a task copies it.
    m_State->miniMapSlot->SetCurrent(pixels);
    SmartPtr<CMiniMapTask> task(new CMiniMapTask(pixels, m_State->miniMapTexture.Get(), m_State->miniMapSlot));
    drawManager->AddTask(task.Get());
    return true;
}

bool CGameDrawTasks::QueueShadowDecal(const char* designName)
{
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(designName));
    if (!design) {
        EchoDebugMessage("ERROR: gamedraw: no tile design %s for the shadow decal", designName);
        return false;
    }
    CTileDesignManager::GenerateShadowDecal(design.Get());
    return true;
}

bool CGameDrawTasks::QueueSaveMiniMap(const std::string& path)
{
    CDrawManager* drawManager = GetDrawManager();
    if (!m_State->miniMapTexture || drawManager == nullptr) {
        return false;
    }
    m_State->save = new CSaveTextureTask(m_State->miniMapTexture.Get(), path, "gamedraw");
    drawManager->AddTask(m_State->save.Get());
    return true;
}

bool CGameDrawTasks::WasMiniMapSaved() const
{
    return m_State->save && m_State->save->IsSaved();
}

bool CGameDrawTasks::QueueInfoCard(const std::string& path)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return false;
    }
    m_State->card = std::make_unique<CGameDrawCardWnd>();
    m_State->card->LoadResources();
    m_State->card->Initialize();
    m_State->cardTask = new CRenderInfoCardTextureTask(m_State->card.get(), INFO_CARD_TEXTURE, path.c_str(), 0);
    drawManager->AddTask(m_State->cardTask.Get());
    return true;
}

bool CGameDrawTasks::IsInfoCardRendered() const
{
    return m_State->cardTask && m_State->cardTask->HasRendered();
}

std::string GetGameDrawShadowPath(const char* designName)
{
    return (std::filesystem::path(platform::GetUserFolder()) / "Tiles" / "Shadows" /
            (std::string(designName) + "_shadow.png"))
        .string();
}
