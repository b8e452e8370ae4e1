/*
 * Runs the live effects, grouped in named sets of which one is current. StartEffect only files a
 * sequence record; Update then moves the clock, updates the added objects, fires due frames as
 * emitter or beam instances, restarts finished loops and lastly updates the instances, so an
 * effect can take part in the update that fired it. The placement setters go through PlaceEffect,
 * which changes the record for frames still to fire and the instances already fired. FindSequence
 * and FindInstance see the current set alone, while RemoveEffect and SetEffectState search all
 * sets. Threads other than the manager's own read time and alpha from copies.
 */
#include "engine/EffectManager.h"

#include "engine/BeamBlueprint.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/EffectParticleBeam.h"
#include "engine/EffectParticleEmitter.h"
#include "engine/EffectSequenceRecord.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "engine/IEffect.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

// One named group of effects. The pointers are raw and nothing here releases them, so a set has to
// go through EmptySet before it is destroyed. The maps are ordered by handle, which the alpha
// snapshot depends on for its binary search.
struct CEffectManager::SEffectSet
{
    std::map<EffectHandle, IEffect*> instances;                 // one reference each
    std::map<EffectHandle, SEffectSequenceRecord> sequences;
    std::vector<IEffectObject*> objects;                        // insertion order, one reference each
};

namespace
{
constexpr const char* DEFAULT_EFFECT_SET = "DefaultEffectSet";
// A stalled frame must not fire or age whole sequences at once.
constexpr float MAX_EFFECT_STEP_SECONDS = 0.15f;

// The one manager CreateEffectManager made, with the global's reference.
CEffectManager* g_CreatedManager = nullptr;

GFXVector3 ToVector(const float* v)
{
    GFXVector3 out;
    if (v != nullptr) {
        out.x = v[0];
        out.y = v[1];
        out.z = v[2];
    }
    return out;
}

void CopyVector(float out[3], const GFXVector3& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Callers take the instance out of its map first, so OnRemove runs when the handle can no longer
// be found, and Release then gives back the reference the map held.
void DropInstance(IEffect* instance)
{
    instance->OnRemove();
    instance->Release();
}
} // namespace

CEffectManager::CEffectManager() : m_OwnerThread(std::this_thread::get_id())
{
    // m_Current is an iterator that is used everywhere without a check, so one set has to exist
    // from the start. Sets are emptied later on but not erased, which keeps it valid.
    m_Current = m_Sets.emplace(DEFAULT_EFFECT_SET, std::make_unique<SEffectSet>()).first;
}

CEffectManager::~CEffectManager()
{
    // Destroying the maps alone would not give back the references they hold.
    ClearAllEffectSets();
}

bool CEffectManager::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != CORE_UNKNOWN_INTERFACE_ID && interfaceId != EFFECT_MANAGER_INTERFACE_ID) {
        *out = nullptr;
        return false;
    }
    // The caller gets a reference of its own and has to release it.
    AddRef();
    *out = static_cast<IEffectManager*>(this);
    return true;
}

void CEffectManager::SetCurrentEffectSet(const char* name)
{
    if (name == nullptr) {
        return;
    }
    // Naming the current set again, in upper or lower case, is no change and needs no new
    // snapshot.
    if (strcasecmp(name, m_Current->first.c_str()) == 0) {
        return;
    }
    auto found = m_Sets.find(name);
    if (found == m_Sets.end()) {
        found = m_Sets.emplace(name, std::make_unique<SEffectSet>()).first;
    }
    m_Current = found;
    // The snapshot covers the current set alone; without a new one, other threads would read the
    // alphas of the set just left until the next Update.
    TakeAlphaSnapshot();
}

const char* CEffectManager::GetCurrentEffectSetName() const
{
    return m_Current->first.c_str();
}

void CEffectManager::ClearEffectSet(const char* name)
{
    if (name == nullptr) {
        return;
    }
    const auto found = m_Sets.find(name);
    if (found != m_Sets.end()) {
        // The set itself stays, empty, so this also works on the current one. An unknown name
        // makes no new set.
        EmptySet(*found->second);
        TakeAlphaSnapshot();
    }
}

int32_t CEffectManager::SetPaused(int32_t paused)
{
    m_Paused = paused;
    return m_Paused;
}

