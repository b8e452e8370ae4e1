/*
 * Checks how a world turns a turn number into a season, a year and a date text. The fixture fills
 * the text tables with season names and a year postfix, and takes the start year from the global
 * definitions if there are any. Two small doubles stand in for the game type and the campaign's
 * start year, which the last test sets case by case.
 */
#include "game/World/World.h"

#include "GameEndTestDoubles.h"
#include "TestTextTables.h"
#include "WorldTestSupport.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CCalendarGameContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return type; }
    int32_t type = GAME_STANDARD;
};

class CCalendarCampaign : public IGameEndShell
{
public:
    int32_t GetCampaignStartingYear() const override { return year; }
    // The value -1 means that the campaign gives no start year of its own.
    int32_t year = -1;
};

class WorldCalendar : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        const char* seasons[] = {"Spring", "Summer", "Autumn", "Winter"};
        for (int i = 0; i < 4; ++i) {
            m_Tables.Set("General", "Season" + std::to_string(i), seasons[i]);
        }
        m_Tables.Set("General", "GameYearPostfix", "AE");
        const COrvaneDefs* defs = GetGlobalDefs();
        // Without a definitions record the tests expect years to count from 0.
        m_StartYear = defs != nullptr ? defs->StartingGameYear : 0;
    }

    CTestTextTables m_Tables;
    int32_t m_StartYear = 0;
};
}

TEST_F(WorldCalendar, FourSeasonsToAYear)
{
    struct SCase
    {
        int32_t turn;
        int32_t season;
        int32_t yearsAfterStart;
        const char* seasonName;
    };
    // Turns count from 1, so season and year come from turn - 1 divided by 4, rounded down. Turn
    // 41 gives 40 / 4 = 10 years. Turn -4 gives -5, which is year -2 and season 3; the rounding
    // toward zero of C++ division would give year -1.
    const SCase cases[] = {
        {1, 0, 0, "Spring"}, {2, 1, 0, "Summer"}, {4, 3, 0, "Winter"},   {5, 0, 1, "Spring"},
        {0, 3, -1, "Winter"}, {-1, 2, -1, "Autumn"}, {-4, 3, -2, "Winter"}, {41, 0, 10, "Spring"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.turn);
        EXPECT_EQ(CWorld::GetSeasonIndex(c.turn), c.season);
        EXPECT_EQ(m_World->GetYearOfTurn(c.turn), m_StartYear + c.yearsAfterStart);
        const std::string expected =
            std::string(c.seasonName) + " " + std::to_string(m_StartYear + c.yearsAfterStart) + " AE";
        EXPECT_EQ(std::string(m_World->FormatGameDate(c.turn)), expected);
    }
}

TEST_F(WorldCalendar, TableTextsAreNeverTakenAsFormats)
{
    // The percent signs must come out unchanged, which shows the text is inserted as data.
    m_Tables.Set("General", "GameYearPostfix", "%s%n 100%");
    const std::string expected = "Spring " + std::to_string(m_StartYear) + " %s%n 100%";
    EXPECT_EQ(std::string(m_World->FormatGameDate(1)), expected);
    m_Tables.Clear();
    m_Tables.Set("General", "Season0", "Spring");
    // A missing postfix leaves the rest of the date, including the space before it.
    EXPECT_EQ(std::string(m_World->FormatGameDate(1)), "Spring " + std::to_string(m_StartYear) + " ");
}

TEST_F(WorldCalendar, WithoutStringTablesTheDateIsEmpty)
{
    m_Tables.Clear();
    EXPECT_EQ(m_World->GetSeasonName(3), nullptr);
    EXPECT_STREQ(m_World->FormatGameDate(3), "");
}

// Four turns make a year on both sides of turn 1; a campaign's own start
// year counts only in a campaign game and only when it gives one (-1 none).
TEST_F(WorldCalendar, YearsCountFromTheStartYear)
{
    // A record another test left stays, with its year put back.
    const bool made = GetGlobalDefs() == nullptr;
    if (made) {
        COrvaneDefs* created = CreateGlobalDefs();
        ASSERT_NE(created, nullptr);
        // This gives up only the reference from the create call; the global record is fetched
        // again just below.
        created->Release();
    }
    COrvaneDefs* defs = GetGlobalDefs();
    const int32_t oldYear = defs->StartingGameYear;
    defs->StartingGameYear = 1000;
    CCalendarGameContext context;
    CCalendarCampaign campaign;
    SetGameContext(&context);
    SetGameEndShell(&campaign);
    struct SCase
    {
        const char* name;
        int32_t type;
        int32_t campaignYear;
        int32_t turn;
        int32_t year;
    };
    // Turn 5 is 4 turns after turn 1, one full year, so a campaign starting in 1200 gives 1201.
    const SCase cases[] = {
        {"turn 1", IGameContext::GAME_STANDARD, -1, 1, 1000},
        {"turn 4", IGameContext::GAME_STANDARD, -1, 4, 1000},
        {"turn 5", IGameContext::GAME_STANDARD, -1, 5, 1001},
        {"turn 0", IGameContext::GAME_STANDARD, -1, 0, 999},
        {"turn -3", IGameContext::GAME_STANDARD, -1, -3, 999},
        {"turn -4", IGameContext::GAME_STANDARD, -1, -4, 998},
        {"campaign without its own year", IGameContext::GAME_CAMPAIGN, -1, 5, 1001},
        {"campaign year", IGameContext::GAME_CAMPAIGN, 1200, 5, 1201},
        {"campaign year outside a campaign", IGameContext::GAME_STANDARD, 1200, 5, 1001},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        context.type = c.type;
        campaign.year = c.campaignYear;
        EXPECT_EQ(m_World->GetYearOfTurn(c.turn), c.year);
    }
    // Both doubles are local objects, so they must be unhooked before the function ends, or later
    // tests would reach dead objects.
    SetGameEndShell(nullptr);
    SetGameContext(nullptr);
    defs->StartingGameYear = oldYear;
    // Only a record made here is removed, so that later tests find the global state as it was.
    if (made) {
        ReleaseGlobalDefs();
    }
}
