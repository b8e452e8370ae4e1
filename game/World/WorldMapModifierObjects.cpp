// The map modifiers that move the caster, set environments, create, replace
// or clear the objects of a tile, summon units, open quest locations, build
// a wild improvement or change a game constant.
#include "game/World/WorldMapModifierObjects.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestLocationChoice.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"
#include "game/World/WorldModifierText.h"
#include "platform/os/AsciiText.h"

#include <string>
#include <vector>

namespace
{
// Objects made here ask the world for a colour of its own choosing.
constexpr int32_t MAP_OBJECT_ANY_COLOUR = 9;
// How far out a quest location near the tile may go.
constexpr int32_t QUEST_NEAR_TILE_RINGS = 10;
// Every sub-tile of the tile.
constexpr uint32_t WILD_IMPROVEMENT_SUB_TILES = 15;

// The null test comes first because the map may not be loaded, and the size calls run only when it
// is. Upper bounds are exclusive: on a map 40 tiles wide, x = 39 passes and x = 40 fails. Helpers
// here call this before they touch a tile whose position came from a modifier, an offset or an
// override.
bool IsOnWorldMap(const CWorld& world, int32_t x, int32_t y)
{
    return world.MapData != nullptr && x >= 0 && y >= 0 && x < world.GetMapWidth() && y < world.GetMapHeight();
}

// The environment code a modifier names; unknown names are barren land.
int32_t MapModifierEnvironmentCode(const std::string& name)
{
    // Names compare without regard to case, so "deadenvironment" also gives 1.
    if (platform::EqualsNoCase(name, "DeadEnvironment")) {
        return 1;
    }
    if (platform::EqualsNoCase(name, "GrasslandEnvironment")) {
        return 2;
    }
    // Code 0 is also what a misspelt name gives, so a caller cannot tell a mistake in the data
    // from a wanted barren land.
    return 0;
}

// The caster's owner, with the caster held in caster.
CPlayer* MapModifierCasterOwner(CWorld& world, COrvaneGameModifierInstance& instance, SmartPtr<CUnit>& caster)
{
    // GetActingUnit hands out a counted reference, and Attach takes it over without adding
    // another. The smart pointer belongs to the calling function, so the unit stays held for as
    // long as that function works with it.
    caster.Attach(instance.GetActingUnit());
    // Null comes back both for a missing caster and for a caster whose owner is no player. A
    // caller that must tell the two apart looks at caster as well, as TransportCaster does.
    return caster.Get() != nullptr ? world.GetPlayer(caster->GetOwner()) : nullptr;
}

// Changes a square of tiles one by one through ChangeTileEnvironment, where "SetEnvironment" hands
// the whole radius to the world in one call. A radius of 0 changes the centre tile alone, and a
// negative one changes nothing because the loops do not start.
void PlaceEnvironment(CWorld& world, const COrvaneGameModifier& modifier, int32_t x, int32_t y)
{
    const int32_t radius = WorldModifierTruncate(modifier.Radius);
    const int32_t environment = MapModifierEnvironmentCode(modifier.TerrainType);
    for (int32_t tileY = y - radius; tileY <= y + radius; ++tileY) {
        for (int32_t tileX = x - radius; tileX <= x + radius; ++tileX) {
            // The square may hang over the edge of the map. With radius 1 at (0, 0) the loops
            // visit nine tiles from (-1, -1) to (1, 1), and the four on the map are changed.
            if (IsOnWorldMap(world, tileX, tileY)) {
                world.ChangeTileEnvironment(tileX, tileY, environment, 1);
            }
        }
    }
}

// The caster (with its army, when it is in one) goes to the tile, or to its
// owner's capital for "CapitalCity". The tile used is written back.
void TransportCaster(CWorld& world, COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                     int32_t& x, int32_t& y, int32_t tactical)
{
    SmartPtr<CUnit> caster;
    CPlayer* owner = MapModifierCasterOwner(world, instance, caster);
    // The caster is tested before the owner because the battle branch below needs no owner, while
    // the world branch does.
    if (caster.Get() == nullptr) {
        EchoDebugMessage("GameModifier Failed to Transport a Unit: No ParentUnit was Available");
        return;
    }
    if (tactical != 0) {
        // On a battle map the caster's battle unit goes, onto a free tile
        // of the map only.
        auto* battleUnit = dynamic_cast<CTacticalUnit*>(caster->GetTacticalUnit());
        CTacticalBattle* battle = battleUnit != nullptr ? battleUnit->GetBattle() : nullptr;
        // A null battle covers three cases: the caster has no battle unit, it is of another type
        // so that the cast gives null, or the unit is in no battle.
        if (battle == nullptr) {
            EchoDebugMessage("GameModifier Failed to Transport a Unit: No ParentUnit was Available");
            return;
        }
        // The limits are those of the battle map, not of the world, so IsOnWorldMap cannot be used
        // here. On an occupied or outside tile the unit stays where it is, with no message.
        if (x >= 0 && y >= 0 && x < battle->GetWidth() && y < battle->GetHeight() &&
            battle->FindTacticalUnitAt(x, y) == nullptr) {
            battleUnit->SetTilePosition(x, y, 0.0f, 0.0f, true);
        }
        return;
    }
    if (owner == nullptr) {
        return;
    }
    // This comparison is exact in case, unlike the attribute names: "capitalcity" would leave the
    // given tile in use.
    if (modifier.StrVal == "CapitalCity") {
        SmartPtr<CCity> capital;
        capital.Attach(owner->GetCapitalCity());
        // An owner without a capital keeps the tile that was passed in, and the caster still
        // travels there.
        if (capital.Get() != nullptr) {
            x = capital->GetHubTileX();
            y = capital->GetHubTileY();
        }
    }
    // Tested after the capital has had its say, so that the tile checked is the one travelled to.
    if (!IsOnWorldMap(world, x, y)) {
        return;
    }
    // When the caster is in an army, the army is the object that moves, so the members are not
    // torn apart. Otherwise the caster moves alone.
    SmartPtr<CUnit> mover(caster->GetArmy() != nullptr ? caster->GetArmy() : caster.Get());
    // A stationed unit leaves its city before it travels.
    mover->SetCity(nullptr);
    owner->TeleportUnit(*mover, x, y);
}

// Everything on a world-map tile goes, in the order the clearing follows:
// the first unit goes with its whole army, forests and swamps without the
// terrain changing.
void DestroyTileObjects(CWorld& world, int32_t x, int32_t y, int32_t tactical)
{
    // Nothing is cleared during a battle: x and y would then be battle tiles, and the calls below
    // work on the world map.
    if (tactical != 0 || !IsOnWorldMap(world, x, y)) {
        return;
    }
    world.ClearTileObjects(x, y, true, false, true, false, false, true, true, true, true, true);
    world.DestroyUnitAtTile(x, y);
    world.DestroyForestAtTile(x, y, -1, 0);
    world.DestroySwampAtTile(x, y, -1, 0);
}

// Fills in a summon request from the modifier and posts it. No unit comes back from the post, so
// this function cannot report whether one appeared.
void SummonForOwner(CWorld& world, COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                    int32_t x, int32_t y)
{
    SmartPtr<CUnit> caster;
    caster.Attach(instance.GetActingUnit());
    // Networked, only the machine that speaks for the owner (the host for a
    // computer player) posts the summon.
    if (caster.Get() == nullptr || world.PassesOwnerGuard(caster->GetOwner()) == 0) {
        return;
    }
    SSpawnUnitFields fields;
    fields.unitClass = ParseUnitClassName(modifier.StrVal2.c_str());
    // A class name that the parser does not know gives a negative number. Class 0 stands in for
    // it, so a bad name does not stop the summon.
    if (fields.unitClass < 0) {
        fields.unitClass = 0;
    }
    fields.owner = caster->GetOwner();
    fields.name = modifier.StrVal;
    fields.column = x;
    fields.row = y;
    fields.unitTypeName = modifier.UnitClass;
    fields.level = WorldModifierTruncate(modifier.Value);
    // A level of 0 is raised to 1, so a modifier that leaves Value at 0 summons a level 1 unit.
    // Negative levels pass through unchanged.
    if (fields.level == 0) {
        fields.level = 1;
    }
    world.PostSummonUnit(fields, -1, modifier.GetInternalName());
}

// The quest's name travels in the modifier's UnitClass field. The location goes on exactly the
// given tile or nowhere: there is no search for a free neighbour and no drawing of another quest,
// as CreateQuestLocationNearTile does.
void CreateQuestLocationAtTile(CWorld& world, const COrvaneGameModifier& modifier, int32_t x, int32_t y)
{
    if (!IsOnWorldMap(world, x, y) || !QuestDefExists(modifier.UnitClass)) {
        return;
    }
    SmartPtr<CQuestLocationType> type;
    type.Attach(ChooseQuestLocationType(modifier.UnitClass.c_str()));
    if (type.Get() == nullptr) {
        return;
    }
    world.CreateQuestLocation("", x, y, type.Get(), std::vector<int32_t>(), MAP_OBJECT_ANY_COLOUR,
                              modifier.UnitClass.c_str(), nullptr);
}

// Settles the quest first, then a location type that suits it, then a tile that suits the type.
// Each step needs the result of the one before, so the order is fixed. Failing at any of them
// leaves the map unchanged.
void CreateQuestLocationNearTile(CWorld& world, COrvaneGameModifierInstance& instance,
                                 const COrvaneGameModifier& modifier, int32_t x, int32_t y)
{
    std::string quest = modifier.UnitClass;
    // A name that is no known quest is not an error: a quest is drawn by the rating in Value
    // instead. An empty result means that the draw found none.
    if (!QuestDefExists(quest)) {
        quest = DrawQuestNameForSpawnRating(WorldModifierTruncate(modifier.Value));
    }
    if (quest.empty()) {
        return;
    }
    SmartPtr<CQuestLocationType> type;
    type.Attach(ChooseQuestLocationType(quest.c_str()));
    int32_t tileX = -1;
    int32_t tileY = -1;
    // The type is tested first so that the tile search is not asked with a null type. The search
    // writes the chosen tile into tileX and tileY, which are used only when it succeeds.
    if (type.Get() == nullptr ||
        world.FindQuestLocationTile(type.Get(), x, y, QUEST_NEAR_TILE_RINGS, tileX, tileY) == 0) {
        return;
    }
    CQuestLocation* made = nullptr;
    world.CreateQuestLocation("", tileX, tileY, type.Get(), std::vector<int32_t>(), MAP_OBJECT_ANY_COLOUR,
                              quest.c_str(), &made);
    SmartPtr<CQuestLocation> location;
    // made stays null unless the world fills it in, so the test below also covers a location that
    // was not created. Attach takes over the reference given out.
    location.Attach(made);
    SmartPtr<CUnit> caster;
    caster.Attach(instance.GetActingUnit());
    // The selection is a matter for the caster's own screen. On a machine whose local player does
    // not own the caster the location is still made, but nothing is selected there.
    if (location.Get() != nullptr && caster.Get() != nullptr && modifier.BoolVal1 != 0 &&
        caster->GetOwner() == world.LocalPlayerIndex) {
        SelectObjectOnMap(location.Get(), 1, 0, 0);
    }
}

// The new object hides from a local player who cannot see its tile.
void HideFromLocalPlayerIfUnseen(CWorld& world, CResourceHoard& hoard, int32_t x, int32_t y)
{
    // Without a sector mapper or a local player there is no view to judge by, and the object's
    // hidden state is left as it was made.
    const CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper != nullptr && world.GetLocalPlayer() != nullptr &&
        mapper->IsTileHiddenFromPlayer(x, y, world.LocalPlayerIndex)) {
        hoard.SetHidden(true);
    }
}