// Files a sequence in the current set and creates no instance yet; FireDueFrames does that during
// Update. When nothing can be started, the handle passed in comes back unchanged, so a caller that
// passed EFFECT_HANDLE_NONE gets that back.
EffectHandle CEffectManager::StartEffect(const float position[3], const float target[3], const float rotation[3],
                                         const char* name, CScene* scene, float scale, float delay, int32_t loop,
                                         uint8_t state, EffectHandle handle, int32_t targetPointFlag)
{
    if (name == nullptr || name[0] == '\0') {
        return handle;
    }
    CEffectSequencerBlueprint* sequencer = FindEffectSequencer(name);
    if (sequencer == nullptr) {
        // An effect the data does not have: said once, not at every cast.
        if (FirstWarning(std::string("start:") + name)) {
            EchoDebugMessage("WARNING: StartEffect - no effect sequence named %s", name);
        }
        return handle;
    }
    SEffectSequenceRecord record;
    record.name = name;
    sequencer->FillSequenceRecord(record);
    // These are the record's own copies of the frames, so marking one as fired does not touch
    // other runs of the same sequence.
    for (SEffectSequenceFrame& frame : record.frames) {
        frame.fired = 0;
    }
    // The delay moves every frame with it: at clock 12 with a delay of 1.5, a frame at 0.5 is due
    // at 14.
    record.startTime = m_Time + delay;
    record.duration = sequencer->GetDuration();
    // A null vector leaves what the record already holds.
    if (position != nullptr) {
        std::copy(position, position + 3, record.position);
    }
    if (target != nullptr) {
        std::copy(target, target + 3, record.target);
    }
    if (rotation != nullptr) {
        std::copy(rotation, rotation + 3, record.rotation);
    }
    record.scale = scale;
    record.state = state;
    record.targetPointSet = targetPointFlag;
    record.loop = loop != 0 ? 1 : 0;
    record.scene = scene;
    // Sequences and instances draw from the same counter, so a new number names one or the other
    // and RemoveEffect can tell them apart by lookup. A handle given by the caller is used as it
    // is, and a record already under it in the current set is replaced.
    record.handle = handle == EFFECT_HANDLE_NONE ? m_NextEffectHandle++ : handle;
    // The record keeps the sequencer's name and no pointer, so the reference can go here.
    // FireDueFrames looks the name up again in each update, which is how it notices unloaded data.
    sequencer->Release();

    const EffectHandle started = record.handle;
    m_Current->second->sequences.insert_or_assign(started, std::move(record));
    return started;
}

EffectHandle CEffectManager::AddEffectObject(IEffectObject* object)
{
    if (object == nullptr) {
        return EFFECT_HANDLE_NONE;
    }
    // Objects are numbered by a counter of their own, so an object and an effect may have the same
    // number. Object handles belong with RemoveEffectObject and HasEffectObject, not with the
    // effect calls.
    const EffectHandle handle = m_NextObjectHandle++;
    object->AddRef();
    object->SetHandle(handle);
    m_Current->second->objects.push_back(object);
    return handle;
}

// Removes a sequence together with the instances it fired, or else a single instance. Answers 1
// when something was removed and 0 for an unknown handle.
int32_t CEffectManager::RemoveEffect(EffectHandle handle)
{
    if (handle == EFFECT_HANDLE_NONE) {
        return 0;
    }
    // Sequences first, in every set: an effect started before a set change
    // is still reachable by the handle its owner kept.
    for (auto& [setName, set] : m_Sets) {
        const auto sequence = set->sequences.find(handle);
        if (sequence == set->sequences.end()) {
            continue;
        }
        // Copied because erasing the record on the next line destroys its list.
        const std::vector<int32_t> children = sequence->second.children;
        set->sequences.erase(sequence);
        for (const EffectHandle child : children) {
            // The list also keeps the handles of effects that have died since; those are found in
            // no set and are passed over.
            for (auto& [childSetName, childSet] : m_Sets) {
                const auto instance = childSet->instances.find(child);
                if (instance != childSet->instances.end()) {
                    IEffect* effect = instance->second;
                    // Out of the map before OnRemove is called, so a call back into the manager
                    // cannot find the instance and drop it twice.
                    childSet->instances.erase(instance);
                    DropInstance(effect);
                    break;
                }
            }
        }
        return 1;
    }
    for (auto& [setName, set] : m_Sets) {
        const auto instance = set->instances.find(handle);
        if (instance != set->instances.end()) {
            IEffect* effect = instance->second;
            set->instances.erase(instance);
            DropInstance(effect);
            return 1;
        }
    }
    return 0;
}

void CEffectManager::ClearCurrentEffectSet()
{
    EmptySet(*m_Current->second);
    TakeAlphaSnapshot();
}

