#include "SpellCastScene.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// The scene's layout, in tiles from the caster: the friend beside it, the
// enemies two and three tiles on (within every sample spell's range), the
// empty tile on the other side and the city further off (cities keep their
// distance from one another, not from units).
struct SSceneOffset
{
    int32_t dx;
    int32_t dy;
};
constexpr SSceneOffset SCENE_FRIEND = {1, 0};
constexpr SSceneOffset SCENE_ENEMY = {2, 1};
constexpr SSceneOffset SCENE_SECOND_ENEMY = {3, 1};
constexpr SSceneOffset SCENE_EMPTY = {-1, 0};
constexpr SSceneOffset SCENE_CITY = {0, 3};
constexpr SSceneOffset SCENE_OFFSETS[] = {{0, 0}, SCENE_FRIEND, SCENE_ENEMY, SCENE_SECOND_ENEMY, SCENE_EMPTY,
                                          SCENE_CITY};

constexpr int32_t SCENE_TERRAIN_LAND = 0;
constexpr int32_t SCENE_MARGIN = 2;

// On the console and in the log.
void ReportSpellCastSceneError(const std::string& message)
{
    std::fprintf(stderr, "ERROR: spellcast: %s\n", message.c_str());
    EchoDebugMessage("ERROR: spellcast: %s", message.c_str());
}

bool IsSceneLand(const CWorld& world, int32_t x, int32_t y)
{
    const CMapTileInfo* tile = world.MapData->PeekTile(uint32_t(x), uint32_t(y));
    return tile != nullptr && tile->GetTerrainCategory() == SCENE_TERRAIN_LAND &&
           world.FindUnitAtTile(x, y) == nullptr && world.GetCityAtTile(x, y) == nullptr;
}

// The first tile, rows first, from which every tile of the layout is empty
// land.
bool FindSceneOrigin(const CWorld& world, int32_t& originX, int32_t& originY)
{
    const int32_t width = int32_t(world.MapData->GetWidth());
    const int32_t height = int32_t(world.MapData->GetHeight());
    for (int32_t y = SCENE_MARGIN; y < height - SCENE_MARGIN; ++y) {
        for (int32_t x = SCENE_MARGIN; x < width - SCENE_MARGIN; ++x) {
            bool fits = true;
            for (const SSceneOffset& offset : SCENE_OFFSETS) {
                fits = fits && IsSceneLand(world, x + offset.dx, y + offset.dy);
            }
            if (fits) {
                originX = x;
                originY = y;
                return true;
            }
        }
    }
    return false;
}

// A plain trained unit type: the first that is neither a sovereign nor a
// champion, else the first of all. With a reference for the caller.
CUnitType* FindSceneUnitType()
{
    for (int32_t index = 0; index < GetUnitTypeCount(); ++index) {
        CUnitType* type = GetUnitTypeByIndex(index);
        if (type != nullptr && type->IsSovereign() == 0 && type->IsChampion() == 0) {
            return type;
        }
        if (type != nullptr) {
            type->Release();
        }
    }
    return GetUnitTypeCount() > 0 ? GetUnitTypeByIndex(0) : nullptr;
}

int32_t FindNextMajorPlayer(const CWorld& world, int32_t after)
{
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        if (index != after && world.IsMajorPlayer(index) != 0) {
            return index;
        }
    }
    return -1;
}

CUnit* PlaceSceneUnit(CWorld& world, int32_t owner, const char* name, int32_t x, int32_t y, CUnitType* type)
{
    CWorldUnit* made = world.CreateUnit(owner, name, x, y, type, 1, -1, -1);
    auto* unit = dynamic_cast<CUnit*>(made);
    if (unit == nullptr) {
        if (made != nullptr) {
            made->Release();
        }
        ReportSpellCastSceneError(std::string("the unit ") + name + " could not be made at " + std::to_string(x) + ", " +
                                  std::to_string(y));
    }
    return unit;
}

void ReleaseSceneObject(CCoreRefCount*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}
} // namespace

SSpellCastScene::~SSpellCastScene()
{
    for (CCoreRefCount* object : {static_cast<CCoreRefCount*>(caster), static_cast<CCoreRefCount*>(friendUnit),
                                  static_cast<CCoreRefCount*>(enemy), static_cast<CCoreRefCount*>(secondEnemy),
                                  static_cast<CCoreRefCount*>(city)}) {
        ReleaseSceneObject(object);
    }
}

