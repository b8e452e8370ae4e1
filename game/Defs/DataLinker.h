#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

// A link from a dungeon room to another room (XML element "Link", type id
// 67, a child of "Room"): the ID of the room it leads to, a Type text, and
// prerequisites that only the definition image carries.
//
// Threads: filled by one loading thread, then read only.
class CDataLinker : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Link";
    static constexpr int32_t TYPE_ID = 67;

    CDataLinker();
    // A copy with the same ID and Type sharing the same prerequisites (a
    // reference of its own on each).
    explicit CDataLinker(const CDataLinker* source);
    ~CDataLinker() override;
    CDataLinker(const CDataLinker&) = delete;
    CDataLinker& operator=(const CDataLinker&) = delete;

    // The base form; Type (text), ID (int32), the prerequisites (int32
    // count and records). Load resets first; 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "ID", "Type", any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // ID -1, Type empty, prerequisites released.
    void Reset();

    int32_t GetLinkedID() const { return m_ID; }
    const std::string& GetType() const { return m_Type; }
    // Borrowed; the link holds one reference on each.
    const std::vector<CDataDefObject*>& GetPrereqs() const { return m_Prereqs; }

private:
    int32_t m_ID = -1;
    std::string m_Type;
    std::vector<CDataDefObject*> m_Prereqs;   // one reference each
};
