/*
 * Advances animation tracks through time and writes their blended poses straight into memory the
 * callers registered. Sets and outputs meet only by name: m_OutputByName turns an animation's name
 * into an index into m_Outputs, and Pose keeps its blend arrays under that same index. AdvanceTime
 * drives everything, in the order positions, callbacks, events, pose; setters and Key calls only
 * store values that the next AdvanceTime picks up. Events carry bare track numbers that
 * ApplyEvents uses unchecked, so each Key function and Clone must keep out numbers beyond
 * m_Tracks.
 */
#include "engine/Renderer/Mesh/AnimationController.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/KeyFramedAnimationSet.h"

#include <algorithm>
#include <cmath>

namespace
{
// Limits far above any use; they keep a damaged count from reserving
// memory it cannot have (tracks are made at once).
constexpr uint32_t MAX_TRACKS = 4096;
// 16777216. Outputs, sets and events are only checked against their limits and take memory as they
// are added.
constexpr uint32_t MAX_LIMIT = 1u << 24;
// Callback keys told in one AdvanceTime at most per track: a huge step
// over a short loop would otherwise call back without end.
constexpr int MAX_CALLBACKS_PER_STEP = 1024;

// Running blend of one output within one priority group. A weight of 0 marks it as empty, and the
// other fields then mean nothing.
struct SBlend
{
    float weight = 0.0f;
    SVector3 scale;
    SQuaternion rotation;
    SVector3 translation;
};

// Folds one more pose into a running weighted mean, without keeping the earlier ones. Value 0 at
// weight 1, then 8 at weight 3, gives share 3/4 and the mean 6; a further 10 at weight 4 gives
// share 4/8 and 8, the same as (0 + 24 + 40) / 8. The weight must be above 0, or the first
// division would be 0 / 0; Pose skips such tracks.
void AddToBlend(SBlend& blend, float weight, const SVector3& scale, const SQuaternion& rotation,
                const SVector3& translation)
{
    const float total = blend.weight + weight;
    const float share = weight / total;
    auto mix = [share](const SVector3& a, const SVector3& b) {
        return SVector3{a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share, a.z + (b.z - a.z) * share};
    };
    // The first pose is copied, as there is nothing yet to mix it with.
    if (blend.weight == 0.0f) {
        blend.scale = scale;
        blend.rotation = rotation;
        blend.translation = translation;
    } else {
        blend.scale = mix(blend.scale, scale);
        blend.rotation = SlerpQuaternion(blend.rotation, rotation, share);
        blend.translation = mix(blend.translation, translation);
    }
    blend.weight = total;
}

// Clamping keeps a late event from overshooting its target. Both curves give exactly 1 at share 1,
// which ApplyEvents relies on to retire an event; in between, 0.25 eases to 0.0625 x 2.5 =
// 0.15625.
double Ease(double share, uint32_t transition)
{
    share = std::clamp(share, 0.0, 1.0);
    return transition == D3DXTRANSITION_EASEINEASEOUT ? share * share * (3.0 - 2.0 * share) : share;
}
} // namespace

HRESULT CAnimationController::Create(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                                     SmartPtr<CAnimationController>& out)
{
    // Cleared first, so that a refused call leaves the caller with an empty pointer.
    out.Reset();
    if (maxTracks == 0 || maxTracks > MAX_TRACKS || maxOutputs > MAX_LIMIT || maxSets > MAX_LIMIT ||
        maxEvents > MAX_LIMIT) {
        EchoDebugMessage("ERROR: (CAnimationController) Limits of %u outputs, %u sets, %u tracks, %u events are "
                         "not usable.",
                         maxOutputs, maxSets, maxTracks, maxEvents);
        return E_INVALIDARG;
    }
    SmartPtr<CAnimationController> controller(new CAnimationController);
    controller->m_MaxOutputs = maxOutputs;
    controller->m_MaxSets = maxSets;
    controller->m_MaxEvents = maxEvents;
    // The track limit has no field of its own: the size of this vector is the limit, and it stays
    // fixed once Create returns. The new tracks start disabled and without a set.
    controller->m_Tracks.resize(maxTracks);
    out = controller;
    return S_OK;
}

