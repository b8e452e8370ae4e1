#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NameGenerator
{
class CProductionRule;

// A ruleset of the name generator ("NameGeneratorRuleset", type id 46): a
// start text with "{name}" placeholders, the production rules that expand
// them, the range of expansion passes and fallback names. The registry hands
// the "ProductionRule" children to AddChild while reading; the end-of-load
// step moves them into the rules and checks the pass range.
//
// Threads: filled by one loading thread, read-only afterwards.
class CRuleset : public CDataDefObject
{
public:
    static constexpr const char* TAG = "NameGeneratorRuleset";
    static constexpr int32_t TYPE_ID = 46;
    // Far beyond any name the data asks for; a pass doubles a text at most
    // as often as its rules let it.
    static constexpr int32_t MAX_PASSES = 16;

    // Tagged with its own tag and type id, as the generator's own "Default"
    // ruleset is made outside the registry.
    CRuleset();
    ~CRuleset() override;
    CRuleset(const CRuleset&) = delete;
    CRuleset& operator=(const CRuleset&) = delete;

    // After the base: Name, DefaultGenerationString, int32 minimum and
    // maximum passes, the default names, the rules' records, the kept
    // children's records. Load replaces the ruleset only when the whole
    // record was read (every count bounded by the bytes left); 0 otherwise.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // Keeps any child with a reference until the end-of-load step; 0 for null.
    int AddChild(CDataDefObject* child) override;
    // "InternalName" (the ruleset's Name), "MinimumLetterLength",
    // "MaximumLetterLength", "DefaultGenerationString", "DefaultName"
    // (appended), in any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    // Moves the kept production rules into the rules, drops other children,
    // and brings a pass range the generator cannot use (minimum below 1,
    // maximum not above it) back to the nearest usable one with a
    // "WARNING: " line. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    // Everything back to the defaults, the rules and children released.
    void ClearData() override;

    // Releases and empties the production rules.
    void ReleaseRules();
    // Empty when there is no default name; else one by CrtRand().
    std::string GetRandomDefaultName() const;

    void SetName(const char* name) { m_Name = DefTextOrEmpty(name); }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetDefaultGenerationString() const { return m_DefaultGenerationString; }
    int32_t GetMinimumLetterLength() const { return m_MinimumLetterLength; }
    int32_t GetMaximumLetterLength() const { return m_MaximumLetterLength; }
    const std::vector<CProductionRule*>& GetRules() const { return m_Rules; }
    const std::vector<std::string>& GetDefaultNames() const { return m_DefaultNames; }

private:
    static std::string DefTextOrEmpty(const char* text) { return text != nullptr ? text : ""; }
    void ReleaseKeptChildren();

    std::string m_Name;
    std::string m_DefaultGenerationString = "{S}";
    std::vector<CProductionRule*> m_Rules;            // one reference each
    int32_t m_MinimumLetterLength = 3;
    int32_t m_MaximumLetterLength = 7;                 // exclusive
    std::vector<CDataDefObject*> m_KeptChildren;      // one reference each, until the end-of-load step
    std::vector<std::string> m_DefaultNames;
};
} // namespace NameGenerator
