/*
 * Ties one modifier instance to what it was put on: a player, a unit, a city or a tile. Each
 * object is known both by pointer and by id, and the instance by pointer or, after a load, by
 * name; Resolve turns ids and names back into pointers through the world. Apply and IsFinished
 * call it first, so they also work on a freshly loaded target. References are held on the
 * instance, the unit and the city and dropped in Clear, while the player is a plain pointer. Where
 * several holders are set, the player comes before the unit, the unit before the city and the tile
 * last.
 */
#include "game/Spells/EnchantmentTarget.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

namespace
{
// Versions that added a field of the named record.
constexpr int32_t ENCHANTMENT_TARGET_PLAYER_ID_VERSION = 177;

// Called by the constructors, to match the Release in Clear.
void HoldEnchantmentInstance(COrvaneGameModifierInstance* instance)
{
    if (instance != nullptr) {
        instance->AddRef();
    }
}
}

SEnchantmentTarget::SEnchantmentTarget(COrvaneGameModifierInstance* instance, CPlayer* player, int32_t playerId)
    : instance(instance), player(player), playerId(playerId)
{
    HoldEnchantmentInstance(instance);
}

SEnchantmentTarget::SEnchantmentTarget(COrvaneGameModifierInstance* instance, CUnit* unit)
    : instance(instance), unit(unit)
{
    HoldEnchantmentInstance(instance);
    if (unit != nullptr) {
        unit->AddRef();
        // The id is kept beside the pointer, so the unit can still be named once the pointer is
        // gone.
        unitId = unit->GetObjectID();
    }
}

SEnchantmentTarget::SEnchantmentTarget(COrvaneGameModifierInstance* instance, CCity* city)
    : instance(instance), city(city)
{
    HoldEnchantmentInstance(instance);
    if (city != nullptr) {
        city->AddRef();
        cityId = city->GetCityID();
    }
}

SEnchantmentTarget::SEnchantmentTarget(COrvaneGameModifierInstance* instance, int32_t x, int32_t y)
    : instance(instance), tileX(x), tileY(y)
{
    HoldEnchantmentInstance(instance);
}

SEnchantmentTarget::~SEnchantmentTarget()
{
    Clear();
}

// Drops the references and the name but leaves the ids, the tile and the player pointer, so Load
// has to set those itself.
void SEnchantmentTarget::Clear()
{
    if (instance != nullptr) {
        instance->Release();
        instance = nullptr;
    }
    if (unit != nullptr) {
        unit->Release();
        unit = nullptr;
    }
    if (city != nullptr) {
        city->Release();
        city = nullptr;
    }
    instanceName.clear();
}

// Fills in only what is still null, so repeated calls neither look up again nor take a second
// reference on what is held. Without a world the answer is false even if the instance is already
// there.
bool SEnchantmentTarget::Resolve()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return false;
    }
    if (player == nullptr && playerId != -1) {
        player = world->GetPlayer(playerId);
    }
    if (unit == nullptr && unitId != -1) {
        unit = world->GetUnitByID(unitId);
    }
    if (city == nullptr && cityId != -1) {
        city = world->GetCityByID(cityId);
    }
    // The holders have to be found first, because the name is looked up in the holder; with none
    // found, the world's own modifiers are searched.
    if (instance == nullptr && !instanceName.empty()) {
        const char* name = instanceName.c_str();
        if (player != nullptr) {
            instance = player->FindTemporaryModifier(name);
        } else if (unit != nullptr) {
            instance = unit->FindModifierInstance(name);
        } else if (city != nullptr) {
            instance = city->FindModifierInstance(name);
        } else {
            instance = world->FindGameModifierInstance(name);
        }
    }
    return instance != nullptr;
}