CAnimationController::~CAnimationController() = default;

HRESULT CAnimationController::RegisterAnimationOutput(const char* name, float* matrix, SVector3* scale,
                                                      SQuaternion* rotation, SVector3* translation)
{
    if (name == nullptr || (matrix == nullptr && scale == nullptr && rotation == nullptr && translation == nullptr)) {
        return E_INVALIDARG;
    }
    const SOutput output{name, matrix, scale, rotation, translation};
    // The name is looked up before the limit is tested, so known outputs can be pointed at new
    // places even when the controller is full. Replacing in place keeps the index, and outputs are
    // not removed one by one, so the indexes in the map stay valid.
    auto found = m_OutputByName.find(output.name);
    if (found != m_OutputByName.end()) {
        m_Outputs[found->second] = output;
        return S_OK;
    }
    if (m_Outputs.size() >= m_MaxOutputs) {
        EchoDebugMessage("ERROR: (CAnimationController) Output %s does not fit; the controller holds %u.", name,
                         m_MaxOutputs);
        return E_FAIL;
    }
    m_OutputByName.emplace(output.name, uint32_t(m_Outputs.size()));
    m_Outputs.push_back(output);
    return S_OK;
}

HRESULT CAnimationController::RegisterAnimationSet(CKeyFramedAnimationSet* set)
{
    if (set == nullptr || IsRegistered(set)) {
        return E_INVALIDARG;
    }
    // Only the number of animations is compared. Their names need not be registered as outputs;
    // Pose passes over those it cannot find.
    if (m_Sets.size() >= m_MaxSets || set->GetNumAnimations() > m_MaxOutputs) {
        return E_FAIL;
    }
    m_Sets.emplace_back(set);
    return S_OK;
}

HRESULT CAnimationController::UnregisterAnimationSet(CKeyFramedAnimationSet* set)
{
    auto found = std::find_if(m_Sets.begin(), m_Sets.end(),
                              [set](const SmartPtr<CKeyFramedAnimationSet>& held) { return held.Get() == set; });
    if (set == nullptr || found == m_Sets.end()) {
        return E_INVALIDARG;
    }
    // A track may only hold a registered set, so the tracks let go of it before the list does.
    // Their position, speed and pending events stay as they are.
    for (STrack& track : m_Tracks) {
        if (track.set.Get() == set) {
            track.set.Reset();
        }
    }
    m_Sets.erase(found);
    return S_OK;
}

HRESULT CAnimationController::GetAnimationSet(uint32_t index, SmartPtr<CKeyFramedAnimationSet>& out) const
{
    if (index >= m_Sets.size()) {
        out.Reset();
        return E_INVALIDARG;
    }
    out = m_Sets[index];
    return S_OK;
}

