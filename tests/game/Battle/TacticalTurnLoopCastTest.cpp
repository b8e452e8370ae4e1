#include "game/Battle/TacticalBattle.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Battle/ScriptedTacticalTurns.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
SmartPtr<CSpellDef> FindSpell(const char* name)
{
    SmartPtr<CSpellDef> spell;
    spell.Attach(GetSpellRepository()->FindSpell(name));
    return spell;
}

// The started battle played by the computer, its unit turns scripted by
// the test (the casts without a picked target are the tactical AI's),
// frame by frame with the game's processes (the casts' applications) and
// the units' states drawn at once.
class TacticalTurnLoopCastTest : public CTacticalMoveTestWorld
{
protected:
    void SetUp() override
    {
        CTacticalMoveTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        if (GetBasicGameShell() == nullptr) {
            m_Shell = std::make_unique<CSmallWorldShell>();
        }
        ASSERT_NE(GetBasicGameShell()->GetProcessManager(), nullptr);
        ASSERT_NE(GetSpellRepository(), nullptr);
        // Both sides are the computer's: no screen picks a target.
        ASSERT_NE(A().CBasicGameObject::GetOwner(), m_World->LocalPlayerIndex);
        ASSERT_NE(E().CBasicGameObject::GetOwner(), m_World->LocalPlayerIndex);
        m_Battle->ToggleAutoPlay();
        // Unless a test scripts them, units pass their turns.
        m_Turns.onTurn = [](CTacticalUnit&) { return false; };
    }

    void TearDown() override
    {
        CTacticalMoveTestWorld::TearDown();
        m_Shell.reset();
    }

    void Frame()
    {
        m_Turns.BeforeFrame(*m_Battle);
        m_Battle->Update(0.05f);
        GetBasicGameShell()->GetProcessManager()->Update(50);
        for (CTacticalUnit* unit : m_Battle->GetUnits()) {
            unit->MarkStateDrawn();
        }
    }

    // Frames until done answers true (at most limit); the frames played.
    int32_t PlayUntil(const std::function<bool()>& done, int32_t limit)
    {
        int32_t frames = 0;
        while (frames < limit && !done() && m_Battle->IsBattleOver() == 0) {
            Frame();
            ++frames;
        }
        return frames;
    }

    static std::string Id(const CTacticalUnit& unit) { return std::to_string(unit.CBasicGameObject::GetObjectID()); }

    static bool HasSpell(const CTacticalUnit& unit, const char* name)
    {
        SmartPtr<CSpellDef> spell = FindSpell(name);
        return spell && unit.HasSpell(*spell) != 0;
    }

    // The firebolt as an automatic cast of A at E, the stat of the unit
    // raised by 500 so that the roll goes one way only.
    void CastAutomaticFirebolt(CTacticalUnit& raised, const char* stat, bool struck)
    {
        SmartPtr<CSpellDef> firebolt = FindSpell("Spell_Firebolt");
        ASSERT_TRUE(firebolt);
        ASSERT_NE(firebolt->IsResistable(), 0);
        Place(A(), 3, 5);
        Place(E(), 7, 5);
        raised.GetUnit()->AdjustUnitStat(stat, 500.0f);
        const int32_t before = E().GetHitPoints();
        m_Battle->GetTurnOrder().AddAutoSpellcastEvent(&A(), firebolt.Get());

        const auto castAndDone = [&]() {
            const InitiativeEvent* current = m_Battle->GetTurnOrder().GetCurrentEntry();
            return m_Battle->GetBattleLog().find(firebolt->GetDisplayName()) != std::string::npos &&
                   A().IsCasting() == 0 && current != nullptr &&
                   current->GetKind() != InitiativeEvent::KIND_AUTO_SPELLCAST;
        };
        const int32_t frames = PlayUntil(castAndDone, 400);

        ASSERT_TRUE(castAndDone()) << "after " << frames << " frames";
        EXPECT_EQ(E().GetHitPoints() < before, struck);
    }