// Looks in the current set alone, unlike RemoveEffect. The object leaves the list before OnRemove
// runs, and the list's reference keeps it alive until the Release after that.
int32_t CEffectManager::RemoveEffectObject(EffectHandle handle)
{
    if (handle == EFFECT_HANDLE_NONE) {
        return 0;
    }
    std::vector<IEffectObject*>& objects = m_Current->second->objects;
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [handle](IEffectObject* object) { return object->GetHandle() == handle; });
    if (found == objects.end()) {
        return 0;
    }
    IEffectObject* object = *found;
    objects.erase(found);
    object->OnRemove();
    object->Release();
    return 1;
}

void CEffectManager::RemoveAllEffectObjects()
{
    std::vector<IEffectObject*> objects;
    // The list is swapped out first, so an OnRemove that calls back into the manager meets an
    // empty list instead of changing the one being walked.
    objects.swap(m_Current->second->objects);
    for (IEffectObject* object : objects) {
        object->OnRemove();
        object->Release();
    }
}

// One step of the current set; effects in the other sets stand still. A pause makes the step 0 but
// still runs the whole pass, so hiding, culling and the removal of dead effects go on.
void CEffectManager::Update(float seconds)
{
    // The argument order matters for a NaN frame time: std::min gives back its first argument when
    // the comparison fails, so the NaN reaches the test below and becomes 0. The other way round
    // it would count as a full 0.15 seconds.
    float step = m_Paused != 0 ? 0.0f : std::min(seconds, MAX_EFFECT_STEP_SECONDS);
    // A clock never runs backwards: a negative or broken frame time is none.
    if (!(step > 0.0f)) {
        step = 0.0f;
    }
    m_Time += step;
    // The copy GetTime reads on other threads.
    m_SharedTime.store(m_Time);
    SEffectSet& set = *m_Current->second;

    std::vector<IEffectObject*>& objects = set.objects;
    // Walked by index with the size read anew each time, so an object added from within an Update
    // call neither breaks the loop nor waits for the next frame.
    for (size_t i = 0; i < objects.size();) {
        IEffectObject* object = objects[i];
        object->Update(step);
        if (object->IsAlive() == 0) {
            // The index stays, since the next object has moved into this place. An object that has
            // died by itself is released without OnRemove, unlike one taken out by
            // RemoveEffectObject.
            objects.erase(objects.begin() + std::ptrdiff_t(i));
            object->Release();
        } else {
            ++i;
        }
    }

    for (auto sequence = set.sequences.begin(); sequence != set.sequences.end();) {
        SEffectSequenceRecord& record = sequence->second;
        if (!FireDueFrames(record)) {
            // Its sequencer went away (unloaded data): the record could never
            // fire again; the effects it fired live on until they die.
            sequence = set.sequences.erase(sequence);
            continue;
        }
        // Seconds until the length of the sequence has run out, 0 or less from then on. A start
        // delay still to come is included.
        const float remaining = record.startTime + record.duration - m_Time;
        // A loop keeps its fired frames in the list, so this shows whether the whole round has
        // fired; an empty list counts as fired too.
        const bool allFired = std::all_of(record.frames.begin(), record.frames.end(),
                                          [](const SEffectSequenceFrame& frame) { return frame.fired != 0; });
        if (record.loop != 0) {
            // A round is over: the next one starts under the same handle,
            // its frames firing in later updates; a loop that cannot go
            // round again ends like a sequence that does not loop.
            if (allFired && remaining <= 0.0f && !RestartLoop(record, remaining)) {
                sequence = set.sequences.erase(sequence);
                continue;
            }
            ++sequence;
            continue;
        }
        // Frames of effects that end by themselves are erased as they fire, so the list empties
        // once nothing is left to do. The fired frame of an indefinite effect stays and holds the
        // record past its length, so the owner's handle still reaches that effect. Dropping a
        // record does not touch its instances, which play on under their own handles.
        if (record.frames.empty() && remaining <= 0.0f) {
            sequence = set.sequences.erase(sequence);
            continue;
        }
        ++sequence;
    }

    // After the sequences, so instances fired above are included, and before the snapshot, so it
    // holds the alphas of this update.
    UpdateInstances(step);
    TakeAlphaSnapshot();
}

int32_t CEffectManager::IsSequence(EffectHandle handle) const
{
    return FindSequence(handle) != nullptr ? 1 : 0;
}

