#include "game/Spells/EnchantmentTarget.h"

#include "engine/Core/SaveArchive.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

namespace
{
// Versions that added a field of the named record.
constexpr int32_t ENCHANTMENT_TARGET_PLAYER_ID_VERSION = 177;
}

SEnchantmentTarget::SEnchantmentTarget(COrvaneGameModifierInstance* instance, CPlayer* player, int32_t playerId)
    : instance(instance), player(player), playerId(playerId)
{
    if (instance != nullptr) {
        instance->AddRef();
    }
}

SEnchantmentTarget::SEnchantmentTarget(COrvaneGameModifierInstance* instance, CUnit* unit)
    : instance(instance), unit(unit)
{
    if (instance != nullptr) {
        instance->AddRef();
    }
    if (unit != nullptr) {
        unit->AddRef();
        unitId = unit->GetObjectID();
    }
}

SEnchantmentTarget::SEnchantmentTarget(COrvaneGameModifierInstance* instance, int32_t x, int32_t y)
    : instance(instance), tileX(x), tileY(y)
{
    if (instance != nullptr) {
        instance->AddRef();
    }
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
    instanceName.clear();
}

bool SEnchantmentTarget::IsFinished() const
{
    if (instance != nullptr) {
        return instance->HasExpired();
    }
    return unit != nullptr && unit->IsDestroyed();
}

int SEnchantmentTarget::Save(CSaveArchive& archive) const
{
    archive.WriteString(instance != nullptr ? instance->GetName() : instanceName);
    archive.WriteInt32(tacticalUnitId);
    archive.WriteInt32(unit != nullptr ? unit->GetObjectID() : unitId);
    archive.WriteInt32(cityId);
    archive.WriteInt32(playerId);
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
    const int32_t city = archive.ReadInt32();
    const int32_t playerRead =
        archive.GetVersion() >= ENCHANTMENT_TARGET_PLAYER_ID_VERSION ? archive.ReadInt32() : -1;
    const int32_t x = archive.ReadInt32();
    const int32_t y = archive.ReadInt32();
    if (archive.HasError()) {
        return 0;
    }
    Clear();
    instanceName = name;
    tacticalUnitId = tactical;
    unitId = unitRead;
    cityId = city;
    playerId = playerRead;
    tileX = x;
    tileY = y;
    return 1;
}
