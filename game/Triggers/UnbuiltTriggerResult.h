#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>
#include <utility>
#include <vector>

// A result of a kind whose action this game does not carry out yet. It
// keeps its kind, tag and every field it was given in order, so a trigger
// file read and written back loses nothing; run, it logs one "WARNING: "
// per kind and acts not at all, answering 0.
//
// Threads: the game thread only.
class CUnbuiltTriggerResult : public CGameTriggerResult
{
public:
    // kind and tag from the result table; defaultName is the kind's own
    // internal name.
    CUnbuiltTriggerResult(int32_t kind, const char* tag, const char* defaultName);

    // The fields as a count and (name, value) texts. Load answers 0 (logged)
    // for a count past what the archive holds.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // "InternalName" names it; every other field is kept in order.
    int SetField(const char* name, const char* value) override;
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return m_Kind; }
    const char* GetElementTag() const override { return m_Tag; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::vector<std::pair<std::string, std::string>>& GetFields() const { return m_Fields; }

private:
    int32_t m_Kind;
    const char* m_Tag;   // static text of the result table
    std::vector<std::pair<std::string, std::string>> m_Fields;
};
