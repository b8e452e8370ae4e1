/*
 * Stores time-sorted keys for each animation, samples scale, rotation and translation at a given
 * time, and finds the next callback key from a position. Create checks the set's own values and
 * callback keys, RegisterAnimationSRTKeys adds animations, and a caller samples by passing
 * GetPeriodicPosition's result to GetSRT. FindKeys and UpdatePeriod rely on two rules that Create,
 * registration and SetKey uphold: key times are finite, and each key vector is in time order.
 * m_Period is derived from those vectors, so methods that change keys or animations call
 * UpdatePeriod afterwards. GetCallback takes the unwrapped position and does its own period
 * arithmetic.
 */
#include "engine/Renderer/Mesh/KeyFramedAnimationSet.h"

#include "engine/Core/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Far more than any animation of ours; a limit keeps a damaged count from
// reserving memory it cannot have.
constexpr uint32_t MAX_ANIMATIONS = 1u << 20;

// Infinities are refused along with NaN. A NaN compares false against everything, which would
// break the ordering that the sorts and the binary search in FindKeys depend on. A count of 0
// passes without touching keys.
template <class TKey>
bool TimesAreNumbers(const TKey* keys, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (!std::isfinite(keys[i].Time)) {
            return false;
        }
    }
    return true;
}

// Keys already in order, equal times included, pass without a warning. Times have to be checked as
// finite before this runs, since the comparison is no valid ordering with a NaN among them.
template <class TKey>
void SortByTime(std::vector<TKey>& keys, const char* setName, const char* what)
{
    auto earlier = [](const TKey& a, const TKey& b) { return a.Time < b.Time; };
    if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
        EchoDebugMessage("WARNING: (CKeyFramedAnimationSet) %s: %s keys out of time order were sorted.", setName,
                         what);
        // Stable, so keys that share a time keep the order they were given in. FindKeys turns such
        // a pair into a jump from the first value to the last, and swapping them would reverse the
        // jump.
        std::stable_sort(keys.begin(), keys.end(), earlier);
    }
}

// t is not clamped here; FindKeys supplies it between 0 and 1. From 2 to 6 with t = 0.25 the
// result is 3.
SVector3 Lerp(const SVector3& a, const SVector3& b, float t)
{
    return SVector3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The two keys around a time and the share of the later one.
template <class TKey>
bool FindKeys(const std::vector<TKey>& keys, double ticks, size_t& before, size_t& after, float& share)
{
    // False tells GetSRT to keep the channel's default value; before, after and share are left
    // unchanged.
    if (keys.empty()) {
        return false;
    }
    // Finds the first key strictly later than ticks, so a key exactly at ticks counts as the
    // earlier one. With times 0, 10, 10, 20 and ticks 10 the result is index 3, and the second key
    // at 10 is used with a share of 0.
    auto later = std::upper_bound(keys.begin(), keys.end(), ticks,
                                  [](double t, const TKey& key) { return t < double(key.Time); });
    if (later == keys.begin()) {
        before = after = 0;
        share = 0.0f;
        return true;
    }
    // Reached at or after the last key's time. Returning here also keeps keys[after] below inside
    // the vector.
    if (later == keys.end()) {
        before = after = keys.size() - 1;
        share = 0.0f;
        return true;
    }
    after = size_t(later - keys.begin());
    before = after - 1;
    // At this point the earlier key's time <= ticks < the later key's time. Times 10 and 20 with
    // ticks 12.5 give a share of 0.25.
    const double span = double(keys[after].Time) - double(keys[before].Time);
    share = span > 0.0 ? float((ticks - double(keys[before].Time)) / span) : 1.0f;
    return true;
}

// Backs the single-key getters of the three channels and of the callback keys. out is written only
// on success.
template <class TKey>
HRESULT GetKey(const std::vector<TKey>& keys, uint32_t key, TKey& out)
{
    if (key >= keys.size()) {
        return E_INVALIDARG;
    }
    out = keys[key];
    return S_OK;
}

// Both checks come before the write, so a refused value leaves keys as they were. The sort may
// move the key away from its index: with times 0, 10, 20, giving key 0 the time 15 leaves 10, 15,
// 20 and puts the new key at index 1.
template <class TKey>
HRESULT SetKey(std::vector<TKey>& keys, uint32_t key, const TKey& value)
{
    if (key >= keys.size() || !std::isfinite(value.Time)) {
        return E_INVALIDARG;
    }
    keys[key] = value;
    std::stable_sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) { return a.Time < b.Time; });
    return S_OK;
}

