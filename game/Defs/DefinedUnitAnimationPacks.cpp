/*
 * Answers unit-type questions about animation packs by looking up the loaded pack and its sub
 * packs by name on each call. One stateless global object serves the requests once the install
 * function has registered it.
 */
#include "game/Defs/DefinedUnitAnimationPacks.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"

namespace
{
CDefinedUnitAnimationPacks g_DefinedUnitAnimationPacks;
} // namespace

bool CDefinedUnitAnimationPacks::FindAnimationPack(const char* name, SUnitAnimationPackInfo& out) const
{
    SmartPtr<COrvaneAnimationPack> pack;
    // The :: is needed: the member function of the same name would otherwise hide the global
    // lookup.
    pack.Attach(::FindAnimationPack(name));
    if (!pack) {
        return false;
    }
    SUnitAnimationPackInfo info;
    info.supportedUnitModelTypes = pack->GetSupportedUnitModelTypes();
    for (int32_t i = 0; i < pack->GetNumSubPacks(); ++i) {
        SmartPtr<COrvaneAnimationSubPack> subPack;
        subPack.Attach(FindAnimationSubPack(pack->GetSubPackName(i)));
        // Sub pack names that resolve to nothing are skipped. With no cloth pose sub pack the
        // count keeps its default.
        if (subPack && subPack->GetType() == CLOTH_POSE_ANIMATION_TYPE) {
            info.clothPoseCount = subPack->GetNumAnimations();
            break;
        }
    }
    // Written only on success, so a failed lookup leaves the caller's value untouched.
    out = info;
    return true;
}

void InstallUnitAnimationPackSeam()
{
    SetUnitAnimationPacks(&g_DefinedUnitAnimationPacks);
}

void UninstallUnitAnimationPackSeam()
{
    SetUnitAnimationPacks(nullptr);
}
