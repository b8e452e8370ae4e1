#include "game/Spells/EnchantmentTarget.h"

#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "tests/game/World/LiveWorldTest.h"

#include <gtest/gtest.h>

namespace
{
class EnchantmentTargetLiveTest : public CLiveWorldTest
{
};
} // namespace

// A loaded target knows its instance by name: when its unit no longer holds
// an instance of that name (it expired before the save), the target is done,
// as it was in the game that was saved; a target on a living unit that names
// no instance is not.
TEST_F(EnchantmentTargetLiveTest, LoadedTargetWhoseInstanceIsGoneIsFinished)
{
    SmartPtr<CUnit> unit;
    unit.Attach(m_World->GetUnitByID(0));
    ASSERT_TRUE(unit);
    ASSERT_FALSE(unit->IsDestroyed());

    SEnchantmentTarget loaded;
    loaded.unitId = unit->GetObjectID();
    loaded.instanceName = "Spell_CrownsAegis_expired";
    EXPECT_TRUE(loaded.IsFinished());

    SEnchantmentTarget unnamed;
    unnamed.unitId = unit->GetObjectID();
    EXPECT_FALSE(unnamed.IsFinished());
}
