// The map modifiers that shape land, block tiles, place goodie huts, spawn
// monsters and set every major faction at war.
#include "game/World/WorldMapModifierEffects.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldProp.h"
#include "game/Player/TechManager.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/World/WorldMapModifierObjects.h"
#include "game/World/WorldModifierText.h"
#include "platform/os/AsciiText.h"

#include <string>
#include <vector>

namespace
{
using LandStep = int32_t (CWorld::*)(int32_t, int32_t, std::vector<CUnit*>&);

// Our name for the effect that grows every city's stock of the resource
// "StrVal" by "Value" percent.
constexpr const char* BOOST_CITY_STOCKS = "BoostCityStocksPercent";

// Monsters of a modifier come at this level for each step of the wild
// creatures' difficulty index (CWorld::GetDifficultyIndex).
constexpr int32_t MONSTER_LEVEL_PER_DIFFICULTY = 3;
// Goodie-hut rings widen until their inner radius reaches this far past the
// asked radius.
constexpr int32_t GOODIE_HUT_RING_REACH = 12;

// True in single player and on the host of a multiplayer game, false on a client that has joined
// one.
bool IsAuthoritative()
{
    const IGameContext& context = GetGameContext();
    return !context.IsMultiplayer() || context.IsHost();
}

// Applies one land step to each tile of a square with sides of 2 * radius + 1 tiles; radius 0
// shapes the centre alone.
void ShapeLand(CWorld& world, LandStep step, int32_t x, int32_t y, int32_t radius)
{
    std::vector<CUnit*> units;
    for (int32_t tileY = y - radius; tileY <= y + radius; ++tileY) {
        for (int32_t tileX = x - radius; tileX <= x + radius; ++tileX) {
            // Tiles beyond the map edge are left out, not moved inwards: radius 1 around (0, 0)
            // shapes four tiles instead of nine.
            if (tileX >= 0 && tileY >= 0 && tileX < world.GetMapWidth() && tileY < world.GetMapHeight()) {
                (world.*step)(tileX, tileY, units);
            }
        }
    }
    // The steps share one list of units, which are relocated once the whole square has its final
    // shape. Moving them after each tile could put a unit on ground that is about to change.
    world.RelocateDisplacedUnits(units);
}

void BlockTiles(CWorld& world, const COrvaneGameModifier& modifier, int32_t x, int32_t y, int32_t tactical)
{
    int32_t radius = WorldModifierTruncate(modifier.Radius);
    // A radius below 1, negative ones included, still covers the centre tile. A negative radius
    // would otherwise leave both loops empty.
    if (radius < 1) {
        radius = 0;
    }
    // The flag reads in reverse: BoolVal1 of 0 blocks the tiles, any other value opens them.
    const int32_t blocked = modifier.BoolVal1 == 0 ? 1 : 0;
    for (int32_t tileY = y - radius; tileY <= y + radius; ++tileY) {
        for (int32_t tileX = x - radius; tileX <= x + radius; ++tileX) {
            // Negative coordinates are dropped before either branch. In the world branch they
            // would otherwise turn into huge numbers in the unsigned casts.
            if (tileX < 0 || tileY < 0) {
                continue;
            }
            if (tactical != 0) {
                // The tactical branch has no upper bound of its own and goes by whether a tile
                // comes back. The tile carries a reference, released after use.
                if (CMapTileInfo* tile = world.GetTacticalMapTile(tileX, tileY)) {
                    tile->SetBlocked(blocked);
                    tile->Release();
                }
            } else if (world.MapData != nullptr && tileX < world.GetMapWidth() && tileY < world.GetMapHeight()) {
                world.MapData->SetTileBlocked(uint32_t(tileX), uint32_t(tileY), blocked);
            }
        }
    }
}

// Each tile of the square takes the named terrain, losing its objects but
// not its shards and units; the reshaped tiles are then refreshed.
void PlaceTerrain(CWorld& world, const COrvaneGameModifier& modifier, int32_t x, int32_t y)
{
    const int32_t radius = WorldModifierTruncate(modifier.Radius);
    for (int32_t tileY = y - radius; tileY <= y + radius; ++tileY) {
        for (int32_t tileX = x - radius; tileX <= x + radius; ++tileX) {
            if (tileX < 0 || tileY < 0 || tileX >= world.GetMapWidth() || tileY >= world.GetMapHeight()) {
                continue;
            }
            if (world.PaintTileTerrainByName(tileX, tileY, modifier.TerrainType.c_str(), 0, true, false, false) ==
                0) {
                return;
            }
            // Objects are rebuilt tile by tile, straight after the paint, while the refresh below
            // covers the whole square in one call.
            world.RebuildTileObjects(tileX, tileY);
        }
    }
    world.MarkTilesForRefresh(x, y, radius);
}

// The instance's own draw at creation picks plain land, hills or mountains.
void RandomTerraform(CWorld& world, const COrvaneGameModifierInstance& instance, int32_t x, int32_t y)
{
    static const char* const TERRAINS[] = {"Land", "HillsTerrain", "MountainRange"};
    // The sign is removed because the remainder of a negative number is negative in C++. A seed of
    // -7 becomes 7, and 7 % 3 = 1 picks HillsTerrain; left as it was, it would give index -1.
    const int32_t draw = instance.GetRollSeed() < 0 ? -instance.GetRollSeed() : instance.GetRollSeed();
    if (world.PaintTileTerrainByName(x, y, TERRAINS[draw % 3], 0, false, false, false) != 0) {
        // Marked with radius 1 although a single tile was painted. When the paint reports 0,
        // nothing is marked.
        world.MarkTilesForRefresh(x, y, 1);
    }
}

void PlaceWorldProp(CWorld& world, COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                    int32_t x, int32_t y, int32_t tactical)
{
    // Whatever prop stands on the tile goes first, so the new one replaces it.
    world.DestroyWorldPropAtTile(x, y, tactical != 0);
    CWorldProp* prop = nullptr;
    world.CreateWorldProp("", x, y, modifier.StrVal.c_str(), 0, 0, tactical, &prop, -1, 0, 1.0f, 0);
    if (prop != nullptr) {
        // The instance remembers the prop by its id, not by pointer, so the reference can be
        // released at once.
        instance.SetCreatedUnitID(prop->GetObjectID());
        prop->Release();
    }
}

// Anywhere (radius -1): "Value" props on spawn tiles, the first failure
// ending the round; otherwise one on the (overridden) tile.
void CreateWorldProps(CWorld& world, COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                      int32_t x, int32_t y, int32_t tactical)
{
    // The exact comparison works because -1 is a marker, not a measured size. Any other radius
    // means one prop on one tile, and its size plays no part.
    if (modifier.Radius != -1.0f) {
        // Both coordinates must be set for the override to count; with only one set, the caller's
        // tile is used. CreateGoodieHut treats each axis on its own.
        if (modifier.OverrideX != -1 && modifier.OverrideY != -1) {
            x = modifier.OverrideX;
            y = modifier.OverrideY;
        }
        // The single prop's tile is noted on the instance only when the modifier has a duration or
        // a per-turn setting.
        if (modifier.Duration != 0 || modifier.PerTurn != 0) {
            instance.SetTargetTile(x, y);
        }
        PlaceWorldProp(world, instance, modifier, x, y, tactical);
        return;
    }
    // The counter is compared with the unrounded value, so a fraction adds one more round: 2.5
    // runs for k = 0, 1 and 2 and makes three props. A value of 0 or less makes none.
    for (int32_t k = 0; float(k) < modifier.Value; ++k) {
        int32_t tileX = -1;
        int32_t tileY = -1;
        if (world.PickRandomSpawnTile(tileX, tileY, 0, 0) == 0) {
            EchoDebugMessage("CWorld::ApplyGameModifier_Map Failed to find a valid spawn tile");
            return;
        }
        instance.SetTargetTile(tileX, tileY);
        PlaceWorldProp(world, instance, modifier, tileX, tileY, tactical);
    }
}

// Rings (R/2, R) first, then (k-1, k) for k from R while k stays within the
// reach past R: a crowded neighbourhood pushes the hut outwards.
bool PickGoodieHutTile(const CWorld& world, const CGoodieHutType& type, int32_t x, int32_t y, float radius,
                       int32_t& outX, int32_t& outY)
{
    const int32_t outer = WorldModifierTruncate(radius);
    if (world.PickPlacementTileInRing(&type, x, y, WorldModifierTruncate(radius * 0.5f), outer, outX, outY) != 0) {
        return true;
    }
    // With radius 6 the first try covers ring (3, 6); then come (5, 6), (6, 7) and so on up to
    // (16, 17), as k must stay below 6 + 12 = 18. The first tile found ends the search.
    for (int32_t k = outer; float(k) < radius + float(GOODIE_HUT_RING_REACH); ++k) {
        if (world.PickPlacementTileInRing(&type, x, y, k - 1, k, outX, outY) != 0) {
            return true;
        }
    }
    return false;
}

void CreateGoodieHut(CWorld& world, COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                     int32_t x, int32_t y)
{
    // In a multiplayer game only the host goes on from here, so a client neither picks a tile nor
    // makes a hut of its own, and its instance is not changed.
    if (!IsAuthoritative()) {
        return;
    }
    SmartPtr<CGoodieHutType> held;
    held.Attach(FindGoodieHutType(modifier.UnitClass.c_str()));
    // A borrowed pointer, good for as long as the smart pointer above holds the type, which is to
    // the end of the function.
    CGoodieHutType* type = held.Get();
    if (type == nullptr) {
        return;
    }
    // Each axis is overridden separately: OverrideX of 12 with OverrideY of -1 starts at column 12
    // in the caller's row.
    const int32_t startX = modifier.OverrideX != -1 ? modifier.OverrideX : x;
    const int32_t startY = modifier.OverrideY != -1 ? modifier.OverrideY : y;
    int32_t tileX = startX;
    int32_t tileY = startY;
    // A radius of 0 or less skips the search and uses the starting tile itself. With a positive
    // radius, a failed search ends the effect before anything is noted on the instance.
    if (modifier.Radius > 0.0f && !PickGoodieHutTile(world, *type, startX, startY, modifier.Radius, tileX, tileY)) {
        EchoDebugMessage("Could not find valid location for goodie hut with type %s", type->GetInternalName());
        return;
    }
    instance.SetTargetTile(tileX, tileY);
    int32_t id = -1;
    CGoodieHut* hut = nullptr;
    // The 9 is the facing and asks for a random one. The last argument is BoolVal1 reversed: it is
    // true when the flag is 0.
    world.CreateGoodieHut(modifier.StrVal.c_str(), tileX, tileY, type, 9, &id, false, &hut, modifier.BoolVal1 == 0);
    if (hut != nullptr) {
        hut->Release();
    }
    // The id is stored whether or not a hut pointer came back; it stays at its starting -1 if the
    // call does not write it.
    instance.SetCreatedUnitID(id);
}

// Creates no unit itself: it fills one set of spawn fields and posts it once per monster, with
// only the tile changing between posts.
void SpawnMonsters(CWorld& world, const COrvaneGameModifier& modifier, int32_t x, int32_t y)
{
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(modifier.UnitClass.c_str()));
    if (type.Get() == nullptr) {
        return;
    }
    SSpawnUnitFields fields;
    fields.owner = world.WildCreaturesPlayerIndex;
    // The modifier's own text names the monsters; when it is empty, they take the unit type's
    // display name.
    fields.name = modifier.StrVal.empty() ? type->GetDisplayName() : modifier.StrVal;
    fields.unitTypeName = modifier.UnitClass;
    SmartPtr<CUnitGroupingType> grouping;
    grouping.Attach(FindUnitGroupingType(modifier.StrVal2.c_str()));
    // The lookup only tests that the grouping exists. An unknown name is not passed on, and the
    // monsters are still spawned.
    if (grouping.Get() != nullptr) {
        fields.groupingName = modifier.StrVal2;
    }
    // A difficulty index of 2 gives level 6, an index of 0 gives level 0.
    fields.level = MONSTER_LEVEL_PER_DIFFICULTY * world.GetDifficultyIndex();
    const int32_t radius = WorldModifierTruncate(modifier.Radius);
    for (int32_t k = 0; float(k) < modifier.Value; ++k) {
        int32_t tileX = -1;
        int32_t tileY = -1;
        if (modifier.Radius > 0.0f) {
            // The ring runs from half the radius to the full radius, so the monsters keep some
            // distance from the centre tile.
            if (world.PickRandomTileInRing(x, y, WorldModifierTruncate(modifier.Radius * 0.5f), radius, tileX, tileY,
                                           1, nullptr, 1) == 0) {
                // A failed pick costs only this one monster, so fewer than the asked number may
                // appear. In the anywhere case below, a failure ends the whole round.
                continue;
            }
        } else if (modifier.Radius == -1.0f) {
            if (world.PickRandomSpawnTile(tileX, tileY, 0, 0) == 0) {
                EchoDebugMessage("CWorld::ApplyGameModifier_Map Failed to find a valid spawn tile");
                return;
            }
        } else {
            // A radius of 0, or a negative one other than -1, names neither a ring nor the whole
            // map, so nothing is spawned.
            return;
        }
        fields.column = tileX;
        fields.row = tileY;
        world.PostSpawnUnit(fields);
    }
}

