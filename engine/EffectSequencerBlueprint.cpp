/*
 * Holds an effect's definition in memory and moves it between the binary archive, the XML text
 * fields and the running sequence. Frames refer to emitter and beam blueprints by name alone, so
 * playing, measuring and pruning all go through a look-up that ignores letter case. Each blueprint
 * in the two lists carries one counted reference owned by the sequencer, and the paths that drop
 * an entry release it. Load and Save must keep the same field order, since the stream has no field
 * names. Tags are derived from the repeat flag and the two lists, and RefreshTags rebuilds them
 * after larger changes.
 */
#include "engine/EffectSequencerBlueprint.h"

#include "engine/BeamBlueprint.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/EffectSequenceRecord.h"
#include "engine/EmitterBlueprint.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace
{
// The least bytes a frame takes in a stream: an empty name, time and fired.
constexpr size_t FRAME_STREAM_BYTES = 12;
// The least bytes a blueprint takes: far more, but every count is checked
// again by the reads that follow, so a lower bound is enough here.
constexpr size_t BLUEPRINT_STREAM_BYTES = 4;

// The blueprint of a list whose internal name is the name: the hash first,
// then the name itself, so that two names sharing a hash stay apart.
template <class T>
typename std::vector<T*>::const_iterator FindByName(const std::vector<T*>& list, const char* name)
{
    // The wanted hash is worked out once, before the scan. When two entries share a name, the
    // earlier one in the list is the one found.
    const int32_t hash = HashDefName(name);
    return std::find_if(list.begin(), list.end(), [&](const T* blueprint) {
        return blueprint->GetNameHash() == hash && platform::EqualsNoCase(blueprint->GetInternalName(), name);
    });
}

// A blueprint the sequencer makes itself carries its tag and type as the
// factory would have stamped them.
template <class T>
T* NewChild(const char* name)
{
    // No reference is taken here. CreateChild and AppendCopies each call AddRef on the result, and
    // that reference is what keeps the object alive.
    T* child = new T();
    child->SetTagName(T::TAG);
    child->SetTypeID(T::TYPE_ID);
    if (name != nullptr && name[0] != '\0') {
        child->SetInternalName(name, 0);
    }
    return child;
}

template <class T>
void ReleaseAll(std::vector<T*>& list)
{
    // The list is emptied by the swap before the first Release, so the member never holds a
    // pointer to a blueprint that is already gone.
    std::vector<T*> released;
    released.swap(list);
    for (T* blueprint : released) {
        blueprint->Release();
    }
}

// A copy of each of from's blueprints appended to into (one reference
// each), copied whole when exact.
template <class T>
void AppendCopies(std::vector<T*>& into, const std::vector<T*>& from, bool exact)
{
    // The two vectors must differ: pushing into the one being walked would invalidate the
    // iterators. CopyFrom and CopyAllFrom turn a self-copy away before they get here.
    for (const T* source : from) {
        T* copy = NewChild<T>(nullptr);
        if (exact) {
            copy->CopyAllFrom(source);
        } else {
            copy->CopyFrom(source);
        }
        into.push_back(copy);
        copy->AddRef();
    }
}
} // namespace

// Writes the fields in the order SEffectSequenceFrame::Load reads them; a change to one needs the
// same change to the other.
void SEffectSequenceFrame::Save(CSaveArchive* archive) const
{
    archive->WriteString(effectName);
    archive->WriteFloat(time);
    archive->WriteInt32(fired);
}

// The reads run through without a test between them, and the archive's error flag, looked at once
// at the end, answers for all three.
int SEffectSequenceFrame::Load(CSaveArchive* archive)
{
    archive->ReadString(effectName);
    time = archive->ReadFloat();
    fired = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

CEffectSequencerBlueprint::CEffectSequencerBlueprint()
{
    // The registry and whoever looks a sequencer up share it by reference;
    // the last release frees it, so clearing the registry never frees one
    // that is still held.
    SetKeepAlive(0);
}

// Gives back the sequencer's own reference on each blueprint; one that somebody else still holds
// outlives the sequencer.
CEffectSequencerBlueprint::~CEffectSequencerBlueprint()
{
    Clear();
}

int CEffectSequencerBlueprint::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    ClearTags();
    if (ReadTags(archive) == 0) {
        return 0;
    }
    // The name waits in a local until the header fields are known to be whole, so a stream that
    // breaks off here leaves the old name, hash and frames. The display name and repeat flag are
    // overwritten at once.
    std::string name;
    archive->ReadString(name);
    archive->ReadString(m_DisplayName);
    m_RepeatIndefinitely = archive->ReadInt32();
    // The count is checked against the bytes left at 12 bytes a frame, which bounds the resize
    // below: with 120 bytes left, no more than 10 frames can be claimed.
    const uint32_t frameCount = archive->ReadCount(FRAME_STREAM_BYTES);
    if (archive->HasError()) {
        return 0;
    }
    // The hash is not part of the stream, so the name goes through SetName, which computes it
    // again.
    SetName(name.c_str());
    m_Frames.clear();
    m_Frames.resize(frameCount);
    for (SEffectSequenceFrame& frame : m_Frames) {
        if (frame.Load(archive) == 0) {
            return 0;
        }
    }
    return LoadChildren(archive) ? 1 : 0;
}

