#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/IEffectManager.h"
#include "engine/Renderer/GFXMath.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class IEffect;
struct SEffectSequenceRecord;

// The effect manager (see IEffectManager): the sets of running sequences,
// the emitters and beams they fire, the free-standing effect objects and the
// effect clock. It creates the instances (CEffectParticleEmitter,
// CEffectParticleBeam) from the blueprints of the sequencer registry and
// holds one reference on each until it drops it.
//
// Sequences that loop play again under the same handle once all their
// frames have fired and their time is over. A sequence name or a frame's
// blueprint that cannot be found is logged once and dropped, not looked up
// again every frame.
//
// Threads: main thread (the thread that created it). GetEffectAlpha from any
// other thread reads a snapshot of the current set's alphas that Update
// takes at its end, guarded by m_AlphaLock; GetTime reads an atomic copy of
// the clock.
class CEffectManager : public CCoreUnknownImpl<IEffectManager>
{
public:
    // The set "DefaultEffectSet" current, clock 0, handles from 0, not paused.
    CEffectManager();
    // Empties every set first.
    ~CEffectManager() override;
    CEffectManager(const CEffectManager&) = delete;
    CEffectManager& operator=(const CEffectManager&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;

    void SetCurrentEffectSet(const char* name) override;
    const char* GetCurrentEffectSetName() const override;
    void ClearEffectSet(const char* name) override;
    int32_t SetPaused(int32_t paused) override;
    int32_t IsPaused() const override { return m_Paused; }
    EffectHandle StartEffect(const float position[3], const float target[3], const float rotation[3],
                             const char* name, CScene* scene, float scale, float delay, int32_t loop, uint8_t state,
                             EffectHandle handle, int32_t targetPointFlag) override;
    EffectHandle AddEffectObject(IEffectObject* object) override;
    int32_t RemoveEffect(EffectHandle handle) override;
    void ClearCurrentEffectSet() override;
    int32_t RemoveEffectObject(EffectHandle handle) override;
    void RemoveAllEffectObjects() override;
    void Update(float seconds) override;
    int32_t IsSequence(EffectHandle handle) const override;
    void SetEffectState(EffectHandle handle, uint8_t state, int32_t fade) override;
    void ClearAllEffectSets() override;
    void SetCoreEffectsPath(const char* path) override;
    void SetUserEffectsPath(const char* path) override;
    const char* GetCoreEffectsPath() const override { return m_CoreEffectsPath.c_str(); }
    const char* GetUserEffectsPath() const override { return m_UserEffectsPath.c_str(); }
    float GetEffectElapsedTime(EffectHandle handle) const override;
    float GetEffectDuration(EffectHandle handle) const override;
    float GetEffectEndOffset(EffectHandle handle) const override;
    int32_t SetEffectMatrix(EffectHandle handle, const GFXMatrix* matrix) override;
    int32_t GetEffectMatrix(EffectHandle handle, GFXMatrix* out) const override;
    int32_t SetEffectPosition(EffectHandle handle, const GFXVector3* position) override;
    int32_t GetEffectPosition(EffectHandle handle, GFXVector3* out) const override;
    int32_t SetEffectTarget(EffectHandle handle, const GFXVector3* target) override;
    int32_t GetEffectTarget(EffectHandle handle, GFXVector3* out) const override;
    int32_t SetEffectTargetPoint(EffectHandle handle, const GFXVector3* point) override;
    int32_t GetEffectTargetPoint(EffectHandle handle, GFXVector3* out) const override;
    void SetEffectScale(EffectHandle handle, float scale) override;
    float GetEffectScale(EffectHandle handle) const override;
    void SetEffectRotation(EffectHandle handle, const GFXVector3* rotation) override;
    const GFXVector3* GetEffectRotation(EffectHandle handle) const override;
    float GetEffectAlpha(EffectHandle handle) const override;
    int32_t EffectExists(EffectHandle handle) const override;
    int32_t HasEffectObject(EffectHandle handle) const override;
    float GetTime() const override;

    // Counts of the current set, for tools and the debug lines.
    size_t GetInstanceCount() const;
    size_t GetSequenceCount() const;
    size_t GetEffectObjectCount() const;
    // The instance kept under handle in the current set, borrowed; null when none.
    IEffect* FindInstance(EffectHandle handle) const;

    // What one set holds (defined with the manager's code).
    struct SEffectSet;

private:
    SEffectSequenceRecord* FindSequence(EffectHandle handle) const;
    // A change of placement: a sequence keeps it (store) and passes it to
    // each child still alive (apply); an instance takes it itself. 1 when
    // the handle was found.
    template <class Store, class Apply>
    int32_t PlaceEffect(EffectHandle handle, Store store, Apply apply);
    // Fires the record's due frames; false when the record's sequencer is gone.
    bool FireDueFrames(SEffectSequenceRecord& record);
    // Re-arms a looping record whose round is over (remaining seconds <= 0
    // past its end): the sequencer's frames again, the start one duration
    // on; handle, children, matrix and settings stay. False when it cannot.
    bool RestartLoop(SEffectSequenceRecord& record, float remaining);
    void UpdateInstances(float seconds);
    void EmptySet(SEffectSet& set);
    void TakeAlphaSnapshot();
    // True the first time a name is given: the caller then logs it.
    bool FirstWarning(const std::string& key);

    EffectHandle m_NextEffectHandle = 0;
    EffectHandle m_NextObjectHandle = 0;
    std::map<std::string, std::unique_ptr<SEffectSet>> m_Sets;   // byte order
    std::map<std::string, std::unique_ptr<SEffectSet>>::iterator m_Current;
    float m_Time = 0.0f;
    std::atomic<float> m_SharedTime{0.0f};   // the clock for other threads
    int32_t m_Paused = 0;
    std::string m_CoreEffectsPath;
    std::string m_UserEffectsPath;
    std::thread::id m_OwnerThread;
    GFXVector3 m_ZeroVector;
    mutable GFXVector3 m_RotationAnswer;   // a sequence's rotation as GetEffectRotation hands it out
    std::set<std::string> m_Warned;   // names already logged as missing

    mutable std::mutex m_AlphaLock;
    std::vector<std::pair<EffectHandle, float>> m_AlphaSnapshot;   // ascending handles
};

// Releases a manager this made before, makes a new one and installs it (the
// global keeps the one reference); 1.
int32_t CreateEffectManager();
// Releases the installed manager and installs none.
void DestroyEffectManager();
