/*
 * Gathers the sovereigns that can stand against the player and finds the faction each one leads.
 * The collector settles the player's own sovereign by name, then walks the unit type registry once
 * and keeps a type only if the faction search succeeds for it. The faction found there serves as a
 * test and is released again on each pass.
 */
#include "game/Shell/OpponentCandidates.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"

#include <string>

namespace
{
// The player's sovereign by name: the game being set up first, then the
// choice remembered from the last one.
std::string FindOwnSovereignName()
{
    if (const CGameSettings* settings = GetShellGameContext().GetGameSettings()) {
        const std::string name = settings->GetLocalPlayerSovereignName();
        if (!name.empty()) {
            return name;
        }
    }
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr ? prefs->GetString("RaceSetup", "LastSovereign", "") : std::string();
}
} // namespace

CUnitType* CollectOpponentCandidates(std::vector<CUnitType*>& out)
{
    const std::string ownName = FindOwnSovereignName();
    CUnitType* own = ownName.empty() ? nullptr : FindUnitTypeByName(ownName.c_str());
    for (int32_t index = 0; index < GetUnitTypeCount(); ++index) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(index));
        // With own null the comparison leaves nobody out, since a null type is already dropped by
        // the first test.
        if (!type || type.Get() == own || type->IsSovereign() == 0 || type->GetHideInSetupLists() != 0) {
            continue;
        }
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindOpponentCandidateFaction(*type));
        if (!faction) {
            continue;
        }
        // The smart pointer drops its reference when this pass ends, so the vector's entry needs
        // one of its own.
        type->AddRef();
        out.push_back(type.Get());
    }
    return own;
}

CFactionConfig* FindOpponentCandidateFaction(const CUnitType& type)
{
    // A faction named by the type is taken as it is; the major and hidden tests apply only to the
    // search below.
    if (CFactionConfig* led = FindFactionByName(type.GetFactionToLead().c_str())) {
        return led;
    }
    for (int32_t index = 0; index < GetFactionCount(); ++index) {
        CFactionConfig* faction = GetFactionByIndex(index, 0);
        if (faction == nullptr) {
            continue;
        }
        if (faction->IsMajorFaction() && faction->GetHideInSetupLists() == 0 &&
            platform::EqualsNoCase(faction->GetSovereignUnitType(), type.GetInternalName())) {
            return faction;
        }
        // A faction passed over gives its reference back; the match returned above keeps it for
        // the caller.
        faction->Release();
    }
    return nullptr;
}