// Sets the state of a sequence, in whichever set it is, and of its live instances. Frames fired
// later take it from the record. The handle of a single instance is not looked up here and changes
// nothing.
void CEffectManager::SetEffectState(EffectHandle handle, uint8_t state, int32_t)
{
    if (handle == EFFECT_HANDLE_NONE) {
        return;
    }
    for (auto& [setName, set] : m_Sets) {
        const auto sequence = set->sequences.find(handle);
        if (sequence == set->sequences.end()) {
            continue;
        }
        SEffectSequenceRecord& record = sequence->second;
        // The children were given this state when it was set or when they fired, so there is
        // nothing to pass on.
        if (record.state == state) {
            return;
        }
        record.state = state;
        for (const EffectHandle child : record.children) {
            for (auto& [childSetName, childSet] : m_Sets) {
                const auto instance = childSet->instances.find(child);
                if (instance != childSet->instances.end()) {
                    instance->second->SetState(state, 1);
                    break;
                }
            }
        }
        return;
    }
}

void CEffectManager::ClearAllEffectSets()
{
    for (auto& [name, set] : m_Sets) {
        EmptySet(*set);
    }
    TakeAlphaSnapshot();
}

void CEffectManager::SetCoreEffectsPath(const char* path)
{
    m_CoreEffectsPath = path != nullptr ? path : "";
}

void CEffectManager::SetUserEffectsPath(const char* path)
{
    m_UserEffectsPath = path != nullptr ? path : "";
}

float CEffectManager::GetEffectElapsedTime(EffectHandle handle) const
{
    if (const SEffectSequenceRecord* record = FindSequence(handle)) {
        const float elapsed = m_Time - record->startTime;
        // During a start delay the difference is negative and one duration is added: 2 seconds
        // before the start of a 5 second sequence reads as 3. With a delay longer than the
        // duration the answer stays negative.
        return elapsed < 0.0f ? elapsed + record->duration : elapsed;
    }
    if (const IEffect* instance = FindInstance(handle)) {
        return m_Time - instance->GetStartTime();
    }
    return 0.0f;
}

float CEffectManager::GetEffectDuration(EffectHandle handle) const
{
    const SEffectSequenceRecord* record = FindSequence(handle);
    return record != nullptr ? record->duration : 0.0f;
}

float CEffectManager::GetEffectEndOffset(EffectHandle handle) const
{
    float offset = 0.0f;
    if (const SEffectSequenceRecord* record = FindSequence(handle)) {
        offset = record->startTime + record->duration - m_Time;
    } else if (const IEffect* instance = FindInstance(handle)) {
        offset = instance->GetStartTime() + instance->GetDuration() - m_Time;
    }
    // 0 while time is left and for an unknown handle, otherwise the time past the end as a
    // negative number: start 10 and duration 5 at clock 17 give -2.
    return offset < 0.0f ? offset : 0.0f;
}

// Changes one property of an effect. For a sequence, store writes it to the record, where
// FireDueFrames picks it up for frames still to come, and apply sets it on each live child;
// children that have died are not found and are skipped. Any other handle is tried as a single
// instance. Answers 1 when the handle is known in the current set, even if no child is live, and 0
// otherwise.
template <class Store, class Apply>
int32_t CEffectManager::PlaceEffect(EffectHandle handle, Store store, Apply apply)
{
    if (SEffectSequenceRecord* record = FindSequence(handle)) {
        store(*record);
        for (const EffectHandle child : record->children) {
            if (IEffect* instance = FindInstance(child)) {
                apply(*instance);
            }
        }
        return 1;
    }
    if (IEffect* instance = FindInstance(handle)) {
        apply(*instance);
        return 1;
    }
    return 0;
}

int32_t CEffectManager::SetEffectMatrix(EffectHandle handle, const GFXMatrix* matrix)
{
    if (matrix == nullptr) {
        return 0;
    }
    // The record gets a matrix of its own, which FireDueFrames hands to the Init of later frames.
    return PlaceEffect(
        handle, [&](SEffectSequenceRecord& record) { record.matrix = std::make_unique<GFXMatrix>(*matrix); },
        [&](IEffect& instance) { instance.SetMatrix(matrix); });
}

int32_t CEffectManager::GetEffectMatrix(EffectHandle handle, GFXMatrix* out) const
{
    if (out == nullptr) {
        return 0;
    }
    if (FindSequence(handle) != nullptr) {
        return 1;
    }
    if (const IEffect* instance = FindInstance(handle)) {
        if (const GFXMatrix* matrix = instance->GetMatrix()) {
            *out = *matrix;
            return 1;
        }
    }
    return 0;
}

