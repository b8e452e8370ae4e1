#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Mesh/AnimationTypes.h"

#include <map>
#include <string>
#include <vector>

class CKeyFramedAnimationSet;

// Plays key-framed animation sets on tracks and writes the blended
// transforms into registered outputs (a frame's matrix, found by name).
//
// Each AdvanceTime moves the global time and every enabled track's position
// (by the time times the track's speed), applies the keyed events that are
// due, then poses: for each output, the enabled tracks whose set animates
// its name are blended, scale and translation as weighted means, rotation by
// weighted slerp, first within the low- and the high-priority group; when
// both groups animate an output, the priority blend b mixes them:
// high (1 - b) + low b (b = 0, the default: the high group alone). An
// output no enabled track animates keeps its value. Track weights are
// shares within a group: a lone track poses fully whatever its weight
// above 0.
//
// Limits (outputs, sets, tracks, events) are fixed at creation; Clone makes
// a controller with other limits. A clone shares the sets and writes into
// the same outputs until they are registered again under their names.
//
// Reference counted; one thread at a time. Sets are held by reference.
class CAnimationController : public CCoreRefCount
{
public:
    // E_INVALIDARG with an "ERROR: " line for no tracks or limits beyond
    // reason (see the .cpp).
    static HRESULT Create(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                          SmartPtr<CAnimationController>& out);
    ~CAnimationController() override;

    // matrix receives scale x rotation x translation; any of the four places
    // may be null, but not all. A name registered again takes the new
    // places. E_FAIL when maxOutputs are registered; the places stay the
    // caller's and must outlive their registration.
    HRESULT RegisterAnimationOutput(const char* name, float* matrix, SVector3* scale, SQuaternion* rotation,
                                    SVector3* translation);
    uint32_t GetNumAnimationOutputs() const { return uint32_t(m_Outputs.size()); }

    // E_INVALIDARG for null or a set registered already; E_FAIL when
    // maxSets are registered or the set animates more frames than
    // maxOutputs (the controller must grow: Clone).
    HRESULT RegisterAnimationSet(CKeyFramedAnimationSet* set);
    // Tracks playing it are left without a set.
    HRESULT UnregisterAnimationSet(CKeyFramedAnimationSet* set);
    uint32_t GetNumAnimationSets() const { return uint32_t(m_Sets.size()); }
    HRESULT GetAnimationSet(uint32_t index, SmartPtr<CKeyFramedAnimationSet>& out) const;
    HRESULT GetAnimationSetByName(const char* name, SmartPtr<CKeyFramedAnimationSet>& out) const;

    // Tracks: E_INVALIDARG for a track not below maxTracks. A track's set
    // must be registered (null clears it).
    HRESULT SetTrackAnimationSet(uint32_t track, CKeyFramedAnimationSet* set);
    HRESULT GetTrackAnimationSet(uint32_t track, SmartPtr<CKeyFramedAnimationSet>& out) const;
    HRESULT SetTrackEnable(uint32_t track, bool enable);
    HRESULT SetTrackSpeed(uint32_t track, float speed);
    HRESULT SetTrackWeight(uint32_t track, float weight);
    HRESULT SetTrackPosition(uint32_t track, double position);
    // D3DXPRIORITY_LOW or D3DXPRIORITY_HIGH.
    HRESULT SetTrackPriority(uint32_t track, uint32_t priority);
    HRESULT SetTrackDesc(uint32_t track, const STrackDesc& desc);
    HRESULT GetTrackDesc(uint32_t track, STrackDesc& out) const;

    // 0 to 1; see the class comment.
    HRESULT SetPriorityBlend(float blend);
    float GetPriorityBlend() const { return m_PriorityBlend; }

    // Events at a global time (seconds): a change at once, or over a
    // duration with a D3DXTRANSITION_* curve from the value the event finds
    // when it starts. Each answers a handle, 0 when refused (a bad track or
    // transition, or maxEvents pending).
    uint32_t KeyTrackEnable(uint32_t track, bool enable, double startTime);
    uint32_t KeyTrackPosition(uint32_t track, double position, double startTime);
    uint32_t KeyTrackSpeed(uint32_t track, float speed, double startTime, double duration, uint32_t transition);
    uint32_t KeyTrackWeight(uint32_t track, float weight, double startTime, double duration, uint32_t transition);
    uint32_t KeyPriorityBlend(float blend, double startTime, double duration, uint32_t transition);
    HRESULT UnkeyEvent(uint32_t handle);
    HRESULT UnkeyAllTrackEvents(uint32_t track);
    HRESULT UnkeyAllPriorityBlends();
    uint32_t GetNumPendingEvents() const { return uint32_t(m_Events.size()); }

    // seconds may be 0 (poses at the current time); E_INVALIDARG for a
    // value that is not finite. handler (may be null) hears of the callback
    // keys each enabled track passed, in (old, new] position.
    HRESULT AdvanceTime(double seconds, IAnimationCallbackHandler* handler);
    // Global time back to 0; pending events keep their distance from now.
    HRESULT ResetTime();
    double GetTime() const { return m_Time; }

    uint32_t GetMaxNumAnimationOutputs() const { return m_MaxOutputs; }
    uint32_t GetMaxNumAnimationSets() const { return m_MaxSets; }
    uint32_t GetMaxNumTracks() const { return uint32_t(m_Tracks.size()); }
    uint32_t GetMaxNumEvents() const { return m_MaxEvents; }

    // A controller with the new limits and this one's outputs, sets, tracks
    // (those below the new track count), pending events (as many as fit),
    // time and priority blend. E_INVALIDARG with an "ERROR: " line when the
    // outputs or sets registered do not fit the new limits.
    HRESULT Clone(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                  SmartPtr<CAnimationController>& out) const;

private:
    struct SOutput
    {
        std::string name;
        float* matrix = nullptr;
        SVector3* scale = nullptr;
        SQuaternion* rotation = nullptr;
        SVector3* translation = nullptr;
    };

    struct STrack
    {
        STrackDesc desc;
        SmartPtr<CKeyFramedAnimationSet> set;
    };

    enum class EEventKind
    {
        Enable,
        Position,
        Speed,
        Weight,
        PriorityBlend
    };

    struct SEvent
    {
        uint32_t handle = 0;
        EEventKind kind = EEventKind::Enable;
        uint32_t track = 0;
        double start = 0.0;
        double duration = 0.0;
        uint32_t transition = D3DXTRANSITION_LINEAR;
        double target = 0.0;
        double from = 0.0;     // the value found when the event started
        bool started = false;
    };

    CAnimationController() = default;
    bool IsRegistered(const CKeyFramedAnimationSet* set) const;
    uint32_t AddEvent(SEvent event);
    void ApplyEvents();
    void CallBack(uint32_t track, double from, double to, IAnimationCallbackHandler* handler) const;
    void Pose();

    uint32_t m_MaxOutputs = 0;
    uint32_t m_MaxSets = 0;
    uint32_t m_MaxEvents = 0;
    double m_Time = 0.0;
    float m_PriorityBlend = 0.0f;
    uint32_t m_NextHandle = 1;
    std::vector<SOutput> m_Outputs;
    std::map<std::string, uint32_t> m_OutputByName;
    std::vector<SmartPtr<CKeyFramedAnimationSet>> m_Sets;
    std::vector<STrack> m_Tracks;
    std::vector<SEvent> m_Events;                  // pending, in the order keyed
};
