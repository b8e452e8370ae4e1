#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t CASTABLE_PLAYER = 0;

const char* const CASTABLE_SPELLS[] = {
    "Known", "Learned", "SovLearned", "Auto|<AutoUnlock>1</AutoUnlock>", "Arrow|<IsRangedAttack>1</IsRangedAttack><Range>3</Range>",
    "Volley|<UseWeaponRange>1</UseWeaponRange><Range>9</Range>",
    "Locked|<IsCastable>0</IsCastable>", "Crown|<CasterMustBeSov>1</CasterMustBeSov><AutoUnlock>1</AutoUnlock>",
    "Unknown",
};

// The spells of the table on the small world of one player, who knows
// "Known"; the unit learned "Learned", the sovereign "SovLearned".
class UnitCastableSpellsTest : public CSmallSpellWorldTest
{
protected:
    void SetUp() override
    {
        CSmallSpellWorldTest::SetUp();
        std::string xml;
        for (const char* entry : CASTABLE_SPELLS) {
            const std::string text(entry);
            const size_t bar = text.find('|');
            // An element needs a field of its own to be read.
            xml += SpellXml(text.substr(0, bar).c_str(),
                            "<Range>1</Range>" + (bar == std::string::npos ? "" : text.substr(bar + 1)));
        }
        // The caster has a type: the refresh of its stats, which sets its
        // casting flags, needs hit points.
        ReadXml("<Defs><UnitStatType InternalName='UnitStat_HitPoints'><DefaultValue>0</DefaultValue>"
                "</UnitStatType><UnitType InternalName='Unit_Caster'><LevelMilestone InternalName='Level1'>"
                "<Level>1</Level><UnitStat_HitPoints>10</UnitStat_HitPoints></LevelMilestone></UnitType>"
                "<GameItemType InternalName='Bow'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
                "<GameModifier><ModType>Unit</ModType><Attribute>UnlockRangedAction</Attribute>"
                "<StrVal>Arrow</StrVal></GameModifier><TacticalRange>4</TacticalRange></GameItemType>"
                "<GameItemType InternalName='Horse'><Type>Mount</Type><CanBeEquipped>1</CanBeEquipped>"
                "</GameItemType><UnitType InternalName='Unit_Catapult'><BattleAnimationBehavior>Stationary"
                "</BattleAnimationBehavior></UnitType><UnitType InternalName='Unit_Beast'>"
                "<BattleAnimationBehavior>Monster</BattleAnimationBehavior></UnitType>"
                "<UnitType InternalName='Unit_Archer'><Equipment>Bow</Equipment><LevelMilestone "
                "InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>10</UnitStat_HitPoints>"
                "</LevelMilestone></UnitType></Defs>");
        LoadSpells(xml);
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("Unit_Caster"));
        ASSERT_TRUE(type);
        unit.reset(new CUnit(type.Get(), nullptr, nullptr));
        unit->SetOwner(CASTABLE_PLAYER);
        unit->SetObjectID(10);
        sovereign->SetObjectID(11);
        BuildLandWorld(1);
        m_World->GetPlayer(CASTABLE_PLAYER)->UnlockSpell("Known");
        m_World->GetPlayer(CASTABLE_PLAYER)->SetSovereign(sovereign.get());
        unit->AddLearnedSpell(Spell("Learned")->GetNameHash());
        sovereign->AddLearnedSpell(Spell("SovLearned")->GetNameHash());
    }

    void TearDown() override
    {
        m_World->GetPlayer(CASTABLE_PLAYER)->SetSovereign(nullptr);
        // Before the definitions go: the unit holds its type.
        unit.reset();
        CSmallSpellWorldTest::TearDown();
    }

    // The names of GetCastableSpells, in the repository's order.
    std::vector<std::string> Castable(const CUnit& caster) const
    {
        std::vector<CSpellDef*> spells;
        caster.GetCastableSpells(spells);
        std::vector<std::string> names;
        for (const CSpellDef* spell : spells) {
            names.emplace_back(spell->GetInternalName());
        }
        ReleaseAndClearRefVector(spells, 1);
        return names;
    }

    UnitPtr<CUnit> unit;
    UnitPtr<CSpellTestUnit> sovereign{new CSpellTestUnit(CASTABLE_PLAYER, 3, 3, false, true)};
};
} // namespace