// Erasing keeps the rest in order, so no sort is needed; keys behind the removed one move down by
// one index. The last remaining key may go too, leaving the vector empty.
template <class TKey>
HRESULT RemoveKey(std::vector<TKey>& keys, uint32_t key)
{
    if (key >= keys.size()) {
        return E_INVALIDARG;
    }
    keys.erase(keys.begin() + key);
    return S_OK;
}
} // namespace

// Tests its arguments before the set is built and hands the set to out only when it is complete.
// out is emptied first, so after a refusal it no longer holds the set it had before.
HRESULT CKeyFramedAnimationSet::Create(const char* name, double ticksPerSecond, uint32_t playbackType,
                                       uint32_t animationCount, uint32_t callbackKeyCount,
                                       const SCallbackKey* callbackKeys, SmartPtr<CKeyFramedAnimationSet>& out)
{
    out.Reset();
    if (name == nullptr) {
        EchoDebugMessage("ERROR: (CKeyFramedAnimationSet) An animation set needs a name.");
        return E_INVALIDARG;
    }
    // The negated comparison also refuses NaN, which fails every comparison; isfinite then catches
    // infinity. m_TicksPerSecond is a divisor in UpdatePeriod and GetCallback, so it must not be
    // 0.
    if (!(ticksPerSecond > 0.0) || !std::isfinite(ticksPerSecond)) {
        EchoDebugMessage("ERROR: (CKeyFramedAnimationSet) %s: %g ticks per second.", name, ticksPerSecond);
        return E_INVALIDARG;
    }
    // Takes D3DXPLAY_PINGPONG as the highest playback type. GetPeriodicPosition treats whatever is
    // neither once nor ping-pong as a loop.
    if (playbackType > D3DXPLAY_PINGPONG) {
        EchoDebugMessage("ERROR: (CKeyFramedAnimationSet) %s: unknown playback type %u.", name, playbackType);
        return E_INVALIDARG;
    }
    if (animationCount > MAX_ANIMATIONS) {
        EchoDebugMessage("ERROR: (CKeyFramedAnimationSet) %s: %u animations are more than %u.", name,
                         animationCount, MAX_ANIMATIONS);
        return E_INVALIDARG;
    }
    // The order matters: the null and size tests come first, so TimesAreNumbers is not run on a
    // null array or an oversized count. An array with a count of 0 is accepted and gives no
    // callback keys.
    if ((callbackKeyCount > 0 && callbackKeys == nullptr) || callbackKeyCount > MAX_ANIMATIONS ||
        (callbackKeys != nullptr && !TimesAreNumbers(callbackKeys, callbackKeyCount))) {
        EchoDebugMessage("ERROR: (CKeyFramedAnimationSet) %s: %u callback keys missing or with a bad time.", name,
                         callbackKeyCount);
        return E_INVALIDARG;
    }
    SmartPtr<CKeyFramedAnimationSet> set(new CKeyFramedAnimationSet);
    set->m_Name = name;
    set->m_TicksPerSecond = ticksPerSecond;
    set->m_PlaybackType = playbackType;
    // Kept as the cap that RegisterAnimationSRTKeys checks; the set starts with no animations.
    set->m_MaxAnimations = animationCount;
    if (callbackKeyCount > 0) {
        set->m_CallbackKeys.assign(callbackKeys, callbackKeys + callbackKeyCount);
        SortByTime(set->m_CallbackKeys, name, "callback");
    }
    // Needs the tick rate set and the callback keys sorted. With no animations yet, the callback
    // keys alone decide the period.
    set->UpdatePeriod();
    out = set;
    return S_OK;
}

// With a period of 2 s, position 2.5 becomes 0.5 in a loop, 2 when played once and 1.5 in
// ping-pong.
double CKeyFramedAnimationSet::GetPeriodicPosition(double position) const
{
    // fmod by a period of 0 would give NaN, and so would an infinite position.
    if (!(m_Period > 0.0) || !std::isfinite(position)) {
        return 0.0;
    }
    switch (m_PlaybackType) {
    case D3DXPLAY_ONCE:
        return std::clamp(position, 0.0, m_Period);
    case D3DXPLAY_PINGPONG: {
        // There and back takes two periods. fmod keeps the sign of its first argument, so a
        // negative remainder is shifted up: with a period of 2, position -1 gives 3, which the
        // mirroring below turns into 1.
        double p = std::fmod(position, 2.0 * m_Period);
        if (p < 0.0) {
            p += 2.0 * m_Period;
        }
        return p > m_Period ? 2.0 * m_Period - p : p;
    }
    default: {
        // The same shift for negative positions: with a period of 2, position -0.5 gives 1.5.
        double p = std::fmod(position, m_Period);
        return p < 0.0 ? p + m_Period : p;
    }
    }
}

