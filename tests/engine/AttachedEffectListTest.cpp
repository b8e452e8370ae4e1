/*
 * Checks how an attached effect list turns triggers into running effects and ends them again. A
 * recording effect manager is installed as the global one; the list calls it, and the tests read
 * back the positions, names, states and removals it noted. Most of the lists live in an inner
 * block, because their destructor also removes effects and the checks after the block look at
 * that. The handles the manager gives out follow from the number of starts, which lets the tests
 * name them exactly.
 */
#include "engine/AttachedEffectList.h"

#include "engine/EffectTriggerDef.h"
#include "engine/RecordingEffectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// What a start was given.
struct SAttachedListStart
{
    float position[3];
    float target[3];
    float rotation[3];
    float scale;
    int32_t loop;
    EffectHandle handle;
};

// Starts every effect but "Fx_Missing" under the next handle from 100 and
// records what it was asked.
class CStartingEffectManager : public CRecordingEffectManager
{
public:
    EffectHandle StartEffect(const float position[3], const float target[3], const float rotation[3],
                             const char* name, CScene*, float scale, float, int32_t loop, uint8_t,
                             EffectHandle handle, int32_t) override
    {
        // The arrays are copied, so the record stays valid after the caller's own arrays are gone.
        SAttachedListStart start{};
        std::copy(position, position + 3, start.position);
        std::copy(target, target + 3, start.target);
        std::copy(rotation, rotation + 3, start.rotation);
        start.scale = scale;
        start.loop = loop;
        start.handle = handle;
        m_Started.push_back(start);
        m_Names.emplace_back(name != nullptr ? name : "");
        // A failed start uses up a number too: the handle is the count of starts plus 99, so
        // starts of A, Fx_Missing and A give 100, none and 102.
        return m_Names.back() == "Fx_Missing" ? EFFECT_HANDLE_NONE : EffectHandle(m_Started.size() + 99);
    }
    void SetEffectState(EffectHandle effect, uint8_t state, int32_t) override { m_States.emplace_back(effect, state); }
    int32_t RemoveEffect(EffectHandle effect) override
    {
        m_Removed.push_back(effect);
        return 1;
    }

    std::vector<SAttachedListStart> m_Started;
    std::vector<std::string> m_Names;
    std::vector<std::pair<EffectHandle, int32_t>> m_States;
    std::vector<EffectHandle> m_Removed;
};

// The caller owns the reference taken here and ends it with Release.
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

