/*
 * Moves one production rule between memory, its binary record and its XML fields. The record's
 * fields are told apart by position alone, so Load and Save must keep the same order.
 */
#include "game/Defs/NameProductionRule.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"

#include <cstring>
#include <new>

namespace NameGenerator
{
CProductionRule::CProductionRule()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

int CProductionRule::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Read into locals first, so that a short stream leaves the rule's three own fields as they
    // were; the base part has been read by then.
    std::string variable;
    std::string replace;
    archive->ReadString(variable);
    archive->ReadString(replace);
    const float probability = archive->ReadFloat();
    if (archive->HasError()) {
        return 0;
    }
    m_Variable.swap(variable);
    m_Replace.swap(replace);
    m_Probability = probability;
    return 1;
}

int CProductionRule::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CDataDefObject::Save(archive);
    archive->WriteString(m_Variable);
    archive->WriteString(m_Replace);
    archive->WriteFloat(m_Probability);
    return archive->HasError() ? 0 : 1;
}

int CProductionRule::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // Letter case counts here, unlike in the ruleset's own SetField.
    if (std::strcmp(name, "Variable") == 0) {
        m_Variable = DefText(value);
    } else if (std::strcmp(name, "Replace") == 0) {
        m_Replace = DefText(value);
    } else if (std::strcmp(name, "Probability") == 0) {
        m_Probability = ParseDefFloat(value);
    } else {
        return 0;
    }
    return 1;
}
} // namespace NameGenerator

CDataDefObject* CreateProductionRuleDef()
{
    // Null when memory runs out; otherwise the caller must add a reference to hold the rule.
    return new (std::nothrow) NameGenerator::CProductionRule();
}
