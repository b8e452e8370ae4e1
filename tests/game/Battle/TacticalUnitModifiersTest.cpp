#include "tests/game/Battle/TacticalDuelTestSupport.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellRepository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TacticalUnitModifiersTest : public CTacticalDuelTest
{
protected:
    // A battle modifier on the unit cast by caster (null: not cast in this
    // battle) with the attribute, value, duration and attack stat.
    static SmartPtr<COrvaneGameModifierInstance> MakeTimed(CTacticalUnit* caster, const char* attribute, float value,
                                                           int32_t duration, const char* attackStat = "")
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->Value = value;
        modifier->Duration = duration;
        modifier->SetAttackStat(attackStat);
        modifier->SetModType("TacticalUnit", 0);
        modifier->SetAttribute(attribute, 1);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        if (instance && caster != nullptr) {
            instance->SetActingTacticalUnit(caster);
        }
        return instance;
    }
};

TEST_F(TacticalUnitModifiersTest, TimedModifiersOnOneAttackStatDoNotStack)
{
    struct SCase
    {
        const char* name;
        float standingValue;
        int32_t standingTurns;
        float incomingValue;
        int32_t incomingTurns;
        float resist;
        std::vector<float> kept;
    };
    const SCase cases[] = {
        {"stronger penalty stays", -5.0f, 2, -3.0f, 2, 0.0f, {-5.0f}},
        {"weaker penalty gives way", -3.0f, 2, -5.0f, 2, 0.0f, {-5.0f}},
        {"larger bonus replaces", 3.0f, 2, 5.0f, 2, 0.0f, {5.0f}},
        {"equal: more turns replaces", -5.0f, 1, -5.0f, 3, 0.0f, {-5.0f}},
        {"equal: endless stays", -5.0f, -1, -5.0f, 3, 0.0f, {-5.0f}},
        {"mixed signs both stay", -5.0f, 2, 3.0f, 2, 0.0f, {-5.0f, 3.0f}},
        {"full resistance refuses", -5.0f, 2, -3.0f, 2, 100.0f, {}},
    };
    for (const SCase& c : cases) {
        CTacticalUnit* unit = MakeFighter({{"UnitStat_Resist", c.resist}}, SIDE_A);
        SmartPtr<COrvaneGameModifierInstance> standing =
            MakeTimed(unit, "Weaken", c.standingValue, c.standingTurns, "UnitStat_Attack");
        SmartPtr<COrvaneGameModifierInstance> incoming =
            MakeTimed(unit, "Weaken", c.incomingValue, c.incomingTurns, "UnitStat_Attack");
        unit->AddTemporaryModifier(standing.Get());
        unit->AddTemporaryModifier(incoming.Get());
        std::vector<float> kept;
        for (COrvaneGameModifierInstance* instance : unit->GetTemporaryModifiers()) {
            kept.push_back(instance->PeekModifier()->Value);
        }
        EXPECT_EQ(kept, c.kept) << c.name;
        if (c.name == cases[3].name) {
            EXPECT_EQ(unit->GetTemporaryModifiers().front(), incoming.Get());
        }
        if (c.name == cases[4].name) {
            EXPECT_EQ(unit->GetTemporaryModifiers().front(), standing.Get());
        }
    }
}

