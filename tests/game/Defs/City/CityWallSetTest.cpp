/*
 * Checks a set of city wall pieces: how tags fill its lists, how an image is read back, and which
 * set a player gets. Piece tags append in the order given, while single values such as the icon
 * and the bonus are replaced. Loading appends to the lists as well, so an object that is reused
 * must be cleared first. The list test loads two sets and follows the fallback to the fence.
 */
#include "game/Defs/City/CityWallSet.h"

#include "engine/Core/SmartPtr.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(CityWallSet, TakesEveryTagAndListsPiecesInOrder)
{
    CCityWallSet walls;
    // Returns 1 for unknown and null tags too, so the result does not tell whether anything was
    // stored.
    EXPECT_EQ(walls.SetField("Moat", "deep"), 1);
    EXPECT_EQ(walls.SetField(nullptr, "x"), 1);
    for (const char* piece : {"Straight_A", "Straight_B", "Straight_C"}) {
        EXPECT_EQ(walls.SetField("straight", piece), 1);
    }
    walls.SetField("Gate", "Gate_A");
    // A null text adds no piece: the count below stays at 1.
    walls.SetField("Gate", nullptr);
    walls.SetField("GATEICON", "Icon_Gate.png");
    walls.SetField("DefenseBonus", "12");

    EXPECT_EQ(walls.GetStraightCount(), 3u);
    EXPECT_STREQ(walls.GetStraight(0), "Straight_A");
    EXPECT_STREQ(walls.GetStraight(2), "Straight_C");
    EXPECT_EQ(walls.GetGateCount(), 1u);
    EXPECT_EQ(walls.GetGate(1), nullptr);
    // No filler was ever added, so index 0 is already past the end and gives nullptr.
    EXPECT_EQ(walls.GetFiller(0), nullptr);
    EXPECT_STREQ(walls.GetGateIcon(), "Icon_Gate.png");
    EXPECT_EQ(walls.GetDefenseBonus(), 12);

    CCityWallSet loaded;
    // A piece from before the load stays at index 0 and the three loaded ones follow, which makes
    // 4.
    loaded.AddStraight("Kept");
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(walls, TEST_ARCHIVE_VERSION)), 1);
    // Reading appends to the lists.
    EXPECT_EQ(loaded.GetStraightCount(), 4u);
    EXPECT_STREQ(loaded.GetStraight(1), "Straight_A");
    EXPECT_STREQ(loaded.GetGateIcon(), "Icon_Gate.png");
    EXPECT_EQ(loaded.GetDefenseBonus(), 12);

    loaded.Clear();
    EXPECT_EQ(loaded.GetStraightCount(), 0u);
    EXPECT_STREQ(loaded.GetGateIcon(), "");
    EXPECT_EQ(loaded.GetDefenseBonus(), 0);
}

class CityWallSetList : public CDefinitionsTest
{
};

TEST_F(CityWallSetList, FoundByNameInAnyCaseWithTheFenceAsFallback)
{
    ReadXml("<Defs><CityWallSet InternalName='CityWalls_Fence'><Straight>Fence</Straight></CityWallSet>"
            "<CityWallSet InternalName='CityWalls_Stone'><Straight>Stone</Straight></CityWallSet></Defs>");
    SmartPtr<CCityWallSet> stone;
    stone.Attach(FindCityWallSet("cityWALLS_stone"));
    ASSERT_NE(stone.Get(), nullptr);
    EXPECT_STREQ(stone->GetStraight(0), "Stone");
    EXPECT_EQ(FindCityWallSet(nullptr), nullptr);

    CTestLog log;
    SmartPtr<CCityWallSet> fallback;
    // No player at all is a normal request for the default and logs nothing. A player whose set
    // cannot be named gets the same fence, but with a warning.
    fallback.Attach(GetPlayerCityWallSet(nullptr));
    ASSERT_NE(fallback.Get(), nullptr);
    EXPECT_STREQ(fallback->GetInternalName(), "CityWalls_Fence");
    EXPECT_EQ(log.Count("WARNING: "), 0u);

    // A player without a faction names no set: the fence, with a warning.
    CPlayer player;
    SmartPtr<CCityWallSet> players;
    players.Attach(GetPlayerCityWallSet(&player));
    // The same object, not an equal copy.
    EXPECT_EQ(players.Get(), fallback.Get());
    EXPECT_EQ(log.Count("does not have a default city wall set, using default: CityWalls_Fence"), 1u);
}
