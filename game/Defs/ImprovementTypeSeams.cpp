/*
 * Answers questions about placing an improvement type through one process-wide art object that can
 * be swapped at run time. The functions taking a name look the type up in the registry, then pass
 * it to whichever art is current; with none installed, a static default object answers.
 */
#include "game/Defs/ImprovementTypeSeams.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"

#include <atomic>

namespace
{
IImprovementTypeArt g_DefaultArt;
std::atomic<IImprovementTypeArt*> g_Art{nullptr};
} // namespace

uint32_t IImprovementTypeArt::GetTileDesignQuarters(const CImprovementType& /*type*/) const
{
    return 15;
}

bool IImprovementTypeArt::ClaimsNoTiles(const CImprovementType& /*type*/) const
{
    return false;
}

bool IImprovementTypeArt::WantsPlantingEffect(const CImprovementType& /*type*/) const
{
    return false;
}

void SetImprovementTypeArt(IImprovementTypeArt* art)
{
    g_Art = art;
}

const IImprovementTypeArt& GetImprovementTypeArt()
{
    // The pointer is read once, so an uninstall between the null test and the dereference cannot
    // turn it null.
    IImprovementTypeArt* art = g_Art.load();
    return art != nullptr ? *art : g_DefaultArt;
}

uint32_t GetImprovementTypeQuarters(const char* internalName)
{
    SmartPtr<CImprovementType> type;
    // Attach takes over the reference the look-up added, and the smart pointer releases it on
    // return.
    type.Attach(FindImprovementTypeByName(internalName));
    return type ? GetImprovementTypeArt().GetTileDesignQuarters(*type) : 0;
}

bool ImprovementTypeClaimsNoTiles(const char* internalName)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(internalName));
    return type && GetImprovementTypeArt().ClaimsNoTiles(*type);
}

bool ImprovementTypeWantsPlantingEffect(const char* internalName)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(internalName));
    return type && GetImprovementTypeArt().WantsPlantingEffect(*type);
}