// Registration refuses a name already taken, so at most one animation can match. index is left
// unchanged when none does.
HRESULT CKeyFramedAnimationSet::GetAnimationIndexByName(const char* name, uint32_t& index) const
{
    if (name == nullptr) {
        return E_INVALIDARG;
    }
    for (uint32_t i = 0; i < m_Animations.size(); ++i) {
        if (m_Animations[i].name == name) {
            index = i;
            return S_OK;
        }
    }
    return E_FAIL;
}

// The text belongs to the stored animation, so registering or unregistering animations can
// invalidate the pointer; copy the text to keep it longer.
HRESULT CKeyFramedAnimationSet::GetAnimationNameByIndex(uint32_t index, const char** name) const
{
    if (name == nullptr || index >= m_Animations.size()) {
        return E_INVALIDARG;
    }
    *name = m_Animations[index].name.c_str();
    return S_OK;
}

// Each channel is searched on its own, since the three may differ in key counts and times. The
// position is not wrapped here: past the last key that key simply holds, so a looping caller needs
// GetPeriodicPosition first. An unknown animation leaves the outputs unwritten.
HRESULT CKeyFramedAnimationSet::GetSRT(double periodicPosition, uint32_t animation, SVector3& scale,
                                       SQuaternion& rotation, SVector3& translation) const
{
    const SAnimation* found = FindAnimation(animation);
    if (found == nullptr) {
        return E_INVALIDARG;
    }
    // At 4800 ticks per second, 0.5 s is tick 2400, halfway between keys at 0 and 4800.
    const double ticks = periodicPosition * m_TicksPerSecond;
    size_t before = 0;
    size_t after = 0;
    float share = 0.0f;
    // The default goes in first and stays when FindKeys reports an empty channel; the other two
    // channels work the same way.
    scale = SVector3{1.0f, 1.0f, 1.0f};
    if (FindKeys(found->scaleKeys, ticks, before, after, share)) {
        scale = Lerp(found->scaleKeys[before].Value, found->scaleKeys[after].Value, share);
    }
    rotation = SQuaternion{};
    if (FindKeys(found->rotationKeys, ticks, before, after, share)) {
        // Keys are stored as they were passed in, so they are normalized on each read; slerp is
        // defined for unit quaternions. Equal indices mean one key holds and there is nothing to
        // blend.
        rotation = before == after ? NormalizeQuaternion(found->rotationKeys[before].Value)
                                   : SlerpQuaternion(NormalizeQuaternion(found->rotationKeys[before].Value),
                                                     NormalizeQuaternion(found->rotationKeys[after].Value), share);
    }
    translation = SVector3{};
    if (FindKeys(found->translationKeys, ticks, before, after, share)) {
        translation = Lerp(found->translationKeys[before].Value, found->translationKeys[after].Value, share);
    }
    return S_OK;
}