// An ended spell effect floats "-name" in its spell class's colour; other
// classes, unknown spells and nameless effects show nothing.
TEST_F(TacticalUnitModifiersTest, EndedSpellEffectFloatsItsNameByClass)
{
    const bool ownRepository = GetSpellRepository() == nullptr;
    if (ownRepository) {
        CreateSpellRepository();
    }
    const auto spellXml = [](const char* name, const char* spellClass) {
        return std::string("<SpellDef InternalName='") + name + "'><SpellClass>" + spellClass +
               "</SpellClass></SpellDef>";
    };
    ReadXml("<Spells>" + spellXml("Spell_Hex", "Offensive") + spellXml("Spell_Ward", "Defensive") +
            spellXml("Spell_Mend", "Other") + "</Spells>");
    FinishLoadingAllDefinitions();
    struct SCase
    {
        const char* spell;
        const char* displayName;
        const char* shown;  // "" nothing
    };
    const SCase cases[] = {
        {"Spell_Hex", "Hexed", "-Hexed|0,1,1|1,1,1|0"},
        {"Spell_Ward", "Warded", "-Warded|1,0,0|1,1,1|0"},
        {"Spell_Mend", "Mended", ""},
        {"Spell_Gone", "Gone", ""},
        {"Spell_Hex", "", ""},
        {"", "Hexed", ""},
    };
    for (const SCase& c : cases) {
        CTacticalUnit* unit = MakeFighter({}, SIDE_A);
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->Duration = 1;
        modifier->DisplayName = c.displayName;
        modifier->SetModType("TacticalUnit", 0);
        modifier->SetAttribute("Weaken", 1);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        ASSERT_TRUE(instance);
        instance->SetActingTacticalUnit(unit);
        if (c.spell[0] != '\0') {
            instance->SetSourceName(c.spell);
        }
        CScopedRecordingPresentation recording;
        unit->OnTemporaryModifierRemoved(instance.Get());
        const std::vector<std::string> expected =
            c.shown[0] != '\0'
                ? std::vector<std::string>{"SpawnCombatText " + std::to_string(unit->GetObjectID()) + "|" + c.shown}
                : std::vector<std::string>{};
        EXPECT_EQ(recording.m_Presentation.m_Calls, expected) << c.spell << " " << c.displayName;
    }
    if (ownRepository) {
        DestroySpellRepository();
    }
}