// A human caster's owner sees the square around the tile; the source goes
// by the instance's serial so that ending the modifier can withdraw it.
void Reveal(CWorld& world, COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier, int32_t x,
            int32_t y)
{
    SmartPtr<CUnit> caster;
    caster.Attach(instance.GetActingUnit());
    // Without an acting unit there is no owner to show the tiles to, and the check below ends the
    // effect.
    CPlayer* owner = caster.Get() != nullptr ? world.GetPlayer(caster->GetOwner()) : nullptr;
    CSectorMapper* mapper = GetWorldSectorMapper();
    // The order of the tests matters: the owner and the mapper are each checked for null before
    // they are used.
    if (owner == nullptr || owner->IsHuman() == 0 || mapper == nullptr || mapper->GetVisibilityGrid() == nullptr) {
        return;
    }
    // The sight range comes from Value, not from Radius, and is cut to a whole number before it
    // goes back to a float.
    mapper->GetVisibilityGrid()->AddSightSource(x, y, float(WorldModifierTruncate(modifier.Value)),
                                                owner->GetPlayerIndex(), int32_t(instance.GetSerial()));
}

// Every pair of living major factions that has met and is neither allied
// nor on one team goes to war; players at war already stay so.
void DeclareGeneralWar(CWorld& world)
{
    std::vector<CPlayer*> factions;
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        CPlayer* player = world.GetPlayer(index);
        if (IsLivingPlayer(player) && CWorld::IsMajorFactionPlayer(player)) {
            factions.push_back(player);
        }
    }
    for (CPlayer* first : factions) {
        // Both loops run over the full list, so each pair comes up twice, once from either side:
        // three factions give six passes. The relation is therefore read in both directions.
        for (CPlayer* second : factions) {
            if (first == second) {
                continue;
            }
            const int32_t level = int32_t(second->GetRelationLevelWith(first->GetPlayerIndex()));
            // Levels 1 to 9 lead to war; 0 and 10 are already outside the range.
            if (level > 0 && level < 10) {
                // War is requested from both sides, so neither faction depends on the other's
                // request.
                first->RequestDeclareWarOn(second->GetPlayerIndex(), 0);
                second->RequestDeclareWarOn(first->GetPlayerIndex(), 0);
            }
        }
    }
}
} // namespace