// What a unit may cast: its learned spells, the owner's, the auto-unlocked,
// and with "CanCastSovSpells" the sovereign's; never ranged attacks, spells
// not castable or the sovereign's own; nothing at all for a unit that is no
// caster or is prevented from casting.
TEST_F(UnitCastableSpellsTest, CastableSetFollowsLearningOwnerAndSovereign)
{
    EXPECT_TRUE(Castable(*unit).empty()) << "no caster";
    unit->SetCanCastSpells(1);
    EXPECT_EQ(Castable(*unit), (std::vector<std::string>{"Known", "Learned", "Auto"}));
    EXPECT_EQ(Castable(*sovereign), (std::vector<std::string>{"Known", "SovLearned", "Auto", "Crown"}))
        << "a sovereign casts as a champion";
    EXPECT_EQ(unit->CanCastSpell(nullptr), 0);
    EXPECT_EQ(unit->CanCastSpell(Spell("Unknown").Get()), 0);

    SmartPtr<COrvaneGameModifier> sovSpells(new COrvaneGameModifier());
    sovSpells->SetField("ModType", "Unit");
    sovSpells->SetField("Attribute", "CanCastSovSpells");
    sovSpells->SetField("Duration", "2");
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(sovSpells.Get()));
    ASSERT_EQ(unit->AddTemporaryModifier(instance.Get()), 1);
    // The refresh took the flags from the modifiers, which grant no casting.
    unit->SetCanCastSpells(1);
    EXPECT_EQ(unit->CanCastSpell(Spell("SovLearned").Get()), 1) << "through the sovereign";

    unit->SetPreventSpellcasting(1);
    EXPECT_TRUE(Castable(*unit).empty());
    unit->RemoveTemporaryModifier(instance.Get());
}

// The instances of spells on a unit: counted, listed once per spell,
// removed by index; a death ward is spent without its end effect.
TEST_F(UnitCastableSpellsTest, SpellInstancesAreCountedListedAndRemoved)
{
    auto spellInstance = [](const char* spellName, const char* attribute) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "Unit");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("Duration", "3");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        instance->SetSourceName(spellName);
        instance->SetSourceType(CSpellDef::TYPE_ID);
        return instance;
    };
    SmartPtr<COrvaneGameModifierInstance> first = spellInstance("Known", "AdjustUnitStat");
    SmartPtr<COrvaneGameModifierInstance> second = spellInstance("Known", "AdjustUnitStat");
    SmartPtr<COrvaneGameModifierInstance> ward = spellInstance("Auto", "DeathWard");
    for (COrvaneGameModifierInstance* instance : {first.Get(), second.Get(), ward.Get()}) {
        ASSERT_EQ(unit->AddTemporaryModifier(instance), 1);
    }
    first->SetActingUnit(sovereign.get());
    EXPECT_EQ(unit->CountSpellInstances(0), 3);
    EXPECT_EQ(unit->CountSpellInstances(1), 1) << "only one holds its caster";
    std::vector<CSpellDef*> spells;
    unit->GetSpells(spells, 0);
    ASSERT_EQ(spells.size(), 2u);
    EXPECT_STREQ(spells[0]->GetInternalName(), "Known");
    EXPECT_STREQ(spells[1]->GetInternalName(), "Auto");
    ReleaseAndClearRefVector(spells, 1);

    EXPECT_EQ(unit->HasDeathWard(), 1);
    unit->RemoveDeathWardInstances();
    EXPECT_EQ(unit->CountSpellInstances(0), 2);
    EXPECT_EQ(unit->HasDeathWard(), 1) << "the battle clears the flag itself";
    unit->RemoveModifierInstanceAt(5);
    unit->RemoveModifierInstanceAt(-1);
    EXPECT_EQ(unit->CountSpellInstances(0), 2);
    unit->RemoveModifierInstanceAt(0);
    EXPECT_EQ(unit->CountSpellInstances(0), 1);
    EXPECT_EQ(first->GetRefCount(), 1);
    unit->RemoveModifierInstanceAt(0);
    first->SetActingUnit(nullptr);
}

// A summon lasts as long as its instance: ending it destroys the unit it
// summoned, wherever that unit went.
TEST_F(UnitCastableSpellsTest, EndingASummonDestroysTheSummonedUnit)
{
    UnitPtr<CSpellTestUnit> summoned{new CSpellTestUnit(CASTABLE_PLAYER, 9, 9)};
    summoned->SetObjectID(40);
    m_World->AddUnit(summoned.get());
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName("Summon_Wolf", 1);
    modifier->SetField("ModType", "Unit");
    modifier->SetField("Attribute", "SummonUnit");
    modifier->SetField("UnitClass", "No_Such_Type");
    modifier->SetField("Duration", "2");
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(modifier.Get()));
    ASSERT_EQ(unit->AddTemporaryModifier(instance.Get()), 1) << "a summon of an unknown type posts nothing";
    EXPECT_EQ(unit->BindSummonedUnit("Summon_Other", 40), 0);
    EXPECT_EQ(unit->BindSummonedUnit("summon_wolf", 40), 1);
    EXPECT_EQ(unit->BindSummonedUnit("Summon_Wolf", 41), 0) << "bound once";
    unit->UpdateTemporaryModifiers();
    EXPECT_FALSE(summoned->IsDestroyed());
    unit->UpdateTemporaryModifiers();
    EXPECT_TRUE(summoned->IsDestroyed());
}

