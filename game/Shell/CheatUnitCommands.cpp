// The cheat commands that act on the selected unit and the units with it.
#include "game/Shell/CheatCommandParts.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/UnitType.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <string>
#include <vector>

namespace
{
// A clone's number, counted over the run of the program so that clones of
// clones keep distinct names.
int32_t g_CloneCounter = 0;

constexpr float CHEAT_REFRESH_MANA = 100.0f;

// The units on the subject unit's tile and every member of each, one
// reference each (released by the caller).
std::vector<CUnit*> CollectCheatTileUnits(const SCheatSubject& subject)
{
    // The caller must have checked subject.unit, which is used here without a test.
    std::vector<CUnit*> units;
    subject.world->CollectUnitsAtTile(subject.unit->GetTileX(), subject.unit->GetTileY(), units, true);
    // The count is fixed before members are appended, so the loop walks just the units found on
    // the tile and not the members it adds. Two units with 3 and 0 members give onTile = 2 and a
    // list of 5. Units are reached by index because push_back may move the vector's storage.
    const size_t onTile = units.size();
    for (size_t i = 0; i < onTile; ++i) {
        for (uint32_t m = 0; m < units[i]->GetArmyMemberCount(); ++m) {
            if (CUnit* member = units[i]->GetArmyMember(m)) {
                units.push_back(member);
            }
        }
    }
    return units;
}

// Does not write the level: the unit is asked to take on the experience that
// GetNextLevelExperience reports. TileUnitsLoseLevel, by contrast, sets the level directly.
void CheatGainOneLevel(CUnit& unit)
{
    unit.RequestIncrementExperience(unit.GetNextLevelExperience());
}

// The city a selected object stands for: a city tile's city or an
// improvement's; with a reference, or null.
CCity* FindCheatCityOfObject(const CWorld& world, CBasicGameObject* object)
{
    // A null object is allowed: dynamic_cast of null gives null, so both tests fail and the result
    // is null.
    if (auto* tile = dynamic_cast<CCityTileObject*>(object)) {
        return world.GetCityByID(tile->GetCityId());
    }
    if (auto* improvement = dynamic_cast<CImprovement*>(object)) {
        return world.GetCityByID(improvement->GetOwnerCityID());
    }
    return nullptr;
}
} // namespace

int32_t cheat::GainLevelOrPopulation(SCheatSubject& subject)
{
    // The unit takes precedence, and the city grows only when no unit is selected.
    if (subject.unit) {
        CheatGainOneLevel(*subject.unit);
        return 1;
    }
    if (subject.city) {
        subject.city->AdjustPopulation(1000, 1);
        return 1;
    }
    return 0;
}

int32_t cheat::TileUnitsGainLevel(SCheatSubject& subject)
{
    if (!subject.unit) {
        return 0;
    }
    std::vector<CUnit*> units = CollectCheatTileUnits(subject);
    for (CUnit* unit : units) {
        CheatGainOneLevel(*unit);
    }
    // Gives back the one reference per entry that CollectCheatTileUnits took, so no return may be
    // placed between the two calls.
    ReleaseAllAndClear(units);
    return 1;
}

int32_t cheat::TileUnitsLoseLevel(SCheatSubject& subject)
{
    if (!subject.unit) {
        return 0;
    }
    std::vector<CUnit*> units = CollectCheatTileUnits(subject);
    for (CUnit* unit : units) {
        // Level 1 is the floor: a unit at 2 drops to 1 and a unit at 1 is left alone. The command
        // still answers 1 when no unit was lowered.
        if (unit->GetLevel() >= 2) {
            unit->SetLevel(unit->GetLevel() - 1, 0);
        }
    }
    ReleaseAllAndClear(units);
    return 1;
}

int32_t cheat::GiveItems(SCheatSubject& subject, bool everyType)
{
    if (!subject.unit) {
        return 0;
    }
    // The types are gathered before any is given, because the last one that qualifies is known
    // only once the whole registry has been read.
    std::vector<CGameItemType*> types;
    for (int32_t i = 0; i < GetGameItemTypeCount(); ++i) {
        CGameItemType* type = GetGameItemTypeByIndex(i, 0);
        if (type != nullptr && (everyType || (!type->IsClothes() && !type->IsHair()))) {
            types.push_back(type);
        }
    }
    for (size_t i = 0; i < types.size(); ++i) {
        // Only the last asks the unit's panels to refresh: one redraw, not
        // one per item.
        const int32_t refresh = everyType && i + 1 == types.size() ? 1 : 0;
        subject.unit->RequestAddPersonalItem(types[i], 0, 1, refresh);
    }
    return types.empty() ? 0 : 1;
}

int32_t cheat::CloneUnit(SCheatSubject& subject)
{
    if (!subject.unit || subject.unit->GetUnitType() == nullptr) {
        return 0;
    }
    CUnit& unit = *subject.unit;
    // The number is raised before use, so the first clone of "Guard" is "Guard-1" and a clone of
    // that one is "Guard-1-2". A creation that fails still uses its number up.
    const std::string name = unit.GetName() + "-" + std::to_string(++g_CloneCounter);
    SmartPtr<CWorldUnit> clone;
    // Champions and ordinary units have separate creation calls. Both get the source's owner,
    // tile, type and level; its items and current hit points are not carried over here.
    if (unit.IsChampion()) {
        clone.Attach(subject.world->CreateChampion(unit.GetOwner(), name.c_str(), unit.GetTileX(), unit.GetTileY(),
                                                   1, unit.GetUnitType(), unit.GetLevel(), -1, -1, 0));
    } else {
        clone.Attach(subject.world->CreateUnit(unit.GetOwner(), name.c_str(), unit.GetTileX(), unit.GetTileY(),
                                               unit.GetUnitType(), unit.GetLevel(), -1, -1));
    }
    auto* made = dynamic_cast<CUnit*>(clone.Get());
    if (made == nullptr) {
        return 0;
    }
    // The grouping brings the formation that fits its troop count, which is
    // the source's own for the same grouping.
    made->SetGroupingType(unit.GetGroupingType());
    return 1;
}

