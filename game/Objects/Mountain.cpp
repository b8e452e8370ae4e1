/*
 * Represents mountains on the world map, where one mountain may consist of several objects
 * covering a footprint of tiles. The object without a parent holds the footprint's size and makes
 * the single icon; the others point to it and hold a counted reference. Visibility is worked out
 * from the fog over the whole footprint, so its pieces agree. Showing leads through BuildGraphic
 * to MakeIcon, which stores the icon name that hiding and removal need later. The graphic methods
 * must run on the game thread.
 */
#include "game/Objects/Mountain.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/ISceneSink.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/TerrainObjectGraphics.h"
#include "game/World/World.h"

#include <cstdio>
#include <new>

namespace
{
constexpr const char* MOUNTAIN_THREAD_SOURCE = "Objects/Mountain";
// Each side of the icon reaches this far past its tiles.
constexpr float ICON_MARGIN = 20.0f;

// Gives null when memory runs out instead of throwing, so callers of the factory have to test the
// result.
CBasicGameObject* ConstructMountain()
{
    return new (std::nothrow) CMountain();
}

// Answers 0 without a world or map data. Negative tiles are refused before the cast, which would
// turn -1 into 4294967295.
int32_t TileEnvironment(int32_t x, int32_t y)
{
    const CWorld* world = GetWorld();
    if (world == nullptr || world->MapData == nullptr || x < 0 || y < 0) {
        return 0;
    }
    return world->MapData->GetTileEnvironment(uint32_t(x), uint32_t(y));
}
} // namespace

CMountain::CMountain()
{
    SetKind(GAME_OBJECT_KIND_MOUNTAIN);
    SetKeepAlive(1);
}

CMountain::~CMountain()
{
    // Drops the reference taken in SetParentMountain, unless SetDestroyed has already done so and
    // cleared the pointer.
    if (m_Parent != nullptr) {
        m_Parent->Release();
    }
}

void CMountain::SetDestroyed(bool destroyed, bool removeSight)
{
    if (destroyed && GetKeepAlive() != 0 && m_Parent != nullptr) {
        // The field is cleared before the release, so nothing that the release sets off can reach
        // the parent through it, and the destructor does not release it again.
        CMountain* parent = m_Parent;
        m_Parent = nullptr;
        parent->Release();
    }
    CSelectableObject::SetDestroyed(destroyed, removeSight);
}

// The argument counts only while a game loads; at other times the fog decides. During loading a
// graphic already built forces the mountain to be shown.
void CMountain::SetHidden(bool hidden)
{
    const CWorld* world = GetWorld();
    const bool loading = world != nullptr && world->IsLoadingGame != 0;
    if (!loading) {
        hidden = UpdateHidden();
    } else if (IsGraphicBuilt()) {
        hidden = false;
    }
    CSelectableObject::SetHidden(hidden);
    // The parent carries the icon, so a visible piece has to bring it into view as well.
    if (m_Parent != nullptr && !IsHidden()) {
        m_Parent->SetHidden(false);
    }
}

// Hidden only if every footprint tile is fogged. For origin (4, 6) and size 2 by 2 it tests (4,
// 6), (5, 6), (4, 7), (5, 7) and stops at the first clear one. An origin of -1 counts as hidden.
bool CMountain::UpdateHidden()
{
    const CMountain* footprint = m_Parent != nullptr ? m_Parent : this;
    const int32_t originX = footprint->GetTileX();
    const int32_t originY = footprint->GetTileY();
    bool hidden = true;
    if (originX != -1 && originY != -1) {
        // A size not yet set counts as 1, so that at least the origin tile is tested.
        const int32_t width = footprint->m_Width > 0 ? footprint->m_Width : 1;
        const int32_t height = footprint->m_Height > 0 ? footprint->m_Height : 1;
        for (int32_t y = originY; y < originY + height && hidden; ++y) {
            for (int32_t x = originX; x < originX + width && hidden; ++x) {
                hidden = GetLocalTileFog(*this, x, y) >= UNEXPLORED_FOG_LEVEL;
            }
        }
    }
    WriteFlag(FLAG_HIDDEN, hidden);
    return hidden;
}

void CMountain::UpdateGraphicLook()
{
    CheckGameThread(MOUNTAIN_THREAD_SOURCE, __LINE__);
}

void CMountain::RemoveGraphic()
{
    CheckGameThread(MOUNTAIN_THREAD_SOURCE, __LINE__);
    // The name is empty until MakeIcon has run, and then there is no icon to take away.
    if (!m_IconName.empty()) {
        GetSceneSink().RemoveClothMapIcon(m_IconName.c_str(), GetTileX(), GetTileY());
    }
    CSelectableObject::RemoveGraphic();
}

