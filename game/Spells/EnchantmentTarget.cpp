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
    if (instance == nullptr && !instanceName.empty()) {
        const char* name = instanceName.c_str();
        if (player != nullptr) {
            instance = player->FindModifierInstance(name);
        } else if (unit != nullptr) {
            instance = unit->FindModifierInstance(name);
        } else if (city != nullptr) {
            instance = city->FindModifierInstance(name);
        } else {
            instance = world->FindTileModifierInstance(name);
        }
    }
    return instance != nullptr;
}

int SEnchantmentTarget::Apply()
{
    CWorld* world = GetWorld();
    Resolve();
    if (instance == nullptr || world == nullptr) {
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

bool SEnchantmentTarget::IsFinished()
{
    Resolve();
    CWorld* world = GetWorld();
    if (instance != nullptr) {
        if (instance->HasExpired()) {
            return true;
        }
        if (!instance->IsSummon() || world == nullptr) {
            return false;
        }
        SmartPtr<CUnit> summoned;
        summoned.Attach(world->GetUnitByID(instance->GetCreatedUnitID()));
        if (summoned.Get() != nullptr && !summoned->IsDestroyed()) {
            return false;
        }
        // The summoned unit is gone: so is what kept it.
        if (instance->IsCityModifier() && city != nullptr) {
            city->RemoveModifierInstance(instance);
            city->SetProductionQueueDirty(1);
        } else if (instance->IsMapModifier()) {
            world->RemoveTileModifier(instance);
        }
        return true;
    }
    if (unit != nullptr && unit->IsDestroyed()) {
        return true;
    }
    if (cityId != -1 && world != nullptr) {
        SmartPtr<CCity> listed;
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
    const int32_t playerRead =
        archive.GetVersion() >= ENCHANTMENT_TARGET_PLAYER_ID_VERSION ? archive.ReadInt32() : -1;
    const int32_t x = archive.ReadInt32();
    const int32_t y = archive.ReadInt32();
    if (archive.HasError()) {
        return 0;
    }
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
