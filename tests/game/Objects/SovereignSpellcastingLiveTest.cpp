#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIOpponent.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "tests/game/World/LiveWorldTest.h"

#include <gtest/gtest.h>

namespace
{
class SovereignSpellcastingLiveTest : public CLiveWorldTest
{
};
} // namespace

// A unit casts spells only with the "CanCastSpells" ability: the bundled
// faction sovereigns carry it, or no computer player ever casts a strategic
// spell.
TEST_F(SovereignSpellcastingLiveTest, EveryPlayersSovereignMayCastSpells)
{
    int32_t sovereigns = 0;
    for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
        // The faction players: the minor factions' leaders are not theirs.
        const auto* player = dynamic_cast<const CAIOpponent*>(m_World->GetPlayer(index));
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(player != nullptr ? player->GetSovereign() : nullptr);
        if (!sovereign) {
            continue;
        }
        ++sovereigns;
        const CUnitType* type = sovereign->GetUnitType();
        EXPECT_TRUE(sovereign->IsSpellcaster()) << (type != nullptr ? type->GetInternalName() : "?");
    }
    EXPECT_GE(sovereigns, 2);
}
