#include "game/Battle/TacticalUnit.h"

#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/IEffectManager.h"
#include "engine/ISceneSink.h"
#include "game/Battle/ApplyTacticalModifierProcess.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/processes/ProjectileSceneNodeProcess.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"
#include "tests/game/World/SmallSpellWorld.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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
// release lets the current one fly at a troop of the target and makes the
// next graphic the current one. The flight takes distance / speed seconds
// (a speed of 0 flies at 50 a second), and the modifier process starts when
// the graphic arrives, once however many graphics fly.
TEST_F(TacticalUnitCastGraphics, ChannelGraphicsHangAtTheTroopAndFlyInOrder)
{
    // The two units' troop 1 stand 500 units apart: same formation, same
    // model height.
    m_Unit->SetPosition(0.0f, 0.0f, 0.0f);
    m_Foe->SetPosition(300.0f, 400.0f, 0.0f);
    GiveProcess();
    EXPECT_EQ(m_Unit->AttachCastSpellGfxToBone(1, "Bone_Hand", "Fx_Charge", 1.0f, "", 0), 1);
    EXPECT_EQ(m_Unit->AttachCastSpellGfxToBone(1, "Bone_Hand", "Fx_Spark", 1.0f, "", 0), 1);
    EXPECT_EQ(m_Unit->AttachCastSpellGfxToBone(1, "Bone_Hand", "Fx_Ember", 1.0f, "", 0), 1);
    const STacticalTroop* troop = m_Unit->GetTroop(1);
    ASSERT_NE(troop, nullptr);
    EXPECT_EQ(troop->charging, 1);
    ASSERT_EQ(troop->channelGraphics.size(), 3u);
    EXPECT_TRUE(HasCall(m_Sink.m_Calls, "Create PARTICLES Fx_Charge|Fx_Charge|"));
    EXPECT_TRUE(HasCall(m_Sink.m_Calls, "Attach UnitTroopNode_" + std::string(m_Unit->GetName()) + "_1|Fx_Charge"));

    CProcessManager* manager = m_Shell.GetProcessManager();
    ASSERT_NE(manager, nullptr);
    const auto flights = [&]() {
        std::vector<SmartPtr<CProcess>> found;
        manager->FindProcessesOfType(CProjectileSceneNodeProcess::TYPE, found, 0, 0);
        std::vector<const CProjectileSceneNodeProcess*> out;
        for (const SmartPtr<CProcess>& process : found) {
            if (const auto* flight = dynamic_cast<const CProjectileSceneNodeProcess*>(process.Get())) {
                out.push_back(flight);
            }
        }
        return out;
    };
    const auto atRoot = [&](const char* name) {
        const std::vector<CSceneNode*>& roots = m_Sink.GetRootNodes();
        return std::any_of(roots.begin(), roots.end(),
                           [&](const CSceneNode* node) { return std::string(node->GetName()) == name; });
    };
    struct SCase { const char* graphic; float speed; float seconds; };
    const SCase cases[] = {{"Fx_Charge", 100.0f, 5.0f}, {"Fx_Spark", 0.0f, 10.0f}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SCase& c = cases[i];
        SCOPED_TRACE(c.graphic);
        EXPECT_EQ(m_Unit->DetachCastSpellGfxFromBone(1, "Bone_Hand", m_Foe.get(), -1, -1, c.speed), 1);
        ASSERT_EQ(flights().size(), i + 1);
        const CProjectileSceneNodeProcess* flight = flights().back();
        ASSERT_NE(flight->GetNode(), nullptr);
        EXPECT_STREQ(flight->GetNode()->GetName(), c.graphic);
        EXPECT_TRUE(flight->HasPath());
        EXPECT_NEAR(flight->GetRemainingSeconds(), c.seconds, 0.01f);
        EXPECT_TRUE(atRoot(c.graphic)) << "it left the troop model for the scene's root";
        EXPECT_FALSE(HasCall(m_Sink.m_Calls, std::string("Release ") + c.graphic)) << "the flight holds it";
    }
    EXPECT_EQ(m_Effects.Count("StartEffect"), 0u) << "the graphic itself flies";
    EXPECT_FALSE(m_Process->IsAttached()) << "the spell's effects wait for the arrival";
    ASSERT_EQ(troop->channelGraphics.size(), 1u);
    EXPECT_EQ(troop->channelGraphics.front().effectName, "Fx_Ember");
    EXPECT_EQ(troop->charging, 1);

    // The first flight lands after 5 s and the modifier process starts; the
    // second graphic's arrival finds it running and starts nothing more.
    manager->Update(5001);
    manager->Update(0);
    EXPECT_TRUE(m_Process->IsAttached()) << "the spell's effects follow the graphic";
    EXPECT_FALSE(atRoot("Fx_Charge")) << "a landed graphic leaves the scene";
    EXPECT_EQ(flights().size(), 1u);
    manager->Update(5000);
    manager->Update(0);
    EXPECT_TRUE(flights().empty());
    EXPECT_FALSE(atRoot("Fx_Spark"));

    EXPECT_EQ(m_Unit->DetachCastSpellGfxFromBone(1, "Bone_Hand", nullptr, -1, -1, 10.0f), 1);
    EXPECT_TRUE(HasCall(m_Sink.m_Calls, "Release Fx_Ember")) << "without a target it only goes";
    EXPECT_TRUE(flights().empty());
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