int CEffectSequencerBlueprint::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // From here on the order mirrors Load and then LoadChildren: tags, names, repeat flag, frames,
    // emitters, beams, with a count in front of each list.
    WriteTags(archive);
    archive->WriteString(m_Name);
    archive->WriteString(m_DisplayName);
    archive->WriteInt32(m_RepeatIndefinitely);
    archive->WriteUInt32(uint32_t(m_Frames.size()));
    for (const SEffectSequenceFrame& frame : m_Frames) {
        frame.Save(archive);
    }
    archive->WriteUInt32(uint32_t(m_Emitters.size()));
    for (CEmitterBlueprint* emitter : m_Emitters) {
        emitter->Save(archive);
    }
    archive->WriteUInt32(uint32_t(m_Beams.size()));
    for (CBeamBlueprint* beam : m_Beams) {
        beam->Save(archive);
    }
    return archive->HasError() ? 0 : 1;
}

int CEffectSequencerBlueprint::AddChild(CDataDefObject* child)
{
    // A dynamic_cast of null yields null, so a null child falls through both tests to the 0 at the
    // end.
    if (CEmitterBlueprint* emitter = dynamic_cast<CEmitterBlueprint*>(child)) {
        AddEmitter(emitter);
        return 1;
    }
    if (CBeamBlueprint* beam = dynamic_cast<CBeamBlueprint*>(child)) {
        AddBeam(beam);
        return 1;
    }
    return 0;
}

CDataDefObject* CEffectSequencerBlueprint::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    CDataDefObject* child = nullptr;
    if (platform::EqualsNoCase(tag, CEmitterBlueprint::TAG)) {
        child = NewChild<CEmitterBlueprint>(name);
        AddTag("EffectTypeEmitter");
    } else if (platform::EqualsNoCase(tag, CBeamBlueprint::TAG)) {
        child = NewChild<CBeamBlueprint>(name);
        AddTag("EffectTypeBeam");
    } else {
        return nullptr;
    }
    // This reference belongs to the caller. AddChild takes another for the list, so the caller
    // still releases its own after handing the child over.
    child->AddRef();
    return child;
}

int CEffectSequencerBlueprint::SetField(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr) {
        return 0;
    }
    using platform::EqualsNoCase;
    if (EqualsNoCase(name, "InternalName")) {
        // The registry key stays the one the sequencer was made under.
        SetInternalName(value, 0);
        // Assigned directly, because SetName would also recompute m_NameHash.
        m_Name = value;
    } else if (EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = value;
    } else if (EqualsNoCase(name, "SequenceFrame")) {
        // "Spark, 1.5, 9" gives the name "Spark" and the time "1.5"; whatever follows a second
        // comma is ignored. Without a comma, substr takes the whole text as the name and rest
        // stays empty, so the time is found missing below. A comma beyond the first 255 characters
        // counts as absent.
        const std::string_view text = std::string_view(value).substr(0, MAX_FRAME_TEXT);
        const size_t comma = text.find(',');
        const std::string effectName(platform::TrimAsciiSpace(text.substr(0, comma)));
        const std::string_view rest = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::string timeText(platform::TrimAsciiSpace(rest.substr(0, rest.find(','))));
        // Both the name and the time are needed: a frame without a time
        // would fire at an arbitrary moment.
        if (effectName.empty() || timeText.empty()) {
            EchoDebugMessage("WARNING: EffectSequencer '%s' in '%s': SequenceFrame '%s' needs an effect name and a "
                             "time; ignored",
                             GetInternalName(), GetSourceFile(), value);
            // Still 1: the field name was recognised, and only its value was dropped.
            return 1;
        }
        AddFrame(effectName.c_str(), float(ParseDataDouble(timeText.c_str())));
    } else if (EqualsNoCase(name, "RepeatIndefinitely")) {
        m_RepeatIndefinitely = ParseDataInt32(value);
        // This only adds a tag; RefreshTags is what clears one left by an earlier value.
        AddTag(m_RepeatIndefinitely != 0 ? "LoopingEffect" : "OneShotEffect");
    } else {
        return 0;
    }
    return 1;
}

