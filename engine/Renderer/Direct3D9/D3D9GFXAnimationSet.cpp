/*
 * Forwards the engine's animation-set calls to a native key-framed set and converts keys, vectors
 * and quaternions field by field on the way. Key and SRT reads go through native temporaries, and
 * the caller's memory is written after the native call has succeeded. Without a native set, calls
 * that return HRESULT fail with E_FAIL and the others return a neutral value such as 0.
 * GetNativeSetOf goes the opposite way, from an engine interface back to the native set.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXAnimationSet.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/Mesh/KeyFramedAnimationSet.h"

#include <vector>

namespace
{

// The overloads of ToNative are picked by the key's type, which lets ToNativeKeys below serve both
// kinds with one body. Copying by field doesn't depend on the engine and native structs having the
// same layout.
SVectorKey ToNative(const GFXKeyVector3& key)
{
    return SVectorKey{key.time, SVector3{key.value.x, key.value.y, key.value.z}};
}

SQuaternionKey ToNative(const GFXKeyQuaternion& key)
{
    // The braces fill by position, so this relies on SQuaternion taking x, y, z, w in that order;
    // a reordered struct would still compile.
    return SQuaternionKey{key.time, SQuaternion{key.value.x, key.value.y, key.value.z, key.value.w}};
}

GFXKeyVector3 ToEngine(const SVectorKey& key)
{
    return GFXKeyVector3{key.Time, GFXVector3{key.Value.x, key.Value.y, key.Value.z}};
}

GFXKeyQuaternion ToEngine(const SQuaternionKey& key)
{
    return GFXKeyQuaternion{key.Time, GFXQuaternion{key.Value.x, key.Value.y, key.Value.z, key.Value.w}};
}

// TNative can't be deduced from the arguments, so callers name it. A null array gives an empty
// vector whatever the count says, so the count has to travel beside the vector and not be taken
// from its size: null with count 3 yields size 0.
template <class TNative, class TEngine>
std::vector<TNative> ToNativeKeys(const TEngine* keys, uint32_t count)
{
    std::vector<TNative> converted;
    if (keys != nullptr) {
        converted.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            converted.push_back(ToNative(keys[i]));
        }
    }
    return converted;
}

} // namespace

CGFXAnimationSet9::CGFXAnimationSet9(CKeyFramedAnimationSet* set) : m_Set(set) {}

CGFXAnimationSet9::~CGFXAnimationSet9() = default;

bool CGFXAnimationSet9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // The cast before the store matters: the two interfaces are separate bases of this object and
    // may lie at different addresses, and a void pointer can't be adjusted afterwards. Each branch
    // must store exactly the type its id promises.
    if (interfaceId == GFXIID_ANIMATION_SET9) {
        *out = static_cast<IGFXAnimationSet9*>(this);
    } else if (interfaceId == GFXIID_KEY_FRAMED_ANIMATION_SET) {
        *out = static_cast<IGFXKeyFramedAnimationSet*>(this);
    } else {
        *out = nullptr;
        return false;
    }
    // Reached after a match alone, so a successful query costs the caller one Release and a
    // refused one costs none.
    AddRef();
    return true;
}

HRESULT CGFXAnimationSet9::GetAnimationIndexByName(const char* name, uint32_t* index)
{
    if (!m_Set || name == nullptr || index == nullptr) {
        return E_FAIL;
    }
    // *index is dereferenced here, which is why a null index has to be refused above and can't be
    // left to the native set.
    return m_Set->GetAnimationIndexByName(name, *index);
}

HRESULT CGFXAnimationSet9::GetAnimationNameByIndex(uint32_t index, const char** name)
{
    return m_Set ? m_Set->GetAnimationNameByIndex(index, name) : E_FAIL;
}

HRESULT CGFXAnimationSet9::GetCallback(double position, bool excludeStartPosition, bool searchBehindStartPosition,
                                       double* callbackPosition, void** callbackData)
{
    if (!m_Set) {
        return E_FAIL;
    }
    // Two independent bools become one flag word: both true gives both D3DX bits, both false gives
    // 0.
    const uint32_t flags = (excludeStartPosition ? D3DXCALLBACK_SEARCH_EXCLUDING_INITIAL_POSITION : 0u) |
                           (searchBehindStartPosition ? D3DXCALLBACK_SEARCH_BEHIND_INITIAL_POSITION : 0u);
    return m_Set->GetCallback(position, flags, callbackPosition, callbackData);
}

const char* CGFXAnimationSet9::GetName()
{
    return m_Set ? m_Set->GetName().c_str() : "";
}

uint32_t CGFXAnimationSet9::GetNumAnimations()
{
    return m_Set ? m_Set->GetNumAnimations() : 0;
}

double CGFXAnimationSet9::GetPeriod()
{
    // 0.0 also stands for a missing native set, so a caller that divides by the period has to
    // allow for zero.
    return m_Set ? m_Set->GetPeriod() : 0.0;
}

double CGFXAnimationSet9::GetPeriodicPosition(double position)
{
    return m_Set ? m_Set->GetPeriodicPosition(position) : 0.0;
}

// periodicPosition is passed on with no wrapping here; GetPeriodicPosition is the call that turns
// a running position into a periodic one.
HRESULT CGFXAnimationSet9::GetSRT(double periodicPosition, uint32_t animation, GFXVector3* scale,
                                  GFXQuaternion* rotation, GFXVector3* translation)
{
    if (!m_Set) {
        return E_FAIL;
    }
    // The native call takes all three parts, so each needs a place even when the caller wants one
    // of them. A caller after the rotation alone passes null for scale and translation.
    SVector3 s;
    SQuaternion r;
    SVector3 t;
    const HRESULT result = m_Set->GetSRT(periodicPosition, animation, s, r, t);
    if (SUCCEEDED(result)) {
        if (scale != nullptr) {
            *scale = GFXVector3{s.x, s.y, s.z};
        }
        if (rotation != nullptr) {
            *rotation = GFXQuaternion{r.x, r.y, r.z, r.w};
        }
        if (translation != nullptr) {
            *translation = GFXVector3{t.x, t.y, t.z};
        }
    }
    return result;
}

HRESULT CGFXAnimationSet9::Compress(uint32_t /*flags*/, float /*lossiness*/, IGFXTransformFrame* /*hierarchy*/,
                                    IGFXMeshBuffer** /*compressedData*/)
{
    // Nothing is written before the failure, so *compressedData keeps whatever it held; the caller
    // must check the result before touching the buffer.
    EchoDebugMessage("CGFXKeyFrameAnimationSet9 is currently not supported.");
    return E_FAIL;
}