// Makes one object of the type, as a shard or a hoard according to the type itself. The id is
// passed on to the new object, and -1 asks for a fresh one.
void PlaceHoardOrShard(CWorld& world, COrvaneGameModifierInstance& instance, CResourceType& type, int32_t x,
                       int32_t y, int32_t id)
{
    // An override tile may point past the edge: nothing is placed there.
    if (!IsOnWorldMap(world, x, y)) {
        return;
    }
    SmartPtr<CResourceHoard> made;
    if (type.IsShard() != 0) {
        made.Attach(world.CreateShard(type.GetDisplayName().c_str(), x, y, &type, MAP_OBJECT_ANY_COLOUR, id));
    } else {
        made.Attach(
            world.CreateResourceHoard(type.GetDisplayName().c_str(), x, y, &type, MAP_OBJECT_ANY_COLOUR, id));
    }
    if (made.Get() == nullptr) {
        return;
    }
    // The id is recorded only after the object is known to exist, so a failed creation leaves the
    // instance's earlier id in place.
    instance.SetCreatedUnitID(made->GetObjectID());
    HideFromLocalPlayerIfUnseen(world, *made, x, y);
}

// Places one object on the tile itself when Radius is 0, or several scattered in a ring around it
// when Radius is above 0. x and y are references: an override tile written here reaches
// ApplyMapModifierObjectEffect, which may record it on the instance.
void CreateResourceHoards(CWorld& world, COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                          int32_t& x, int32_t& y)
{
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceTypeTimed(modifier.StrVal.c_str()));
    if (type.Get() == nullptr) {
        return;
    }
    // Both halves must be set for the override to count. An override of (12, -1) is ignored and
    // the given tile stays.
    if (modifier.OverrideX != -1 && modifier.OverrideY != -1) {
        x = modifier.OverrideX;
        y = modifier.OverrideY;
    }
    // A single object without scatter has one exact tile, so the instance can name it at once.
    // Scattered objects lie elsewhere than x and y.
    if (modifier.Value == 1.0f && modifier.Radius == 0.0f) {
        instance.SetTargetTile(x, y);
    }
    // The instance's recorded id names the first object only: each further
    // one takes a new id, so that no two objects share one.
    int32_t id = instance.GetCreatedUnitID();
    const int32_t outer = WorldModifierTruncate(modifier.Radius);
    // The count is compared as a float, so a fraction adds one more pass: a Value of 2.5 runs for
    // k = 0, 1 and 2. A Value of 0 or less places nothing.
    for (int32_t k = 0; float(k) < modifier.Value; ++k) {
        int32_t tileX = x;
        int32_t tileY = y;
        if (modifier.Radius > 0.0f) {
            // The inner edge of the ring is half the radius: Radius 4 scatters the objects between
            // rings 2 and 4.
            if (world.PickRandomTileInRing(x, y, WorldModifierTruncate(modifier.Radius * 0.5f), outer, tileX, tileY,
                                           1, nullptr, 1) == 0) {
                // A pass that finds no tile is lost, not repeated, so fewer objects than Value may
                // appear. The id is not used up by it and goes to the next pass.
                continue;
            }
        } else if (k > 0) {
            // Without a radius a second object would land on the same tile, so a Value of 3 with
            // Radius 0 still places one.
            return;
        }
        PlaceHoardOrShard(world, instance, *type, tileX, tileY, id);
        id = -1;
    }
}

