// A computer player's difficulty level on the live sample game: its
// economic ratio scales its cities' incomes, its hit-point ratios its units'
// and its sovereign's hit points; the human player's are untouched.
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Objects/UnitStatEffect.h"
#include "game/Player/Player.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <string>
#include <vector>

namespace
{
// The live game started again with the first player the local human
// player, the second a computer player.
class AIDifficultyRatiosLiveTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        EndHeadlessGame();
        SHeadlessGameSetup setup;
        setup.mapName = "Highmoor_Vale";
        setup.seed = 5;
        setup.humanFirstPlayer = true;
        ASSERT_EQ(StartHeadlessGame(setup), 1);
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
    }

    struct SSide
    {
        SmartPtr<CCity> city;
        UnitRef sovereign;
        UnitRef unit;   // not the sovereign
    };

    // What the difficulty touches, read with the level's display name.
    struct SRead
    {
        float research, prestige, food;   // 1 + the multiplier sum: the income's factor
        float goldBonus;                    // the bonus on a gold multiplier sum of 0.2
        float unit, sovereign;        // hit points
        float unitShown, sovereignShown;   // as the breakdown totals them
        float unitLine, sovereignLine;     // the breakdown line naming the level; 1 without one
    };

    static void ReadHitPoints(CUnit& unit, const char* levelName, float& value, float& shown, float& line)
    {
        value = unit.GetUnitStat("UnitStat_HitPoints");
        UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(&unit, nullptr);
        std::vector<SUnitStatEffect> breakdown;
        shown = UnitStatCalcHelpers::CalculateStatWithBreakdown("UnitStat_HitPoints", &subject, &breakdown, nullptr);
        line = 1.0f;
        for (const SUnitStatEffect& effect : breakdown) {
            if (effect.description.find(levelName) != std::string::npos) {
                line = effect.multiplier;
            }
        }
    }

    static SRead Read(const SSide& side, const char* levelName)
    {
        SRead r{};
        r.research = 1.0f + side.city->GetResourceMultiplierSum("Research", nullptr);
        r.prestige = 1.0f + side.city->GetResourceMultiplierSum("Prestige", nullptr);
        r.goldBonus = side.city->GetDifficultyResourceBonus("Gold", 0.2f);
        r.food = 1.0f + side.city->GetResourceMultiplierSum("Food", nullptr);
        ReadHitPoints(*side.unit, levelName, r.unit, r.unitShown, r.unitLine);
        ReadHitPoints(*side.sovereign, levelName, r.sovereign, r.sovereignShown, r.sovereignLine);
        return r;
    }
};
} // namespace

// Against the Normal level (every ratio 1): a computer player's research and
// prestige scale by the level's economic ratio and its food does not (its
// gold, whose unrest take-away follows prestige, is read at its bonus); its
// units' hit points by "AIHPRatio", its sovereign's by "AISovereignHPRatio"
// (Easy sets the two apart), each shown as a line of the breakdown. The
// human player's city and units stay as they are.
TEST_F(AIDifficultyRatiosLiveTest, TheComputerPlayersLevelScalesItsIncomesAndHitPoints)
{
    ASSERT_TRUE(m_World->GetPlayer(0) != nullptr && m_World->GetPlayer(0)->IsHuman());
    ASSERT_TRUE(m_World->GetPlayer(1) != nullptr && m_World->GetPlayer(1)->IsAI());
    SSide sides[2];
    for (int32_t owner = 0; owner < 2; ++owner) {
        SCOPED_TRACE(owner);
        const CPlayer* player = m_World->GetPlayer(owner);
        sides[owner].city.Attach(player->GetCapitalCity());
        if (!sides[owner].city) {
            sides[owner].city = MakeCity(owner, "Ratiotown");   // the computer founds its own on its first turn
        }
        sides[owner].sovereign.Attach(player->GetSovereign());
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        sides[owner].unit = MakeUnit(owner, x, y);
        ASSERT_TRUE(sides[owner].city && sides[owner].sovereign && sides[owner].unit);
    }
    ASSERT_EQ(SetHeadlessDifficulty("AIDiffLvl_Normal"), 1);
    const SRead even[] = {Read(sides[0], "Normal"), Read(sides[1], "Normal")};
    EXPECT_FLOAT_EQ(even[1].goldBonus, 0.0f);
    EXPECT_FLOAT_EQ(even[1].unitLine, 1.0f) << "a ratio of 1 shows no line";

    struct SCase
    {
        const char* level;
        const char* shownName;
        float economic, hitPoints, sovereignHitPoints;
    };
    const SCase cases[] = {
        {"AIDiffLvl_Easy", "Easy", 0.75f, 0.8f, 1.0f},
        {"AIDiffLvl_Expert", "Expert", 1.5f, 1.25f, 1.25f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_EQ(SetHeadlessDifficulty(c.level), 1);
        for (int32_t owner = 0; owner < 2; ++owner) {
            SCOPED_TRACE(owner == 0 ? "human" : "computer");
            const bool scaled = owner == 1;
            const SRead now = Read(sides[owner], c.shownName);
            const SRead& base = even[owner];
            EXPECT_FLOAT_EQ(now.research, base.research * (scaled ? c.economic : 1.0f));
            EXPECT_FLOAT_EQ(now.prestige, base.prestige * (scaled ? c.economic : 1.0f));
            EXPECT_FLOAT_EQ(now.goldBonus, scaled ? (c.economic - 1.0f) * 1.2f : 0.0f);
            EXPECT_FLOAT_EQ(now.food, base.food);
            // Hit points are whole, rounded up.
            EXPECT_NEAR(now.unit, base.unit * (scaled ? c.hitPoints : 1.0f), 1.0f);
            EXPECT_NEAR(now.sovereign, base.sovereign * (scaled ? c.sovereignHitPoints : 1.0f), 1.0f);
            EXPECT_FLOAT_EQ(now.unitShown, now.unit);
            EXPECT_FLOAT_EQ(now.sovereignShown, now.sovereign);
            EXPECT_FLOAT_EQ(now.unitLine, scaled ? c.hitPoints : 1.0f);
            EXPECT_FLOAT_EQ(now.sovereignLine, scaled ? c.sovereignHitPoints : 1.0f);
        }
    }
}