// A ranged attack is the unit's only while its equipment unlocks it; with
// the validation skipped any unit is asked no further about it.
TEST_F(UnitCastableSpellsTest, ARangedAttackNeedsEquipmentThatUnlocksIt)
{
    SmartPtr<CUnitType> archerType;
    archerType.Attach(FindUnitTypeByName("Unit_Archer"));
    ASSERT_TRUE(archerType);
    UnitPtr<CUnit> archer(new CUnit(archerType.Get(), nullptr, nullptr));
    archer->SetOwner(CASTABLE_PLAYER);
    ASSERT_EQ(archer->InitEquipment(-1), 1);
    struct SCase { const char* name; CUnit* caster; int32_t skipValidation; int32_t available; };
    const SCase cases[] = {
        {"no bow", unit.get(), 0, 0},
        {"no bow, validation skipped", unit.get(), 1, 1},
        {"a bow that unlocks the arrow", archer.get(), 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        EXPECT_EQ(c.caster->GetActionAvailability(Spell("Arrow").Get(), c.skipValidation, 0, &message, nullptr),
                  c.available);
        EXPECT_EQ(message.empty(), c.available != 0) << message;
    }
}

// A spell cast at the reach of the caster's weapon reaches as far as the
// ranged attack the caster's equipment grants; without one, the next tile.
TEST_F(UnitCastableSpellsTest, AWeaponRangeSpellReachesAsFarAsTheCastersWeapon)
{
    SmartPtr<CUnitType> archerType;
    archerType.Attach(FindUnitTypeByName("Unit_Archer"));
    ASSERT_TRUE(archerType);
    UnitPtr<CUnit> archer(new CUnit(archerType.Get(), nullptr, nullptr));
    archer->SetOwner(CASTABLE_PLAYER);
    ASSERT_EQ(archer->InitEquipment(-1), 1);
    struct SCase { const char* name; const char* spell; const CUnit* caster; float range; };
    const SCase cases[] = {
        {"the bow's arrow", "Volley", archer.get(), 3.0f},
        {"no weapon", "Volley", unit.get(), 1.0f},
        {"no caster: the spell's own range", "Volley", nullptr, 9.0f},
        {"a spell of its own range", "Known", archer.get(), 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(CSpellWorldTargetRules(*Spell(c.spell), *m_World).GetRange(c.caster), c.range);
    }
}

// The category screens group a unit by: a boat is a transport whatever it
// carries; a shooter becomes ranged and a rider mounted, shooting winning
// over riding; a stationary or monster type keeps its category.
TEST_F(UnitCastableSpellsTest, CategoryFollowsTypeWeaponMountAndTransport)
{
    struct SCase
    {
        const char* name;
        const char* type;
        std::vector<const char*> worn;
        int32_t transport;
        int32_t category;
        int32_t weaponRange;
    };
    const SCase cases[] = {
        {"melee on foot", "Unit_Caster", {}, 0, 0, 1},
        {"melee riding", "Unit_Caster", {"Horse"}, 0, 4, 1},
        {"shooting", "Unit_Caster", {"Bow"}, 0, 1, 4},
        {"shooting while riding", "Unit_Caster", {"Bow", "Horse"}, 0, 1, 4},
        {"a transport that shoots", "Unit_Caster", {"Bow"}, 1, 3, 4},
        {"stationary riding", "Unit_Catapult", {"Horse"}, 0, 2, 1},
        {"stationary shooting", "Unit_Catapult", {"Bow"}, 0, 2, 4},
        {"monster riding", "Unit_Beast", {"Horse"}, 0, 5, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(c.type));
        ASSERT_TRUE(type);
        UnitPtr<CUnit> subject(new CUnit(type.Get(), nullptr, nullptr));
        subject->SetOwner(CASTABLE_PLAYER);
        std::vector<CGameItemType*> items;
        for (const char* name : c.worn) {
            items.push_back(FindGameItemType(name, 0));
        }
        subject->SetEquipment(items);
        ReleaseAllAndClear(items);
        subject->SetTransport(c.transport);
        EXPECT_EQ(subject->GetCategory(), c.category);
        EXPECT_EQ(subject->GetWeaponTacticalRange(), c.weaponRange);
        EXPECT_EQ(subject->HasMountEquipped(), std::string(subject->GetMountName()) == "Horse");
    }
}
