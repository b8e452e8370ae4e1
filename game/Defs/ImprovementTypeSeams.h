#pragma once

#include <cstdint>

class CImprovementType;

// What an improvement type's art says about placing it. The art definitions
// and tile designs are their own subsystem; until it installs an answer, a
// type's tile design covers the whole tile (quarter mask 15), claims its
// tiles and asks for no planting effect.
//
// Threads: any thread may ask; install before and uninstall after callers.
class IImprovementTypeArt
{
public:
    virtual ~IImprovementTypeArt() = default;

    virtual uint32_t GetTileDesignQuarters(const CImprovementType& type) const;
    virtual bool ClaimsNoTiles(const CImprovementType& type) const;
    virtual bool WantsPlantingEffect(const CImprovementType& type) const;
};

// Borrowed; null restores the default.
void SetImprovementTypeArt(IImprovementTypeArt* art);
const IImprovementTypeArt& GetImprovementTypeArt();

// The art's answers for the registered type of that internal name (any
// letter case): 0, false and false when no such type is registered.
uint32_t GetImprovementTypeQuarters(const char* internalName);
bool ImprovementTypeClaimsNoTiles(const char* internalName);
bool ImprovementTypeWantsPlantingEffect(const char* internalName);
