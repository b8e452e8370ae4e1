#include "game/Objects/VersusModifierList.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "tests/game/Objects/TestUnitStatTypes.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Versus modifiers on two stats and several sources: a blade against the
// wounded (attack) and the slower (moves, against a lower "Moves"), a charm
// against the wounded on moves and on attack (one modifier per stat, so its
// moves one is visited first), a keen edge unlocked as an ability, and a
// frail charm whose hit point loss against the wounded destroys its wearer.
const char* const VERSUS_DEFINITIONS =
    "<Defs>"
    "<UnitType InternalName='Unit_Duellist'>"
    "<LevelMilestone InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>20</UnitStat_HitPoints>"
    "<UnitStat_Moves>2</UnitStat_Moves></LevelMilestone></UnitType>"
    "<GameItemType InternalName='Item_Blade'><Type>Weapon</Type>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
    "<StrVal>UnitStat_Attack</StrVal><Value>4</Value><vsDamaged>1</vsDamaged></GameModifier>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
    "<StrVal>UnitStat_Moves</StrVal><Value>1</Value><vsLower>1</vsLower></GameModifier>"
    "</GameItemType>"
    "<GameItemType InternalName='Item_Charm'><Type>Weapon</Type>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
    "<StrVal>UnitStat_Attack</StrVal><Value>1</Value><vsDamaged>1</vsDamaged></GameModifier>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
    "<StrVal>UnitStat_Moves</StrVal><Value>2</Value><vsDamaged>1</vsDamaged></GameModifier>"
    "</GameItemType>"
    "<GameItemType InternalName='Item_Frail'><Type>Weapon</Type>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
    "<StrVal>UnitStat_HitPoints</StrVal><Value>-1000</Value><vsDamaged>1</vsDamaged></GameModifier>"
    "</GameItemType>"
    "<AbilityBonus InternalName='Keen'><AbilityBonusType>Unit_Special_Ability</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Keen_1'><GameModifier><ModType>Unit</ModType>"
    "<Attribute>AdjustUnitStat</Attribute><StrVal>UnitStat_Attack</StrVal><Value>3</Value>"
    "<vsDamaged>1</vsDamaged></GameModifier></AbilityBonusOption></AbilityBonus>"
    "</Defs>";

constexpr int32_t VERSUS_PLAYER = 0;

class VersusModifierListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GenericLoadXMLBuffer(VERSUS_DEFINITIONS, std::strlen(VERSUS_DEFINITIONS), "versus.xml", nullptr,
                                       nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        m_Type.Attach(FindUnitTypeByName("Unit_Duellist"));
        ASSERT_TRUE(m_Type);
        CreateWorldObject();
        auto* player = new CPlayer();
        player->SetPlayerIndex(GetWorld()->AddPlayer(player));
        ASSERT_EQ(player->GetPlayerIndex(), VERSUS_PLAYER);
    }

    void TearDown() override
    {
        m_Type = SmartPtr<CUnitType>();
        DestroyWorldObject();
    }

    UnitPtr<CUnit> MakeUnit()
    {
        UnitPtr<CUnit> unit(new CUnit(m_Type.Get(), nullptr, nullptr));
        unit->SetOwner(VERSUS_PLAYER);
        return unit;
    }

    static void Equip(CUnit& unit, std::initializer_list<const char*> names)
    {
        std::vector<CGameItemType*> items;
        for (const char* name : names) {
            items.push_back(FindGameItemType(name, 0));
            ASSERT_NE(items.back(), nullptr) << name;
        }
        unit.SetEquipment(items);
        ReleaseAndClearRefVector(items, 1);
    }

    // The unit's instances as the stat and value of each modifier, in order.
    static std::vector<std::string> Instances(const CUnit& unit)
    {
        std::vector<std::string> made;
        std::vector<COrvaneGameModifierInstance*> instances = unit.GetModifierInstances();
        for (const COrvaneGameModifierInstance* instance : instances) {
            const COrvaneGameModifier* modifier = instance->PeekModifier();
            made.push_back(modifier->StrVal + " " + std::to_string(int(modifier->Value)));
        }
        ReleaseAndClearRefVector(instances, 1);
        return made;
    }

    CTestUnitStatTypes m_StatTypes{"UnitStat_HitPoints", "UnitStat_Moves", "UnitStat_Sight", "UnitStat_Attack"};
    SmartPtr<CUnitType> m_Type;
};
} // namespace

