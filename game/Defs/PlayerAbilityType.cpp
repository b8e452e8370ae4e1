/*
 * Reads, writes and fills one player ability definition, and builds and takes apart the prefixed
 * names such abilities go by. Load and Save run the base record first and then the same fields in
 * the same order, so a change to one needs the matching change to the other. SetField is the text
 * route into the same members. The name helpers touch no ability type: they format into the
 * caller's buffer or, when parsing, look up a resource type.
 */
#include "game/Defs/PlayerAbilityType.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "platform/os/AsciiText.h"

#include <cstdio>
#include <cstring>
#include <string_view>

CPlayerAbilityType::CPlayerAbilityType()
{
    ResetFields();
}

CPlayerAbilityType::~CPlayerAbilityType() = default;

// Leaves the internal name alone, so a type that has been reset can still be found by it.
void CPlayerAbilityType::ResetFields()
{
    m_DisplayName.clear();
    m_Description.clear();
    m_Icon.clear();
    m_DefaultValue = 0.0f;
    m_UsedAsMultiplier = 1;
}

int CPlayerAbilityType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_Description);
    archive->ReadString(m_Icon);
    // The branch must mirror the one in Save: both forms take 4 bytes, so a mismatch would not
    // shift the stream but would give a wrong number.
    if (archive->GetVersion() < FLOAT_DEFAULT_VERSION) {
        m_DefaultValue = float(archive->ReadInt32());
    } else {
        m_DefaultValue = archive->ReadFloat();
    }
    m_UsedAsMultiplier = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CPlayerAbilityType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Description);
    archive->WriteString(m_Icon);
    if (archive->GetVersion() < FLOAT_DEFAULT_VERSION) {
        // The older layout has no room for a fraction: 1.5 is written as 1 and comes back as 1.0.
        archive->WriteInt32(TruncateToInt32(m_DefaultValue));
    } else {
        archive->WriteFloat(m_DefaultValue);
    }
    archive->WriteInt32(m_UsedAsMultiplier);
    return 1;
}

// An ability type has no children, so lookups find none and AddChild turns each one down.
CDataDefObject* CPlayerAbilityType::FindChild(const char*, const char*)
{
    return nullptr;
}

int CPlayerAbilityType::AddChild(CDataDefObject*)
{
    return 0;
}

int CPlayerAbilityType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value counts as empty text, which also keeps a null pointer from being assigned to a
    // std::string.
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(text, 0);
    } else if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = text;
    } else if (platform::EqualsNoCase(name, "Description")) {
        m_Description = text;
    } else if (platform::EqualsNoCase(name, "Icon")) {
        m_Icon = text;
    } else if (platform::EqualsNoCase(name, "DefaultValue")) {
        m_DefaultValue = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "UsedAsMultiplier")) {
        m_UsedAsMultiplier = ParseDefInt(text);
    } else {
        return 0;
    }
    return 1;
}

int CPlayerAbilityType::OnEndLoadData()
{
    return 1;
}

HRESULT CPlayerAbilityType::WriteXML(const char*, int)
{
    return E_FAIL;
}

namespace
{
// Cuts a name that does not fit and still ends it with a zero: with size 8, "A_" and "Population"
// give "A_Popul".
void FormatAbilityName(const char* prefix, const char* name, char* out, size_t size)
{
    if (out == nullptr || size == 0) {
        return;
    }
    if (name == nullptr) {
        out[0] = '\0';
        return;
    }
    std::snprintf(out, size, "%s%s", prefix, name);
}

// The prefix is matched with regard to case, and the rest must name an existing resource type. On
// false, tileYieldIcon is left unwritten, so the caller should not read it then.
bool ParsePrefixedResourceName(const char* name, const char* prefix, bool* tileYieldIcon)
{
    const size_t prefixLength = std::strlen(prefix);
    if (name == nullptr || std::strncmp(name, prefix, prefixLength) != 0) {
        return false;
    }
    CResourceType* type = FindResourceType(name + prefixLength);
    if (type == nullptr) {
        return false;
    }
    if (tileYieldIcon != nullptr) {
        *tileYieldIcon = !type->GetTileYieldIcon().empty();
    }
    // FindResourceType handed over a reference, which goes back once the icon has been read.
    type->Release();
    return true;
}
} // namespace

void MakeResourceAbilityName(const char* resourceName, char* out, size_t size)
{
    FormatAbilityName("A_", resourceName, out, size);
}

void MakeAdditiveResourceAbilityName(const char* resourceName, char* out, size_t size)
{
    FormatAbilityName("A_Additive_", resourceName, out, size);
}

// Uses the same "A_" prefix as resource abilities, so a stat and a resource of the same name would
// share one ability name.
void MakeUnitStatAbilityName(const char* statName, char* out, size_t size)
{
    FormatAbilityName("A_", statName, out, size);
}

void MakeTrophyAbilityName(const char* name, char* out, size_t size)
{
    FormatAbilityName("A_Trophy_", name, out, size);
}

void MakeTrainingAbilityName(const char* name, char* out, size_t size)
{
    FormatAbilityName("A_Training_", name, out, size);
}

void MakeStationedAbilityName(const char* statName, char* out, size_t size)
{
    FormatAbilityName("A_Stationed_", statName, out, size);
}

// An additive name also starts with "A_", but here "A_Additive_Gold" is looked up as a resource
// called "Additive_Gold", not "Gold".
bool ParseResourceAbilityName(const char* name, bool* tileYieldIcon)
{
    return ParsePrefixedResourceName(name, "A_", tileYieldIcon);
}

bool ParseAdditiveResourceAbilityName(const char* name, bool* tileYieldIcon)
{
    return ParsePrefixedResourceName(name, "A_Additive_", tileYieldIcon);
}
