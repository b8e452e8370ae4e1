#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CSpellbookDefNode;

// A named, priced collection of spell-book nodes (XML element "Spellbook",
// type id 57); the spell repository keeps every book (SpellRepository.h).
//
// Threads: filled by one loading thread, then read only.
class CSpellbookDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Spellbook";
    static constexpr int32_t TYPE_ID = 57;

    CSpellbookDef() = default;
    CSpellbookDef(const CSpellbookDef&) = delete;
    CSpellbookDef& operator=(const CSpellbookDef&) = delete;
    ~CSpellbookDef() override;

    // After the base: text "DisplayName", text "Icon", int32
    // "IsAvailableForSovereignCustomization", int32 "Cost", int32 node count
    // and each node's record. The nodes held before are released first. 1
    // when read whole; 0 for a short stream, a hostile count or a node of
    // another type.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // Takes a node of type 58 and of the node class; else 0.
    int AddChild(CDataDefObject* child) override;
    // A new node (one reference, not named here) for "SpellbookNode" in any
    // case; else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Tags without regard to case; 1 for the book's tags, else 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    // Reset.
    void ClearData() override;

    // Releases every node and empties the list.
    void Reset();

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetIcon() const { return m_Icon; }
    int32_t GetCost() const { return m_Cost; }
    int32_t IsAvailableForSovereignCustomization() const { return m_IsAvailableForSovereignCustomization; }
    int32_t GetNodeCount() const { return int32_t(m_Nodes.size()); }
    // Borrowed: valid while the book holds its nodes.
    const std::vector<CSpellbookDefNode*>& GetNodes() const { return m_Nodes; }

private:
    std::string m_DisplayName;
    std::string m_Icon;
    int32_t m_Cost = 0;
    int32_t m_IsAvailableForSovereignCustomization = 1;
    std::vector<CSpellbookDefNode*> m_Nodes;   // one reference each
};
