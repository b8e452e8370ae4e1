/*
 * Holds one player's set-up and moves it between memory, save archives and the name and value
 * pairs of a definition file. Save and Load must keep the same field order, since the record
 * carries no field names. The sovereign's hash is derived from its name and is not saved, so
 * changes to the name go through SetSovereign to keep the two in step.
 */
#include "game/Shell/PlayerSettings.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"

#include <strings.h>

#include <cstdlib>

namespace
{
int32_t ParseInt(const char* value)
{
    // Reading stops at the first character that is not a digit, and text without a leading number
    // gives 0: "12a" is 12, "abc" is 0.
    return int32_t(std::strtol(value, nullptr, 10));
}
} // namespace

CPlayerSettings::CPlayerSettings()
{
    // Held by the game settings and campaigns, never by a type list: the last
    // reference frees it.
    SetKeepAlive(0);
}

// Runs the plain constructor first, which leaves the player id and start tile at -1 until they are
// set.
CPlayerSettings::CPlayerSettings(const char* sovereign, const char* faction, const char* difficulty, int32_t team)
    : CPlayerSettings()
{
    SetSovereign(sovereign);
    SetFaction(faction);
    SetDifficulty(difficulty);
    m_Team = team;
}

// Resets only this class's own members; what the base class holds, such as the internal name, is
// not touched here.
void CPlayerSettings::Clear()
{
    m_Sovereign.clear();
    m_SovereignHash = 0;
    m_Faction.clear();
    m_Difficulty.clear();
    m_Team = 0;
    m_PlayerID = NO_PLAYER_ID;
    m_StartTileX = NO_TILE;
    m_StartTileY = NO_TILE;
}

int32_t CPlayerSettings::SetSovereign(const char* name)
{
    m_Sovereign = name ? name : "";
    m_SovereignHash = int32_t(HashName(m_Sovereign.c_str()));
    return m_SovereignHash;
}

void CPlayerSettings::SetStartTile(int32_t x, int32_t y)
{
    m_StartTileX = x;
    m_StartTileY = y;
}

int CPlayerSettings::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Comes after the null test, so a null archive leaves the settings as they were, while any
    // later failure leaves these fields cleared.
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The values are read into locals and stored only after the error check, so a short record
    // never leaves half of them in place.
    std::string sovereign;
    std::string faction;
    std::string difficulty;
    archive->ReadString(sovereign);
    archive->ReadString(faction);
    archive->ReadString(difficulty);
    const int32_t team = archive->ReadInt32();
    const int32_t playerId = archive->ReadInt32();
    const int32_t startX = archive->ReadInt32();
    const int32_t startY = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    // Goes through the setter because the hash has to be computed again from the name.
    SetSovereign(sovereign.c_str());
    m_Faction = std::move(faction);
    m_Difficulty = std::move(difficulty);
    m_Team = team;
    m_PlayerID = playerId;
    m_StartTileX = startX;
    m_StartTileY = startY;
    return 1;
}

int CPlayerSettings::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Sovereign);
    archive->WriteString(m_Faction);
    archive->WriteString(m_Difficulty);
    archive->WriteInt32(m_Team);
    archive->WriteInt32(m_PlayerID);
    archive->WriteInt32(m_StartTileX);
    archive->WriteInt32(m_StartTileY);
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CPlayerSettings::FindChild(const char* /*tag*/, const char* /*name*/)
{
    return nullptr;
}

int CPlayerSettings::AddChild(CDataDefObject* /*child*/)
{
    return 0;
}

int CPlayerSettings::SetField(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr) {
        return 0;
    }
    if (strcasecmp(name, "InternalName") == 0) {
        SetInternalName(value, 1);
    } else if (strcasecmp(name, "Sovereign") == 0) {
        SetSovereign(value);
    } else if (strcasecmp(name, "Faction") == 0) {
        SetFaction(value);
    } else if (strcasecmp(name, "AIDifficulty") == 0) {
        SetDifficulty(value);
    } else if (strcasecmp(name, "TeamID") == 0) {
        m_Team = ParseInt(value);
    } else if (strcasecmp(name, "PlayerID") == 0) {
        m_PlayerID = ParseInt(value);
    } else {
        // An unknown tag changes nothing and is reported with 0. The start tile has no tag, so it
        // comes only from SetStartTile or a saved record.
        return 0;
    }
    return 1;
}

HRESULT CPlayerSettings::WriteXML(const char* /*path*/, int /*flag*/)
{
    // Player settings are written inside their campaign, never on their own.
    return E_FAIL;
}