// Unlike PlaceHoardOrShard this takes shard types alone, gives the shard no name of its own and
// does not hide it from the local player.
void CreateShardOnTile(CWorld& world, COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                       int32_t& x, int32_t& y)
{
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceShardType(modifier.StrVal.c_str()));
    if (type.Get() == nullptr) {
        return;
    }
    if (modifier.OverrideX != -1 && modifier.OverrideY != -1) {
        x = modifier.OverrideX;
        y = modifier.OverrideY;
    }
    // Recorded before the map test, so the instance names its tile even when no shard is made
    // there.
    instance.SetTargetTile(x, y);
    if (!IsOnWorldMap(world, x, y)) {
        return;
    }
    SmartPtr<CResourceHoard> shard;
    shard.Attach(world.CreateShard(nullptr, x, y, type.Get(), MAP_OBJECT_ANY_COLOUR, instance.GetCreatedUnitID()));
    if (shard.Get() != nullptr) {
        instance.SetCreatedUnitID(shard->GetObjectID());
    }
}

// The shard of the tile gives way to one of the type named by "StrVal",
// with the same colour; the improvement working it goes with it.
void ChangeShardType(CWorld& world, const COrvaneGameModifier& modifier, int32_t x, int32_t y)
{
    SmartPtr<CResourceHoard> old;
    old.Attach(world.FindShardAtTile(x, y));
    if (old.Get() == nullptr) {
        return;
    }
    // Read before the tile is cleared, since the new shard takes this value over from the old one.
    const int32_t colour = old->GetFacing();
    SmartPtr<CImprovement> improvement;
    improvement.Attach(world.GetImprovementAtTile(x, y));
    CPlayer* owner = improvement.Get() != nullptr ? world.GetPlayer(improvement->GetOwner()) : nullptr;
    // An owner city of -1 marks a wild improvement, which the player keeps track of directly. It
    // is taken from the player while it still stands on the tile, before the clearing below. One
    // that belongs to a city skips this step.
    if (owner != nullptr && improvement->GetOwnerCityID() == -1) {
        owner->RemoveWildImprovement(improvement.Get(), 0);
    }
    world.ClearTileObjects(x, y, true, false, false, false, false, false, true, false, false, false);
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceShardTypeByType(modifier.StrVal.c_str()));
    if (type.Get() == nullptr) {
        EchoDebugMessage("Modifier with attr = ChangeShardType unable to find shard type with type name = %s",
                         modifier.StrVal.c_str());
        return;
    }
    SmartPtr<CResourceHoard> shard;
    // The id of -1 gives the new shard an identity of its own; it does not inherit that of the old
    // shard.
    shard.Attach(world.CreateShard(nullptr, x, y, type.Get(), colour, -1));
}

