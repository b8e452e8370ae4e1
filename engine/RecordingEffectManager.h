#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/IEffectManager.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>
#include <string>
#include <vector>

// An effect manager that plays nothing and writes down what it is asked,
// for tools and tests that check which effects the game starts: one line a
// call, "StartEffect <name>|<x>,<y>,<z>", "SetEffectState <handle>|<state>",
// "RemoveEffect <handle>". Every name starts, under the next handle from 0
// as the real manager counts; queries answer what a manager without that
// effect answers (0, 0.0, 1.0 for alpha). Override StartEffect to refuse names.
//
// Kept alive at count 0: the installer owns it (often on the stack).
//
// Threads: whichever thread the caller's effects run on; no lock.
class CRecordingEffectManager : public CCoreUnknownImpl<IEffectManager>
{
public:
    // Lines go to calls when given (the recording presentation's list),
    // else to the double's own m_OwnCalls.
    explicit CRecordingEffectManager(std::vector<std::string>* calls = nullptr);

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    void SetCurrentEffectSet(const char*) override {}
    const char* GetCurrentEffectSetName() const override { return "DefaultEffectSet"; }
    void ClearEffectSet(const char*) override {}
    int32_t SetPaused(int32_t paused) override { return m_Paused = paused; }
    int32_t IsPaused() const override { return m_Paused; }
    EffectHandle StartEffect(const float position[3], const float target[3], const float rotation[3],
                             const char* name, CScene* scene, float scale, float delay, int32_t loop, uint8_t state,
                             EffectHandle handle, int32_t targetPointFlag) override;
    EffectHandle AddEffectObject(IEffectObject*) override { return EFFECT_HANDLE_NONE; }
    // Answers 0: the double keeps no effect to remove.
    int32_t RemoveEffect(EffectHandle handle) override;
    void ClearCurrentEffectSet() override {}
    int32_t RemoveEffectObject(EffectHandle) override { return 0; }
    void RemoveAllEffectObjects() override {}
    void Update(float) override {}
    int32_t IsSequence(EffectHandle) const override { return 0; }
    void SetEffectState(EffectHandle handle, uint8_t state, int32_t fade) override;
    void ClearAllEffectSets() override {}
    void SetCoreEffectsPath(const char* path) override { m_CorePath = path != nullptr ? path : ""; }
    void SetUserEffectsPath(const char* path) override { m_UserPath = path != nullptr ? path : ""; }
    const char* GetCoreEffectsPath() const override { return m_CorePath.c_str(); }
    const char* GetUserEffectsPath() const override { return m_UserPath.c_str(); }
    float GetEffectElapsedTime(EffectHandle) const override { return 0.0f; }
    float GetEffectDuration(EffectHandle) const override { return 0.0f; }
    float GetEffectEndOffset(EffectHandle) const override { return 0.0f; }
    int32_t SetEffectMatrix(EffectHandle, const GFXMatrix*) override { return 0; }
    int32_t GetEffectMatrix(EffectHandle, GFXMatrix*) const override { return 0; }
    int32_t SetEffectPosition(EffectHandle, const GFXVector3*) override { return 0; }
    int32_t GetEffectPosition(EffectHandle, GFXVector3*) const override { return 0; }
    int32_t SetEffectTarget(EffectHandle, const GFXVector3*) override { return 0; }
    int32_t GetEffectTarget(EffectHandle, GFXVector3*) const override { return 0; }
    int32_t SetEffectTargetPoint(EffectHandle, const GFXVector3*) override { return 0; }
    int32_t GetEffectTargetPoint(EffectHandle, GFXVector3*) const override { return 0; }
    void SetEffectScale(EffectHandle, float) override {}
    float GetEffectScale(EffectHandle) const override { return 0.0f; }
    void SetEffectRotation(EffectHandle, const GFXVector3*) override {}
    const GFXVector3* GetEffectRotation(EffectHandle) const override { return &m_Zero; }
    float GetEffectAlpha(EffectHandle) const override { return 1.0f; }
    int32_t EffectExists(EffectHandle) const override { return 0; }
    int32_t HasEffectObject(EffectHandle) const override { return 0; }
    float GetTime() const override { return 0.0f; }

    std::vector<std::string>& GetCalls() { return *m_Calls; }
    std::vector<std::string> m_OwnCalls;

protected:
    void Record(const std::string& call) { m_Calls->push_back(call); }
    // The next handle, counting from 0.
    EffectHandle TakeHandle() { return m_NextHandle++; }

private:
    std::vector<std::string>* m_Calls;
    EffectHandle m_NextHandle = 0;
    int32_t m_Paused = 0;
    std::string m_CorePath;
    std::string m_UserPath;
    GFXVector3 m_Zero;
};
