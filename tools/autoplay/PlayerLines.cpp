/*
 * Turns the state of the living players into fixed-form text lines, without changing the world.
 * FormatPlayerLines gives one summary line per player, and FormatPlayerRealmLines gives a pair of
 * lines built by two local helpers. All of them walk the players by index and print that index, so
 * players who are no longer living leave gaps in the numbering and the others keep their numbers.
 */
#include "PlayerLines.h"

#include "engine/Core/SmartPtr.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/EnchantmentTarget.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <cmath>
#include <cstdio>
#include <deque>

// Amounts are printed with one decimal, so smaller differences do not show in these lines.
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
        // The dash keeps a word in this place, so a line has a faction column even for an empty
        // name.
        const std::string faction = player->GetFactionShortName().empty() ? "-" : player->GetFactionShortName();
        char researching[160];
        if (current.empty()) {
            std::snprintf(researching, sizeof(researching), "researching nothing");
        } else {
            // Rounded down, so 0.357 prints as 35% and 0.999 as 99%; 100% appears only once the
            // fraction has reached 1. snprintf cuts an overlong name to fit the buffer.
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
            // Appended to the finished string and not formatted into the buffer, so the text
            // before it is the same with and without the tax rate. The null test is needed because
            // a std::string cannot be built from a null pointer.
            lines.back() += std::string(", tax ") + (rate != nullptr ? rate : "none");
        }
    }
    return lines;
}

namespace
{
// What the enchantment was first cast on, by the target's ids (a loaded
// target knows its ids before its objects are found again).
std::string DescribeEnchantmentTarget(const CActiveEnchantment& enchantment)
{
    // Must come before GetTarget(0), which needs at least one target. Only the first target is
    // described, however many there are.
    if (enchantment.GetTargetCount() == 0) {
        return "nothing";
    }
    const SEnchantmentTarget& target = enchantment.GetTarget(0);
    // A negative id means that kind is not set, while 0 is a valid id. The order decides when
    // several are set: a unit wins over a city, a city over a player, and the tile is used when
    // none of them is.
    if (target.unitId >= 0) {
        return "unit " + std::to_string(target.unitId);
    }
    if (target.cityId >= 0) {
        return "city " + std::to_string(target.cityId);
    }
    if (target.playerId >= 0) {
        return "player " + std::to_string(target.playerId);
    }
    return "tile " + std::to_string(target.tileX) + "," + std::to_string(target.tileY);
}

std::string FormatEnchantmentLine(const CPlayer& player, int32_t index, int32_t turn)
{
    std::string line = "enchantments " + std::to_string(index) + ": turn " + std::to_string(turn) + ": ";
    const uint32_t count = player.GetNumActiveEnchantments();
    if (count == 0) {
        return line + "none";
    }
    for (uint32_t position = 0; position < count; ++position) {
        SmartPtr<CActiveEnchantment> enchantment;
        enchantment.Attach(player.GetActiveEnchantment(position));
        if (!enchantment) {
            continue;
        }
        const CSpellDef* spell = enchantment->GetSpell();
        // An enchantment without a spell is still listed, with "-" in place of the name.
        line += (position == 0 ? "" : ", ") + std::string(spell != nullptr ? spell->GetInternalName() : "-") +
                " on " + DescribeEnchantmentTarget(*enchantment);
    }
    return line;
}

std::string FormatResearchLine(const CPlayer& player, int32_t index, int32_t turn)
{
    std::string line = "research " + std::to_string(index) + ": turn " + std::to_string(turn) + ": ";
    const CTechManager* manager = player.GetTechManager();
    // Covers a player without a manager as well as an empty queue, so front() below has an element
    // to return.
    if (manager == nullptr || manager->GetResearchQueue().empty()) {
        return line + "nothing";
    }
    const std::deque<std::string>& queue = manager->GetResearchQueue();
    const int32_t turns = player.GetTurnsToResearchTech(nullptr);
    // A negative number of turns prints as "?". The singular is used for exactly 1, giving "1
    // turn", "0 turns" and "? turns".
    line += queue.front() + " " + (turns < 0 ? std::string("?") : std::to_string(turns)) +
            (turns == 1 ? " turn" : " turns") + ", queue ";
    if (queue.size() == 1) {
        return line + "empty";
    }
    // Starts at 1 because the front has been printed already. A queue of A, B and C ends in "queue
    // B, C".
    for (size_t position = 1; position < queue.size(); ++position) {
        line += (position == 1 ? "" : ", ") + queue[position];
    }
    return line;
}
}

std::vector<std::string> FormatPlayerRealmLines(const CWorld& world)
{
    std::vector<std::string> lines;
    // Read once so that all lines of one call carry the same turn.
    const int32_t turn = int32_t(world.TurnNumber);
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        const CPlayer* player = world.GetPlayer(index);
        if (!CWorld::IsPlayerLiving(player)) {
            continue;
        }
        lines.push_back(FormatEnchantmentLine(*player, index, turn));
        lines.push_back(FormatResearchLine(*player, index, turn));
    }
    return lines;
}
