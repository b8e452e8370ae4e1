/*
 * Runs CApplyModifiersProcess under a real process manager and checks on which frame a spell's
 * modifier reaches the tiles. SetUp loads a spell with one map modifier and builds a land world,
 * Start wraps a cast of that spell in a process, and the tests feed frame times to the manager by
 * hand. What was applied is read back from the world's list of modifier instances.
 */
#include "game/Game/ApplyModifiersProcess.h"

#include "engine/Core/ProcessManager.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The spell's modifier lies on the tiles it reaches, where the small real
// world keeps it.
class ApplyModifiersProcessTest : public CSmallSpellWorldTest
{
protected:
    void SetUp() override
    {
        CSmallSpellWorldTest::SetUp();
        // Radius 1 covers 3 x 3 = 9 tiles. CanStack matters because the cases cast the same spell
        // over the same tiles again and count the instances added.
        LoadSpells(SpellXml("Spell_Firestorm", "<Radius>1</Radius><CanStack>1</CanStack>" +
                                                   ModifierXml("<ModType>Map</ModType><Attribute>Burn</Attribute>"
                                                               "<ApplyToTile>1</ApplyToTile><Value>1</Value>")));
        m_Spell = Spell("Spell_Firestorm");
        BuildLandWorld(1);
    }

    // The tiles the world holds an instance of the spell on, in order.
    std::vector<std::string> TilesReached() const
    {
        std::vector<std::string> tiles;
        for (const COrvaneGameModifierInstance* instance : m_World->GameModifierInstances) {
            tiles.push_back("Tile " + std::to_string(instance->GetTargetTileX()) + "," +
                            std::to_string(instance->GetTargetTileY()) + " " + instance->PeekModifier()->Attribute);
        }
        return tiles;
    }

    SmartPtr<CProcess> Start(int32_t mode, float delaySeconds)
    {
        auto event = std::make_unique<CEventData_UnitCastSpell>(CEventData_UnitCastSpell::EVENT_NAME, 5,
                                                                "Spell_Firestorm", 4, 7, std::vector<int32_t>{},
                                                                0.0f, std::vector<int32_t>{5}, 1);
        // The cast event moves into the process. The manager and the caller both hold the process,
        // so a test can still ask IsDead after an update.
        SmartPtr<CProcess> process(
            new CApplyModifiersProcess(m_Spell.Get(), nullptr, 4, 7, std::move(event), mode, delaySeconds));
        m_Processes.AddProcess(process);
        return process;
    }

    SmartPtr<CSpellDef> m_Spell;
    CProcessManager m_Processes;
};
} // namespace

TEST_F(ApplyModifiersProcessTest, AppliesOnceWhenTheDelayHasRunOut)
{
    // Frames are in milliseconds, and applyFrame is the index of the frame on which the tiles
    // appear; 99 stands for no such frame.
    struct SCase { const char* name; int32_t mode; float delay; std::vector<uint32_t> frames; size_t applyFrame; size_t tiles; };
    // Half a second is 500 ms: 200 + 299 = 499 is still short, and the 1 ms frame at index 2
    // completes it. For 50 ms, three frames give 48 and the fourth 64, hence index 3.
    const SCase cases[] = {
        {"at the tile after half a second", CApplyModifiersProcess::MODE_TILE, 0.5f, {200, 299, 1, 16}, 2, 1},
        {"in the radius", CApplyModifiersProcess::MODE_RADIUS, 0.05f, {16, 16, 16, 16}, 3, 9},
        {"less than a tenth of a millisecond is due at once", CApplyModifiersProcess::MODE_TILE, 0.00005f, {0}, 0, 1},
        {"another mode only ends", 2, 0.01f, {16, 16}, 99, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The world is kept between the cases, so the instances already there are subtracted.
        const size_t before = TilesReached().size();
        SmartPtr<CProcess> process = Start(c.mode, c.delay);
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            m_Processes.Update(c.frames[frame]);
            const size_t expected = (c.applyFrame != 99 && frame >= c.applyFrame) ? c.tiles : 0u;
            EXPECT_EQ(TilesReached().size() - before, expected) << "frame " << frame;
        }
        EXPECT_TRUE(process->IsDead());
        // The finished process is still there after its last frame; one more update lets the
        // manager drop it.
        m_Processes.Update(0);
        EXPECT_EQ(m_Processes.GetProcessCount(), 0u);
        if (TilesReached().size() > before) {
            // The first new instance is the target tile itself, or the lowest corner of the
            // radius: 4 - 1, 7 - 1.
            EXPECT_EQ(TilesReached()[before],
                      c.mode == CApplyModifiersProcess::MODE_TILE ? "Tile 4,7 Burn" : "Tile 3,6 Burn");
        }
    }
}

TEST_F(ApplyModifiersProcessTest, WithoutASpellRepositoryNothingIsAppliedAndItEnds)
{
    CTestLog log;
    DestroySpellRepository();
    SmartPtr<CProcess> process = Start(CApplyModifiersProcess::MODE_TILE, 0.01f);
    // 20 ms is past the delay of 10 ms, so the process tries to apply the spell and logs the
    // failure.
    m_Processes.Update(20);
    EXPECT_TRUE(process->IsDead());
    EXPECT_EQ(log.Count("WARNING: CApplyModifiersProcess: spell Spell_Firestorm at 4, 7 not applied"), 1u);
    // The spell stays referenced until the process goes.
    const int32_t held = m_Spell->GetRefCount();
    // Both holders, the manager and this test, must let the process go before its spell reference
    // is dropped.
    m_Processes.Update(0);
    process.Reset();
    EXPECT_EQ(m_Spell->GetRefCount(), held - 1);
}