int BuildSpellCastScene(CWorld& world, SSpellCastScene& scene)
{
    scene.casterPlayer = world.LocalPlayerIndex;
    // The wild creatures are every player's fair target; another major
    // player only once players keep relations.
    scene.enemyPlayer = world.GetWildCreaturesPlayer() != nullptr ? world.WildCreaturesPlayerIndex
                                                                   : FindNextMajorPlayer(world, scene.casterPlayer);
    SmartPtr<CUnitType> held;
    held.Attach(FindSceneUnitType());
    CUnitType* unitType = held.Get();
    int32_t x = 0;
    int32_t y = 0;
    if (world.MapData == nullptr || scene.casterPlayer < 0 || scene.enemyPlayer < 0 || unitType == nullptr ||
        !FindSceneOrigin(world, x, y)) {
        ReportSpellCastSceneError("the map has no room for a caster, two players' units and a city");
        return 0;
    }
    scene.caster = PlaceSceneUnit(world, scene.casterPlayer, "Caster", x, y, unitType);
    scene.friendUnit = PlaceSceneUnit(world, scene.casterPlayer, "Friend", x + SCENE_FRIEND.dx,
                                      y + SCENE_FRIEND.dy, unitType);
    scene.enemy = PlaceSceneUnit(world, scene.enemyPlayer, "Enemy", x + SCENE_ENEMY.dx, y + SCENE_ENEMY.dy, unitType);
    scene.secondEnemy = PlaceSceneUnit(world, scene.enemyPlayer, "SecondEnemy", x + SCENE_SECOND_ENEMY.dx,
                                       y + SCENE_SECOND_ENEMY.dy, unitType);
    // Only human players' units see; a game of computer players has no
    // explored tile, and the casts must not fail for fog. Revealed before
    // the city is founded, so that the city takes its site as it is (a
    // computer player's floor raises the yields of unexplored land).
    if (CSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->GetVisibilityGrid()->SetRevealAll(true);
    }
    scene.city = world.CreateCity(scene.casterPlayer, "Castwick", -1, x + SCENE_CITY.dx, y + SCENE_CITY.dy,
                                  "Outpost", 0, 1, 0, -1, 1, 0);
    scene.emptyX = x + SCENE_EMPTY.dx;
    scene.emptyY = y + SCENE_EMPTY.dy;
    if (scene.caster == nullptr || scene.friendUnit == nullptr || scene.enemy == nullptr ||
        scene.secondEnemy == nullptr || scene.city == nullptr) {
        ReportSpellCastSceneError("the scene could not be built at " + std::to_string(x) + ", " + std::to_string(y));
        return 0;
    }
    scene.caster->SetCanCastSpells(1);
    return 1;
}

bool IsSpellCastOnWorldMapTarget(const CSpellDef& spell)
{
    // Target types by their number: the tactical spells are cast in battles,
    // the whole-side kinds (AllFriendlyUnits, AllFriendlySummonedUnits,
    // AllEnemyUnits, RandomEnemyUnit) there too. Ranged attacks and special
    // abilities come with a unit's equipment, never from the spell book.
    constexpr int32_t SPELL_TYPE_TACTICAL = 1;
    const int32_t targetType = spell.GetSpellTargetType();
    return spell.GetSpellType() != SPELL_TYPE_TACTICAL && targetType != 2 && targetType != 3 && targetType != 6 &&
           targetType != 7 && spell.IsRangedAttack() == 0 && spell.IsSpecialAbility() == 0;
}

bool ChooseSpellCastTarget(const CSpellDef& spell, const SSpellCastScene& scene, int32_t& x, int32_t& y,
                           std::string& description)
{
    if (!IsSpellCastOnWorldMapTarget(spell) || scene.caster == nullptr) {
        return false;
    }
    const CBasicGameObject* target = nullptr;
    switch (spell.GetSpellTargetType()) {
    case 1:  // FriendlyUnit
    case 4:  // FriendlyChampion
    case 20: // FriendlyChampionOrSov
    case 23: // FriendlyTrainedUnit
        target = scene.friendUnit;
        break;
    case 10: // Self
        target = scene.caster;
        break;
    case 5:  // EnemyUnit
    case 8:  // EnemyUnitIgnoreFriendly
    case 21: // EnemyCaster
    case 22: // EnemyTrainedUnit
        target = scene.enemy;
        break;
    case 14: // FriendlyCity
        x = scene.city->GetHubTileX();
        y = scene.city->GetHubTileY();
        description = std::string("city ") + scene.city->GetName();
        return true;
    default: // the tile kinds
        x = scene.emptyX;
        y = scene.emptyY;
        description = "empty tile";
        return true;
    }
    x = target->GetTileX();
    y = target->GetTileY();
    description = "unit " + target->GetName();
    return true;
}
