#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/EnchantmentTarget.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A player of a real world holding a unit, and "Ward": 20 "Mana" to cast,
// 4 a turn to keep, its modifier a "Mana" yield for three turns.
class PlayerEnchantmentsTest : public CSpellDefinitionsTest
{
protected:
    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        m_Players.m_Definitions.AddResource("Mana", {});
        LoadSpells(SpellXml("Ward", "<SpellTargetType>FriendlyUnit</SpellTargetType>" + CostXml("Mana", "20") +
                                        CostXml("Mana", "4", true) +
                                        ModifierXml("<ModType>Resource</ModType><Attribute>Mana</Attribute>"
                                                    "<Value>4</Value><PerTurn>1</PerTurn><Duration>3</Duration>")) +
                   UpkeepSpell("Upkeep16", "16") + UpkeepSpell("Upkeep10", "10") + UpkeepSpell("Upkeep8", "8"));
        CreateWorldObject();
        m_World = GetWorld();
        m_Player = new CPlayer();
        ASSERT_EQ(m_World->AddPlayer(m_Player), 0);
        m_Player->AdjustResource("Mana", 10.0f, 0, 0.0f, 0);
        m_Unit->SetObjectID(5);
        m_Unit->SetOwner(0);
        m_Unit->SetStoredStat("UnitStat_EnchantmentMaintenanceMultiplier", 0.5f);
        m_World->AddUnit(m_Unit.get());
        m_Player->AddUnit(m_Unit.get());
    }

    void TearDown() override
    {
        DestroyWorldObject();
        m_Unit.reset();
        CSpellDefinitionsTest::TearDown();
    }

    // A spell whose only cost is its upkeep of "Mana" a turn.
    static std::string UpkeepSpell(const char* name, const char* upkeep)
    {
        return SpellXml(name, "<SpellTargetType>FriendlyUnit</SpellTargetType>" + CostXml("Mana", upkeep, true) +
                                  ModifierXml("<ModType>Resource</ModType><Attribute>Mana</Attribute>"
                                              "<Value>1</Value><Duration>5</Duration>"));
    }

    // An enchantment of the spell on the unit (its upkeep halved there).
    SmartPtr<CActiveEnchantment> EnchantUnit(const char* spellName)
    {
        SmartPtr<COrvaneGameModifierInstance> instance = CastOnUnit();
        SmartPtr<CActiveEnchantment> enchantment(new CActiveEnchantment());
        enchantment->SetSpell(Spell(spellName).Get());
        enchantment->AddTarget(std::make_unique<SEnchantmentTarget>(instance.Get(), m_Unit.get()));
        EXPECT_EQ(m_Player->AddEnchantment(enchantment.Get()), 1);
        return enchantment;
    }

    // The spell's modifier as the cast leaves it on the unit.
    SmartPtr<COrvaneGameModifierInstance> CastOnUnit()
    {
        SmartPtr<CSpellDef> ward = Spell("Ward");
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(ward->GetModifiers().at(0));
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier));
        instance->SetSourceName("Ward");
        instance->SetSourceType(CSpellDef::TYPE_ID);
        m_World->ApplyGameModifierToObject(instance.Get(), m_Unit.get(), nullptr);
        return instance;
    }

    SmartPtr<CActiveEnchantment> MakeEnchantment()
    {
        SmartPtr<CActiveEnchantment> enchantment(new CActiveEnchantment());
        enchantment->SetSpell(Spell("Ward").Get());
        return enchantment;
    }

    CPlayerTestWorld m_Players;
    UnitPtr<CUnit> m_Unit{new CUnit(nullptr, nullptr, nullptr)};
    CWorld* m_World = nullptr;
    CPlayer* m_Player = nullptr;
};

// A multiplier of 0.5 on an upkeep of 4 "Mana" costs 2 a turn, until the
// unit's three turns of the buff are over and the player lets it go.
TEST_F(PlayerEnchantmentsTest, UpkeepIsChargedEachTurnUntilTheEffectEnds)
{
    SmartPtr<CActiveEnchantment> empty = MakeEnchantment();
    EXPECT_EQ(m_Player->AddEnchantment(empty.Get()), 0) << "an enchantment without targets is refused";
    EXPECT_EQ(m_Player->AddEnchantment(nullptr), 0);

    SmartPtr<COrvaneGameModifierInstance> instance = CastOnUnit();
    SmartPtr<CActiveEnchantment> enchantment = MakeEnchantment();
    enchantment->AddTarget(std::make_unique<SEnchantmentTarget>(instance.Get(), m_Unit.get()));
    ASSERT_EQ(m_Player->AddEnchantment(enchantment.Get()), 1);
    EXPECT_FLOAT_EQ(m_Player->GetEnchantmentUpkeep("Mana"), 2.0f);

    const struct
    {
        float mana;
        uint32_t enchantments;
    } turns[] = {{8.0f, 1}, {6.0f, 1}, {6.0f, 0}};
    for (size_t turn = 0; turn < std::size(turns); ++turn) {
        m_Player->DoEndOfTurnResources();
        EXPECT_FLOAT_EQ(m_Player->GetResourceAmount("Mana"), turns[turn].mana) << "turn " << turn + 1;
        EXPECT_EQ(m_Player->GetNumActiveEnchantments(), turns[turn].enchantments) << "turn " << turn + 1;
    }
    EXPECT_TRUE(enchantment->HasEnded());
    EXPECT_EQ(enchantment->GetRefCount(), 1) << "the player let go of it";
}

