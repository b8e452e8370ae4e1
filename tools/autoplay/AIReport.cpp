/*
 * Builds the text lines that tell, after a turn, how each computer player stands and what it
 * decided. FormatAILines walks the world's player slots, has FormatPlayerLine write the state line
 * of a living computer player, then appends that player's decision notes. The helpers count afresh
 * from the player's units, cities and improvements on each call, so no totals are kept between
 * turns. The lines are returned, and printing them is left to the caller.
 */
#include "AIReport.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIGamePhase.h"
#include "game/AI/AISkeleton.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/World/World.h"

#include <array>
#include <cstdio>

namespace
{
// Roles 0 (not classified) to 6.
constexpr size_t ROLE_SLOTS = 7;

// Hands back the pointer it was given, not a copy, so the text behind it must outlive the use of
// the result.
const char* OrDash(const char* text)
{
    return text != nullptr && text[0] != '\0' ? text : "-";
}

// Fills 'units' and the role counts in one pass, so the counts of all slots add up to 'units'.
// Three units of roles 1, 2 and 2 give units 3 and "0:0 1:1 2:2 3:0 4:0 5:0 6:0".
std::string DescribeRoles(const CPlayer& player, int32_t& units)
{
    std::array<int32_t, ROLE_SLOTS> roles{};
    units = 0;
    player.ForEachUnit([&](CUnit* unit) {
        if (unit == nullptr || unit->IsDestroyed()) {
            return;
        }
        ++units;
        const CUnitType* type = unit->GetUnitType();
        const int32_t role = type != nullptr ? type->GetAIUnitRole() : 0;
        // A role outside 0 to 6 is counted in slot 0, as is a unit without a type: role 9 adds to
        // "0:" and never indexes past the array.
        ++roles[role >= 0 && size_t(role) < ROLE_SLOTS ? size_t(role) : 0];
    });
    std::string text;
    for (size_t role = 0; role < ROLE_SLOTS; ++role) {
        text += (role == 0 ? "" : " ") + std::to_string(role) + ":" + std::to_string(roles[role]);
    }
    return text;
}

int32_t CountCityImprovements(const CPlayer& player)
{
    std::vector<CCity*> cities;
    player.GetCities(cities);
    int32_t count = 0;
    for (CCity* city : cities) {
        count += city->GetImprovementCount();
        // The list comes with a reference held on each city; without this release the cities would
        // stay referenced after the report.
        city->Release();
    }
    return count;
}

// The player's improvements standing on a resource hoard or shard: the
// harvests it paid for.
int32_t CountHarvests(const CPlayer& player)
{
    int32_t count = 0;
    player.ForEachImprovement([&](CImprovement* improvement) {
        if (improvement != nullptr && !improvement->IsDestroyed() && improvement->PeekResourceHoard() != nullptr) {
            ++count;
        }
    });
    return count;
}

std::string FormatPlayerLine(const CWorld& world, int32_t index, CAISkeleton& player)
{
    int32_t units = 0;
    // Runs as its own statement before the line is formatted, because it sets 'units'; the
    // evaluation order of call arguments is unspecified.
    const std::string roles = DescribeRoles(player, units);
    const CAIGamePhase* phase = player.GetGamePhase();
    const CTechManager* techs = player.GetTechManager();
    const std::string research = player.GetCurrentResearchName();
    char line[640];
    // Text beyond 639 characters is cut off, still null-terminated.
    std::snprintf(line, sizeof(line),
                  "ai: turn %d player %d %s: personality %s, difficulty %s, phase %s, tax %s, cities %u, "
                  "units %d (roles %s), improvements %d, harvests %d, techs %d, researching %s, gold %.1f, "
                  "captured %d, zoc %u, pioneer flips %u, pioneer razings %u",
                  int(world.TurnNumber), int(index), OrDash(player.GetFactionShortName().c_str()),
                  OrDash(player.GetPersonalityName()), OrDash(player.GetDifficultyName()),
                  OrDash(phase != nullptr ? phase->GetInternalName() : nullptr), OrDash(player.GetTaxRateName()),
                  player.GetNumCities(), int(units), roles.c_str(), int(CountCityImprovements(player)),
                  int(CountHarvests(player)),
                  techs != nullptr ? int(techs->GetUnlockedCount()) : 0, OrDash(research.c_str()),
                  double(player.GetResourceAmount("Gold")), int(player.GetCitiesCaptured()),
                  unsigned(world.GetLastTurnTally(index, CWorld::TALLY_ZOC_REFUSALS)),
                  unsigned(world.GetLastTurnTally(index, CWorld::TALLY_PIONEER_FLIPS)),
                  unsigned(world.GetLastTurnTally(index, CWorld::TALLY_PIONEER_RAZINGS)));
    return line;
}
} // namespace

std::vector<std::string> FormatAILines(const CWorld& world)
{
    std::vector<std::string> lines;
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        // The cast gives null for an empty slot as well as for a player of another kind. Skipped
        // slots still advance the index, so the printed number stays the world's own, which the
        // turn tallies are also looked up by.
        auto* player = dynamic_cast<CAISkeleton*>(world.GetPlayer(index));
        if (player == nullptr) {
            continue;
        }
        // A player that left the game this turn (a surrender) still tells
        // what it decided on its way out; it has no state line any more.
        if (CWorld::IsPlayerLiving(player)) {
            lines.push_back(FormatPlayerLine(world, index, *player));
        }
        for (const std::string& note : player->TakeDecisionNotes()) {
            lines.push_back("ai: turn " + std::to_string(world.TurnNumber) + " player " + std::to_string(index) +
                            ": " + note);
        }
    }
    return lines;
}
