#include "engine/AttachedEffectList.h"

#include "engine/EffectTriggerDef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// Starts every effect but "Fx_Missing" under the next handle and records
// what it was asked.
class CStartingEffectManager : public IEffectManager
{
public:
    EffectHandle StartEffect(const SEffectStart& start) override
    {
        m_Started.push_back(start);
        m_Names.emplace_back(start.name != nullptr ? start.name : "");
        return m_Names.back() == "Fx_Missing" ? 0 : EffectHandle(m_Started.size() + 100);
    }
    void SetEffectState(EffectHandle effect, int32_t state) override { m_States.emplace_back(effect, state); }
    void RemoveEffect(EffectHandle effect) override { m_Removed.push_back(effect); }

    std::vector<SEffectStart> m_Started;
    std::vector<std::string> m_Names;
    std::vector<std::pair<EffectHandle, int32_t>> m_States;
    std::vector<EffectHandle> m_Removed;
};

CEffectTriggerDef* MakeTrigger(const char* name, const char* effect, int32_t spawnOnCreation)
{
    CEffectTriggerDef* trigger = new CEffectTriggerDef();
    trigger->SetKeepAlive(0);
    trigger->AddRef();
    trigger->SetField("InternalName", name);
    trigger->SetField("EffectName", effect);
    trigger->SetField("SpawnOnCreation", spawnOnCreation != 0 ? "1" : "0");
    return trigger;
}

struct SInstalledManager
{
    CStartingEffectManager manager;
    SInstalledManager() { SetEffectManager(&manager); }
    ~SInstalledManager() { SetEffectManager(nullptr); }
};
} // namespace

TEST(AttachedEffectList, StartsATriggerScaledAndTurnedAboutTheObject)
{
    SInstalledManager installed;
    CEffectTriggerDef* trigger = MakeTrigger("Smoke", "Fx_Smoke", 0);
    trigger->SetField("LocalPosition", "1,0,0");
    trigger->SetField("LocalTarget", "1,3,0");
    trigger->SetField("Scale", "0.5");
    trigger->SetField("IndefiniteRepeat", "1");
    const float object[3] = {10.0f, 0.0f, 10.0f};
    {
        CAttachedEffectList list;
        ASSERT_EQ(list.AttachTrigger(trigger, object, std::numbers::pi_v<float> / 2.0f, 2.0f), 1);
        ASSERT_EQ(installed.manager.m_Started.size(), 1u);
        const SEffectStart& start = installed.manager.m_Started[0];
        // Two units out along x, a quarter turn about the vertical axis.
        EXPECT_NEAR(start.position[0], 10.0f, 1e-5f);
        EXPECT_NEAR(start.position[1], 0.0f, 1e-5f);
        EXPECT_NEAR(start.position[2], 8.0f, 1e-5f);
        EXPECT_NEAR(start.target[1], 6.0f, 1e-5f);
        EXPECT_NEAR(start.rotation[1], std::numbers::pi_v<float> / 2.0f, 1e-6f);
        EXPECT_FLOAT_EQ(start.scale, 1.0f);
        EXPECT_EQ(start.loop, 1);
        ASSERT_EQ(list.GetEntries().size(), 1u);
        EXPECT_EQ(list.GetEntries()[0].effectName, "Fx_Smoke");
        EXPECT_EQ(list.GetEntries()[0].triggerName, "Smoke");
    }
    // Destroying the list removes what it started.
    EXPECT_EQ(installed.manager.m_Removed, std::vector<EffectHandle>{101});
    trigger->Release();
}

TEST(AttachedEffectList, AttachesSpawnOnCreationTriggersOnlyAndFrontFirst)
{
    SInstalledManager installed;
    std::vector<CEffectTriggerDef*> triggers = {MakeTrigger("A", "Fx_A", 1), nullptr, MakeTrigger("B", "Fx_B", 0),
                                                MakeTrigger("C", "Fx_Missing", 1)};
    const float object[3] = {0.0f, 0.0f, 0.0f};
    {
        CAttachedEffectList list;
        EXPECT_EQ(list.AttachSpawnOnCreationTriggers(&triggers, object, 0.0f, 1.0f), 2);
        EXPECT_EQ(installed.manager.m_Names, (std::vector<std::string>{"Fx_A", "Fx_Missing"}));
        // The unknown effect keeps its entry without a handle, at the front.
        ASSERT_EQ(list.GetEntries().size(), 2u);
        EXPECT_EQ(list.GetEntries()[0].triggerName, "C");
        EXPECT_EQ(list.GetEntries()[0].handle, 0u);
        EXPECT_EQ(list.GetEffects(), std::vector<EffectHandle>{101});

        EXPECT_EQ(list.AttachTriggers(&triggers, object, 0.0f, 1.0f), 3);
        EXPECT_EQ(list.AttachTriggers(nullptr, object, 0.0f, 1.0f), 0);
        EXPECT_EQ(list.AttachTrigger(nullptr, object, 0.0f, 1.0f), 0);
        list.SetAllEffectsState(1);
        EXPECT_EQ(list.GetState(), 1);
        // Only started effects are told, and only once each.
        EXPECT_EQ(installed.manager.m_States.size(), 3u);
    }
    EXPECT_EQ(installed.manager.m_Removed.size(), 3u);
    for (CEffectTriggerDef* trigger : triggers) {
        if (trigger != nullptr) {
            trigger->Release();
        }
    }
}

TEST(AttachedEffectList, WithoutAnEffectManagerKeepsEntriesUnstarted)
{
    CEffectTriggerDef* trigger = MakeTrigger("A", "Fx_A", 1);
    const float object[3] = {0.0f, 0.0f, 0.0f};
    CAttachedEffectList list;
    EXPECT_EQ(list.AttachTrigger(trigger, object, 0.0f, 1.0f), 1);
    ASSERT_EQ(list.GetEntries().size(), 1u);
    EXPECT_EQ(list.GetEntries()[0].handle, 0u);
    EXPECT_TRUE(list.GetEffects().empty());
    trigger->Release();
}