int32_t CEffectManager::SetEffectPosition(EffectHandle handle, const GFXVector3* position)
{
    if (position == nullptr) {
        return 0;
    }
    return PlaceEffect(
        handle, [&](SEffectSequenceRecord& record) { CopyVector(record.position, *position); },
        [&](IEffect& instance) { instance.SetPosition(*position); });
}

int32_t CEffectManager::GetEffectPosition(EffectHandle handle, GFXVector3* out) const
{
    if (out == nullptr) {
        return 0;
    }
    if (const SEffectSequenceRecord* record = FindSequence(handle)) {
        *out = ToVector(record->position);
        return 1;
    }
    if (const IEffect* instance = FindInstance(handle)) {
        *out = instance->GetPosition();
        return 1;
    }
    return 0;
}

int32_t CEffectManager::SetEffectTarget(EffectHandle handle, const GFXVector3* target)
{
    if (target == nullptr) {
        return 0;
    }
    return PlaceEffect(
        handle, [&](SEffectSequenceRecord& record) { CopyVector(record.target, *target); },
        [&](IEffect& instance) { instance.SetTarget(*target); });
}

int32_t CEffectManager::GetEffectTarget(EffectHandle handle, GFXVector3* out) const
{
    if (out == nullptr) {
        return 0;
    }
    if (const SEffectSequenceRecord* record = FindSequence(handle)) {
        *out = ToVector(record->target);
        return 1;
    }
    if (const IEffect* instance = FindInstance(handle)) {
        *out = instance->GetTarget();
        return 1;
    }
    return 0;
}

int32_t CEffectManager::SetEffectTargetPoint(EffectHandle handle, const GFXVector3* point)
{
    if (point == nullptr) {
        return 0;
    }
    return PlaceEffect(
        handle, [&](SEffectSequenceRecord& record) { CopyVector(record.targetPoint, *point);
            // Tells FireDueFrames that there is a point to pass on to beams fired later.
            record.targetPointSet = 1; },
        [&](IEffect& instance) { instance.SetTargetPoint(*point); });
}

int32_t CEffectManager::GetEffectTargetPoint(EffectHandle handle, GFXVector3* out) const
{
    if (out == nullptr) {
        return 0;
    }
    if (const SEffectSequenceRecord* record = FindSequence(handle)) {
        *out = ToVector(record->targetPoint);
        return 1;
    }
    if (const IEffect* instance = FindInstance(handle)) {
        *out = instance->GetTargetPoint();
        return 1;
    }
    return 0;
}

void CEffectManager::SetEffectScale(EffectHandle handle, float scale)
{
    PlaceEffect(
        handle, [&](SEffectSequenceRecord& record) { record.scale = scale; },
        [&](IEffect& instance) { instance.SetScale(scale); });
}

float CEffectManager::GetEffectScale(EffectHandle handle) const
{
    if (const SEffectSequenceRecord* record = FindSequence(handle)) {
        return record->scale;
    }
    if (const IEffect* instance = FindInstance(handle)) {
        return instance->GetScale();
    }
    return 0.0f;
}

void CEffectManager::SetEffectRotation(EffectHandle handle, const GFXVector3* rotation)
{
    if (rotation == nullptr) {
        return;
    }
    PlaceEffect(
        handle, [&](SEffectSequenceRecord& record) { CopyVector(record.rotation, *rotation); },
        [&](IEffect& instance) { instance.SetRotation(*rotation); });
}

const GFXVector3* CEffectManager::GetEffectRotation(EffectHandle handle) const
{
    if (const SEffectSequenceRecord* record = FindSequence(handle)) {
        // The record keeps three floats, not a vector: a copy the caller
        // reads before the next call.
        m_RotationAnswer = ToVector(record->rotation);
        return &m_RotationAnswer;
    }
    if (const IEffect* instance = FindInstance(handle)) {
        return &instance->GetRotation();
    }
    // An unknown handle gets a shared vector, so callers may read the answer without a null test.
    return &m_ZeroVector;
}

