#pragma once

#include "game/Defs/UnitTypeQuerySeams.h"

// The unit types' animation-pack answers from the loaded "AnimationPack"
// definitions: a pack is known by its internal name, it supports the unit
// model types it names ("SupportedUnitModelType"), and its cloth poses are
// the animations of its first sub pack of type "ClothPose".
//
// Threads: any thread may ask after definitions are loaded; the pack lists
// take their own locks.
class CDefinedUnitAnimationPacks final : public IUnitAnimationPacks
{
public:
    bool FindAnimationPack(const char* name, SUnitAnimationPackInfo& out) const override;
};

// Installs the answer behind SetUnitAnimationPacks, or puts the default
// back. Both idempotent; called with the other definition seams.
void InstallUnitAnimationPackSeam();
void UninstallUnitAnimationPackSeam();