// Has the caster's owner build the improvement through an ordinary build request, so the player's
// own building code decides whether the tile will do.
void BuildWildImprovement(CWorld& world, COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                          int32_t x, int32_t y)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(modifier.StrVal.c_str()));
    SmartPtr<CUnit> caster;
    CPlayer* owner = MapModifierCasterOwner(world, instance, caster);
    // Stays 0 when the type is unknown, when there is no owner or when the player's build call
    // fails, so the one warning below covers all three.
    int32_t built = 0;
    if (type.Get() != nullptr && owner != nullptr) {
        CImprovementBuildInfo request(owner->GetPlayerIndex(), type.Get());
        request.SetName(type->GetDisplayName().c_str());
        // 15 is 1 + 2 + 4 + 8, so the four lowest bits are set, one for each sub-tile.
        request.SetTile(x, y, SubTileData(WILD_IMPROVEMENT_SUB_TILES), 0);
        request.SetFlag(0);
        built = owner->BuildWildImprovement(request);
    }
    if (built == 0) {
        EchoDebugMessage("WARNING: Map modifier \"BuildWildImprovement\" failed to place an improvement");
    }
}
} // namespace

// Picks one branch by the attribute's name. True means that the name was recognised, not that the
// map changed, since helpers may skip their work without a word. Of the branches, only
// "TransportUnit" and "DestroyObjects" look at tactical; the others treat x and y as world tiles
// even when it is set.
bool ApplyMapModifierObjectEffect(CWorld& world, COrvaneGameModifierInstance& instance,
                                  const COrvaneGameModifier& modifier, int32_t x, int32_t y, int32_t tactical)
{
    const std::string& attribute = modifier.Attribute;
    // The branches that settle on another tile than the one given report it
    // here: a lasting instance records the tile its effect used.
    int32_t usedX = x;
    int32_t usedY = y;
    if (platform::EqualsNoCase(attribute, "TransportUnit")) {
        TransportCaster(world, instance, modifier, usedX, usedY, tactical);
    } else if (platform::EqualsNoCase(attribute, "PlaceEnvironment")) {
        PlaceEnvironment(world, modifier, x, y);
    } else if (platform::EqualsNoCase(attribute, "SetEnvironment")) {
        world.ChangeEnvironmentInRadius(x, y, WorldModifierTruncate(modifier.Radius),
                                        MapModifierEnvironmentCode(modifier.TerrainType));
    } else if (platform::EqualsNoCase(attribute, "ReviveLand")) {
        SmartPtr<CUnit> caster;
        CPlayer* owner = MapModifierCasterOwner(world, instance, caster);
        // -1 stands for no owner, so without a caster or a player the land is left alone instead
        // of being turned into some default terrain.
        const int32_t environment = owner != nullptr ? owner->GetEnvironmentTerrainType() : -1;
        if (environment >= 0) {
            world.ChangeEnvironmentInRadius(x, y, WorldModifierTruncate(modifier.Radius), environment);
        }
    } else if (platform::EqualsNoCase(attribute, "DestroyObjects")) {
        DestroyTileObjects(world, x, y, tactical);
    } else if (platform::EqualsNoCase(attribute, "SummonUnit")) {
        SummonForOwner(world, instance, modifier, x, y);
    } else if (platform::EqualsNoCase(attribute, "CreateQuestAtTile")) {
        CreateQuestLocationAtTile(world, modifier, x, y);
    } else if (platform::EqualsNoCase(attribute, "CreateQuestNearTile")) {
        CreateQuestLocationNearTile(world, instance, modifier, x, y);
    } else if (platform::EqualsNoCase(attribute, "ChangeWorld")) {
        COrvaneDefs* defs = GetGlobalDefs();
        // Both the constant's name and its new value come as text from the modifier. Missing
        // definitions and a refused change end in the same warning, and the branch still counts as
        // handled.
        if (defs == nullptr || defs->SetField(modifier.StrVal.c_str(), modifier.StrVal2.c_str()) == 0) {
            EchoDebugMessage("WARNING: Map modifier ChangeWorld could not set the game constant %s",
                             modifier.StrVal.c_str());
        }
    } else if (platform::EqualsNoCase(attribute, "CreateResourceHoard")) {
        CreateResourceHoards(world, instance, modifier, usedX, usedY);
    } else if (platform::EqualsNoCase(attribute, "CreateShard")) {
        CreateShardOnTile(world, instance, modifier, usedX, usedY);
    } else if (platform::EqualsNoCase(attribute, "ChangeShardType")) {
        ChangeShardType(world, modifier, x, y);
    } else if (platform::EqualsNoCase(attribute, "AllCitiesUnitTrainingComplete")) {
        // Every city of the world, whoever owns it.
        for (int32_t index = 0; index < world.GetNumCities(); ++index) {
            SmartPtr<CCity> city;
            city.Attach(world.GetCityByIndex(index));
            // A city on its way out is passed over, so no training is completed in a city that is
            // about to vanish.
            if (city.Get() != nullptr && !city->IsBeingRemoved()) {
                city->CompleteFirstTraining();
            }
        }
    } else if (platform::EqualsNoCase(attribute, "BuildWildImprovement")) {
        BuildWildImprovement(world, instance, modifier, x, y);
    } else {
        return false;
    }
    // An instance that lasts or repeats is ended later at its recorded tile. If a hoard modifier
    // given (3, 3) overrides to (12, 7) and has a Duration of 5, (12, 7) is recorded. A one-time
    // effect needs no record.
    if (modifier.Duration != 0 || modifier.PerTurn != 0) {
        instance.SetTargetTile(usedX, usedY);
    }
    return true;
}
