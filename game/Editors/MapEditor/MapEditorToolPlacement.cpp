// The map editor tool's object placement: the chosen definition made into
// a game object on a tile (a shard, goodie hut, resource hoard, improvement
// or whole city, or a world prop), kept by the tile's placed-object record
// so that placing there again replaces it.

#include "game/Editors/MapEditor/MapEditorTool.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/SubTileData.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/TileFootprint.h"
#include "game/Objects/WorldProp.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

namespace
{
// Game-object kinds a record may hold from an earlier placement.
constexpr int32_t PLACEMENT_KIND_GOODIE_HUT = 9;
constexpr int32_t PLACEMENT_KIND_SHARD = 12;
constexpr int32_t PLACEMENT_KIND_RESOURCE_HOARD = 13;
constexpr int32_t PLACEMENT_KIND_WORLD_PROP = 15;

constexpr uint32_t PLACEMENT_WHOLE_TILE = 15;
// An improvement goes into a city whose hub stands this close (tiles).
constexpr uint32_t PLACEMENT_CITY_REACH = 2;

// Everything on the tile but its river.
void ClearMapEditorTileForObject(CWorld& world, int32_t x, int32_t y)
{
    world.ClearTileObjects(x, y, true, true, true, false, true, true, true, true, true, true);
}

// The quarter of a city tile (0..3) the sub-tile mask names; 0 for the
// whole tile and the first quarter.
int32_t MapEditorPlacementQuarterIndex(uint32_t subTile)
{
    switch (subTile) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return 0;
    }
}

// Whether the quarters of the mask on the city's tile are free: a tile the
// city keeps no object for has nothing in the way.
bool MapEditorPlacementHasRoom(const CCity& city, int32_t x, int32_t y, uint32_t subTile)
{
    SmartPtr<CCityTileObject> tileObject;
    tileObject.Attach(city.FindTileObject(x, y));
    if (!tileObject) {
        return true;
    }
    for (int32_t quarter = 0; quarter < CCityTileObject::SUB_TILE_COUNT; ++quarter) {
        if ((subTile & (1u << quarter)) != 0 && tileObject->IsSubTileOccupied(quarter, false, nullptr, false)) {
            return false;
        }
    }
    return true;
}

// The quarter of the tile under the mouse: the offset of the picked map
// point from the tile's centre; the whole tile without a view or on the
// centre lines.
uint32_t MapEditorPlacementSubTileUnderMouse(int32_t x, int32_t y)
{
    CMapEditorViewWindow* view = CurrentMapEditorView;
    CSectorMapper* mapper = view != nullptr ? view->GetSectorMapper() : nullptr;
    if (mapper == nullptr) {
        return PLACEMENT_WHOLE_TILE;
    }
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    GetGuiCursorPosition(cursorX, cursorY);
    float point[3] = {0.0f, 0.0f, 0.0f};
    view->PickMapPoint(cursorX, cursorY, point);
    const float dx = point[0] - float(mapper->TileXToWorld(x, true));
    const float dy = point[1] - float(mapper->TileYToWorld(y, true));
    if (dx > 0.0f && dy > 0.0f) {
        return 2;
    }
    if (dx > 0.0f && dy < 0.0f) {
        return 4;
    }
    if (dx < 0.0f && dy < 0.0f) {
        return 8;
    }
    if (dx < 0.0f && dy > 0.0f) {
        return 1;
    }
    return PLACEMENT_WHOLE_TILE;
}
} // namespace

