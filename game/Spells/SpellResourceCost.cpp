/*
 * Fills and stores one spell cost, either from a binary archive or from name and text pairs. The
 * mana flag cannot be set by name: OnEndLoadData derives it from the resource, while the archive
 * carries it ready made.
 */
#include "game/Spells/SpellResourceCost.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <cstring>

int CSpellResourceCost::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Must read in the order Save writes. Errors are checked once at the end, so a failed load may
    // leave fields already overwritten.
    archive->ReadString(m_Resource);
    m_Amount = archive->ReadFloat();
    m_PerTurn = archive->ReadInt32();
    m_IsMana = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CSpellResourceCost::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Resource);
    archive->WriteFloat(m_Amount);
    archive->WriteInt32(m_PerTurn);
    archive->WriteInt32(m_IsMana);
    return 1;
}

int CSpellResourceCost::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    if (std::strcmp(name, "Resource") == 0) {
        m_Resource = value;
    } else if (std::strcmp(name, "Amount") == 0) {
        m_Amount = ParseDefFloat(value);
    } else if (std::strcmp(name, "PerTurn") == 0) {
        m_PerTurn = ParseDefInt(value);
    } else {
        return 0;
    }
    return 1;
}

int CSpellResourceCost::OnEndLoadData()
{
    // Run after the last SetField; a later change of "Resource" would leave the flag stale.
    m_IsMana = platform::EqualsNoCase(m_Resource, "Mana") ? 1 : 0;
    return 1;
}
