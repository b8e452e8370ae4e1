#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

namespace NameGenerator
{
// One production of a name ruleset ("ProductionRule", type id 47): the
// placeholder it replaces ("S" for "{S}"), the text put in its place (which
// may hold placeholders of its own) and its share of the draws. The registry
// lists every rule read from XML and hands it to the ruleset it stands in.
//
// Threads: filled by one loading thread, read-only afterwards.
class CProductionRule : public CDataDefObject
{
public:
    static constexpr const char* TAG = "ProductionRule";
    static constexpr int32_t TYPE_ID = 47;

    // Tagged with its own tag and type id, so that a rule made outside the
    // registry carries them into the binary form too.
    CProductionRule();

    // After the base: Variable, Replace, float32 Probability. Load reads into
    // the rule only when the whole record was there; 0 otherwise.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "Variable", "Replace" and "Probability" with their exact letter case;
    // 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    const std::string& GetVariable() const { return m_Variable; }
    const std::string& GetReplace() const { return m_Replace; }
    float GetProbability() const { return m_Probability; }

private:
    std::string m_Variable;
    std::string m_Replace;
    float m_Probability = 0.0f;
};
} // namespace NameGenerator

// The registry's creator of "ProductionRule" definitions: a new rule, kept
// alive, without a reference.
CDataDefObject* CreateProductionRuleDef();