void CMountain::HideGraphic()
{
    CheckGameThread(MOUNTAIN_THREAD_SOURCE, __LINE__);
    if (!m_IconName.empty()) {
        GetSceneSink().RemoveClothMapIcon(m_IconName.c_str(), GetTileX(), GetTileY());
    }
    // Lets the next BuildGraphic make the icon again.
    SetGraphicBuilt(false);
}

void CMountain::ShowGraphic()
{
    CheckGameThread(MOUNTAIN_THREAD_SOURCE, __LINE__);
    BuildGraphic(nullptr);
    CSelectableObject::ShowGraphic();
}

void CMountain::ShowSelectionLook()
{
    CheckGameThread(MOUNTAIN_THREAD_SOURCE, __LINE__);
}

void CMountain::BuildGraphic(CDrawContext* drawContext)
{
    CheckGameThread(MOUNTAIN_THREAD_SOURCE, __LINE__);
    if (!IsGraphicBuilt() && m_Parent == nullptr && !IsDestroyed() && !IsHiddenFromLocalPlayer()) {
        MakeIcon();
    }
    if (!IsHiddenFromLocalPlayer()) {
        CSelectableObject::BuildGraphic(drawContext);
    }
}

void CMountain::SetSize(int32_t width, int32_t height)
{
    m_Width = width;
    m_Height = height;
    RequestRebuild(true);
}

void CMountain::SetParentMountain(CMountain* parent)
{
    // The new parent is referenced before the old one is released: if both are the same object,
    // releasing first could destroy it.
    if (parent != nullptr) {
        parent->AddRef();
    }
    if (m_Parent != nullptr) {
        m_Parent->Release();
    }
    m_Parent = parent;
    RequestRebuild(true);
}

// The caller receives its own reference and must release it; null means this object has no parent.
CMountain* CMountain::GetParentMountain() const
{
    if (m_Parent != nullptr) {
        m_Parent->AddRef();
    }
    return m_Parent;
}

// For tile (5, 6), width 2 and environment 2: 11 % 4 is 3, so the name ends in
// GrasslandMountains_Med_4.png. Position alone picks the variant, so a mountain keeps its picture.
std::string CMountain::GetIconTexture(int32_t width, int32_t environment, int32_t tileX, int32_t tileY)
{
    int32_t variant = (tileX + tileY) % 4;
    // The remainder of a negative sum is negative in C++: -3 % 4 gives -3, which becomes 1.
    if (variant < 0) {
        variant += 4;
    }
    const char* look = environment == 1 ? "Dead" : (environment == 2 ? "Grassland" : "Barren");
    const char* size = width == 1 ? "Small" : (width == 2 ? "Med" : "Large");
    char texture[128];
    std::snprintf(texture, sizeof(texture), "gfx/TacticalIcons/WorldMap_%sMountains_%s_%ld.png", look, size,
                  static_cast<long>(variant + 1));
    return texture;
}

// For widths 1 to 3 this is (width - 1) / 2, the distance in tiles from the origin tile's centre
// to the footprint's centre.
float CMountain::GetIconOffsetTiles(int32_t width)
{
    return width == 1 ? 0.0f : (width == 2 ? 0.5f : 1.0f);
}

void CMountain::MakeIcon()
{
    m_IconName = GetIconTexture(m_Width, TileEnvironment(GetTileX(), GetTileY()), GetTileX(), GetTileY());
    const CSectorMapper* mapper = GetSectorMapper();
    const float tileWidth = mapper != nullptr ? float(mapper->GetTileWidth()) : 0.0f;
    const float tileHeight = mapper != nullptr ? float(mapper->GetTileHeight()) : 0.0f;
    const float offset = GetIconOffsetTiles(m_Width);
    SClothMapIcon icon;
    // Points into m_IconName, which must stay unchanged until the icon has been handed over.
    icon.texture = m_IconName.c_str();
    icon.tileX = GetTileX();
    icon.tileY = GetTileY();
    // The margin counts once per tile: with tiles 100 wide, a width of 2 gives 2 * (20 + 100) =
    // 240.
    icon.width = float(m_Width) * (ICON_MARGIN + tileWidth);
    icon.height = float(m_Height) * (ICON_MARGIN + tileHeight);
    icon.offsetX = offset * tileWidth;
    icon.offsetY = offset * tileHeight;
    GetSceneSink().SetClothMapIcon(icon);
}

void RegisterMountainFactory()
{
    GetGameObjectFactories().constructMountain = &ConstructMountain;
}
