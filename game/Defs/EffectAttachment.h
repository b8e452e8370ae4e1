#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/Defs/DefArchiveFields.h"

#include <cstdint>

// A particle effect attached to a model (XML element "EffectAttachment",
// type id 165), a child of item models and unit types. The effect graphics
// that give its fields meaning are their own subsystem: until they exist it
// keeps every field as a (tag, text) pair and answers "DetailedViewOnly"
// (default 1: shown only in detailed views).
//
// Threads: filled by one loading thread, then read only.
class CEffectAttachment : public CDataDefObject
{
public:
    static constexpr const char* TAG = "EffectAttachment";
    static constexpr int32_t TYPE_ID = 165;

    CEffectAttachment() = default;
    ~CEffectAttachment() override;

    // The base record, then the pairs (int32 count, tag and text each).
    // 1 when read whole; 0 for a null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Keeps every non-empty tag: 1; 0 for a null or empty tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { m_Fields.clear(); }

    // The last "DetailedViewOnly" read (any letter case); 1 when none.
    int32_t GetDetailedViewOnly() const;
    const DefFieldPairs& GetFields() const { return m_Fields; }

private:
    DefFieldPairs m_Fields;   // in document order
};