TEST_F(PlayerEnchantmentsTest, DispelTakesTheEffectOffAndDropsIt)
{
    SmartPtr<COrvaneGameModifierInstance> instance = CastOnUnit();
    SmartPtr<CActiveEnchantment> enchantment = MakeEnchantment();
    enchantment->AddTarget(std::make_unique<SEnchantmentTarget>(instance.Get(), m_Unit.get()));
    ASSERT_EQ(m_Player->AddEnchantment(enchantment.Get()), 1);

    EXPECT_EQ(m_Player->RemoveEnchantment(enchantment.Get()), 1);
    EXPECT_EQ(m_Player->GetNumActiveEnchantments(), 0u);
    SmartPtr<COrvaneGameModifierInstance> left;
    left.Attach(m_Unit->FindModifierInstance(instance->GetName().c_str()));
    EXPECT_EQ(left.Get(), nullptr);
    EXPECT_EQ(m_Player->RemoveEnchantment(enchantment.Get()), 0) << "no longer held";
    m_Player->DoEndOfTurnResources();
    EXPECT_FLOAT_EQ(m_Player->GetResourceAmount("Mana"), 10.0f) << "a dispelled enchantment costs nothing";
}

TEST_F(PlayerEnchantmentsTest, RemovingByPositionTakesThatOneAndEveryOtherThatHasEnded)
{
    SmartPtr<COrvaneGameModifierInstance> kept = CastOnUnit();
    SmartPtr<COrvaneGameModifierInstance> worn = CastOnUnit();
    SmartPtr<COrvaneGameModifierInstance> dispelled = CastOnUnit();
    std::vector<SmartPtr<CActiveEnchantment>> held;
    for (COrvaneGameModifierInstance* instance : {dispelled.Get(), kept.Get(), worn.Get()}) {
        held.push_back(MakeEnchantment());
        held.back()->AddTarget(std::make_unique<SEnchantmentTarget>(instance, m_Unit.get()));
        ASSERT_EQ(m_Player->AddEnchantment(held.back().Get()), 1);
    }
    // Its last turn ran out before the player looked again.
    worn->SetEnded(1);

    EXPECT_EQ(m_Player->RemoveEnchantmentAt(3), 0) << "the position equal to the count names none";
    EXPECT_EQ(m_Player->GetNumActiveEnchantments(), 3u);
    EXPECT_EQ(m_Player->RemoveEnchantmentAt(0), 1);
    ASSERT_EQ(m_Player->GetNumActiveEnchantments(), 1u);
    SmartPtr<CActiveEnchantment> left;
    left.Attach(m_Player->GetActiveEnchantment(0));
    EXPECT_EQ(left.Get(), held[1].Get());
    for (size_t index : {size_t(0), size_t(2)}) {
        EXPECT_EQ(held[index]->GetRefCount(), 1) << "the player let go of enchantment " << index;
    }
}

// "Ward" costs 20 "Mana" to cast and the player holds 10; skipping the
// costs still refuses a spell already in effect on one of its units.
TEST_F(PlayerEnchantmentsTest, AffordabilityChecksActiveSpellThenCosts)
{
    SmartPtr<CSpellDef> ward = Spell("Ward");
    std::string reason;
    EXPECT_EQ(m_Player->CanAffordSpell(ward.Get(), &reason, 0), 0) << "10 Mana of 20";
    EXPECT_EQ(m_Player->CanAffordSpell(ward.Get(), nullptr, 1), 1);
    m_Player->AdjustResource("Mana", 10.0f, 0, 0.0f, 0);
    EXPECT_EQ(m_Player->CanAffordSpell(ward.Get(), nullptr, 0), 1);
    EXPECT_EQ(m_Player->CanAffordSpell(nullptr, &reason, 1), 0);

    SmartPtr<COrvaneGameModifierInstance> instance = CastOnUnit();
    EXPECT_EQ(m_Player->CanAffordSpell(ward.Get(), nullptr, 1), 0) << "already active on the unit";
    m_Unit->RemoveTemporaryModifier(instance.Get());
    EXPECT_EQ(m_Player->CanAffordSpell(ward.Get(), nullptr, 1), 1);
}

