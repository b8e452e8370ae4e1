/*
 * Puts an engine animation controller behind the IGFXAnimationController9 interface: calls are
 * checked, converted where the types differ and passed to m_Controller. The native controller has
 * fixed capacities, so the two registration methods clone it with larger limits when something
 * does not fit and put the clone in m_Controller. A native controller pointer held elsewhere can
 * therefore be out of date after a registration. The first animation set registered also sets up
 * track 0, which m_FirstTrackPrepared records. Native sets go out wrapped in new CGFXAnimationSet9
 * objects, for which the caller owns one reference.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXAnimationController.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9GFXAnimationSet.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/IGFXTransformFrame9.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/IGFXTransformFrame.h"
#include "engine/Renderer/Mesh/AnimationController.h"
#include "engine/Renderer/Mesh/KeyFramedAnimationSet.h"

#include <algorithm>
#include <vector>

namespace
{

// The named frames below root (root included), each with its record, in
// depth-first order.
void CollectNamedFrames(IGFXTransformFrame* first, std::vector<SGFXFrameRecord*>& out)
{
    // Siblings are walked by the loop and children by recursion, so stack depth grows with the
    // depth of the tree and not with its width. Siblings of the frame passed in are collected as
    // well.
    for (IGFXTransformFrame* frame = first; frame != nullptr; frame = frame->GetSibling(false)) {
        IGFXTransformFrame9* native = nullptr;
        // A frame with an empty name is left out, but its children are still visited below.
        // GetName must not return null, because its first character is read directly.
        if (frame->GetName()[0] != '\0' &&
            frame->QueryInterface(GFXIID_TRANSFORM_FRAME9, reinterpret_cast<void**>(&native))) {
            out.push_back(native->GetFrameRecord());
            // Balances the reference taken by QueryInterface. The record pointer stays in the list
            // after this, so the frame tree has to stay alive while the list is in use.
            native->Release();
        }
        CollectNamedFrames(frame->GetFirstChild(false), out);
    }
}

} // namespace

// A null controller is accepted here. The forwarding methods test for it and then return E_FAIL,
// or zero where the result is not an HRESULT.
CGFXAnimationController9::CGFXAnimationController9(CAnimationController* controller) : m_Controller(controller) {}

CGFXAnimationController9::~CGFXAnimationController9() = default;

bool CGFXAnimationController9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // One id is answered. Any other sets the output to null, so a caller never keeps an old
    // pointer after a refusal.
    if (interfaceId != GFXIID_ANIMATION_CONTROLLER9) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IGFXAnimationController9*>(this);
    // The reference belongs to the caller, who must release it.
    AddRef();
    return true;
}

// Clones the native controller with the requested limits and wraps the result in a new object. On
// failure *clone is left as it was, so callers must look at the result before using it.
HRESULT CGFXAnimationController9::CloneAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks,
                                                           uint32_t maxEvents, IGFXAnimationController** clone)
{
    if (clone == nullptr) {
        return E_INVALIDARG;
    }
    if (!m_Controller) {
        return E_FAIL;
    }
    SmartPtr<CAnimationController> native;
    const HRESULT result = m_Controller->Clone(maxOutputs, maxSets, maxTracks, maxEvents, native);
    if (FAILED(result)) {
        return result;
    }
    auto* object = new CGFXAnimationController9(native.Get());
    // Carried over so that, if track 0 was already prepared here, registering another set on the
    // clone does not set it up again and disturb its playback.
    object->m_FirstTrackPrepared = m_FirstTrackPrepared;
    object->AddRef();
    *clone = object;
    return S_OK;
}

// Tries to register first and looks at the capacities after a failure. If sets or outputs are
// short it grows the controller and retries once; if neither is short, the first error is
// returned.
HRESULT CGFXAnimationController9::RegisterAnimationSet(IGFXAnimationSet* set)
{
    if (!m_Controller) {
        return E_FAIL;
    }
    if (set == nullptr) {
        return E_INVALIDARG;
    }
    const SmartPtr<CKeyFramedAnimationSet> native = GetNativeSetOf(set);
    if (!native) {
        return E_INVALIDARG;
    }
    HRESULT result = m_Controller->RegisterAnimationSet(native.Get());
    if (FAILED(result)) {
        // The set needs one output for each of its animations. With room for 20 outputs and a set
        // of 32 animations this is true, and the clone gets 32.
        const bool needMoreOutputs = m_Controller->GetMaxNumAnimationOutputs() < native->GetNumAnimations();
        uint32_t maxSets = m_Controller->GetMaxNumAnimationSets();
        // With 4 sets registered and a limit of 4, 5 > 4 holds and the limit becomes 5. Growth is
        // by exactly one, so the next set beyond the limit clones again.
        const bool needMoreSets = m_Controller->GetNumAnimationSets() + 1 > maxSets;
        if (needMoreSets) {
            ++maxSets;
        }
        if (needMoreSets || needMoreOutputs) {
            // Never fewer outputs than the controller has: outputs registered
            // already must fit the clone.
            const uint32_t outputs = std::max(native->GetNumAnimations(), m_Controller->GetMaxNumAnimationOutputs());
            SmartPtr<CAnimationController> grown;
            const HRESULT cloned = m_Controller->Clone(outputs, maxSets, m_Controller->GetMaxNumTracks(),
                                                       m_Controller->GetMaxNumEvents(), grown);
            if (FAILED(cloned)) {
                EchoDebugMessage("ERROR: (CGFXAnimationController9) Failed to clone animation controller with more "
                                 "animation outputs");
                return cloned;
            }
            // Replaced after the clone has succeeded, so a failed clone leaves the current
            // controller in use. The larger controller is kept even if the retry below fails.
            m_Controller = grown;
            result = m_Controller->RegisterAnimationSet(native.Get());
        }
    }
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CGFXAnimationController9) Failed to register animation set in "
                         "::RegisterAnimationSet");
        return result;
    }
    // Later sets are registered without touching any track. If the preparation fails the flag
    // stays false, and the next successful registration prepares track 0 with its own set.
    if (!m_FirstTrackPrepared) {
        result = PrepareFirstTrack(native.Get());
        if (FAILED(result)) {
            return result;
        }
        m_FirstTrackPrepared = true;
    }
    return S_OK;
}

// Makes track 0 play the set from position 0 at normal speed and full weight, with low priority.
// The caller must have checked m_Controller, which is dereferenced here without a test. Steps done
// before a failure are not undone.
HRESULT CGFXAnimationController9::PrepareFirstTrack(CKeyFramedAnimationSet* set)
{
    CAnimationController& controller = *m_Controller;
    // Step by step: a failed step ends the preparation with its message.
    const auto step = [](HRESULT result, const char* message) {
        // The message is passed as an argument to "%s", so a percent sign in it would not be read
        // as a format.
        if (FAILED(result)) {
            EchoDebugMessage("%s", message);
        }
        return result;
    };
    HRESULT result = step(controller.SetTrackAnimationSet(0, set),
                          "ERROR: (CGFXAnimationController9) Could not set track animation set");
    if (SUCCEEDED(result)) {
        result = step(controller.SetTrackEnable(0, true), "ERROR: (CGFXAnimationController9) Could not enable track");
    }
    if (SUCCEEDED(result)) {
        result = step(controller.SetTrackSpeed(0, 1.0f), "ERROR: (CGFXAnimationController9) Could not set track speed");
    }
    if (SUCCEEDED(result)) {
        result = step(controller.SetTrackPosition(0, 0.0),
                      "ERROR: (CGFXAnimationController9) Could not set track position");
    }
    if (SUCCEEDED(result)) {
        result = step(controller.SetTrackWeight(0, 1.0f),
                      "ERROR: (CGFXAnimationController9) Could not set track weight");
    }
    if (SUCCEEDED(result)) {
        result = step(controller.SetTrackPriority(0, D3DXPRIORITY_LOW),
                      "ERROR: (CGFXAnimationController9) Could not set track priority");
    }
    return result;
}

// Registers the matrix of each named frame as an animation output under the frame's name, which is
// how animations find the frames they move. A tree without named frames registers nothing and
// succeeds.
HRESULT CGFXAnimationController9::RegisterNamedMatrices(IGFXTransformFrame* root)
{
    if (!m_Controller || root == nullptr) {
        return E_FAIL;
    }
    std::vector<SGFXFrameRecord*> frames;
    CollectNamedFrames(root, frames);
    // Room is made before the first output is registered. With 32 outputs and 40 named frames the
    // controller is cloned with 40; the other three limits stay the same.
    if (m_Controller->GetMaxNumAnimationOutputs() < frames.size()) {
        SmartPtr<CAnimationController> grown;
        const HRESULT cloned =
            m_Controller->Clone(uint32_t(frames.size()), m_Controller->GetMaxNumAnimationSets(),
                                m_Controller->GetMaxNumTracks(), m_Controller->GetMaxNumEvents(), grown);
        if (FAILED(cloned)) {
            EchoDebugMessage("ERROR: (CGFXAnimationController9) Failed to clone animation controller with %ld "
                             "animation outputs.",
                             long(frames.size()));
            return cloned;
        }
        m_Controller = grown;
    }
    for (SGFXFrameRecord* frame : frames) {
        // Passes the address of the matrix inside the frame record, not of a local copy, so
        // results can land in the frame itself. The three nulls mean that no separate scale,
        // rotation or translation targets are given.
        const HRESULT result =
            m_Controller->RegisterAnimationOutput(frame->name, frame->transformationMatrix.m, nullptr, nullptr, nullptr);
        if (FAILED(result)) {
            EchoDebugMessage("ERROR: (CGFXAnimationController9) Failed to register named matrices in the animation "
                             "controller in ::RegisterNamedMatrices: %s",
                             frame->name);
            // Frames earlier in the list stay registered when a later one fails.
            return result;
        }
    }
    return S_OK;
}

// Shared end of the three set getters: passes on a failed lookup, or wraps the native set found.
// Each call makes a new wrapper, so two lookups of the same set give different pointers and
// wrappers can't be compared to tell sets apart.
HRESULT CGFXAnimationController9::HandOutSet(HRESULT found, CKeyFramedAnimationSet* native, IGFXAnimationSet** set)
{
    if (FAILED(found)) {
        return found;
    }
    // A lookup may succeed without yielding a set. That becomes E_FAIL, so S_OK means *set was
    // filled.
    if (native == nullptr) {
        return E_FAIL;
    }
    auto* object = new CGFXAnimationSet9(native);
    object->AddRef();
    *set = object;
    return S_OK;
}

HRESULT CGFXAnimationController9::GetAnimationSet(uint32_t index, IGFXAnimationSet** set)
{
    if (set == nullptr) {
        return E_INVALIDARG;
    }
    if (!m_Controller) {
        return E_FAIL;
    }
    // Holds the native set until HandOutSet has built the wrapper around it.
    SmartPtr<CKeyFramedAnimationSet> native;
    const HRESULT found = m_Controller->GetAnimationSet(index, native);
    return HandOutSet(found, native.Get(), set);
}

HRESULT CGFXAnimationController9::GetAnimationSetByName(const char* name, IGFXAnimationSet** set)
{
    if (set == nullptr) {
        return E_INVALIDARG;
    }
    if (!m_Controller) {
        return E_FAIL;
    }
    SmartPtr<CKeyFramedAnimationSet> native;
    const HRESULT found = m_Controller->GetAnimationSetByName(name, native);
    return HandOutSet(found, native.Get(), set);
}

HRESULT CGFXAnimationController9::GetTrackAnimationSet(uint32_t track, IGFXAnimationSet** set)
{
    if (set == nullptr) {
        return E_INVALIDARG;
    }
    if (!m_Controller) {
        return E_FAIL;
    }
    SmartPtr<CKeyFramedAnimationSet> native;
    const HRESULT found = m_Controller->GetTrackAnimationSet(track, native);
    return HandOutSet(found, native.Get(), set);
}

HRESULT CGFXAnimationController9::GetTrackDesc(uint32_t track, GFXTrackDesc* desc)
{
    // A null desc gives E_FAIL here and in SetTrackDesc, whereas the set getters answer a null
    // output pointer with E_INVALIDARG.
    if (!m_Controller || desc == nullptr) {
        return E_FAIL;
    }
    STrackDesc native;
    const HRESULT result = m_Controller->GetTrackDesc(track, native);
    // On failure desc keeps its old contents.
    if (SUCCEEDED(result)) {
        GetGFXTrackDesc(desc, native);
    }
    return result;
}

HRESULT CGFXAnimationController9::SetTrackEnable(uint32_t track, bool enable)
{
    return m_Controller ? m_Controller->SetTrackEnable(track, enable) : E_FAIL;
}

HRESULT CGFXAnimationController9::SetTrackAnimationSet(uint32_t track, IGFXAnimationSet* set)
{
    if (!m_Controller) {
        return E_FAIL;
    }
    const SmartPtr<CKeyFramedAnimationSet> native = GetNativeSetOf(set);
    // A null set is allowed and passed on as null. A set that is not null but has no native
    // counterpart is refused, since it would otherwise reach the controller as null too.
    if (set != nullptr && !native) {
        return E_INVALIDARG;
    }
    return m_Controller->SetTrackAnimationSet(track, native.Get());
}

HRESULT CGFXAnimationController9::SetTrackPosition(uint32_t track, double position)
{
    return m_Controller ? m_Controller->SetTrackPosition(track, position) : E_FAIL;
}

HRESULT CGFXAnimationController9::SetTrackSpeed(uint32_t track, float speed)
{
    return m_Controller ? m_Controller->SetTrackSpeed(track, speed) : E_FAIL;
}

HRESULT CGFXAnimationController9::SetTrackWeight(uint32_t track, float weight)
{
    return m_Controller ? m_Controller->SetTrackWeight(track, weight) : E_FAIL;
}

HRESULT CGFXAnimationController9::SetTrackDesc(uint32_t track, const GFXTrackDesc* desc)
{
    if (!m_Controller || desc == nullptr) {
        return E_FAIL;
    }
    STrackDesc native;
    // The destination comes first in both conversion helpers, here the native description and in
    // GetTrackDesc the caller's.
    GetD3DXTrackDesc(&native, *desc);
    return m_Controller->SetTrackDesc(track, native);
}

// The two transition numberings agree (linear 0, ease in and out 1).
GFXEVENTHANDLE CGFXAnimationController9::KeyPriorityBlend(float blendWeight, double start, double duration,
                                                          GFXTRANSITIONTYPE transition)
{
    // This and the other Key methods return an event handle and not an HRESULT, so 0 stands for
    // "no controller".
    return m_Controller ? m_Controller->KeyPriorityBlend(blendWeight, start, duration, transition) : 0;
}

GFXEVENTHANDLE CGFXAnimationController9::KeyTrackEnable(uint32_t track, bool enable, double start)
{
    return m_Controller ? m_Controller->KeyTrackEnable(track, enable, start) : 0;
}

GFXEVENTHANDLE CGFXAnimationController9::KeyTrackPosition(uint32_t track, double position, double start)
{
    return m_Controller ? m_Controller->KeyTrackPosition(track, position, start) : 0;
}

GFXEVENTHANDLE CGFXAnimationController9::KeyTrackSpeed(uint32_t track, float speed, double start, double duration,
                                                       GFXTRANSITIONTYPE transition)
{
    return m_Controller ? m_Controller->KeyTrackSpeed(track, speed, start, duration, transition) : 0;
}

GFXEVENTHANDLE CGFXAnimationController9::KeyTrackWeight(uint32_t track, float weight, double start,
                                                        double duration, GFXTRANSITIONTYPE transition)
{
    return m_Controller ? m_Controller->KeyTrackWeight(track, weight, start, duration, transition) : 0;
}

HRESULT CGFXAnimationController9::UnkeyAllTrackEvents(uint32_t track)
{
    return m_Controller ? m_Controller->UnkeyAllTrackEvents(track) : E_FAIL;
}

HRESULT CGFXAnimationController9::AdvanceTime(double seconds)
{
    // The null second argument means that no callback handler is supplied, so callback keys in a
    // set are not reported through this call.
    return m_Controller ? m_Controller->AdvanceTime(seconds, nullptr) : E_FAIL;
}

HRESULT CGFXAnimationController9::ResetTime()
{
    return m_Controller ? m_Controller->ResetTime() : E_FAIL;
}

uint32_t CGFXAnimationController9::GetMaxNumAnimationOutputs()
{
    // The 0 returned by this and the following count getters without a controller looks the same
    // as a real count of zero.
    return m_Controller ? m_Controller->GetMaxNumAnimationOutputs() : 0;
}

uint32_t CGFXAnimationController9::GetMaxNumAnimationSets()
{
    return m_Controller ? m_Controller->GetMaxNumAnimationSets() : 0;
}

uint32_t CGFXAnimationController9::GetMaxNumEvents()
{
    return m_Controller ? m_Controller->GetMaxNumEvents() : 0;
}

uint32_t CGFXAnimationController9::GetMaxNumTracks()
{
    return m_Controller ? m_Controller->GetMaxNumTracks() : 0;
}

uint32_t CGFXAnimationController9::GetNumAnimationSets()
{
    return m_Controller ? m_Controller->GetNumAnimationSets() : 0;
}

float CGFXAnimationController9::GetPriorityBlend()
{
    return m_Controller ? m_Controller->GetPriorityBlend() : 0.0f;
}

double CGFXAnimationController9::GetTime()
{
    // A result of 0.0 can mean either no controller or a controller whose time is at zero.
    return m_Controller ? m_Controller->GetTime() : 0.0;
}
