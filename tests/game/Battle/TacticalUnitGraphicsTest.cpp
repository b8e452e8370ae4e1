#include "game/Battle/TacticalUnit.h"

#include "engine/IEffectManager.h"
#include "engine/ISceneSink.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A ring made by the test's factory: it remembers its size.
class CRingForTest : public CSelectionCursorNode
{
public:
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name != nullptr ? name : ""; }
    void SetHidden(bool) override {}
    bool IsHidden() const override { return false; }
    CSceneNode* GetParent() const override { return nullptr; }
    HRESULT AddChild(CSceneNode*) override { return S_OK; }
    HRESULT RemoveChild(CSceneNode*) override { return E_FAIL; }
    bool HasSameName(const CSceneNode* other) const override { return m_Name == other->GetName(); }
    int32_t GetChildCount() const override { return 0; }
    CSceneNode* GetChild(int32_t) const override { return nullptr; }
    void SetWorldMatrix(const float*) override {}
    void SetTint(float, float, float, float) override {}

    std::string m_Name;
};

std::vector<SSelectionCursorRequest> g_RingRequests;

CSelectionCursorNode* MakeRing(const SSelectionCursorRequest& request)
{
    g_RingRequests.push_back(request);
    auto* ring = new CRingForTest();
    ring->AddRef();
    return ring;
}

