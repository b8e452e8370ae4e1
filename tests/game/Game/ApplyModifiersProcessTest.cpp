#include "game/Game/ApplyModifiersProcess.h"

#include "engine/Core/EventData.h"
#include "engine/Core/ProcessManager.h"
#include "game/Defs/GenericDataDef.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SAppliedSpell
{
    std::string spell;
    int32_t x;
    int32_t y;
    int32_t record;
    int32_t mode;
};

std::vector<SAppliedSpell> g_AppliedSpells;

void RecordAppliedSpell(CDataDefObject* spell, CUnit*, int32_t x, int32_t y, CEventData* event, int32_t mode)
{
    g_AppliedSpells.push_back({spell != nullptr ? spell->GetInternalName() : "", x, y,
                               event != nullptr ? event->GetRecordIndex() : -2, mode});
}

class ApplyModifiersProcessTest : public ::testing::Test
{
protected:
    ApplyModifiersProcessTest()
    {
        g_AppliedSpells.clear();
        SetSpellApplication(&RecordAppliedSpell);
        m_Spell->SetInternalName("Spell_Firestorm", 0);
    }
    ~ApplyModifiersProcessTest() override { SetSpellApplication(nullptr); }

    SmartPtr<CProcess> Start(int32_t mode, float delaySeconds)
    {
        SmartPtr<CProcess> process(new CApplyModifiersProcess(m_Spell.get(), nullptr, 4, 7,
                                                              std::make_unique<CEventData>(33), mode, delaySeconds));
        m_Processes.AddProcess(process);
        return process;
    }

    std::unique_ptr<CDataDefObject> m_Spell{CreateGenericDataDef()};
    CProcessManager m_Processes;
};
} // namespace

TEST_F(ApplyModifiersProcessTest, AppliesOnceWhenTheDelayHasRunOut)
{
    struct SCase { const char* name; int32_t mode; float delay; std::vector<uint32_t> frames; size_t applyFrame; };
    const SCase cases[] = {
        {"at the tile after half a second", CApplyModifiersProcess::MODE_TILE, 0.5f, {200, 299, 1, 16}, 2},
        {"in the radius", CApplyModifiersProcess::MODE_RADIUS, 0.05f, {16, 16, 16, 16}, 3},
        {"less than a tenth of a millisecond is due at once", CApplyModifiersProcess::MODE_TILE, 0.00005f, {0}, 0},
        {"another mode only ends", 2, 0.01f, {16, 16}, 99},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_AppliedSpells.clear();
        SmartPtr<CProcess> process = Start(c.mode, c.delay);
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            m_Processes.Update(c.frames[frame]);
            const size_t expected = (c.applyFrame != 99 && frame >= c.applyFrame) ? 1u : 0u;
            EXPECT_EQ(g_AppliedSpells.size(), expected) << "frame " << frame;
        }
        EXPECT_TRUE(process->IsDead());
        m_Processes.Update(0);
        EXPECT_EQ(m_Processes.GetProcessCount(), 0u);
        if (!g_AppliedSpells.empty()) {
            const SAppliedSpell& applied = g_AppliedSpells[0];
            EXPECT_EQ(applied.spell, "Spell_Firestorm");
            EXPECT_EQ(applied.x, 4);
            EXPECT_EQ(applied.y, 7);
            EXPECT_EQ(applied.record, 33);
            EXPECT_EQ(applied.mode, c.mode);
        }
    }
}

TEST_F(ApplyModifiersProcessTest, WithoutAnApplicationItWarnsAndEnds)
{
    CTestLog log;
    SetSpellApplication(nullptr);
    SmartPtr<CProcess> process = Start(CApplyModifiersProcess::MODE_TILE, 0.01f);
    m_Processes.Update(20);
    EXPECT_TRUE(process->IsDead());
    EXPECT_EQ(log.Count("WARNING: CApplyModifiersProcess: no spell application installed, spell Spell_Firestorm"),
              1u);
    // The spell stays referenced until the process goes.
    EXPECT_EQ(m_Spell->GetRefCount(), 1);
    m_Processes.Update(0);
    process.Reset();
    EXPECT_EQ(m_Spell->GetRefCount(), 0);
}