// The destructor body runs before the manager member is destroyed, so the global pointer is
// cleared while the manager still exists. A list that should report its removals must be destroyed
// before this object.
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
        // The object's scale of 2 multiplies the local offsets: (1,0,0) becomes (2,0,0), which the
        // quarter turn makes (0,0,-2), so the start lies at (10,0,8). The target's height is 3 x 2
        // = 6, and the effect's own scale 0.5 x 2 = 1.
        ASSERT_EQ(list.AttachTrigger(trigger, object, std::numbers::pi_v<float> / 2.0f, 2.0f), 1);
        ASSERT_EQ(installed.manager.m_Started.size(), 1u);
        const SAttachedListStart& start = installed.manager.m_Started[0];
        // Two units out along x, a quarter turn about the vertical axis.
        EXPECT_NEAR(start.position[0], 10.0f, 1e-5f);
        EXPECT_NEAR(start.position[1], 0.0f, 1e-5f);
        EXPECT_NEAR(start.position[2], 8.0f, 1e-5f);
        EXPECT_NEAR(start.target[1], 6.0f, 1e-5f);
        EXPECT_NEAR(start.rotation[1], std::numbers::pi_v<float> / 2.0f, 1e-6f);
        EXPECT_FLOAT_EQ(start.scale, 1.0f);
        EXPECT_EQ(start.loop, 1);
        // This is the handle passed in with the request, not the one returned: the list asks for a
        // new effect.
        EXPECT_EQ(start.handle, EFFECT_HANDLE_NONE);
        ASSERT_EQ(list.GetEntries().size(), 1u);
        EXPECT_EQ(list.GetEntries()[0].effectName, "Fx_Smoke");
        EXPECT_EQ(list.GetEntries()[0].triggerName, "Smoke");
    }
    // Destroying the list removes what it started.
    EXPECT_EQ(installed.manager.m_Removed, std::vector<EffectHandle>{100});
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
        // The result counts entries, not running effects: A and C are attached, though C's effect
        // does not start. The null slot and B, which is not marked for creation, are passed over.
        EXPECT_EQ(list.AttachSpawnOnCreationTriggers(&triggers, object, 0.0f, 1.0f), 2);
        EXPECT_EQ(installed.manager.m_Names, (std::vector<std::string>{"Fx_A", "Fx_Missing"}));
        // The unknown effect keeps its entry without a handle, at the front.
        ASSERT_EQ(list.GetEntries().size(), 2u);
        EXPECT_EQ(list.GetEntries()[0].triggerName, "C");
        EXPECT_EQ(list.GetEntries()[0].handle, EFFECT_HANDLE_NONE);
        EXPECT_EQ(list.GetEffects(), std::vector<EffectHandle>{100});

        // All three triggers now, whatever their creation flag; the null slot is still skipped. A
        // and B start under 102 and 103 and C fails again, so with the earlier 100 three effects
        // are running among five entries.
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
    // No manager is installed here, so the global pointer must be null, as each SInstalledManager
    // leaves it. The trigger still counts as attached, and GetEffects leaves out its entry because
    // that has no handle.
    CEffectTriggerDef* trigger = MakeTrigger("A", "Fx_A", 1);
    const float object[3] = {0.0f, 0.0f, 0.0f};
    CAttachedEffectList list;
    EXPECT_EQ(list.AttachTrigger(trigger, object, 0.0f, 1.0f), 1);
    ASSERT_EQ(list.GetEntries().size(), 1u);
    EXPECT_EQ(list.GetEntries()[0].handle, EFFECT_HANDLE_NONE);
    EXPECT_TRUE(list.GetEffects().empty());
    trigger->Release();
}

namespace
{
struct SClearCounter : IAttachedEffectListListener
{
    void OnAttachedEffectsCleared() override { ++clears; }
    int clears = 0;
};
} // namespace

TEST(AttachedEffectList, ClearEndsTheStartedEffectsThenTellsTheListenerButTheDestructorDoesNot)
{
    SInstalledManager installed;
    CEffectTriggerDef* trigger = MakeTrigger("A", "Fx_A", 1);
    CEffectTriggerDef* unknown = MakeTrigger("B", "Fx_Missing", 1);
    const float object[3] = {0.0f, 0.0f, 0.0f};
    // Declared before the list, so it outlives it: the list's destructor runs while the listener
    // is still there to be counted.
    SClearCounter counter;
    {
        CAttachedEffectList list;
        list.SetListener(&counter);
        list.AttachTrigger(trigger, object, 0.0f, 1.0f);
        list.AttachTrigger(unknown, object, 0.0f, 1.0f);
        list.Clear();
        // Only the effect that started is removed; the entry without a handle just goes.
        EXPECT_EQ(installed.manager.m_Removed, std::vector<EffectHandle>{100});
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(counter.clears, 1);
        list.Clear();
        EXPECT_EQ(counter.clears, 2) << "told also when there was nothing to end";
        // The third start, so its handle is 102. It is left for the destructor, which removes the
        // effect without telling the listener: the count stays at 2.
        list.AttachTrigger(trigger, object, 0.0f, 1.0f);
    }
    EXPECT_EQ(installed.manager.m_Removed, (std::vector<EffectHandle>{100, 102}));
    EXPECT_EQ(counter.clears, 2);
    trigger->Release();
    unknown->Release();
}
