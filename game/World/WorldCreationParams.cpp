// Objects from creation parameters (the objects map stamps and wildlands
// areas bring) and the decorative props of a changed tile.
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Map/SubTileData.h"
#include "game/MapGen/MapGenerator.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestLocationChoice.h"
#include "game/World/IGameContext.h"
#include "game/World/ImprovementBuildInfo.h"
#include "platform/os/CrtRandom.h"

#include <string>

namespace
{
// One eighth of a turn in single precision: each turns the facing a step.
constexpr float EIGHTH_TURN = 0.7853982f;
// The chance of a prop per changed tile, 1 in n, by the density preference 1..5.
constexpr int32_t PROP_DIVISORS[] = {16, 8, 4, 2, 1};

// A null pointer and an empty string count alike as no text. That is what sends the lookups below
// to their random pick and turns an empty display name into a null one.
bool HasParamsText(const char* text)
{
    return text != nullptr && text[0] != '\0';
}

// Gives -1 without a map or for a tile outside it. The sign tests come before the casts, since a
// column of -1 would turn into 4294967295 as an unsigned value.
int32_t GetParamsTerrainIndex(const CWorld& world, int32_t x, int32_t y)
{
    if (world.MapData == nullptr || x < 0 || y < 0 || world.MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
        return -1;
    }
    return world.MapData->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y));
}

// A name in the record settles the type: if the lookup finds nothing for it, that result goes back
// as it is and no random hut takes its place. The caller attaches the result to a smart pointer
// and has to test it for null.
CGoodieHutType* FindHutTypeOrRandom(const CGameObjectCreationParams& params, int32_t terrain)
{
    if (HasParamsText(params.GetDataTypeName())) {
        return FindGoodieHutType(params.GetDataTypeName());
    }
    return ChooseGoodieHutType(params.GetLevel(), terrain, CGoodieHutType::KIND_ANY);
}

CResourceType* FindShardTypeOrRandom(const CGameObjectCreationParams& params)
{
    return HasParamsText(params.GetDataTypeName()) ? FindResourceShardType(params.GetDataTypeName())
                                             : ChooseRandomResourceShardType();
}

// The terrain matters only for a record without a name. It may be -1 here, when the position lies
// off the map or no map is loaded.
CResourceType* FindHoardTypeOrRandom(const CGameObjectCreationParams& params, int32_t terrain)
{
    return HasParamsText(params.GetDataTypeName()) ? FindResourceTypeTimed(params.GetDataTypeName())
                                             : ChooseResourceType(terrain);
}

// The quest of the record (a random one of its level without a name) and a
// location type for it; false when either is missing.
bool FindQuestPlacement(const CGameObjectCreationParams& params, std::string& quest,
                        SmartPtr<CQuestLocationType>& type)
{
    // The quest name is written to the caller's string before it is checked, so after a false
    // return the string may still hold a name. Callers must go by the return value and not by the
    // outputs.
    quest = HasParamsText(params.GetDataTypeName()) ? params.GetDataTypeName()
                                                    : DrawQuestNameForSpawnRating(params.GetLevel());
    if (quest.empty() || !QuestDefExists(quest)) {
        return false;
    }
    // The type is chosen for the quest just settled, so this step has to follow the name check. A
    // quest without a matching location type ends here as false.
    type.Attach(ChooseQuestLocationType(quest.c_str()));
    return bool(type);
}

// The quarter of the tile the position lies in: 15 on a boundary or for a
// type whose design covers the whole tile.
uint32_t GetQuarterMask(const CSectorMapper& mapper, const float position[3], int32_t x, int32_t y)
{
    // Measures the offset from the tile's middle. With tiles 100 wide, position 230 on column 2
    // gives 30 - 50 = -20, the low half. The cast drops the fraction first, so offsets from 50 up
    // to just under 51 give 0 and count as the middle line, while 49.9 gives -1.
    const int32_t width = mapper.GetTileWidth();
    const int32_t height = mapper.GetTileHeight();
    const int32_t dx = int32_t(position[0] - float(x * width)) - width / 2;
    const int32_t dy = int32_t(position[1] - float(y * height)) - height / 2;
    if (dx == 0 || dy == 0) {
        return 15;
    }
    // Four single bits, one per quarter: high x with high y is 2, high x with low y is 4, low x
    // with low y is 8, and low x with high y is 1. Together they make the 15 returned above for
    // the middle lines.
    if (dx > 0) {
        return dy > 0 ? 2 : 4;
    }
    return dy < 0 ? 8 : 1;
}
} // namespace

