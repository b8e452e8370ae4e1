/*
 * Casts spells on a real world and looks at what they leave behind on units, players, tile records
 * and terrain. A test builds a cast record with Cast and hands it to the spell repository, which
 * reaches the world through the CWorldSpellCastWorld that SetUp installs. That object refers to
 * the world and is registered by a bare pointer, so it is made after the world and unregistered
 * before either of them goes.
 */
#include "game/World/WorldSpellCastWorld.h"

#include "game/Events/SpellEventRecords.h"
#include "game/Map/MapStampList.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Spells/SpellTargetTestWorld.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A lasting buff cast on the real world: the unit keeps the instance and
// the caster's player the enchantment; a tile spell lies on the world's
// tile records, placed there by an ApplyToTile modifier.
class WorldSpellCastWorldTest : public CSpellDefinitionsTest
{
protected:
    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        // Both spells carry a duration, 3 for Ward and 2 for Mire, so their modifiers are still
        // there when the test looks for them after the cast.
        LoadSpells(SpellXml("Ward", "<SpellTargetType>FriendlyUnit</SpellTargetType>" +
                                        ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                                                    "<StrVal>UnitStat_Defense</StrVal><Value>2</Value>"
                                                    "<Duration>3</Duration>")) +
                   SpellXml("Mire", "<SpellTargetType>EmptyTile</SpellTargetType>" +
                                        ModifierXml("<ModType>Map</ModType><Attribute>Mire</Attribute><ApplyToTile>1</ApplyToTile>"
                                                    "<Value>1</Value><Duration>2</Duration>")));
        m_Grid = std::make_unique<CTestGrid>();
        m_Grid->Build(std::vector<std::string>(12, std::string(12, 'L')));
        CreateWorldObject();
        m_World = GetWorld();
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 3, 3), nullptr);
        // Both units are built for player 0, so this player is added before them.
        m_World->AddPlayer(new CPlayer());
        m_World->LocalPlayerIndex = 0;
        // The units get the ids 50 and 51. Cast names the caster by its id, so the ids must be set
        // before a record is made.
        int32_t id = 50;
        for (CSpellTestUnit* unit : {caster.get(), friendUnit.get()}) {
            unit->SetObjectID(id++);
            m_World->AddUnit(unit);
        }
        m_CastWorld = std::make_unique<CWorldSpellCastWorld>(*m_World);
        SetSpellCastWorld(m_CastWorld.get());
    }

    void TearDown() override
    {
        // Unregistered first, since the next line frees the object the bare pointer leads to.
        SetSpellCastWorld(nullptr);
        m_CastWorld.reset();
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        // Stamp tiles hold terrain types, which go with the grid.
        DeleteAllMapStamps();
        m_Grid.reset();
        CSpellDefinitionsTest::TearDown();
    }

    // The caster's id goes in twice, as the casting unit and as the sole entry of the list; x and
    // y are the target tile.
    CEventData_UnitCastSpell Cast(const char* spell, int32_t x, int32_t y)
    {
        return CEventData_UnitCastSpell(CEventData_UnitCastSpell::EVENT_NAME, caster->GetObjectID(), spell, x, y, {},
                                        0.0f, {caster->GetObjectID()}, 1);
    }

    std::unique_ptr<CTestGrid> m_Grid;
    CWorld* m_World = nullptr;
    std::unique_ptr<CWorldSpellCastWorld> m_CastWorld;
    // Members of the fixture, so the units are made before SetUp and outlive the world that
    // TearDown destroys.
    UnitPtr<CSpellTestUnit> caster{new CSpellTestUnit(0, 5, 5)};
    UnitPtr<CSpellTestUnit> friendUnit{new CSpellTestUnit(0, 6, 5)};
};
} // namespace

TEST_F(WorldSpellCastWorldTest, ALastingCastLeavesItsInstanceOnTheUnitAndItsEnchantmentWithThePlayer)
{
    // Kept in a variable because the record is asked for its cast id once the cast is done.
    CEventData_UnitCastSpell ward = Cast("Ward", 6, 5);
    ASSERT_EQ(GetSpellRepository()->PerformCast(ward), 1);
    EXPECT_EQ(friendUnit->HasSpell(Spell("Ward").Get()), 1);
    ASSERT_EQ(m_World->GetPlayer(0)->GetNumActiveEnchantments(), 1u);
    CEventData_UnitCastSpell mire = Cast("Mire", 3, 3);
    ASSERT_EQ(GetSpellRepository()->PerformCast(mire), 1);
    // The cast id comes from the world, one per cast.
    EXPECT_EQ(mire.GetCastId(), ward.GetCastId() + 1);
    // The last argument names a cast to pass over. With -1 the modifier on the tile is found; with
    // Mire's own cast id it is passed over and nothing else of that spell lies there.
    EXPECT_TRUE(m_World->HasTileModifierOfSpell("Mire", 3, 3, 0, -1));
    EXPECT_FALSE(m_World->HasTileModifierOfSpell("Mire", 3, 3, 0, mire.GetCastId()));
}

TEST_F(WorldSpellCastWorldTest, ATerraformCastLaysItsStampCentredOnTheTarget)
{
    LoadSpells(SpellXml("Raise", "<SpellTargetType>EmptyTile</SpellTargetType><TerrainStamp>Hill</TerrainStamp>"
                                 "<StampMorphTime>1.5</StampMorphTime>"));
    std::string stamp = "<StampTypes><StampType InternalName='Hill'><TileWidth>3</TileWidth>"
                        "<TileHeight>3</TileHeight>";
    // Builds the nine tiles of the stamp: a mountain at local (1, 1) and forest on the eight tiles
    // around it. The unequal centre is what lets the checks tell a centred stamp from a shifted
    // one.
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            stamp += "<MapTile><LocalX>" + std::to_string(x) + "</LocalX><LocalY>" + std::to_string(y) +
                     "</LocalY><TerrainType>" + (x == 1 && y == 1 ? "Mountain" : "Forest") + "</TerrainType></MapTile>";
        }
    }
    ReadXml(stamp + "</StampType></StampTypes>");
    CountMapStamps();
    CEventData_UnitCastSpell raise = Cast("Raise", 3, 4);
    ASSERT_EQ(GetSpellRepository()->PerformCast(raise), 1);
    // With its centre on (3, 4) the stamp covers columns 2 to 4 and rows 3 to 5. The target turns
    // to mountain (2), the corners (2, 3) and (4, 5) to forest (3), and (5, 4), one column
    // further, stays land (0).
    EXPECT_EQ(m_Grid->Map().GetTileTerrainCategory(3, 4), 2);
    EXPECT_EQ(m_Grid->Map().GetTileTerrainCategory(2, 3), 3);
    EXPECT_EQ(m_Grid->Map().GetTileTerrainCategory(4, 5), 3);
    EXPECT_EQ(m_Grid->Map().GetTileTerrainCategory(5, 4), 0);
}
