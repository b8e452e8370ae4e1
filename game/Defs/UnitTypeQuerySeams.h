#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CCity;

// What a unit type's queries ask of two subsystems that do not exist yet:
// the animation packs of the character graphics and the city's building
// planner. Until their owners install an answer, no animation pack is known
// (no pack fits a type, no cloth pose is drawn) and no city can provide a
// missing building, so a design needing one is refused.
//
// Threads: any thread may ask; install before and uninstall after callers.

// What a unit type needs of an animation pack.
struct SUnitAnimationPackInfo
{
    // The unit model types the pack animates; an empty list animates none.
    std::vector<std::string> supportedUnitModelTypes;
    // The animations of the pack's first sub-pack of type "ClothPose"; 0
    // when it has none.
    int32_t clothPoseCount = 0;
};

class IUnitAnimationPacks
{
public:
    virtual ~IUnitAnimationPacks() = default;

    // False when no pack has that name; out is then unchanged.
    virtual bool FindAnimationPack(const char* name, SUnitAnimationPackInfo& out) const;
};

class IUnitTypeCityServices
{
public:
    virtual ~IUnitTypeCityServices() = default;

    // Whether the city's owner can build in it an improvement meeting the
    // building requirement; outCouldBeQueued is set to 1 when such an
    // improvement is refused only for lack of space, level or resources.
    virtual bool CanProvideBuilding(const CCity* city, const char* buildingRequirement,
                                    int32_t& outCouldBeQueued) const;
};

// Borrowed; null restores the default.
void SetUnitAnimationPacks(IUnitAnimationPacks* packs);
const IUnitAnimationPacks& GetUnitAnimationPacks();
void SetUnitTypeCityServices(IUnitTypeCityServices* services);
const IUnitTypeCityServices& GetUnitTypeCityServices();
