// The sources of a player's ability value, as its breakdown card lists
// them: the faction's value, what was granted, and each champion's carried
// bonuses add up to the effective value.
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A champion carrying one item type (its only equipment).
class CCarryingUnit : public CUnit
{
public:
    // The unit keeps its own reference to the item type. A null item is allowed and means that
    // nothing is carried.
    explicit CCarryingUnit(CGameItemType* item) : CUnit(nullptr, nullptr, nullptr), m_Item(item) {}

    void GetEquippedItemTypes(std::vector<CGameItemType*>& out) const override
    {
        if (m_Item) {
            // Each pointer put in the list carries a reference for the caller to release.
            m_Item->AddRef();
            out.push_back(m_Item.Get());
        }
    }

private:
    SmartPtr<CGameItemType> m_Item;
};

// Loads one ability and two items that raise it, and gives player 0 champions carrying them. The
// fixture owns the units, and the player is told to forget them before they go.
class PlayerAbilitySourcesTest : public CityWorldTest
{
protected:
    void SetUp() override
    {
        CityWorldTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here to stop this one too.
        ASSERT_FALSE(HasFatalFailure());
        // A banner of +2 command a level, a seal of +0.5 command and one of
        // another letter case, which the effective values keep apart.
        auto bonus = [](const char* strVal, const char* value, bool perLevel) {
            return std::string("<GameModifier><ModType>Player</ModType><Attribute>AbilityBonus</Attribute><StrVal>") +
                   strVal + "</StrVal><Value>" + value + "</Value>" + (perLevel ? "<PerLevel>1</PerLevel>" : "") +
                   "</GameModifier>";
        };
        ReadXml("<PlayerAbilityTypes><PlayerAbilityType InternalName='A_Command'><DisplayName>Command</DisplayName></PlayerAbilityType></PlayerAbilityTypes>");
        // The seal has two bonuses whose ability names differ only in case, 0.5 for A_Command and
        // 7 for a_command. If the names were treated as one, the sums below would be off by 7.
        ReadXml("<GameItemTypes><GameItemType InternalName='Test_Banner'>" + bonus("A_Command", "2", true) +
                "</GameItemType><GameItemType InternalName='Test_Seal'>" + bonus("A_Command", "0.5", false) +
                bonus("a_command", "7", false) + "</GameItemType></GameItemTypes>");
        // Has to follow both reads, as it completes the definitions loaded so far.
        ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    }

    void TearDown() override
    {
        for (const UnitPtr<CUnit>& unit : m_Units) {
            // Taken from the player while the units still exist and before the base class tears
            // the world down.
            Player(0).RemoveChampion(unit.get());
        }
        m_Units.clear();
        CityWorldTest::TearDown();
    }

    // Makes a champion of player 0 that carries the named item. The returned pointer is borrowed:
    // m_Units owns the unit until TearDown, and it stays valid when the vector grows, since only
    // the smart pointers move.
    CUnit* AddChampion(const char* item, int32_t level, int32_t objectId)
    {
        SmartPtr<CGameItemType> type;
        type.Attach(FindGameItemType(item, 0));
        // An unknown item name fails the test here but does not stop it: the champion is still
        // made, with nothing to carry.
        EXPECT_TRUE(type) << item;
        UnitPtr<CUnit> unit(new CCarryingUnit(type.Get()));
        unit->SetObjectID(objectId);
        unit->SetLevel(level, 0);
        Player(0).AddChampion(unit.get());
        m_Units.push_back(std::move(unit));
        return m_Units.back().get();
    }

    std::vector<UnitPtr<CUnit>> m_Units;
};
} // namespace

// Sets up one source of each kind and checks every share alone before the total: 3 from the
// faction, 1.5 granted, 2 x 2 = 4 from the banner at level 2 and 0.5 from the seal, 9 in all.
TEST_F(PlayerAbilitySourcesTest, TheSourcesAddUpToTheEffectiveValue)
{
    SmartPtr<CFactionConfig> faction(new CFactionConfig());
    faction->SetKeepAlive(0);
    faction->SetAbilityValue("A_Command", 3.0f);
    CPlayer& player = Player(0);
    player.SetFaction(faction.Get(), 0);
    ASSERT_EQ(player.AdjustAbility("A_Command", 1.5f), 1);
    CUnit* bannerman = AddChampion("Test_Banner", 2, 51);
    CUnit* sealbearer = AddChampion("Test_Seal", 1, 52);
    // Made as a plain unit and never passed to AddChampion, so it can show that only champions
    // count.
    UnitPtr<CUnit> soldier = MakeUnit(0, 53);

    EXPECT_FLOAT_EQ(player.GetFactionAbilityValue("A_Command"), 3.0f);
    EXPECT_FLOAT_EQ(player.GetExtraAbilityValue("A_Command"), 1.5f);
    EXPECT_FLOAT_EQ(player.GetUnitAbilityBonus(bannerman, "A_Command"), 4.0f) << "2 a level at level 2";
    EXPECT_FLOAT_EQ(player.GetUnitAbilityBonus(sealbearer, "A_Command"), 0.5f) << "the other case is another name";
    // Asked under its own spelling the second bonus is there, yet it is left out of the total for
    // A_Command.
    EXPECT_FLOAT_EQ(player.GetUnitAbilityBonus(sealbearer, "a_command"), 7.0f);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Command"), 3.0f + 1.5f + 4.0f + 0.5f);

    // Not a champion of the player, gone, or nothing asked: no share.
    EXPECT_FLOAT_EQ(player.GetUnitAbilityBonus(soldier.get(), "A_Command"), 0.0f);
    // The bannerman is a champion of player 0, so for player 1 the same unit gives nothing.
    EXPECT_FLOAT_EQ(Player(1).GetUnitAbilityBonus(bannerman, "A_Command"), 0.0f);
    EXPECT_FLOAT_EQ(player.GetUnitAbilityBonus(nullptr, "A_Command"), 0.0f);
    EXPECT_FLOAT_EQ(player.GetUnitAbilityBonus(bannerman, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(player.GetExtraAbilityValue("A_Nothing"), 0.0f);
    EXPECT_FLOAT_EQ(player.GetExtraAbilityValue(nullptr), 0.0f);
    // Detaches the faction made by this test, so that the player does not go on using it after the
    // test ends.
    player.SetFaction(nullptr, 0);
}
