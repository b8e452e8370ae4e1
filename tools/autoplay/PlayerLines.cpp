#include "PlayerLines.h"

#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/World/World.h"

#include <cmath>
#include <cstdio>

std::vector<std::string> FormatPlayerLines(const CWorld& world, bool withTaxRate)
{
    std::vector<std::string> lines;
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        const CPlayer* player = world.GetPlayer(index);
        if (!CWorld::IsPlayerLiving(player)) {
            continue;
        }
        const CTechManager* manager = player->GetTechManager();
        const std::string current = player->GetCurrentResearchName();
        const std::string faction = player->GetFactionShortName().empty() ? "-" : player->GetFactionShortName();
        char researching[160];
        if (current.empty()) {
            std::snprintf(researching, sizeof(researching), "researching nothing");
        } else {
            std::snprintf(researching, sizeof(researching), "researching %s %d%%", current.c_str(),
                          int(std::floor(double(player->GetCurrentResearchFraction()) * 100.0)));
        }
        char line[400];
        std::snprintf(line, sizeof(line), "turn %d player %d %s: gold %.1f, mana %.1f, research %.1f, %s, techs %d",
                      int(world.TurnNumber), int(index), faction.c_str(), double(player->GetResourceAmount("Gold")),
                      double(player->GetResourceAmount("Mana")), double(player->GetLastTurnResearch()),
                      researching, manager != nullptr ? int(manager->GetUnlockedCount()) : 0);
        lines.emplace_back(line);
        if (withTaxRate) {
            const char* rate = player->GetTaxRateName();
            lines.back() += std::string(", tax ") + (rate != nullptr ? rate : "none");
        }
    }
    return lines;
}
