/*
 * Loads, saves and sets the two texts of an order of battle; Load reads by position, so it and
 * Save must keep the same order, with the base record first.
 */
#include "game/AI/AIOrderOfBattle.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "platform/os/AsciiText.h"

int CAIOrderOfBattle::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    ClearData();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_MilitaryCondition);
    archive->ReadString(m_SovereignProtection);
    // Read errors are looked at only here, so after a 0 the texts may be partly filled.
    return archive->HasError() ? 0 : 1;
}

int CAIOrderOfBattle::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_MilitaryCondition);
    archive->WriteString(m_SovereignProtection);
    return 1;
}

int CAIOrderOfBattle::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
    } else if (platform::EqualsNoCase(name, "MilitaryCondition")) {
        m_MilitaryCondition = DefText(value);
    } else if (platform::EqualsNoCase(name, "AISovereignProtection")) {
        m_SovereignProtection = DefText(value);
    } else {
        return 0;
    }
    return 1;
}

// The internal name belongs to the base and is left as it is.
void CAIOrderOfBattle::ClearData()
{
    m_MilitaryCondition.clear();
    m_SovereignProtection.clear();
}
