#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Mesh/AnimationTypes.h"

#include <string>
#include <vector>

// An animation set of scale, rotation and translation keys for named
// frames ("animations"), with callback keys, played by CAnimationController.
//
// Times: keys are in ticks; positions and the period in seconds (ticks /
// ticks per second). The period is the latest key time of all keys, callback
// keys included. Between two keys the value is interpolated (linearly for
// scale and translation, by slerp for rotation); before the first key the
// first holds, after the last the last. A channel without keys gives scale
// (1, 1, 1), no rotation, no translation.
//
// Everything a caller passes is checked: indices against the counts, key
// arrays against null, key times against NaN. A refused call logs an
// "ERROR: " line (or, for a bad index in a query, just fails) and changes
// nothing. Keys out of time order are sorted, with a "WARNING: ".
//
// Reference counted: controllers and their clones share a set.
// One thread at a time.
class CKeyFramedAnimationSet : public CCoreRefCount
{
public:
    // animationCount: how many animations may be registered.
    // E_INVALIDARG for a null name, ticks per second not above 0, an unknown
    // playback type, or callback keys missing or with bad times.
    static HRESULT Create(const char* name, double ticksPerSecond, uint32_t playbackType, uint32_t animationCount,
                          uint32_t callbackKeyCount, const SCallbackKey* callbackKeys,
                          SmartPtr<CKeyFramedAnimationSet>& out);

    const std::string& GetName() const { return m_Name; }
    uint32_t GetNumAnimations() const { return uint32_t(m_Animations.size()); }
    uint32_t GetMaxNumAnimations() const { return m_MaxAnimations; }
    double GetPeriod() const { return m_Period; }
    // The position within the period that a track position reaches under
    // the playback type: at exactly one period a loop is back at 0, a set
    // played once holds the period, ping-pong is at the period (and back at
    // 0 after two). 0 when the period is 0.
    double GetPeriodicPosition(double position) const;
    double GetSourceTicksPerSecond() const { return m_TicksPerSecond; }
    uint32_t GetPlaybackType() const { return m_PlaybackType; }

    // Case counts. E_FAIL when there is none of that name.
    HRESULT GetAnimationIndexByName(const char* name, uint32_t& index) const;
    // Borrowed text; E_INVALIDARG for an index out of range.
    HRESULT GetAnimationNameByIndex(uint32_t index, const char** name) const;
    // periodicPosition in seconds (GetPeriodicPosition's answer).
    HRESULT GetSRT(double periodicPosition, uint32_t animation, SVector3& scale, SQuaternion& rotation,
                   SVector3& translation) const;
    // The next callback key at or after a track position (flags:
    // D3DXCALLBACK_SEARCH_*: strictly after, or searching backwards); a loop
    // wraps into its next (or previous) period. callbackPosition is a track
    // position like the one given. E_FAIL when there is none.
    HRESULT GetCallback(double position, uint32_t flags, double* callbackPosition, void** callbackData) const;

    // E_INVALIDARG for a null or taken name, a count with a null array or a
    // NaN time; E_FAIL when animationCount are registered already. index
    // (may be null) receives the new animation's index.
    HRESULT RegisterAnimationSRTKeys(const char* name, uint32_t scaleKeyCount, const SVectorKey* scaleKeys,
                                     uint32_t rotationKeyCount, const SQuaternionKey* rotationKeys,
                                     uint32_t translationKeyCount, const SVectorKey* translationKeys,
                                     uint32_t* index);
    // Later animations move down by one.
    HRESULT UnregisterAnimation(uint32_t index);

    // 0 for an animation out of range.
    uint32_t GetNumScaleKeys(uint32_t animation) const;
    uint32_t GetNumRotationKeys(uint32_t animation) const;
    uint32_t GetNumTranslationKeys(uint32_t animation) const;
    // Copies all keys of the channel into an array of GetNum...Keys entries.
    HRESULT GetScaleKeys(uint32_t animation, SVectorKey* keys) const;
    HRESULT GetRotationKeys(uint32_t animation, SQuaternionKey* keys) const;
    HRESULT GetTranslationKeys(uint32_t animation, SVectorKey* keys) const;
    HRESULT GetScaleKey(uint32_t animation, uint32_t key, SVectorKey& out) const;
    HRESULT GetRotationKey(uint32_t animation, uint32_t key, SQuaternionKey& out) const;
    HRESULT GetTranslationKey(uint32_t animation, uint32_t key, SVectorKey& out) const;
    // Replaces a key; the channel is re-sorted when its time moves it.
    HRESULT SetScaleKey(uint32_t animation, uint32_t key, const SVectorKey& value);
    HRESULT SetRotationKey(uint32_t animation, uint32_t key, const SQuaternionKey& value);
    HRESULT SetTranslationKey(uint32_t animation, uint32_t key, const SVectorKey& value);
    HRESULT UnregisterScaleKey(uint32_t animation, uint32_t key);
    HRESULT UnregisterRotationKey(uint32_t animation, uint32_t key);
    HRESULT UnregisterTranslationKey(uint32_t animation, uint32_t key);

    uint32_t GetNumCallbackKeys() const { return uint32_t(m_CallbackKeys.size()); }
    HRESULT GetCallbackKeys(SCallbackKey* keys) const;
    HRESULT GetCallbackKey(uint32_t key, SCallbackKey& out) const;
    HRESULT SetCallbackKey(uint32_t key, const SCallbackKey& value);

private:
    struct SAnimation
    {
        std::string name;
        std::vector<SVectorKey> scaleKeys;
        std::vector<SQuaternionKey> rotationKeys;
        std::vector<SVectorKey> translationKeys;
    };

    CKeyFramedAnimationSet() = default;
    const SAnimation* FindAnimation(uint32_t animation) const;
    void UpdatePeriod();

    std::string m_Name;
    double m_TicksPerSecond = 1.0;
    uint32_t m_PlaybackType = D3DXPLAY_LOOP;
    uint32_t m_MaxAnimations = 0;
    double m_Period = 0.0;   // seconds
    std::vector<SAnimation> m_Animations;
    std::vector<SCallbackKey> m_CallbackKeys;   // in time order
};