bool CMapEditorTool::PlaceOnTile(CPlacedObjectRecord* record, CScene* scene)
{
    (void)scene;
    if (!m_Definition || record == nullptr) {
        return false;
    }
    switch (m_Kind) {
    case MapEditorToolKind::STAMP:
    case MapEditorToolKind::ENVIRONMENT:
    case MapEditorToolKind::QUEST:
    case MapEditorToolKind::NPC:
    case MapEditorToolKind::CREATURE:
    case MapEditorToolKind::WILDLANDS:
        // These tools place through their lists, not through a record.
        return true;
    case MapEditorToolKind::SHARD:
    case MapEditorToolKind::GOODIE_HUT:
    case MapEditorToolKind::RESOURCE:
    case MapEditorToolKind::IMPROVEMENT:
    case MapEditorToolKind::PROP:
        break;
    default:
        return false;
    }
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return false;
    }
    const int32_t x = record->GetColumn();
    const int32_t y = record->GetRow();
    CDataDefObject* definition = m_Definition.Get();

    switch (m_Kind) {
    case MapEditorToolKind::SHARD: {
        if (record->GetObjectKind() == PLACEMENT_KIND_SHARD) {
            record->ReleaseObject();
            world->ClearTileObjects(x, y, true, false, false, false, false, false, false, false, false, true);
        }
        if (record->GetObject() != nullptr) {
            return true;
        }
        auto* type = dynamic_cast<CResourceType*>(definition);
        if (type == nullptr) {
            return false;
        }
        SmartPtr<CResourceHoard> shard;
        shard.Attach(world->CreateShard(type->GetDisplayName().c_str(), x, y, type, m_Rotation, -1));
        record->AttachObject(shard.Get());
        return true;
    }
    case MapEditorToolKind::GOODIE_HUT: {
        if (record->GetObjectKind() == PLACEMENT_KIND_GOODIE_HUT) {
            record->ReleaseObject();
            world->ClearTileObjects(x, y, false, false, false, false, false, true, false, false, false, true);
        }
        if (record->GetObject() != nullptr) {
            return true;
        }
        auto* type = dynamic_cast<CGoodieHutType*>(definition);
        if (type == nullptr) {
            return false;
        }
        const char* name = type->GetName(-1);
        CGoodieHut* made = nullptr;
        world->CreateGoodieHut(name != nullptr && name[0] != '\0' ? name : nullptr, x, y, type, m_Rotation, nullptr,
                               false, &made, true);
        SmartPtr<CGoodieHut> hut;
        hut.Attach(made);
        if (hut) {
            // A placed hut has no spawn time of its own: it stands from the
            // game's start (the random huts of the lists carry one).
            hut->SetLevelOverride(m_RatingOverride);
            record->AttachObject(hut.Get());
        }
        return true;
    }
    case MapEditorToolKind::RESOURCE: {
        if (record->GetObjectKind() == PLACEMENT_KIND_RESOURCE_HOARD) {
            record->ReleaseObject();
            world->ClearTileObjects(x, y, false, false, false, false, false, false, false, false, true, true);
        }
        if (record->GetObject() != nullptr) {
            return true;
        }
        auto* type = dynamic_cast<CResourceType*>(definition);
        if (type == nullptr) {
            return false;
        }
        ClearMapEditorTileForObject(*world, x, y);
        SmartPtr<CResourceHoard> hoard;
        hoard.Attach(world->CreateResourceHoard(type->GetDisplayName().c_str(), x, y, type, m_Rotation, -1));
        record->AttachObject(hoard.Get());
        return true;
    }
    case MapEditorToolKind::IMPROVEMENT:
        return PlaceImprovement(record);
    case MapEditorToolKind::PROP: {
        if (record->GetObjectKind() == PLACEMENT_KIND_WORLD_PROP) {
            record->ReleaseObject();
            world->DestroyWorldPropAtTile(x, y, false);
        }
        if (record->GetObject() != nullptr) {
            return true;
        }
        auto* design = dynamic_cast<CTileDesign*>(definition);
        if (design == nullptr) {
            return false;
        }
        const bool shift = CurrentMapEditorView != nullptr && CMapEditorViewWindow::IsShiftHeld();
        const int32_t brushSize = CurrentMapEditorView != nullptr ? CurrentMapEditorView->GetBrushSize() : 1;
        CWorldProp* made = nullptr;
        // With Shift the prop stands on the tile's corner, spanning the
        // tiles around it.
        world->CreateWorldProp(design->GetDisplayName().c_str(), x, y, design->GetInternalName(), 0, 0, 0, &made, -1,
                               0, GetBrushScale(brushSize, shift), shift ? 0 : 1);
        SmartPtr<CWorldProp> prop;
        prop.Attach(made);
        if (prop) {
            prop->SetFacing(m_Rotation);
            record->AttachObject(prop.Get());
        }
        return true;
    }
    default:
        return false;
    }
}