int SEnchantmentTarget::Apply()
{
    CWorld* world = GetWorld();
    Resolve();
    if (instance == nullptr || world == nullptr) {
        // Nothing has been applied when this returns 0: either there is no world, or the instance
        // could not be found.
        return 0;
    }
    if (player != nullptr) {
        world->ApplyGameModifier_Player(instance, player);
    } else if (unit != nullptr) {
        world->ApplyGameModifierToObject(instance, unit, nullptr);
    } else if (city != nullptr) {
        world->ApplyGameModifierToCity(instance, city);
    } else {
        world->ApplyGameModifierAtTile(instance, tileX, tileY, 0);
    }
    return 1;
}

// Says whether the target is done, and is more than a query: it resolves the target, and for a
// summon whose unit is gone it also takes the modifier off the city or the map.
bool SEnchantmentTarget::IsFinished()
{
    const bool found = Resolve();
    CWorld* world = GetWorld();
    // A loaded target knows its instance by name only: when its holder no
    // longer keeps one of that name, the instance expired (or was taken
    // off) before the save, and the target is done as it would have been
    // in the game that was saved.
    if (!found && world != nullptr && !instanceName.empty()) {
        return true;
    }
    if (instance != nullptr) {
        if (instance->HasExpired()) {
            return true;
        }
        // Only a summon needs the world to judge it; without one it counts as still in force.
        if (!instance->IsSummon() || world == nullptr) {
            return false;
        }
        SmartPtr<CUnit> summoned;
        // The lookup's reference is taken over here and dropped at the end of the block. A unit
        // the world no longer finds and one marked destroyed count the same.
        summoned.Attach(world->GetUnitByID(instance->GetCreatedUnitID()));
        if (summoned.Get() != nullptr && !summoned->IsDestroyed()) {
            return false;
        }
        // The summoned unit is gone: so is what kept it.
        if (instance->IsCityModifier() && city != nullptr) {
            city->RemoveModifierInstance(instance);
            city->SetProductionQueueDirty(1);
        } else if (instance->IsMapModifier()) {
            world->RemoveMapModifier(instance);
        }
        return true;
    }
    // Without an instance the holder decides. The held reference keeps a destroyed unit's object
    // alive, so a non-null pointer alone does not show that the unit still stands.
    if (unit != nullptr && unit->IsDestroyed()) {
        return true;
    }
    if (cityId != -1 && world != nullptr) {
        SmartPtr<CCity> listed;
        // The city is asked for by id for the same reason: the held pointer would outlast its
        // removal from the world.
        listed.Attach(world->GetCityByID(cityId));
        return listed.Get() == nullptr;
    }
    return false;
}

void SEnchantmentTarget::SetCastId(int32_t castId)
{
    if (instance != nullptr) {
        instance->SetCastID(castId);
    }
}

int SEnchantmentTarget::Save(CSaveArchive& archive) const
{
    // The live object is preferred and the stored name or id is the fallback, so a target loaded
    // but not yet resolved can be saved again without losing what it points to.
    archive.WriteString(instance != nullptr ? instance->GetName() : instanceName);
    archive.WriteInt32(tacticalUnitId);
    archive.WriteInt32(unit != nullptr ? unit->GetObjectID() : unitId);
    archive.WriteInt32(city != nullptr ? city->GetCityID() : cityId);
    archive.WriteInt32(player != nullptr ? player->GetPlayerIndex() : playerId);
    archive.WriteInt32(tileX);
    archive.WriteInt32(tileY);
    return 1;
}

int SEnchantmentTarget::Load(CSaveArchive& archive)
{
    std::string name;
    archive.ReadString(name);
    const int32_t tactical = archive.ReadInt32();
    const int32_t unitRead = archive.ReadInt32();
    const int32_t cityRead = archive.ReadInt32();
    // With no id in the record, -1 makes Resolve skip the player lookup.
    const int32_t playerRead =
        archive.GetVersion() >= ENCHANTMENT_TARGET_PLAYER_ID_VERSION ? archive.ReadInt32() : -1;
    const int32_t x = archive.ReadInt32();
    const int32_t y = archive.ReadInt32();
    // Checked once after all reads and before any member changes, so a short record leaves the
    // target as it was.
    if (archive.HasError()) {
        return 0;
    }
    // This must come before the name is stored, as Clear empties it.
    Clear();
    player = nullptr;
    instanceName = name;
    tacticalUnitId = tactical;
    unitId = unitRead;
    cityId = cityRead;
    playerId = playerRead;
    tileX = x;
    tileY = y;
    return 1;
}