// Walks the keys in search direction and returns the first one on the wanted side of position.
// Both output pointers may be null, for a caller that wants only one answer or just the result
// code.
HRESULT CKeyFramedAnimationSet::GetCallback(double position, uint32_t flags, double* callbackPosition,
                                            void** callbackData) const
{
    if (m_CallbackKeys.empty() || !std::isfinite(position)) {
        return E_FAIL;
    }
    const bool exclude = (flags & D3DXCALLBACK_SEARCH_EXCLUDING_INITIAL_POSITION) != 0;
    const bool behind = (flags & D3DXCALLBACK_SEARCH_BEHIND_INITIAL_POSITION) != 0;
    // A loop with a period of 0 is searched once like the other types, which also keeps the
    // division by m_Period below from dividing by 0.
    const bool loops = m_PlaybackType == D3DXPLAY_LOOP && m_Period > 0.0;
    // The start of the period the position lies in; a loop's keys repeat
    // once a period, the other types' keys lie in the first one only.
    const double cycleStart = loops ? std::floor(position / m_Period) * m_Period : 0.0;
    // The second round serves a loop with no suitable key left in the current period. With a
    // period of 2 s and one key at 0.5 s, position 5 lies in the period starting at 4: 4.5 is
    // past, so the second round finds 6.5.
    const int cycles = loops ? 2 : 1;
    for (int step = 0; step < cycles; ++step) {
        // Searching behind steps to the previous period instead: in that same loop, position 4.2
        // rejects 4.5 and finds 2.5.
        const double base = cycleStart + (behind ? -step : step) * (loops ? m_Period : 0.0);
        for (size_t n = 0; n < m_CallbackKeys.size(); ++n) {
            // Keys are in time order, so running from the end when searching behind meets the
            // nearest earlier key first.
            const size_t i = behind ? m_CallbackKeys.size() - 1 - n : n;
            const double at = base + double(m_CallbackKeys[i].Time) / m_TicksPerSecond;
            const bool ahead = behind ? (exclude ? at < position : at <= position)
                                      : (exclude ? at > position : at >= position);
            if (ahead) {
                if (callbackPosition != nullptr) {
                    *callbackPosition = at;
                }
                if (callbackData != nullptr) {
                    *callbackData = m_CallbackKeys[i].CallbackData;
                }
                return S_OK;
            }
        }
    }
    return E_FAIL;
}

// Makes its checks before touching m_Animations, so a refused call leaves the set and the caller's
// index as they were. Any channel may have a count of 0. The arrays are copied and need not
// outlive the call.
HRESULT CKeyFramedAnimationSet::RegisterAnimationSRTKeys(const char* name, uint32_t scaleKeyCount,
                                                         const SVectorKey* scaleKeys, uint32_t rotationKeyCount,
                                                         const SQuaternionKey* rotationKeys,
                                                         uint32_t translationKeyCount,
                                                         const SVectorKey* translationKeys, uint32_t* index)
{
    if (name == nullptr) {
        EchoDebugMessage("ERROR: (CKeyFramedAnimationSet) %s: an animation needs a name.", m_Name.c_str());
        return E_INVALIDARG;
    }
    if ((scaleKeyCount > 0 && scaleKeys == nullptr) || (rotationKeyCount > 0 && rotationKeys == nullptr) ||
        (translationKeyCount > 0 && translationKeys == nullptr)) {
        EchoDebugMessage("ERROR: (CKeyFramedAnimationSet) %s: animation %s has key counts without keys.",
                         m_Name.c_str(), name);
        return E_INVALIDARG;
    }
    if ((scaleKeys != nullptr && !TimesAreNumbers(scaleKeys, scaleKeyCount)) ||
        (rotationKeys != nullptr && !TimesAreNumbers(rotationKeys, rotationKeyCount)) ||
        (translationKeys != nullptr && !TimesAreNumbers(translationKeys, translationKeyCount))) {
        EchoDebugMessage("ERROR: (CKeyFramedAnimationSet) %s: animation %s has a key time that is not a number.",
                         m_Name.c_str(), name);
        return E_INVALIDARG;
    }
    // Only receives the lookup's result; finding the name at all is the reason to refuse.
    uint32_t existing = 0;
    if (SUCCEEDED(GetAnimationIndexByName(name, existing))) {
        EchoDebugMessage("ERROR: (CKeyFramedAnimationSet) %s: animation %s is registered already.", m_Name.c_str(),
                         name);
        return E_INVALIDARG;
    }
    if (m_Animations.size() >= m_MaxAnimations) {
        EchoDebugMessage("ERROR: (CKeyFramedAnimationSet) %s: animation %s does not fit; the set holds %u.",
                         m_Name.c_str(), name, m_MaxAnimations);
        return E_FAIL;
    }
    // Filled and sorted as a local and then moved in, so the set never holds an animation with
    // unsorted keys.
    SAnimation animation;
    animation.name = name;
    if (scaleKeyCount > 0) {
        animation.scaleKeys.assign(scaleKeys, scaleKeys + scaleKeyCount);
    }
    if (rotationKeyCount > 0) {
        animation.rotationKeys.assign(rotationKeys, rotationKeys + rotationKeyCount);
    }
    if (translationKeyCount > 0) {
        animation.translationKeys.assign(translationKeys, translationKeys + translationKeyCount);
    }
    SortByTime(animation.scaleKeys, m_Name.c_str(), "scale");
    SortByTime(animation.rotationKeys, m_Name.c_str(), "rotation");
    SortByTime(animation.translationKeys, m_Name.c_str(), "translation");
    m_Animations.push_back(std::move(animation));
    if (index != nullptr) {
        *index = uint32_t(m_Animations.size() - 1);
    }
    // The new keys may end later than all earlier ones and lengthen the period for the whole set.
    UpdatePeriod();
    return S_OK;
}

