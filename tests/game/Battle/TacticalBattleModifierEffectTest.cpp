#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

namespace
{
class TacticalBattleModifierEffectTest : public CTacticalMoveTestWorld
{
protected:
    static SmartPtr<COrvaneGameModifierInstance> MakeInstance(const char* attribute, const char* value)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetInternalName("Mod_Test", 1);
        modifier->SetField("ModType", "TacticalUnit");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("Value", value);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        return instance;
    }
};

// A unit thrown to a random tile lands on a free tile of the battle map when
// the roll lets it, and stays where it is when it does not.
TEST_F(TacticalBattleModifierEffectTest, RandomTileMoveLandsOnAFreeTileWhenTheRollAllows)
{
    const struct
    {
        int32_t seed;
        bool moves;
    } cases[] = {{0, true}, {32767, false}};
    for (const auto& c : cases) {
        Place(E(), 9, 2);
        SmartPtr<COrvaneGameModifierInstance> throwIt = MakeInstance("ChanceToMoveTargetToRandomTile", "0.5");
        throwIt->SetRollSeed(c.seed);
        m_World->ApplyGameModifier_TacticalUnit(throwIt.Get(), &E());
        const int32_t x = E().CBasicGameObject::GetTileX();
        const int32_t y = E().CBasicGameObject::GetTileY();
        if (!c.moves) {
            EXPECT_EQ(x, 9) << "seed " << c.seed;
            EXPECT_EQ(y, 2) << "seed " << c.seed;
            continue;
        }
        EXPECT_GE(x, 0);
        EXPECT_LT(x, m_Battle->GetWidth());
        EXPECT_GE(y, 0);
        EXPECT_LT(y, m_Battle->GetHeight());
        EXPECT_FALSE(x == A().CBasicGameObject::GetTileX() && y == A().CBasicGameObject::GetTileY())
            << "never onto another unit";
    }
}
} // namespace