// "Mana" 10 against upkeeps of 8, 5 and 4: the local player is told, only
// the dearest goes (17 - 8 = 9 fits) and the other two are paid for.
TEST_F(PlayerEnchantmentsTest, ManaDeficitCancelsTheDearestFirst)
{
    SmartPtr<CActiveEnchantment> cheap = EnchantUnit("Upkeep8");
    SmartPtr<CActiveEnchantment> dear = EnchantUnit("Upkeep16");
    SmartPtr<CActiveEnchantment> middle = EnchantUnit("Upkeep10");
    EXPECT_FLOAT_EQ(m_Player->GetEnchantmentUpkeep("Mana"), 17.0f);

    m_Players.m_Queries.m_LocalPlayer = 0;
    m_World->LocalPlayerIndex = 0;
    m_Player->UpdateActiveEnchantments();
    ASSERT_EQ(m_Player->GetNumActiveEnchantments(), 2u);
    EXPECT_TRUE(dear->HasEnded()) << "cancelled";
    EXPECT_EQ(dear->GetRefCount(), 1);
    SmartPtr<CActiveEnchantment> first;
    first.Attach(m_Player->GetActiveEnchantment(0));
    EXPECT_EQ(first.Get(), cheap.Get());
    EXPECT_FLOAT_EQ(m_Player->GetResourceAmount("Mana"), 1.0f);
    EXPECT_EQ(m_Players.m_Presentation.m_Presentation.Count("ShowMessageBox"), 1u);
}

// An enchantment whose caster is destroyed leaves with the purge of
// destroyed objects, its effect left where it is.
TEST_F(PlayerEnchantmentsTest, EnchantmentsOfDestroyedCastersAreDropped)
{
    SmartPtr<COrvaneGameModifierInstance> instance = CastOnUnit();
    instance->SetActingUnit(m_Unit.get());
    SmartPtr<CActiveEnchantment> enchantment = MakeEnchantment();
    enchantment->AddTarget(std::make_unique<SEnchantmentTarget>(instance.Get(), m_Unit.get()));
    ASSERT_EQ(m_Player->AddEnchantment(enchantment.Get()), 1);
    SmartPtr<CActiveEnchantment> other = EnchantUnit("Upkeep8");

    m_Player->PurgeDestroyedObjects();
    EXPECT_EQ(m_Player->GetNumActiveEnchantments(), 2u);
    m_Unit->SetDestroyed(true, false);
    CTestLog log;
    m_Player->PurgeDestroyedObjects();
    EXPECT_EQ(m_Player->GetNumActiveEnchantments(), 1u);
    EXPECT_EQ(log.Count("NOTICE: Removing Enchantment From Destroyed Unit."), 1u);
    EXPECT_FALSE(enchantment->HasEnded()) << "dropped, not cancelled";
    EXPECT_EQ(enchantment->GetRefCount(), 1);
    instance->SetActingUnit(nullptr);
}

// A summon's enchantment lasts as long as the summoned unit; then the tile
// modifier that kept it leaves the world too.
TEST_F(PlayerEnchantmentsTest, SummonEndsWithTheSummonedUnit)
{
    SmartPtr<COrvaneGameModifier> call(new COrvaneGameModifier());
    call->SetField("ModType", "Map");
    call->SetField("Attribute", "SummonUnit");
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(call.Get()));
    instance->SetCreatedUnitID(m_Unit->GetObjectID());
    m_World->PlaceGameModifierOnTile(3, 4, instance.Get(), 0);
    SmartPtr<CActiveEnchantment> enchantment = MakeEnchantment();
    enchantment->AddTarget(std::make_unique<SEnchantmentTarget>(instance.Get(), 3, 4));
    ASSERT_EQ(m_Player->AddEnchantment(enchantment.Get()), 1);

    m_Player->UpdateActiveEnchantments();
    EXPECT_EQ(m_Player->GetNumActiveEnchantments(), 1u);
    m_Unit->SetDestroyed(true, false);
    m_Player->UpdateActiveEnchantments();
    EXPECT_EQ(m_Player->GetNumActiveEnchantments(), 0u);
    SmartPtr<COrvaneGameModifierInstance> kept;
    kept.Attach(m_World->FindGameModifierInstance(instance->GetName().c_str()));
    EXPECT_EQ(kept.Get(), nullptr);
}

