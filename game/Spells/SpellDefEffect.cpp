/*
 * Reads, writes and fills the settings of one spell effect. Values come either from an archive
 * through Load or as text, one named field at a time, through SetField. Load and Save walk the
 * same members in the same order after the base class part, so a change to one must be matched in
 * the other.
 */
#include "game/Spells/SpellDefEffect.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Spells/SpellTextParsing.h"

#include <cstring>

int CSpellDefEffect::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_SnapToTerrain = archive->ReadInt32();
    m_PlayOnAllTargets = archive->ReadInt32();
    archive->ReadString(m_EffectName);
    m_EffectScale = archive->ReadFloat();
    m_EffectDelay = archive->ReadFloat();
    for (float& coordinate : m_LocalPosition) {
        coordinate = archive->ReadFloat();
    }
    // Errors are looked at once, after the last read, so on a 0 the members may already have been
    // overwritten.
    return archive->HasError() ? 0 : 1;
}

int CSpellDefEffect::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_SnapToTerrain);
    archive->WriteInt32(m_PlayOnAllTargets);
    archive->WriteString(m_EffectName);
    archive->WriteFloat(m_EffectScale);
    archive->WriteFloat(m_EffectDelay);
    for (float coordinate : m_LocalPosition) {
        archive->WriteFloat(coordinate);
    }
    return 1;
}

int CSpellDefEffect::SetField(const char* name, const char* value)
{
    // An empty value is refused here, so the member keeps what it had and no parser sees empty
    // text.
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    if (std::strcmp(name, "EffectName") == 0) {
        m_EffectName = value;
    } else if (std::strcmp(name, "LocalPosition") == 0) {
        ParseSpellCommaFloats(value, m_LocalPosition, 3);
    } else if (std::strcmp(name, "EffectScale") == 0) {
        m_EffectScale = ParseDefFloat(value);
    } else if (std::strcmp(name, "EffectDelay") == 0) {
        m_EffectDelay = ParseDefFloat(value);
    } else if (std::strcmp(name, "SnapToTerrain") == 0) {
        m_SnapToTerrain = ParseDefInt(value);
    } else if (std::strcmp(name, "PlayOnAllTargets") == 0) {
        m_PlayOnAllTargets = ParseDefInt(value);
    } else {
        return 0;
    }
    return 1;
}
