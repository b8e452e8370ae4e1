#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

class CSaveArchive;
class CXMLFileCreator;

// What an effect trigger starts: a named effect sequence placed relative to
// the object that shows it (world units, the height on the second axis).
struct SEffectTriggerData
{
    // Name, effect name, scale, local position x, y, z, local target x, y,
    // z, indefinite repeat (4-byte values; texts as the archive writes them).
    void Write(CSaveArchive* archive) const;
    // Reads what Write wrote; a short stream leaves the archive's error set.
    void Read(CSaveArchive* archive);

    std::string name;         // the trigger's own name
    std::string effectName;   // the effect sequencer to start
    float localPosition[3] = {0.0f, 0.0f, 0.0f};
    float localTarget[3] = {0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    int32_t indefiniteRepeat = 0;   // nonzero: the sequence starts again whenever it ends
};

// An effect placed on a tile design (or another holder): the definition of
// the "EffectTrigger" element, made as a child of its holder. A new trigger
// has empty names, no offset, scale 1 and both flags 0.
//
// Threads: filled by one loading thread, read-only afterwards; the tile
// editor changes its holder's triggers on the game thread.
class CEffectTriggerDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "EffectTrigger";
    static constexpr int32_t TYPE_ID = 51;
    // The text of a vector element read: the rest is ignored.
    static constexpr size_t MAX_VECTOR_TEXT = 30;

    CEffectTriggerDef() = default;

    // The definition base, spawn on creation, then the trigger data. Load: 1
    // when the whole record was read, 0 on a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "InternalName" (the definition's name when none is set, and the
    // data's name), "EffectName", "LocalPosition", "LocalTarget", "Scale",
    // "IndefiniteRepeat", "SpawnOnCreation", in any letter case; 0 for
    // anything else.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // The trigger alone in a file of root "EffectTriggers". E_FAIL when the
    // file exists and overwrite is 0, else the writer's result.
    HRESULT WriteXML(const char* path, int overwrite) override;
    void ClearData() override;

    // Fills an "EffectTrigger" element already made: its "InternalName"
    // attribute, then "EffectName", "LocalPosition", "LocalTarget", "Scale",
    // "IndefiniteRepeat" and "SpawnOnCreation".
    void WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node element) const;

    const SEffectTriggerData& GetData() const { return m_Data; }
    SEffectTriggerData& GetData() { return m_Data; }
    int32_t GetSpawnOnCreation() const { return m_SpawnOnCreation; }
    void SetSpawnOnCreation(int32_t spawn) { m_SpawnOnCreation = spawn; }

private:
    SEffectTriggerData m_Data;
    int32_t m_SpawnOnCreation = 0;   // nonzero: starts as soon as its object is made
};