// Two like units, one through a kept list and one through the walk, meet the
// same opponent step after step while their sources and the opponent change:
// the kept list makes the instances the walk makes, in its order, and walks
// again only when a source changed.
TEST_F(VersusModifierListTest, KeptListMakesTheWalksInstancesAsSourcesChange)
{
    struct SStep
    {
        const char* name;
        std::function<void(CUnit& unit)> change;   // done to both units
        bool wounded;                              // the opponent's state for the attack
        int32_t opponentMoves;
        std::vector<std::string> expected;
        int32_t walks;                             // the list's walks after the step
    };
    const SStep steps[] = {
        {"nothing to gather", [](CUnit&) {}, true, 2, {}, 1},
        {"a blade equipped is seen", [](CUnit& unit) { Equip(unit, {"Item_Blade"}); }, true, 2,
         {"UnitStat_Attack 4"}, 2},
        {"the opponent's state is read at each use", [](CUnit&) {}, false, 1, {"UnitStat_Moves 1"}, 2},
        {"kept while nothing changes", [](CUnit&) {}, true, 1, {"UnitStat_Moves 1", "UnitStat_Attack 4"}, 2},
        {"stat order across items", [](CUnit& unit) { Equip(unit, {"Item_Charm", "Item_Blade"}); }, true, 1,
         {"UnitStat_Moves 2", "UnitStat_Moves 1", "UnitStat_Attack 1", "UnitStat_Attack 4"}, 3},
        {"an ability gained is seen", [](CUnit& unit) { unit.AddAbilityBonusOptionByName("Keen_1"); }, true, 9,
         {"UnitStat_Moves 2", "UnitStat_Attack 1", "UnitStat_Attack 4", "UnitStat_Attack 3"}, 4},
        {"an item taken off is seen", [](CUnit& unit) { Equip(unit, {"Item_Blade"}); }, true, 9,
         {"UnitStat_Attack 4", "UnitStat_Attack 3"}, 5},
    };
    UnitPtr<CUnit> listed = MakeUnit();
    UnitPtr<CUnit> walked = MakeUnit();
    UnitPtr<CUnit> opponent = MakeUnit();
    CVersusModifierList list;
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*listed);
        step.change(*walked);
        opponent->SetHitPoints(step.wounded ? opponent->GetMaxHitPoints() - 1 : opponent->GetMaxHitPoints());
        opponent->SetStoredStat("UnitStat_Moves", float(step.opponentMoves));
        list.Apply(*listed, *opponent);
        walked->ApplyVersusModifiers(opponent.get());
        EXPECT_EQ(Instances(*listed), step.expected);
        EXPECT_EQ(Instances(*walked), step.expected);
        EXPECT_EQ(list.GetWalkCount(), step.walks);
        listed->RemoveVersusModifiers();
        walked->RemoveVersusModifiers();
    }
}

// An instance made during a use changes the sources: the frail charm's loss
// destroys its wearer, which loses the ability its timed unlock gave, so
// the walk finds the keen edge gone at the attack stat. The list must not
// apply what it had gathered from the ability.
TEST_F(VersusModifierListTest, SourcesChangedByAnInstanceAreReadAfresh)
{
    const auto prepare = [](CUnit& unit) {
        Equip(unit, {"Item_Frail"});
        SmartPtr<COrvaneGameModifier> unlock(new COrvaneGameModifier());
        unlock->SetField("ModType", "unit");
        unlock->SetField("Attribute", "UnlockUnitAbility");
        unlock->SetField("StrVal", "Keen_1");
        unlock->SetField("Duration", "3");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(unlock.Get()));
        ASSERT_EQ(unit.AddTemporaryModifier(instance.Get()), 1);
        ASSERT_TRUE(unit.HasAbilityBonusOption("Keen_1"));
    };
    UnitPtr<CUnit> listed = MakeUnit();
    UnitPtr<CUnit> walked = MakeUnit();
    UnitPtr<CUnit> unhurt = MakeUnit();
    UnitPtr<CUnit> wounded = MakeUnit();
    wounded->SetHitPoints(wounded->GetMaxHitPoints() - 1);
    prepare(*listed);
    prepare(*walked);
    CVersusModifierList list;
    // Gathered with the ability in place; nothing holds against the unhurt.
    list.Apply(*listed, *unhurt);
    ASSERT_EQ(Instances(*listed), std::vector<std::string>{"Keen_1 0"});

    list.Apply(*listed, *wounded);
    walked->ApplyVersusModifiers(wounded.get());
    EXPECT_FALSE(walked->HasAbilityBonusOption("Keen_1"));
    EXPECT_EQ(Instances(*listed), Instances(*walked));
    for (const std::string& made : Instances(*listed)) {
        EXPECT_NE(made, "UnitStat_Attack 3");
    }
    listed->Destroy(1, 0);
    walked->Destroy(1, 0);
}