HRESULT CGFXAnimationSet9::GetCallbackKey(uint32_t key, GFXKeyCallback* callbackKey)
{
    if (!m_Set || callbackKey == nullptr) {
        return E_FAIL;
    }
    SCallbackKey native;
    const HRESULT result = m_Set->GetCallbackKey(key, native);
    if (SUCCEEDED(result)) {
        *callbackKey = GFXKeyCallback{native.Time, native.CallbackData};
    }
    return result;
}

// No capacity is passed, so the caller must size the array first: with GetNumCallbackKeys()
// returning 4, callbackKeys needs room for four entries.
HRESULT CGFXAnimationSet9::GetCallbackKeys(GFXKeyCallback* callbackKeys)
{
    if (!m_Set || callbackKeys == nullptr) {
        return E_FAIL;
    }
    std::vector<SCallbackKey> native(m_Set->GetNumCallbackKeys());
    // An empty vector's data() may be null, so with no keys the native call is skipped and the
    // result is success with nothing written.
    const HRESULT result = native.empty() ? S_OK : m_Set->GetCallbackKeys(native.data());
    if (SUCCEEDED(result)) {
        for (size_t i = 0; i < native.size(); ++i) {
            callbackKeys[i] = GFXKeyCallback{native[i].Time, native[i].CallbackData};
        }
    }
    return result;
}

uint32_t CGFXAnimationSet9::GetNumCallbackKeys()
{
    return m_Set ? m_Set->GetNumCallbackKeys() : 0;
}

uint32_t CGFXAnimationSet9::GetNumRotationKeys(uint32_t animation)
{
    return m_Set ? m_Set->GetNumRotationKeys(animation) : 0;
}

uint32_t CGFXAnimationSet9::GetNumScaleKeys(uint32_t animation)
{
    return m_Set ? m_Set->GetNumScaleKeys(animation) : 0;
}

