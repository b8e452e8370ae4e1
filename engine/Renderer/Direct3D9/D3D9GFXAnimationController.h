/*
 * Declares the Direct3D 9 side of the engine's animation controller: callers work with engine
 * types, while the state lives in one shared native controller, m_Controller. Sets enter and leave
 * as IGFXAnimationSet, so the implementation has to cross between that interface and
 * CKeyFramedAnimationSet in both directions. Registering sets and matrices may exchange the native
 * controller; track, event and time calls then concern the new one.
 */
#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXAnimationController9.h"
#include "engine/Renderer/IGFXAnimationController.h"

// An animation controller (engine/Renderer/Mesh) behind the engine's
// interface. A set or a hierarchy that does not fit makes the controller
// grow: the native controller is replaced by a larger clone. The first set
// registered is put on track 0.
class CGFXAnimationController9 : public CCoreUnknownImpl<IGFXAnimationController, IGFXAnimationController9>
{
public:
    // controller may be null: every operation then fails.
    explicit CGFXAnimationController9(CAnimationController* controller);
    ~CGFXAnimationController9() override;
    // Two wrappers over one native controller would part ways as soon as one of them grew, since
    // growth replaces the pointer in that wrapper alone.
    CGFXAnimationController9(const CGFXAnimationController9&) = delete;
    CGFXAnimationController9& operator=(const CGFXAnimationController9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    // The four limits share one type, so the compiler won't notice a swap: sets come before
    // tracks, and events come last.
    HRESULT CloneAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                                     IGFXAnimationController** clone) override;
    HRESULT RegisterAnimationSet(IGFXAnimationSet* set) override;
    HRESULT RegisterNamedMatrices(IGFXTransformFrame* root) override;
    HRESULT GetAnimationSet(uint32_t index, IGFXAnimationSet** set) override;
    HRESULT GetAnimationSetByName(const char* name, IGFXAnimationSet** set) override;
    HRESULT GetTrackAnimationSet(uint32_t track, IGFXAnimationSet** set) override;
    HRESULT GetTrackDesc(uint32_t track, GFXTrackDesc* desc) override;
    HRESULT SetTrackEnable(uint32_t track, bool enable) override;
    HRESULT SetTrackAnimationSet(uint32_t track, IGFXAnimationSet* set) override;
    HRESULT SetTrackPosition(uint32_t track, double position) override;
    HRESULT SetTrackSpeed(uint32_t track, float speed) override;
    HRESULT SetTrackWeight(uint32_t track, float weight) override;
    HRESULT SetTrackDesc(uint32_t track, const GFXTrackDesc* desc) override;
    GFXEVENTHANDLE KeyPriorityBlend(float blendWeight, double start, double duration,
                                    GFXTRANSITIONTYPE transition) override;
    GFXEVENTHANDLE KeyTrackEnable(uint32_t track, bool enable, double start) override;
    // position and start are both doubles, and the value to reach comes before the moment the
    // event starts; swapping them still compiles.
    GFXEVENTHANDLE KeyTrackPosition(uint32_t track, double position, double start) override;
    GFXEVENTHANDLE KeyTrackSpeed(uint32_t track, float speed, double start, double duration,
                                 GFXTRANSITIONTYPE transition) override;
    GFXEVENTHANDLE KeyTrackWeight(uint32_t track, float weight, double start, double duration,
                                  GFXTRANSITIONTYPE transition) override;
    HRESULT UnkeyAllTrackEvents(uint32_t track) override;
    HRESULT AdvanceTime(double seconds) override;
    HRESULT ResetTime() override;
    uint32_t GetMaxNumAnimationOutputs() override;
    uint32_t GetMaxNumAnimationSets() override;
    uint32_t GetMaxNumEvents() override;
    uint32_t GetMaxNumTracks() override;
    uint32_t GetNumAnimationSets() override;
    float GetPriorityBlend() override;
    double GetTime() override;
    // The returned pointer keeps its controller alive but doesn't follow a later growth: after
    // registering a set or a hierarchy, fetch it again instead of using a stored one.
    SmartPtr<CAnimationController> GetNativeController() override { return m_Controller; }

private:
    HRESULT HandOutSet(HRESULT found, CKeyFramedAnimationSet* native, IGFXAnimationSet** set);
    HRESULT PrepareFirstTrack(CKeyFramedAnimationSet* set);

    SmartPtr<CAnimationController> m_Controller;
    // The flag belongs to this wrapper and not to the native controller, so exchanging
    // m_Controller for a larger clone does not by itself clear it.
    bool m_FirstTrackPrepared = false;
};