// Adds the rotation to the facing in steps of an eighth turn and wraps at 8. Facing 7 with a
// quarter turn of 1.5707964 gives 2 + 7 = 9, which wraps to 1. Part steps are cut off, not
// rounded: facing 3 turned by 0.7 is about 3.89 and stays 3.
int32_t CWorld::RotateFacing(int32_t facing, float rotation)
{
    // A facing of -1 passes through unturned, so it keeps its special value. The negated
    // comparison also catches a rotation that is not a number, along with zero and negative ones.
    if (facing == -1 || !(rotation > 0.0f)) {
        return facing;
    }
    const float turned = rotation / EIGHTH_TURN + float(facing);
    // Converting a float outside the int range is undefined, so such a sum leaves the facing
    // unturned. Written as a negation, the test refuses an infinite or not-a-number sum as well.
    if (!(turned < 2147483647.0f && turned > -2147483648.0f)) {
        return facing;
    }
    return int32_t(turned) % 8;
}

// Turns one creation record into an object, a posted spawn event or a map start record. The tile
// comes from the position; the kind picks the branch. Units and improvements that are not
// immediate are stored as map start records, huts and hoards are then created directly, and quest
// locations and props are created directly in both cases. A type that cannot be found places
// nothing.
void CWorld::PlaceObjectFromCreationParams(const CGameObjectCreationParams* params, const float position[3],
                                           float rotation)
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    if (params == nullptr || position == nullptr || mapper == nullptr) {
        return;
    }
    const int32_t x = mapper->PositionToTileX(position[0]);
    const int32_t y = mapper->PositionToTileY(position[1]);
    // A wildlands object on the tile overrides the owner named in the record. This resolved owner
    // serves the immediate units and cities; the map start records below store the record's own
    // owner instead.
    const int32_t owner = GetWildlandsTileObject(x, y) != nullptr ? WildlandsPlayerIndex : params->GetOwner();
    const int32_t kind = GetGameObjectKindByName(params->GetObjectType());
    const int32_t facing = RotateFacing(params->GetFacing(), rotation);
    // Both conditions are needed: while the game is not running, or with a spawn option of 2 or
    // more, the object takes the deferred path.
    const bool immediate = IsGameRunning == 1 && params->GetSpawnOption() < 2;
    const int32_t terrain = GetParamsTerrainIndex(*this, x, y);
    const char* displayName = params->GetDisplayName();
    // The Create calls get null instead of an empty string, so that an unnamed object can be told
    // from a named one.
    const char* givenName = HasParamsText(displayName) ? displayName : nullptr;

    switch (kind) {
    case GAME_OBJECT_KIND_UNIT: {
        SmartPtr<CUnitType> type;
        // The lookup's reference is taken over by the smart pointer, which drops it on each of the
        // returns below.
        type.Attach(FindUnitTypeByName(params->GetDataTypeName()));
        if (!type) {
            return;
        }
        // Deferred units split into two record lists. NPCs and champions go into the first,
        // ordinary creatures into the second, and only the creature record has a spawn count.
        if (!immediate) {
            if (type->IsNPC() != 0 || type->IsChampion() != 0) {
                SMapStartNPC record;
                record.x = x;
                record.y = y;
                record.unitTypeName = type->GetInternalName();
                record.spawnOption = params->GetSpawnOption();
                record.desiredSpawnRating = params->GetDesiredSpawnRating();
                record.wanderRadius = params->GetWanderRadius();
                record.owner = params->GetOwner();
                record.level = params->GetLevel();
                record.facing = facing;
                AddMapStartNPC(record);
            } else {
                SMapStartCreature record;
                record.x = x;
                record.y = y;
                record.unitTypeName = type->GetInternalName();
                record.spawnOption = params->GetSpawnOption();
                record.desiredSpawnRating = params->GetDesiredSpawnRating();
                record.wanderRadius = params->GetWanderRadius();
                record.owner = params->GetOwner();
                record.spawnCount = params->GetSpawnCount();
                record.level = params->GetLevel();
                record.facing = facing;
                AddMapStartCreature(record);
            }
            return;
        }
        SSpawnUnitFields fields;
        // The order of the tests matters: a type that is both an NPC and a champion is spawned as
        // an NPC champion. Among the remaining champions a sovereign gets creation mode 0 and the
        // others 1.
        if (type->IsNPC() != 0) {
            fields.unitClass = UNIT_CLASS_CODE_NPC_CHAMPION;
            fields.creationMode = 2;
        } else if (type->IsChampion() != 0) {
            fields.unitClass = UNIT_CLASS_CODE_CHAMPION;
            fields.creationMode = type->IsSovereign() != 0 ? 0 : 1;
        } else {
            fields.unitClass = UNIT_CLASS_CODE_UNIT;
            fields.creationMode = 1;
        }
        fields.owner = owner;
        // The owner may name no existing player. Ordinary units then fall to the wild creatures'
        // player, NPCs and champions to the player found for their type's allegiance.
        if (GetPlayerAtIndex(owner) == nullptr) {
            fields.owner = fields.unitClass == UNIT_CLASS_CODE_UNIT ? WildCreaturesPlayerIndex
                                                                    : FindChampNPCPlayer(type->GetAllegianceIndex());
        }
        fields.name = displayName;
        fields.column = x;
        fields.row = y;
        fields.unitTypeName = type->GetInternalName();
        fields.level = params->GetLevel();
        // The unit does not exist yet, so there is no object id to hand over. The wander radius
        // travels in the move value.
        fields.objectId = NO_ID;
        fields.moveValue = params->GetWanderRadius();
        fields.count = params->GetSpawnCount();
        fields.facing = -1;
        PostSpawnUnit(fields);
        return;
    }
    case GAME_OBJECT_KIND_IMPROVEMENT: {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(params->GetDataTypeName()));
        if (!immediate) {
            if (!type) {
                return;
            }
            SMapStartImprovement record;
            record.x = x;
            record.y = y;
            // The display name is stored as a city name, so it is kept just for the type that
            // founds a city.
            if (type->IsCityHub() != 0) {
                record.cityName = displayName;
            }
            record.typeName = params->GetDataTypeName();
            record.facing = facing;
            record.owner = params->GetOwner();
            AddMapStartImprovement(record);
            return;
        }
        // Unlike a unit, an improvement has no fallback owner: without a player at the resolved
        // index nothing is built.
        if (!type || GetPlayerAtIndex(owner) == nullptr) {
            return;
        }
        if (type->IsCityHub() != 0) {
            CCity* city = CreateCity(owner, displayName, NO_ID, x, y, type->GetInternalName(), 1, 1, 1, NO_ID, 1, 0);
            // The city is not used further here, so the reference returned by the creation is
            // given back at once.
            if (city != nullptr) {
                city->Release();
            }
            return;
        }
        uint32_t nearest = 0;
        CCity* city = nullptr;
        // An improvement other than a hub needs a city at distance 0. A city found one tile away
        // is not enough, and it still has to be released before leaving, because the search hands
        // out a reference.
        if (IsCityWithinDistance(x, y, 1, &nearest, &city) == 0 || city == nullptr || nearest != 0) {
            if (city != nullptr) {
                city->Release();
            }
            return;
        }
        // The city was needed just to prove that one is there; the build request below names the
        // player and the type, not the city.
        city->Release();
        // The city's own search for the nearest lot is not built: the
        // position's quarter of the tile is taken as it is.
        CImprovementBuildInfo request(params->GetOwner(), type.Get());
        request.SetTile(x, y, SubTileData(GetQuarterMask(*mapper, position, x, y)), 0);
        request.Facing = facing;
        request.Founding = 1;
        request.FlagWord = 1;
        request.CostsPaid = 1;
        request.ObjectID = NO_ID;
        CImprovement* made = CreateImprovement(&request);
        if (made != nullptr) {
            // Completion is run by hand right after the creation, while the reference is still
            // held; the release has to come last.
            made->OnConstructionComplete(1, 0);
            made->Release();
        }
        return;
    }
    case GAME_OBJECT_KIND_GOODIE_HUT: {
        SmartPtr<CGoodieHutType> type;
        type.Attach(FindHutTypeOrRandom(*params, terrain));
        if (!type) {
            return;
        }
        // A running game goes through an event, which carries the type by name, while the direct
        // creation takes the type object itself.
        if (immediate) {
            PostSpawnGoodieHut(displayName, x, y, type->GetInternalName(), facing, 0, params->GetDesiredSpawnRating());
        } else {
            CreateGoodieHut(givenName, x, y, type.Get(), facing, nullptr, false, nullptr, true);
        }
        return;
    }
    case GAME_OBJECT_KIND_QUEST_LOCATION: {
        // This kind has no posted form here, so an immediate placement in a networked game is
        // dropped. A deferred one is still created.
        if (immediate && GetGameContext().GetGameType() == IGameContext::GAME_NETWORKED) {
            return;
        }
        std::string quest;
        SmartPtr<CQuestLocationType> type;
        if (FindQuestPlacement(*params, quest, type)) {
            CreateQuestLocationSimple(givenName, x, y, type.Get(), facing, quest.c_str(), nullptr);
        }
        return;
    }
    // Shards and hoards share one path and differ in the type lookup, the special flag of the
    // event and the creating call.
    case GAME_OBJECT_KIND_ORVANE_SHARD:
    case GAME_OBJECT_KIND_RESOURCE_HOARD: {
        const bool shard = kind == GAME_OBJECT_KIND_ORVANE_SHARD;
        SmartPtr<CResourceType> type;
        type.Attach(shard ? FindShardTypeOrRandom(*params) : FindHoardTypeOrRandom(*params, terrain));
        if (!type) {
            return;
        }
        // The post has its own host guard, so in multiplayer a client's call ends there without
        // spawning anything.
        if (immediate) {
            PostSpawnResourceHoard(displayName, x, y, type->GetInternalName(), shard ? 1 : 0, std::string(), 0, 0);
            return;
        }
        CResourceHoard* made = shard ? CreateShard(givenName, x, y, type.Get(), facing, -1)
                                     : CreateResourceHoard(givenName, x, y, type.Get(), facing, NO_ID);
        if (made != nullptr) {
            made->Release();
        }
        return;
    }
    case GAME_OBJECT_KIND_WORLD_PROP:
        CreateWorldProp(givenName, x, y, params->GetDataTypeName(), 0, 0, 0, nullptr, facing, 0, 1.0f, 1);
        return;
    default:
        return;
    }
}

