/*
 * Turns a turn number into a season name and a year and joins them into one date text. Both count
 * from turn 1, the first season of the starting year, so their arithmetic must change together.
 */
#include "game/World/World.h"

#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int32_t SEASONS_PER_YEAR = 4;
constexpr const char* CALENDAR_TABLE = "General";
}

// Turns 1 to 4 give 0 to 3 and turn 5 gives 0 again; turn 0 gives 3 and turn -1 gives 2.
int32_t CWorld::GetSeasonIndex(int32_t turn)
{
    if (turn >= 1) {
        return (turn - 1) % SEASONS_PER_YEAR;
    }
    // Counting back from turn 0, the last season of the year before.
    return SEASONS_PER_YEAR - 1 - int32_t(std::abs(int64_t(turn)) % SEASONS_PER_YEAR);
}

const char* CWorld::GetSeasonName(int32_t turn) const
{
    char key[32];
    std::snprintf(key, sizeof(key), "Season%d", GetSeasonIndex(turn));
    return FindGameText(CALENDAR_TABLE, key);
}

int32_t CWorld::GetYearOfTurn(int32_t turn) const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    int32_t startYear = defs != nullptr ? defs->StartingGameYear : 0;
    if (GetGameContext().GetGameType() == IGameContext::GAME_CAMPAIGN) {
        const int32_t campaignYear = GetGameEndShell().GetCampaignStartingYear();
        if (campaignYear != -1) {
            startYear = campaignYear;
        }
    }
    if (turn >= 1) {
        return startYear + (turn - 1) / SEASONS_PER_YEAR;
    }
    // Division truncates toward zero, so the extra 1 puts turns 0 to -3 in the year before the
    // start, and turn -4 in the one before that.
    return startYear + turn / SEASONS_PER_YEAR - 1;
}

// The result points into DateText, so the next call overwrites it; it is empty when the season has
// no text.
const char* CWorld::FormatGameDate(int32_t turn)
{
    DateText.clear();
    const char* season = GetSeasonName(turn);
    if (season == nullptr) {
        return DateText.c_str();
    }
    // The table texts are arguments, never the format: a translated entry
    // holding '%' prints as it stands.
    const char* postfix = FindGameText(CALENDAR_TABLE, "GameYearPostfix");
    char text[256];
    std::snprintf(text, sizeof(text), "%s %d %s", season, GetYearOfTurn(turn), postfix != nullptr ? postfix : "");
    DateText = text;
    return DateText.c_str();
}
