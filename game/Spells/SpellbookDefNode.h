#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

// One node of a spell book (XML element "SpellbookNode", type id 58): the
// spell it teaches, the cost of learning it, whether it starts researched
// or known, and the numbers of the nodes it links to. Every node gets a
// number from a process-wide counter that never goes down.
//
// Threads: the counter is atomic; a node is filled by one loading thread.
class CSpellbookDefNode : public CDataDefObject
{
public:
    static constexpr const char* TAG = "SpellbookNode";
    static constexpr int32_t TYPE_ID = 58;

    // Takes the counter's current number.
    CSpellbookDefNode();
    CSpellbookDefNode(const CSpellbookDefNode&) = delete;
    CSpellbookDefNode& operator=(const CSpellbookDefNode&) = delete;
    ~CSpellbookDefNode() override = default;

    // After the base: text "SpellDef", text "DisplayName", float32
    // "LearningCost", int32 "StartingResearch", int32 "StartingKnown",
    // int32 node number; from version 230 on an int32 count and the
    // "NodeLink" numbers. Raises the counter past the number read. 1 when
    // read whole; 0 for a short stream or a hostile count.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Tags without regard to case; 1 for the node's tags, else 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    int32_t GetNodeNumber() const { return m_NodeNumber; }
    const std::string& GetSpellDefName() const { return m_SpellDef; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    float GetLearningCost() const { return m_LearningCost; }
    const std::vector<int32_t>& GetNodeLinks() const { return m_NodeLinks; }
    int32_t IsStartingResearch() const { return m_StartingResearch; }
    int32_t IsStartingKnown() const { return m_StartingKnown; }

    // The number the next node takes.
    static uint32_t GetNextNodeNumber();

private:
    int32_t m_NodeNumber;
    std::string m_SpellDef;
    std::string m_DisplayName;
    float m_LearningCost = 0.0f;
    std::vector<int32_t> m_NodeLinks;
    int32_t m_StartingResearch = 0;
    int32_t m_StartingKnown = 0;
};