int32_t cheat::TakeUnitOrCity(SCheatSubject& subject)
{
    CPlayer* local = subject.GetLocalPlayer();
    if (local == nullptr) {
        return 0;
    }
    if (subject.unit) {
        CPlayer* owner = subject.world->GetPlayer(subject.unit->GetOwner());
        // A unit that is already the local player's ends the command here; it does not go on to
        // try the city.
        if (owner == nullptr || owner == local) {
            return 0;
        }
        owner->TransferUnit(subject.unit.Get(), local);
        return 1;
    }
    if (!subject.selected) {
        return 0;
    }
    SmartPtr<CCity> city;
    // Works from the selected object rather than subject.city, because the helper also finds a
    // city through one of its tiles. The reference it returns is held by the smart pointer until
    // the function ends.
    city.Attach(FindCheatCityOfObject(*subject.world, subject.selected.Get()));
    if (!city || city->GetOwnerPlayerId() == subject.world->LocalPlayerIndex) {
        return 0;
    }
    city->ChangeOwnerByConquest(subject.world->LocalPlayerIndex);
    return 1;
}

int32_t cheat::GiveUnitToTerritoryOwner(SCheatSubject& subject)
{
    CPlayer* local = subject.GetLocalPlayer();
    // Only a unit of the local player can be given away.
    if (!subject.unit || local == nullptr || subject.unit->GetOwner() != subject.world->LocalPlayerIndex) {
        return 0;
    }
    int32_t owner = subject.world->GetTileOwner(subject.unit->GetTileX(), subject.unit->GetTileY());
    // With the local player at 0, a unit on a tile of player 2 goes to player 2, while a tile
    // owner of -1 or 0 sends it to the wild creatures' player.
    if (owner < 0 || owner == subject.world->LocalPlayerIndex) {
        owner = subject.world->WildCreaturesPlayerIndex;
    }
    CPlayer* newOwner = subject.world->GetPlayer(owner);
    if (newOwner == nullptr || newOwner == local) {
        return 0;
    }
    local->TransferUnit(subject.unit.Get(), newOwner);
    return 1;
}

int32_t cheat::RefreshUnit(SCheatSubject& subject)
{
    if (!subject.unit) {
        return 0;
    }
    CUnit& unit = *subject.unit;
    unit.SetMovesLeft(unit.CalculateMaxMoves());
    unit.SetHitPoints(unit.GetHitPointsStat());
    // The mana goes to the unit's owner, who need not be the local player.
    if (CPlayer* owner = subject.world->GetPlayer(unit.GetOwner())) {
        owner->AdjustResource("Mana", CHEAT_REFRESH_MANA, 0, 0.0f, 1);
    }
    // Drawn whether or not the unit shows: the game's random stream stays
    // where it would be with the unit on screen.
    const float red = float(platform::CrtRand() % 255) / 255.0f;
    // Separate statements keep the draws in the order red, green, blue. Each remainder lies
    // between 0 and 254, so a channel runs from 0 to about 0.996.
    const float green = float(platform::CrtRand() % 255) / 255.0f;
    const float blue = float(platform::CrtRand() % 255) / 255.0f;
    const float alpha = 128.0f / 255.0f;
    // Every figure of the unit's group of character models takes it.
    void* out = nullptr;
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(unit.GetGraphic());
    // Still answers 1 without a group graphic, since moves, hit points and mana have been restored
    // by now and only the tint is left out.
    if (!graphic || !graphic->QueryInterface(IID_MULTI_CHARACTER_GRAPHIC, &out) || out == nullptr) {
        return 1;
    }
    auto* group = static_cast<IMultiCharacterGraphic*>(out);
    for (uint32_t index = 0; index < group->GetMemberCount(); ++index) {
        SmartPtr<CSceneNode> member;
        member.Attach(group->GetMember(index));
        // Reset for each figure, so that a failed query cannot leave the previous figure's pointer
        // in use.
        void* face = nullptr;
        if (member && member->QueryInterface(IID_CHARACTER_GRAPHIC, &face) && face != nullptr) {
            auto* character = static_cast<ICharacterGraphic*>(face);
            character->SetColor1(red, green, blue, alpha);
            character->Release();
        }
    }
    // Returns the reference gained from QueryInterface; the graphic's own reference is dropped by
    // its smart pointer.
    group->Release();
    return 1;
}

int32_t cheat::WearDownUnit(SCheatSubject& subject)
{
    if (!subject.unit) {
        return 0;
    }
    CUnit& unit = *subject.unit;
    unit.SetMovesLeft(unit.CalculateMaxMoves());
    // Takes one hit point and stops at zero: 10 becomes 9 and 0 stays 0. The moves are refilled
    // all the same, so the unit can go on moving while it is worn down.
    unit.SetHitPoints(unit.GetHitPoints() > 0 ? unit.GetHitPoints() - 1 : 0);
    return 1;
}