    std::unique_ptr<CSmallWorldShell> m_Shell;   // the processes' manager when the game has none
    CScriptedTacticalTurns m_Turns;
};
} // namespace

// An automatic spell of a computer unit comes up in the turn order, the
// computer casts it at a random enemy (the only one), the bolt is rolled
// against the enemy's magic resistance, and the loop goes on once the
// caster is free again: a bolt that takes hold strikes, a resisted one
// leaves the enemy whole.
TEST_F(TacticalTurnLoopCastTest, ComputersAutomaticCastGoesOffAndTheLoopMovesOn)
{
    CastAutomaticFirebolt(A(), "UnitStat_MagicPower", true);
}

TEST_F(TacticalTurnLoopCastTest, ComputersAutomaticCastResistedLeavesTheEnemyWhole)
{
    CastAutomaticFirebolt(E(), "UnitStat_MagicResist", false);
}

// A spell with a cast time: the unit charges it on its turn, gives up its
// turns meanwhile, and the computer releases it on the enemy when the
// charge is over.
TEST_F(TacticalTurnLoopCastTest, ChargedSpellGoesOffWhenTheChargeIsOver)
{
    Place(A(), 3, 5);
    Place(E(), 7, 5);
    SmartPtr<CSpellDef> thunderhead = FindSpell("Spell_Thunderhead");
    ASSERT_TRUE(thunderhead);
    ASSERT_EQ(int32_t(thunderhead->GetCastTime()), 2);
    int32_t charges = 0;
    m_Turns.onTurn = [&](CTacticalUnit& unit) {
        if (&unit == &A() && charges == 0) {
            ++charges;
            unit.CastTacticalSpellAtObject(&E(), thunderhead.Get(), 0, 0);
            return true;
        }
        return false;
    };
    const int32_t before = E().GetHitPoints();

    const auto chargingSeen = [&]() { return A().IsCharging() != 0; };
    PlayUntil(chargingSeen, 400);
    ASSERT_EQ(A().IsCharging(), 1);
    EXPECT_EQ(E().GetHitPoints(), before) << "nothing goes off while charging";

    const auto released = [&]() { return E().GetHitPoints() < before && A().IsCasting() == 0; };
    const int32_t frames = PlayUntil(released, 2000);

    ASSERT_TRUE(released()) << "after " << frames << " frames";
    EXPECT_EQ(charges, 1);
    EXPECT_EQ(A().IsCharging(), 0);
    EXPECT_EQ(E().GetHitPoints(), before - 15);
    const auto movedOn = [&]() {
        const InitiativeEvent* current = m_Battle->GetTurnOrder().GetCurrentEntry();
        return current != nullptr && current->GetKind() != InitiativeEvent::KIND_CHARGED_SPELLCAST;
    };
    PlayUntil(movedOn, 5);
    EXPECT_TRUE(movedOn()) << "the loop goes on once the caster is free";
}

