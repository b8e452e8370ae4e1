/*
 * Holds the record of one playable map and how it is filled, stored and reset. Values reach a
 * record by two routes: Load reads them back from an archive in the order Save wrote them, and
 * SetField takes them one by one as text. After the text route, OnEndLoadData fills the display
 * name and description that were left empty. ClearData undoes what SetField set, so a fresh round
 * of definitions can fill the same record again. When the record names no player count, the map
 * type is looked up by name to supply one.
 */
#include "game/multiplayer/MultiplayerMapData.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Map/MapType.h"
#include "game/World/GameText.h"

#include <cstdlib>

namespace
{
const char* const TEXT_TABLE = "MultiplayerClient";

// Text after the digits is ignored, so "12 players" gives 12, and text without a leading number
// gives 0.
int32_t ParseDecimal(const char* value)
{
    return value == nullptr ? 0 : int32_t(std::strtol(value, nullptr, 10));
}
} // namespace

CMultiplayerMapData::CMultiplayerMapData()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CMultiplayerMapData::~CMultiplayerMapData() = default;

// The base part comes first, then the fields in exactly the order Save writes them. The archive is
// asked for errors once, after the last field, so a 0 can come back with some members already
// overwritten.
int CMultiplayerMapData::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_MapType);
    archive->ReadString(m_MapStyle);
    archive->ReadString(m_FilePath);
    archive->ReadString(m_ThumbnailPath);
    archive->ReadString(m_Description);
    m_MapID = archive->ReadInt32();
    m_SupportedPlayers = archive->ReadInt32();
    m_SeedMap = archive->ReadInt32();
    m_Tactical = archive->ReadInt32();
    m_WorldMap = archive->ReadInt32();
    m_Multiplayer = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

// A field added, removed or moved here needs the same change in Load, because the values carry no
// names and are matched by position alone.
int CMultiplayerMapData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_MapType);
    archive->WriteString(m_MapStyle);
    archive->WriteString(m_FilePath);
    archive->WriteString(m_ThumbnailPath);
    archive->WriteString(m_Description);
    archive->WriteInt32(m_MapID);
    archive->WriteInt32(m_SupportedPlayers);
    archive->WriteInt32(m_SeedMap);
    archive->WriteInt32(m_Tactical);
    archive->WriteInt32(m_WorldMap);
    archive->WriteInt32(m_Multiplayer);
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CMultiplayerMapData::FindChild(const char* /*tag*/, const char* /*name*/)
{
    return nullptr;
}

int CMultiplayerMapData::AddChild(CDataDefObject* /*child*/)
{
    return 0;
}

// Names match in any letter case. A 0 tells the caller that the name is not one of this record's
// fields and that nothing was changed.
int CMultiplayerMapData::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value counts as empty text: a text field is emptied and a number becomes 0.
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = text;
    } else if (platform::EqualsNoCase(name, "MapID")) {
        m_MapID = ParseDecimal(text);
    } else if (platform::EqualsNoCase(name, "MapType")) {
        m_MapType = text;
    } else if (platform::EqualsNoCase(name, "MapStyle")) {
        m_MapStyle = text;
    } else if (platform::EqualsNoCase(name, "IsSeedMap")) {
        m_SeedMap = ParseDecimal(text);
    } else if (platform::EqualsNoCase(name, "SupportedPlayers")) {
        m_SupportedPlayers = ParseDecimal(text);
    } else if (platform::EqualsNoCase(name, "Description")) {
        m_Description = text;
    } else {
        return 0;
    }
    return 1;
}

int CMultiplayerMapData::OnEndLoadData()
{
    if (m_DisplayName.empty()) {
        m_DisplayName = GetInternalName();
    }
    // Without the string table the description simply stays empty, and loading still succeeds.
    if (m_Description.empty() && GetStringTableManager().HasTable(TEXT_TABLE)) {
        ComposeDescription();
    }
    return 1;
}

// For the map type "Islands" with 6 supported players the result is the type label and "Islands"
// on the first line, then the players label and "6" on the second. Without a map type there is no
// first line and no line break.
void CMultiplayerMapData::ComposeDescription()
{
    std::string text;
    if (!m_MapType.empty()) {
        text = std::string(GetGameTextOrKey(TEXT_TABLE, "MapTypeLabel")) + " " + m_MapType;
    }
    if (!text.empty()) {
        text += "\n";
    }
    // The find adds a reference.
    SmartPtr<CMapType> mapType;
    // Attach takes over the reference the find added, so the smart pointer's release balances it.
    mapType.Attach(FindMapTypeByName(m_MapType.c_str()));
    if (m_SupportedPlayers != 0) {
        text += std::string(GetGameTextOrKey(TEXT_TABLE, "SupportedPlayersLabel")) + " " +
                std::to_string(static_cast<unsigned long>(uint32_t(m_SupportedPlayers)));
    } else if (mapType) {
        text += std::string(GetGameTextOrKey(TEXT_TABLE, "DefaultPlayersLabel")) + " " +
                std::to_string(static_cast<unsigned long>(uint32_t(mapType->GetDefaultSupportedPlayers())));
    } else {
        text += GetGameTextOrKey(TEXT_TABLE, "NotSpecified");
    }
    m_Description = text;
}

HRESULT CMultiplayerMapData::WriteXML(const char* /*path*/, int /*flag*/)
{
    return E_FAIL;
}

// The display name returns to the internal name rather than to empty. The multiplayer flag is
// cleared too, so the map counts as one for online games again only after something marks it anew.
void CMultiplayerMapData::ClearData()
{
    m_DisplayName = GetInternalName();
    m_MapID = 0;
    m_MapType.clear();
    m_MapStyle.clear();
    m_SeedMap = 0;
    m_SupportedPlayers = 0;
    m_Description.clear();
    m_Multiplayer = 0;
}

int32_t CMultiplayerMapData::GetSupportedPlayers() const
{
    if (m_SupportedPlayers != 0) {
        return m_SupportedPlayers;
    }
    SmartPtr<CMapType> mapType;
    mapType.Attach(FindMapTypeByName(m_MapType.c_str()));
    // This fallback is the type's maximum, while the composed description shows the type's
    // default, so the two numbers can differ for one map.
    return mapType ? mapType->GetMaxSupportedPlayers() : -1;
}

// Both flags are set together, which keeps one the opposite of the other.
void CMultiplayerMapData::SetTactical(bool tactical)
{
    m_Tactical = tactical ? 1 : 0;
    m_WorldMap = tactical ? 0 : 1;
}