HRESULT CEffectSequencerBlueprint::WriteXML(const char* path, int overwrite)
{
    if (!CanWriteEffectFile(path, overwrite)) {
        return E_FAIL;
    }
    CXMLFileCreator writer("EffectBlueprints", "ISO-8859-1", nullptr, true);
    AddEffectFileChecksum(writer);
    pugi::xml_node element = writer.AddElement(pugi::xml_node(), TAG);
    writer.AddAttribute(element, nullptr, "InternalName", GetInternalName());
    writer.AddTextElement(element, "DisplayName", m_DisplayName);
    writer.AddLongElement(element, "RepeatIndefinitely", m_RepeatIndefinitely);
    for (const CEmitterBlueprint* emitter : m_Emitters) {
        emitter->WriteElements(writer, writer.AddElement(element, CEmitterBlueprint::TAG));
    }
    for (const CBeamBlueprint* beam : m_Beams) {
        beam->WriteElements(writer, writer.AddElement(element, CBeamBlueprint::TAG));
    }
    for (const SEffectSequenceFrame& frame : m_Frames) {
        char time[64];
        // The form SetField splits again: a frame "Spark" at 0.5 becomes "Spark,0.500000". Six
        // decimals are kept, so finer differences in time are lost. The largest float needs 39
        // digits before the point, which fits in the 64 characters.
        std::snprintf(time, sizeof(time), "%f", double(frame.time));
        writer.AddTextElement(element, "SequenceFrame", frame.effectName + "," + time);
    }
    // Whether an existing file may be replaced was settled by CanWriteEffectFile at the top, so
    // overwrite is not consulted again.
    return writer.Save(path, 1);
}

// The only place that changes m_NameHash. Other code that assigns m_Name leaves the hash, and so
// the registry key, as it was.
void CEffectSequencerBlueprint::SetName(const char* name)
{
    m_Name = name != nullptr ? name : "";
    m_NameHash = int32_t(HashName(name));
}

// Frames are kept in the order they arrive, not sorted by time, and the name is not checked
// against the blueprints, so a frame may be added before its blueprint is.
void CEffectSequencerBlueprint::AddFrame(const char* effectName, float time)
{
    SEffectSequenceFrame frame;
    frame.effectName = effectName != nullptr ? effectName : "";
    frame.time = time;
    m_Frames.push_back(frame);
}

float CEffectSequencerBlueprint::GetFrameTime(size_t index) const
{
    return index < m_Frames.size() ? m_Frames[index].time : 0.0f;
}

void CEffectSequencerBlueprint::SetFrameTime(size_t index, float time)
{
    if (index < m_Frames.size()) {
        m_Frames[index].time = time;
    }
}

void CEffectSequencerBlueprint::GetFrameEffectName(size_t index, std::string& name) const
{
    name = index < m_Frames.size() ? m_Frames[index].effectName : std::string();
}

int CEffectSequencerBlueprint::RenameFrameEffect(const char* oldName, const char* newName)
{
    if (oldName == nullptr || newName == nullptr) {
        return 0;
    }
    for (SEffectSequenceFrame& frame : m_Frames) {
        if (frame.effectName == oldName) {
            frame.effectName = newName;
            return 1;
        }
    }
    return 0;
}

void CEffectSequencerBlueprint::RemoveFrame(size_t index)
{
    if (index >= m_Frames.size()) {
        return;
    }
    // The name is copied because erase destroys the frame's string. The erase must come before
    // RemoveUnusedEffect, or the frame being removed would itself count as a user of the
    // blueprint.
    const std::string name = m_Frames[index].effectName;
    m_Frames.erase(m_Frames.begin() + std::ptrdiff_t(index));
    RemoveUnusedEffect(name.c_str());
}

void CEffectSequencerBlueprint::RemoveUnusedEffect(const char* name)
{
    if (name == nullptr) {
        return;
    }
    // Frames reach their blueprints by a look-up that ignores letter case.
    const bool named = std::any_of(m_Frames.begin(), m_Frames.end(), [name](const SEffectSequenceFrame& frame) {
        return platform::EqualsNoCase(frame.effectName, name);
    });
    if (!named) {
        RemoveChildEffect(name);
    }
}