// Troop models of "Trooper" units (footprint radius 1, an on-hit effect of
// their own) and "Faceless" ones (no model), drawn into a recording scene,
// effects recorded by the recording presentation, rings by a factory.
class TacticalUnitGraphics : public CTacticalUnitTest
{
protected:
    void SetUp() override
    {
        CTacticalUnitTest::SetUp();
        ReadXml("<UnitTypes><UnitType InternalName='Trooper'><DisplayName>Trooper</DisplayName>"
                "<TileRadius>1</TileRadius><ModelPath>Gfx/Trooper.hkb</ModelPath>"
                "<AnimationPack>Pack_Trooper</AnimationPack><OnHitParticleName>Trooper_OnHit</OnHitParticleName>"
                "</UnitType><UnitType InternalName='Faceless'><DisplayName>Faceless</DisplayName>"
                "<AnimationPack>Pack_Trooper</AnimationPack></UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
        SetSceneSink(&m_Sink);
        SetEffectManager(&m_Effects.m_Effects);
        SetSelectionCursorFactory(&MakeRing);
        g_RingRequests.clear();
    }

    void TearDown() override
    {
        SetSelectionCursorFactory(nullptr);
        SetEffectManager(nullptr);
        SetSceneSink(nullptr);
        CTacticalUnitTest::TearDown();
    }

    size_t CountCalls(const std::string& prefix) const
    {
        return size_t(std::count_if(m_Sink.m_Calls.begin(), m_Sink.m_Calls.end(),
                                    [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }

    bool HasCall(const std::string& call) const
    {
        return std::find(m_Sink.m_Calls.begin(), m_Sink.m_Calls.end(), call) != m_Sink.m_Calls.end();
    }

    CRecordingSceneSink m_Sink;
    CRecordingPresentation m_Effects;
};
} // namespace

// Six troops with four living: six models under the unit's group node, each
// with its shadow; the first two are shown dead, the rest stand, and a
// further loss turns the next model. Removing the graphic lets every node go.
TEST_F(TacticalUnitGraphics, TroopModelsShowTheLivingAndTheDead)
{
    UnitPtr<CUnit> world = MakeWorldUnit({}, "Six", "Trooper");
    world->SetName("Pike");
    TacticalUnitPtr unit = MakeTacticalUnit(world.get());
    ASSERT_EQ(unit->GetTroopCount(), 6);
    unit->SetLivingTroops(4);

    ASSERT_EQ(unit->CreateSceneNode(nullptr), 1);
    EXPECT_EQ(unit->GetTroopModelCount(), 6);
    EXPECT_TRUE(HasCall("Create GROUP TacticalMultiCharNode_Pike|||1"));
    EXPECT_EQ(CountCalls("Create CHARACTER UnitTroopNode_Pike_"), 6u);
    EXPECT_TRUE(HasCall("Attach TacticalMultiCharNode_Pike|UnitTroopNode_Pike_5"));
    EXPECT_EQ(CountCalls("Create DECAL UnitShadow_UnitTroopNode_Pike_"), 6u);
    // The dead lie down; the living wait for the unit's state, which the
    // unit animation driver plays on the group's characters.
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(CountCalls("Animate UnitTroopNode_Pike_" + std::to_string(i) + "|"), i < 2 ? 1u : 0u)
            << "troop " << i;
    }
    EXPECT_TRUE(HasCall("Animate UnitTroopNode_Pike_1|1005|1|0"));
    EXPECT_EQ(unit->GetLeadTroop(), 2);
    const CharacterGfxDataList& records = *unit->GetCharacterGfxDataList();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(CountLivingMembers(&records), 4);
    EXPECT_EQ(records[1]->dead, 1);
    EXPECT_EQ(records[2]->dead, 0);

    // A further loss lays the next model down, once; the dead stay as they lie.
    m_Sink.m_Calls.clear();
    unit->SetLivingTroops(3);
    unit->UpdateGraphicLook();
    unit->UpdateGraphicLook();
    EXPECT_EQ(CountCalls("Animate "), 1u);
    EXPECT_TRUE(HasCall("Animate UnitTroopNode_Pike_2|1005|2|0"));
    EXPECT_EQ(CountLivingMembers(&records), 3);

    unit->RemoveGraphic();
    EXPECT_EQ(unit->GetTroopNode(0), nullptr);
    EXPECT_EQ(m_Sink.GetLiveNodeCount(), 0) << "no node outlives the unit's graphic";
}

// A type without a model builds nothing and says why.
TEST_F(TacticalUnitGraphics, TypeWithoutAModelBuildsNoNode)
{
    UnitPtr<CUnit> world = MakeWorldUnit({}, "Six", "Faceless");
    world->SetName("Ghost");
    TacticalUnitPtr unit = MakeTacticalUnit(world.get());
    CTestLog log;
    EXPECT_EQ(unit->CreateSceneNode(nullptr), 0);
    EXPECT_EQ(log.Count("CUnit::CreateMainMapSceneNode: WARNING: Unit Ghost does not have a model name."), 1u);
    EXPECT_TRUE(m_Sink.m_Calls.empty());
    unit->CreateSelectionGraphic();
    EXPECT_TRUE(g_RingRequests.empty()) << "no ring without a scene node";
}

// The ring covers the footprint: radius 1 at the default scale is three
// tiles across, drawn at layer 5.
TEST_F(TacticalUnitGraphics, SelectionRingCoversTheFootprint)
{
    UnitPtr<CUnit> world = MakeWorldUnit({}, "Six", "Trooper");
    TacticalUnitPtr unit = MakeTacticalUnit(world.get());
    ASSERT_EQ(unit->CreateSceneNode(nullptr), 1);
    unit->CreateSelectionGraphic();
    ASSERT_EQ(g_RingRequests.size(), 1u);
    EXPECT_FLOAT_EQ(g_RingRequests[0].width, 3.0f * CBasicGameObject::DEFAULT_TILE_SIZE);
    EXPECT_FLOAT_EQ(g_RingRequests[0].height, 3.0f * CBasicGameObject::DEFAULT_TILE_SIZE);
    EXPECT_EQ(g_RingRequests[0].style, 5);
    EXPECT_NE(unit->PeekSelectionCursor(), nullptr);
    unit->CreateSelectionGraphic();
    EXPECT_EQ(g_RingRequests.size(), 2u) << "the old ring makes way for the new";
}

// Hit effects: the unit type's own on-hit effect at the troop, raised by
// 0.6 of the model's height; the weapon hit needs an attack target and
// falls back to the generic slash; an effect on all troops plays once per
// troop model.
TEST_F(TacticalUnitGraphics, HitEffectsPlayAtTheTroops)
{
    UnitPtr<CUnit> world = MakeWorldUnit({}, "Six", "Trooper");
    UnitPtr<CUnit> foeWorld = MakeWorldUnit({}, "Single", "Soldier", 8);
    TacticalUnitPtr unit = MakeTacticalUnit(world.get());
    TacticalUnitPtr foe = MakeTacticalUnit(foeWorld.get());
    ASSERT_EQ(unit->CreateSceneNode(nullptr), 1);
    m_Sink.m_NodeHeight = 10.0f;

    unit->PlayOnHitEffect(0);
    ASSERT_EQ(m_Effects.m_Calls.size(), 1u);
    const STacticalTroop* troop = unit->GetTroop(0);
    ASSERT_NE(troop, nullptr);
    const SVector3& position = unit->GetPosition();
    char expected[160];
    std::snprintf(expected, sizeof(expected), "StartEffect Trooper_OnHit|%g,%g,%g",
                  double(position.x + troop->position.x), double(position.z + 6.0f + troop->position.z),
                  double(position.y + troop->position.y));
    EXPECT_EQ(m_Effects.m_Calls[0], expected);

    unit->PlayWeaponHitEffect(1);
    EXPECT_EQ(m_Effects.Count("StartEffect"), 1u) << "no weapon hit without an attack target";
    unit->SetAttackTarget(foe.get());
    unit->PlayWeaponHitEffect(1);
    ASSERT_EQ(m_Effects.Count("StartEffect"), 2u);
    EXPECT_EQ(m_Effects.m_Calls[1].rfind("StartEffect BtlFX_SwordSlash_1|", 0), 0u) << m_Effects.m_Calls[1];
    EXPECT_EQ(unit->GetHitEffectName(), "Trooper_OnHit");
    EXPECT_EQ(foe->GetHitEffectName(), "");

    unit->PlayEffectOnAllTroops("Glow", 1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_Effects.Count("StartEffect"), 8u);
    unit->SetAttackTarget(nullptr);
}