// Frees a place under m_MaxAnimations for another registration. The period shrinks when the
// removed animation alone had the latest key.
HRESULT CKeyFramedAnimationSet::UnregisterAnimation(uint32_t index)
{
    if (index >= m_Animations.size()) {
        return E_INVALIDARG;
    }
    m_Animations.erase(m_Animations.begin() + index);
    UpdatePeriod();
    return S_OK;
}

// 0 also stands for an existing animation whose channel is empty, so the count alone does not
// reveal a bad index.
uint32_t CKeyFramedAnimationSet::GetNumScaleKeys(uint32_t animation) const
{
    const SAnimation* found = FindAnimation(animation);
    return found != nullptr ? uint32_t(found->scaleKeys.size()) : 0;
}

uint32_t CKeyFramedAnimationSet::GetNumRotationKeys(uint32_t animation) const
{
    const SAnimation* found = FindAnimation(animation);
    return found != nullptr ? uint32_t(found->rotationKeys.size()) : 0;
}

uint32_t CKeyFramedAnimationSet::GetNumTranslationKeys(uint32_t animation) const
{
    const SAnimation* found = FindAnimation(animation);
    return found != nullptr ? uint32_t(found->translationKeys.size()) : 0;
}

// Keys come out in time order, which can differ from the order they were registered in. An empty
// channel succeeds without writing, but keys must be non-null even then.
HRESULT CKeyFramedAnimationSet::GetScaleKeys(uint32_t animation, SVectorKey* keys) const
{
    const SAnimation* found = FindAnimation(animation);
    if (found == nullptr || keys == nullptr) {
        return E_INVALIDARG;
    }
    std::copy(found->scaleKeys.begin(), found->scaleKeys.end(), keys);
    return S_OK;
}

HRESULT CKeyFramedAnimationSet::GetRotationKeys(uint32_t animation, SQuaternionKey* keys) const
{
    const SAnimation* found = FindAnimation(animation);
    if (found == nullptr || keys == nullptr) {
        return E_INVALIDARG;
    }
    std::copy(found->rotationKeys.begin(), found->rotationKeys.end(), keys);
    return S_OK;
}

HRESULT CKeyFramedAnimationSet::GetTranslationKeys(uint32_t animation, SVectorKey* keys) const
{
    const SAnimation* found = FindAnimation(animation);
    if (found == nullptr || keys == nullptr) {
        return E_INVALIDARG;
    }
    std::copy(found->translationKeys.begin(), found->translationKeys.end(), keys);
    return S_OK;
}

// A bad animation index is caught here and a bad key index in GetKey; both give E_INVALIDARG and
// leave out unchanged.
HRESULT CKeyFramedAnimationSet::GetScaleKey(uint32_t animation, uint32_t key, SVectorKey& out) const
{
    const SAnimation* found = FindAnimation(animation);
    return found != nullptr ? GetKey(found->scaleKeys, key, out) : E_INVALIDARG;
}

HRESULT CKeyFramedAnimationSet::GetRotationKey(uint32_t animation, uint32_t key, SQuaternionKey& out) const
{
    const SAnimation* found = FindAnimation(animation);
    return found != nullptr ? GetKey(found->rotationKeys, key, out) : E_INVALIDARG;
}

HRESULT CKeyFramedAnimationSet::GetTranslationKey(uint32_t animation, uint32_t key, SVectorKey& out) const
{
    const SAnimation* found = FindAnimation(animation);
    return found != nullptr ? GetKey(found->translationKeys, key, out) : E_INVALIDARG;
}

// Indexes m_Animations directly after its own range check, because FindAnimation returns a const
// pointer.
HRESULT CKeyFramedAnimationSet::SetScaleKey(uint32_t animation, uint32_t key, const SVectorKey& value)
{
    if (animation >= m_Animations.size()) {
        return E_INVALIDARG;
    }
    const HRESULT hr = SetKey(m_Animations[animation].scaleKeys, key, value);
    // Runs whether or not SetKey accepted the value; after a refusal it computes the same period
    // again.
    UpdatePeriod();
    return hr;
}