uint32_t CGFXAnimationSet9::GetNumTranslationKeys(uint32_t animation)
{
    return m_Set ? m_Set->GetNumTranslationKeys(animation) : 0;
}

GFXPLAYBACKTYPE CGFXAnimationSet9::GetPlaybackType()
{
    // The two numberings agree (loop 0, once 1, ping-pong 2).
    return m_Set ? m_Set->GetPlaybackType() : GFXPLAY_LOOP;
}

HRESULT CGFXAnimationSet9::GetRotationKey(uint32_t animation, uint32_t key, GFXKeyQuaternion* rotationKey)
{
    if (!m_Set || rotationKey == nullptr) {
        return E_FAIL;
    }
    SQuaternionKey native;
    const HRESULT result = m_Set->GetRotationKey(animation, key, native);
    if (SUCCEEDED(result)) {
        *rotationKey = ToEngine(native);
    }
    return result;
}

// Works like GetCallbackKeys, but per animation: rotationKeys needs room for
// GetNumRotationKeys(animation) entries.
HRESULT CGFXAnimationSet9::GetRotationKeys(uint32_t animation, GFXKeyQuaternion* rotationKeys)
{
    if (!m_Set || rotationKeys == nullptr) {
        return E_FAIL;
    }
    std::vector<SQuaternionKey> native(m_Set->GetNumRotationKeys(animation));
    const HRESULT result = native.empty() ? S_OK : m_Set->GetRotationKeys(animation, native.data());
    // result doesn't change within the loop; testing it in the condition makes a failed read copy
    // nothing.
    for (size_t i = 0; SUCCEEDED(result) && i < native.size(); ++i) {
        rotationKeys[i] = ToEngine(native[i]);
    }
    return result;
}

HRESULT CGFXAnimationSet9::GetScaleKey(uint32_t animation, uint32_t key, GFXKeyVector3* scaleKey)
{
    if (!m_Set || scaleKey == nullptr) {
        return E_FAIL;
    }
    SVectorKey native;
    const HRESULT result = m_Set->GetScaleKey(animation, key, native);
    if (SUCCEEDED(result)) {
        *scaleKey = ToEngine(native);
    }
    return result;
}

HRESULT CGFXAnimationSet9::GetScaleKeys(uint32_t animation, GFXKeyVector3* scaleKeys)
{
    if (!m_Set || scaleKeys == nullptr) {
        return E_FAIL;
    }
    // The count and the keys must come from the same animation, since the native set writes
    // through a bare pointer with no length.
    std::vector<SVectorKey> native(m_Set->GetNumScaleKeys(animation));
    const HRESULT result = native.empty() ? S_OK : m_Set->GetScaleKeys(animation, native.data());
    for (size_t i = 0; SUCCEEDED(result) && i < native.size(); ++i) {
        scaleKeys[i] = ToEngine(native[i]);
    }
    return result;
}

double CGFXAnimationSet9::GetSourceTicksPerSecond()
{
    return m_Set ? m_Set->GetSourceTicksPerSecond() : 0.0;
}

HRESULT CGFXAnimationSet9::GetTranslationKey(uint32_t animation, uint32_t key, GFXKeyVector3* translationKey)
{
    if (!m_Set || translationKey == nullptr) {
        return E_FAIL;
    }
    SVectorKey native;
    const HRESULT result = m_Set->GetTranslationKey(animation, key, native);
    if (SUCCEEDED(result)) {
        *translationKey = ToEngine(native);
    }
    return result;
}

HRESULT CGFXAnimationSet9::GetTranslationKeys(uint32_t animation, GFXKeyVector3* translationKeys)
{
    if (!m_Set || translationKeys == nullptr) {
        return E_FAIL;
    }
    std::vector<SVectorKey> native(m_Set->GetNumTranslationKeys(animation));
    const HRESULT result = native.empty() ? S_OK : m_Set->GetTranslationKeys(animation, native.data());
    for (size_t i = 0; SUCCEEDED(result) && i < native.size(); ++i) {
        translationKeys[i] = ToEngine(native[i]);
    }
    return result;
}

