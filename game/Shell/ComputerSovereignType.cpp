/*
 * Chooses the unit type name for a computer player's sovereign and builds a randomised design when
 * the local player leads with the same one. Each step that can fail returns the faction's own
 * name, so world creation still gets a name to work with.
 */
#include "game/Shell/ComputerSovereignType.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/RandomizedUnitType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"

namespace
{
constexpr int32_t SOVEREIGN_DESIGN_REGISTERED = 1;
constexpr int32_t SOVEREIGN_DESIGN_HERO_KIND = 2;
constexpr int32_t SOVEREIGN_DESIGN_ROLLS_STATS = 1;
constexpr int32_t SOVEREIGN_DESIGN_KEEPS_ESSENCE = 0;
constexpr int32_t SOVEREIGN_DESIGN_IS_SOVEREIGN = 1;
} // namespace

std::string GetComputerPlayerSovereignType(const CFactionConfig& faction)
{
    const std::string& own = faction.GetSovereignUnitType();
    const CGameSettings* settings = GetShellGameContext().GetGameSettings();
    const std::string chosen = settings != nullptr ? settings->GetLocalPlayerSovereignName() : std::string();
    // The empty test comes first because two empty names would compare equal; missing settings or
    // no choice thus count as no clash. With own "Aldra" and chosen "ALDRA" the code goes on to
    // make a design.
    if (chosen.empty() || !platform::EqualsNoCase(own, chosen)) {
        return own;
    }
    SmartPtr<CUnitType> base;
    base.Attach(FindUnitTypeByName(own.c_str()));
    if (!base) {
        return own;
    }
    std::string name;
    if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName("WorldNameRuleset", name);
    }
    if (name.empty()) {
        // Without name rules the design still needs a stem for its name.
        name = own;
    }
    SmartPtr<CUnitType> design;
    design.Attach(CreateRandomizedUnitType(SOVEREIGN_DESIGN_REGISTERED, name.c_str(), nullptr, base.Get(), SOVEREIGN_DESIGN_HERO_KIND,
                                           base->GetGender(), nullptr, SOVEREIGN_DESIGN_ROLLS_STATS, SOVEREIGN_DESIGN_KEEPS_ESSENCE, SOVEREIGN_DESIGN_IS_SOVEREIGN));
    if (!design) {
        return own;
    }
    // The name is copied into the returned string before design lets go of its pointer.
    return design->GetInternalName();
}