// Picks the effect by the modifier's attribute name, ignoring case, and runs it at once. A true
// result for the names handled here means the name was recognised, not that something changed:
// SpawnMonster with an unknown unit class still returns true.
bool ApplyMapModifierEffect(CWorld& world, COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                            int32_t x, int32_t y, int32_t tactical)
{
    const std::string& attribute = modifier.Attribute;
    // Pairs each name with the member function that shapes one tile, so the four land effects
    // share the square walk in ShapeLand. Whole names are compared, so the order of the entries
    // does not matter.
    const struct
    {
        const char* name;
        LandStep step;
    } landSteps[] = {
        {"GreaterRaiseLand", &CWorld::GreaterRaiseLandAt},
        {"RaiseLand", &CWorld::RaiseLandAt},
        {"GreaterLowerLand", &CWorld::GreaterLowerLandAt},
        {"LowerLand", &CWorld::LowerLandAt},
    };
    for (const auto& land : landSteps) {
        if (platform::EqualsNoCase(attribute, land.name)) {
            ShapeLand(world, land.step, x, y, WorldModifierTruncate(modifier.Radius));
            return true;
        }
    }
    if (platform::EqualsNoCase(attribute, "BlockTile")) {
        BlockTiles(world, modifier, x, y, tactical);
    } else if (platform::EqualsNoCase(attribute, "CreateGoodieHut")) {
        CreateGoodieHut(world, instance, modifier, x, y);
    } else if (platform::EqualsNoCase(attribute, "SpawnMonster")) {
        SpawnMonsters(world, modifier, x, y);
    } else if (platform::EqualsNoCase(attribute, "Reveal")) {
        Reveal(world, instance, modifier, x, y);
    } else if (platform::EqualsNoCase(attribute, "AllPlayersDeclareWar")) {
        DeclareGeneralWar(world);
    } else if (platform::EqualsNoCase(attribute, BOOST_CITY_STOCKS)) {
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceType(modifier.StrVal.c_str()));
        // The tactical flag and the resource are tested in the loop condition: on a tactical map,
        // or with an unknown resource, the loop makes no pass and the effect still counts as
        // handled.
        for (int32_t index = 0; tactical == 0 && resource.Get() != nullptr && index < world.GetNumPlayers(); ++index) {
            CPlayer* player = world.GetPlayer(index);
            if (IsLivingPlayer(player)) {
                // The percentage becomes a fraction: a Value of 25 is passed as 0.25.
                player->BoostCityResourceStocks(modifier.StrVal.c_str(), modifier.Value / 100.0f);
            }
        }
    } else if (platform::EqualsNoCase(attribute, "PlaceTerrain")) {
        PlaceTerrain(world, modifier, x, y);
    } else if (platform::EqualsNoCase(attribute, "RandomTerraform")) {
        // The modifier is not passed on, so its radius and terrain name have no influence; the
        // tile and the instance's seed decide.
        RandomTerraform(world, instance, x, y);
    } else if (platform::EqualsNoCase(attribute, "CreateWorldProp")) {
        CreateWorldProps(world, instance, modifier, x, y, tactical);
    } else if (platform::EqualsNoCase(attribute, "AllPlayersResearchComplete")) {
        for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
            CPlayer* player = world.GetPlayer(index);
            // A player's tech manager can be null, so it is tested before use; living players who
            // are not major factions are passed over.
            if (IsLivingPlayer(player) && CWorld::IsMajorFactionPlayer(player) && player->GetTechManager() != nullptr) {
                player->GetTechManager()->CompleteCurrentResearch();
            }
        }
    } else {
        // Names not matched above go to the object effects, whose answer becomes the result.
        return ApplyMapModifierObjectEffect(world, instance, modifier, x, y, tactical);
    }
    return true;
}
