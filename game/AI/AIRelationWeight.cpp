/*
 * Moves a relation weight between text, memory and archive. SetField parses single named values,
 * while Load clears the object, reads the base and then the four fields in the order Save wrote
 * them. A failed load returns 0 and may leave some fields filled.
 */
#include "game/AI/AIRelationWeight.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

int CAIRelationWeight::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Resets the limit to -1 before reading, so a load that fails in the base part leaves defaults
    // and no values from an earlier load.
    ClearData();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Description);
    archive->ReadString(m_Icon);
    m_Weight = archive->ReadFloat();
    m_DifferenceMaxValue = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CAIRelationWeight::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Description);
    archive->WriteString(m_Icon);
    archive->WriteFloat(m_Weight);
    archive->WriteInt32(m_DifferenceMaxValue);
    return 1;
}

int CAIRelationWeight::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
    } else if (platform::EqualsNoCase(name, "Description")) {
        m_Description = DefText(value);
    } else if (platform::EqualsNoCase(name, "Icon")) {
        m_Icon = DefText(value);
    } else if (platform::EqualsNoCase(name, "Weight")) {
        // Only text input is cut to a whole number; Load and Save carry the float unchanged.
        m_Weight = float(ParseDefInt(value));
    } else if (platform::EqualsNoCase(name, "DifferenceMaxValue")) {
        m_DifferenceMaxValue = ParseDefInt(value);
    } else {
        return 0;
    }
    return 1;
}

void CAIRelationWeight::ClearData()
{
    m_Description.clear();
    m_Icon.clear();
    m_Weight = 0.0f;
    // The default is -1 and not 0, because -1 is the value that stands for no limit.
    m_DifferenceMaxValue = -1;
}