CEmitterBlueprint* CEffectSequencerBlueprint::GetEmitter(size_t index) const
{
    return index < m_Emitters.size() ? m_Emitters[index] : nullptr;
}

CBeamBlueprint* CEffectSequencerBlueprint::GetBeam(size_t index) const
{
    return index < m_Beams.size() ? m_Beams[index] : nullptr;
}

void CEffectSequencerBlueprint::AddEmitter(CEmitterBlueprint* emitter)
{
    if (emitter == nullptr) {
        return;
    }
    // There is no test for duplicates: an emitter added twice sits in the list twice, with one
    // reference for each entry.
    emitter->AddRef();
    m_Emitters.push_back(emitter);
    AddTag("EffectTypeEmitter");
}

void CEffectSequencerBlueprint::AddBeam(CBeamBlueprint* beam)
{
    if (beam == nullptr) {
        return;
    }
    beam->AddRef();
    m_Beams.push_back(beam);
    AddTag("EffectTypeBeam");
}

CEffectBlueprint* CEffectSequencerBlueprint::FindEffectBlueprint(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    CEffectBlueprint* found = nullptr;
    // Emitters are searched first, so an emitter hides a beam of the same name. RemoveChildEffect
    // searches in the same order and therefore removes the blueprint this look-up would return.
    if (auto emitter = FindByName(m_Emitters, name); emitter != m_Emitters.end()) {
        found = *emitter;
    } else if (auto beam = FindByName(m_Beams, name); beam != m_Beams.end()) {
        found = *beam;
    }
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

void CEffectSequencerBlueprint::RemoveChildEffect(const char* name)
{
    if (name == nullptr) {
        return;
    }
    if (auto emitter = FindByName(m_Emitters, name); emitter != m_Emitters.end()) {
        // The pointer is saved because erase invalidates the iterator. The name is not read after
        // the Release, so a caller may pass the blueprint's own internal name.
        CEmitterBlueprint* removed = *emitter;
        m_Emitters.erase(emitter);
        removed->Release();
    } else if (auto beam = FindByName(m_Beams, name); beam != m_Beams.end()) {
        CBeamBlueprint* removed = *beam;
        m_Beams.erase(beam);
        removed->Release();
    } else {
        return;
    }
    RefreshTags();
}

float CEffectSequencerBlueprint::GetDuration() const
{
    if (m_Frames.empty()) {
        return 0.0f;
    }
    // Each frame is visited because the last one to start need not be the last to end. An effect
    // of 3 seconds at 0 and one of 1 second at 1.5 end at 3 and 2.5, so the result is 3. Starting
    // from the first frame's time rather than 0 allows a negative result when the times are
    // negative.
    float duration = m_Frames.front().time;
    for (const SEffectSequenceFrame& frame : m_Frames) {
        float end = frame.time;
        if (CEffectBlueprint* blueprint = FindEffectBlueprint(frame.effectName.c_str())) {
            end += blueprint->GetTotalDuration();
            // Gives back the reference FindEffectBlueprint took for this call.
            blueprint->Release();
        }
        duration = std::max(duration, end);
    }
    return duration;
}

void CEffectSequencerBlueprint::RenameChildren()
{
    char newName[32];
    unsigned long number = 1;
    for (CEmitterBlueprint* emitter : m_Emitters) {
        std::snprintf(newName, sizeof(newName), "Emitter%lu", number++);
        // Copied before SetInternalName replaces the text it came from. The frame and the
        // blueprint have to change together, since the name is their only link.
        const std::string oldName = emitter->GetInternalName();
        RenameFrameEffect(oldName.c_str(), newName);
        emitter->SetInternalName(newName, 1);
    }
    number = 1;
    for (CBeamBlueprint* beam : m_Beams) {
        std::snprintf(newName, sizeof(newName), "Beam%lu", number++);
        const std::string oldName = beam->GetInternalName();
        RenameFrameEffect(oldName.c_str(), newName);
        beam->SetInternalName(newName, 1);
    }
}

void CEffectSequencerBlueprint::RefreshTags()
{
    // Clears every tag, including those read from a stream, so a tag other than the ones added
    // below does not survive.
    ClearTags();
    AddTag(m_RepeatIndefinitely != 0 ? "LoopingEffect" : "OneShotEffect");
    if (!m_Emitters.empty()) {
        AddTag("EffectTypeEmitter");
    }
    if (!m_Beams.empty()) {
        AddTag("EffectTypeBeam");
    }
}

void CEffectSequencerBlueprint::CopyFieldsAndChildren(const CEffectSequencerBlueprint& other, bool exact)
{
    // The name follows the internal name; the registry key does not move.
    m_Name = other.GetInternalName();
    SetInternalName(other.GetInternalName(), 1);
    m_DisplayName = other.m_DisplayName;
    m_RepeatIndefinitely = other.m_RepeatIndefinitely;
    m_Frames = other.m_Frames;
    // Frames are replaced but blueprints are appended. Blueprints already here stay in front of
    // the copies, and on equal names a look-up finds them first, unless the caller emptied the
    // lists as CopyAllFrom does.
    AppendCopies(m_Emitters, other.m_Emitters, exact);
    AppendCopies(m_Beams, other.m_Beams, exact);
}

int CEffectSequencerBlueprint::CopyFrom(const CEffectSequencerBlueprint* other)
{
    if (other == nullptr) {
        return 0;
    }
    if (other == this) {
        return 1;
    }
    CopyFieldsAndChildren(*other, false);
    RefreshTags();
    return 1;
}

int CEffectSequencerBlueprint::CopyAllFrom(const CEffectSequencerBlueprint* other)
{
    if (other == nullptr) {
        return 0;
    }
    // Must come before ReleaseChildren, which would otherwise release the very blueprints that are
    // to be copied.
    if (other == this) {
        return 1;
    }
    ReleaseChildren();
    CopyFieldsAndChildren(*other, true);
    // Has to follow CopyFieldsAndChildren, which sets m_Name to the other's internal name and
    // leaves the hash alone; this puts the registry name in place and brings the hash into step.
    SetName(other->m_Name.c_str());
    RefreshTags();
    return 1;
}

std::string CEffectSequencerBlueprint::MakeEffectFilePath(const char* folder, const char* name)
{
    // The test sees the name without its extension, which is added afterwards, so callers pass
    // "Glow" and not "Glow.xml".
    if (name == nullptr || !IsPlainFileName(name)) {
        return std::string();
    }
    return JoinPath(folder != nullptr ? folder : "", std::string(name) + ".xml");
}

// The names, the hash and the repeat flag are left as they are, so a cleared sequencer keeps its
// identity and can be filled again.
void CEffectSequencerBlueprint::Clear()
{
    m_Frames.clear();
    ClearTags();
    ReleaseChildren();
}

void CEffectSequencerBlueprint::FillSequenceRecord(SEffectSequenceRecord& record)
{
    if (&record.frames != &m_Frames) {
        record.frames = m_Frames;
    }
    // Only the low byte is kept: 1 gives 1, -1 gives 255 and 256 gives 0.
    record.loop = uint8_t(m_RepeatIndefinitely & 0xFF);
    RefreshTags();
}

bool CEffectSequencerBlueprint::LoadChildren(CSaveArchive* archive)
{
    // Children from before the load go first, so loading replaces the lists and does not add to
    // them.
    ReleaseChildren();
    const uint32_t emitterCount = archive->ReadCount(BLUEPRINT_STREAM_BYTES);
    for (uint32_t i = 0; i < emitterCount && !archive->HasError(); ++i) {
        CEmitterBlueprint* emitter = new CEmitterBlueprint();
        // Taken before Load so that a blueprint that fails to load can be freed by the Release
        // below. On success this same reference becomes the list's, which is why the pointer is
        // pushed directly: AddEmitter would take a second one.
        emitter->AddRef();
        if (emitter->Load(archive) != 0) {
            m_Emitters.push_back(emitter);
        } else {
            emitter->Release();
        }
    }
    // After an error the beam count is taken as 0 without touching the archive, so the loop is
    // skipped and the function reports the failure.
    const uint32_t beamCount = archive->HasError() ? 0 : archive->ReadCount(BLUEPRINT_STREAM_BYTES);
    for (uint32_t i = 0; i < beamCount && !archive->HasError(); ++i) {
        CBeamBlueprint* beam = new CBeamBlueprint();
        beam->AddRef();
        if (beam->Load(archive) != 0) {
            m_Beams.push_back(beam);
        } else {
            beam->Release();
        }
    }
    return !archive->HasError();
}

void CEffectSequencerBlueprint::ReleaseChildren()
{
    ReleaseAll(m_Emitters);
    ReleaseAll(m_Beams);
}