// A spell's standing effect lying on the battle tile reaches the unit at
// its turn start when marked for it; entering the tile takes every one.
TEST_F(TacticalUnitModifiersTest, TileEffectsReachTheUnitStandingInThem)
{
    const bool ownRepository = GetSpellRepository() == nullptr;
    if (ownRepository) {
        CreateSpellRepository();
    }
    ReadXml("<Spells><SpellDef InternalName='Spell_Mire'><DisplayName>Mire</DisplayName></SpellDef></Spells>");
    FinishLoadingAllDefinitions();
    CWorld* world = GetWorld();
    world->ReleaseTacticalMapData();
    world->TacticalMapData = new CMapData();
    world->TacticalMapData->AddRef();
    ASSERT_EQ(world->TacticalMapData->Initialize(8, 8, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    CTacticalUnit* unit = MakeFighter({}, SIDE_A, 3, 3);
    CTacticalUnit* caster = MakeFighter({}, SIDE_B, 5, 5);
    CMapTileInfo* tile = world->TacticalMapData->PeekTile(3, 3);
    ASSERT_NE(tile, nullptr);
    const auto lay = [&](int32_t atTurnStart, const char* spell, const char* stat) {
        SmartPtr<COrvaneGameModifierInstance> instance = MakeTimed(caster, "Weaken", -2.0f, 3, stat);
        SmartPtr<COrvaneGameModifier> modifier;
        modifier.Attach(instance->GetModifier());
        modifier->ApplyFromTileAtTacticalTurnStart = atTurnStart;
        instance->SetSourceName(spell);
        tile->AddModifier(instance.Get());
    };
    lay(1, "Spell_Mire", "UnitStat_Attack");
    lay(0, "Spell_Mire", "UnitStat_Accuracy");
    lay(1, "Spell_Unknown", "UnitStat_Attack");

    unit->ApplyTileModifiers(0);
    ASSERT_EQ(unit->GetTemporaryModifiers().size(), 1u) << "only the turn-start one of a known spell";
    COrvaneGameModifierInstance* reached = unit->GetTemporaryModifiers().front();
    EXPECT_EQ(reached->GetSourceName(), "Spell_Mire");
    EXPECT_EQ(reached->GetActingTacticalUnit(), caster);
    EXPECT_EQ(reached->PeekModifier()->ApplyFromTileAtTacticalTurnStart, 1);

    CTacticalUnit* walker = MakeFighter({}, SIDE_A, 3, 3);
    walker->ApplyTileModifiers(1);
    EXPECT_EQ(walker->GetTemporaryModifiers().size(), 2u) << "entering takes every known spell's effect";

    world->ReleaseTacticalMapData();
    if (ownRepository) {
        DestroySpellRepository();
    }
}

// A per-turn battle modifier acts when cast and again each turn it is
// applied anew, staying in the list until it runs out.
TEST_F(TacticalUnitModifiersTest, PerTurnHealActsAtEachReapplication)
{
    CTacticalUnit* unit = MakeFighter({}, SIDE_A);
    const int32_t maximum = unit->GetMaxHitPoints();
    unit->SetHitPoints(maximum - 20);
    SmartPtr<COrvaneGameModifierInstance> heal = MakeTimed(unit, "HealOverTime", 5.0f, 2);
    {
        SmartPtr<COrvaneGameModifier> modifier;
        modifier.Attach(heal->GetModifier());
        modifier->PerTurn = 1;
    }
    GetWorld()->ApplyGameModifierToTacticalObject(heal.Get(), unit, nullptr);
    EXPECT_EQ(unit->GetHitPoints(), maximum - 15);
    ASSERT_EQ(unit->GetTemporaryModifiers().size(), 1u);
    unit->OnUnitTurnStart();
    unit->OnUnitTurnEnd();
    EXPECT_EQ(unit->GetHitPoints(), maximum - 10) << "applied again at the turn";
    EXPECT_EQ(unit->GetTemporaryModifiers().size(), 1u);
}

TEST_F(TacticalUnitModifiersTest, KnockDownCostsTurnsUntilItExpiresWhileHealingGoesOn)
{
    CTacticalUnit* unit = MakeFighter({{"UnitStat_TacticalHealthRegen", 5.0f}}, SIDE_A);
    unit->SetHitPoints(unit->GetMaxHitPoints() - 20);
    SmartPtr<COrvaneGameModifierInstance> knockDown = MakeTimed(unit, "TargetKnockedProne", 0.0f, 2);
    unit->AddTemporaryModifier(knockDown.Get());
    ASSERT_EQ(unit->IsKnockedProne(), 1);
    for (int32_t turn = 1; turn <= 2; ++turn) {
        unit->OnUnitTurnStart();
        EXPECT_EQ(unit->CanAct(), 0) << turn;
        EXPECT_EQ(unit->GetMovesLeft(), 0) << turn;
        EXPECT_EQ(unit->GetHitPoints(), unit->GetMaxHitPoints() - 20 + 5 * turn) << turn;
        unit->OnUnitTurnEnd();
    }
    EXPECT_EQ(unit->IsKnockedProne(), 0);
    EXPECT_TRUE(unit->GetTemporaryModifiers().empty());
    unit->OnUnitTurnStart();
    EXPECT_EQ(unit->CanAct(), 1);
    EXPECT_EQ(unit->GetTurnCounter(), 3);
}

TEST_F(TacticalUnitModifiersTest, ChanceToLoseNextTurnFollowsTheInstancesOwnRoll)
{
    struct SCase
    {
        float value;
        int32_t roll;
        int32_t loses;
    };
    for (const SCase& c : {SCase{1.0f, 32767, 1}, SCase{0.0f, 0, 1}, SCase{0.0f, 100, 0}}) {
        CTacticalUnit* unit = MakeFighter({}, SIDE_A);
        SmartPtr<COrvaneGameModifierInstance> chance = MakeTimed(unit, "ChanceToLoseNextTurn", c.value, 3);
        chance->SetRollSeed(c.roll);
        unit->AddTemporaryModifier(chance.Get());
        unit->OnUnitTurnStart();
        EXPECT_EQ(unit->CanAct(), 1 - c.loses) << c.value << " " << c.roll;
    }
}

TEST_F(TacticalUnitModifiersTest, CooldownsCountDownAndEndlessOnesStay)
{
    CTacticalUnit* unit = MakeFighter({}, SIDE_A);
    unit->SetSpellCooldown("Firebolt", 2);
    unit->SetSpellCooldown("Wish", -1);
    unit->OnUnitTurnEnd();
    EXPECT_EQ(unit->GetSpellCooldown("Firebolt"), 1);
    unit->OnUnitTurnEnd();
    EXPECT_EQ(unit->GetSpellCooldown("Firebolt"), 0);
    EXPECT_EQ(unit->GetSpellCooldown("Wish"), -1);
}
}   // namespace
