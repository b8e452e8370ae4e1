#include "game/Events/SpellEventRecords.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/EventRecordFactories.h"
#include "game/Spells/EnchantmentTarget.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Events/EventRecordsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A cast record with outcomes and two targets, each with an instance.
std::unique_ptr<CEventData_UnitCastSpell> MakeFullCast()
{
    auto cast = std::make_unique<CEventData_UnitCastSpell>(CEventData_UnitCastSpell::EVENT_NAME, 7, "Spell_Firebolt",
                                                           3, 4, std::vector<int32_t>{8, 9}, 12.5f,
                                                           std::vector<int32_t>{7, 6}, 1);
    cast->SetTargetOutcome(8, CEventData_SpellEvent::OUTCOME_RESISTED);
    cast->SetTargetOutcome(9, 0);
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->Attribute = "Burn";
    modifier->Duration = 3;
    SmartPtr<COrvaneGameModifierInstance> onUnit;
    onUnit.Attach(CreateGameModifierInstance(modifier.Get()));
    SmartPtr<COrvaneGameModifierInstance> onTile;
    onTile.Attach(CreateGameModifierInstance(modifier.Get()));
    cast->AddUnitTarget(onUnit.Get(), nullptr);
    cast->AddTileTarget(onTile.Get(), 3, 4);
    cast->SetCastId(55);
    return cast;
}

// The fields of a cast record written by hand, for records no sender of
// ours would write.
CWire CastWire(uint32_t outcomeCount, uint32_t casterCount, int32_t anyTarget)
{
    CWire wire;
    wire.I32(7).Str("Spell_Firebolt").I32(3).I32(4).I32(0).I32(1).I32(-1).I32(int32_t(outcomeCount));
    wire.I32(0);   // no targets
    wire.I32(int32_t(casterCount)).I32(7);
    wire.I32(0).I32(anyTarget);
    return wire;
}
} // namespace

TEST(SpellEventRecords, ACastCrossesTheWireWithItsOutcomesAndTargets)
{
    std::unique_ptr<CEventData_UnitCastSpell> sent = MakeFullCast();
    const RecordBytes bytes = Encode(*sent);
    ASSERT_FALSE(bytes.empty());
    RegisterEventRecordFactories();
    std::unique_ptr<CEventData> blank = MakeBlank(CEventData_UnitCastSpell::EVENT_NAME);
    ASSERT_NE(blank, nullptr);
    ASSERT_EQ(Decode(*blank, bytes), 1);
    const auto& got = As<CEventData_UnitCastSpell>(*blank);
    EXPECT_EQ(got.GetCasterID(), 7);
    EXPECT_EQ(got.GetSpellName(), "Spell_Firebolt");
    EXPECT_EQ(got.GetTileX(), 3);
    EXPECT_EQ(got.GetTileY(), 4);
    EXPECT_FLOAT_EQ(got.GetStrength(), 12.5f);
    EXPECT_EQ(got.GetCooldownFlag(), 1);
    EXPECT_EQ(got.GetCastId(), 55);
    EXPECT_EQ(got.GetOutcomes(), sent->GetOutcomes());
    EXPECT_TRUE(got.IsSpellTargetResisted(8));
    EXPECT_FALSE(got.IsSpellTargetResisted(9));
    EXPECT_EQ(got.GetCasters(), sent->GetCasters());
    EXPECT_EQ(got.GetChosenTargets(), sent->GetChosenTargets());
    EXPECT_EQ(got.AcceptsAnyTarget(), 0);
    ASSERT_EQ(got.GetTargets().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const SEnchantmentTarget& target = *got.GetTargets()[i];
        ASSERT_NE(target.instance, nullptr);
        EXPECT_EQ(target.instance->GetName(), sent->GetTargets()[i]->instance->GetName());
        EXPECT_EQ(target.instance->GetCastID(), 55);
        EXPECT_EQ(target.instance->GetDuration(), 3);
    }
    EXPECT_EQ(got.GetTargets()[1]->tileX, 3);
    EXPECT_EQ(got.GetTargets()[1]->tileY, 4);
    // Written again, the record gives the same bytes.
    EXPECT_EQ(Encode(got), bytes);
}

