/*
 * Fills one objective from an archive or from named text fields. Load and Save both go through the
 * base class first and then handle icon, text and flag in the same order, so a change to one needs
 * the same change in the other.
 */
#include "game/Quests/ObjectiveDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"

#include <cstring>
#include <iterator>

namespace
{
// The values are positions in OBJECTIVE_DEF_TAGS, so both have to keep the same order: "Text" is
// found at 1, which is OBJECTIVE_TAG_TEXT.
enum EObjectiveDefTag
{
    OBJECTIVE_TAG_ICON,
    OBJECTIVE_TAG_TEXT,
    OBJECTIVE_TAG_IS_OPTIONAL,
};

// Matched exactly, unlike most definitions' tags.
constexpr const char* OBJECTIVE_DEF_TAGS[] = {"Icon", "Text", "IsOptional"};
} // namespace

CObjectiveDef::~CObjectiveDef()
{
    Clear();
}

int CObjectiveDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Icon);
    archive->ReadString(m_Text);
    m_IsOptional = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CObjectiveDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Icon);
    archive->WriteString(m_Text);
    archive->WriteInt32(m_IsOptional);
    return archive->HasError() ? 0 : 1;
}

int CObjectiveDef::SetField(const char* name, const char* value)
{
    // Since an empty value is refused, a text cannot be emptied through this method; Clear does
    // that.
    if (name == nullptr || value == nullptr || name[0] == '\0' || value[0] == '\0') {
        return 0;
    }
    int tag = -1;
    for (int i = 0; i < int(std::size(OBJECTIVE_DEF_TAGS)); ++i) {
        if (std::strcmp(name, OBJECTIVE_DEF_TAGS[i]) == 0) {
            tag = i;
            break;
        }
    }
    switch (tag) {
    case OBJECTIVE_TAG_ICON:
        m_Icon = value;
        return 1;
    case OBJECTIVE_TAG_TEXT:
        m_Text = value;
        return 1;
    case OBJECTIVE_TAG_IS_OPTIONAL:
        m_IsOptional = ParseDefInt(value);
        return 1;
    default:
        return 0;
    }
}

void CObjectiveDef::Clear()
{
    m_Icon.clear();
    m_Text.clear();
    m_IsOptional = 0;
}