// Registers one animation from three key lists, each converted into a native vector of its own.
// Each list carries its own count, for instance 2 scale keys, 10 rotation keys and 1 translation
// key.
HRESULT CGFXAnimationSet9::RegisterAnimationSRTKeys(const char* name, uint32_t scaleKeyCount,
                                                    uint32_t rotationKeyCount, uint32_t translationKeyCount,
                                                    const GFXKeyVector3* scaleKeys,
                                                    const GFXKeyQuaternion* rotationKeys,
                                                    const GFXKeyVector3* translationKeys, uint32_t* animation)
{
    if (!m_Set) {
        return E_FAIL;
    }
    // A count with a null array stays as given: the set refuses it.
    const std::vector<SVectorKey> scale = ToNativeKeys<SVectorKey>(scaleKeys, scaleKeyCount);
    // The vectors have to outlive the native call below, which receives pointers into them.
    const std::vector<SQuaternionKey> rotation = ToNativeKeys<SQuaternionKey>(rotationKeys, rotationKeyCount);
    const std::vector<SVectorKey> translation = ToNativeKeys<SVectorKey>(translationKeys, translationKeyCount);
    // The caller's pointers decide between data() and null: for scaleKeyCount 3 with scaleKeys
    // null, the native set receives 3 and null, not 0 and null.
    return m_Set->RegisterAnimationSRTKeys(name, scaleKeyCount, scaleKeys != nullptr ? scale.data() : nullptr,
                                           rotationKeyCount, rotationKeys != nullptr ? rotation.data() : nullptr,
                                           translationKeyCount,
                                           translationKeys != nullptr ? translation.data() : nullptr, animation);
}

HRESULT CGFXAnimationSet9::SetCallbackKey(uint32_t key, const GFXKeyCallback* callbackKey)
{
    if (!m_Set || callbackKey == nullptr) {
        return E_FAIL;
    }
    // callbackData is handed on as it is; nothing here copies or owns what it refers to.
    return m_Set->SetCallbackKey(key, SCallbackKey{callbackKey->time, callbackKey->callbackData});
}

HRESULT CGFXAnimationSet9::SetRotationKey(uint32_t animation, uint32_t key, const GFXKeyQuaternion* rotationKey)
{
    if (!m_Set || rotationKey == nullptr) {
        return E_FAIL;
    }
    return m_Set->SetRotationKey(animation, key, ToNative(*rotationKey));
}

HRESULT CGFXAnimationSet9::SetScaleKey(uint32_t animation, uint32_t key, const GFXKeyVector3* scaleKey)
{
    if (!m_Set || scaleKey == nullptr) {
        return E_FAIL;
    }
    return m_Set->SetScaleKey(animation, key, ToNative(*scaleKey));
}

HRESULT CGFXAnimationSet9::SetTranslationKey(uint32_t animation, uint32_t key, const GFXKeyVector3* translationKey)
{
    if (!m_Set || translationKey == nullptr) {
        return E_FAIL;
    }
    return m_Set->SetTranslationKey(animation, key, ToNative(*translationKey));
}

HRESULT CGFXAnimationSet9::UnregisterAnimation(uint32_t animation)
{
    return m_Set ? m_Set->UnregisterAnimation(animation) : E_FAIL;
}

HRESULT CGFXAnimationSet9::UnregisterRotationKey(uint32_t animation, uint32_t key)
{
    return m_Set ? m_Set->UnregisterRotationKey(animation, key) : E_FAIL;
}

HRESULT CGFXAnimationSet9::UnregisterScaleKey(uint32_t animation, uint32_t key)
{
    return m_Set ? m_Set->UnregisterScaleKey(animation, key) : E_FAIL;
}

HRESULT CGFXAnimationSet9::UnregisterTranslationKey(uint32_t animation, uint32_t key)
{
    return m_Set ? m_Set->UnregisterTranslationKey(animation, key) : E_FAIL;
}

SmartPtr<CKeyFramedAnimationSet> GetNativeSetOf(IGFXAnimationSet* set)
{
    IGFXAnimationSet9* native = nullptr;
    // The out pointer is written through a void**, which works because QueryInterface stores an
    // IGFXAnimationSet9* for this id.
    if (set == nullptr || !set->QueryInterface(GFXIID_ANIMATION_SET9, reinterpret_cast<void**>(&native))) {
        return nullptr;
    }
    // The order matters: after native->Release() this function no longer owns a reference to the
    // wrapper and must not call it. result keeps the native set alive on its own.
    SmartPtr<CKeyFramedAnimationSet> result = native->GetNativeSet();
    native->Release();
    return result;
}
