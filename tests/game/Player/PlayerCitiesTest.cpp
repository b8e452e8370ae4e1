/*
 * Checks how a player finds, cycles through, crowns and loses its cities, and which of these
 * changes reach the local screens. The fixture sets up a world with one player and a sector
 * mapper; Found then puts a hub on a tile and joins its city to world and player. The order of
 * those calls decides ties, the next city and the next capital. City lookups hand out a reference,
 * which NameOf gives back, so the checks can compare plain names.
 */
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/PlayerCityRefs.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// A player of the world (index 0, the local one) with cities whose hubs
// stand on given tiles.
class PlayerCitiesTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Player = new CPlayer();
        m_Player->SetPlayerIndex(0);
        m_World->AddPlayer(m_Player);
        ASSERT_NE(CreateWorldSectorMapper(100, 8, 2, 2), nullptr);
    }
    void TearDown() override
    {
        DestroyWorldSectorMapper();
        WorldTest::TearDown();
    }

    // Builds a city whose hub is placed and marked before the city gets it, and adds it to the
    // world before the player. The pointer returned carries no reference for the caller to give
    // back.
    CCity* Found(int32_t id, const char* name, int32_t x, int32_t y)
    {
        CImprovement* hub = new CImprovement(nullptr);
        hub->SetKeepAlive(0);
        // Tile (2, 2) becomes (250, 250), the middle of a tile 100 units wide.
        hub->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        hub->MarkAsCityHub();
        CCity* city = new CCity(id);
        city->SetCityName(name);
        city->SetCityHub(hub);
        m_World->AddCity(city);
        m_Player->AddCity(city, 1);
        return city;
    }

    // The city's name, the reference given back; "-" for none.
    static std::string NameOf(CCity* city)
    {
        if (city == nullptr) {
            return "-";
        }
        // Copied before the release, after which the city may be gone.
        std::string name = city->GetCityName();
        ReleaseCityRef(city);
        return name;
    }

    // Handed to the world in SetUp; the fixture does not delete it.
    CPlayer* m_Player = nullptr;
};
} // namespace

TEST_F(PlayerCitiesTest, NearestCityTiesGoToTheEarlierCity)
{
    EXPECT_EQ(NameOf(m_Player->FindNearestCity(0, 0)), "-");
    CCity* west = Found(1, "West", 2, 2);
    Found(2, "East", 6, 2);
    Found(3, "South", 4, 6);
    // The distance is the larger of the two coordinate differences. From (4, 2) West and East are
    // 2 away and South 4; West was added first.
    EXPECT_EQ(NameOf(m_Player->FindNearestCity(4, 2)), "West") << "two tiles from West and from East";
    EXPECT_EQ(NameOf(m_Player->FindNearestCity(4, 5)), "South");
    // From (5, 4) West is 3 away and East and South are both 2, since max(1, 2) is 2 for each;
    // East was added before South.
    EXPECT_EQ(NameOf(m_Player->FindNearestCity(5, 4)), "East") << "the larger of the two differences counts";
    EXPECT_EQ(NameOf(m_Player->FindNearestOtherCity(west)), "East") << "East and South are both four away";
    EXPECT_EQ(NameOf(m_Player->FindCityById(3)), "South");
    EXPECT_EQ(NameOf(m_Player->FindCityById(9)), "-");
}

TEST_F(PlayerCitiesTest, NextAndPreviousCityWrapAndSkipTheGivenOne)
{
    CCity* west = Found(1, "West", 2, 2);
    EXPECT_EQ(NameOf(m_Player->GetNextCity(west)), "-") << "one city has no other";
    CCity* east = Found(2, "East", 6, 2);
    CCity* south = Found(3, "South", 4, 6);
    struct SCase
    {
        CCity* from;
        const char* next;
        const char* previous;
    };
    const SCase cases[] = {
        {west, "East", "South"},
        {east, "South", "West"},
        {south, "West", "East"},
    };
    for (const SCase& entry : cases) {
        EXPECT_EQ(NameOf(m_Player->GetNextCity(entry.from)), entry.next) << entry.from->GetCityName();
        EXPECT_EQ(NameOf(m_Player->GetPreviousCity(entry.from)), entry.previous) << entry.from->GetCityName();
    }
    // A city that is not the player's: the first city stands in for it
    // going forward, the last going backward.
    CCity stranger(7);
    // West stands in as the first city, and the one after it is East; going back, South stands in
    // and the one before it is East too.
    EXPECT_EQ(NameOf(m_Player->GetNextCity(&stranger)), "East");
    EXPECT_EQ(NameOf(m_Player->GetPreviousCity(&stranger)), "East");

    // A city being taken out of the game is skipped; with no other city
    // alive there is none to go to.
    south->RemoveFromGame();
    // From East the way leads past South and wraps to West; back from West it wraps past South to
    // East.
    EXPECT_EQ(NameOf(m_Player->GetNextCity(east)), "West");
    EXPECT_EQ(NameOf(m_Player->GetPreviousCity(west)), "East");
    east->RemoveFromGame();
    EXPECT_EQ(NameOf(m_Player->GetNextCity(west)), "-");
    EXPECT_EQ(NameOf(m_Player->GetPreviousCity(west)), "-");
}

