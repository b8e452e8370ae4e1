#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a unit type's queries ask of the animation packs of the character
// graphics. The game installs the loaded pack definitions' answer
// (DefinedUnitAnimationPacks.h); without it no animation pack is known: no
// pack fits a type, no cloth pose is drawn.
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


// Borrowed; null restores the default.
void SetUnitAnimationPacks(IUnitAnimationPacks* packs);
const IUnitAnimationPacks& GetUnitAnimationPacks();
