#pragma once

#include <cstdint>

class CUnitType;

// What the unit spawns read of a unit type beyond the world's creation
// definitions: its "MinSpawn"/"MaxSpawn" range and its "IsLimitedUnitType"
// switch. The unit definitions install an answer; until then no type spawns
// extra units and none is limited.
//
// Threads: the game thread; installed before and uninstalled after every
// caller runs.
class ISpawnDefinitions
{
public:
    virtual ~ISpawnDefinitions() = default;

    // "MinSpawn" and "MaxSpawn" of the type; 0 and 0 by default.
    virtual void GetUnitTypeSpawnRange(const CUnitType* type, float& minSpawn, float& maxSpawn) const;
    // The type's "IsLimitedUnitType" switch; 0 by default.
    virtual int32_t IsLimitedUnitType(const CUnitType* type) const;
};

// Borrowed: the installer keeps it alive until it installs null, which
// restores the default.
void SetSpawnDefinitions(ISpawnDefinitions* definitions);
// The installed definitions or the default: never null.
const ISpawnDefinitions& GetSpawnDefinitions();
