/*
 * Describes relations and treaties as text lines, either as changes between two looks or as the
 * state of the moment. ReadLevels takes a snapshot of the relation levels, and m_Levels keeps the
 * last one between calls. Start sets that snapshot, and each MakeLines compares the world with it
 * and then replaces it, so a change is told once. MakeStateLines is static and leaves the snapshot
 * alone, so it can be called between turns without hiding a change. Both kinds of report end with
 * the same treaty and figure lines.
 */
#include "DiplomacyReport.h"

#include "engine/Data/ValueCalculator.h"
#include "game/Defs/TreatyType.h"
#include "game/Player/Player.h"
#include "game/Player/RelationLevels.h"
#include "game/Player/Treaty.h"
#include "game/World/World.h"

#include <cstdio>

namespace
{
// The figures a treaty's formula writes on its holder.
constexpr const char* TREATY_FIGURES[] = {"IncomeBonus", "ResearchPointsBonus", "TributeFromOthers",
                                          "TributeToOthers"};

// The fallback keeps a null pointer out of the %s conversions for a level without a name.
const char* DiplomacyLevelName(int32_t level)
{
    const char* name = GetRelationLevelName(level);
    return name != nullptr ? name : "?";
}

// The treaty must have a type, which AppendTreatyLines checks before calling. The line buffer is
// used twice, so its first content is copied into text before the formula part overwrites it.
std::string FormatTreatyLine(int32_t turn, const CTreaty& treaty)
{
    const CTreatyType* type = treaty.GetType();
    char line[256];
    std::snprintf(line, sizeof(line), "diplomacy: turn %d: player %d treaty %s with player %d, since turn %d, ",
                  int(turn), int(treaty.GetFirstIndex()), type->GetInternalName(), int(treaty.GetSecondIndex()),
                  int(treaty.GetStartTurn()));
    std::string text = line;
    // An expiry turn of -1 marks a treaty without an end.
    text += treaty.GetExpiryTurn() == -1 ? "no end" : "ends turn " + std::to_string(treaty.GetExpiryTurn());
    if (const CValueCalculator* formula = type->GetValueCalculator()) {
        std::snprintf(line, sizeof(line), ", %s %.2f", formula->GetInternalName(), type->GetLastValue());
        text += line;
    }
    return text;
}
} // namespace

// Relations are directed: (0, 1) and (1, 0) are separate entries and may differ. Empty player
// slots are skipped on both sides.
CDiplomacyReport::CLevels CDiplomacyReport::ReadLevels(const CWorld& world)
{
    CLevels levels;
    const int32_t slots = int32_t(world.Players.size());
    for (int32_t index = 0; index < slots; ++index) {
        const CPlayer* player = world.Players[size_t(index)];
        if (player == nullptr) {
            continue;
        }
        for (int32_t other = 0; other < slots; ++other) {
            if (other == index || world.Players[size_t(other)] == nullptr) {
                continue;
            }
            const int32_t level = int32_t(player->GetRelationLevelWith(other));
            // Level 0 is left out, so readers of the map must take a missing pair as 0.
            if (level != 0) {
                levels[{index, other}] = level;
            }
        }
    }
    return levels;
}

// Without this call the first MakeLines compares with an empty map and reports every level other
// than 0 as a change from 0.
void CDiplomacyReport::Start(const CWorld& world)
{
    m_Levels = ReadLevels(world);
}

std::vector<std::string> CDiplomacyReport::MakeLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    CLevels levels = ReadLevels(world);
    // Both maps are ordered by (player, other): walk their union once.
    CLevels all = m_Levels;
    // insert keeps the value of a key already present, so the values in this map may be old ones;
    // only its keys are used. With (0, 1) at 2 before, and (0, 1) at 3 and (1, 0) at 1 now, the
    // walk meets both pairs and reports 2 -> 3 and 0 -> 1 by their names.
    all.insert(levels.begin(), levels.end());
    for (const auto& entry : all) {
        const auto before = m_Levels.find(entry.first);
        const auto after = levels.find(entry.first);
        // A pair found in one map only counts as 0 in the other, so a relation that fell back to 0
        // is reported as well.
        const int32_t was = before != m_Levels.end() ? before->second : 0;
        const int32_t now = after != levels.end() ? after->second : 0;
        if (was == now) {
            continue;
        }
        char line[160];
        std::snprintf(line, sizeof(line), "diplomacy: turn %d: player %d towards player %d: %s -> %s", int(turn),
                      int(entry.first.first), int(entry.first.second), DiplomacyLevelName(was),
                      DiplomacyLevelName(now));
        lines.push_back(line);
    }
    // Done after the loop, which still reads both maps; this turn's levels become the ones the
    // next call compares with.
    m_Levels.swap(levels);
    AppendTreatyLines(world, turn, lines);
    return lines;
}

std::vector<std::string> CDiplomacyReport::MakeStateLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    for (const auto& entry : ReadLevels(world)) {
        // The creatures, heroes, villains and minor factions keep their
        // standing levels: the players' own relations are the news.
        if (world.IsMajorPlayer(entry.first.first) == 0 || world.IsMajorPlayer(entry.first.second) == 0) {
            continue;
        }
        char line[160];
        std::snprintf(line, sizeof(line), "diplomacy: turn %d: player %d towards player %d: %s", int(turn),
                      int(entry.first.first), int(entry.first.second), DiplomacyLevelName(entry.second));
        lines.push_back(line);
    }
    AppendTreatyLines(world, turn, lines);
    // Tested after the treaty lines are added, so a treaty or a figure alone is enough to suppress
    // this line.
    if (lines.empty()) {
        lines.push_back("diplomacy: turn " + std::to_string(turn) + ": no relations");
    }
    return lines;
}

void CDiplomacyReport::AppendTreatyLines(const CWorld& world, int32_t turn, std::vector<std::string>& lines)
{
    for (const CPlayer* player : world.Players) {
        if (player == nullptr) {
            continue;
        }
        std::vector<CTreaty*> treaties;
        player->GetTreaties(treaties);
        for (CTreaty* treaty : treaties) {
            if (treaty->GetType() != nullptr) {
                lines.push_back(FormatTreatyLine(turn, *treaty));
            }
            // GetTreaties gives a reference with each entry, so it is dropped even for a treaty
            // without a type that printed no line.
            treaty->Release();
        }
        std::string figures;
        // Only the list's emptiness is read here, since its pointers were released above. A player
        // without treaties still gets a line when one of the figures is not zero, and then all
        // four are printed.
        bool any = !treaties.empty();
        for (const char* name : TREATY_FIGURES) {
            const double value = player->GetFloatValue(name, 0.0);
            any = any || value != 0.0;
            char part[64];
            std::snprintf(part, sizeof(part), "%s%s %.2f", figures.empty() ? "" : ", ", name, value);
            figures += part;
        }
        if (any) {
            char head[64];
            std::snprintf(head, sizeof(head), "diplomacy: turn %d: player %d figures: ", int(turn),
                          int(player->GetPlayerIndex()));
            lines.push_back(head + figures);
        }
    }
}