float CEffectManager::GetEffectAlpha(EffectHandle handle) const
{
    if (std::this_thread::get_id() == m_OwnerThread) {
        // A sequence handle is not looked up here: it answers 1, as an unknown one does.
        const IEffect* instance = FindInstance(handle);
        return instance != nullptr ? instance->GetAlpha() : 1.0f;
    }
    // The graphics thread draws while the main thread may be changing the
    // instance map: it reads the copy the last Update left.
    std::lock_guard<std::mutex> hold(m_AlphaLock);
    // The snapshot is sorted by handle, so a binary search will do. lower_bound can stop at a
    // larger handle, hence the comparison before the answer is used. An effect missing from the
    // copy counts as fully opaque.
    const auto found = std::lower_bound(
        m_AlphaSnapshot.begin(), m_AlphaSnapshot.end(), handle,
        [](const std::pair<EffectHandle, float>& entry, EffectHandle key) { return entry.first < key; });
    return found != m_AlphaSnapshot.end() && found->first == handle ? found->second : 1.0f;
}

int32_t CEffectManager::EffectExists(EffectHandle handle) const
{
    return FindSequence(handle) != nullptr || FindInstance(handle) != nullptr ? 1 : 0;
}

int32_t CEffectManager::HasEffectObject(EffectHandle handle) const
{
    const std::vector<IEffectObject*>& objects = m_Current->second->objects;
    return std::any_of(objects.begin(), objects.end(),
                       [handle](IEffectObject* object) { return object->GetHandle() == handle; })
               ? 1
               : 0;
}

float CEffectManager::GetTime() const
{
    // m_Time is a plain float written by Update, so any thread but the owner reads the shared
    // copy.
    return std::this_thread::get_id() == m_OwnerThread ? m_Time : m_SharedTime.load();
}

size_t CEffectManager::GetInstanceCount() const
{
    return m_Current->second->instances.size();
}

size_t CEffectManager::GetSequenceCount() const
{
    return m_Current->second->sequences.size();
}

size_t CEffectManager::GetEffectObjectCount() const
{
    return m_Current->second->objects.size();
}

// Borrowed: no reference is added, so the pointer holds only as long as the map keeps the
// instance.
IEffect* CEffectManager::FindInstance(EffectHandle handle) const
{
    if (handle == EFFECT_HANDLE_NONE) {
        return nullptr;
    }
    const auto& instances = m_Current->second->instances;
    const auto found = instances.find(handle);
    return found != instances.end() ? found->second : nullptr;
}

// The pointer goes straight into the map and is good until that record is erased or its set is
// cleared.
SEffectSequenceRecord* CEffectManager::FindSequence(EffectHandle handle) const
{
    if (handle == EFFECT_HANDLE_NONE) {
        return nullptr;
    }
    auto& sequences = m_Current->second->sequences;
    const auto found = sequences.find(handle);
    return found != sequences.end() ? &found->second : nullptr;
}

