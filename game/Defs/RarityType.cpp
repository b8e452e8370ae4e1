/*
 * Holds one rarity grade, filled either from a binary archive or tag by tag through SetField. Load
 * and Save must keep the same field order, since nothing in the stream names the fields.
 */
#include "game/Defs/RarityType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <utility>

CRarityType::CRarityType() = default;

CRarityType::~CRarityType() = default;

int CRarityType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Read into locals first, so that a stream ending early cannot leave a new name beside an old
    // chance.
    std::string displayName;
    std::string description;
    archive->ReadString(displayName);
    archive->ReadString(description);
    const int32_t percentChance = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    m_DisplayName = std::move(displayName);
    m_Description = std::move(description);
    m_PercentChance = percentChance;
    return 1;
}

int CRarityType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Description);
    archive->WriteInt32(m_PercentChance);
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CRarityType::FindChild(const char*, const char*)
{
    return nullptr;
}

int CRarityType::AddChild(CDataDefObject*)
{
    return 0;
}

int CRarityType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value is treated as empty text, because a std::string must not be assigned from a
    // null pointer.
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = text;
    } else if (platform::EqualsNoCase(name, "Description")) {
        m_Description = text;
    } else if (platform::EqualsNoCase(name, "PercentChance")) {
        m_PercentChance = ParseDefInt(text);
    } else {
        return 0;
    }
    return 1;
}

int CRarityType::OnEndLoadData()
{
    return 1;
}

HRESULT CRarityType::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CRarityType::ClearData()
{
    // The entry itself stays usable: a list can clear it and have it filled again under the same
    // internal name.
    m_DisplayName.clear();
    m_Description.clear();
    m_PercentChance = 0;
}
