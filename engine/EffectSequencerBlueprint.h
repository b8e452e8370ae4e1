#pragma once

#include "engine/Data/DataDefObject.h"
#include "engine/EffectSequenceFrame.h"
#include "engine/Tagged.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CBeamBlueprint;
class CEffectBlueprint;
class CEmitterBlueprint;
class CSaveArchive;
class CXMLFileCreator;
struct SEffectSequenceRecord;

// What the game starts by name ("SelectionParticle", a spell's effect): a
// definition ("EffectSequencer", type 50) that owns emitter and beam
// blueprints and a list of timed frames, each firing one of them at a time
// offset. Sequencers live in the registry (EffectSequencerRegistry.h) under
// the hash of their name; the effect manager copies a sequencer's frames
// into a running sequence.
//
// Tags: "LoopingEffect" or "OneShotEffect", "EffectTypeEmitter" when it has
// emitters, "EffectTypeBeam" when it has beams.
//
// Binary form: definition base, tags, name, display name, repeat flag, the
// frames (count, each frame), the emitters (count, each), the beams (count,
// each). Every count is checked against the bytes left.
//
// Reference counted and deleted at its last release (not kept alive): the
// registry holds one reference, a running lookup another. It holds one
// reference on each of its blueprints.
//
// Threads: filled by one loading thread (or the editor on the game thread),
// read-only on the game thread afterwards; no lock of its own (the registry
// guards only its map).
class CEffectSequencerBlueprint : public CDataDefObject, public CTagged
{
public:
    static constexpr const char* TAG = "EffectSequencer";
    static constexpr int32_t TYPE_ID = 50;
    // A "SequenceFrame" text is cut to this many characters before it is split.
    static constexpr size_t MAX_FRAME_TEXT = 255;

    CEffectSequencerBlueprint();
    ~CEffectSequencerBlueprint() override;

    // 1 when read whole; 0 with an "ERROR: " line (archive error set) for a
    // short or hostile stream, the sequencer then holding only what it read.
    // The name hash is recomputed from the name read.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // An emitter or beam blueprint goes to the end of its list with a
    // reference and its type tag. 1 when adopted; 0 for null or another type.
    int AddChild(CDataDefObject* child) override;
    // A new "EmitterBlueprint" or "BeamBlueprint" (with one reference for the
    // caller, and its type tag here); null for any other tag. Not yet a
    // child: AddChild adopts it.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "InternalName", "DisplayName", "SequenceFrame", "RepeatIndefinitely"
    // (letter case ignored) answer 1; anything else 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // Root "EffectBlueprints" with its "DataChecksum" block, then the one
    // "EffectSequencer" element. E_FAIL when the file exists and overwrite is
    // 0, else the writer's result.
    HRESULT WriteXML(const char* path, int overwrite) override;
    void ClearData() override { Clear(); }

    // The registry name and its HashName (0 for null or empty).
    void SetName(const char* name);
    // The effect file of a sequencer of that name in the folder:
    // "<folder><name>.xml" (a separator added when the folder lacks one).
    // Empty when the name is not a plain file name (IsPlainFileName), so a
    // name never leads outside the folder.
    static std::string MakeEffectFilePath(const char* folder, const char* name);
    const std::string& GetName() const { return m_Name; }
    int32_t GetSequenceNameHash() const { return m_NameHash; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const std::string& name) { m_DisplayName = name; }
    int32_t GetRepeatIndefinitely() const { return m_RepeatIndefinitely; }
    void SetRepeatIndefinitely(int32_t repeat) { m_RepeatIndefinitely = repeat; }

    // Frames by position; out of range reads 0 or an empty name, writes nothing.
    size_t GetFrameCount() const { return m_Frames.size(); }
    const std::vector<SEffectSequenceFrame>& GetFrames() const { return m_Frames; }
    void AddFrame(const char* effectName, float time);
    float GetFrameTime(size_t index) const;
    void SetFrameTime(size_t index, float time);
    void GetFrameEffectName(size_t index, std::string& name) const;
    // The first frame naming oldName (letter case counts) takes newName.
    // 1 when one was renamed.
    int RenameFrameEffect(const char* oldName, const char* newName);
    // Removes the frame, then its blueprint unless another frame names it.
    void RemoveFrame(size_t index);
    // Removes the blueprint of that name when no frame names it any more.
    void RemoveUnusedEffect(const char* name);

    // Borrowed: valid while the sequencer keeps them.
    size_t GetEmitterCount() const { return m_Emitters.size(); }
    CEmitterBlueprint* GetEmitter(size_t index) const;
    size_t GetBeamCount() const { return m_Beams.size(); }
    CBeamBlueprint* GetBeam(size_t index) const;
    // Each takes a reference and adds its type tag; null is ignored.
    void AddEmitter(CEmitterBlueprint* emitter);
    void AddBeam(CBeamBlueprint* beam);
    // The emitter, else the beam, of that internal name (hash and name, case
    // ignored), with a reference for the caller; null when neither exists.
    CEffectBlueprint* FindEffectBlueprint(const char* name) const;
    // Releases and removes the emitter of that name, else the beam, then
    // rebuilds the tags; nothing when neither exists.
    void RemoveChildEffect(const char* name);

    // Seconds: the latest end over the frames (frame time plus its
    // blueprint's total duration; the time alone for a missing blueprint);
    // 0 without frames.
    float GetDuration() const;
    // Emitters become "Emitter1".., beams "Beam1"..; the first frame naming
    // each old name follows it.
    void RenameChildren();
    void RefreshTags();
    // Takes the other's internal name (as name too; the name hash stays),
    // display name, repeat flag and frames, and appends copies of its
    // blueprints. 0 for null, else 1.
    int CopyFrom(const CEffectSequencerBlueprint* other);
    // Makes this sequencer an exact copy of the other: its own blueprints
    // released first, then CopyFrom's fields with every blueprint copied by
    // CopyAllFrom (depth bias and point light kept), and the other's registry
    // name (and hash). The copy is not registered: the editor's backup. 0 for
    // null, else 1.
    int CopyAllFrom(const CEffectSequencerBlueprint* other);
    // Empties frames and tags and releases every blueprint.
    void Clear();
    // For the effect manager: the record's frames become a copy of these
    // (unless they are these), its loop flag the low byte of the repeat
    // flag; the tags are rebuilt.
    void FillSequenceRecord(SEffectSequenceRecord& record);

private:
    // Ends on the first read that fails; false then.
    bool LoadChildren(CSaveArchive* archive);
    void ReleaseChildren();
    // CopyFrom's fields, and copies of the other's blueprints appended (each
    // copied by CopyAllFrom when exact, else by CopyFrom).
    void CopyFieldsAndChildren(const CEffectSequencerBlueprint& other, bool exact);

    std::string m_Name;
    std::string m_DisplayName;
    int32_t m_NameHash = 0;   // HashName of m_Name: the registry key
    std::vector<SEffectSequenceFrame> m_Frames;   // file order
    std::vector<CEmitterBlueprint*> m_Emitters;   // one reference each
    std::vector<CBeamBlueprint*> m_Beams;         // one reference each
    int32_t m_RepeatIndefinitely = 0;
};