HRESULT CAnimationController::GetAnimationSetByName(const char* name, SmartPtr<CKeyFramedAnimationSet>& out) const
{
    out.Reset();
    if (name == nullptr) {
        return E_INVALIDARG;
    }
    // Names need not be unique among the sets; the one registered earliest wins.
    for (const SmartPtr<CKeyFramedAnimationSet>& set : m_Sets) {
        if (set->GetName() == name) {
            out = set;
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CAnimationController::SetTrackAnimationSet(uint32_t track, CKeyFramedAnimationSet* set)
{
    if (track >= m_Tracks.size() || (set != nullptr && !IsRegistered(set))) {
        return E_INVALIDARG;
    }
    // Position, speed and the enable flag are left alone, so the new set is picked up at the
    // track's current position. Set the position as well to start it from the beginning.
    m_Tracks[track].set.Reset(set);
    return S_OK;
}

HRESULT CAnimationController::GetTrackAnimationSet(uint32_t track, SmartPtr<CKeyFramedAnimationSet>& out) const
{
    out.Reset();
    if (track >= m_Tracks.size()) {
        return E_INVALIDARG;
    }
    out = m_Tracks[track].set;
    return out ? S_OK : E_FAIL;
}

// A disabled track also stops moving: AdvanceTime skips it, so it resumes where it stood.
HRESULT CAnimationController::SetTrackEnable(uint32_t track, bool enable)
{
    if (track >= m_Tracks.size()) {
        return E_INVALIDARG;
    }
    m_Tracks[track].desc.Enable = enable;
    return S_OK;
}

HRESULT CAnimationController::SetTrackSpeed(uint32_t track, float speed)
{
    if (track >= m_Tracks.size() || !std::isfinite(speed)) {
        return E_INVALIDARG;
    }
    m_Tracks[track].desc.Speed = speed;
    return S_OK;
}

// Zero and negative weights are accepted, but Pose leaves such a track out while its position
// keeps running.
HRESULT CAnimationController::SetTrackWeight(uint32_t track, float weight)
{
    if (track >= m_Tracks.size() || !std::isfinite(weight)) {
        return E_INVALIDARG;
    }
    m_Tracks[track].desc.Weight = weight;
    return S_OK;
}

// A jump tells no callbacks for the keys it passes; the next AdvanceTime searches from the new
// position.
HRESULT CAnimationController::SetTrackPosition(uint32_t track, double position)
{
    if (track >= m_Tracks.size() || !std::isfinite(position)) {
        return E_INVALIDARG;
    }
    m_Tracks[track].desc.Position = position;
    return S_OK;
}

HRESULT CAnimationController::SetTrackPriority(uint32_t track, uint32_t priority)
{
    if (track >= m_Tracks.size() || priority > D3DXPRIORITY_HIGH) {
        return E_INVALIDARG;
    }
    m_Tracks[track].desc.Priority = priority;
    return S_OK;
}

// Everything is checked before anything is stored, so a refused description leaves the track
// unchanged.
HRESULT CAnimationController::SetTrackDesc(uint32_t track, const STrackDesc& desc)
{
    if (track >= m_Tracks.size() || desc.Priority > D3DXPRIORITY_HIGH || !std::isfinite(desc.Weight) ||
        !std::isfinite(desc.Speed) || !std::isfinite(desc.Position)) {
        return E_INVALIDARG;
    }
    m_Tracks[track].desc = desc;
    return S_OK;
}

HRESULT CAnimationController::GetTrackDesc(uint32_t track, STrackDesc& out) const
{
    if (track >= m_Tracks.size()) {
        return E_INVALIDARG;
    }
    out = m_Tracks[track].desc;
    return S_OK;
}

HRESULT CAnimationController::SetPriorityBlend(float blend)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(blend >= 0.0f && blend <= 1.0f)) {
        return E_INVALIDARG;
    }
    m_PriorityBlend = blend;
    return S_OK;
}

// The duration stays 0, so the change happens in one step; the flag travels as 1.0 or 0.0 in the
// shared target field.
uint32_t CAnimationController::KeyTrackEnable(uint32_t track, bool enable, double startTime)
{
    SEvent event;
    event.kind = EEventKind::Enable;
    event.track = track;
    event.start = startTime;
    event.target = enable ? 1.0 : 0.0;
    // The track is checked here because AddEvent does not do it.
    return track < m_Tracks.size() ? AddEvent(event) : 0;
}

uint32_t CAnimationController::KeyTrackPosition(uint32_t track, double position, double startTime)
{
    SEvent event;
    event.kind = EEventKind::Position;
    event.track = track;
    event.start = startTime;
    event.target = position;
    return track < m_Tracks.size() && std::isfinite(position) ? AddEvent(event) : 0;
}

// The starting speed is not taken now but when the event begins, so changes made in the meantime
// count.
uint32_t CAnimationController::KeyTrackSpeed(uint32_t track, float speed, double startTime, double duration,
                                             uint32_t transition)
{
    SEvent event;
    event.kind = EEventKind::Speed;
    event.track = track;
    event.start = startTime;
    event.duration = duration;
    event.transition = transition;
    event.target = speed;
    return track < m_Tracks.size() && std::isfinite(speed) ? AddEvent(event) : 0;
}

uint32_t CAnimationController::KeyTrackWeight(uint32_t track, float weight, double startTime, double duration,
                                              uint32_t transition)
{
    SEvent event;
    event.kind = EEventKind::Weight;
    event.track = track;
    event.start = startTime;
    event.duration = duration;
    event.transition = transition;
    event.target = weight;
    return track < m_Tracks.size() && std::isfinite(weight) ? AddEvent(event) : 0;
}

// The event's track stays at its default of 0, which means nothing here; code that filters events
// by track must look at the kind first.
uint32_t CAnimationController::KeyPriorityBlend(float blend, double startTime, double duration, uint32_t transition)
{
    SEvent event;
    event.kind = EEventKind::PriorityBlend;
    event.start = startTime;
    event.duration = duration;
    event.transition = transition;
    event.target = blend;
    return blend >= 0.0f && blend <= 1.0f ? AddEvent(event) : 0;
}

HRESULT CAnimationController::UnkeyEvent(uint32_t handle)
{
    auto found = std::find_if(m_Events.begin(), m_Events.end(),
                              [handle](const SEvent& event) { return event.handle == handle; });
    if (handle == 0 || found == m_Events.end()) {
        return E_INVALIDARG;
    }
    m_Events.erase(found);
    return S_OK;
}

HRESULT CAnimationController::UnkeyAllTrackEvents(uint32_t track)
{
    if (track >= m_Tracks.size()) {
        return E_INVALIDARG;
    }
    std::erase_if(m_Events, [track](const SEvent& event) {
        // Without the test of the kind, clearing track 0 would also remove the priority blends,
        // whose track field is 0.
        return event.kind != EEventKind::PriorityBlend && event.track == track;
    });
    return S_OK;
}

HRESULT CAnimationController::UnkeyAllPriorityBlends()
{
    std::erase_if(m_Events, [](const SEvent& event) { return event.kind == EEventKind::PriorityBlend; });
    return S_OK;
}

// Time may run backwards with negative seconds. Positions move at the speed held before this
// step's events, so a speed event first shows in the movement of the next step, while a weight or
// enable event already counts in this pose. A position event overrides the movement just made: the
// track lands exactly on the target, without the time by which the step overran the start.
HRESULT CAnimationController::AdvanceTime(double seconds, IAnimationCallbackHandler* handler)
{
    if (!std::isfinite(seconds)) {
        return E_INVALIDARG;
    }
    m_Time += seconds;
    for (uint32_t i = 0; i < m_Tracks.size(); ++i) {
        STrack& track = m_Tracks[i];
        if (!track.desc.Enable) {
            continue;
        }
        const double from = track.desc.Position;
        // For example, position 2.0 at speed 0.5 over 0.1 seconds becomes 2.05. The position is
        // stored before the callbacks, so a handler that reads it sees the new one.
        track.desc.Position += seconds * double(track.desc.Speed);
        if (handler != nullptr && track.set) {
            CallBack(i, from, track.desc.Position, handler);
        }
    }
    ApplyEvents();
    Pose();
    return S_OK;
}

HRESULT CAnimationController::ResetTime()
{
    // At time 10, an event due at 12 moves to 2. One that began at 9 moves to -1, so a transition
    // under way keeps its progress.
    for (SEvent& event : m_Events) {
        event.start -= m_Time;
    }
    m_Time = 0.0;
    return S_OK;
}

HRESULT CAnimationController::Clone(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                                    SmartPtr<CAnimationController>& out) const
{
    out.Reset();
    if (maxOutputs < m_Outputs.size() || maxSets < m_Sets.size()) {
        EchoDebugMessage("ERROR: (CAnimationController) A clone for %u outputs and %u sets cannot hold the %u "
                         "outputs and %u sets registered.",
                         maxOutputs, maxSets, uint32_t(m_Outputs.size()), uint32_t(m_Sets.size()));
        return E_INVALIDARG;
    }
    SmartPtr<CAnimationController> clone;
    HRESULT hr = Create(maxOutputs, maxSets, maxTracks, maxEvents, clone);
    if (FAILED(hr)) {
        return hr;
    }
    clone->m_Time = m_Time;
    clone->m_PriorityBlend = m_PriorityBlend;
    // The copied events keep their handles, so the clone must go on counting from the same number
    // or a new event could soon share one.
    clone->m_NextHandle = m_NextHandle;
    clone->m_Outputs = m_Outputs;
    clone->m_OutputByName = m_OutputByName;
    clone->m_Sets = m_Sets;
    for (uint32_t i = 0; i < maxTracks && i < m_Tracks.size(); ++i) {
        clone->m_Tracks[i] = m_Tracks[i];
    }
    for (const SEvent& event : m_Events) {
        // Events for tracks the clone lacks are dropped, since ApplyEvents would index past its
        // tracks. When the room runs out, those keyed earliest are kept. An event under way brings
        // its starting value along and continues in the clone.
        const bool trackKept = event.kind == EEventKind::PriorityBlend || event.track < maxTracks;
        if (trackKept && clone->m_Events.size() < maxEvents) {
            clone->m_Events.push_back(event);
        }
    }
    out = clone;
    return S_OK;
}

// Compares the object itself, not its name.
bool CAnimationController::IsRegistered(const CKeyFramedAnimationSet* set) const
{
    return std::any_of(m_Sets.begin(), m_Sets.end(),
                       [set](const SmartPtr<CKeyFramedAnimationSet>& held) { return held.Get() == set; });
}

// Every Key function ends here. A start in the past is accepted and takes effect at the next
// AdvanceTime. A refused event uses up no handle.
uint32_t CAnimationController::AddEvent(SEvent event)
{
    if (m_Events.size() >= m_MaxEvents || !std::isfinite(event.start) || !std::isfinite(event.duration) ||
        event.duration < 0.0 || event.transition > D3DXTRANSITION_EASEINEASEOUT) {
        return 0;
    }
    event.handle = m_NextHandle++;
    // 0 means refused, so the counter skips it when it wraps around.
    if (m_NextHandle == 0) {
        m_NextHandle = 1;
    }
    m_Events.push_back(event);
    return event.handle;
}

// Applies the due events in the order they were keyed, so when two drive the same value the later
// keyed one has the last word. The events still needed are collected in a new list, which keeps
// that order.
void CAnimationController::ApplyEvents()
{
    std::vector<SEvent> pending;
    for (SEvent& event : m_Events) {
        if (event.start > m_Time) {
            pending.push_back(event);
            continue;
        }
        // A priority blend belongs to the whole controller, so it has no track description; the
        // cases below use desc only for the other kinds.
        STrackDesc* desc = event.kind == EEventKind::PriorityBlend ? nullptr : &m_Tracks[event.track].desc;
        // The starting value is read once. Reading it again at each step would measure the share
        // from a value already moved, and the curve would be lost.
        if (!event.started) {
            event.started = true;
            switch (event.kind) {
            case EEventKind::Speed:
                event.from = desc->Speed;
                break;
            case EEventKind::Weight:
                event.from = desc->Weight;
                break;
            case EEventKind::PriorityBlend:
                event.from = m_PriorityBlend;
                break;
            // Enable and Position jump to their target and need no starting value.
            default:
                break;
            }
        }
        // Zero duration counts as finished, which also avoids dividing by 0. A weight going from 0
        // to 1, starting at 2 over 4 seconds, has share 0.25 at time 3: 0.25 when linear, 0.15625
        // when eased.
        const double share = event.duration > 0.0 ? Ease((m_Time - event.start) / event.duration, event.transition)
                                                   : 1.0;
        const double value = event.from + (event.target - event.from) * share;
        switch (event.kind) {
        case EEventKind::Enable:
            desc->Enable = event.target != 0.0;
            break;
        case EEventKind::Position:
            desc->Position = event.target;
            break;
        case EEventKind::Speed:
            desc->Speed = float(value);
            break;
        case EEventKind::Weight:
            desc->Weight = float(value);
            break;
        case EEventKind::PriorityBlend:
            m_PriorityBlend = float(value);
            break;
        }
        // Unfinished transitions stay pending and still count against m_MaxEvents.
        if (share < 1.0) {
            pending.push_back(event);
        }
    }
    m_Events.swap(pending);
}

// Walks from key to key in the direction of travel until one lies beyond the new position. Moving
// from 1.0 to 1.5 tells a key at 1.5; the next step starts at 1.5 and leaves it out, so it is not
// told twice.
void CAnimationController::CallBack(uint32_t track, double from, double to, IAnimationCallbackHandler* handler) const
{
    const CKeyFramedAnimationSet& set = *m_Tracks[track].set;
    const bool backwards = to < from;
    const uint32_t flags = D3DXCALLBACK_SEARCH_EXCLUDING_INITIAL_POSITION |
                           (backwards ? D3DXCALLBACK_SEARCH_BEHIND_INITIAL_POSITION : 0);
    double at = from;
    for (int told = 0; told < MAX_CALLBACKS_PER_STEP; ++told) {
        double next = 0.0;
        void* data = nullptr;
        // The last test ends the walk when the search makes no progress, as the same key would
        // otherwise be told again and again.
        if (FAILED(set.GetCallback(at, flags, &next, &data)) || (backwards ? next < to : next > to) ||
            next == at) {
            return;
        }
        handler->HandleCallback(track, data);
        at = next;
    }
}

void CAnimationController::Pose()
{
    if (m_Outputs.empty()) {
        return;
    }
    // One entry per output in each group, all starting out empty.
    std::vector<SBlend> low(m_Outputs.size());
    std::vector<SBlend> high(m_Outputs.size());
    for (const STrack& track : m_Tracks) {
        // This test also keeps AddToBlend from dividing by a total of 0.
        if (!track.desc.Enable || !track.set || !(track.desc.Weight > 0.0f)) {
            continue;
        }
        const CKeyFramedAnimationSet& set = *track.set;
        // The track's position keeps growing; the set folds it into its own period before
        // sampling.
        const double position = set.GetPeriodicPosition(track.desc.Position);
        std::vector<SBlend>& group = track.desc.Priority == D3DXPRIORITY_HIGH ? high : low;
        for (uint32_t i = 0; i < set.GetNumAnimations(); ++i) {
            const char* name = nullptr;
            set.GetAnimationNameByIndex(i, &name);
            auto output = m_OutputByName.find(name);
            if (output == m_OutputByName.end()) {
                continue;
            }
            SVector3 scale;
            SQuaternion rotation;
            SVector3 translation;
            set.GetSRT(position, i, scale, rotation, translation);
            AddToBlend(group[output->second], track.desc.Weight, scale, rotation, translation);
        }
    }
    for (size_t i = 0; i < m_Outputs.size(); ++i) {
        SBlend result;
        // The priority blend matters only when both groups reached this output. With b = 0.25, a
        // high value of 8 and a low one of 4 give 8 + (4 - 8) x 0.25 = 7. A group on its own is
        // used in full, whatever b is.
        if (low[i].weight > 0.0f && high[i].weight > 0.0f) {
            // Mix by the blend: result = high (1 - b) + low b.
            const float b = m_PriorityBlend;
            auto mix = [b](const SVector3& h, const SVector3& l) {
                return SVector3{h.x + (l.x - h.x) * b, h.y + (l.y - h.y) * b, h.z + (l.z - h.z) * b};
            };
            result.scale = mix(high[i].scale, low[i].scale);
            result.rotation = SlerpQuaternion(high[i].rotation, low[i].rotation, b);
            result.translation = mix(high[i].translation, low[i].translation);
        } else if (low[i].weight > 0.0f) {
            result = low[i];
        } else if (high[i].weight > 0.0f) {
            result = high[i];
        } else {
            // Nothing animated this output, so the caller's memory is not touched and keeps its
            // last pose.
            continue;
        }
        const SOutput& output = m_Outputs[i];
        if (output.matrix != nullptr) {
            // The matrix and the separate parts come from the same result, so an output that
            // registered several places gets matching values.
            BuildTransformationMatrix(output.matrix, result.scale, result.rotation, result.translation);
        }
        if (output.scale != nullptr) {
            *output.scale = result.scale;
        }
        if (output.rotation != nullptr) {
            *output.rotation = result.rotation;
        }
        if (output.translation != nullptr) {
            *output.translation = result.translation;
        }
    }
}