TEST(SpellEventRecords, BadRecordsAreRefusedWholeAndChangeNothing)
{
    const RecordBytes good = Encode(*MakeFullCast());
    struct SCase
    {
        const char* name;
        RecordBytes bytes;
    };
    std::vector<SCase> cases = {
        {"hostile outcome count", CastWire(0x7FFFFFFF, 1, 0).Get()},
        {"outcome count beyond the bytes", CastWire(3, 1, 0).Get()},
        {"hostile caster count", CastWire(0, 0x40000000, 0).Get()},
        {"any-target flag 2", CastWire(0, 1, 2).Get()},
        {"a byte too many", CWire().Raw(good).Raw({0}).Get()},
    };
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        cases.push_back({"cut short", RecordBytes(good.begin(), good.begin() + std::ptrdiff_t(cut))});
    }
    // A target count above what the bytes can hold.
    RecordBytes hostileTargets = CastWire(0, 1, 0).Get();
    const size_t targetCountAt = 4 + 4 + 14 + 4 * 6;
    hostileTargets[targetCountAt + 3] = 0x10;
    cases.push_back({"hostile target count", hostileTargets});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CEventData_UnitCastSpell record(CEventData_UnitCastSpell::EVENT_NAME, 1, "Kept", 2, 2, {5}, 0.0f, {1}, 0);
        EXPECT_EQ(Decode(record, c.bytes), 0);
        EXPECT_GE(log.Count("ERROR: Spell cast event"), 1u);
        EXPECT_EQ(record.GetSpellName(), "Kept");
        EXPECT_EQ(record.GetCasters(), std::vector<int32_t>{1});
        EXPECT_EQ(record.GetChosenTargets(), std::vector<int32_t>{5});
        EXPECT_TRUE(record.GetTargets().empty());
    }
}

TEST(SpellEventRecords, WithoutChosenTargetsEveryUnitIsOneAndCopiesHoldTheirOwnTargets)
{
    CEventData_UnitCastSpell open(CEventData_UnitCastSpell::CAST_TIME_EVENT_NAME, 7, "Ward", 1, 1, {}, 0.0f, {7}, 0);
    EXPECT_EQ(open.AcceptsAnyTarget(), 1);
    EXPECT_TRUE(open.IsAllowedTarget(123));
    EXPECT_TRUE(open.IsCastTimeEvent());

    std::unique_ptr<CEventData_UnitCastSpell> chosen = MakeFullCast();
    EXPECT_FALSE(chosen->IsAllowedTarget(123));
    EXPECT_TRUE(chosen->IsAllowedTarget(9));
    chosen->SetAcceptAnyTarget(1);
    EXPECT_TRUE(chosen->IsAllowedTarget(123));

    std::unique_ptr<CEventData_UnitCastSpell> copy = chosen->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsCastTimeEvent());
    const COrvaneGameModifierInstance* instance = chosen->GetTargets()[0]->instance;
    const int32_t held = instance->GetRefCount();
    chosen.reset();
    // The copy still holds the instance and carries the same bytes.
    EXPECT_EQ(instance->GetRefCount(), held - 1);
    EXPECT_EQ(copy->GetTargets()[0]->instance, instance);
    EXPECT_EQ(copy->GetCastId(), 55);
}

TEST(SpellEventRecords, ATacticalCastCrossesTheWireAsTheBaseRecord)
{
    CEventData_UnitCastTacticalSpell sent(21, "Spell_Strike", 11, 10, 6.0f);
    sent.SetTargetOutcome(22, CEventData_SpellEvent::OUTCOME_RESISTED);
    sent.SetCastId(101);
    EXPECT_EQ(sent.GetOption(), 1) << "a tactical cast always starts the cooldown";
    const RecordBytes bytes = Encode(sent);
    RegisterEventRecordFactories();
    std::unique_ptr<CEventData> blank = MakeBlank(CEventData_UnitCastTacticalSpell::EVENT_NAME);
    ASSERT_NE(blank, nullptr);
    ASSERT_EQ(Decode(*blank, bytes), 1);
    const auto& got = As<CEventData_UnitCastTacticalSpell>(*blank);
    EXPECT_EQ(got.GetCasterID(), 21);
    EXPECT_EQ(got.GetSpellName(), "Spell_Strike");
    EXPECT_EQ(got.GetOption(), 1);
    EXPECT_EQ(got.GetCastId(), 101);
    EXPECT_TRUE(got.IsSpellTargetResisted(22));
    EXPECT_EQ(Encode(got), bytes);
}