// Puts at most one decorative prop on the tile. The chance is rolled first and the tile is checked
// afterwards, so a successful roll on an unsuitable tile is simply lost and not made up elsewhere.
void CWorld::PlaceEnvironmentProp(int32_t x, int32_t y, int32_t tactical)
{
    const int32_t density = CMapGenerator::GetEnvironmentPropDensity();
    if (density <= 0) {
        return;
    }
    // Density 3 picks divisor 4, a prop on about one tile in four. Values above 5 are held at 5,
    // whose divisor 1 lets each roll pass; the clamp also keeps the index inside the table.
    const int32_t divisor = PROP_DIVISORS[(density > 5 ? 5 : density) - 1];
    if (platform::CrtRand() % divisor != 0) {
        return;
    }
    if (MapData == nullptr || x < 0 || y < 0 || MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0 ||
        MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) != 0) {
        return;
    }
    SmartPtr<CTerrainType> type;
    type.Attach(MapData->GetTileTerrainType(uint32_t(x), uint32_t(y)));
    const int32_t environment = MapData->GetTileEnvironment(uint32_t(x), uint32_t(y));
    // A terrain without props for this environment is left alone before a pick is asked of it.
    if (!type || type->GetEnvironmentPropCount(environment) <= 0) {
        return;
    }
    // Keeps props from piling up when the same tile changes again, and keeps them out of rivers.
    if (IsWorldPropAtTile(x, y, tactical != 0) != 0 || MapData->TileHasRiver(uint32_t(x), uint32_t(y)) != 0) {
        return;
    }
    const char* prop = type->PickEnvironmentProp(environment);
    // The pick may bring no name, and then no prop is made.
    if (HasParamsText(prop)) {
        CreateWorldProp(nullptr, x, y, prop, 1, 0, tactical, nullptr, -1, 0, 1.0f, 1);
    }
}