// A scoring blow of a unit that mauls: the loop lets it strike again at
// once, and the mauler takes on the maul's debuff spells.
TEST_F(TacticalTurnLoopCastTest, MaulStrikesAgainAndDebuffsTheMauler)
{
    Place(A(), 5, 5);
    Place(E(), 6, 5);
    CUnit* mauler = A().GetWorldUnit();
    mauler->SetStoredStat("UnitStat_MaulChance", 100.0f);
    mauler->SetStoredStat("UnitStat_Accuracy", 1000.0f);
    mauler->RefreshStats();
    E().GetWorldUnit()->SetStoredStat("UnitStat_Dodge", 0.0f);
    E().GetWorldUnit()->RefreshStats();
    E().SetMaxHitPoints(100000);
    E().SetHitPoints(100000);
    platform::CrtSrand(7);
    int32_t attacks = 0;
    m_Turns.onTurn = [&](CTacticalUnit& unit) {
        if (&unit == &A() && attacks == 0 && unit.CanMeleeAttack(&E(), 0, 0) != 0) {
            ++attacks;
            unit.PerformMeleeAttack(&E());
            return true;
        }
        return false;
    };
    CScopedRecordingPresentation recording;
    const std::string maulText = "SpawnCombatText " + Id(A()) + "|" + GetGameText("TacticalWnd", "Maul") + "|";
    const auto mauled = [&]() {
        for (const std::string& call : recording.m_Presentation.m_Calls) {
            if (call.rfind(maulText, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    const int32_t frames = PlayUntil(mauled, 400);

    ASSERT_TRUE(mauled()) << "after " << frames << " frames";
    EXPECT_EQ(attacks, 1) << "the second blow is the maul's, not an order";
    EXPECT_TRUE(HasSpell(A(), "Spell_Dazed"));
    EXPECT_TRUE(HasSpell(A(), "Spell_Bleeding"));
    EXPECT_FALSE(HasSpell(E(), "Spell_Dazed")) << "the struck unit takes no maul debuff";
}

// A unit carrying an infection passes its debuff spells to the allies
// within the radius, once each; units farther off and enemies stay clean.
TEST_F(TacticalTurnLoopCastTest, InfectionSpreadsDebuffsToNearbyAllies)
{
    Place(A(), 2, 5);
    Place(E(), 6, 5);
    CTacticalUnit* near = AddUnitBeside(E(), 7, 6);
    CTacticalUnit* far = AddUnitBeside(E(), 10, 10);
    CTacticalUnit* enemyNear = AddUnitBeside(A(), 5, 4);
    ASSERT_TRUE(near != nullptr && far != nullptr && enemyNear != nullptr);
    SmartPtr<CSpellDef> dazed = FindSpell("Spell_Dazed");
    ASSERT_TRUE(dazed);
    const auto* debuff = dynamic_cast<const COrvaneGameModifier*>(dazed->GetModifiers().front());
    ASSERT_NE(debuff, nullptr);
    SmartPtr<COrvaneGameModifierInstance> carried;
    carried.Attach(CreateTacticalSpellModifierInstance(debuff, *dazed, A(), &E()));
    ASSERT_TRUE(carried);
    m_World->ApplyGameModifierToTacticalObject(carried.Get(), &E(), nullptr);
    ASSERT_TRUE(HasSpell(E(), "Spell_Dazed"));
    ASSERT_FALSE(HasSpell(*near, "Spell_Dazed"));

    SmartPtr<COrvaneGameModifier> infection(new COrvaneGameModifier());
    infection->SetModType("TacticalUnit", 0);
    infection->SetAttribute("InfectNearbyAlliesWith", 1);
    infection->StrVal = "spellsubclass";
    infection->StrVal2 = "Debuff";
    infection->Radius = 2.0f;
    infection->Duration = 2;
    SmartPtr<COrvaneGameModifierInstance> plague;
    plague.Attach(CreateGameModifierInstance(infection.Get()));
    ASSERT_TRUE(plague);
    plague->SetActingTacticalUnit(&A());
    m_World->ApplyGameModifierToTacticalObject(plague.Get(), &E(), nullptr);

    EXPECT_TRUE(HasSpell(*near, "Spell_Dazed"));
    EXPECT_FALSE(HasSpell(*far, "Spell_Dazed")) << "outside the radius";
    EXPECT_FALSE(HasSpell(*enemyNear, "Spell_Dazed")) << "not an ally";
    EXPECT_FALSE(HasSpell(A(), "Spell_Dazed"));
    // An ally that already carries the spell takes no second copy when the
    // infection acts again.
    std::vector<COrvaneGameModifierInstance*> held;
    near->GetActiveSpellsOfKind("Debuff", held);
    const size_t copies = held.size();
    for (COrvaneGameModifierInstance* instance : held) {
        instance->Release();
    }
    E().ApplyTemporaryModifierEffects();
    held.clear();
    near->GetActiveSpellsOfKind("Debuff", held);
    EXPECT_EQ(held.size(), copies);
    for (COrvaneGameModifierInstance* instance : held) {
        instance->Release();
    }
}
