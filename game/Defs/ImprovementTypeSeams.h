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

// Installs the registry's answers behind the improvement types seam
// (SetImprovementTypes), so that improvements and the world's creation of
// cities and improvements read the loaded types; Uninstall restores the
// default (no types). Both are idempotent.
//
// Threads: the game thread, while nothing asks.
void InstallImprovementTypeSeam();
void UninstallImprovementTypeSeam();
