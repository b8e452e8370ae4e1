/*
 * Keeps one named integer cap in step between an archive, text fields and memory; the archive
 * holds the base part first, then the name, then the number, so Load and Save must change
 * together.
 */
#include "game/AI/AIUnitResourceLimit.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

int CAIUnitResourceLimit::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Cleared before the base loads, so a failed base read leaves empty values here, not those of
    // an earlier load.
    ClearData();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_ResourceName);
    m_LimitValue = archive->ReadInt32();
    // Errors are asked for once, after both reads; on 0 the fields may be partly filled.
    return archive->HasError() ? 0 : 1;
}

int CAIUnitResourceLimit::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_ResourceName);
    archive->WriteInt32(m_LimitValue);
    return 1;
}

int CAIUnitResourceLimit::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
    } else if (platform::EqualsNoCase(name, "LimitValue")) {
        m_LimitValue = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "ResourceName")) {
        m_ResourceName = DefText(value);
    } else {
        return 0;
    }
    return 1;
}

void CAIUnitResourceLimit::ClearData()
{
    m_LimitValue = 0;
    m_ResourceName.clear();
}
