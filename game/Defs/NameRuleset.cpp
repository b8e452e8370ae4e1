/*
 * Keeps a ruleset's settings and rules, and carries them through XML loading and the binary form.
 * Children from XML first land in the kept list through AddChild; OnEndLoadData then moves the
 * production rules to the list that the generator draws from and corrects the pass range. Until
 * that step has run, newly added rules have no effect on names. Both lists own one reference per
 * entry, so whatever leaves a list must be released.
 */
#include "game/Defs/NameRuleset.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/NameProductionRule.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <new>

namespace
{
// Creator for the child reader. The reference added here is the one that the ruleset's lists later
// own, or that Load releases on failure.
NameGenerator::CProductionRule* NewHeldProductionRule()
{
    NameGenerator::CProductionRule* rule = new (std::nothrow) NameGenerator::CProductionRule();
    if (rule != nullptr) {
        rule->AddRef();
    }
    return rule;
}
} // namespace

namespace NameGenerator
{
CRuleset::CRuleset()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CRuleset::~CRuleset()
{
    ReleaseRules();
    ReleaseKeptChildren();
}

int CRuleset::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    std::string name;
    std::string start;
    archive->ReadString(name);
    archive->ReadString(start);
    const int32_t minimum = archive->ReadInt32();
    const int32_t maximum = archive->ReadInt32();
    std::vector<std::string> defaultNames;
    ReadDefStrings(archive, defaultNames);
    std::vector<CProductionRule*> rules;
    std::vector<CProductionRule*> kept;
    // The two blocks follow each other in the stream, sorted rules first, so the second is tried
    // only when the first was read whole.
    const bool whole = !archive->HasError() &&
                       AppendDefChildren(archive, CProductionRule::TYPE_ID, rules, &NewHeldProductionRule) &&
                       AppendDefChildren(archive, CProductionRule::TYPE_ID, kept, &NewHeldProductionRule);
    if (!whole || archive->HasError()) {
        // A failed read gives back the children made so far; the ruleset keeps its former rules
        // and settings.
        ReleaseDefChildren(rules);
        ReleaseDefChildren(kept);
        return 0;
    }
    // Must come before the swaps: it releases the old children and resets the fields, and
    // afterwards it would wipe the record just read.
    ClearData();
    m_Name.swap(name);
    m_DefaultGenerationString.swap(start);
    m_MinimumLetterLength = minimum;
    m_MaximumLetterLength = maximum;
    m_DefaultNames.swap(defaultNames);
    m_Rules.swap(rules);
    // Copied rather than swapped because the element types differ; the references pass to the
    // member with the pointers.
    m_KeptChildren.assign(kept.begin(), kept.end());
    return 1;
}

int CRuleset::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CDataDefObject::Save(archive);
    archive->WriteString(m_Name);
    archive->WriteString(m_DefaultGenerationString);
    archive->WriteInt32(m_MinimumLetterLength);
    archive->WriteInt32(m_MaximumLetterLength);
    archive->WriteStringVector(m_DefaultNames);
    // Kept children are written too, so a ruleset saved before OnEndLoadData does not lose its
    // unsorted rules.
    if (WriteDefChildren(archive, m_Rules) == 0 || WriteDefChildren(archive, m_KeptChildren) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CRuleset::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    // Taken whatever its type is; OnEndLoadData sorts out what is not a production rule.
    child->AddRef();
    m_KeptChildren.push_back(child);
    return 1;
}

int CRuleset::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        m_Name = DefText(value);
    } else if (platform::EqualsNoCase(name, "MinimumLetterLength")) {
        m_MinimumLetterLength = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "MaximumLetterLength")) {
        m_MaximumLetterLength = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "DefaultGenerationString")) {
        m_DefaultGenerationString = DefText(value);
    } else if (platform::EqualsNoCase(name, "DefaultName")) {
        // Repeated fields add names instead of replacing the last one, and a name given twice is
        // drawn twice as often.
        m_DefaultNames.push_back(DefText(value));
    } else {
        return 0;
    }
    return 1;
}

int CRuleset::OnEndLoadData()
{
    std::vector<CDataDefObject*> kept;
    // Emptying the member first means that a second call finds nothing to move again.
    kept.swap(m_KeptChildren);
    for (CDataDefObject* child : kept) {
        if (CProductionRule* rule = dynamic_cast<CProductionRule*>(child)) {
            // The rule list's reference is taken before the kept one is released below, so the
            // count cannot reach zero in between.
            rule->AddRef();
            m_Rules.push_back(rule);
        } else {
            EchoDebugMessage("WARNING: name ruleset '%s': child '%s' is not a production rule, dropped",
                             m_Name.c_str(), child->GetTagName());
        }
        ReleaseOwnedDataDef(child);
    }
    // The pass count is drawn modulo (maximum - minimum): that must be
    // positive, and at least one pass must run.
    if (m_MinimumLetterLength < 1 || m_MinimumLetterLength > MAX_PASSES ||
        m_MaximumLetterLength <= m_MinimumLetterLength || m_MaximumLetterLength > MAX_PASSES + 1) {
        // The minimum is settled first because the maximum depends on it: 0 and 3 become 1 and 3,
        // 5 and 5 become 5 and 6. As the minimum is at most MAX_PASSES, the lower bound of the
        // clamp cannot exceed the upper one.
        const int32_t minimum = m_MinimumLetterLength < 1 ? 1 : std::min(m_MinimumLetterLength, MAX_PASSES);
        const int32_t maximum = std::clamp(m_MaximumLetterLength, minimum + 1, MAX_PASSES + 1);
        EchoDebugMessage("WARNING: name ruleset '%s': passes %d to %d cannot be used, %d to %d taken",
                         m_Name.c_str(), int(m_MinimumLetterLength), int(m_MaximumLetterLength), int(minimum),
                         int(maximum));
        m_MinimumLetterLength = minimum;
        m_MaximumLetterLength = maximum;
    }
    return 1;
}

void CRuleset::ClearData()
{
    ReleaseRules();
    ReleaseKeptChildren();
    m_Name.clear();
    // These values work without any data: a single placeholder to start from and 3 to 6 passes.
    m_DefaultGenerationString = "{S}";
    m_MinimumLetterLength = 3;
    m_MaximumLetterLength = 7;
    m_DefaultNames.clear();
}

void CRuleset::ReleaseRules()
{
    // Separate from the kept children because the generator's reset drops the sorted rules alone.
    ReleaseDefChildren(m_Rules);
}

void CRuleset::ReleaseKeptChildren()
{
    ReleaseDefChildren(m_KeptChildren);
}

std::string CRuleset::GetRandomDefaultName() const
{
    // Avoids a modulo by zero; GenerateName then returns an empty name after its last retry.
    if (m_DefaultNames.empty()) {
        return std::string();
    }
    return m_DefaultNames[size_t(platform::CrtRand()) % m_DefaultNames.size()];
}
} // namespace NameGenerator
