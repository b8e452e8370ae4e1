/*
 * Checks how modifiers act on a player: the ability bonus worked out from a single modifier, the
 * map reveal, and the lookup of temporary modifiers by kind and attribute. The helpers build a
 * modifier from text fields and wrap it in an instance, which the tests then add to and remove
 * from the player. The reveal and lookup tests share a fixture with a world, one local player and
 * a sector mapper, whose visibility grid shows whether the map is revealed.
 */
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The value goes in as text even where a number is meant: "0.2" comes back from the bonus
// calculation as 0.2f.
SmartPtr<COrvaneGameModifier> Modifier(const char* modType, const char* attribute, const char* value)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetField("ModType", modType);
    modifier->SetField("Attribute", attribute);
    modifier->SetField("Value", value);
    return modifier;
}

SmartPtr<COrvaneGameModifierInstance> Instance(const COrvaneGameModifier* modifier)
{
    SmartPtr<COrvaneGameModifierInstance> instance;
    // Attach takes over the reference that comes with the new instance, so the smart pointer's
    // release at the end of the test is the one that matches it.
    instance.Attach(CreateGameModifierInstance(modifier));
    return instance;
}

// A champion's ability bonus per level is worth at least 1.
TEST(PlayerModifiers, PerLevelAbilityBonusHasAMinimumOfOne)
{
    SmartPtr<COrvaneGameModifier> bonus = Modifier("Player", "AbilityBonus", "0.2");
    // Level 3 plays no part yet: the value is neither multiplied by the level nor raised to 1.
    EXPECT_FLOAT_EQ(CPlayer::GetChampionAbilityBonus(*bonus, 3), 0.2f) << "without PerLevel the value alone";
    bonus->SetField("PerLevel", "1");
    const struct
    {
        int32_t level;
        // With 0.2 per level, level 3 gives 0.6, which is raised to 1, while level 10 gives 2.0,
        // which is above the minimum and stays.
        float amount;
    } cases[] = {{3, 1.0f}, {10, 2.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CPlayer::GetChampionAbilityBonus(*bonus, c.level), c.amount) << "level " << c.level;
    }
}

class PlayerRevealTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateWorldObject();
        // The mapper owns the grid that Grid() reads, so it has to exist before a test adds a
        // reveal.
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 2, 2), nullptr);
        m_Player = new CPlayer();
        ASSERT_EQ(GetWorld()->AddPlayer(m_Player), 0);
        GetWorld()->LocalPlayerIndex = 0;
    }

    void TearDown() override
    {
        DestroyWorldObject();
        DestroyWorldSectorMapper();
    }

    // Fetched through the mapper on every call and dereferenced unchecked, so it may be used only
    // between SetUp and TearDown.
    static CTileVisibilityGrid& Grid() { return *GetWorldSectorMapper()->GetVisibilityGrid(); }

    CPlayerTestWorld m_Players;
    CPlayer* m_Player = nullptr;
};

// Overlapping reveals end with the last one; only the local view changes,
// never what the rules read; a load finds the count again.
TEST_F(PlayerRevealTest, UnhideFOWIsCountedAndShowsOnTheLocalViewOnly)
{
    SmartPtr<COrvaneGameModifier> unhide = Modifier("Player", "UnhideFOW", "1");
    // Two instances of one modifier count as two reveals: the count follows the instances, not the
    // modifier they share.
    SmartPtr<COrvaneGameModifierInstance> first = Instance(unhide.Get());
    SmartPtr<COrvaneGameModifierInstance> second = Instance(unhide.Get());
    m_Player->AddTemporaryModifier(first.Get());
    m_Player->AddTemporaryModifier(second.Get());
    EXPECT_EQ(m_Player->GetRevealMapCount(), 2);
    EXPECT_TRUE(Grid().IsViewRevealed());
    // The same tile has no fog in the local view and is still unexplored for the rules, which
    // shows that the two are kept apart.
    EXPECT_FLOAT_EQ(Grid().GetFogLevel(1, 1, 0), 0.0f);
    EXPECT_FALSE(Grid().IsTileExplored(1, 1, 0)) << "the rules' fog stays";

    m_Player->RemoveTemporaryModifier(first.Get());
    EXPECT_TRUE(Grid().IsViewRevealed()) << "one reveal still lasts";
    // Only the grid's flag is cleared here; the second instance is still on the player.
    // RestoreRevealedView must therefore arrive at a count of 1, not 2, and set the flag again.
    Grid().SetViewRevealed(false);   // as a freshly loaded grid
    m_Player->RestoreRevealedView();
    EXPECT_EQ(m_Player->GetRevealMapCount(), 1);
    EXPECT_TRUE(Grid().IsViewRevealed());
    m_Player->RemoveTemporaryModifier(second.Get());
    EXPECT_FALSE(Grid().IsViewRevealed());

    // With no local player the reveal is still counted, from 0 to 1, but the grid's view is left
    // alone.
    GetWorld()->LocalPlayerIndex = -1;
    SmartPtr<COrvaneGameModifierInstance> other = Instance(unhide.Get());
    m_Player->AddTemporaryModifier(other.Get());
    EXPECT_EQ(m_Player->GetRevealMapCount(), 1);
    EXPECT_FALSE(Grid().IsViewRevealed()) << "not the local player";
    m_Player->RemoveTemporaryModifier(other.Get());
}

// The cities ask for a value by kind and attribute; the units collect
// their kind.
TEST_F(PlayerRevealTest, TemporaryModifierQueries)
{
    SmartPtr<COrvaneGameModifier> growth = Modifier("City", "Growth", "3");
    SmartPtr<COrvaneGameModifier> strength = Modifier("Unit", "AdjustUnitStat", "2");
    SmartPtr<COrvaneGameModifierInstance> onCities = Instance(growth.Get());
    SmartPtr<COrvaneGameModifierInstance> onUnits = Instance(strength.Get());
    m_Player->AddTemporaryModifier(onCities.Get());
    m_Player->AddTemporaryModifier(onUnits.Get());

    std::string value;
    // Kind and attribute match whatever their letter case, so "city" and "GROWTH" find the
    // modifier made as "City" and "Growth".
    EXPECT_EQ(m_Player->FindTemporaryModifierValue("city", "GROWTH", value), 1);
    EXPECT_EQ(value, "3");
    // The right kind with another attribute finds nothing, and neither does a null kind, which is
    // accepted and answered with 0.
    EXPECT_EQ(m_Player->FindTemporaryModifierValue("City", "Decay", value), 0);
    EXPECT_EQ(m_Player->FindTemporaryModifierValue(nullptr, "Growth", value), 0);

    std::vector<COrvaneGameModifier*> collected;
    // Two modifiers are on the player, but the one for cities is left out, so just one is
    // collected.
    EXPECT_EQ(m_Player->CollectUnitTemporaryModifiers(collected), 1);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0]->Attribute, "AdjustUnitStat");
    // Collected modifiers are handed over with a reference of their own, which the caller has to
    // release; without this the modifier would outlive the test.
    collected[0]->Release();
    m_Player->RemoveTemporaryModifier(onCities.Get());
    m_Player->RemoveTemporaryModifier(onUnits.Get());
}
} // namespace
