#include "game/Spells/EnchantmentTarget.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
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

std::unique_ptr<SEnchantmentTarget> SEnchantmentTarget::ForCity(COrvaneGameModifierInstance* instance, int32_t cityId)
{
    auto target = std::make_unique<SEnchantmentTarget>();
    target->instance = instance;
    if (instance != nullptr) {
        instance->AddRef();
    }
    target->cityId = cityId;
    return target;
}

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
    copy->tileX = tileX;
    copy->tileY = tileY;
    copy->playerId = playerId;
    copy->unitId = unitId;
    copy->tacticalUnitId = tacticalUnitId;
    copy->cityId = cityId;
    copy->instanceName = instanceName;
    return copy;
}

int SEnchantmentTarget::SaveWithInstance(CSaveArchive& archive) const
{
    archive.WriteInt32(instance != nullptr ? 1 : 0);
    if (instance != nullptr && instance->Save(&archive) == 0) {
        return 0;
    }
    archive.WriteInt32(tacticalUnitId);
    archive.WriteInt32(unit != nullptr ? unit->GetObjectID() : unitId);
    archive.WriteInt32(cityId);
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
        read.Attach(CreateGameModifierInstance(nullptr));
        if (!read || read->Load(&archive) == 0) {
            if (!archive.HasError()) {
                archive.SetError("SEnchantmentTarget::LoadWithInstance: instance refused");
            }
            return 0;
        }
    }
    int32_t words[6] = {};
    for (int32_t& word : words) {
        word = archive.ReadInt32();
    }
    if (archive.HasError()) {
        return 0;
    }
    Clear();
    instance = read.Detach();
    tacticalUnitId = words[0];
    unitId = words[1];
    cityId = words[2];
    playerId = words[3];
    tileX = words[4];
    tileY = words[5];
    return 1;
}

void SEnchantmentTarget::SetCastId(int32_t castId) const
{
    if (instance != nullptr) {
        instance->SetCastID(castId);
    }
}
