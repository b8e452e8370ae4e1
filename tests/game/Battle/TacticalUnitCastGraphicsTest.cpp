#include "game/Battle/TacticalUnit.h"

#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/IEffectManager.h"
#include "engine/ISceneSink.h"
#include "game/Battle/ApplyTacticalModifierProcess.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"
#include "tests/game/World/SmallSpellWorld.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Drawn "Trooper" units of four troops in a recording scene, their effects
// recorded, and a shell whose process manager runs the units' modifier
// processes.
class TacticalUnitCastGraphics : public CTacticalUnitTest
{
protected:
    void SetUp() override
    {
        CTacticalUnitTest::SetUp();
        ReadXml("<UnitGroupings><UnitGroupingType InternalName='Four'><TroopCount>4</TroopCount>"
                "</UnitGroupingType></UnitGroupings>"
                "<UnitTypes><UnitType InternalName='Trooper'><DisplayName>Trooper</DisplayName>"
                "<ModelPath>Gfx/Trooper.hkb</ModelPath><AnimationPack>Pack_Trooper</AnimationPack>"
                "</UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
        SetSceneSink(&m_Sink);
        SetEffectManager(&m_Effects.m_Effects);
        m_Caster = MakeWorldUnit({}, "Four", "Trooper", 7);
        m_Target = MakeWorldUnit({}, "Four", "Trooper", 8);
        m_Unit = MakeTacticalUnit(m_Caster.get());
        m_Foe = MakeTacticalUnit(m_Target.get());
        ASSERT_EQ(m_Unit->CreateSceneNode(nullptr), 1);
        ASSERT_EQ(m_Foe->CreateSceneNode(nullptr), 1);
        ASSERT_EQ(m_Unit->GetTroops().size(), 4u);
        m_Process = SmartPtr<CProcess>(new CProcess(CApplyTacticalModifierProcess::TYPE));
        m_Process->SetName("Spell_Firebolt");
        m_Sink.m_Calls.clear();
    }

    void TearDown() override
    {
        m_Unit.reset();
        m_Foe.reset();
        m_Caster.reset();
        m_Target.reset();
        SetEffectManager(nullptr);
        SetSceneSink(nullptr);
        CTacticalUnitTest::TearDown();
    }

    void GiveProcess() { m_Unit->SetCastData("", 1.0f, 0, 50.0f, "", -1, -1, m_Process.Get(), 0); }

    bool HasCall(const std::vector<std::string>& calls, const std::string& prefix) const
    {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }

    CSmallWorldShell m_Shell;
    CRecordingSceneSink m_Sink;
    CRecordingPresentation m_Effects;
    UnitPtr<CUnit> m_Caster;
    UnitPtr<CUnit> m_Target;
    TacticalUnitPtr m_Unit;
    TacticalUnitPtr m_Foe;
    SmartPtr<CProcess> m_Process;
};
} // namespace

// A channel graphic hangs at its troop model while the troop charges; each
// release lets the current one fly at a troop of the target, starts the
// modifier process and makes the next graphic the current one.
TEST_F(TacticalUnitCastGraphics, ChannelGraphicsHangAtTheTroopAndFlyInOrder)
{
    GiveProcess();
    EXPECT_EQ(m_Unit->AttachCastSpellGfxToBone(1, "Bone_Hand", "Fx_Charge", 1.0f, "", 0), 1);
    EXPECT_EQ(m_Unit->AttachCastSpellGfxToBone(1, "Bone_Hand", "Fx_Spark", 1.0f, "", 0), 1);
    const STacticalTroop* troop = m_Unit->GetTroop(1);
    ASSERT_NE(troop, nullptr);
    EXPECT_EQ(troop->charging, 1);
    ASSERT_EQ(troop->channelGraphics.size(), 2u);
    EXPECT_TRUE(HasCall(m_Sink.m_Calls, "Create PARTICLES Fx_Charge|Fx_Charge|"));
    EXPECT_TRUE(HasCall(m_Sink.m_Calls, "Attach UnitTroopNode_" + std::string(m_Unit->GetName()) + "_1|Fx_Charge"));

    EXPECT_EQ(m_Unit->DetachCastSpellGfxFromBone(1, "Bone_Hand", m_Foe.get(), -1, -1, 10.0f), 1);
    EXPECT_TRUE(HasCall(m_Sink.m_Calls, "Release Fx_Charge"));
    ASSERT_TRUE(HasCall(m_Effects.m_Calls, "StartEffect Fx_Charge|")) << "it flies on as its effect";
    EXPECT_TRUE(m_Process->IsAttached()) << "the spell's effects follow";
    ASSERT_EQ(troop->channelGraphics.size(), 1u);
    EXPECT_EQ(troop->channelGraphics.front().effectName, "Fx_Spark");
    EXPECT_EQ(troop->charging, 1);

    EXPECT_EQ(m_Unit->DetachCastSpellGfxFromBone(1, "Bone_Hand", nullptr, -1, -1, 10.0f), 1);
    EXPECT_TRUE(HasCall(m_Sink.m_Calls, "Release Fx_Spark"));
    EXPECT_FALSE(HasCall(m_Effects.m_Calls, "StartEffect Fx_Spark|")) << "without a target it only goes";
    EXPECT_TRUE(troop->channelGraphics.empty());
    EXPECT_EQ(troop->charging, 0);
}

// The edges: a troop outside the list, a missing effect (with and without a
// modifier process) and a release from a troop that is not charging.
TEST_F(TacticalUnitCastGraphics, MissingTroopEffectOrChargeStillLetsTheSpellAct)
{
    CTestLog log;
    EXPECT_EQ(m_Unit->AttachCastSpellGfxToBone(4, "Bone_Hand", "Fx_Charge", 1.0f, "", 0), 0);
    EXPECT_EQ(m_Unit->DetachCastSpellGfxFromBone(7, "Bone_Hand", m_Foe.get(), -1, -1, 10.0f), 0);
    EXPECT_NE(log.Read().find("ERROR: TacticalUnit::DetachCastSpellGfxFromBone: invalid character index: 7"),
              std::string::npos);

    EXPECT_EQ(m_Unit->AttachCastSpellGfxToBone(0, "Bone_Hand", "", 1.0f, "", 0), 1);
    EXPECT_NE(log.Read().find("Missing spell effect and invalid modifier process"), std::string::npos);

    GiveProcess();
    EXPECT_EQ(m_Unit->AttachCastSpellGfxToBone(2, "Bone_Hand", "", 1.0f, "", 0), 1);
    EXPECT_NE(log.Read().find("Missing spell effect for Spell_Firebolt"), std::string::npos);
    EXPECT_TRUE(m_Process->IsAttached()) << "the spell acts without its graphic";
    EXPECT_TRUE(m_Unit->GetTroop(2)->channelGraphics.empty());

    // A troop not charging has nothing to release: the process runs (once).
    SmartPtr<CProcess> second(new CProcess(CApplyTacticalModifierProcess::TYPE));
    m_Unit->SetCastData("", 1.0f, 0, 50.0f, "", -1, -1, second.Get(), 0);
    EXPECT_EQ(m_Unit->DetachCastSpellGfxFromBone(3, "Bone_Hand", m_Foe.get(), -1, -1, 10.0f), 1);
    EXPECT_TRUE(second->IsAttached());
    EXPECT_EQ(m_Effects.Count("StartEffect"), 0u);

    EXPECT_EQ(GetTacticalModifierProcessName(m_Process.Get()), "Spell_Firebolt");
    EXPECT_EQ(GetTacticalModifierProcessName(nullptr), "");
}