TEST_F(PlayerCitiesTest, RemovingTheCapitalCrownsTheFirstCityLeft)
{
    CCity* west = Found(1, "West", 2, 2);
    CCity* east = Found(2, "East", 6, 2);
    EXPECT_STREQ(m_Player->GetCapitalCityName(), "");
    EXPECT_EQ(m_Player->MakeFirstCityCapital(), 1);
    EXPECT_STREQ(m_Player->GetCapitalCityName(), "West");
    int32_t x = 0;
    int32_t y = 0;
    // With a capital the home tile is that of its hub; the start tile set further down is used
    // once the player has none.
    m_Player->GetHomeTile(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);

    EXPECT_EQ(m_Player->RemoveCity(west), 1);
    EXPECT_FALSE(west->IsCapital());
    EXPECT_TRUE(east->IsCapital());
    EXPECT_EQ(m_Player->RemoveCity(west), 0) << "no longer the player's";
    EXPECT_EQ(m_Player->RemoveCity(east), 1);
    EXPECT_STREQ(m_Player->GetCapitalCityName(), "");
    m_Player->SetStartTile(5, 7);
    m_Player->GetHomeTile(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
}

// The local player's new cities reach its screens; a champion sovereign drawn
// at a personal scale goes back to its type's scale when it takes office and
// whenever a city joins or leaves the player.
TEST_F(PlayerCitiesTest, ANewCityIsListedLocallyAndTheSovereignKeepsItsTypesScale)
{
    CScopedRecordingPresentation recording;
    // Matches the index given to m_Player, which makes it the player whose cities are listed.
    m_World->LocalPlayerIndex = 0;
    auto* champion = new CChampion(1, nullptr, nullptr, nullptr);
    champion->SetKeepAlive(0);
    SmartPtr<CUnit> hold(champion);
    champion->SetPersonalModelScale(1.5f);
    m_Player->SetSovereign(champion);
    EXPECT_EQ(champion->GetPersonalModelScale(), 1.0f);

    // The scale is moved off 1 again before each event, so that each reset is seen on its own.
    champion->SetPersonalModelScale(2.0f);
    CCity* west = Found(7, "West", 2, 2);
    EXPECT_EQ(champion->GetPersonalModelScale(), 1.0f);
    EXPECT_EQ(recording.m_Presentation.Count("AddCityToLocalScreens 7"), 1u);

    champion->SetPersonalModelScale(0.5f);
    EXPECT_EQ(m_Player->RemoveCity(west), 1);
    EXPECT_EQ(champion->GetPersonalModelScale(), 1.0f);

    // Another player's city stays off the local screens.
    auto* other = new CPlayer();
    other->SetPlayerIndex(1);
    m_World->AddPlayer(other);
    CCity* east = new CCity(8);
    m_World->AddCity(east);
    EXPECT_EQ(other->AddCity(east, 1), 1);
    // The text without a number also counts the entry for city 7, so 1 means that city 8 added
    // none.
    EXPECT_EQ(recording.m_Presentation.Count("AddCityToLocalScreens"), 1u);
    m_Player->SetSovereign(nullptr);
}

TEST_F(PlayerCitiesTest, TheNextIdleCityIsNeverTheGivenOne)
{
    CScopedRecordingPresentation presentation;
    CCity* west = Found(1, "West", 2, 2);
    m_Player->SelectNextIdleCity(west);
    EXPECT_EQ(presentation.m_Presentation.Count("SelectObjectOnMap"), 0u) << "the only idle city is the given one";
    CCity* east = Found(2, "East", 6, 2);
    // Emptied so that the count below covers the second call alone.
    presentation.m_Presentation.m_Calls.clear();
    m_Player->SelectNextIdleCity(west);
    ASSERT_EQ(presentation.m_Presentation.Count("SelectObjectOnMap"), 1u);
    SmartPtr<CImprovement> hub;
    hub.Attach(east->GetCityHub());
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->IsSelected()) << "East's hub is selected on the world map";
    EXPECT_TRUE(m_Player->HasIdleCity()) << "cities without queues convert nothing";
}