std::unique_ptr<SEnchantmentTarget> SEnchantmentTarget::ForCity(COrvaneGameModifierInstance* instance, int32_t cityId)
{
    auto target = std::make_unique<SEnchantmentTarget>();
    target->instance = instance;
    if (instance != nullptr) {
        instance->AddRef();
    }
    // Only the id is set; the city pointer stays null until Resolve finds the city.
    target->cityId = cityId;
    return target;
}

// Both targets release what they hold when destroyed, so the copy needs its own references on the
// instance, the unit and the city. The player is copied without one.
std::unique_ptr<SEnchantmentTarget> SEnchantmentTarget::Copy() const
{
    auto copy = std::make_unique<SEnchantmentTarget>();
    copy->instance = instance;
    if (instance != nullptr) {
        instance->AddRef();
    }
    copy->player = player;
    copy->unit = unit;
    if (unit != nullptr) {
        unit->AddRef();
    }
    copy->city = city;
    if (city != nullptr) {
        city->AddRef();
    }
    copy->tileX = tileX;
    copy->tileY = tileY;
    copy->playerId = playerId;
    copy->unitId = unitId;
    copy->tacticalUnitId = tacticalUnitId;
    copy->cityId = cityId;
    copy->instanceName = instanceName;
    return copy;
}

// Unlike Save, this writes the whole instance behind a flag instead of its name, so a load needs
// no holder to find it again.
int SEnchantmentTarget::SaveWithInstance(CSaveArchive& archive) const
{
    archive.WriteInt32(instance != nullptr ? 1 : 0);
    if (instance != nullptr && instance->Save(&archive) == 0) {
        return 0;
    }
    archive.WriteInt32(tacticalUnitId);
    archive.WriteInt32(unit != nullptr ? unit->GetObjectID() : unitId);
    archive.WriteInt32(city != nullptr ? city->GetCityID() : cityId);
    archive.WriteInt32(playerId);
    archive.WriteInt32(tileX);
    archive.WriteInt32(tileY);
    return archive.HasError() ? 0 : 1;
}

int SEnchantmentTarget::LoadWithInstance(CSaveArchive& archive)
{
    const int32_t hasInstance = archive.ReadInt32();
    if (archive.HasError() || (hasInstance != 0 && hasInstance != 1)) {
        if (!archive.HasError()) {
            archive.SetError("SEnchantmentTarget::LoadWithInstance: bad instance flag");
        }
        return 0;
    }
    SmartPtr<COrvaneGameModifierInstance> read;
    if (hasInstance == 1) {
        // The smart pointer owns the new instance until the end, so each failed return below frees
        // it.
        read.Attach(CreateGameModifierInstance(nullptr));
        if (!read || read->Load(&archive) == 0) {
            if (!archive.HasError()) {
                archive.SetError("SEnchantmentTarget::LoadWithInstance: instance refused");
            }
            return 0;
        }
    }
    // The six words come in the order SaveWithInstance writes them: tactical unit, unit, city,
    // player, x and y.
    int32_t words[6] = {};
    for (int32_t& word : words) {
        word = archive.ReadInt32();
    }
    if (archive.HasError()) {
        return 0;
    }
    Clear();
    // Detach passes the reference on to the target, which releases it in Clear. With a flag of 0
    // this stores null.
    instance = read.Detach();
    tacticalUnitId = words[0];
    unitId = words[1];
    cityId = words[2];
    playerId = words[3];
    tileX = words[4];
    tileY = words[5];
    return 1;
}
