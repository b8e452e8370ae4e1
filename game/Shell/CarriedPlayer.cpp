/*
 * Copies the carried part of a player into a plain record, then turns such a record into report
 * lines. The record holds strings and numbers and no game objects, so it stays usable after the
 * player or its units are gone. Formatting reads the record alone and needs no world.
 */
#include "game/Shell/CarriedPlayer.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/ResourceQuantity.h"

#include <cstdio>

SCarriedPlayer DescribeCarriedPlayer(const CPlayer& player)
{
    SCarriedPlayer carried;
    for (const CResourceQuantity* quantity : player.GetResourceStock()) {
        if (quantity == nullptr) {
            continue;
        }
        // What is not stored (research points) starts each turn afresh.
        SmartPtr<CResourceType> type;
        type.Attach(FindPlayerResourceType(quantity->GetName()));
        // A resource whose type is not found is left out as well.
        if (type && type->IsStored() != 0) {
            carried.resources.emplace_back(quantity->GetResourceName(), quantity->GetAmount());
        }
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player.GetSovereign());
    if (sovereign) {
        const char* type = sovereign->GetUnitTypeName();
        // A sovereign without a type name is recorded with an empty one, which FormatCarriedPlayer
        // prints as "sovereign: none" although level and experience are filled.
        carried.sovereignTypeName = type != nullptr ? type : "";
        carried.sovereignLevel = sovereign->GetLevel();
        carried.sovereignExperience = sovereign->GetExperience();
    }
    std::vector<CUnit*> champions;
    // The list comes with a reference on each champion, given back at the end of the loop body;
    // leaving the loop early would keep the rest alive.
    player.CollectChampionsExceptSovereign(champions);
    for (CUnit* champion : champions) {
        const char* type = champion->GetUnitTypeName();
        carried.champions.push_back({type != nullptr ? type : "", champion->GetName(), champion->GetLevel()});
        champion->Release();
    }
    carried.technologies = player.GetUnlockedTechCount();
    carried.spells = player.GetKnownSpells();
    return carried;
}

std::vector<std::string> FormatCarriedPlayer(const SCarriedPlayer& carried)
{
    std::string resources = "resources:";
    for (const auto& [name, amount] : carried.resources) {
        char text[96];
        // "resources:" is 10 characters long, so a longer string already has an entry and needs a
        // comma. Gold 120 and Mana 20 add " Gold 120.0" and then ", Mana 20.0". An entry over 95
        // characters is cut, not overrun.
        std::snprintf(text, sizeof(text), "%s %s %.1f", resources.size() > 10 ? "," : "", name.c_str(),
                      double(amount));
        resources += text;
    }
    std::string sovereign = "sovereign: none";
    if (!carried.sovereignTypeName.empty()) {
        sovereign = "sovereign: " + carried.sovereignTypeName + " level " + std::to_string(carried.sovereignLevel) +
                    ", experience " + std::to_string(carried.sovereignExperience);
    }
    std::string champions = "champions: " + std::to_string(carried.champions.size());
    // An empty list adds nothing and the line stays "champions: 0"; otherwise ": " follows the
    // count and ", " parts the later entries.
    for (size_t i = 0; i < carried.champions.size(); ++i) {
        const SCarriedChampion& champion = carried.champions[i];
        champions += (i == 0 ? ": " : ", ") + champion.typeName + " '" + champion.name + "' level " +
                     std::to_string(champion.level);
    }
    const std::string research = "research: " + std::to_string(carried.technologies) + " technologies, " +
                                 std::to_string(carried.spells.size()) + " spells";
    return {resources, sovereign, champions, research};
}
