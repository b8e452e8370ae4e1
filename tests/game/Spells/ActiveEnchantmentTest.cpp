/*
 * Checks an active enchantment's upkeep, the dropping of finished targets, and its saved record.
 * The fixture defines one spell and a unit that halves upkeep, and most tests start from an
 * enchantment that targets both this unit and a tile. Loading is tested as all or nothing: a
 * refused record must leave the receiving enchantment without spell or targets.
 */
#include "game/Spells/ActiveEnchantment.h"

#include "game/Spells/EnchantmentTarget.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class ActiveEnchantmentTest : public CSpellDefinitionsTest
{
protected:
    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        // Only the cost of 4, passed with true, counts as upkeep. Taking the 10 by mistake would
        // give 5 on the unit instead of 2.
        LoadSpells(SpellXml("Ward", "<SpellTargetType>FriendlyUnit</SpellTargetType>" + CostXml("Mana", "4", true) +
                                        CostXml("Mana", "10")));
        m_Unit->SetStoredStat("UnitStat_EnchantmentMaintenanceMultiplier", 0.5f);
    }

    // An enchantment of "Ward" on the unit and on the tile (3, 4).
    SmartPtr<CActiveEnchantment> MakeEnchantment()
    {
        SmartPtr<CActiveEnchantment> enchantment(new CActiveEnchantment());
        enchantment->SetSpell(Spell("Ward").Get());
        enchantment->AddTarget(std::make_unique<SEnchantmentTarget>(nullptr, m_Unit.get()));
        enchantment->AddTarget(std::make_unique<SEnchantmentTarget>(nullptr, 3, 4));
        return enchantment;
    }

    // Targets are given the raw pointer; as a fixture member the unit outlives the enchantments,
    // which are locals of the tests.
    UnitPtr<CUnit> m_Unit{new CUnit(nullptr, nullptr, nullptr)};
};

TEST_F(ActiveEnchantmentTest, UpkeepFollowsTheUnitsMultiplier)
{
    SmartPtr<CActiveEnchantment> enchantment = MakeEnchantment();
    // 4 Mana times the unit's 0.5 is 2; the tile target beside it adds nothing.
    EXPECT_FLOAT_EQ(enchantment->GetMaintenanceCost("Mana"), 2.0f);
    EXPECT_FLOAT_EQ(enchantment->GetMaintenanceCost("Gold"), 0.0f);

    CActiveEnchantment onTile;
    // The object is on the stack, so the test holds a reference itself to keep the count above
    // zero during the calls.
    onTile.AddRef();
    onTile.SetSpell(Spell("Ward").Get());
    onTile.AddTarget(std::make_unique<SEnchantmentTarget>(nullptr, 1, 1));
    EXPECT_FLOAT_EQ(onTile.GetMaintenanceCost("Mana"), 4.0f);
    // Without a spell there is no cost to read, and the upkeep is 0 even with a target present.
    onTile.SetSpell(nullptr);
    EXPECT_FLOAT_EQ(onTile.GetMaintenanceCost("Mana"), 0.0f);
}

TEST_F(ActiveEnchantmentTest, FinishedTargetsGoAndTheLastEndsIt)
{
    SmartPtr<CActiveEnchantment> enchantment = MakeEnchantment();
    EXPECT_EQ(enchantment->UpdateTargets(), 0);
    EXPECT_EQ(enchantment->GetTargetCount(), 2u);
    // The destroyed unit is dropped by the next update, which still returns 0 because the tile
    // remains.
    m_Unit->SetDestroyed(true, false);
    EXPECT_EQ(enchantment->UpdateTargets(), 0);
    ASSERT_EQ(enchantment->GetTargetCount(), 1u);
    // The tile target has moved from index 1 to 0, so indexes do not stay valid across an update.
    EXPECT_EQ(enchantment->GetTarget(0).tileX, 3);

    CActiveEnchantment empty;
    empty.AddRef();
    // With no targets left to hold it, the enchantment reports 1, its end.
    EXPECT_EQ(empty.UpdateTargets(), 1);
}

TEST_F(ActiveEnchantmentTest, RecordRoundTripsAndBadRecordsAreRefusedWhole)
{
    SmartPtr<CActiveEnchantment> enchantment = MakeEnchantment();
    const std::vector<uint8_t> bytes = SaveToBytes(*enchantment, TEST_ARCHIVE_VERSION);

    SmartPtr<CActiveEnchantment> loaded(new CActiveEnchantment());
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    ASSERT_NE(loaded->GetSpell(), nullptr);
    EXPECT_STREQ(loaded->GetSpell()->GetInternalName(), "Ward");
    ASSERT_EQ(loaded->GetTargetCount(), 2u);
    EXPECT_EQ(loaded->GetTarget(1).tileX, 3);
    EXPECT_EQ(loaded->GetTarget(1).tileY, 4);
    // Saving again and comparing bytes also covers fields that the getters above do not read.
    EXPECT_EQ(SaveToBytes(*loaded, TEST_ARCHIVE_VERSION), bytes);

    // Cut short at every length, and a hostile target count: refused, the
    // enchantment left as it was.
    CTestLog log;
    SmartPtr<CActiveEnchantment> target(new CActiveEnchantment());
    // Lengths run 0, 7, 14 and on, staying below the full size. The same target takes each cut, so
    // leftovers of one failed load would show.
    for (size_t length = 0; length < bytes.size(); length += 7) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        EXPECT_EQ(LoadFromBytes(*target, cut), 0);
        EXPECT_EQ(target->GetTargetCount(), 0u);
        EXPECT_EQ(target->GetSpell(), nullptr);
    }
    CSaveArchive archive("test archive", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    // The count 0x40000000 claims over a billion targets, with a single word following it.
    for (int32_t word : {1, 0, 0, 0x40000000, 1}) {
        archive.WriteInt32(word);
    }
    const uint8_t* data = nullptr;
    size_t length = 0;
    ASSERT_EQ(archive.GetBuffer(&data, &length), 1);
    EXPECT_EQ(LoadFromBytes(*target, std::vector<uint8_t>(data, data + length)), 0);
    EXPECT_EQ(target->GetTargetCount(), 0u);
    EXPECT_GT(log.Count("ERROR: CActiveEnchantment"), 0u);
}
} // namespace