bool CMapEditorTool::PlaceImprovement(CPlacedObjectRecord* record)
{
    // Improvements belong to a player: without an owner chosen nothing is
    // built.
    if (m_Owner == -1) {
        return true;
    }
    auto* type = dynamic_cast<CImprovementType*>(m_Definition.Get());
    CWorld* world = GetWorld();
    if (type == nullptr || world == nullptr || record == nullptr) {
        return false;
    }
    const int32_t x = record->GetColumn();
    const int32_t y = record->GetRow();

    if (type->IsCityHub() != 0) {
        const COrvaneDefs* defs = GetGlobalDefs();
        const int32_t minimum = defs != nullptr ? defs->GetMinDistanceBetweenCities() : 0;
        if (minimum > 0 && world->IsCityWithinDistance(x, y, uint32_t(minimum), nullptr, nullptr) != 0) {
            return true;
        }
        if (world->GetTileTerrainVariant(x, y) == 0 ||
            !world->IsTileEmpty(x, y, true, true, true, true, false, false, false, true, true) ||
            world->TileHasForest(x, y) != 0 || world->TileHasMountain(x, y) != 0) {
            return true;
        }
        ClearMapEditorTileForObject(*world, x, y);
        SmartPtr<CCity> city;
        city.Attach(world->CreateCity(m_Owner, nullptr, -1, x, y, type->GetInternalName(), 0, 1, 0, -1, 1, 1));
        if (city) {
            SmartPtr<CImprovement> hub;
            hub.Attach(city->GetCityHub());
            record->AttachObject(hub.Get());
        }
        return true;
    }

    uint32_t distance = 0;
    CCity* nearest = nullptr;
    const int32_t near = world->IsCityWithinDistance(x, y, PLACEMENT_CITY_REACH, &distance, &nearest);
    SmartPtr<CCity> city;
    city.Attach(nearest);
    if (near == 0 || distance == 0 || !city) {
        return true;
    }
    m_Owner = city->GetOwnerPlayerId();

    uint32_t subTile = PLACEMENT_WHOLE_TILE;
    if (type->GetTileDesignSubTileData() != PLACEMENT_WHOLE_TILE) {
        subTile = MapEditorPlacementSubTileUnderMouse(x, y);
    }
    CTileFootprint footprint;
    footprint.Clear();
    footprint.AddTile(uint16_t(x), uint16_t(y), SubTileData(subTile));
    footprint.SetSubTileData(SubTileData(type->GetTileDesignSubTileData()));
    if (city->CanPlaceImprovement(type, footprint) != 0 && !MapEditorPlacementHasRoom(*city, x, y, subTile)) {
        // The designer's choice wins: what stands in that quarter goes.
        SmartPtr<CCityTileObject> tileObject;
        tileObject.Attach(city->FindTileObject(x, y));
        SmartPtr<CImprovement> occupant;
        if (tileObject) {
            occupant.Attach(tileObject->GetSubTileImprovement(MapEditorPlacementQuarterIndex(subTile)));
        }
        if (occupant) {
            occupant->SetDestroyed(true, true);
            occupant->SetRegistered(false);
        } else {
            ClearMapEditorTileForObject(*world, x, y);
        }
        if (!MapEditorPlacementHasRoom(*city, x, y, subTile)) {
            return true;
        }
    }

    CImprovementBuildInfo request(m_Owner, type);
    request.SetTile(x, y, SubTileData(subTile), 0);
    request.SetFlag(1);
    request.Built = 1;
    SmartPtr<CImprovement> improvement;
    improvement.Attach(world->CreateImprovement(&request));
    if (improvement) {
        improvement->OnConstructionComplete(1, 0);
        record->AttachObject(improvement.Get());
    }
    return true;
}
