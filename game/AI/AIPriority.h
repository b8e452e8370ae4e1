#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// A named number with a type (XML element "AIPriority", type id 152): what
// a game phase or a construction priority of a computer player's
// personality weighs, keyed by its internal name in its owner.
//
// Threads: filled by one loading thread, then read only.
class CAIPriority : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIPriority";
    static constexpr int32_t TYPE_ID = 152;

    // After the base: "Type", "PriorityValue". Load starts from value 0; 1
    // when read whole, 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "InternalName", "PriorityValue" (atof), "Type", any letter case; 0
    // for anything else.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override;

    float GetPriorityValue() const { return m_PriorityValue; }
    const std::string& GetType() const { return m_Type; }

private:
    float m_PriorityValue = 0.0f;
    std::string m_Type;
};

template <class T>
class CAIKeyedDefs;

// The children of the two priority holders (game phases and construction
// priorities): a priority waits in the list until loading ends (1);
// anything else is refused (0).
int AddPendingPriority(CAIKeyedDefs<CAIPriority>& priorities, CDataDefObject* child);
// A new priority for its tag, any letter case (one reference for the
// caller); null for any other tag.
CDataDefObject* NewPriorityForTag(const char* tag);