// Creates an instance for each frame of the record that has come due. Answers false only when the
// sequencer is gone, which tells Update to drop the record; a single frame that fails does not end
// the sequence.
bool CEffectManager::FireDueFrames(SEffectSequenceRecord& record)
{
    CEffectSequencerBlueprint* sequencer = FindEffectSequencer(record.name.c_str());
    if (sequencer == nullptr) {
        if (FirstWarning("sequence:" + record.name)) {
            EchoDebugMessage("WARNING: Effect sequence %s is no longer loaded: its running effect is dropped",
                         record.name.c_str());
        }
        return false;
    }
    SEffectSet& set = *m_Current->second;
    for (size_t i = 0; i < record.frames.size();) {
        SEffectSequenceFrame& frame = record.frames[i];
        const float frameStart = record.startTime + frame.time;
        // Strictly before the clock: with a start of 10, a frame at 0.5 still waits at 10.5 and
        // fires in the first update past it. A frame at 0 of an effect started without delay
        // therefore needs the clock to move first.
        if (frame.fired != 0 || !(frameStart < m_Time)) {
            ++i;
            continue;
        }
        CEffectBlueprint* blueprint = sequencer->FindEffectBlueprint(frame.effectName.c_str());
        if (blueprint == nullptr) {
            // Looking again each frame would never find it: the frame goes.
            if (FirstWarning("frame:" + record.name + "/" + frame.effectName)) {
                EchoDebugMessage("WARNING: Effect sequence %s names no effect %s: the frame is dropped",
                             record.name.c_str(), frame.effectName.c_str());
            }
            record.frames.erase(record.frames.begin() + std::ptrdiff_t(i));
            continue;
        }
        IEffect* created = nullptr;
        // Only borrowed from the counter until Init succeeds, so a failed effect uses up no
        // handle.
        const EffectHandle handle = m_NextEffectHandle;
        const GFXVector3 position = ToVector(record.position);
        const int32_t kind = blueprint->GetEffectType();
        // Kind 0 makes an emitter and kind 1 a beam. Another kind, or a blueprint whose class does
        // not match its kind, leaves created null and ends in the warning below.
        if (kind == 0) {
            if (auto* emitterBlueprint = dynamic_cast<CEmitterBlueprint*>(blueprint)) {
                auto* emitter = new CEffectParticleEmitter();
                // This reference passes to the instance map on success; when Init fails, the
                // Release below gives it back.
                emitter->AddRef();
                emitter->SetScene(record.scene);
                // Init gets the time the frame was due, not the current clock, so a late update
                // does not move the effect's start.
                if (emitter->Init(emitterBlueprint, record.matrix.get(), position, ToVector(record.rotation), handle,
                                  frameStart, record.scale) != 0) {
                    created = emitter;
                } else {
                    emitter->Release();
                }
            }
        } else if (kind == 1) {
            if (auto* beamBlueprint = dynamic_cast<CBeamBlueprint*>(blueprint)) {
                auto* beam = new CEffectParticleBeam();
                beam->AddRef();
                beam->SetScene(record.scene);
                if (beam->Init(beamBlueprint, record.matrix.get(), position, ToVector(record.target), handle,
                               frameStart, record.scale, record.targetPointSet) != 0) {
                    // A target point set on the sequence before this frame
                    // fired holds for its beam too (Init takes no point).
                    if (record.targetPointSet != 0) {
                        beam->SetTargetPoint(ToVector(record.targetPoint));
                    }
                    created = beam;
                } else {
                    beam->Release();
                }
            }
        }
        if (created != nullptr) {
            ++m_NextEffectHandle;
            // An effect fired while its sequence is hidden has to start hidden as well.
            created->SetState(record.state, 1);
            set.instances.emplace(handle, created);
            record.children.push_back(handle);
        } else if (FirstWarning("init:" + record.name + "/" + frame.effectName)) {
            EchoDebugMessage("WARNING: Effect %s of sequence %s could not be made", frame.effectName.c_str(),
                         record.name.c_str());
        }
        // Set after a failure too; otherwise the same Init would be tried again in every update.
        frame.fired = 1;
        const int32_t indefinite = blueprint->GetIndefinite();
        blueprint->Release();
        // An ordinary frame is done once fired, and removing it lets Update see the list run
        // empty. Loops keep theirs for the test that a round is over, and indefinite ones stay to
        // hold the record. The frame reference must not be used after the erase.
        if (indefinite == 0 && record.loop == 0) {
            record.frames.erase(record.frames.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    sequencer->Release();
    return true;
}

// Starts the next round of a loop whose frames have all fired and whose length has run out.
// Answers false when the sequencer is gone, and Update then drops the record.
bool CEffectManager::RestartLoop(SEffectSequenceRecord& record, float remaining)
{
    CEffectSequencerBlueprint* sequencer = FindEffectSequencer(record.name.c_str());
    if (sequencer == nullptr) {
        return false;
    }
    // Each lookup hands over a reference, given back here. A name without a blueprint counts as
    // not indefinite.
    const auto isIndefinite = [sequencer](const SEffectSequenceFrame& frame) {
        CEffectBlueprint* blueprint = sequencer->FindEffectBlueprint(frame.effectName.c_str());
        const bool indefinite = blueprint != nullptr && blueprint->GetIndefinite() != 0;
        if (blueprint != nullptr) {
            blueprint->Release();
        }
        return indefinite;
    };
    // A loop without length would fire its frames in every update: it plays
    // once, keeping the frames of its indefinite effects (so that removing
    // the sequence still reaches them) and ending like any other sequence.
    if (!(record.duration > 0.0f)) {
        if (FirstWarning("loop:" + record.name)) {
            EchoDebugMessage("WARNING: Looping effect sequence %s lasts no time: it plays once", record.name.c_str());
        }
        std::erase_if(record.frames, [&isIndefinite](const SEffectSequenceFrame& frame) { return !isIndefinite(frame); });
        // From the next update on, the record takes the path of a sequence without a loop: it is
        // erased if no frame was kept, or else stays until it is removed.
        record.loop = 0;
        sequencer->Release();
        return true;
    }
    SEffectSequenceRecord fresh;
    sequencer->FillSequenceRecord(fresh);
    // An indefinite effect fired once still plays: firing it again each
    // round would pile copies up.
    for (SEffectSequenceFrame& frame : fresh.frames) {
        // Marked as fired, such a frame is passed over by FireDueFrames and still counts towards
        // the round being complete.
        frame.fired = isIndefinite(frame) ? 1 : 0;
    }
    sequencer->Release();
    // The same handle and everything the owner set on the sequence (children,
    // matrix, target point, state) stay; the frames and the start move on by
    // one round.
    record.frames = std::move(fresh.frames);
    // remaining is 0 or less here, so the round starts where the last one ended: start 10,
    // duration 4 and clock 14.1 give -0.1 and a new start of 14. Starting at the clock itself
    // would make the loop drift by part of a frame.
    record.startTime = m_Time + remaining;
    return true;
}

// Decides for each instance whether it is hidden, out of view or to be updated, and drops the dead
// ones.
void CEffectManager::UpdateInstances(float seconds)
{
    auto& instances = m_Current->second->instances;
    for (auto entry = instances.begin(); entry != instances.end();) {
        IEffect* instance = entry->second;
        if (instance->GetState() != 0) {
            // Hidden: it submits nothing and does not age.
            instance->SetCulled(1);
            // Skips the check for dead instances too, so a hidden effect is kept until it is shown
            // again or removed.
            ++entry;
            continue;
        }
        bool culled = false;
        if (CScene* scene = instance->GetScene()) {
            GFXVector3 minimum;
            GFXVector3 maximum;
            if (CFrustum* frustum = scene->GetFrustum(); frustum != nullptr && instance->GetBounds(&minimum, &maximum)) {
                CBoundingBox box;
                box.InitFromMinMax(minimum, maximum);
                culled = frustum->IsBoundingBoxOutsideFrustum(box);
            }
        }
        // Shown and not out of view: no longer culled, also when nothing
        // could be tested (no scene or bounds): an effect hidden and shown
        // again would otherwise stay culled and never emit again.
        instance->SetCulled(culled ? 1 : 0);
        // Out of view the instance gets no Update, but it is still asked below whether it is
        // alive.
        if (!culled) {
            instance->Update(m_Time, seconds);
        }
        if (instance->IsAlive() == 0) {
            // The iterator moves on before the instance is dropped, as its map entry is gone by
            // then.
            entry = instances.erase(entry);
            DropInstance(instance);
        } else {
            ++entry;
        }
    }
}

// Drops everything in a set but keeps the set. Both lists are swapped out before any OnRemove
// runs, so a call back into the manager finds them empty. The records need no such care, since
// they hold handles and no references to instances.
void CEffectManager::EmptySet(SEffectSet& set)
{
    std::vector<IEffectObject*> objects;
    objects.swap(set.objects);
    for (IEffectObject* object : objects) {
        object->OnRemove();
        object->Release();
    }
    set.sequences.clear();
    std::map<EffectHandle, IEffect*> instances;
    instances.swap(set.instances);
    for (auto& [handle, instance] : instances) {
        DropInstance(instance);
    }
}

// Copies handle and alpha of the current set's instances for GetEffectAlpha on other threads. It
// reads the live map without a lock, so it has to run on the manager's own thread.
void CEffectManager::TakeAlphaSnapshot()
{
    std::vector<std::pair<EffectHandle, float>> alphas;
    const auto& instances = m_Current->second->instances;
    alphas.reserve(instances.size());
    for (const auto& [handle, instance] : instances) {
        alphas.emplace_back(handle, instance->GetAlpha());
    }
    // Held for the swap alone, so a drawing thread does not wait while the list is built. The old
    // list is freed after the lock is released, because locals are destroyed in reverse order.
    std::lock_guard<std::mutex> hold(m_AlphaLock);
    m_AlphaSnapshot.swap(alphas);
}

// True the first time a key is seen by this manager. Callers put a prefix such as "start:" or
// "frame:" before the name, so one kind of warning does not silence another about the same effect.
bool CEffectManager::FirstWarning(const std::string& key)
{
    return m_Warned.insert(key).second;
}

int32_t CreateEffectManager()
{
    // Drops the manager of an earlier call first, so calling this twice does not leak one; its
    // effects go with it.
    DestroyEffectManager();
    g_CreatedManager = new CEffectManager();
    g_CreatedManager->AddRef();
    SetEffectManager(g_CreatedManager);
    return 1;
}

void DestroyEffectManager()
{
    if (g_CreatedManager == nullptr) {
        return;
    }
    // A different manager set in the meantime is left in place.
    if (GetEffectManager() == g_CreatedManager) {
        SetEffectManager(nullptr);
    }
    CEffectManager* manager = g_CreatedManager;
    // Cleared before the Release, so a nested call during the teardown finds nothing left to
    // destroy.
    g_CreatedManager = nullptr;
    manager->Release();
}