// A loaded target knows only ids and a name until it is resolved through the
// world: then it finds the unit and the instance on it.
TEST_F(PlayerEnchantmentsTest, LoadedTargetsResolveThroughTheWorld)
{
    SmartPtr<COrvaneGameModifierInstance> instance = CastOnUnit();
    SEnchantmentTarget target;
    target.unitId = m_Unit->GetObjectID();
    target.instanceName = instance->GetName();
    EXPECT_TRUE(target.Resolve());
    EXPECT_EQ(target.unit, m_Unit.get());
    EXPECT_EQ(target.instance, instance.Get());
    EXPECT_FALSE(target.IsFinished());

    SEnchantmentTarget missing;
    missing.unitId = 99;
    missing.instanceName = "Nowhere";
    EXPECT_FALSE(missing.Resolve());
    EXPECT_EQ(missing.Apply(), 0);
}

// The player's record carries its enchantments and lasting modifiers: once
// the targets are resolved the loaded player charges the same upkeep and the
// instances keep their values and turns left. A damaged enchantment refuses
// the whole record.
TEST_F(PlayerEnchantmentsTest, EnchantmentsAndInstancesTravelWithThePlayer)
{
    // The unit stays in the world across the round trip; the player's record
    // carries only the enchantment.
    m_Player->RemoveUnit(m_Unit.get());
    SmartPtr<COrvaneGameModifierInstance> onUnit = CastOnUnit();
    SmartPtr<COrvaneGameModifier> bonus(new COrvaneGameModifier());
    bonus->SetField("ModType", "Player");
    bonus->SetField("Attribute", "AbilityBonus");
    bonus->SetField("StrVal", "A_SpellRange");
    bonus->SetField("Value", "2");
    bonus->SetField("Duration", "4");
    SmartPtr<COrvaneGameModifierInstance> onPlayer;
    onPlayer.Attach(CreateGameModifierInstance(bonus.Get()));
    m_World->ApplyGameModifier_Player(onPlayer.Get(), m_Player);
    SmartPtr<CActiveEnchantment> enchantment = MakeEnchantment();
    enchantment->AddTarget(std::make_unique<SEnchantmentTarget>(onUnit.Get(), m_Unit.get()));
    ASSERT_EQ(m_Player->AddEnchantment(enchantment.Get()), 1);
    m_Player->DoEndOfTurnResources();
    m_Unit->UpdateTemporaryModifiers();
    ASSERT_EQ(onUnit->GetRemainingTurns(), 2);

    const std::vector<uint8_t> bytes = SaveToBytes(*m_Player, CPlayer::SAVE_VERSION);
    CPlayer loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    ASSERT_EQ(loaded.GetNumActiveEnchantments(), 1u);
    loaded.ResolveEnchantmentTargets();
    SmartPtr<CActiveEnchantment> back;
    back.Attach(loaded.GetActiveEnchantment(0));
    ASSERT_EQ(back->GetTargetCount(), 1u);
    EXPECT_STREQ(back->GetSpell()->GetInternalName(), "Ward");
    EXPECT_EQ(back->GetTarget(0).unit, m_Unit.get());
    EXPECT_EQ(back->GetTarget(0).instance, onUnit.Get());
    EXPECT_FLOAT_EQ(loaded.GetEnchantmentUpkeep("Mana"), 2.0f);
    EXPECT_FLOAT_EQ(loaded.GetResourceAmount("Mana"), 8.0f);
    ASSERT_EQ(loaded.GetNumTemporaryModifiers(), 1u);
    SmartPtr<COrvaneGameModifierInstance> kept;
    kept.Attach(loaded.GetTemporaryModifier(0));
    EXPECT_EQ(kept->GetName(), onPlayer->GetName());
    EXPECT_EQ(kept->GetRemainingTurns(), onPlayer->GetRemainingTurns());
    EXPECT_FLOAT_EQ(kept->GetRolledValue(), 2.0f);

    // The enchantment list is the first list after the named lists: find it
    // by its count and damage the record behind it.
    const std::vector<uint8_t> single = SaveToBytes(*enchantment, CPlayer::SAVE_VERSION);
    // Past the archive's header: format version and build number.
    const auto at = std::search(bytes.begin(), bytes.end(), single.begin() + 8, single.end());
    ASSERT_NE(at, bytes.end());
    const size_t spellFlag = size_t(at - bytes.begin()) + 8;
    ASSERT_EQ(bytes[spellFlag], 1u);
    std::vector<uint8_t> damaged = bytes;
    damaged[spellFlag] = 7;   // the has-spell flag
    CTestLog log;
    CPlayer refused;
    EXPECT_EQ(LoadFromBytes(refused, damaged), 0);
    EXPECT_EQ(refused.GetNumActiveEnchantments(), 0u);
    EXPECT_GE(log.Count("ERROR: "), 1u);
}
} // namespace