// The quaternion is stored without normalizing; GetSRT does that when it samples.
HRESULT CKeyFramedAnimationSet::SetRotationKey(uint32_t animation, uint32_t key, const SQuaternionKey& value)
{
    if (animation >= m_Animations.size()) {
        return E_INVALIDARG;
    }
    const HRESULT hr = SetKey(m_Animations[animation].rotationKeys, key, value);
    UpdatePeriod();
    return hr;
}

HRESULT CKeyFramedAnimationSet::SetTranslationKey(uint32_t animation, uint32_t key, const SVectorKey& value)
{
    if (animation >= m_Animations.size()) {
        return E_INVALIDARG;
    }
    const HRESULT hr = SetKey(m_Animations[animation].translationKeys, key, value);
    UpdatePeriod();
    return hr;
}

// The channel's final key can be removed as well; GetSRT then gives scale (1, 1, 1).
HRESULT CKeyFramedAnimationSet::UnregisterScaleKey(uint32_t animation, uint32_t key)
{
    if (animation >= m_Animations.size()) {
        return E_INVALIDARG;
    }
    const HRESULT hr = RemoveKey(m_Animations[animation].scaleKeys, key);
    UpdatePeriod();
    return hr;
}

HRESULT CKeyFramedAnimationSet::UnregisterRotationKey(uint32_t animation, uint32_t key)
{
    if (animation >= m_Animations.size()) {
        return E_INVALIDARG;
    }
    const HRESULT hr = RemoveKey(m_Animations[animation].rotationKeys, key);
    UpdatePeriod();
    return hr;
}

// Removing the set's latest key shortens the period: at 4800 ticks per second, dropping a key at
// 4800 so that 2400 is the latest takes it from 1 s to 0.5 s.
HRESULT CKeyFramedAnimationSet::UnregisterTranslationKey(uint32_t animation, uint32_t key)
{
    if (animation >= m_Animations.size()) {
        return E_INVALIDARG;
    }
    const HRESULT hr = RemoveKey(m_Animations[animation].translationKeys, key);
    UpdatePeriod();
    return hr;
}

HRESULT CKeyFramedAnimationSet::GetCallbackKeys(SCallbackKey* keys) const
{
    if (keys == nullptr) {
        return E_INVALIDARG;
    }
    std::copy(m_CallbackKeys.begin(), m_CallbackKeys.end(), keys);
    return S_OK;
}

// key counts in time order, not in the order the keys were passed to Create.
HRESULT CKeyFramedAnimationSet::GetCallbackKey(uint32_t key, SCallbackKey& out) const
{
    return GetKey(m_CallbackKeys, key, out);
}

// Callback keys count towards the period, so moving the last one can change where a loop wraps.
HRESULT CKeyFramedAnimationSet::SetCallbackKey(uint32_t key, const SCallbackKey& value)
{
    const HRESULT hr = SetKey(m_CallbackKeys, key, value);
    UpdatePeriod();
    return hr;
}

// The range check shared by the const methods. The pointer leads into m_Animations and holds only
// until an animation is added or removed.
const CKeyFramedAnimationSet::SAnimation* CKeyFramedAnimationSet::FindAnimation(uint32_t animation) const
{
    return animation < m_Animations.size() ? &m_Animations[animation] : nullptr;
}

// Scans all channels again instead of adjusting m_Period, because a moved or removed key can make
// the period shorter as well as longer.
void CKeyFramedAnimationSet::UpdatePeriod()
{
    // Starting at 0 keeps the period from going negative when all key times are negative.
    float latest = 0.0f;
    for (const SAnimation& animation : m_Animations) {
        if (!animation.scaleKeys.empty()) {
            // back() is the latest key only because each vector is kept in time order.
            latest = std::max(latest, animation.scaleKeys.back().Time);
        }
        if (!animation.rotationKeys.empty()) {
            latest = std::max(latest, animation.rotationKeys.back().Time);
        }
        if (!animation.translationKeys.empty()) {
            latest = std::max(latest, animation.translationKeys.back().Time);
        }
    }
    if (!m_CallbackKeys.empty()) {
        latest = std::max(latest, m_CallbackKeys.back().Time);
    }
    m_Period = double(latest) / m_TicksPerSecond;
}
